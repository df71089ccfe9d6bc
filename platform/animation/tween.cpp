/*
 * Runs tweens from a single shared list that owns their states, while the handles given to callers
 * hold only weak references. Each frame the engine system calls Advance, which moves every live
 * tween's clock, turns the time into eased progress and passes that to the tween's Apply function.
 * Ending a tween mostly means clearing its Active flag; the next Advance then erases it from the
 * list. Callbacks can therefore kill or start tweens while the list is being processed.
 */
#include "platform/animation/tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/runtime/engine.h"
#include "platform/runtime/object.h"
#include "platform/runtime/time.h"

namespace mc {

struct TweenState {
    std::function<void(float)> Apply;  // eased progress 0..1 (may overshoot) -> target
    Weak<GameObject> Target;           // the object whose life bounds the tween
    // Tells a tween that never had a target from one whose target is gone; the weak reference is
    // null in both cases.
    bool HasTarget = false;
    bool Linked = false;
    float Duration = 0.f;
    float InLoop = 0.f;  // seconds into the current loop
    int Loop = 0;        // loops finished
    int Loops = 1;       // -1: for ever
    LoopType LoopKind = LoopType::Restart;
    Ease EaseKind = Ease::Linear;
    bool Unscaled = false;
    bool Active = true;
    std::function<void()> Complete;
};

namespace {

std::vector<std::shared_ptr<TweenState>>& List() {
    static std::vector<std::shared_ptr<TweenState>> list;
    return list;
}

// Kills the linked tweens of its object the moment that object is disabled.
class TweenLink : public Component {
  public:
    // Only clears the flag and leaves the list alone, so it may run while Advance or another loop
    // is going through the tweens.
    void OnDisable() override {
        for (auto& t : List())
            if (t->Active && t->Linked && t->Target.Get() == Owner()) t->Active = false;
    }
};

class TweenSystem : public EngineSystem {
  public:
    SystemSlot Slot() const override { return SystemSlot::Tweens; }
    void Animate(float deltaTime) override {
        Tweens::Advance(deltaTime, Time::UnscaledDeltaTime());
    }
    void SceneUnloading() override { Tweens::KillAll(); }
};
TweenSystem g_system;

// Linear progress within the current loop, before easing. A yoyo runs backward in odd loops: with
// Duration 2, InLoop 0.5 and Loop 1, t is 0.25 and the result 0.75.
float Progress(const TweenState& s) {
    if (s.Duration <= 0.f) return 1.f;
    float t = Clamp01(s.InLoop / s.Duration);
    if (s.LoopKind == LoopType::Yoyo && (s.Loop % 2) == 1) t = 1.f - t;
    return t;
}

float FinalProgress(const TweenState& s) {
    // A yoyo that ends after an even number of plays ends where it began.
    if (s.LoopKind == LoopType::Yoyo && s.Loops > 0 && s.Loops % 2 == 0) return 0.f;
    return 1.f;
}

void ApplyNow(TweenState& s, float linear) {
    if (s.Apply) s.Apply(EaseValue(s.EaseKind, linear));
}

// Active is cleared first, so a Kill from inside the setter or the completion callback returns
// early instead of finishing the tween twice.
void Finish(TweenState& s) {
    s.Active = false;
    ApplyNow(s, FinalProgress(s));
    if (s.Complete) {
        // Called through a copy, because the callback may itself set a new OnComplete on this
        // tween and so replace the function that is running.
        auto fn = s.Complete;
        fn();
    }
}

// Without a link, a tween keeps running on an inactive object and ends only with the object's
// destruction.
bool TargetAlive(const TweenState& s) {
    if (!s.HasTarget) return true;
    GameObject* go = s.Target.Get();
    if (!go || go->IsDestroyed()) return false;
    return !s.Linked || go->ActiveInHierarchy();
}

Tween Add(std::shared_ptr<TweenState> s) {
    Engine::AddSystem(&g_system);
    std::weak_ptr<TweenState> w = s;
    List().push_back(std::move(s));
    return Tween(w);
}

}  // namespace

float EaseValue(Ease ease, float t) {
    constexpr float PI = std::numbers::pi_v<float>;
    t = Clamp01(t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.f - std::cos(t * PI / 2.f);
        case Ease::OutSine:
            return std::sin(t * PI / 2.f);
        case Ease::InOutSine:
            return -(std::cos(PI * t) - 1.f) / 2.f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.f - (1.f - t) * (1.f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.f * t * t : 1.f - std::pow(-2.f * t + 2.f, 2.f) / 2.f;
        // Starts at 0 and ends at 1 but passes 1 on the way: at t = 0.5, u is -0.5 and the result
        // about 1.088.
        case Ease::OutBack: {
            constexpr float C1 = 1.70158f;
            constexpr float C3 = C1 + 1.f;
            const float u = t - 1.f;
            return 1.f + C3 * u * u * u + C1 * u * u;
        }
    }
    return t;
}

bool Tween::IsActive() const {
    auto s = _state.lock();
    return s && s->Active;
}

void Tween::Kill(bool complete) {
    auto s = _state.lock();
    if (!s || !s->Active) return;
    // If the target is already gone, even complete=true ends the tween without a last value or
    // callback.
    if (complete && TargetAlive(*s)) {
        Finish(*s);
    } else {
        s->Active = false;
    }
}

Tween& Tween::SetEase(Ease ease) {
    if (auto s = _state.lock()) s->EaseKind = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto s = _state.lock()) {
        // Any negative count means endless, and 0 is raised to 1, so a tween plays at least once.
        s->Loops = loops < 0 ? -1 : std::max(1, loops);
        s->LoopKind = type;
    }
    return *this;
}

Tween& Tween::SetLink(GameObject* obj) {
    auto s = _state.lock();
    if (!s || !obj) return *this;
    // Replaces the object that bounds the tween's life, not the one it changes: a ScaleTo keeps
    // scaling the object it was made for.
    s->Target = obj;
    s->HasTarget = true;
    s->Linked = true;
    if (!obj->GetComponent<TweenLink>()) obj->AddComponent<TweenLink>();
    // Linked to an object that is already disabled: the tween never runs.
    if (!obj->ActiveInHierarchy()) s->Active = false;
    return *this;
}

Tween& Tween::SetUpdateUnscaled(bool unscaled) {
    if (auto s = _state.lock()) s->Unscaled = unscaled;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto s = _state.lock()) s->Complete = std::move(fn);
    return *this;
}

namespace Tweens {

Tween ScaleTo(GameObject* target, Vector3 endScale, float duration) {
    auto s = std::make_shared<TweenState>();
    if (!target) {
        s->Active = false;
        // The state never enters the list and is freed on return, so later calls on this handle
        // find nothing and do nothing.
        return Tween(s);  // nothing to move: the handle is inactive at once
    }
    const Vector3 from = target->LocalScale();
    Weak<GameObject> weak(target);
    s->Apply = [weak, from, endScale](float p) {
        if (GameObject* go = weak.Get())
            go->SetLocalScale({Lerp(from.x, endScale.x, p), Lerp(from.y, endScale.y, p),
                               Lerp(from.z, endScale.z, p)});
    };
    s->Target = target;
    s->HasTarget = true;
    s->Duration = std::max(0.f, duration);
    return Add(std::move(s));
}

Tween FloatTo(float from, float to, float duration, std::function<void(float)> setter,
              GameObject* owner) {
    auto s = std::make_shared<TweenState>();
    s->Apply = [from, to, setter = std::move(setter)](float p) {
        if (setter) setter(Lerp(from, to, p));
    };
    if (owner) {
        s->Target = owner;
        s->HasTarget = true;
    }
    s->Duration = std::max(0.f, duration);
    return Add(std::move(s));
}

int ActiveCount() {
    int n = 0;
    // Checks the target too, since a tween whose object was destroyed stays flagged active until
    // the next Advance.
    for (auto& s : List())
        if (s->Active && TargetAlive(*s)) ++n;
    return n;
}

void KillAll() {
    // Clearing the list alone would not be enough: when a callback calls this during Advance, the
    // snapshot still holds the states, and the flag makes it skip them. No completion callback is
    // called.
    for (auto& s : List()) s->Active = false;
    List().clear();
}

void Advance(float scaledDelta, float unscaledDelta) {
    // Walk a copy: a completion callback may start or kill tweens.
    auto snapshot = List();
    for (auto& sp : snapshot) {
        TweenState& s = *sp;
        if (!s.Active) continue;
        if (!TargetAlive(s)) {
            s.Active = false;
            continue;
        }
        s.InLoop += s.Unscaled ? unscaledDelta : scaledDelta;
        // Must come before the loop below, which would never end for an endless tween of zero
        // length. Such a tween finishes on its first step, whatever its loop count.
        if (s.Duration <= 0.f) {
            Finish(s);
            continue;
        }
        // A long frame may cross several loop ends; only the last state is applied.
        while (s.InLoop >= s.Duration) {
            // The last play keeps its surplus time, which is how the check below sees that the
            // tween is done. With Duration 0.5, 3 loops and a first step of 1.2, two loops are
            // taken off and InLoop is about 0.2 in Loop 2.
            if (s.Loops >= 0 && s.Loop + 1 >= s.Loops) break;
            s.InLoop -= s.Duration;
            // Endless loops only need the parity of the count (yoyo direction).
            s.Loop = s.Loops < 0 ? (s.Loop + 1) % 2 : s.Loop + 1;
        }
        if (s.Loops >= 0 && s.Loop + 1 >= s.Loops && s.InLoop >= s.Duration) {
            Finish(s);
            continue;
        }
        ApplyNow(s, Progress(s));
    }
    // Works on the real list, not the snapshot, so tweens started by callbacks during this step
    // stay and get their first step in the next Advance.
    auto& list = List();
    list.erase(std::remove_if(list.begin(), list.end(), [](auto& s) { return !s->Active; }),
               list.end());
}

}  // namespace Tweens

}  // namespace mc

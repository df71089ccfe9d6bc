/*
 * Plays the clips of a controller's state machine on a game object. Once per frame a shared system
 * advances each active animator: it first tries one transition, then moves the clip time, writes
 * the sampled pose to the target objects, and last calls the handlers of the events passed.
 * Handlers run game code that may switch state or disable the animator, so clip time is stored
 * before they run, and a generation counter, raised on every state entry, tells the event loop to
 * stop.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/engine.h"
#include "platform/runtime/log.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/time.h"

namespace mc {

namespace {

// The animators that are active and enabled, advanced once per frame.
class AnimatorSystem : public EngineSystem {
  public:
    SystemSlot Slot() const override { return SystemSlot::Animators; }
    // Adding twice has no effect; a second entry would advance the animator twice per frame.
    void Add(Animator* a) {
        for (auto& w : _list)
            if (w.Get() == a) return;
        _list.emplace_back(a);
    }
    // Entries whose animator no longer exists are swept out along the way.
    void Remove(Animator* a) {
        _list.erase(std::remove_if(_list.begin(), _list.end(),
                                   [a](const Weak<Animator>& w) { return !w || w.Get() == a; }),
                    _list.end());
    }
    void Animate(float deltaTime) override {
        // Walk a copy: an event handler may enable or disable animators.
        auto snapshot = _list;
        for (auto& w : snapshot) {
            Animator* a = w.Get();
            // A handler run earlier in this walk may have destroyed or disabled this one. One
            // enabled during the walk is not in the copy and starts next frame.
            if (!a || !a->IsActiveAndEnabled()) continue;
            a->Advance(a->UseUnscaledTime ? Time::UnscaledDeltaTime() : deltaTime);
        }
    }
    void SceneUnloading() override {}

  private:
    std::vector<Weak<Animator>> _list;
};
AnimatorSystem g_system;

// May give null when the path names no object; Sample then skips that curve.
GameObject* Resolve(GameObject* owner, const std::string& path) {
    return path.empty() ? owner : owner->Find(path);
}

// Each channel arrives alone, so the current vector or colour is read, one component replaced and
// the whole written back. The other components, z included, keep their values.
void ApplyChannel(GameObject& target, AnimChannel channel, float v) {
    switch (channel) {
        case AnimChannel::PositionX:
        case AnimChannel::PositionY: {
            const bool x = channel == AnimChannel::PositionX;
            if (auto* ap = target.GetComponent<AnimatedPosition>()) {
                Vector2 p = ap->AnimatedPositionValue();
                (x ? p.x : p.y) = v;
                ap->SetAnimatedPositionValue(p);
            } else {
                Vector3 p = target.LocalPosition();
                (x ? p.x : p.y) = v;
                target.SetLocalPosition(p);
            }
            return;
        }
        case AnimChannel::ScaleX:
        case AnimChannel::ScaleY: {
            Vector3 s = target.LocalScale();
            (channel == AnimChannel::ScaleX ? s.x : s.y) = v;
            target.SetLocalScale(s);
            return;
        }
        case AnimChannel::Alpha:
            if (auto* group = target.GetComponent<AnimatedGroupAlpha>()) {
                group->SetAnimatedAlpha(v);
                return;
            }
            // Without a group alpha the value goes into the alpha of the object's own graphic or
            // sprite colour.
            [[fallthrough]];
        case AnimChannel::ColorR:
        case AnimChannel::ColorG:
        case AnimChannel::ColorB: {
            auto set = [&](Color c) {
                if (channel == AnimChannel::ColorR) c.r = v;
                if (channel == AnimChannel::ColorG) c.g = v;
                if (channel == AnimChannel::ColorB) c.b = v;
                if (channel == AnimChannel::Alpha) c.a = v;
                return c;
            };
            if (auto* g = target.GetComponent<AnimatedGraphic>()) {
                g->SetAnimatedColor(set(g->AnimatedColor()));
            } else if (auto* sr = target.GetComponent<SpriteRenderer>()) {
                sr->SetColor(set(sr->GetColor()));
            }
            return;
        }
    }
}

}  // namespace

// _values runs parallel to the controller's parameter list, so an index from FindParameter serves
// both. With no controller or no states, _state stays -1, which Advance takes as nothing to play.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    _values.clear();
    _state = -1;
    if (!_controller) return;
    for (const auto& p : _controller->Parameters())
        _values.push_back({p.DefaultFloat, p.DefaultBool});
    if (!_controller->States().empty()) Enter(_controller->DefaultState(), 0.f);
}

// A name that exists with another type counts as missing. Setters ask for the warning; getters
// stay quiet and fall back to 0 or false.
int Animator::Param(std::string_view name, AnimatorParameterType type, bool warn) const {
    const int i = _controller ? _controller->FindParameter(name) : -1;
    if (i >= 0 && _controller->Parameters()[std::size_t(i)].Type == type) return i;
    if (warn) {
        const char* owner = Owner() ? Owner()->Name().c_str() : "";
        Log::Warning(Fmt("Animator on '{0}' has no parameter '{1}' of that kind", owner, name));
    }
    return -1;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Param(name, AnimatorParameterType::Float, true); i >= 0)
        _values[std::size_t(i)].F = value;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = Param(name, AnimatorParameterType::Float, false);
    return i >= 0 ? _values[std::size_t(i)].F : 0.f;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Param(name, AnimatorParameterType::Bool, true); i >= 0)
        _values[std::size_t(i)].B = value;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = Param(name, AnimatorParameterType::Bool, false);
    return i >= 0 && _values[std::size_t(i)].B;
}

// A trigger shares the bool field and stays set until a transition that tests it is taken,
// ResetTrigger is called or the animator is enabled again.
void Animator::SetTrigger(std::string_view name) {
    if (int i = Param(name, AnimatorParameterType::Trigger, true); i >= 0)
        _values[std::size_t(i)].B = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (int i = Param(name, AnimatorParameterType::Trigger, true); i >= 0)
        _values[std::size_t(i)].B = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const int i = Param(name, AnimatorParameterType::Trigger, false);
    return i >= 0 && _values[std::size_t(i)].B;
}

void Animator::Play(std::string_view state, float normalizedTime) {
    const int i = _controller ? _controller->FindState(state) : -1;
    if (i < 0) {
        Log::Warning(Fmt("Animator on '{0}' has no state '{1}'", Owner()->Name(), state));
        return;
    }
    const auto& clip = _controller->States()[std::size_t(i)].Clip;
    // The fraction is clamped, then turned into seconds: 0.5 of a 2 s clip starts at 1 s. Playing
    // the current state restarts it.
    Enter(i, clip ? Clamp01(normalizedTime) * clip->Length() : 0.f);
}

std::string Animator::CurrentStateName() const {
    if (!_controller || _state < 0) return {};
    return _controller->States()[std::size_t(_state)].Name;
}

// Whole loops plus the fraction of the current one: halfway through the third loop gives 2.5. A
// state with no clip or no length reports 1, so an exit time of up to 1 is met at once.
float Animator::NormalizedTime() const {
    if (!_controller || _state < 0) return 0.f;
    const auto& clip = _controller->States()[std::size_t(_state)].Clip;
    if (!clip || clip->Length() <= 0.f) return 1.f;
    return float(_loops) + _time / clip->Length();
}

void Animator::BindEvent(std::string function, std::function<void()> handler) {
    _handlers[std::move(function)] = std::move(handler);
}

// Enabling restarts the default state. Pending triggers are dropped, while floats and bools keep
// their values.
void Animator::OnEnable() {
    Engine::AddSystem(&g_system);
    g_system.Add(this);
    if (!_controller || _controller->States().empty()) return;
    for (std::size_t i = 0; i < _values.size(); ++i)
        if (_controller->Parameters()[i].Type == AnimatorParameterType::Trigger)
            _values[i].B = false;
    Enter(_controller->DefaultState(), 0.f);
}

void Animator::OnDisable() {
    g_system.Remove(this);
}

void Animator::Enter(int state, float time) {
    // Forgetting the shown keys makes the next Sample set every sprite again, since another state
    // may have changed the pictures.
    _shownSprites.clear();
    _state = state;
    _time = time;
    _loops = 0;
    _justEntered = true;
    ++_generation;
}

// An unknown parameter makes the condition false, so a transition that is taken has only known
// parameters, and TryTransition can index them unchecked.
bool Animator::ConditionHolds(const AnimatorCondition& c) const {
    const int i = _controller->FindParameter(c.Parameter);
    if (i < 0) return false;
    const Value& v = _values[std::size_t(i)];
    const bool isFloat =
        _controller->Parameters()[std::size_t(i)].Type == AnimatorParameterType::Float;
    switch (c.Test) {
        case AnimatorCondition::Mode::IsSet:
            return !isFloat && v.B;
        case AnimatorCondition::Mode::IsNotSet:
            return !isFloat && !v.B;
        case AnimatorCondition::Mode::Greater:
            return isFloat && v.F > c.Threshold;
        case AnimatorCondition::Mode::Less:
            return isFloat && v.F < c.Threshold;
    }
    return false;
}

bool Animator::TryTransition() {
    const auto& states = _controller->States();
    const std::string& current = states[std::size_t(_state)].Name;
    // Transitions from any state are tried before those of the current state; within each pass the
    // first match in list order wins.
    for (int pass = 0; pass < 2; ++pass) {
        const bool anyPass = pass == 0;
        for (const AnimatorTransition& t : _controller->Transitions()) {
            const bool fromAny = t.From == AnimatorController::ANY_STATE;
            if (anyPass != fromAny) continue;
            if (!fromAny && t.From != current) continue;
            const int to = _controller->FindState(t.To);
            if (to < 0) continue;
            if (fromAny && to == _state && !t.CanTransitionToSelf) continue;
            if (t.ExitTime && NormalizedTime() < *t.ExitTime) continue;
            if (!std::all_of(t.Conditions.begin(), t.Conditions.end(),
                             [this](const AnimatorCondition& c) { return ConditionHolds(c); }))
                continue;
            // Triggers are used up only once every condition has held, so a transition that fails
            // leaves them set.
            for (const AnimatorCondition& c : t.Conditions) {
                const int p = _controller->FindParameter(c.Parameter);
                if (_controller->Parameters()[std::size_t(p)].Type ==
                    AnimatorParameterType::Trigger)
                    _values[std::size_t(p)].B = false;
            }
            Enter(to, 0.f);
            return true;
        }
    }
    return false;
}

void Animator::Sample() {
    const auto& clip = _controller->States()[std::size_t(_state)].Clip;
    GameObject* owner = Owner();
    for (const FloatCurve& curve : clip->Curves()) {
        if (GameObject* target = Resolve(owner, curve.Path))
            ApplyChannel(*target, curve.Channel, curve.Evaluate(_time));
    }
    const auto& spriteCurves = clip->SpriteCurves();
    _shownSprites.resize(spriteCurves.size(), nullptr);
    for (std::size_t i = 0; i < spriteCurves.size(); ++i) {
        const SpriteCurve& curve = spriteCurves[i];
        GameObject* target = Resolve(owner, curve.Path);
        const SpriteKey* key = curve.Evaluate(_time);
        // A sprite holds until the next key: load it only when the key in force changes.
        if (!target || !key || key == _shownSprites[i]) continue;
        // Recorded only when the target exists, so an object that appears later still gets its
        // sprite.
        _shownSprites[i] = key;
        if (auto* g = target->GetComponent<AnimatedGraphic>()) {
            g->SetAnimatedSprite(key->SpritePath);
        } else if (auto* sr = target->GetComponent<SpriteRenderer>()) {
            // A world figure keeps its pivot (its feet) when its picture changes.
            const Vector2 pivot = sr->GetSprite() ? sr->GetSprite()->Pivot() : Pivots::CENTER;
            sr->SetSprite(Sprites::Load(key->SpritePath, pivot));
        }
    }
}

// Returns whether the caller may go on with further events. A missing handler is only logged and
// does not stop the rest; a handler that enters a state, even the same one, or disables the
// animator does.
bool Animator::Call(const std::string& function) {
    auto it = _handlers.find(function);
    if (it == _handlers.end() || !it->second) {
        Log::Warning(
            Fmt("Animation event '{0}' on '{1}' has no handler", function, Owner()->Name()));
        return true;
    }
    const unsigned generation = _generation;
    auto handler = it->second;  // the handler may rebind itself
    handler();
    return generation == _generation && IsActiveAndEnabled();
}

bool Animator::FireEvents(float from, bool includeFrom, float to, bool includeTo) {
    const auto& clip = _controller->States()[std::size_t(_state)].Clip;
    const float length = clip->Length();
    for (const AnimationEvent& e : clip->Events()) {
        // In a loop an event at the very end is the next loop's start; elsewhere an event
        // past the end fires at the end.
        float t = std::min(e.Time, length);
        if (clip->Loop() && t >= length) t = 0.f;
        // The start is normally excluded because the previous frame already fired events at that
        // time; it is included right after entry and at the start of a loop.
        const bool afterFrom = includeFrom ? t >= from : t > from;
        const bool beforeTo = includeTo ? t <= to : t < to;
        if (afterFrom && beforeTo && !Call(e.Function)) return false;
    }
    return true;
}

void Animator::Advance(float deltaTime) {
    if (!_controller || _state < 0) return;
    // Runs before time moves, so exit times are judged by last frame's position, and a state
    // entered here already advances by this frame's step.
    TryTransition();
    const AnimatorState& st = _controller->States()[std::size_t(_state)];
    float speed = st.Speed * std::max(0.f, Speed);
    if (!st.SpeedParameter.empty()) speed *= GetFloat(st.SpeedParameter);
    // Negative speeds become 0, so clips never run backwards. A speed parameter the controller
    // lacks reads as 0 and freezes the state.
    const float step = std::max(0.f, deltaTime) * std::max(0.f, speed);

    const float from = _time;
    const bool includeFrom = _justEntered;
    // Cleared before any handler runs, so a state entered by a handler keeps its own flag for the
    // next frame.
    _justEntered = false;
    if (!st.Clip) {
        _time += step;
        return;
    }
    const float length = st.Clip->Length();
    if (!st.Clip->Loop() || length <= 0.f) {
        // Time stops at the clip's end. From then on the range is empty with its start excluded,
        // so end events fire once.
        _time = std::min(from + step, length);
        Sample();
        FireEvents(from, includeFrom, _time, true);
        return;
    }
    // A looping clip: the events of every loop end passed in this frame, then the rest.
    struct Segment {
        float From;
        bool IncludeFrom;
        float To;
        bool IncludeTo;
    };
    constexpr int MAX_LOOPS_PER_FRAME = 16;
    std::vector<Segment> segments;
    float t = from + step;
    float segFrom = from;
    bool segInclude = includeFrom;
    while (t >= length && int(segments.size()) < MAX_LOOPS_PER_FRAME) {
        // With length 1, from 0.8 and a step of 0.5, t is 1.3: one segment runs from 0.8 up to 1,
        // the last from 0 through 0.3. The loop end is excluded because FireEvents moves events
        // there to 0 of the next segment.
        segments.push_back({segFrom, segInclude, length, false});
        t -= length;
        segFrom = 0.f;
        segInclude = true;
        ++_loops;
    }
    if (t >= length) t = std::fmod(t, length);  // a huge step: the skipped loops stay silent
    segments.push_back({segFrom, segInclude, t, true});
    _time = t;
    // Only the final pose is written, before the events, so handlers see the object as it stands
    // at the end of the step.
    Sample();
    for (const Segment& s : segments)
        if (!FireEvents(s.From, s.IncludeFrom, s.To, s.IncludeTo)) return;
}

}  // namespace mc

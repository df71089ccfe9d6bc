#include "platform/runtime/coroutine.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "platform/runtime/log.h"
#include "platform/runtime/object.h"
#include "platform/runtime/time.h"

namespace mc {

enum class RoutineWait { None, NextFrame, GameTime, RealTime, Until, While, Other };

struct RoutineState {
    Routine::Handle Handle;
    Component* Owner = nullptr;
    std::weak_ptr<void> OwnerToken;
    RoutineWait Wait = RoutineWait::None;
    double Until = 0.0;
    std::function<bool()> Condition;
    std::weak_ptr<RoutineState> Other;
    // The routine started by `co_await Co_Inner()`: a step of this one, ended with it.
    std::weak_ptr<RoutineState> Inner;
    std::int64_t SuspendFrame = 0;
    bool Done = false;
    bool StopRequested = false;
    bool Running = false;
};

namespace {
std::vector<std::shared_ptr<RoutineState>>& Routines() {
    static std::vector<std::shared_ptr<RoutineState>> list;
    return list;
}

void Suspend(Routine::Handle h, RoutineWait wait) {
    RoutineState* s = h.promise().State;
    s->Wait = wait;
    s->SuspendFrame = Time::FrameCount();
}

void RequestStop(RoutineState& s);

// Destroys the coroutine frame; safe to call once the routine is suspended. An inner
// routine still being awaited ends too: it has no handle of its own to stop it by.
void Finish(RoutineState& s) {
    if (s.Handle) {
        Routine::Handle h = s.Handle;
        s.Handle = {};
        s.Done = true;
        h.destroy();
    }
    s.Done = true;
    if (auto inner = s.Inner.lock()) {
        s.Inner.reset();
        RequestStop(*inner);
    }
}

// Runs the routine until its next wait (or its end).
void ResumeNow(RoutineState& s) {
    s.Running = true;
    s.Handle.resume();
    s.Running = false;
    if (s.Handle.done() || s.StopRequested) Finish(s);
}

bool OwnerAlive(const RoutineState& s) {
    return !s.OwnerToken.expired() && s.Owner->Owner()->ActiveInHierarchy() &&
           !s.Owner->Owner()->IsDestroyed();
}

bool WaitOver(const RoutineState& s) {
    switch (s.Wait) {
        case RoutineWait::None:
        case RoutineWait::NextFrame:
            return true;
        case RoutineWait::GameTime:
            return Time::TimeSinceStart() >= s.Until;
        case RoutineWait::RealTime:
            return Time::RealtimeSinceStartup() >= s.Until;
        case RoutineWait::Until:
            return s.Condition();
        case RoutineWait::While:
            return !s.Condition();
        case RoutineWait::Other: {
            auto o = s.Other.lock();
            return !o || o->Done;
        }
    }
    return true;
}

void RequestStop(RoutineState& s) {
    if (s.Done) return;
    if (s.Running) {
        s.StopRequested = true;  // ended as soon as it suspends
    } else {
        Finish(s);
    }
}
}  // namespace

void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(Fmt("Routine ended by an exception: {0}", e.what()));
    } catch (...) {
        Log::Error("Routine ended by an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (_handle) _handle.destroy();
        _handle = o._handle;
        o._handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

bool Routine::await_suspend(Handle outer) {
    RoutineState* os = outer.promise().State;
    // Ended while running (its object was deactivated in this step): stop at this
    // wait without starting the inner routine; the inner frame goes with the outer.
    if (os->StopRequested) return true;
    Coroutine inner = RoutineScheduler::Start(os->Owner, std::move(*this));
    // Finished at once: carry on, unless the inner step ended the outer routine too.
    if (!inner.IsRunning()) return os->StopRequested;
    os->Other = inner.State();
    os->Inner = inner.State();
    Suspend(outer, RoutineWait::Other);
    return true;
}

bool Coroutine::IsRunning() const {
    auto s = _state.lock();
    return s && !s->Done;
}

bool Coroutine::await_suspend(Routine::Handle outer) const {
    RoutineState* os = outer.promise().State;
    if (!IsRunning()) return os->StopRequested;  // already over: carry on unless ended
    os->Other = _state;
    Suspend(outer, RoutineWait::Other);
    return true;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    h.promise().State->Until = Time::TimeSinceStart() + double(Seconds);
    Suspend(h, RoutineWait::GameTime);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    h.promise().State->Until = Time::RealtimeSinceStartup() + double(Seconds);
    Suspend(h, RoutineWait::RealTime);
}

void NextFrame::await_suspend(Routine::Handle h) const {
    Suspend(h, RoutineWait::NextFrame);
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    h.promise().State->Condition = Condition;
    Suspend(h, RoutineWait::Until);
}

void WaitWhile::await_suspend(Routine::Handle h) const {
    h.promise().State->Condition = Condition;
    Suspend(h, RoutineWait::While);
}

Coroutine RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (owner == nullptr || !owner->Owner()->ActiveInHierarchy() || owner->Owner()->IsDestroyed()) {
        Log::Warning("Coroutine couldn't be started because the game object is inactive");
        h.destroy();
        return {};
    }
    auto s = std::make_shared<RoutineState>();
    s->Handle = h;
    s->Owner = owner;
    s->OwnerToken = owner->LifeToken();
    h.promise().State = s.get();
    Routines().push_back(s);
    ResumeNow(*s);
    return Coroutine(s);
}

void RoutineScheduler::Stop(const Coroutine& c) {
    if (auto s = c.State().lock()) RequestStop(*s);
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    // Most components being switched off or destroyed run no routine: a look costs no copy.
    const auto& all = Routines();
    if (std::none_of(all.begin(), all.end(), [&](const auto& s) { return s->Owner == owner; }))
        return;
    // Copy: finishing a frame may run destructors that start or stop routines.
    auto snapshot = Routines();
    for (auto& s : snapshot) {
        if (s->Owner == owner) RequestStop(*s);
    }
}

void RoutineScheduler::Tick() {
    auto snapshot = Routines();
    const std::int64_t frame = Time::FrameCount();
    for (auto& s : snapshot) {
        if (s->Done) continue;
        if (!OwnerAlive(*s)) {
            RequestStop(*s);
            continue;
        }
        if (s->SuspendFrame >= frame) continue;
        if (WaitOver(*s)) ResumeNow(*s);
    }
    auto& list = Routines();
    list.erase(std::remove_if(list.begin(), list.end(), [](auto& s) { return s->Done; }),
               list.end());
}

std::size_t RoutineScheduler::Count() {
    return std::count_if(Routines().begin(), Routines().end(), [](auto& s) { return !s->Done; });
}

void RoutineScheduler::Clear() {
    auto snapshot = Routines();
    for (auto& s : snapshot) RequestStop(*s);
    Routines().clear();
}

}  // namespace mc

#pragma once
// Routines: timed work written as C++20 coroutines.
//
//   Routine Co_Blink() {
//       while (true) {
//           co_await WaitForSeconds(0.5f);       // game time (stops at time scale 0)
//           co_await WaitForSecondsRealtime(1);  // real time
//           co_await NextFrame{};
//           co_await WaitUntil([&] { return ready; });
//       }
//   }
//   Coroutine c = StartCoroutine(Co_Blink());   // on a Component
//   StopCoroutine(c);
//
// A routine runs at once up to its first co_await, and is then resumed by the
// engine once per frame, after the per-frame hooks, when its wait is over. It is
// never resumed in the frame in which it suspended. It belongs to the object it
// was started on: deactivating or destroying that object ends it; disabling one
// component does not; a routine that deactivates its own object (a screen that
// hides itself) finishes the step it is in and ends at its next co_await, whatever
// it awaits. Awaiting a Coroutine (or a Routine, which is then started on the same
// owner) waits until that routine has ended. A routine awaited as `co_await Co_Inner()`
// is a step of the outer one and ends when the outer is stopped; one awaited through
// its Coroutine handle runs on.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace mc {

class Component;
struct RoutineState;

class Routine {
  public:
    struct promise_type {
        RoutineState* State = nullptr;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& o) noexcept : _handle(o._handle) { o._handle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();  // a routine that was never started is simply dropped

    Handle Release() {
        Handle h = _handle;
        _handle = {};
        return h;
    }

    // co_await Co_Inner(): start the inner routine on the same owner and wait for it.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle outer);
    void await_resume() const noexcept {}

  private:
    Handle _handle;
};

// Handle of a started routine. Empty when the start did nothing.
class Coroutine {
  public:
    Coroutine() = default;
    explicit Coroutine(std::weak_ptr<RoutineState> s) : _state(std::move(s)) {}
    bool IsRunning() const;
    explicit operator bool() const { return !_state.expired(); }
    const std::weak_ptr<RoutineState>& State() const { return _state; }

    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle outer) const;
    void await_resume() const noexcept {}

  private:
    std::weak_ptr<RoutineState> _state;
};

// Waits in game time, scaled by the time scale. Awaiting the same object again
// starts a new wait of the same length (so one wait can be kept and reused).
struct WaitForSeconds {
    float Seconds = 0.f;
    explicit WaitForSeconds(float s) : Seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits in real time, unaffected by the time scale.
struct WaitForSecondsRealtime {
    float Seconds = 0.f;
    explicit WaitForSecondsRealtime(float s) : Seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes on the first frame (after this one) on which the condition holds.
struct WaitUntil {
    std::function<bool()> Condition;
    explicit WaitUntil(std::function<bool()> c) : Condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes on the first frame (after this one) on which the condition no longer holds.
struct WaitWhile {
    std::function<bool()> Condition;
    explicit WaitWhile(std::function<bool()> c) : Condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// The engine's list of live routines.
class RoutineScheduler {
  public:
    // Starts `routine` owned by `owner`; runs it up to its first wait. Returns an
    // empty handle when the owner's object is inactive.
    static Coroutine Start(Component* owner, Routine routine);
    static void Stop(const Coroutine& c);
    static void StopAllOf(const Component* owner);
    // Resumes every routine whose wait is over; ends those whose owner is gone.
    static void Tick();
    static std::size_t Count();
    static void Clear();
};

}  // namespace mc

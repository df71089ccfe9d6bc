#pragma once
// The animator component: plays an AnimatorController's states on its object.
//
//   Animator* anim = go->AddComponent<Animator>();
//   anim->SetController(controller);                     // shared, built once in code
//   anim->BindEvent("DestroyToast", [this] { DestroyToast(); });
//   anim->SetTrigger("Show");
//
// Every frame, in the engine's animation phase (after the per-frame hooks and the
// routines), each active and enabled animator takes at most one transition, advances
// its state's time by the frame's game time × the state's speed (× its speed parameter)
// × Speed, writes the clip's keyed values at the new time, and then calls the events
// whose times it passed, in time order. An event at the clip's start fires when the
// state is entered; in a clip that does not loop, an event at its end fires once, when
// the end is reached, and the state then holds its last frame. Event handlers may
// disable, deactivate or destroy the object, or change the state; the rest of that
// frame's events are then dropped.
//
// Becoming enabled (activation of a pooled object, for example) restarts the default
// state from time 0 and clears the triggers; float and bool values are kept.
// Setting an unknown parameter, or of the wrong kind, logs a warning and does nothing.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/runtime/object.h"

namespace mc {

class Animator : public Component {
  public:
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return _controller.get(); }

    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // Jumps to a state at once (no transition), at a normalized time.
    void Play(std::string_view state, float normalizedTime = 0.f);
    std::string CurrentStateName() const;
    bool IsInState(std::string_view state) const { return CurrentStateName() == state; }
    float StateTime() const { return _time; }  // seconds into the state's clip
    float NormalizedTime() const;

    // Calls `handler` for the clip events named `function`. A later binding replaces it.
    void BindEvent(std::string function, std::function<void()> handler);

    float Speed = 1.f;             // multiplies every state's speed; below 0 counts as 0
    bool UseUnscaledTime = false;  // advance by real time (menus while the game is paused)

    // One animation step of `deltaTime` seconds. The engine calls it; tests may too.
    void Advance(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Value {
        float F = 0.f;
        bool B = false;
    };
    int Param(std::string_view name, AnimatorParameterType type, bool warn) const;
    void Enter(int state, float time);
    bool TryTransition();
    bool ConditionHolds(const AnimatorCondition& c) const;
    void Sample();
    // False when a handler stopped this animator's frame (state change, disable).
    bool FireEvents(float from, bool includeFrom, float to, bool includeTo);
    bool Call(const std::string& function);

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<Value> _values;  // by parameter index
    std::map<std::string, std::function<void()>, std::less<>> _handlers;
    int _state = -1;
    float _time = 0.f;  // seconds into the current loop
    int _loops = 0;     // loops of a looping clip completed in this state
    bool _justEntered = false;
    unsigned _generation = 0;  // counts state entries, so a handler's state change is noticed
    std::vector<const SpriteKey*> _shownSprites;  // per sprite curve: the key last shown
};

}  // namespace mc

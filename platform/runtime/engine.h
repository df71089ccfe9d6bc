#pragma once
// The engine: its systems and one frame in its fixed order (scenes are in scene_manager.h,
// quitting in application.h).
//
// The frame order, written once. Engine::Frame runs these phases in this order; in a phase,
// the engine systems taking part run by their slot (SystemSlot, below), whatever order they
// were registered in (systems of one slot keep their registration order).
//
//   phase                     the engine                    systems, by slot
//   1. begin frame            -                             Input   pumps SDL's events, plays the
//                                                                   input script's due events,
//                                                                   takes the frame's input in
//                                                           Window  skips drawing a frame nobody
//                                                                   looks at (headless)
//                                                           Audio   mixes the frame's sound (null
//                                                                   backend), feeds the microphone
//                                                           UI      pointer and keys to the widgets
//   2. fixed steps of 0.02 s  Start when due, FixedUpdate   Physics steps the world, triggers;
//                                                                   after the steps, Interpolate
//                                                                   places the bodies' pictures
//                                                                   between their last two steps
//   3. per-frame hooks        Start when due, Update        -
//   4. routines               resumes the routines          -
//   5. animation              -                             Animators, then Tweens
//   6. deferred work          destroys, then a scene load   -
//   7. draw world             -                             Window  the cameras' views
//   8. draw UI                -                             UI      the canvases
//   9. present                -                             Window  screenshot, capture, present
//
// Systems of the game or of tests take the slot Game: after the engine's own in each phase.
#include <vector>

#include "platform/runtime/object.h"

namespace mc {

// Where a system runs within each phase of the frame (see the table above): by this order.
enum class SystemSlot { Input, Window, Audio, UI, Physics, Animators, Tweens, Game };

// A platform service that takes part in the frame. Registered systems are not owned.
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual SystemSlot Slot() const { return SystemSlot::Game; }
    virtual void BeginFrame() {}
    virtual void PhysicsStep(float /*fixedDelta*/) {}
    // After the frame's physics steps: `stepFraction` (0..1) is how far the frame's time has
    // gone into the next step, for drawing bodies between their last two steps.
    virtual void Interpolate(float /*stepFraction*/) {}
    virtual void Animate(float /*deltaTime*/) {}
    virtual void DrawWorld() {}
    virtual void DrawUI() {}
    virtual void Present() {}
    // The scene is about to be torn down (scene load or shutdown).
    virtual void SceneUnloading() {}
};

class Engine {
  public:
    // Most fixed steps one frame may run; the rest of the backlog is dropped.
    static constexpr int MAX_FIXED_STEPS = 17;

    // Registers a system (again: nothing changes) in its slot's place in the frame.
    static void AddSystem(EngineSystem* system);
    static void RemoveSystem(EngineSystem* system);
    // The registered systems in the order the frame runs them.
    static const std::vector<EngineSystem*>& Systems();

    // Runs one frame in which both clocks advance `unscaledDelta` seconds.
    static void Frame(float unscaledDelta);

    // Delivers OnApplicationFocus to every active component.
    static void SetFocus(bool focused);
    static bool HasFocus();
    // Delivers OnApplicationQuit to every active component; the main loop calls it once,
    // when it ends, before Shutdown.
    static void ApplicationQuitting();

    // Destroys every object (with OnDisable/OnDestroy), stops all routines, forgets
    // scenes, systems and prefabs, and resets the clocks. For tests and for exit.
    static void Shutdown();
};

}  // namespace mc

#pragma once
// The engine: its systems and one frame in its fixed order (scenes are in scene_manager.h,
// quitting in application.h).
//
// One frame (Engine::Frame), written once:
//   1. poll input                     (systems' BeginFrame)
//   2. fixed physics steps of 0.02 s  (components' FixedUpdate, then systems' PhysicsStep, which
//                                      steps the physics world and dispatches triggers)
//   3. per-frame hooks                (components' Start when due, then Update)
//   4. resume routines
//   5. animation and tweens           (systems' Animate)
//   6. apply deferred destroys and scene loads
//   7. draw world, draw UI, present   (systems' DrawWorld, DrawUI, Present)
#include "platform/runtime/object.h"

namespace mc {

// A platform service that takes part in the frame. Registered systems are not owned.
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame() {}
    virtual void PhysicsStep(float /*fixedDelta*/) {}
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

    static void AddSystem(EngineSystem* system);
    static void RemoveSystem(EngineSystem* system);

    // Runs one frame in which both clocks advance `unscaledDelta` seconds.
    static void Frame(float unscaledDelta);

    // Delivers OnApplicationFocus to every active component.
    static void SetFocus(bool focused);
    static bool HasFocus();

    // Destroys every object (with OnDisable/OnDestroy), stops all routines, forgets
    // scenes, systems and prefabs, and resets the clocks. For tests and for exit.
    static void Shutdown();
};

}  // namespace mc

#pragma once
// Engine internals shared by object.cpp, engine.cpp and scene_manager.cpp. Not for game code.
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/object.h"

namespace mc {

class EngineCore {
  public:
    static GameObject* CreateObject(std::string name, GameObject* parent);
    static void ComponentAdded(Component& c, unsigned frameHooks);
    static bool IsLive(const Component& c);
    static void RefreshEnableState(Component& c);
    static void HierarchyActivityChanged(GameObject& obj);
    static void QueueDestroy(GameObject* obj);
    static void Reparent(GameObject* obj, GameObject* newParent);
    static int RootIndex(const GameObject* obj);
    static std::vector<Component*> Snapshot(const GameObject& obj);
    static std::vector<Component*> LiveComponents();
    // A watched object moved (GameObject::ListAsMoved).
    static void ListMoved(GameObject* obj);
    static void TakeMoved(std::vector<GameObject*>& out);
    static void BeginBuild();
    static void EndBuild();
    // Frame phases.
    static void DeliverFocus(bool focused);
    static void DeliverQuit();
    static void RunStarts();
    static void FixedUpdateAll();
    static void UpdateAll();
    static void FlushDestroys();
    static void DestroyEverything(bool includeKept);
    // Tells every engine system that the scene is about to be torn down.
    static void SceneUnloading();
    // Scenes (scene_manager.cpp): the load asked for during the frame, and forgetting them all.
    static void ApplySceneLoad();
    static void ForgetScenes();

    // Calls one hook of `c`. An exception escaping it is written to the log and the game
    // goes on, as it does for a routine: one faulty component does not end the run.
    template <class F>
    static void Call(Component& c, const char* hook, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            HookFailed(c, hook, e.what());
        } catch (...) {
            HookFailed(c, hook, "unknown exception");
        }
    }

  private:
    static void HookFailed(Component& c, const char* hook, const char* what);
    static void Wake(Component& c);
    static void MarkDestroyPending(GameObject& obj);
    static void ClearInheritedDestroy(GameObject& obj);
    static void CollectSubtree(GameObject& obj, std::vector<Component*>& out);
    static void ForgetMoves(GameObject& obj, bool& listed);
    static void TakeOut(const std::vector<GameObject*>& round,
                        std::vector<std::unique_ptr<GameObject>>& graveyard);
};

}  // namespace mc

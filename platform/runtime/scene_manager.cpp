/*
 * Keeps the scenes by build index and swaps one for another in two steps. A request only notes the
 * index; when the engine calls ApplySceneLoad(), LoadSceneNow() tears down the old objects and
 * runs the new builder. All of it shares one state, which ForgetScenes() resets.
 */
#include "platform/runtime/scene_manager.h"

#include <map>

#include "platform/runtime/detail/engine_core.h"
#include "platform/runtime/log.h"
#include "platform/runtime/object.h"

namespace mc {

namespace {
struct SceneEntry {
    std::string Name;
    SceneManager::Builder Build;
};

struct SceneState {
    std::map<int, SceneEntry> Scenes;
    int ActiveScene = -1;
    int PendingLoad = -1;
    int LoadsDone = 0;
};

SceneState& Sc() {
    static SceneState state;
    return state;
}
}  // namespace

void EngineCore::ApplySceneLoad() {
    const int index = Sc().PendingLoad;
    if (index < 0) return;
    // Cleared before the load, so a scene asked for while this one is being built stays pending
    // for the next call.
    Sc().PendingLoad = -1;
    SceneManager::LoadSceneNow(index);
}

void EngineCore::ForgetScenes() {
    Sc() = SceneState{};
}

void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
    Sc().Scenes[buildIndex] = SceneEntry{std::move(name), std::move(builder)};
}

bool SceneManager::Has(std::string_view name) {
    return IndexOf(name) >= 0;
}

int SceneManager::IndexOf(std::string_view name) {
    // With a shared name the lowest build index wins, as the map is ordered.
    for (auto& [i, e] : Sc().Scenes)
        if (e.Name == name) return i;
    return -1;
}

void SceneManager::LoadScene(int buildIndex) {
    if (!Sc().Scenes.count(buildIndex)) {
        Log::Error(Fmt("Scene with build index {0} is not registered", buildIndex));
        return;
    }
    // A later request replaces an earlier one that has not been applied yet.
    Sc().PendingLoad = buildIndex;
}

void SceneManager::ReloadActiveScene() {
    if (Sc().ActiveScene >= 0) Sc().PendingLoad = Sc().ActiveScene;
}

void SceneManager::LoadSceneNow(int buildIndex) {
    auto it = Sc().Scenes.find(buildIndex);
    if (it == Sc().Scenes.end()) {
        Log::Error(Fmt("Scene with build index {0} is not registered", buildIndex));
        return;
    }
    EngineCore::SceneUnloading();
    EngineCore::DestroyEverything(false);
    // Set before building, so the builder and the hooks that run when the scope closes already see
    // the new scene as active.
    Sc().ActiveScene = buildIndex;
    Builder build = it->second.Build;  // copy: the builder may register scenes
    {
        BuildScope scope;
        build();
    }
    ++Sc().LoadsDone;
}

int SceneManager::ActiveSceneIndex() {
    return Sc().ActiveScene;
}

std::string SceneManager::ActiveSceneName() {
    auto it = Sc().Scenes.find(Sc().ActiveScene);
    return it == Sc().Scenes.end() ? std::string{} : it->second.Name;
}

int SceneManager::LoadsDone() {
    return Sc().LoadsDone;
}

bool SceneManager::LoadPending() {
    return Sc().PendingLoad >= 0;
}

}  // namespace mc

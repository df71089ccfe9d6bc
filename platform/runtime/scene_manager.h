#pragma once
// Scenes by build index: a scene is a builder function that makes its objects.
#include <functional>
#include <string>
#include <string_view>

namespace mc {

class SceneManager {
  public:
    using Builder = std::function<void()>;
    static void Register(int buildIndex, std::string name, Builder builder);
    static bool Has(std::string_view name);
    static int IndexOf(std::string_view name);  // -1 when unknown

    // Loads happen at the end of the frame: every object not kept across loads is
    // destroyed, then the scene's builder runs inside a BuildScope.
    static void LoadScene(int buildIndex);
    static void ReloadActiveScene();
    // Loads at once (start-up, tests). Not to be called from inside a frame.
    static void LoadSceneNow(int buildIndex);

    static int ActiveSceneIndex();
    // Scene loads done since the start (each LoadSceneNow, and each load asked for and made
    // at the end of a frame): tells a watcher that the scene it waited for has been made.
    static int LoadsDone();
    static std::string ActiveSceneName();
    static bool LoadPending();
};

}  // namespace mc

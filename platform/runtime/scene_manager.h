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
    static std::string ActiveSceneName();
    static bool LoadPending();
};

}  // namespace mc

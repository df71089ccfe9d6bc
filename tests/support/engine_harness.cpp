#include "tests/support/engine_harness.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files/files.h"
#include "platform/files/resources.h"
#include "platform/input/input.h"
#include "platform/runtime/scene_manager.h"
#include "screens/ui_theme.h"

namespace mc::test {

namespace {
std::string MakeTempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/mc-harness-XXXXXX";
    std::string buf = pattern;
    if (!mkdtemp(buf.data())) return "/tmp";
    return buf;
}
}  // namespace

EngineHarness::EngineHarness() : _dataDir(MakeTempDir()) {
    Engine::Shutdown();
    Resources::ClearPrefabs();
    // Keys, axes and the pointer left held by an earlier test would be held in this one.
    Input::ResetForTests();
    Files::SetPersistentDataPath(_dataDir);
    // The widgets draw in the game's look, as they do once the game has started.
    Theme::InstallLook();
}

EngineHarness::~EngineHarness() {
    Engine::Shutdown();
    Resources::ClearPrefabs();
    Input::ResetForTests();
    std::error_code ec;
    std::filesystem::remove_all(_dataDir, ec);
}

void EngineHarness::Step(int frames, float frameTime) {
    for (int i = 0; i < frames; ++i) Engine::Frame(frameTime);
}

bool EngineHarness::StepUntil(const std::function<bool()>& condition, int maxFrames,
                              float frameTime) {
    // The condition is tested before each frame, so one that already holds runs no frame.
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        Engine::Frame(frameTime);
    }
    // This last test sees the effect of the final frame.
    return condition();
}

void EngineHarness::LoadScene(int index, std::function<void()> build, std::string name) {
    SceneManager::Register(index, std::move(name), std::move(build));
    SceneManager::LoadSceneNow(index);
}

}  // namespace mc::test

// The game binary brings the game scene up and saves on its own.
#include <gtest/gtest.h>

#include <string>

#include "core/save_load_system.h"
#include "platform/files/files.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"

namespace mc {
namespace {

TEST(GameSceneRun, StartsUpAndWritesTheFirstAutoSave) {
    test::TempDir dir;
    // 700 frames of 1/60 s: 11.7 s, past the first auto-save at 10 s.
    auto run = test::RunProcess(test::GameBinary(),
                                {"--headless", "--scene", "game", "--frame-time", "0.0166667",
                                 "--frames", "700", "--data-dir", dir.Path()},
                                {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}});
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    const std::string log = Files::ReadAllText(dir.File("log.txt")).value_or("");
    EXPECT_NE(log.find("初始化完成"), std::string::npos) << log;
    auto saved = SaveLoadSystem::ReadFile(dir.File("save.json"), nullptr);
    ASSERT_TRUE(saved.has_value()) << log;
    EXPECT_EQ(saved->CurrentGold, 10);
    EXPECT_EQ(saved->AnimalSaveDataDict.size(), 20u);
}

}  // namespace
}  // namespace mc

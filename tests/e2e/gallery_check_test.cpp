// The widget gallery in the real game binary: built headless, and played in a real X window
// under Xvfb by tools/gallery_check.sh (typing a name, dragging a slider, choosing an entry).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/files/files.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"

namespace mc {
namespace {

// Whether an executable of this name is on PATH.
bool OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return true;
    return false;
}

TEST(GalleryScene, ComesUpHeadlessAndReportsWhereItsWidgetsAre) {
    test::TempDir dir;
    auto run = test::RunProcess(test::GameBinary(),
                                {"--headless", "--scene", "gallery", "--frame-time", "0.0166667",
                                 "--frames", "30", "--data-dir", dir.Path()},
                                {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}});
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    const std::string log = Files::ReadAllText(dir.File("log.txt")).value_or("");
    for (const char* line : {"gallery: rect name ", "gallery: rect slider ",
                             "gallery: rect dropdown ", "gallery: ready"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    EXPECT_EQ(log.find("gallery: name="), std::string::npos) << "nobody typed";
}

// About ten seconds when it passes; every wait in the script is bounded, and `timeout` ends
// the whole process group (Xvfb and the game too) if something hangs.
TEST(GalleryScene, TypingDraggingAndChoosingWorkInARealWindow) {
    for (const char* tool : {"xvfb-run", "xdotool", "timeout"})
        if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
    const std::string script = std::string(MC_SOURCE_DIR) + "/tools/gallery_check.sh";
    auto run = test::RunProcess(
        "/bin/sh", {"-c", "exec timeout -k 5 150 bash \"$0\" \"$1\"", script, test::GameBinary()},
        {}, 170);
    EXPECT_EQ(run.ExitCode, 0) << run.Stdout << run.Stderr;
    for (const char* verdict :
         {"gallery_check: name ok", "gallery_check: name limit ok", "gallery_check: slider ok",
          "gallery_check: dropdown ok", "log: gallery_check: PASS"})
        EXPECT_NE(run.Stdout.find(verdict), std::string::npos) << verdict << "\n" << run.Stdout;
}

}  // namespace
}  // namespace mc

// The real game binary walks its character: headless through an input script, and in a real
// window under Xvfb through xdotool (tools/walk_check.sh).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "platform/runtime/math.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"

namespace mc {
namespace {

// The "Script: NAME at X Y" lines of a log, in order, keyed by the script's own marks.
std::vector<std::pair<std::string, Vector2>> Positions(const std::string& log) {
    std::vector<std::pair<std::string, Vector2>> out;
    std::istringstream in(log);
    const std::string mark = "Script: ";
    for (std::string line; std::getline(in, line);) {
        // The last " at " is taken, so a name that itself contains " at " stays whole, while the
        // mark may sit anywhere in the line, after a log prefix for instance.
        const auto at = line.find(mark);
        const auto where = line.rfind(" at ");
        // An " at " that stands before the mark belongs to the prefix. Letting it through would
        // make the unsigned length below wrap around.
        if (at == std::string::npos || where == std::string::npos || where < at) continue;
        Vector2 p;
        // Script lines that have an " at " but no two numbers after it are skipped, so only real
        // positions are counted.
        if (std::sscanf(line.c_str() + where + 4, "%f %f", &p.x, &p.y) != 2) continue;
        // For "Script: Main Camera at 1 2" the mark is at 0 and " at " at 19, so the name is the
        // 19 - 0 - 8 = 11 characters from 8 on.
        out.emplace_back(line.substr(at + mark.size(), where - at - mark.size()), p);
    }
    return out;
}

TEST(GameWalkRun, HeadlessScriptWalksWithTheKeyboardAndTheGamepad) {
    test::TempDir dir;
    // One second of each input at 60 frames a second and the default speed of 5 units a second.
    std::ofstream(dir.File("walk.txt")) << "0.5 position Player\n"
                                           "0.6 key-down Right\n"
                                           "1.6 key-up Right\n"
                                           "2.0 position Player\n"
                                           "2.0 position Main Camera\n"
                                           "2.1 pad-axis LeftX -1\n"
                                           "3.1 pad-axis LeftX 0\n"
                                           "3.5 position Player\n"
                                           "3.6 pad-button DpadDown down\n"
                                           "4.1 pad-button DpadDown up\n"
                                           "4.5 position Player\n"
                                           "4.6 key-down W\n"
                                           "5.1 key-up W\n"
                                           "5.5 position Player\n"
                                           "5.6 quit\n";
    // 600 frames of 1/60 s allow 10 s of game time, so the script's quit at 5.6 s comes well
    // before the frame limit.
    auto run =
        test::RunProcess(test::GameBinary(),
                         {"--headless", "--scene", "game", "--script", dir.File("walk.txt"),
                          "--frame-time", "0.0166667", "--frames", "600", "--data-dir", dir.Path()},
                         {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}});
    ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
    // A missing log reads as empty text, which then fails the count of positions below.
    const std::string log = Files::ReadAllText(dir.File("log.txt")).value_or("");
    const auto seen = Positions(log);
    // The count must hold before the fixed indexes below are used. Index 2 is the camera, asked
    // for right after the character at 2.0 s.
    ASSERT_EQ(seen.size(), 6u) << log;
    for (std::size_t i : {0u, 1u, 3u, 4u, 5u}) ASSERT_EQ(seen[i].first, "Player") << i;
    ASSERT_EQ(seen[2].first, "Main Camera");

    const Vector2 start = seen[0].second;
    const Vector2 afterKeys = seen[1].second;
    const Vector2 afterStick = seen[3].second;
    const Vector2 afterDpad = seen[4].second;
    const Vector2 afterW = seen[5].second;
    // Each leg is measured from the reading before it, so errors don't add up. One second at 5
    // units a second gives 5, and a frame is about 0.083 units, so 0.2 allows a key edge to land
    // two frames off.
    EXPECT_NEAR(afterKeys.x - start.x, 5.f, 0.2f) << "the Right arrow walks right";
    EXPECT_NEAR(afterKeys.y, start.y, 1e-3f);
    EXPECT_NEAR(seen[2].second.x, afterKeys.x, 0.3f) << "the camera came along";
    EXPECT_NEAR(afterStick.x - afterKeys.x, -5.f, 0.2f) << "the left stick walks left";
    // The d-pad and W are each held for 0.5 s, hence 2.5 units, and down is negative y.
    EXPECT_NEAR(afterDpad.y - afterStick.y, -2.5f, 0.2f) << "the d-pad walks down";
    EXPECT_NEAR(afterW.y - afterDpad.y, 2.5f, 0.2f) << "W walks up";
    EXPECT_NE(log.find("Game controller connected"), std::string::npos);
}

// A real window under Xvfb, keys from xdotool like a player's; the script's own pad too.
TEST(GameWalkRun, RealWindowWalksWithKeysFromXdotool) {
    for (const char* tool : {"xvfb-run", "xdotool", "xauth"}) {
        if (std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) != 0)
            GTEST_SKIP() << tool << " is not installed";
    }
    const std::string check = std::string(MC_SOURCE_DIR) + "/tools/walk_check.sh";
    auto run = test::RunProcess("/bin/bash", {check, test::GameBinary()}, {}, 90);
    // Exit code 2 from the script counts as "could not run here" and skips the test, while any
    // other nonzero code fails it.
    if (run.ExitCode == 2) GTEST_SKIP() << "could not run under Xvfb: " << run.Stdout << run.Stderr;
    EXPECT_EQ(run.ExitCode, 0) << run.Stdout << run.Stderr;
    EXPECT_NE(run.Stdout.find("walk_check: PASS"), std::string::npos) << run.Stdout;
}

}  // namespace
}  // namespace mc

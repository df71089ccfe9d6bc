// A new player's first start in a real window under Xvfb, without and with a window manager
// (tools/display_check.sh): a window, drawn at its own size; F11 and Alt+Enter; a click on
// the visible Play button; the close button and the desktop's quit request saving; a resized
// window remembered.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/run_process.h"

namespace mc {
namespace {

class DisplayCheck : public ::testing::TestWithParam<const char*> {};

TEST_P(DisplayCheck, FirstStartFullScreenPlayAndQuittingInARealWindow) {
    for (const char* tool : {"xvfb-run", "xdotool", "xauth", "python3"}) {
        if (std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) != 0)
            GTEST_SKIP() << tool << " is not installed";
    }
    const std::string check = std::string(MC_SOURCE_DIR) + "/tools/display_check.sh";
    auto run = test::RunProcess("/bin/bash", {check, GetParam(), test::GameBinary()}, {}, 240);
    if (run.ExitCode == 2) GTEST_SKIP() << "could not run: " << run.Stdout << run.Stderr;
    EXPECT_EQ(run.ExitCode, 0) << run.Stdout << run.Stderr;
    EXPECT_NE(run.Stdout.find("PASS"), std::string::npos) << run.Stdout;
}

INSTANTIATE_TEST_SUITE_P(WindowManager, DisplayCheck, ::testing::Values("none", "openbox"));

}  // namespace
}  // namespace mc

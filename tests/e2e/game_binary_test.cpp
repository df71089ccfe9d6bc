// The real game binary started with command-line options.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/run_process.h"

namespace mc {
namespace {

// The real binary, headless, on a deterministic clock.
class GameBinaryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/mc-bin-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string dir;
};

TEST_F(GameBinaryTest, HeadlessRunExitsCleanlyAndWritesItsLog) {
    auto r = test::RunProcess(test::GameBinary(), {"--headless", "--frame-time", "0.0166667",
                                                   "--frames", "120", "--data-dir", dir});
    EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
    EXPECT_TRUE(std::filesystem::exists(dir + "/log.txt"));
}

TEST_F(GameBinaryTest, WrongOptionGivesOneLineAndExitCodeTwo) {
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--frames", "zero"},
             {"--nope"},
             {"--scene", "nowhere", "--headless", "--data-dir", dir}}) {
        auto r = test::RunProcess(test::GameBinary(), args);
        EXPECT_EQ(r.ExitCode, 2) << args[0];
        EXPECT_EQ(std::count(r.Stderr.begin(), r.Stderr.end(), '\n'), 1) << r.Stderr;
    }
}

// A wrong option is found before anything starts: no settings file, no log, no save, no
// sound device; a screenshot that cannot be written fails the run instead of passing it.
TEST_F(GameBinaryTest, BadOptionsAreRefusedBeforeAnythingStarts) {
    struct Case {
        std::vector<std::string> Args;
        const char* Says;
    };
    std::ofstream(dir + "/bad.txt") << "0.5 key-down Nope\n";
    for (const Case& c :
         std::vector<Case>{{{"--scene", "nope"}, "unknown scene 'nope'"},
                           {{"--script", dir + "/bad.txt"}, "line 1"},
                           {{"--screenshot", dir + "/missing/shot.png"}, "no folder"}}) {
        std::vector<std::string> args{"--headless", "--frames", "3", "--data-dir", dir + "/data"};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        auto r = test::RunProcess(test::GameBinary(), args);
        EXPECT_EQ(r.ExitCode, 2) << c.Args[0] << ": " << r.Stderr;
        EXPECT_NE(r.Stderr.find(c.Says), std::string::npos) << r.Stderr;
        EXPECT_FALSE(std::filesystem::exists(dir + "/data")) << c.Args[0] << " started the game";
    }
}

TEST_F(GameBinaryTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    // Its folder is there, but a folder of the same name stands where the file would go.
    std::filesystem::create_directories(dir + "/shot.png");
    auto r = test::RunProcess(test::GameBinary(),
                              {"--headless", "--frame-time", "0.02", "--frames", "3", "--data-dir",
                               dir, "--screenshot", dir + "/shot.png"});
    EXPECT_EQ(r.ExitCode, 1) << r.Stderr;
    EXPECT_NE(r.Stderr.find("Screenshot failed"), std::string::npos) << r.Stderr;
}

// Each start keeps the last runs' logs beside the new one.
TEST_F(GameBinaryTest, TheLogKeepsTheLastRunsBesideIt) {
    for (int run = 0; run < 5; ++run) {
        auto r = test::RunProcess(test::GameBinary(), {"--headless", "--frame-time", "0.02",
                                                       "--frames", "2", "--data-dir", dir});
        ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
    }
    for (const char* kept : {"/log.txt", "/log.1.txt", "/log.2.txt", "/log.3.txt"})
        EXPECT_TRUE(std::filesystem::exists(dir + kept)) << kept;
    EXPECT_FALSE(std::filesystem::exists(dir + "/log.4.txt"));
}

TEST_F(GameBinaryTest, RunsOnWithoutADisplayOrASoundCard) {
    // A real video driver that cannot connect, and no sound device: with or without
    // --headless the game goes on, drawing offscreen and silent.
    const std::map<std::string, std::string> noDisplay{{"DISPLAY", ""},
                                                       {"SDL_VIDEODRIVER", "x11"},
                                                       {"SDL_AUDIODRIVER", "alsa"},
                                                       {"ALSA_CONFIG_PATH", "/nonexistent"}};
    for (const bool headless : {false, true}) {
        std::vector<std::string> args{"--frame-time", "0.02", "--frames", "5", "--data-dir", dir};
        if (headless) args.insert(args.begin(), "--headless");
        auto r = test::RunProcess(test::GameBinary(), args, noDisplay);
        EXPECT_EQ(r.ExitCode, 0) << (headless ? "--headless: " : "") << r.Stderr;
    }
}

TEST_F(GameBinaryTest, ScreenshotOfTheLastFrameIsAPng) {
    const std::string png = dir + "/shot.png";
    auto r = test::RunProcess(test::GameBinary(), {"--headless", "--frame-time", "0.02", "--frames",
                                                   "3", "--data-dir", dir, "--screenshot", png});
    ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
    ASSERT_TRUE(std::filesystem::exists(png));
    EXPECT_GT(std::filesystem::file_size(png), 100u);
}

TEST(GameBinaryHelpTest, HelpListsTheOptions) {
    auto r = test::RunProcess(test::GameBinary(), {"--help"});
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_NE(r.Stdout.find("--frame-time"), std::string::npos);
}

}  // namespace
}  // namespace mc

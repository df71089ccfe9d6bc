/*
 * Checks ParseCommandLine from both sides: one argument list holding every tested option must fill
 * the options without an error, and each malformed list must come back with an error text that
 * fits on one line.
 */
#include "scenes/command_line.h"

#include <gtest/gtest.h>



namespace mc {
namespace {

TEST(CommandLineTest, AcceptsEveryOption) {
    auto r = ParseCommandLine({"--headless", "--frame-time", "0.0166667", "--frames", "120",
                               "--scene", "game", "--screenshot", "a.png", "--data-dir", "d",
                               "--script", "s.txt", "--windowed"});
    // Fatal on purpose: FrameTime and Frames are dereferenced below, which needs a parse that
    // filled them.
    ASSERT_EQ(r.Error, "");
    EXPECT_TRUE(r.Opts.Headless);
    EXPECT_TRUE(r.Opts.Windowed);
    EXPECT_FLOAT_EQ(*r.Opts.FrameTime, 0.0166667f);
    EXPECT_EQ(*r.Opts.Frames, 120);
    EXPECT_EQ(r.Opts.Scene, "game");
    EXPECT_EQ(r.Opts.Screenshot, "a.png");
    EXPECT_EQ(r.Opts.DataDir, "d");
    EXPECT_EQ(r.Opts.Script, "s.txt");
}

TEST(CommandLineTest, RejectsWrongOptionsAndValues) {
    // Numbers must be positive and used up to their last character, so "12x" fails despite its
    // leading 12.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},          {"--frames"},          {"--frames", "0"},
        {"--frames", "12x"},  {"--frames", "-3"},    {"--frame-time", "abc"},
        {"--frame-time", "0"}, {"--frame-time", "nan"}, {"--scene", ""},
        {"--data-dir"},       {"headless"},
    };
    for (const auto& args : bad) {
        auto r = ParseCommandLine(args);
        EXPECT_FALSE(r.Error.empty()) << args[0];
        EXPECT_EQ(r.Error.find('\n'), std::string::npos) << "one line: " << r.Error;
    }
}

}  // namespace
}  // namespace mc

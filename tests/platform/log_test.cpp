/*
 * Checks the log from both ends: what a LogCapture collects while it lives, and what reaches a
 * file on disk. The later cases cover the text formatting that fills numbered placeholders, which
 * needs no capture.
 */
#include "platform/log.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace mc {
namespace {

TEST(LogTest, CapturesLinesWithTheirLevelInOrder) {
    LogCapture capture;
    Log::Info("초기화");
    Log::Warning("GameManager[12] Awake");
    Log::Error("골드가 부족합니다.");
    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].Level, LogLevel::Info);
    EXPECT_EQ(lines[1].Level, LogLevel::Warning);
    EXPECT_EQ(lines[2].Level, LogLevel::Error);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "골드가 부족합니다."));
    EXPECT_FALSE(capture.Contains(LogLevel::Info, "골드가 부족합니다.")) << "level matters";
    EXPECT_TRUE(capture.ContainsSubstring(LogLevel::Warning, "Awake"));
}

TEST(LogTest, CapturesAreIndependentAndLinesFromOtherThreadsArrive) {
    LogCapture outer;
    Log::Info("before");
    {
        LogCapture inner;
        std::thread t([] { Log::Warning("from the audio thread"); });
        // Joining first guarantees that the line has been logged before it is counted.
        t.join();
        EXPECT_EQ(inner.Lines().size(), 1u);
    }
    // The outer capture holds "before" and the thread's line; the inner one, opened in between,
    // saw only the latter, and its end does not disturb the outer.
    EXPECT_EQ(outer.Lines().size(), 2u);
    outer.Clear();
    EXPECT_TRUE(outer.Lines().empty());
}

TEST(LogTest, LinesReachTheLogFile) {
    test::TempDir dir;
    Log::OpenFile(dir.File("log.txt"));
    Log::Error("disk is full");
    // Closed before reading, so that nothing is left in a buffer.
    Log::CloseFile();
    auto text = Files::ReadAllText(dir.File("log.txt"));
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("[E] disk is full"), std::string::npos);
}

TEST(LogFormatTest, FillsNumberedPlaceholders) {
    struct Case {
        const char* Pattern;
        std::vector<std::string> Args;
        const char* Want;
    };
    // A placeholder without a matching argument stays as written ({1} with one argument), doubled
    // braces collapse to single ones without being filled ({{0}} becomes {0}), and a lone brace is
    // plain text.
    const std::vector<Case> cases = {
        {"{0}[{1}] Awake", {"GameManager", "42"}, "GameManager[42] Awake"},
        {"동물을 찾을 수 없습니다 : {0}", {"10001"}, "동물을 찾을 수 없습니다 : 10001"},
        {"{0}{0}", {"ab"}, "abab"},
        {"{1} only", {"a"}, "{1} only"},
        {"{{0}} is literal", {"x"}, "{0} is literal"},
        {"open { brace", {}, "open { brace"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatText(c.Pattern, c.Args), c.Want) << c.Pattern;
    EXPECT_EQ(Fmt("{0} + {1}", 2, 3.5), "2 + 3.5");
}

}  // namespace
}  // namespace mc

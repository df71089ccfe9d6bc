/*
 * Checks where log lines go and in what form: to captures, to stderr and to a file, along with the
 * placeholder formatting used to build them. The Log functions work on state shared by the whole
 * process, so tests that turn on quiet mode or open a file undo that before they end. A LogCapture
 * collects the lines written during its lifetime, in quiet mode as well, which lets the tests read
 * back what was logged while stderr stays silent.
 */
#include "platform/runtime/log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/files.h"
#include "tests/support/temp_dir.h"

namespace mc {
namespace {

TEST(LogTest, CapturesLinesWithTheirLevelInOrder) {
    LogCapture capture;
    Log::Info("초기화");
    Log::Warning("GameManager[12] Awake");
    Log::Error("골드가 부족합니다.");
    Log::Write(LogLevel::Info, "动物预制体初始化4");
    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].Level, LogLevel::Info);
    EXPECT_EQ(lines[0].Text, "초기화");
    EXPECT_EQ(lines[1].Level, LogLevel::Warning);
    EXPECT_EQ(lines[2].Level, LogLevel::Error);
    EXPECT_EQ(lines[3].Text, "动物预制体初始化4");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "골드가 부족합니다."));
    EXPECT_FALSE(capture.Contains(LogLevel::Info, "골드가 부족합니다.")) << "level matters";
    EXPECT_FALSE(capture.Contains(LogLevel::Warning, "Awake")) << "Contains wants the whole text";
    EXPECT_TRUE(capture.ContainsSubstring(LogLevel::Warning, "Awake"));
}

TEST(LogTest, CapturesAreIndependentAndClearable) {
    LogCapture outer;
    Log::Info("before");
    {
        LogCapture inner;
        Log::Info("during");
        ASSERT_EQ(inner.Lines().size(), 1u);
        EXPECT_EQ(inner.Lines()[0].Text, "during");
    }
    Log::Info("after");
    // The outer capture also gets the line written while the inner one was active: "before",
    // "during" and "after" make three.
    EXPECT_EQ(outer.Lines().size(), 3u);
    outer.Clear();
    EXPECT_TRUE(outer.Lines().empty());
    Log::Info("again");
    EXPECT_EQ(outer.Lines().size(), 1u);
}

// Audio threads log too: every line arrives whole, and each thread's lines keep their order.
TEST(LogTest, LinesFromManyThreadsArriveWholeAndInThreadOrder) {
    constexpr int THREADS = 6;
    constexpr int LINES = 200;
    LogCapture capture;
    // Keeps the 1200 lines of this test off stderr; the capture still receives them.
    Log::SetQuiet(true);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < LINES; ++i) Log::Info(Fmt("thread {0} line {1}", t, i));
        });
    // All writers are done after the joins, so the number of captured lines is final when it is
    // checked.
    for (auto& th : threads) th.join();
    Log::SetQuiet(false);

    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), std::size_t(THREADS * LINES));
    // Holds, for each thread, the line number expected next. Lines of different threads may mix
    // freely, but within one thread they have to count up from 0 without a gap.
    std::vector<int> next(THREADS, 0);
    for (const auto& line : lines) {
        int t = -1;
        int i = -1;
        ASSERT_EQ(std::sscanf(line.Text.c_str(), "thread %d line %d", &t, &i), 2) << line.Text;
        // Checked with ASSERT because t is used as an index into next just below.
        ASSERT_TRUE(t >= 0 && t < THREADS) << line.Text;
        // sscanf stops after the second number and would accept trailing text, so the line is
        // built again from the numbers and compared whole.
        EXPECT_EQ(line.Text, Fmt("thread {0} line {1}", t, i)) << "a line arrived torn";
        EXPECT_EQ(i, next[std::size_t(t)]++) << "thread " << t << " out of order";
    }
}

TEST(LogTest, StderrGetsTheLevelTagUnlessQuiet) {
    LogCapture capture;
    testing::internal::CaptureStderr();
    Log::Info("소리 켜짐");
    Log::Warning("w");
    Log::Error("e");
    Log::SetQuiet(true);
    Log::Error("hidden");
    // Quiet mode would otherwise stay on for the tests that run after this one.
    Log::SetQuiet(false);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "[I] 소리 켜짐\n[W] w\n[E] e\n");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "hidden")) << "quiet silences stderr only";
}

TEST(LogTest, TheFileGetsEveryLineWithTimeAndLevelAndIsAppendedTo) {
    test::TempDir dir;
    const std::string path = dir.File("log.txt");
    Log::SetQuiet(true);
    Log::OpenFile(path);
    Log::Info("첫 줄");
    Log::Warning("second");
    Log::CloseFile();
    Log::Info("not in the file");
    // Opening the same path again must add to the file: the two earlier lines stay, and the one
    // logged while it was closed is missing.
    Log::OpenFile(path);
    Log::Error("disk is full");
    Log::CloseFile();
    Log::SetQuiet(false);

    const auto text = Files::ReadAllText(path);
    ASSERT_TRUE(text);
    // Each line: "YYYY-MM-DD HH:MM:SS.mmm [L] text".
    const std::string stamp = "0000-00-00 00:00:00.000 ";
    std::vector<std::string> got;
    std::size_t start = 0;
    for (std::size_t end = text->find('\n'); end != std::string::npos;
         start = end + 1, end = text->find('\n', start)) {
        const std::string one = text->substr(start, end - start);
        // Leaves room for the stamp, the four characters of "[L] " and at least one of text, so
        // the fixed positions read below exist.
        ASSERT_GT(one.size(), stamp.size() + 4) << one;
        for (std::size_t k = 0; k < stamp.size(); ++k) {
            // The cast matters because isdigit is undefined for negative values, and the bytes of
            // UTF-8 text can be negative as plain char.
            const bool digit = std::isdigit(static_cast<unsigned char>(one[k])) != 0;
            ASSERT_EQ(digit, stamp[k] == '0') << "time stamp of: " << one;
            if (!digit) {
                ASSERT_EQ(one[k], stamp[k]) << one;
            }
        }
        const std::string rest = one.substr(stamp.size());
        ASSERT_TRUE(rest[0] == '[' && rest[2] == ']' && rest[3] == ' ') << one;
        // Reduces "[W] second" to "W second", the form compared at the end.
        got.push_back(rest.substr(1, 1) + " " + rest.substr(4));
    }
    // After the loop start lies just past the last newline, so equality with the size means that
    // no unfinished line follows.
    EXPECT_EQ(start, text->size()) << "the last line ends with a newline";
    EXPECT_EQ(got, (std::vector<std::string>{"I 첫 줄", "W second", "E disk is full"}));
}

TEST(LogTest, ARunFileKeepsTheLastRunsAndStopsGrowingWhenFull) {
    test::TempDir dir;
    const std::string path = dir.File("log.txt");
    // The number goes in before the extension.
    EXPECT_EQ(Log::RunFileName(path, 2), dir.File("log.2.txt"));
    Log::SetQuiet(true);
    // One run more than the current file and the kept ones can hold, so run 0 has to drop out.
    for (int run = 0; run < Log::KEPT_RUNS + 2; ++run) {
        Log::OpenRunFile(path);
        Log::Info("run " + std::to_string(run));
        Log::CloseFile();
    }
    // The newest run in log.txt, the ones before it in log.1.txt, log.2.txt, ...
    for (int back = 0; back <= Log::KEPT_RUNS; ++back) {
        const auto text = Files::ReadAllText(Log::RunFileName(path, back));
        ASSERT_TRUE(text) << back;
        // The newest run has the number KEPT_RUNS + 1 and sits at back 0; each step back is one
        // run older, which ends with run 1 at back KEPT_RUNS.
        EXPECT_NE(text->find("run " + std::to_string(Log::KEPT_RUNS + 1 - back)), std::string::npos)
            << *text;
        EXPECT_EQ(std::count(text->begin(), text->end(), '\n'), 1) << "a fresh file each run";
    }
    EXPECT_FALSE(Files::Exists(Log::RunFileName(path, Log::KEPT_RUNS + 1)));

    // A run that writes without end stops at the cap, saying so once.
    Log::OpenRunFile(path);
    const std::string line(200, 'x');
    // Counts the text alone, without stamp and level, so what is offered to the file is certain to
    // be more than twice the limit.
    for (long written = 0; written < 2 * Log::MAX_FILE_BYTES; written += long(line.size()))
        Log::Info(line);
    // Created after the loop so that it does not collect the flood of filler lines.
    LogCapture capture;
    Log::Info("after the cap");
    Log::CloseFile();
    Log::SetQuiet(false);
    const auto size = std::filesystem::file_size(path);
    EXPECT_GE(size, std::uintmax_t(Log::MAX_FILE_BYTES));
    // The file may pass the limit a little, by the line that crosses it and the notice that it is
    // full; 1024 bytes leave room for both.
    EXPECT_LT(size, std::uintmax_t(Log::MAX_FILE_BYTES) + 1024);
    const auto text = Files::ReadAllText(path);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("The log file is full"), std::string::npos);
    EXPECT_EQ(text->find("after the cap"), std::string::npos);
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "after the cap")) << "still written elsewhere";
}

TEST(LogTest, ALogFileThatCannotBeOpenedIsReported) {
    test::TempDir dir;
    LogCapture capture;
    Log::SetQuiet(true);
    // The temporary directory has no "missing" folder, so the open fails. The capture already
    // exists at this point, otherwise the warning would be lost.
    Log::OpenFile(dir.File("missing/log.txt"));
    Log::Info("still captured");
    Log::CloseFile();
    Log::SetQuiet(false);
    EXPECT_TRUE(capture.ContainsSubstring(LogLevel::Warning, "missing/log.txt"));
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "still captured"));
}

TEST(LogFormatTest, FillsNumberedPlaceholders) {
    struct Case {
        const char* Pattern;
        std::vector<std::string> Args;
        const char* Want;
    };
    // A number with no matching argument leaves its placeholder as written. 18446744073709551616
    // is 2 to the power of 64, which would wrap to 0 in a 64-bit index and wrongly pick the first
    // argument. In "{{{0}}}" the doubled braces become single ones around the value, giving "{x}".
    // An argument that itself looks like "{1}" is inserted as it is and not expanded again.
    const std::vector<Case> cases = {
        {"{0}[{1}] Awake", {"GameManager", "42"}, "GameManager[42] Awake"},
        {"동물을 찾을 수 없습니다 : {0}", {"10001"}, "동물을 찾을 수 없습니다 : 10001"},
        {"保存失败：{0}（{1}）", {"save.json", "磁盘已满"}, "保存失败：save.json（磁盘已满）"},
        {"{1} before {0}", {"a", "b"}, "b before a"},
        {"{0}{0}", {"ab"}, "abab"},
        {"{1} only", {"a"}, "{1} only"},
        {"{0}", {}, "{0}"},
        {"{18446744073709551616}", {"wrapped"}, "{18446744073709551616}"},
        {"{{0}} is literal", {"x"}, "{0} is literal"},
        {"{{{0}}}", {"x"}, "{x}"},
        {"open { and close } alone", {}, "open { and close } alone"},
        {"{x} {} {0", {"a"}, "{x} {} {0"},
        {"{0}", {"{1}"}, "{1}"},
        {"", {"a"}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatText(c.Pattern, c.Args), c.Want) << c.Pattern;
    // Fmt turns its arguments into text first: 3.5 must come out as "3.5", without the trailing
    // zeros that std::to_string would add.
    EXPECT_EQ(Fmt("{0} + {1} = {2}", 2, 3.5, std::string("5.5")), "2 + 3.5 = 5.5");
}

}  // namespace
}  // namespace mc

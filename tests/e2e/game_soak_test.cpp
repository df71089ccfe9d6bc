// Long play of the real game: all twenty animals adopted, named and voiced, paying
// and singing, the character walking back and forth, a light-weight save every
// 10 s, for hours of game time (with --frame-time). Resident memory stays flat after
// the warm-up, the gold at the end is exactly the starting gold plus every income
// the figures paid, the log stays under its cap, and the save and every voice file
// read back as the player left them.
//
// The suite plays ten minutes of game time. The long form (tools/long_tests.sh soak)
// plays MC_SOAK_HOURS hours and prints the memory curve.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/save_load_system.h"
#include "platform/files/files.h"
#include "tests/support/run_process.h"
#include "tests/support/seeded_game.h"
#include "tests/support/temp_dir.h"

namespace mc {
namespace {

// A quarter second per frame: a binary fraction, so every income timer adds up exactly.
constexpr double FRAME_TIME = 0.25;

// The moment of the last save: the hours asked for plus an offset that keeps it at
// least a second away from every income tick, so a frame more or less in the start-up
// cannot change the count.
double LastSaveTime(double hours, const std::vector<test::CatalogueRow>& rows) {
    for (double offset = 1.0;; offset += FRAME_TIME) {
        const double t = hours * 3600.0 + offset;
        bool clear = true;
        for (const auto& row : rows) {
            const double into = std::fmod(t, double(row.IncomeInterval));
            clear &= into >= 1.0 && into <= double(row.IncomeInterval) - 1.0;
        }
        if (clear) return t;
    }
}

struct SoakResult {
    std::vector<long> RssKiB;  // sampled every quarter second of real time
    long PeakKiB = 0;
    int ExitStatus = -1;
};

SoakResult Play(const std::string& dir, const std::string& script, long frames) {
    SoakResult result;
    const pid_t child = fork();
    if (child == 0) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        const std::string binary = test::GameBinary();
        const std::string frameTime = std::to_string(FRAME_TIME);
        const std::string frameCount = std::to_string(frames);
        execl(binary.c_str(), binary.c_str(), "--headless", "--scene", "game", "--frame-time",
              frameTime.c_str(), "--frames", frameCount.c_str(), "--data-dir", dir.c_str(),
              "--script", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        const test::ResidentMemory m = test::ReadResidentMemory(child);
        if (m.CurrentKiB > 0) result.RssKiB.push_back(m.CurrentKiB);
        result.PeakKiB = std::max(result.PeakKiB, m.PeakKiB);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    result.ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

long Median(std::vector<long> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The median of the samples between two fractions of the run.
long MedianBetween(const std::vector<long>& samples, double from, double to) {
    const auto n = double(samples.size());
    return Median({samples.begin() + long(from * n), samples.begin() + long(to * n)});
}

void Soak(double hours) {
    test::TempDir dir;
    const auto rows = test::ShippedCatalogue();
    ASSERT_EQ(rows.size(), 20u);
    const test::SeededGame seeded = test::SeedAdoptedGame(dir.Path(), 20, 1000);

    // The character walks a minute east and a minute west, over and over; the window
    // losing focus writes the last save, then the game quits.
    const double saveAt = LastSaveTime(hours, rows);
    const std::string script = dir.File("soak.txt");
    {
        std::ofstream out(script);
        bool east = true;
        for (double t = 1.0; t + 60.0 < saveAt; t += 60.0, east = !east) {
            out << t << " key-down " << (east ? "Right" : "Left") << "\n";
            out << t + 59.0 << " key-up " << (east ? "Right" : "Left") << "\n";
        }
        out << saveAt << " focus off\n";
        out << saveAt + 2.0 << " quit\n";
    }
    const long frames = long((saveAt + 60.0) / FRAME_TIME);
    const SoakResult run = Play(dir.Path(), script, frames);
    ASSERT_EQ(run.ExitStatus, 0) << "the game did not end cleanly";

    std::int64_t expected = seeded.Gold;
    for (const auto& row : rows) {
        expected += row.Income * std::int64_t(std::floor(saveAt / double(row.IncomeInterval)));
    }
    std::string error;
    const auto saved = SaveLoadSystem::ReadFile(dir.File("save.json"), &error);
    ASSERT_TRUE(saved.has_value()) << error;
    EXPECT_EQ(saved->CurrentGold, expected) << "after " << saveAt << " s of game time";
    for (const auto& [id, name] : seeded.Names) {
        EXPECT_TRUE(saved->AnimalSaveDataDict.at(id).IsCollected) << id;
        EXPECT_EQ(saved->AnimalSaveDataDict.at(id).Name, name) << id;
    }
    for (const auto& [file, bytes] : seeded.Voices) {
        EXPECT_EQ(Files::ReadAllBytes(dir.File(file)), bytes) << file;
    }
    // The log keeps at most 4 MiB of a run.
    const auto logBytes = std::filesystem::file_size(dir.File("log.txt"));
    EXPECT_LE(logBytes, 4u << 20);

    // Flat after the warm-up: the resident memory of the last fifth of the run is within
    // 2 % (and 2 MiB) of that of the second fifth.
    ASSERT_GE(run.RssKiB.size(), 10u) << "too few memory samples";
    const long warm = MedianBetween(run.RssKiB, 0.2, 0.4);
    const long late = MedianBetween(run.RssKiB, 0.8, 1.0);
    EXPECT_LE(late, warm + std::max(2048L, warm / 50))
        << "resident memory grew from " << warm << " KiB to " << late << " KiB";

    std::printf("Soak: %.2f h of game time, %zu samples, log %ju bytes, gold %lld -> %lld\n",
                saveAt / 3600.0, run.RssKiB.size(), std::uintmax_t(logBytes),
                static_cast<long long>(seeded.Gold), static_cast<long long>(saved->CurrentGold));
    std::printf("Soak memory (share of the run: VmRSS KiB):");
    for (int i = 0; i <= 10; ++i) {
        const std::size_t k = std::min(run.RssKiB.size() - 1, run.RssKiB.size() * i / 10);
        std::printf(" %d%%:%ld", i * 10, run.RssKiB[k]);
    }
    std::printf(" peak:%ld\n", run.PeakKiB);
}

TEST(GameSoak, TenMinutesWithTwentyAnimalsKeepMemoryFlatAndTheGoldExact) { Soak(10.0 / 60.0); }

// Skipped unless MC_SOAK_HOURS is set (tools/long_tests.sh soak).
TEST(GameSoakLong, HoursOfPlayWithTwentyAnimals) {
    const char* hours = std::getenv("MC_SOAK_HOURS");
    if (hours == nullptr) GTEST_SKIP() << "set MC_SOAK_HOURS (tools/long_tests.sh soak)";
    Soak(std::atof(hours));
}

}  // namespace
}  // namespace mc

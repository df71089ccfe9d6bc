// The real game killed at random moments while it plays and saves every frame: each
// start after a kill restores a state no older than the last save that finished
// (the gold never goes back, the adopted animals and their names stay), every voice
// file stays byte for byte what the player recorded, nothing is moved aside as
// unreadable, and the temporary files the kills leave behind are gone after the
// next start.
//
// The suite kills the game 8 times. The long form (tools/long_tests.sh kills) runs
// the same loop in several workers with MC_KILL_RUNS kills each.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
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

// Starts the game in the game scene with a 10-second frame: the adopted animals pay
// their incomes and sing, and it writes a light-weight save every frame until it is
// killed.
pid_t StartSavingGame(const std::string& dir) {
    return test::StartQuietGame({"--headless", "--scene", "game", "--frame-time", "10", "--frames",
                                 "1000000", "--data-dir", dir});
}

int Temporaries(const std::string& dir) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        n += Files::IsTemporaryName(e.path().string()) ? 1 : 0;
    }
    return n;
}

// The last lines of the game's log and the files beside it, for a failure's message.
std::string LogTail(const std::string& dir) {
    const std::string log = Files::ReadAllText(Files::Combine(dir, "log.txt")).value_or("");
    std::string files;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        files += " " + e.path().filename().string();
    }
    return log.substr(log.size() > 3000 ? log.size() - 3000 : 0) + "\nfiles:" + files;
}

std::filesystem::file_time_type WriteTime(const std::string& path) {
    std::error_code ec;
    const auto t = std::filesystem::last_write_time(path, ec);
    return ec ? std::filesystem::file_time_type::min() : t;
}

// The adopted animals and their names as a save holds them.
std::map<int, std::string> Adopted(const GameSaveData& data) {
    std::map<int, std::string> names;
    for (const auto& [id, animal] : data.AnimalSaveDataDict) {
        if (animal.IsCollected) names[id] = animal.Name;
    }
    return names;
}

// Kills the game `runs` times, each a random moment after that run's first save;
// returns the number of kills survived (every check held).
int KillRuns(int runs, unsigned seed, int maxDelayMs) {
    test::TempDir dir;
    const test::SeededGame seeded = test::SeedAdoptedGame(dir.Path(), 6, 5000);
    const std::string save = Files::Combine(dir.Path(), "save.json");
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayMs(0, maxDelayMs);
    int survived = 0;
    int leftovers = 0;
    for (int run = 0; run < runs; ++run) {
        std::string error;
        // The last save that finished before this start: the one on disk.
        const auto last = SaveLoadSystem::ReadFile(save, &error);
        EXPECT_TRUE(last.has_value()) << "before run " << run << ": " << error;
        if (!last) return survived;
        const auto before = WriteTime(save);

        const pid_t child = StartSavingGame(dir.Path());
        EXPECT_GT(child, 0);
        if (child <= 0) return survived;
        // A loaded machine can take many seconds to start the game: wait for its first save
        // by the clock, not by a count of polls.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        std::optional<GameSaveData> first;
        int status = 0;
        bool ended = false;  // the game ended by itself
        while (!first && !ended && std::chrono::steady_clock::now() < deadline) {
            if (WriteTime(save) != before) first = SaveLoadSystem::ReadFile(save, &error);
            ended = !first && waitpid(child, &status, WNOHANG) == child;
            if (!first) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (!ended) {
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
            ::kill(child, SIGKILL);
            EXPECT_EQ(waitpid(child, &status, 0), child);
        }
        EXPECT_TRUE(first.has_value())
            << "run " << run << " wrote no readable save within 90 s ("
            << (ended ? "it ended by itself, status " + std::to_string(status) : "still running")
            << "; " << error << "); the end of its log:\n"
            << LogTail(dir.Path());
        if (!first) return survived;
        bool whole = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        EXPECT_TRUE(whole) << "run " << run << " was no longer playing when it was killed";

        // What this start restored is no older than what was saved before it.
        whole &= first->CurrentGold >= last->CurrentGold;
        EXPECT_GE(first->CurrentGold, last->CurrentGold) << "run " << run;
        whole &= Adopted(*first) == seeded.Names;
        EXPECT_EQ(Adopted(*first), seeded.Names) << "run " << run;

        leftovers += Temporaries(dir.Path());
        const auto after = SaveLoadSystem::ReadFile(save, &error);
        whole &= after.has_value();
        EXPECT_TRUE(after.has_value()) << "after kill " << run << ": " << error;
        if (after) {
            whole &= after->CurrentGold >= first->CurrentGold;
            EXPECT_GE(after->CurrentGold, first->CurrentGold) << "run " << run;
        }
        const std::string backup = save + ".bak";
        if (std::filesystem::exists(backup)) {
            const bool backupReads = SaveLoadSystem::ReadFile(backup, &error).has_value();
            whole &= backupReads;
            EXPECT_TRUE(backupReads) << "backup after kill " << run << ": " << error;
        }
        for (const auto& [file, bytes] : seeded.Voices) {
            const bool same = Files::ReadAllBytes(Files::Combine(dir.Path(), file)) == bytes;
            whole &= same;
            EXPECT_TRUE(same) << file << " changed by kill " << run;
        }
        for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
            const std::string name = e.path().filename().string();
            const bool aside = name.find("unreadable") != std::string::npos ||
                               name.find("repaired") != std::string::npos;
            whole &= !aside;
            EXPECT_FALSE(aside) << name << " after kill " << run;
        }
        survived += whole ? 1 : 0;
    }

    auto r = test::RunProcess(test::GameBinary(),
                              {"--headless", "--scene", "game", "--frame-time", "0.02", "--frames",
                               "3", "--data-dir", dir.Path()},
                              {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}});
    EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
    EXPECT_EQ(Temporaries(dir.Path()), 0)
        << leftovers << " temporary files were seen after the kills";
    return survived;
}

TEST(GameKill, AKilledGameStartsAgainFromAWholeSaveNoOlderThanTheLastAndLeavesNoTemporaryFiles) {
    // Each run starts the whole game (about a second and a half), so a few runs;
    // tests/core/save_crash_test.cpp kills a bare saving loop hundreds of times.
    constexpr int RUNS = 8;
    EXPECT_EQ(KillRuns(RUNS, 424242u, 60), RUNS);
}

// The long form: MC_KILL_RUNS kills (seeded by MC_KILL_SEED), at moments from the first
// save to 400 ms of play after it. Skipped unless MC_KILL_RUNS is set.
TEST(GameKillLong, ManyKillsAtRandomMomentsOfPlay) {
    const char* runs = std::getenv("MC_KILL_RUNS");
    if (runs == nullptr) GTEST_SKIP() << "set MC_KILL_RUNS (tools/long_tests.sh kills)";
    const char* seed = std::getenv("MC_KILL_SEED");
    const int n = std::atoi(runs);
    const int survived = KillRuns(n, seed ? unsigned(std::atoi(seed)) : 1u, 400);
    std::printf("Kills survived: %d of %d\n", survived, n);
    EXPECT_EQ(survived, n);
}

}  // namespace
}  // namespace mc

// The real game killed at random moments while it saves every frame: each start
// after a kill reads a whole save, and the temporary files the kills leave behind
// are gone after the next start.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/save_load_system.h"
#include "platform/files/files.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"

namespace mc {
namespace {

// Starts the game in the game scene with a 10-second frame: it writes a
// light-weight save every frame until it is killed.
pid_t StartSavingGame(const std::string& dir) {
    const pid_t child = fork();
    if (child == 0) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        const std::string binary = test::GameBinary();
        execl(binary.c_str(), binary.c_str(), "--headless", "--scene", "game", "--frame-time", "10",
              "--frames", "1000000", "--data-dir", dir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

int Temporaries(const std::string& dir) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        n += Files::IsTemporaryName(e.path().string()) ? 1 : 0;
    }
    return n;
}

TEST(GameKill, AKilledGameStartsAgainFromAWholeSaveAndLeavesNoTemporaryFiles) {
    test::TempDir dir;
    const std::string save = Files::Combine(dir.Path(), "save.json");
    std::mt19937 rng(424242u);
    std::uniform_int_distribution<int> delayMs(0, 60);
    // Each run starts the whole game (about a second and a half), so a few runs;
    // tests/core/save_crash_test.cpp kills a bare saving loop hundreds of times.
    constexpr int RUNS = 8;
    int kills = 0;
    int leftovers = 0;
    for (int run = 0; run < RUNS; ++run) {
        const pid_t child = StartSavingGame(dir.Path());
        ASSERT_GT(child, 0);
        // Wait until this run has started saving, then kill it a moment later.
        const auto before = std::filesystem::exists(save) ? std::filesystem::last_write_time(save)
                                                          : std::filesystem::file_time_type::min();
        // A loaded machine can take many seconds to start the game: wait for its first save
        // by the clock, not by a count of polls.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        bool saved = false;
        while (!saved && std::chrono::steady_clock::now() < deadline) {
            std::error_code ec;
            saved = std::filesystem::exists(save, ec) &&
                    std::filesystem::last_write_time(save, ec) != before;
            if (!saved) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(saved) << "run " << run << " wrote no save within 90 s";
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        kills += WIFSIGNALED(status) ? 1 : 0;
        leftovers += Temporaries(dir.Path());

        std::string error;
        ASSERT_TRUE(SaveLoadSystem::ReadFile(save, &error).has_value())
            << "after kill " << run << ": " << error;
        const std::string backup = save + ".bak";
        if (std::filesystem::exists(backup)) {
            ASSERT_TRUE(SaveLoadSystem::ReadFile(backup, &error).has_value())
                << "backup after kill " << run << ": " << error;
        }
    }
    EXPECT_EQ(kills, RUNS) << "each run was still saving when it was killed";

    auto r = test::RunProcess(test::GameBinary(),
                              {"--headless", "--scene", "game", "--frame-time", "0.02", "--frames",
                               "3", "--data-dir", dir.Path()},
                              {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}});
    EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
    EXPECT_EQ(Temporaries(dir.Path()), 0)
        << leftovers << " temporary files were seen after the kills";
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
        const std::string name = e.path().filename().string();
        EXPECT_EQ(name.find("unreadable"), std::string::npos) << name;
    }
}

}  // namespace
}  // namespace mc

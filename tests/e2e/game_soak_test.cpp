// Long play of the real game: all twenty animals adopted, named and voiced, paying
// and singing, the character walking back and forth, a light-weight save every
// 10 s, for hours of game time (with --frame-time). Resident memory stays flat after
// the warm-up, the object pools stay within what can be in use at once, the gold grows by exactly
// the incomes the figures pay, the log stays under its cap, and the save and every voice file read
// back as the player left them.
//
// The suite plays ten minutes of game time. The long form (tools/long_tests.sh soak)
// plays MC_SOAK_HOURS hours and prints the memory curve and the pools' growth.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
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

// The gold is read off its display at two moments this far apart: a common multiple of
// every income interval of the catalogue (3 to 12 s), so each figure pays exactly
// window / interval times between them, whatever its timer's random start.
constexpr double FULL_WINDOW = 27720.0;
// The first reading, once every figure is out and paying.
constexpr double FIRST_READING = 60.0;

// The incomes between the two readings: `Exact` is what the figures pay in whole
// intervals; those whose interval does not divide the window (`Uneven`) pay once more
// or not by their timers' random starts, so the window earns Exact plus a subset of them.
struct IncomeWindow {
    std::int64_t Exact = 0;
    std::vector<std::int64_t> Uneven;
};

IncomeWindow IncomesOver(double window, const std::vector<test::CatalogueRow>& rows) {
    IncomeWindow w;
    for (const auto& row : rows) {
        const auto pays = std::int64_t(std::floor(window / double(row.IncomeInterval)));
        w.Exact += row.Income * pays;
        if (std::fmod(window, double(row.IncomeInterval)) != 0.0) w.Uneven.push_back(row.Income);
    }
    return w;
}

bool IsSubsetSum(std::int64_t target, const std::vector<std::int64_t>& parts) {
    for (std::size_t mask = 0; mask < (std::size_t(1) << parts.size()); ++mask) {
        std::int64_t sum = 0;
        for (std::size_t i = 0; i < parts.size(); ++i) sum += (mask >> i) & 1 ? parts[i] : 0;
        if (sum == target) return true;
    }
    return false;
}

// Every gold the display showed when the script asked, in order.
std::vector<std::int64_t> GoldReadings(const std::string& logPath) {
    std::vector<std::int64_t> readings;
    std::ifstream in(logPath);
    std::string line;
    const std::string mark = "Script: WalletView/CurrentGold shows \"";
    while (std::getline(in, line)) {
        const auto at = line.find(mark);
        if (at == std::string::npos) continue;
        std::int64_t gold = 0;
        for (std::size_t i = at + mark.size(); i < line.size() && line[i] != '"'; ++i) {
            if (line[i] >= '0' && line[i] <= '9') gold = gold * 10 + (line[i] - '0');
        }
        readings.push_back(gold);
    }
    return readings;
}

// The character's x at each "position Player" of the script.
std::vector<double> Positions(const std::string& logPath) {
    std::vector<double> xs;
    std::ifstream in(logPath);
    std::string line;
    const std::string mark = "Script: Player at ";
    while (std::getline(in, line)) {
        const auto at = line.find(mark);
        if (at != std::string::npos) xs.push_back(std::atof(line.c_str() + at + mark.size()));
    }
    return xs;
}

// The clock ticks of the script: "position Main Camera" at every multiple of TICK seconds
// of game time. The log is written in order, so a line between the ticks at k and k + 1
// TICKs was written in that stretch of game time.
constexpr double TICK = 30.0;
const std::string TICK_MARK = "Script: Main Camera at ";

// How many objects a pool held at each of its fillings, and when (in game time, to a tick).
struct PoolGrowth {
    std::string Name;
    std::vector<std::pair<double, int>> Sizes;  // (game time, objects)
};

// The fillings of the wallet's "+N" label pool ("ObjectPool: <name> holds <n>") and of the
// sound effects' pool ("SoundManager: the effects pool holds <n>") over the run.
std::vector<PoolGrowth> PoolsOf(const std::string& logPath) {
    std::vector<PoolGrowth> pools;
    auto note = [&](const std::string& name, double at, int size) {
        auto it = std::find_if(pools.begin(), pools.end(),
                               [&](const PoolGrowth& p) { return p.Name == name; });
        if (it == pools.end()) it = pools.insert(pools.end(), PoolGrowth{name, {}});
        it->Sizes.push_back({at, size});
    };
    std::ifstream in(logPath);
    std::string line;
    double at = 0.0;  // the game time of the last tick passed
    const std::string pool = "ObjectPool: ", effects = "SoundManager: the effects pool holds ";
    while (std::getline(in, line)) {
        if (line.find(TICK_MARK) != std::string::npos) {
            at += TICK;
        } else if (const auto p = line.find(pool); p != std::string::npos) {
            const auto holds = line.find(" holds ", p);
            if (holds == std::string::npos) continue;
            note(line.substr(p + pool.size(), holds - p - pool.size()), at,
                 std::atoi(line.c_str() + holds + 7));
        } else if (const auto e = line.find(effects); e != std::string::npos) {
            note("effects", at, std::atoi(line.c_str() + e + effects.size()));
        }
    }
    return pools;
}

struct SoakResult {
    std::vector<long> RssKiB;  // sampled every quarter second of real time
    long PeakKiB = 0;
    int ExitStatus = -1;
};

SoakResult Play(const std::string& dir, const std::string& script, long frames) {
    SoakResult result;
    const pid_t child = test::StartQuietGame(
        {"--headless", "--scene", "game", "--frame-time", std::to_string(FRAME_TIME), "--frames",
         std::to_string(frames), "--data-dir", dir, "--script", script});
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        const test::ResidentMemory m = test::ReadResidentMemory(child);
        if (m.CurrentKiB > 0) result.RssKiB.push_back(m.CurrentKiB);
        result.PeakKiB = std::max(result.PeakKiB, m.PeakKiB);
        // Often enough for a curve even when a fast machine plays the short form in a second.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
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

    // The character walks a minute east and a minute west, over and over. The gold is read
    // at the first reading, a window later, and at the end, where the window losing focus
    // writes a save before the game quits.
    const double asked = hours * 3600.0;
    const double window = asked >= FIRST_READING + FULL_WINDOW
                              ? FULL_WINDOW
                              : std::floor((asked - FIRST_READING) / 120.0) * 120.0;
    ASSERT_GT(window, 0.0);
    const double end = std::max(asked, FIRST_READING + window);
    const std::string script = dir.File("soak.txt");
    {
        std::ofstream out(script);
        out.precision(10);
        bool east = true;
        for (double t = 1.0; t + 60.0 < end; t += 60.0, east = !east) {
            out << t << " key-down " << (east ? "Right" : "Left") << "\n";
            out << t + 59.0 << " key-up " << (east ? "Right" : "Left") << "\n";
        }
        // Where the character stands at the start and at the end of its first walk east.
        out << 1.0 << " position Player\n";
        out << 59.5 << " position Player\n";
        for (double t = TICK; t < end; t += TICK) out << t << " position Main Camera\n";
        out << FIRST_READING << " label WalletView/CurrentGold\n";
        out << FIRST_READING + window << " label WalletView/CurrentGold\n";
        out << end + 0.5 << " label WalletView/CurrentGold\n";
        out << end + 0.5 << " focus off\n";
        out << end + 0.5 << " quit\n";
    }
    const long frames = long((end + 60.0) / FRAME_TIME);
    const SoakResult run = Play(dir.Path(), script, frames);
    ASSERT_EQ(run.ExitStatus, 0) << "the game did not end cleanly";

    const auto readings = GoldReadings(dir.File("log.txt"));
    const auto walk = Positions(dir.File("log.txt"));
    ASSERT_EQ(walk.size(), 2u);
    EXPECT_GT(walk[1] - walk[0], 1.0) << "the character did not walk east";
    ASSERT_EQ(readings.size(), 3u);
    const IncomeWindow incomes = IncomesOver(window, rows);
    const std::int64_t earned = readings[1] - readings[0];
    EXPECT_TRUE(IsSubsetSum(earned - incomes.Exact, incomes.Uneven))
        << "earned " << earned << " over " << window << " s; the figures pay " << incomes.Exact
        << " plus some of " << incomes.Uneven.size() << " incomes";
    if (incomes.Uneven.empty()) {
        EXPECT_EQ(earned, incomes.Exact);
    }
    std::string error;
    const auto saved = SaveLoadSystem::ReadFile(dir.File("save.json"), &error);
    ASSERT_TRUE(saved.has_value()) << error;
    // The last save is the one quitting writes, at the end of the frame whose start showed the
    // last reading: it holds that gold plus at most one payout of each animal in that frame.
    std::int64_t oneRound = 0;
    for (const auto& row : rows) oneRound += row.Income;
    EXPECT_GE(saved->CurrentGold, readings[2]);
    EXPECT_LE(saved->CurrentGold, readings[2] + oneRound);
    for (const auto& [id, name] : seeded.Names) {
        const AnimalSaveData* animal = saved->AnimalSaveDataDict.Find(id);
        ASSERT_NE(animal, nullptr) << id;
        EXPECT_TRUE(animal->IsCollected) << id;
        EXPECT_EQ(animal->Name, name) << id;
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
#if !defined(__SANITIZE_ADDRESS__)
    // (Under AddressSanitizer freed memory is held in quarantine, so it grows by design.)
    EXPECT_LE(late, warm + std::max(2048L, warm / 50))
        << "resident memory grew from " << warm << " KiB to " << late << " KiB";
#else
    std::printf("Soak memory under the sanitizer: %ld KiB warm, %ld KiB late\n", warm, late);
#endif

    // The pools (the wallet's "+N" labels, the sound effects' sources) are bounded by what
    // can be in use at once; a label or a source never handed back would take them past
    // their bound within minutes. At most one "+N" label per figure is in flight (each fades
    // long before its figure's next income), so the label pool, filled ten at a time, holds
    // at most twenty; when eleven happen to be in flight together is up to the figures'
    // random starts, so its second filling may come at any time. The only effects of the
    // walk are its steps, far fewer at once than the first filling of sources.
    const std::vector<PoolGrowth> pools = PoolsOf(dir.File("log.txt"));
    ASSERT_EQ(pools.size(), 2u) << "the label pool and the effects pool";
    for (const PoolGrowth& p : pools) {
        SCOPED_TRACE(p.Name);
        ASSERT_FALSE(p.Sizes.empty());
        const int bound = p.Name == "GoldFXPool" ? int(rows.size()) : p.Sizes.front().second;
        EXPECT_LE(p.Sizes.back().second, bound)
            << "grew by " << p.Sizes.back().first + TICK << " s";
        std::printf("Soak pool %s: %d objects in %zu filling(s), the last by %.0f s of %.0f s\n",
                    p.Name.c_str(), p.Sizes.back().second, p.Sizes.size(),
                    p.Sizes.back().first + TICK, end);
    }

    std::printf(
        "Soak: %.2f h of game time, %zu samples, log %ju bytes, gold %lld -> %lld, "
        "%lld earned over %.0f s (whole intervals pay %lld%s)\n",
        end / 3600.0, run.RssKiB.size(), std::uintmax_t(logBytes),
        static_cast<long long>(seeded.Gold), static_cast<long long>(saved->CurrentGold),
        static_cast<long long>(earned), window, static_cast<long long>(incomes.Exact),
        incomes.Uneven.empty() ? ", exact" : ", plus uneven ones");
    std::printf("Soak memory (share of the run: VmRSS KiB):");
    for (int i = 0; i <= 10; ++i) {
        const std::size_t k = std::min(run.RssKiB.size() - 1, run.RssKiB.size() * i / 10);
        std::printf(" %d%%:%ld", i * 10, run.RssKiB[k]);
    }
    std::printf(" peak:%ld\n", run.PeakKiB);
}

TEST(GameSoak, TenMinutesWithTwentyAnimalsKeepMemoryFlatAndTheGoldExact) {
    Soak(10.0 / 60.0);
}

// Skipped unless MC_SOAK_HOURS is set (tools/long_tests.sh soak).
TEST(GameSoakLong, HoursOfPlayWithTwentyAnimals) {
    const char* hours = std::getenv("MC_SOAK_HOURS");
    if (hours == nullptr) GTEST_SKIP() << "set MC_SOAK_HOURS (tools/long_tests.sh soak)";
    Soak(std::atof(hours));
}

}  // namespace
}  // namespace mc

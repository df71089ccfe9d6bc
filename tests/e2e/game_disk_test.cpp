// The real game on data directories a player's machine can give it: a read-only one and
// a tiny filesystem that is full, each mounted in a mount namespace of the test's own
// (so it works when the tests run as root, where file modes stop no writes). The game
// plays on, logs "Save failed: …", tells the player once, never touches the last good
// save or a voice, and on the full disk saves again once space returns.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/save_load_system.h"
#include "platform/files/files.h"
#include "tests/support/disk_audio.h"
#include "tests/support/run_process.h"
#include "tests/support/seeded_game.h"
#include "tests/support/temp_dir.h"

namespace mc {
namespace {

const std::string TOAST = "Toast: Your progress can't be saved right now.";

int CountLines(const std::string& text, const std::string& part) {
    int n = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) n += line.find(part) != std::string::npos;
    return n;
}

// Whether this machine lets the test mount in a namespace of its own.
bool CanMount() {
    if (!test::HaveTool("unshare")) return false;
    test::TempDir d;
    return test::RunProcess("/usr/bin/unshare",
                            {"-m", "sh", "-c", "mount -t tmpfs -o size=64k tmpfs " + d.Path()})
               .ExitCode == 0;
}

class GameDiskTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!CanMount()) GTEST_SKIP() << "no mount namespace here (unshare -m)";
        seeded = test::SeedAdoptedGame(seed.Path(), 3, 777);
        save = *Files::ReadAllBytes(seed.File("save.json"));
    }
    // Runs `shell` in a mount namespace of its own with $GAME, $SEED, $DATA and $OUT set.
    test::ProcessResult InNamespace(const std::string& shell) {
        return test::RunProcess("/usr/bin/unshare", {"-m", "sh", "-c", shell},
                                {{"SDL_VIDEODRIVER", "offscreen"},
                                 {"SDL_AUDIODRIVER", "dummy"},
                                 {"GAME", test::GameBinary()},
                                 {"SEED", seed.Path()},
                                 {"DATA", data.Path()},
                                 {"OUT", out.Path()},
                                 {"SCRIPT", out.File("script.txt")}},
                                180);
    }
    void Script(const std::string& text) { std::ofstream(out.File("script.txt")) << text; }
    void ExpectSeedKept(const std::string& dir) {
        EXPECT_EQ(Files::ReadAllBytes(Files::Combine(dir, "save.json")), save)
            << "the last good save was touched";
        for (const auto& [file, bytes] : seeded.Voices) {
            EXPECT_EQ(Files::ReadAllBytes(Files::Combine(dir, file)), bytes) << file;
        }
    }
    test::TempDir seed, data, out;
    test::SeededGame seeded;
    std::vector<std::uint8_t> save;
};

TEST_F(GameDiskTest, AReadOnlyDataDirectoryFailsEverySaveTellsOnceAndKeepsTheFiles) {
    std::filesystem::copy(seed.Path(), data.Path(), std::filesystem::copy_options::recursive);
    // Three saves asked for (two by losing focus, one by the clock), then the game ends.
    Script("1 focus off\n2 focus off\n14 quit\n");
    const auto r = InNamespace(
        "mount --bind \"$DATA\" \"$DATA\" && mount -o remount,ro,bind \"$DATA\" \"$DATA\" && "
        "exec \"$GAME\" --headless --scene game --frame-time 0.1 --frames 100000 "
        "--data-dir \"$DATA\" --script \"$SCRIPT\"");
    ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
    EXPECT_GE(CountLines(r.Stderr, "Save failed: "), 3) << r.Stderr;
    EXPECT_EQ(CountLines(r.Stderr, TOAST), 1) << r.Stderr;
    EXPECT_EQ(CountLines(r.Stderr, "Saved game data!"), 0) << r.Stderr;
    ExpectSeedKept(data.Path());
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(data.Path())) {
        names.push_back(e.path().filename().string());
    }
    EXPECT_EQ(names.size(), seeded.Voices.size() + 1) << "nothing new in a read-only directory";
}

TEST_F(GameDiskTest, AFullDiskFailsSavesTellsOnceKeepsTheLastGoodSaveAndSavesWhenSpaceReturns) {
    // The files on a small filesystem filled to the last block; once the game has failed
    // twice the filler goes, and the third save must succeed. The data is copied out before
    // the namespace (and its filesystem) ends.
    Script("1 focus off\n2 focus off\n8 focus off\n9 quit\n");
    const auto r = InNamespace(
        "mount -t tmpfs -o size=256k tmpfs \"$DATA\" && cp -a \"$SEED\"/. \"$DATA\"/ && "
        "(dd if=/dev/zero of=\"$DATA/filler\" bs=1k 2>/dev/null; true) && "
        "(\"$GAME\" --headless --scene game --data-dir \"$DATA\" --script \"$SCRIPT\" "
        "  2>\"$OUT/stderr.txt\" & echo $! >\"$OUT/pid\"; wait $!; echo $? >\"$OUT/rc\") & "
        "until [ \"$(grep -c 'Save failed: ' \"$OUT/stderr.txt\" 2>/dev/null)\" -ge 2 ] || "
        "  [ -e \"$OUT/rc\" ]; do sleep 0.05; done; "
        "mkdir \"$OUT/during\" && cp -a \"$DATA\"/save.json \"$DATA\"/Voice_* \"$OUT/during\"/; "
        "rm -f \"$DATA/filler\"; wait; mkdir \"$OUT/after\" && cp -a \"$DATA\"/. \"$OUT/after\"/");
    ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
    const std::string err = Files::ReadAllText(out.File("stderr.txt")).value_or("");
    ASSERT_EQ(Files::ReadAllText(out.File("rc")).value_or(""), "0\n") << err;
    EXPECT_GE(CountLines(err, "Save failed: "), 2) << err;
    EXPECT_EQ(CountLines(err, TOAST), 1) << err;
    ExpectSeedKept(out.File("during"));
    // Space came back: the next save went through and keeps the old one as its backup.
    EXPECT_GE(CountLines(err, "Saved game data!"), 1) << err;
    std::string error;
    const auto saved = SaveLoadSystem::ReadFile(out.File("after/save.json"), &error);
    ASSERT_TRUE(saved.has_value()) << error;
    EXPECT_GE(saved->CurrentGold, seeded.Gold);
    EXPECT_TRUE(SaveLoadSystem::ReadFile(out.File("after/save.json.bak"), &error).has_value())
        << error;
    for (const auto& [file, bytes] : seeded.Voices) {
        EXPECT_EQ(Files::ReadAllBytes(out.File("after/" + file)), bytes) << file;
    }
}

}  // namespace
}  // namespace mc

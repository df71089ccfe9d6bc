// The settings screen in the real game, driven by input scripts: the language is switched to
// 简体中文 and back, and a restart keeps each choice; in the game scene the sound-effect slider
// at 25% is stored and heard (SDL's disk audio driver records the output), and quitting from
// the screen writes the save.
//
// The runs use a 1280 x 720 window, so the screen's controls sit at fixed pixels (the 1920 x
// 1080 layout at 2/3): the menu's Settings button at (1155, 50); on the settings panel the
// language list at (745, 452), whose open list shows English at (583, 518) and 简体中文 at
// (583, 565). In the game scene the bar's settings button is at (1199, 630); on the panel
// the music slider's row is at y 188 and the sound-effect slider's at y 255, both tracks run
// from x 534.7 over 333.3 pixels (25% at x 618), and the quit button is at (780, 593).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/game_save_data.h"
#include "core/save_load_system.h"
#include "platform/files/files.h"
#include "tests/support/disk_audio.h"
#include "tests/support/game_run.h"
#include "tests/support/temp_dir.h"

namespace mc {
namespace {

// Runs the game headless from the main menu with `script`; returns the run's log.
std::string RunMenu(test::GameRunner& game, const std::string& script) {
    const test::GameRun run =
        game.Run(script, {"--headless", "--frame-time", "0.0166667", "--frames", "2000"},
                 test::RunAudio::Dummy(), {{"LANGUAGE", "en"}, {"LANG", "en_US.UTF-8"}}, 120);
    EXPECT_EQ(run.Process.ExitCode, 0) << run.Process.Stderr;
    return run.Log;
}

bool Shows(const std::string& log, const std::string& label, const std::string& text) {
    return log.find("Script: " + label + " shows \"" + text + "\"") != std::string::npos;
}

// The menu comes up under its loading cover for two seconds; the scripts start after it.
constexpr const char* OPEN_SETTINGS =
    "3.0 click 1155 50\n"
    "3.5 label SettingView/Panel/Title\n";

TEST(SettingsRun, TheLanguageSwitchesToChineseAndBackAndARestartKeepsIt) {
    test::TempDir dir;
    test::GameRunner game(dir.Path(), dir.Path());
    // A first start on an English system: English. Choose 简体中文.
    std::string log = RunMenu(game, std::string(OPEN_SETTINGS) +
                                        "4.0 click 745 452\n"
                                        "4.5 click 583 565\n"
                                        "5.0 label SettingView/Panel/Title\n"
                                        "5.0 label SettingView/Panel/Music/Caption\n"
                                        "5.1 quit\n");
    EXPECT_TRUE(Shows(log, "SettingView/Panel/Title", "Settings")) << log;
    EXPECT_TRUE(Shows(log, "SettingView/Panel/Title", "设置")) << "the open screen follows";
    EXPECT_TRUE(Shows(log, "SettingView/Panel/Music/Caption", "音乐"));

    // The next start is in Chinese from the first frame; choose English again.
    log = RunMenu(game, "2.5 label Settings/Label\n" + std::string(OPEN_SETTINGS) +
                            "4.0 click 745 452\n"
                            "4.5 click 583 518\n"
                            "5.0 label SettingView/Panel/Title\n"
                            "5.1 quit\n");
    EXPECT_TRUE(Shows(log, "Settings/Label", "设置")) << log;
    EXPECT_TRUE(Shows(log, "SettingView/Panel/Title", "设置"));
    EXPECT_TRUE(Shows(log, "SettingView/Panel/Title", "Settings"));

    // And English is kept, although the system's language would give the same.
    log = RunMenu(game,
                  "2.5 label Settings/Label\n"
                  "2.6 quit\n");
    EXPECT_TRUE(Shows(log, "Settings/Label", "Settings")) << log;
    const std::string settings = Files::ReadAllText(dir.File("settings.json")).value_or("");
    EXPECT_NE(settings.find("\"language\""), std::string::npos) << settings;
}

// A stretch of the output in which something sounds: its first and last frame and its peak.
struct Burst {
    std::size_t First = 0;
    std::size_t Last = 0;
    float Peak = 0.f;
};

// Splits interleaved stereo output into the stretches louder than `threshold`, separated by
// at least `gapFrames` of quiet.
std::vector<Burst> FindBursts(const std::vector<float>& stereo, float threshold,
                              std::size_t gapFrames) {
    std::vector<Burst> bursts;
    const std::size_t frames = stereo.size() / 2;
    for (std::size_t f = 0; f < frames; ++f) {
        const float level = std::max(std::fabs(stereo[2 * f]), std::fabs(stereo[2 * f + 1]));
        if (level < threshold) continue;
        if (bursts.empty() || f - bursts.back().Last > gapFrames) bursts.push_back({f, f, 0.f});
        bursts.back().Last = f;
        bursts.back().Peak = std::max(bursts.back().Peak, level);
    }
    return bursts;
}

TEST(SettingsRun, TheSoundEffectSliderAtAQuarterIsStoredAndHeardAndQuitSaves) {
    test::TempDir dir;
    // A game under way (the tutorial done), so the first start's guidance stays away.
    const std::string previousData = Files::PersistentDataPath();
    Files::SetPersistentDataPath(dir.Path());
    GameSaveData start;
    start.CurrentGold = 1234;
    start.IsTutorialCompleted = true;
    SaveLoadSystem::SaveGame(start);
    Files::SetPersistentDataPath(previousData);

    // Real time (no fixed frame time), so the game and the audio device keep pace.
    test::GameRunner game(dir.Path(), dir.Path());
    const std::string script =
        "1.0 click 1199 630\n"  // settings: the open sound, full level
        "1.6 click 520 188\n"   // music to 0%: the effects alone remain
        "2.4 key Escape\n"      // the close sound at full level
        "3.2 click 1199 630\n"  // the open sound at full level
        "4.0 click 618 255\n"   // sound effects to 25%
        "4.3 label SettingView/Panel/SoundEffects/Slot/Percent\n"
        "4.8 key Escape\n"      // the close sound at 25% of 25%
        "5.6 click 1199 630\n"  // the open sound, as quiet
        "6.4 click 780 593\n";  // quit
    // The device waits one buffer (1024 frames at 48 kHz) per write: about real time.
    const test::GameRun run =
        game.Run(script, {"--windowed", "--scene", "game", "--frames", "3000"},
                 test::RunAudio::Disk("", dir.File("out.raw"), 21),
                 {{"LANGUAGE", "en"}, {"LANG", "en_US.UTF-8"}}, 120);
    ASSERT_EQ(run.Process.ExitCode, 0) << run.Process.Stderr;
    const std::string& log = run.Log;
    EXPECT_TRUE(Shows(log, "SettingView/Panel/SoundEffects/Slot/Percent", "25%")) << log;

    // Stored for the next start.
    const std::string settings = Files::ReadAllText(dir.File("settings.json")).value_or("");
    const auto at = settings.find("\"volume\"");
    ASSERT_NE(at, std::string::npos) << settings;
    const float stored = std::stof(settings.substr(settings.find(':', at) + 1));
    EXPECT_NEAR(stored, 0.25f, 0.005f);

    // Quitting wrote the save: the whole game (every animal kind) with both volumes.
    auto saved = SaveLoadSystem::ReadFile(dir.File("save.json"), nullptr);
    ASSERT_TRUE(saved.has_value()) << log;
    EXPECT_EQ(saved->AnimalSaveDataDict.size(), 20u);
    EXPECT_EQ(saved->CurrentGold, 1234);
    EXPECT_NEAR(saved->SettingSaveData.SFXVolume, stored, 1e-6f);
    EXPECT_NEAR(saved->SettingSaveData.BGMVolume, 0.f, 0.01f);

    // Heard: the last four sounds are close, open (full level), close, open (after the
    // slider). The slider sets the effects group to 20 log10(v) dB and the listener to v, so
    // an effect drops by 40 log10(v) dB: -24.1 dB at 25%.
    const std::vector<float> out = test::ReadRawFloat(dir.File("out.raw"));
    const std::vector<Burst> bursts = FindBursts(out, 0.003f, 4800);
    ASSERT_GE(bursts.size(), 4u) << out.size() << " samples";
    const std::size_t n = bursts.size();
    const double expected = 40.0 * std::log10(double(stored));
    for (std::size_t loud : {n - 4, n - 3}) {
        const double drop = 20.0 * std::log10(double(bursts[loud + 2].Peak) / bursts[loud].Peak);
        EXPECT_NEAR(drop, expected, 0.5)
            << "sound " << loud << ": " << bursts[loud].Peak << " then " << bursts[loud + 2].Peak;
    }
    // The full-level sounds are the two clicks' own clips, not the music.
    EXPECT_GT(bursts[n - 4].Peak, 0.2f);
}

}  // namespace
}  // namespace mc

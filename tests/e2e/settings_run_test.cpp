// The settings screen in the real game, driven by input scripts: the language is switched to
// 简体中文 and back, and a restart keeps each choice.
//
// The runs use a 1280 x 720 window, so the screen's controls sit at fixed pixels (the 1920 x
// 1080 layout at 2/3): the menu's Settings button at (1155, 50); on the settings panel the
// language list at (745, 452), whose open list shows English at (583, 518) and 简体中文 at
// (583, 565).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"

namespace mc {
namespace {

// Runs the game headless from the main menu with `script`; returns the run's log.
std::string RunMenu(const test::TempDir& dir, const std::string& name, const std::string& script) {
    const std::string path = dir.File(name + ".txt");
    std::ofstream(path) << script;
    // The log keeps earlier runs: read this run's lines only.
    std::error_code ec;
    std::filesystem::remove(dir.File("log.txt"), ec);
    auto run = test::RunProcess(
        test::GameBinary(),
        {"--headless", "--frame-time", "0.0166667", "--frames", "2000", "--data-dir", dir.Path(),
         "--script", path},
        {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}, {"LANGUAGE", "en"},
         {"LANG", "en_US.UTF-8"}});
    EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
    return Files::ReadAllText(dir.File("log.txt")).value_or("");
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
    // A first start on an English system: English. Choose 简体中文.
    std::string log = RunMenu(dir, "to_chinese",
                              std::string(OPEN_SETTINGS) +
                                  "4.0 click 745 452\n"
                                  "4.5 click 583 565\n"
                                  "5.0 label SettingView/Panel/Title\n"
                                  "5.0 label SettingView/Panel/Music/Caption\n"
                                  "5.1 quit\n");
    EXPECT_TRUE(Shows(log, "SettingView/Panel/Title", "Settings")) << log;
    EXPECT_TRUE(Shows(log, "SettingView/Panel/Title", "设置")) << "the open screen follows";
    EXPECT_TRUE(Shows(log, "SettingView/Panel/Music/Caption", "音乐"));

    // The next start is in Chinese from the first frame; choose English again.
    log = RunMenu(dir, "to_english",
                  "2.5 label Settings/Label\n" + std::string(OPEN_SETTINGS) +
                      "4.0 click 745 452\n"
                      "4.5 click 583 518\n"
                      "5.0 label SettingView/Panel/Title\n"
                      "5.1 quit\n");
    EXPECT_TRUE(Shows(log, "Settings/Label", "设置")) << log;
    EXPECT_TRUE(Shows(log, "SettingView/Panel/Title", "设置"));
    EXPECT_TRUE(Shows(log, "SettingView/Panel/Title", "Settings"));

    // And English is kept, although the system's language would give the same.
    log = RunMenu(dir, "kept_english",
                  "2.5 label Settings/Label\n"
                  "2.6 quit\n");
    EXPECT_TRUE(Shows(log, "Settings/Label", "Settings")) << log;
    const std::string settings = Files::ReadAllText(dir.File("settings.json")).value_or("");
    EXPECT_NE(settings.find("\"language\""), std::string::npos) << settings;
}

}  // namespace
}  // namespace mc

// A play-through of the real game from a first start, driven by input scripts: the first
// adoption from the book with a voice recorded through the microphone and a name typed in
// two scripts, then an hour of play with the game's clocks sped up (--frame-time) in
// which the chick earns, then a new start that must bring back every part of that state:
// the gold to the coin, the name on its label, the voice file byte for byte, the slots'
// positions, the tutorial's flag and the settings.
//
// The first run is paced in real time: SDL's disk audio driver reads the microphone from
// a file (a phrase spoken by espeak-ng) and writes the output to another. The later runs
// use the dummy driver and --frame-time.
//
// With MC_SCREENSHOT_DIR set, the screenshot of each step is copied there
// (docs/playthrough/ holds the reviewed ones).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/save_load_system.h"
#include "platform/audio/audio_system.h"
#include "platform/files/files.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/log.h"
#include "platform/runtime/object.h"
#include "platform/runtime/scene_manager.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "scenes/scene_registry.h"
#include "screens/adopt_view.h"
#include "tests/support/disk_audio.h"
#include "tests/support/engine_harness.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"
#include "voice/voice_recorder.h"

namespace mc {
namespace {

constexpr int MIC_RATE = VoiceRecorder::SAMPLE_RATE_HZ;
constexpr int CHICK = 10001;
constexpr Vector2 WINDOW{1280.f, 720.f};
const std::string CHICK_NAME = "Pip 小黄";
const std::string LABEL = "AnimalPos_10001/Chick/Label/Name";
const std::string GOLD = "WalletView/CurrentGold";
const std::string VOICE = "Voice_10001_Chick.wav";

GameObject* FindShown(const std::string& name) {
    for (Component* c : AllLiveComponents()) {
        if (c->Owner()->Name() == name && c->Owner()->ActiveInHierarchy()) return c->Owner();
    }
    return nullptr;
}

std::string CentreOf(const std::string& name) {
    UI::LayoutNow();
    GameObject* obj = FindShown(name);
    if (obj == nullptr || obj->GetComponent<UIRect>() == nullptr) {
        ADD_FAILURE() << "nothing shown named " << name;
        return "0 0";
    }
    const Rect r = obj->GetComponent<UIRect>()->ScreenRect();
    std::ostringstream out;
    out << int(std::lround(r.x + r.w / 2)) << " " << int(std::lround(r.y + r.h / 2));
    return out.str();
}

struct Targets {
    std::string Book, ChickCell, Adopt, Record, Name, Confirm;
};

// Builds the game scene here at the window's size and clicks the same road, reading
// where each button stands when it is pressed.
Targets MeasureTargets() {
    Targets t;
    test::EngineHarness harness;
    Log::SetQuiet(true);
    AudioSystem::Init(false);
    UI::SetHeadlessScreenSize(WINDOW);
    RegisterGameScenes();
    SceneManager::LoadSceneNow(SCENE_GAME);
    harness.Step(30);
    auto click = [&](const std::string& name, std::string& target) {
        target = CentreOf(name);
        GameObject* obj = FindShown(name);
        UIButton* button = obj ? obj->GetComponent<UIButton>() : nullptr;
        EXPECT_TRUE(button && button->Click()) << name;
        harness.Step(30);
    };
    click("Collection", t.Book);
    click("Cell_0", t.ChickCell);
    click("AdoptButton", t.Adopt);
    auto* view = FindObjectOfType<AdoptView>(true);
    EXPECT_TRUE(harness.StepUntil([&] { return view && view->IsOpen(); }, 600));
    t.Record = CentreOf("RecordButton");
    t.Name = CentreOf("NameInput");
    if (view) {
        view->OnRecordingEnd(AudioClip::Create(VoiceRecorder::TRIMMED_CLIP_NAME, 100, 1, MIC_RATE));
    }
    t.Confirm = CentreOf("Confirm");
    Engine::Shutdown();
    AudioSystem::Shutdown();
    UI::SetHeadlessScreenSize({1920.f, 1080.f});
    Log::SetQuiet(false);
    return t;
}

std::vector<std::string> LinesWith(const std::string& log, const std::string& part) {
    std::vector<std::string> out;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (line.find(part) != std::string::npos) out.push_back(line);
    }
    return out;
}

// What a label showed at each 'label' line of the script, in order.
std::vector<std::string> Shown(const std::string& log, const std::string& label) {
    std::vector<std::string> texts;
    const std::string mark = "Script: " + label + " shows \"";
    for (const std::string& line : LinesWith(log, mark)) {
        const auto from = line.find(mark) + mark.size();
        texts.push_back(line.substr(from, line.rfind('"') - from));
    }
    return texts;
}

std::int64_t Digits(const std::string& text) {
    std::int64_t n = 0;
    for (char c : text) n = c >= '0' && c <= '9' ? n * 10 + (c - '0') : n;
    return n;
}

class PlaythroughTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::HaveTool("espeak-ng") || !test::HaveTool("sox")) {
            GTEST_SKIP() << "espeak-ng and sox are needed to speak into the microphone";
        }
        data = dir.File("data");
        std::filesystem::create_directories(data);
    }
    std::string Shot(const std::string& name) const { return dir.File("play_" + name + ".png"); }
    void KeepScreenshots() const {
        const char* keep = std::getenv("MC_SCREENSHOT_DIR");
        if (keep == nullptr || *keep == '\0') return;
        for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
            if (e.path().extension() == ".png") {
                std::filesystem::copy_file(e.path(),
                                           std::filesystem::path(keep) / e.path().filename(),
                                           std::filesystem::copy_options::overwrite_existing);
            }
        }
    }
    // Runs the game over the data directory; returns its log.
    std::string Run(const std::string& scriptText, const std::vector<std::string>& options,
                    const std::map<std::string, std::string>& audio) {
        const std::string script = dir.File("script" + std::to_string(++runs) + ".txt");
        std::ofstream(script, std::ios::binary) << scriptText;
        std::vector<std::string> args = options;
        for (const char* a : {"--windowed", "--data-dir"}) args.push_back(a);
        args.push_back(data);
        args.push_back("--script");
        args.push_back(script);
        std::map<std::string, std::string> env = audio;
        env["SDL_VIDEODRIVER"] = "offscreen";
        // The log may go on from the last run's, or start afresh: this run's lines only.
        const auto logPath = Files::Combine(data, "log.txt");
        const std::size_t before = Files::ReadAllText(logPath).value_or("").size();
        const auto r = test::RunProcess(test::GameBinary(), args, env, 240);
        EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
        const std::string log = Files::ReadAllText(logPath).value_or("");
        return log.size() >= before ? log.substr(before) : log;
    }
    GameSaveData Saved() const {
        std::string error;
        auto s = SaveLoadSystem::ReadFile(Files::Combine(data, "save.json"), &error);
        EXPECT_TRUE(s.has_value()) << error;
        return s.value_or(GameSaveData{});
    }
    test::TempDir dir;
    std::string data;
    int runs = 0;
};

TEST_F(PlaythroughTest, AFirstAdoptionAnHourOfPlayAndEverythingBackAfterANewStart) {
    const std::string wav = dir.File("phrase.wav"), raw = dir.File("phrase.raw");
    ASSERT_TRUE(test::MakeSpeechWav("Hello, little chick!", wav));
    ASSERT_TRUE(test::ConvertToRawFloat(wav, raw, MIC_RATE, 1));
    std::vector<float> phrase = test::ReadRawFloat(raw);
    for (float& s : phrase) s *= 0.5f;
    std::vector<float> mic(std::size_t(MIC_RATE * 6 / 10), 0.f);
    mic.insert(mic.end(), phrase.begin(), phrase.end());
    mic.resize(std::size_t(8 * MIC_RATE), 0.f);
    const std::string micFile = dir.File("mic.raw");
    test::WriteRawFloat(micFile, mic);
    const Targets at = MeasureTargets();
    ASSERT_FALSE(HasFailure()) << "the road could not be walked in this process";

    // ---- 1. the first start: the menu, the book, the chick adopted, recorded, named ----
    std::ostringstream first;
    first << "1.0 screenshot " << Shot("01_menu") << "\n"
          << "1.2 key Enter\n"
          << "3.0 screenshot " << Shot("02_meadow") << "\n"
          << "3.5 click " << at.Book << "\n"
          << "4.5 screenshot " << Shot("03_book") << "\n"
          << "5.0 click " << at.ChickCell << "\n"
          << "5.5 click " << at.Adopt << "\n"
          << "10.0 screenshot " << Shot("04_adopt") << "\n"
          << "10.5 click " << at.Record << "\n"
          << "14.5 screenshot " << Shot("05_recorded") << "\n"
          << "15.5 click " << at.Name << "\n"
          << "15.8 text " << CHICK_NAME << "\n"
          << "16.8 screenshot " << Shot("06_named") << "\n"
          << "17.5 click " << at.Confirm << "\n"
          << "19.5 screenshot " << Shot("07_adopted") << "\n"
          << "25.0 focus off\n"
          << "26.0 quit\n";
    const std::string log1 = Run(first.str(), {},
                                 {{"SDL_AUDIODRIVER", "disk"},
                                  {"SDL_DISKAUDIOFILEIN", micFile},
                                  {"SDL_DISKAUDIOFILE", dir.File("out1.raw")}});
    KeepScreenshots();
    const GameSaveData after1 = Saved();
    const AnimalSaveData* chick = after1.AnimalSaveDataDict.Find(CHICK);
    ASSERT_NE(chick, nullptr) << log1;
    ASSERT_TRUE(chick->IsCollected) << log1;
    EXPECT_EQ(chick->Name, CHICK_NAME);
    const auto voice1 = Files::ReadAllBytes(Files::Combine(data, VOICE));
    ASSERT_TRUE(voice1.has_value()) << "no voice file after the recording";

    // ---- 2. an hour of play at a second per frame: the gold read off its display ----
    // From 30 s to 30 s + 3,600 s the chick (1 gold every 3 s) pays exactly 1,200 times.
    std::ostringstream hour;
    hour << "1.0 key Enter\n"
         << "30 label " << GOLD << "\n"
         << "3630 label " << GOLD << "\n"
         << "3630 screenshot " << Shot("08_an_hour_later") << "\n"
         << "3640 label " << GOLD << "\n"
         << "3640 label " << LABEL << "\n"
         << "3640 focus off\n"
         << "3640 quit\n";
    const std::string log2 =
        Run(hour.str(), {"--frame-time", "1", "--headless"}, {{"SDL_AUDIODRIVER", "dummy"}});
    KeepScreenshots();
    const auto gold2 = Shown(log2, GOLD);
    ASSERT_EQ(gold2.size(), 3u) << log2;
    EXPECT_EQ(Digits(gold2[1]) - Digits(gold2[0]), 1200) << gold2[0] << " -> " << gold2[1];
    const GameSaveData after2 = Saved();
    // Saved as shown, or with the one payout of the last frame.
    EXPECT_GE(after2.CurrentGold, Digits(gold2[2]));
    EXPECT_LE(after2.CurrentGold, Digits(gold2[2]) + 1);
    EXPECT_EQ(Shown(log2, LABEL), std::vector<std::string>{CHICK_NAME});
    EXPECT_EQ(Files::ReadAllBytes(Files::Combine(data, VOICE)), voice1)
        << "an hour of light saves rewrote the voice";

    // ---- 3. a new start: everything back ----
    std::ostringstream again;
    again << "0 label " << GOLD << "\n"
          << "0 label " << LABEL << "\n"
          << "2 screenshot " << Shot("09_restarted") << "\n"
          << "2 focus off\n"
          << "3 quit\n";
    const std::string log3 = Run(again.str(), {"--scene", "game", "--frame-time", "0.02"},
                                 {{"SDL_AUDIODRIVER", "dummy"}});
    KeepScreenshots();
    const auto gold3 = Shown(log3, GOLD);
    ASSERT_FALSE(gold3.empty()) << log3;
    EXPECT_EQ(Digits(gold3[0]), after2.CurrentGold) << "the gold came back other than saved";
    EXPECT_EQ(Shown(log3, LABEL), std::vector<std::string>{CHICK_NAME});
    EXPECT_EQ(Files::ReadAllBytes(Files::Combine(data, VOICE)), voice1);
    const GameSaveData after3 = Saved();
    EXPECT_EQ(after3.AnimalSaveDataDict, after2.AnimalSaveDataDict);
    EXPECT_EQ(after3.AnimalPosSaveDataDict, after2.AnimalPosSaveDataDict);
    EXPECT_EQ(after3.IsTutorialCompleted, after2.IsTutorialCompleted);
    EXPECT_EQ(after3.CampSaveData, after2.CampSaveData);
    EXPECT_EQ(after3.AreaSaveData, after2.AreaSaveData);
    EXPECT_EQ(after3.CostumeSaveData, after2.CostumeSaveData);
    EXPECT_EQ(after3.SettingSaveData.BGMVolume, after2.SettingSaveData.BGMVolume);
    EXPECT_EQ(after3.SettingSaveData.SFXVolume, after2.SettingSaveData.SFXVolume);
    EXPECT_TRUE(LinesWith(log3, "Failed").empty()) << log3;
}

}  // namespace
}  // namespace mc

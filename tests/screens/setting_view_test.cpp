// The settings screen: volumes with their labels and the stored "volume", the full-screen
// toggle, the window sizes (grouped, sorted, selected without applying), the language and
// microphone lists, and the ways out (Escape, quit, back to the menu).
#include "screens/setting_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/host_activity.h"
#include "core/localization_manager.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_system.h"
#include "platform/files/files.h"
#include "platform/files/settings.h"
#include "platform/input/input.h"
#include "platform/microphone/microphone.h"
#include "platform/runtime/application.h"
#include "platform/runtime/scene_manager.h"
#include "platform/ui/ui_dropdown.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_toggle.h"
#include "scenes/localization_builder.h"
#include "scenes/setting_builder.h"
#include "screens/ui_factory.h"
#include "tests/core/core_test_support.h"
#include "tests/support/engine_harness.h"
#include "voice/microphone_choice.h"
#include "voice/sound_manager.h"

namespace mc {
namespace {

using Sizes = std::vector<std::pair<int, int>>;

// The display of the design's example: 1920 x 1080 at 60 and 144 Hz, 1280 x 720 at 60 Hz.
const std::vector<Resolution> THREE_MODES = {{1920, 1080, 60}, {1920, 1080, 144}, {1280, 720, 60}};

// Refresh rates are dropped when modes are grouped: THREE_MODES holds 1920 x 1080 at 60 and at 144
// Hz, yet the expected list has that size once.
TEST(SettingViewResolutions, GroupsBySizeAndSortsByWidthThenHeight) {
    struct Case {
        const char* Name;
        std::vector<Resolution> Modes;
        Sizes Expected;
    };
    // The last case tells a width-first sort from a height-first one: 1024 x 1280 must precede
    // 1600 x 900 although it is the taller. In the equal-width case 1280 x 720 comes at 60 and 30
    // Hz and leaves one entry, so four modes give three sizes.
    const std::vector<Case> cases = {
        {"two sizes from three modes", THREE_MODES, {{1280, 720}, {1920, 1080}}},
        {"no modes", {}, {}},
        {"equal widths by height",
         {{1280, 1024, 60}, {1280, 720, 60}, {1280, 800, 75}, {1280, 720, 30}},
         {{1280, 720}, {1280, 800}, {1280, 1024}}},
        {"a smaller width with a greater height first",
         {{1600, 900, 60}, {1024, 1280, 60}, {2560, 1440, 60}},
         {{1024, 1280}, {1600, 900}, {2560, 1440}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(SettingView::GroupResolutions(c.Modes), c.Expected);
    }
}

// The list always holds the window's own size, so it can stand as the current entry: a 1280 x
// 720 window on a display that lists only 1024 x 768 reads "1280 x 720", not the other size.
TEST(SettingViewResolutions, OffersTheWindowsOwnSizeInItsPlaceWhenTheDisplayDoesNotListIt) {
    // Window is the window's current width and height, given apart from the display's modes so
    // that a case can use a size the display lacks.
    struct Case {
        const char* Name;
        std::vector<Resolution> Modes;
        std::pair<int, int> Window;
        Sizes Expected;
    };
    // A window size counts as listed when both numbers match: 1280 x 1000 joins the list beside
    // 1280 x 720 and sorts after it by height. A zero in one dimension is enough to keep the
    // window out, as {0, 720} shows, while an empty mode list still yields the window's own size.
    const std::vector<Case> cases = {
        {"a listed size adds nothing", THREE_MODES, {1920, 1080}, {{1280, 720}, {1920, 1080}}},
        {"a display of one other size", {{1024, 768, 60}}, {1280, 720}, {{1024, 768}, {1280, 720}}},
        {"a resized window between two sizes",
         THREE_MODES,
         {1600, 900},
         {{1280, 720}, {1600, 900}, {1920, 1080}}},
        {"before every size", THREE_MODES, {800, 600}, {{800, 600}, {1280, 720}, {1920, 1080}}},
        {"same width, other height",
         THREE_MODES,
         {1280, 1000},
         {{1280, 720}, {1280, 1000}, {1920, 1080}}},
        {"no modes at all", {}, {600, 1000}, {{600, 1000}}},
        {"a window of no size is not offered", THREE_MODES, {0, 720}, {{1280, 720}, {1920, 1080}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(SettingView::OfferedResolutions(c.Modes, c.Window), c.Expected);
    }
}

TEST(SettingViewLabels, ReadTheValueAsAWholePercentage) {
    // The last three values pin the rounding. 0.996 is 99.6 and goes up to 100, 0.004 is 0.4 and
    // goes down to 0, and 0.125 is exactly 12.5 and must read 13, so a half goes up and not to the
    // even 12.
    const std::vector<std::pair<float, std::string>> cases = {
        {0.25f, "25%"},  {1.f, "100%"},    {0.f, "0%"},    {0.5f, "50%"},
        {0.333f, "33%"}, {0.996f, "100%"}, {0.004f, "0%"}, {0.125f, "13%"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(SettingView::FormatPercent(value), text);
}

// A host that writes down the calls it gets.
class RecordingHost final : public HostActivity {
  public:
    // The host keeps a reference and HostBridge takes over the host, so the test owns the list and
    // it has to be alive whenever a call can arrive.
    explicit RecordingHost(std::vector<std::string>& calls) : _calls(calls) {}
    // The arguments are ignored, so the tests here compare method names and their order.
    void Call(std::string_view method, const std::vector<std::string>&) override {
        _calls.emplace_back(method);
    }

  private:
    std::vector<std::string>& _calls;
};

// Much of what the screen touches (Settings, Screen, AudioListener, the quit request) is reached
// through static calls and outlives a single test. SetUp therefore brings it to a known state and
// TearDown puts it back. A test calls Build itself, so it can first prepare what the screen should
// find, such as a microphone or a host.
class SettingViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // False is the expected result when Init is given false. The mixer can still be read
        // afterwards, which the effects slider test relies on.
        ASSERT_FALSE(AudioSystem::Init(false));
        AudioListener::SetVolume(1.f);
        Application::ResetQuit();
        Settings::Clear();
        // The file lies in the harness's data directory. The effects slider test loads this same
        // path again to see what was written, so the two must stay alike.
        Settings::Load(Files::Combine(_harness.DataDir(), "settings.json"));
        Screen::ResetForTests();
        Screen::SetResolutionsForTests(THREE_MODES);
        // This size is one of THREE_MODES, so by default the offered list is just the display's
        // two sizes with the second one current.
        Screen::SetResolution(1920, 1080, FullScreenMode::Windowed);
    }
    void TearDown() override {
        HostBridge::Attach(nullptr);
        Microphone::Shutdown();
        Screen::ResetForTests();
        Settings::Clear();
        Application::ResetQuit();
        AudioListener::SetVolume(1.f);
        AudioSystem::Shutdown();
    }

    // The settings screen in a scene with the text table and a sound manager.
    void Build(SettingPlace place = SettingPlace::GameScene) {
        // The scene gets the text table, the UI system and a sound manager before the view is
        // built, and _view is filled in by this callback, so it stays null until the scene has
        // loaded.
        _harness.LoadScene(0, [&] {
            EnsureLocalizationManager();
            UI::EnsureSystem();
            auto* sound = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
            sound->global = false;
            GameObject* canvas = UI::CreateCanvas("Canvas");
            _view = BuildSettingView(canvas, place);
        });
        _harness.Step();
        _table = LocalizationManager::Instance();
        ASSERT_NE(_table, nullptr);
        // The tests compare literal English labels, so the language is fixed here and does not
        // depend on what the table picked at its start.
        _table->SetLanguage(LocalizationManager::MyLanguage::English);
        ASSERT_NE(_view, nullptr);
    }
    const SettingView::References& Refs() const { return _view->Refs(); }

    test::EngineHarness _harness;
    // Its Calls list holds entries such as "save light". Tests clear it before the step they want
    // to measure, and the quit test installs its own hooks for a while and then puts this one
    // back.
    test::RecordingHooks _hooks;
    // Set by Build and owned by the loaded scene, not by the fixture; the same holds for _table.
    SettingView* _view = nullptr;
    LocalizationManager* _table = nullptr;
};

TEST_F(SettingViewTest, StartsHiddenAndOpensWithTheSizesSelectedWithoutApplyingThem) {
    Build();
    EXPECT_FALSE(_view->IsShown());
    struct Case {
        const char* Name;
        int Width, Height;
        Sizes Offered;
        std::vector<std::string> Options;
        int Selected;
    };
    // Selected is an index into the sorted list, not into the display's modes: 1000 x 700 sorts
    // first and gives 0, while 1600 x 900 falls between the other two and gives 1.
    const std::vector<Case> cases = {
        {"a listed size",
         1920,
         1080,
         {{1280, 720}, {1920, 1080}},
         {"1280 x 720", "1920 x 1080"},
         1},
        {"the other", 1280, 720, {{1280, 720}, {1920, 1080}}, {"1280 x 720", "1920 x 1080"}, 0},
        // The window's own size joins the list and is the current entry.
        {"an unlisted size",
         1000,
         700,
         {{1000, 700}, {1280, 720}, {1920, 1080}},
         {"1000 x 700", "1280 x 720", "1920 x 1080"},
         0},
        {"an unlisted size between",
         1600,
         900,
         {{1280, 720}, {1600, 900}, {1920, 1080}},
         {"1280 x 720", "1600 x 900", "1920 x 1080"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Screen::SetResolution(c.Width, c.Height, FullScreenMode::Windowed);
        // From the second case on the screen is still open from the case before. Hiding it makes
        // the next Show a real opening that reads the new window size.
        _view->Hide();
        // Cleared after the resize and the hide, so whatever is recorded from here on comes from
        // Show.
        _hooks.Calls.clear();
        _view->Show();
        EXPECT_TRUE(_view->IsShown());
        EXPECT_EQ(_view->AvailableResolutions(), c.Offered);
        EXPECT_EQ(Refs().ResolutionDropdown->Options(), c.Options);
        EXPECT_EQ(Refs().ResolutionDropdown->Value(), c.Selected);
        // Nothing changed and nothing was saved by opening.
        EXPECT_EQ(Screen::Width(), c.Width);
        EXPECT_EQ(Screen::Height(), c.Height);
        // Selecting the current entry must not run the change handler, since choosing a size saves
        // the game and would leave "save light" here.
        EXPECT_TRUE(_hooks.Calls.empty());
        EXPECT_FALSE(Settings::HasKey(SettingView::VOLUME_SETTING_KEY));
    }
}

TEST_F(SettingViewTest, ChoosingASizeAppliesItInTheCurrentModeAndSaves) {
    Build();
    // An unlisted size makes the list differ from the display's own, which shifts the indices:
    // 1920 x 1080 is now entry 2 instead of 1.
    Screen::SetResolution(1000, 700, FullScreenMode::Windowed);
    _view->Show();
    // The list: the window's own 1000 x 700, then the display's two sizes.
    ASSERT_EQ(_view->AvailableResolutions().size(), 3u);
    // Setting the value runs the dropdown's change handler, as a player's choice would, and index
    // 2 has to be looked up in the offered list.
    Refs().ResolutionDropdown->SetValue(2);
    EXPECT_EQ(Screen::Width(), 1920);
    EXPECT_EQ(Screen::Height(), 1080);
    EXPECT_EQ(Screen::GetFullScreenMode(), FullScreenMode::Windowed);
    EXPECT_EQ(_hooks.Calls, (std::vector<std::string>{"save light"}));
    // Outside the list: nothing.
    _hooks.Calls.clear();
    // The handler is called directly with indices on both sides of the range: with three entries
    // the valid ones are 0 to 2, so 3 is the first one past the end.
    for (int index : {-1, 3, 7}) _view->OnResolutionChanged(index);
    EXPECT_EQ(Screen::Width(), 1920);
    EXPECT_TRUE(_hooks.Calls.empty());
}

TEST_F(SettingViewTest, SoundEffectSliderAtAQuarterShowsStoresAndSetsTheListener) {
    Build();
    _view->Show();
    // With nothing stored the slider opens at full volume.
    EXPECT_FLOAT_EQ(Refs().SfxSlider->Value(), 1.f);
    EXPECT_EQ(Refs().SfxVolumeText->Text, "100%");

    // One change has to reach five places: the label, the stored setting, the listener, the sound
    // manager and the mixer.
    Refs().SfxSlider->SetValue(0.25f);
    EXPECT_EQ(Refs().SfxVolumeText->Text, "25%");
    // The fallback of -1 is no possible volume, so a missing key fails the check instead of
    // passing for a value.
    EXPECT_FLOAT_EQ(Settings::GetFloat("volume", -1.f), 0.25f);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.25f);
    EXPECT_FLOAT_EQ(SoundManager::Instance()->CurrentSFXVolume(), 0.25f);
    float db = 0.f;
    ASSERT_TRUE(AudioSystem::Mixer().GetFloat("SFXVolume", &db));
    // The mixer holds decibels, not the slider's fraction: 20 * log10(0.25) is about -12.04 dB.
    EXPECT_NEAR(db, 20.f * std::log10(0.25f), 1e-3f);
    // It is kept in the file for the next start.
    Settings::Clear();
    // The values in memory have just been cleared, so 0.25 can come back from the file alone. This
    // shows that moving the slider writes it without waiting for the screen to close.
    Settings::Load(Files::Combine(_harness.DataDir(), "settings.json"));
    EXPECT_FLOAT_EQ(Settings::GetFloat("volume", -1.f), 0.25f);
}

TEST_F(SettingViewTest, TheGameStartTakesTheStoredEffectsVolumeOnlyWhenOneIsStored) {
    Build();
    SoundManager* sound = SoundManager::Instance();
    // Stands for the volume that came with the save. It differs from both the full volume and the
    // 0.25 stored below, so each outcome can be told apart.
    sound->SetSFXVolume(0.8f);
    SettingView::ApplyStoredVolume();
    EXPECT_FLOAT_EQ(sound->CurrentSFXVolume(), 0.8f) << "nothing stored: the save's volume stays";
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.f);
    Settings::SetFloat("volume", 0.25f);
    // With the key present the same call sets both the sound manager's effects volume and the
    // listener; without it, both were left alone.
    SettingView::ApplyStoredVolume();
    EXPECT_FLOAT_EQ(sound->CurrentSFXVolume(), 0.25f);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.25f);
}

TEST_F(SettingViewTest, MusicSliderSetsTheMusicAloneAndStoresNothing) {
    Build();
    _view->Show();
    EXPECT_EQ(Refs().BgmVolumeText->Text, "100%");
    Refs().BgmSlider->SetValue(0.5f);
    EXPECT_EQ(Refs().BgmVolumeText->Text, "50%");
    EXPECT_FLOAT_EQ(SoundManager::Instance()->CurrentBGMVolume(), 0.5f);
    // The "volume" key belongs to the effects slider. If the music slider wrote it, the next start
    // would take the music's level for the effects.
    EXPECT_FALSE(Settings::HasKey("volume"));
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.f);
    // Reopening shows the sound manager's music volume and the stored effects volume.
    Settings::SetFloat("volume", 0.7f);
    // The 0.7 went straight into Settings, past the slider, so the open screen need not know of
    // it. Closing and showing again makes it read both volumes afresh.
    _view->Hide();
    _view->Show();
    EXPECT_FLOAT_EQ(Refs().BgmSlider->Value(), 0.5f);
    EXPECT_EQ(Refs().SfxVolumeText->Text, "70%");
}

TEST_F(SettingViewTest, ToggleSwitchesBetweenAWindowAndAFullScreenWindowAndSaves) {
    Build();
    // Starting in full screen means the toggle must already be on at opening, and the first flip
    // below is a real change.
    Screen::SetResolution(1280, 720, FullScreenMode::FullScreenWindow);
    _view->Show();
    EXPECT_TRUE(Refs().FullscreenToggle->IsOn());
    Refs().FullscreenToggle->SetIsOn(false);
    EXPECT_EQ(Screen::GetFullScreenMode(), FullScreenMode::Windowed);
    Refs().FullscreenToggle->SetIsOn(true);
    EXPECT_EQ(Screen::GetFullScreenMode(), FullScreenMode::FullScreenWindow);
    // Two flips give exactly two saves, so setting the toggle at opening saved nothing.
    EXPECT_EQ(_hooks.Calls, (std::vector<std::string>{"save light", "save light"}));
    // The toggle knows two states but the screen has four modes: exclusive full screen counts as
    // on, a maximized window as off. The mode is set behind the screen's back, so it is reopened
    // to read it.
    for (auto [mode, on] : {std::pair{FullScreenMode::ExclusiveFullScreen, true},
                            std::pair{FullScreenMode::MaximizedWindow, false},
                            std::pair{FullScreenMode::Windowed, false}}) {
        Screen::SetFullScreenMode(mode);
        _view->Hide();
        _view->Show();
        EXPECT_EQ(Refs().FullscreenToggle->IsOn(), on) << int(mode);
    }
}

TEST_F(SettingViewTest, LanguageListSwitchesTheTableAndTheOpenLabelsAtOnce) {
    Build();
    _view->Show();
    // The label is fetched once and kept. Later checks read the same object, which shows that its
    // text changes in place while the screen stays open.
    UIText* title = _view->Owner()->Find("Panel")->Find("Title")->GetComponent<UIText>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Text, "Settings");
    EXPECT_EQ(Refs().LanguageDropdown->Options(),
              (std::vector<std::string>{"English", "简体中文"}));
    EXPECT_EQ(Refs().LanguageDropdown->Value(), 0);
    EXPECT_EQ(Refs().MicrophoneDropdown->CaptionText(), "System default");

    Refs().LanguageDropdown->SetValue(1);
    EXPECT_EQ(_table->currentLanguage, LocalizationManager::MyLanguage::简体中文);
    // The language is stored as a number, here 1, which is also the entry's position in the
    // dropdown.
    EXPECT_EQ(Settings::GetInt(LocalizationManager::LANGUAGE_SETTING_KEY, -1), 1);
    EXPECT_EQ(title->Text, "设置");
    // The default entry of the microphone list is translated text too, so a language change has to
    // refresh that list as well as the plain labels.
    EXPECT_EQ(Refs().MicrophoneDropdown->CaptionText(), "系统默认");
    EXPECT_EQ(Refs().LanguageDropdown->Value(), 1);

    // ChangeLocale takes a locale code instead of an index. A code it does not know leaves the
    // language as it was, which is why "fr" is tried while English is current.
    _view->ChangeLocale("en-US");
    EXPECT_EQ(_table->currentLanguage, LocalizationManager::MyLanguage::English);
    EXPECT_EQ(title->Text, "Settings");
    _view->ChangeLocale("fr");  // not a language of the game
    EXPECT_EQ(_table->currentLanguage, LocalizationManager::MyLanguage::English);
    _view->ChangeLocale("zh-Hans");
    EXPECT_EQ(_table->currentLanguage, LocalizationManager::MyLanguage::简体中文);
    EXPECT_EQ(Refs().LanguageDropdown->Value(), 1);
}

TEST_F(SettingViewTest, MicrophoneListOffersTheDefaultFirstAndKeepsTheChoice) {
    // The device is put in place before the screen opens so that the list can find it. Its sound
    // is a tenth of a second of silence (4410 samples at 44100 Hz), as only the name matters here.
    Microphone::UseFakeDevice("Desk Microphone", std::vector<float>(4410, 0.f), 44100);
    Build();
    _view->Show();
    EXPECT_EQ(Refs().MicrophoneDropdown->Options(),
              (std::vector<std::string>{"System default", "Desk Microphone"}));
    EXPECT_EQ(Refs().MicrophoneDropdown->Value(), 0);
    Refs().MicrophoneDropdown->SetValue(1);
    // The choice is stored by device name, not by position, and reopening finds the entry again
    // from that name.
    EXPECT_EQ(Settings::GetString(MicrophoneChoice::SETTING_KEY), "Desk Microphone");
    _view->Hide();
    _view->Show();
    EXPECT_EQ(Refs().MicrophoneDropdown->Value(), 1);
    Refs().MicrophoneDropdown->SetValue(0);
    // Going back to the default removes the key; it does not store the translated "System default"
    // text, which would change with the language.
    EXPECT_FALSE(Settings::HasKey(MicrophoneChoice::SETTING_KEY));
}

TEST_F(SettingViewTest, EscapeClosesTheScreenWithTheCloseSound) {
    Build();
    SoundManager* sound = SoundManager::Instance();
    // Build leaves the sound manager without its clips, so a test that looks for a playing sound
    // loads them and sets the manager up itself.
    sound->LoadDefaultClips();
    sound->Init();
    _view->Show();
    // A frame passes between opening and the key press, so Escape arrives at a screen that is
    // already open.
    _harness.Step();
    Input::SimulateKeyDown(Key::Escape);
    _harness.Step();
    Input::SimulateKeyUp(Key::Escape);
    EXPECT_FALSE(_view->IsShown());
    EXPECT_TRUE(_hooks.Calls.empty()) << "closing saves nothing";
    // One pooled source plays the close sound.
    std::vector<std::string> playing;
    // The check goes by the clip a source holds, not by whether it is still playing, so it does
    // not depend on how long the sound lasts.
    for (PooledSFXSource* source : sound->Owner()->GetComponentsInChildren<PooledSFXSource>())
        if (source->Source().Clip()) playing.push_back(source->Source().Clip()->Name());
    EXPECT_EQ(playing, (std::vector<std::string>{"SFX_BTNCommon_Down"}));
}

TEST_F(SettingViewTest, QuitAndBackToMenuSaveFirst) {
    std::vector<std::string> hostCalls;
    // Attached before the screen is shown, because opening it is what asks for the advertisement
    // checked below.
    HostBridge::Attach(std::make_unique<RecordingHost>(hostCalls));
    Build();
    _view->Show();
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"ADShowNative"}));

    // The save comes before the quit, and before the menu is asked for.
    struct OrderProbe final : GameHooks {
        std::vector<std::string> Calls;
        // The order is written into the entry itself: if a quit or a scene load had already been
        // asked for, the text would gain a suffix. A bare "save light" therefore proves that the
        // save came first.
        void SaveGame(bool light) override {
            Calls.push_back(std::string(light ? "save light" : "save full") +
                            (Application::QuitRequested() ? " after quit" : "") +
                            (SceneManager::LoadPending() ? " after load" : ""));
        }
        void PlaySFX(SFXType) override {}
        void TryEndTutorial() override {}
        void UpdateAnimalsCostumeVoice() override {}
        void ShowToast(const std::string&) override {}
    } probe;
    GameHooks::Install(&probe);
    _view->OnClickQuitGameButton();
    EXPECT_EQ(probe.Calls, (std::vector<std::string>{"save light"}));
    EXPECT_TRUE(Application::QuitRequested());

    // The quit request from the first half has to go, or the next save would be noted as "save
    // light after quit".
    Application::ResetQuit();
    probe.Calls.clear();
    hostCalls.clear();
    _view->OnBackMenuBtnClick();
    EXPECT_EQ(probe.Calls, (std::vector<std::string>{"save light"}));
    // The load is merely pending, as no frame is stepped after the click, so the menu scene itself
    // is not needed here.
    EXPECT_TRUE(SceneManager::LoadPending());
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"ADShowSceneNative"}));
    // The probe is a local object, so the fixture's hooks are put back before it goes out of
    // scope.
    GameHooks::Install(&_hooks);
}

TEST_F(SettingViewTest, InTheMainMenuThereIsNoWayBackToTheMenu) {
    Build(SettingPlace::MainMenu);
    // The reference is null in this place, so code using BackMenuButton has to allow for that.
    EXPECT_EQ(Refs().BackMenuButton, nullptr);
    ASSERT_NE(Refs().QuitButton, nullptr);
    // The button is not built at all, rather than built and hidden.
    EXPECT_EQ(_view->Owner()->Find("Panel")->Find("BackMenu"), nullptr);
}

}  // namespace
}  // namespace mc

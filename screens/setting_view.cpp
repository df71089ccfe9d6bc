/*
 * Fills the settings screen's controls from the current state of sound, display, language and
 * microphone, and applies each change the player makes as soon as it is made. Show runs the Init
 * methods first and activates the object last; activation brings OnEnable, which joins the
 * handlers, and OnDisable drops them again. The resolution and microphone lists kept by the Init
 * methods are shared with the change handlers, which turn a dropdown index back into a size or a
 * device name. Volume and microphone choices are stored at once, while display changes and leaving
 * the game go through the game save.
 */
#include "screens/setting_view.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "core/advertising_system.h"
#include "core/game_hooks.h"
#include "core/locale_helper.h"
#include "core/localization_manager.h"
#include "core/scene_index.h"
#include "platform/audio/audio_listener.h"
#include "platform/files/settings.h"
#include "platform/microphone/microphone.h"
#include "platform/runtime/application.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene_manager.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_dropdown.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_toggle.h"
#include "voice/microphone_choice.h"
#include "voice/sound_manager.h"

namespace mc {

namespace {

void PlaySFX(SFXType type) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(type);
}

}  // namespace

// OnEnable joins only the controls held here at that moment, so the references have to be set
// before the screen is activated. A control left null is skipped wherever it is used.
void SettingView::SetReferences(const References& references) {
    _refs = references;
}

// --- Opening and closing -------------------------------------------------------------

void SettingView::Show() {
    // Filled while the screen is still hidden: its listeners are not joined yet, and every
    // control is set without notifying, so opening applies and saves nothing.
    InitSoundVolumeSliders();
    InitFullScreenToggle();
    InitResolutionDropdown();
    InitLanguageDropdown();
    InitMicrophoneDropdown();
    Owner()->SetActive(true);
    AdvertisingSystem::ADShowNative();
}

// Deactivating the object also runs OnDisable, so no control reaches a handler while the screen is
// hidden.
void SettingView::Hide() {
    Owner()->SetActive(false);
}

// Looks at the whole parent chain: with an inactive parent the screen counts as not shown even if
// its own flag is on.
bool SettingView::IsShown() const {
    return Owner()->ActiveInHierarchy();
}

void SettingView::OnClickExitButton() {
    Hide();
    PlaySFX(SFXType::SFX_BTNCommon_Down);
}

void SettingView::Update() {
    if (UI::EscapeDown()) OnClickExitButton();
}

// --- Filling the controls ------------------------------------------------------------

void SettingView::ApplyStoredVolume() {
    // Without a stored value neither volume is touched, so the levels already in force stay.
    if (!Settings::HasKey(VOLUME_SETTING_KEY)) return;
    const float volume = Settings::GetFloat(VOLUME_SETTING_KEY, 1.f);
    if (SoundManager* sound = SoundManager::Instance()) sound->SetSFXVolume(volume);
    AudioListener::SetVolume(volume);
}

// Examples: 0.5 gives "50%", and 0.125 is 12.5 percent and gives "13%".
std::string SettingView::FormatPercent(float value) {
    // "F0": rounded to a whole number, halves away from zero.
    const double percent = std::round(double(value) * 100.0);
    char text[32];
    // Rounding a tiny negative value gives minus zero, which would print as "-0%"; the comparison
    // treats it as zero and passes a plain 0.0.
    std::snprintf(text, sizeof text, "%.0f%%", percent == 0.0 ? 0.0 : percent);
    return text;
}

void SettingView::InitSoundVolumeSliders() {
    const SoundManager* sound = SoundManager::Instance();
    const float bgm = sound ? sound->CurrentBGMVolume() : 1.f;
    const float sfx = Settings::GetFloat(VOLUME_SETTING_KEY, 1.f);
    if (_refs.BgmSlider) _refs.BgmSlider->SetValueWithoutNotify(bgm);
    if (_refs.SfxSlider) _refs.SfxSlider->SetValueWithoutNotify(sfx);
    // The label reads the value back from the slider, so the two agree even if the slider holds
    // something other than what it was given.
    if (_refs.BgmVolumeText)
        _refs.BgmVolumeText->Text = FormatPercent(_refs.BgmSlider ? _refs.BgmSlider->Value() : bgm);
    if (_refs.SfxVolumeText)
        _refs.SfxVolumeText->Text = FormatPercent(_refs.SfxSlider ? _refs.SfxSlider->Value() : sfx);
}

void SettingView::InitFullScreenToggle() {
    if (!_refs.FullscreenToggle) return;
    const FullScreenMode mode = Screen::GetFullScreenMode();
    // Both full-screen modes count as on, though switching the toggle on always asks for
    // FullScreenWindow.
    _refs.FullscreenToggle->SetIsOnWithoutNotify(mode == FullScreenMode::ExclusiveFullScreen ||
                                                 mode == FullScreenMode::FullScreenWindow);
}

// Modes of equal size collapse into one entry: 1920x1080, 1280x720, 1920x1080 becomes 1280x720,
// 1920x1080. OfferedResolutions depends on the ascending order for its binary search.
std::vector<std::pair<int, int>> SettingView::GroupResolutions(
    const std::vector<Resolution>& modes) {
    std::vector<std::pair<int, int>> sizes;
    for (const Resolution& mode : modes) {
        const std::pair<int, int> size{mode.Width, mode.Height};
        if (std::find(sizes.begin(), sizes.end(), size) == sizes.end()) sizes.push_back(size);
    }
    // Width first, then height, both ascending (pairs compare exactly so).
    std::stable_sort(sizes.begin(), sizes.end());
    return sizes;
}

std::vector<std::pair<int, int>> SettingView::OfferedResolutions(
    const std::vector<Resolution>& modes, std::pair<int, int> windowSize) {
    std::vector<std::pair<int, int>> sizes = GroupResolutions(modes);
    if (windowSize.first < 1 || windowSize.second < 1) return sizes;
    // Entry 0 would otherwise stand as the current size, one the window does not have.
    const auto at = std::lower_bound(sizes.begin(), sizes.end(), windowSize);
    // Inserting at the lower bound keeps the list sorted and free of duplicates: a 1600x900 window
    // lands between 1280x720 and 1920x1080. The end test must come first, because a window larger
    // than every mode leaves nothing to dereference.
    if (at == sizes.end() || *at != windowSize) sizes.insert(at, windowSize);
    return sizes;
}

void SettingView::InitResolutionDropdown() {
    // Refilled even without a dropdown. Option i is always entry i of this list, which is how
    // OnResolutionChanged finds the size again.
    _availableResolutions =
        OfferedResolutions(Screen::Resolutions(), {Screen::Width(), Screen::Height()});
    if (!_refs.ResolutionDropdown) return;
    UIDropdown& dropdown = *_refs.ResolutionDropdown;
    dropdown.ClearOptions();
    int current = -1;
    for (size_t i = 0; i < _availableResolutions.size(); ++i) {
        const auto [width, height] = _availableResolutions[i];
        dropdown.AddOption(Fmt("{0} x {1}", width, height));
        if (current < 0 && width == Screen::Width() && height == Screen::Height()) current = int(i);
    }
    // The window's own entry (entry 0 only for a window of no size); selecting it changes
    // nothing.
    dropdown.SetValueWithoutNotify(std::max(current, 0));
}

void SettingView::InitLanguageDropdown() {
    if (!_refs.LanguageDropdown) return;
    UIDropdown& dropdown = *_refs.LanguageDropdown;
    dropdown.ClearOptions();
    // Each language is named in its own script, whatever the current one is.
    dropdown.AddOption(LocaleHelper::Get("LANG_ENGLISH"));
    dropdown.AddOption(LocaleHelper::Get("LANG_CHINESE"));
    const LocalizationManager* table = LocalizationManager::Instance();
    dropdown.SetValueWithoutNotify(table ? int(table->currentLanguage) : 0);
}

void SettingView::InitMicrophoneDropdown() {
    _microphoneDevices = Microphone::Devices();
    if (!_refs.MicrophoneDropdown) return;
    UIDropdown& dropdown = *_refs.MicrophoneDropdown;
    dropdown.ClearOptions();
    dropdown.AddOption(LocaleHelper::Get("SETTING_MIC_DEFAULT"));
    for (const std::string& name : _microphoneDevices) dropdown.AddOption(name);
    // A stored device that is not plugged in now shows as the default it falls back to.
    const std::string stored = MicrophoneChoice::Stored();
    const auto it = std::find(_microphoneDevices.begin(), _microphoneDevices.end(), stored);
    // Option 0 is the default, so device k sits at option k + 1: with two devices and the second
    // one stored, the index is 1 + 1 = 2. OnMicrophoneChanged subtracts the same 1.
    const int index = stored.empty() || it == _microphoneDevices.end()
                          ? 0
                          : 1 + int(it - _microphoneDevices.begin());
    dropdown.SetValueWithoutNotify(index);
}

// --- Listeners -------------------------------------------------------------------------

void SettingView::OnEnable() {
    // Dropping the old subscriptions first keeps a control from calling its handler twice.
    _listeners.clear();
    if (_refs.BgmSlider)
        _listeners.push_back(
            _refs.BgmSlider->OnValueChanged.Subscribe([this](float v) { OnChangeBGMVolume(v); }));
    if (_refs.SfxSlider)
        _listeners.push_back(
            _refs.SfxSlider->OnValueChanged.Subscribe([this](float v) { OnChangeSFXVolume(v); }));
    if (_refs.FullscreenToggle)
        _listeners.push_back(_refs.FullscreenToggle->OnValueChanged.Subscribe(
            [this](bool on) { OnToggleChanged(on); }));
    if (_refs.ResolutionDropdown)
        _listeners.push_back(_refs.ResolutionDropdown->OnValueChanged.Subscribe(
            [this](int i) { OnResolutionChanged(i); }));
    if (_refs.LanguageDropdown)
        _listeners.push_back(_refs.LanguageDropdown->OnValueChanged.Subscribe(
            [this](int i) { OnLanguageChanged(i); }));
    if (_refs.MicrophoneDropdown)
        _listeners.push_back(_refs.MicrophoneDropdown->OnValueChanged.Subscribe(
            [this](int i) { OnMicrophoneChanged(i); }));
    if (_refs.ExitButton)
        _listeners.push_back(_refs.ExitButton->OnClick.Subscribe([this] { OnClickExitButton(); }));
    if (_refs.QuitButton)
        _listeners.push_back(
            _refs.QuitButton->OnClick.Subscribe([this] { OnClickQuitGameButton(); }));
    if (_refs.BackMenuButton)
        _listeners.push_back(
            _refs.BackMenuButton->OnClick.Subscribe([this] { OnBackMenuBtnClick(); }));
    // The entry "System default" is a text of the table: it follows a language change.
    if (LocalizationManager* table = LocalizationManager::Instance())
        _languageChange = table->onLanguageChange.Subscribe([this] {
            // Both refills set their value without notifying, so rebuilding the options cannot
            // start another language change or store a microphone.
            InitLanguageDropdown();
            InitMicrophoneDropdown();
        });
}

void SettingView::OnDisable() {
    _listeners.clear();
    _languageChange = {};
}

void SettingView::OnChangeBGMVolume(float value) {
    if (SoundManager* sound = SoundManager::Instance()) sound->SetBGMVolume(value);
    if (_refs.BgmVolumeText) _refs.BgmVolumeText->Text = FormatPercent(value);
}

void SettingView::OnChangeSFXVolume(float value) {
    if (SoundManager* sound = SoundManager::Instance()) sound->SetSFXVolume(value);
    if (_refs.SfxVolumeText) _refs.SfxVolumeText->Text = FormatPercent(value);
    // The same key is read by ApplyStoredVolume and when the slider is filled, so this one value
    // sets both the effects and the listener volume later on.
    Settings::SetFloat(VOLUME_SETTING_KEY, value);
    AudioListener::SetVolume(value);
}

void SettingView::OnToggleChanged(bool isOn) {
    Screen::SetFullScreenMode(isOn ? FullScreenMode::FullScreenWindow : FullScreenMode::Windowed);
    // The save is requested after the mode has been set.
    GameHooks::CallSaveGame(true);
}

void SettingView::OnResolutionChanged(int index) {
    // Guards the lookup against an index outside the list built at the last fill.
    if (index < 0 || index >= int(_availableResolutions.size())) return;
    const auto [width, height] = _availableResolutions[size_t(index)];
    // Only the size changes; the window keeps its present full-screen mode.
    Screen::SetResolution(width, height, Screen::GetFullScreenMode());
    GameHooks::CallSaveGame(true);
}

void SettingView::OnLanguageChanged(int index) {
    const auto language = LocalizationManager::MyLanguage(index);
    if (!LocalizationManager::IsSupported(language)) return;
    LocalizationManager* table = LocalizationManager::Instance();
    if (!table) {
        Log::Error("SettingView: no text table in the scene; the language stays");
        return;
    }
    // Choosing the language already in use does nothing, so the texts are not switched again
    // needlessly.
    if (table->currentLanguage != language) table->SetLanguage(language);
}

void SettingView::ChangeLocale(const std::string& code) {
    // Only a code naming one of the game's languages ("en…", "zh…", any case) switches.
    auto names = [&code](const char* prefix) {
        // The length test protects the read of the second character, and the casts keep tolower
        // from receiving a negative value for a non-ASCII byte. "ZH-tw" matches "zh"; "e" matches
        // nothing.
        return code.size() >= 2 && std::tolower((unsigned char)code[0]) == prefix[0] &&
               std::tolower((unsigned char)code[1]) == prefix[1];
    };
    if (!names("en") && !names("zh")) return;
    const auto language = LocalizationManager::LanguageForLocales({code});
    OnLanguageChanged(int(language));
    // The dropdown is moved without notifying, since the language was already handled by the call
    // above.
    if (_refs.LanguageDropdown) _refs.LanguageDropdown->SetValueWithoutNotify(int(language));
}

void SettingView::OnMicrophoneChanged(int index) {
    if (index <= 0) {
        // An empty name stands for the default device, and InitMicrophoneDropdown reads it back as
        // option 0.
        MicrophoneChoice::Store("");
        return;
    }
    // An index beyond the known devices leaves the stored choice as it was.
    if (index - 1 < int(_microphoneDevices.size()))
        MicrophoneChoice::Store(_microphoneDevices[size_t(index - 1)]);
}

void SettingView::OnClickQuitGameButton() {
    // The save has to be requested before the quit.
    GameHooks::CallSaveGame(true);
    Application::Quit();
}

void SettingView::OnBackMenuBtnClick() {
    // Saving comes first, while the scene being left is still the one in play.
    GameHooks::CallSaveGame(true);
    SceneManager::LoadScene(SCENE_MAIN_MENU);
    AdvertisingSystem::ADShowSceneNative();
}

}  // namespace mc

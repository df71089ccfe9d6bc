#pragma once
// The settings screen: the music and the sound-effect volume, full screen or a window, the
// window size from the sizes the display supports (the current entry is the window's own
// size, listed too when the display does not list it), the language, the microphone, and the
// ways out (quit the game, back to the main menu). The hub's settings button opens it in the
// game scene, the menu's settings button in the main menu; its exit button and Escape close it.
//
// Volumes: the music slider sets the sound manager's music volume (held by the manager and
// the save file, nothing stored here); the sound-effect slider sets the effects volume, stores
// it as "volume" in the settings store and sets the overall listener volume, so it scales
// everything the player hears, the music included. Both labels read the value as a whole
// percentage ("25%").
//
// The language list offers English and 简体中文 and switches the text table at once (the
// choice is kept in the settings store for the next start); every fixed label of an open
// screen follows. The microphone list offers "System default" (the first device) and the
// capture devices by name; the choice is kept under "microphone" (voice/microphone_choice.h).
//
// Show fills every control without notifying its listener (nothing is applied or saved by
// opening the screen); the listeners are joined while the screen is enabled.
#include <string>
#include <utility>
#include <vector>

#include "platform/render/screen.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace mc {

class UIButton;
class UIDropdown;
class UISlider;
class UIText;
class UIToggle;

class SettingView : public Component {
  public:
    // The stored sound-effect (and listener) volume, a float 0..1, 1 when absent.
    static constexpr const char* VOLUME_SETTING_KEY = "volume";

    // Scene references, set by the builder before the object wakes.
    struct References {
        UISlider* BgmSlider = nullptr;
        UISlider* SfxSlider = nullptr;
        UIText* BgmVolumeText = nullptr;
        UIText* SfxVolumeText = nullptr;
        UIDropdown* ResolutionDropdown = nullptr;
        UIToggle* FullscreenToggle = nullptr;
        UIDropdown* LanguageDropdown = nullptr;
        UIDropdown* MicrophoneDropdown = nullptr;
        UIButton* ExitButton = nullptr;
        UIButton* QuitButton = nullptr;
        UIButton* BackMenuButton = nullptr;  // none in the main menu
    };
    void SetReferences(const References& references);
    const References& Refs() const { return _refs; }

    // Fills the controls (volumes, full screen, sizes, language, microphone), activates the
    // screen, then asks the host for its native advertisement.
    void Show();
    // Deactivates the screen, without a sound.
    void Hide();
    bool IsShown() const;

    // Hide, then SFX_BTNCommon_Down. The exit button and Escape.
    void OnClickExitButton();
    void OnChangeBGMVolume(float value);
    // Effects volume, its label, "volume" stored, the listener volume, in this order.
    void OnChangeSFXVolume(float value);
    // A full-screen window when on, a window when off; then a light save.
    void OnToggleChanged(bool isOn);
    // The size of entry `index` in the current mode, then a light save; an index outside the
    // list does nothing.
    void OnResolutionChanged(int index);
    // Entry 0 English, 1 简体中文: switches the text table's language.
    void OnLanguageChanged(int index);
    // Entry 0 the system default, then the devices as listed when the screen was filled.
    void OnMicrophoneChanged(int index);
    // Switches the language by code ("en", "zh", "zh-CN", ...); other codes do nothing.
    void ChangeLocale(const std::string& code);
    // A light save, then quit.
    void OnClickQuitGameButton();
    // A light save (the earnings since the last auto-save would be lost otherwise), then the
    // main menu, then the host's scene advertisement.
    void OnBackMenuBtnClick();

    void InitSoundVolumeSliders();
    void InitFullScreenToggle();
    void InitResolutionDropdown();
    void InitLanguageDropdown();
    void InitMicrophoneDropdown();

    // The display's modes as one entry per size: the first mode of each (width, height) in
    // the order the sizes first occur, then sorted by width, then height.
    static std::vector<std::pair<int, int>> GroupResolutions(const std::vector<Resolution>& modes);
    // The sizes the list offers: the display's (GroupResolutions), and the window's own size
    // in its sorted place when the display does not list it (a window the player resized, a
    // display that reports only its desktop mode), so the current entry always reads the
    // size the game is drawn at. A size below 1 pixel is not added.
    static std::vector<std::pair<int, int>> OfferedResolutions(const std::vector<Resolution>& modes,
                                                               std::pair<int, int> windowSize);
    // The game scene's start, after the restore: when a sound-effect volume is stored, it is
    // the effects volume and the listener volume. It may have been set in the main menu's
    // settings, where there is no game to save it into, and the slider shows the stored one.
    static void ApplyStoredVolume();
    // value × 100 rounded to a whole number, then "%": 0.25 → "25%".
    static std::string FormatPercent(float value);

    const std::vector<std::pair<int, int>>& AvailableResolutions() const {
        return _availableResolutions;
    }
    // The device names behind the microphone entries after the first.
    const std::vector<std::string>& MicrophoneDevices() const { return _microphoneDevices; }

    void OnEnable() override;
    void OnDisable() override;
    // Escape closes the screen.
    void Update() override;

  private:
    References _refs;
    std::vector<std::pair<int, int>> _availableResolutions;
    std::vector<std::string> _microphoneDevices;
    std::vector<Subscription> _listeners;
    Subscription _languageChange;
};

}  // namespace mc

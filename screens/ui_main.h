#pragma once
// The main menu's pages and ways out, beside its Play button: the settings (volumes,
// language, display, microphone), quitting, and the host's pages (privacy, account
// cancellation, more games). The host's pages exist only through a host application: where
// none is attached (the desktop) their buttons are not shown, since pressing them would do
// nothing.
//
// Scene set-up (the menu's builder, before the object wakes): the buttons and the settings
// screen; any of them may be missing.
#include <vector>

#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace mc {

class SettingView;
class UIButton;

class UI_Main : public Component {
  public:
    struct References {
        UIButton* SettingButton = nullptr;
        UIButton* QuitButton = nullptr;
        UIButton* PrivacyButton = nullptr;
        UIButton* AccountButton = nullptr;
        UIButton* MoreButton = nullptr;
        mc::SettingView* SettingView = nullptr;
    };
    void SetReferences(const References& references) { _refs = references; }
    const References& Refs() const { return _refs; }

    // Shows the host's buttons only while a host is attached, and binds every button.
    void Start() override;

    // The privacy page (AdvertisingSystem::ShowPrivacy).
    void Yszc();
    // Account cancellation (AdvertisingSystem::CancelAccount).
    void Logout();
    // More games (AdvertisingSystem::ADShowMoreExciting).
    void More();
    // SFX_BTNCommon_Up, then the settings screen.
    void OnClickSettingButton();
    // Quits the game (there is no game to save in the menu).
    void OnClickQuitButton();

    // True while the menu's settings screen is open (Enter must not start the game then).
    bool SettingsShown() const;

  private:
    References _refs;
    std::vector<Subscription> _subs;
};

}  // namespace mc

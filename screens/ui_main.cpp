/*
 * Connects the main menu's buttons to what they open. Start decides which buttons show and
 * subscribes the handlers, which pass each click on to the advertising system, the settings screen
 * or the application.
 */
#include "screens/ui_main.h"

#include "core/advertising_system.h"
#include "core/host_activity.h"
#include "platform/runtime/application.h"
#include "platform/ui/ui_button.h"
#include "screens/setting_view.h"
#include "voice/sound_manager.h"

namespace mc {

void UI_Main::Start() {
    const bool host = HostBridge::CurrentActivity() != nullptr;
    for (UIButton* page : {_refs.PrivacyButton, _refs.AccountButton, _refs.MoreButton})
        if (page) page->Owner()->SetActive(host);
    // The callback captures this, so its subscription is kept in _subs and goes with the
    // component; a button that was not set is skipped.
    auto bind = [this](UIButton* button, void (UI_Main::*handler)()) {
        if (button)
            _subs.push_back(button->OnClick.Subscribe([this, handler] { (this->*handler)(); }));
    };
    bind(_refs.SettingButton, &UI_Main::OnClickSettingButton);
    bind(_refs.QuitButton, &UI_Main::OnClickQuitButton);
    bind(_refs.PrivacyButton, &UI_Main::Yszc);
    bind(_refs.AccountButton, &UI_Main::Logout);
    bind(_refs.MoreButton, &UI_Main::More);
}

// False also when no settings screen was set, so callers need no check of their own.
bool UI_Main::SettingsShown() const {
    return _refs.SettingView && _refs.SettingView->IsShown();
}

void UI_Main::Yszc() {
    AdvertisingSystem::ShowPrivacy();
}

void UI_Main::Logout() {
    AdvertisingSystem::CancelAccount();
}

void UI_Main::More() {
    AdvertisingSystem::ADShowMoreExciting();
}

void UI_Main::OnClickSettingButton() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SFXType::SFX_BTNCommon_Up);
    if (_refs.SettingView) _refs.SettingView->Show();
}

void UI_Main::OnClickQuitButton() {
    Application::Quit();
}

}  // namespace mc

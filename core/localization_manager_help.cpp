/*
 * Fills a label from the localization table when it is enabled, and again on a key or language
 * change while it stays enabled.
 */
#include "core/localization_manager_help.h"

#include "core/localization_manager.h"
#include "platform/runtime/log.h"
#include "platform/ui/ui_text.h"

namespace mc {

void LocalizationManagerHelp::SetKey(std::string newKey) {
    key = std::move(newKey);
    // A disabled label only stores the key; OnEnable looks it up later.
    if (IsActiveAndEnabled()) GetLocal();
}

void LocalizationManagerHelp::GetLocal() {
    const LocalizationManager* manager = LocalizationManager::Instance();
    UIText* text = _text.Get();
    if (manager == nullptr || text == nullptr) {
        Log::Error(Fmt("LocalizationManagerHelp on {0}: no {1} for key {2}", Owner()->Name(),
                       manager == nullptr ? "LocalizationManager" : "UIText", key));
        return;
    }
    text->Text = manager->GetLocal(key);
}

void LocalizationManagerHelp::OnEnable() {
    _text = Owner()->GetComponent<UIText>();
    GetLocal();
    // With no manager here nothing is subscribed, so language changes reach the label only after a
    // later enable.
    if (LocalizationManager* manager = LocalizationManager::Instance()) {
        _languageChange = manager->onLanguageChange.Subscribe([this] { GetLocal(); });
    }
}

void LocalizationManagerHelp::OnDisable() {
    _languageChange.Reset();
}

}  // namespace mc

#pragma once
// Keeps a fixed label in the current language. Put it on the object of a UIText and give it
// the key; the scene builder sets the key before the object wakes, code later with SetKey:
//
//   UIText* title = UI::CreateText("Title", panel, "", Theme::FONT_TITLE, Theme::BROWN_TEXT);
//   title->Owner()->AddComponent<LocalizationManagerHelp>()->key = "BOOK_TITLE";
//
// When enabled it takes the UIText of its own object, fills it, and listens to the scene's
// LocalizationManager::onLanguageChange; when disabled it stops listening, so a label that
// was hidden during a change shows the new language when it is enabled again. The lookup
// goes straight to the manager (no "尝试获取：" log line).
#include <string>

#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace mc {

class UIText;

class LocalizationManagerHelp : public Component {
  public:
    // The table key of the label's text.
    std::string key;

    // Sets the key and, while enabled, shows its text at once.
    void SetKey(std::string newKey);
    // Refreshes the label: its text becomes the manager's GetLocal(key). Also the listener on
    // onLanguageChange. Without a label or a manager it logs an error and leaves the text.
    void GetLocal();

    void OnEnable() override;
    void OnDisable() override;

  private:
    Weak<UIText> _text;
    Subscription _languageChange;
};

}  // namespace mc

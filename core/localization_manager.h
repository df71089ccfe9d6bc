#pragma once
// The text table of the game: every text the player reads, by key, in English and in
// Simplified Chinese. One manager lives in each scene (the scene builder creates it first
// and fills it from the authored table, see core/localization_table.h); screens ask for texts
// through LocaleHelper::Get (core/locale_helper.h), fixed labels follow the language through
// LocalizationManagerHelp (core/localization_manager_help.h).
//
// Row i of the table is (KeyLocal[i], ENLocal[i], CNLocal[i]); the three lists stay parallel.
// A lookup finds the first row with the key. There is no fallback: a missing key, or a row
// whose text in the current language is empty, gives the empty string.
//
// The language: on waking the manager takes the one stored in the settings under "language";
// on a first start (nothing stored) it follows the system's preferred languages. SetLanguage
// stores the player's choice there. Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "core/mono_singleton.h"
#include "platform/runtime/event.h"

namespace mc {

class LocalizationManager : public MonoSingleton<LocalizationManager> {
  public:
    enum class MyLanguage : int {
        English = 0,
        简体中文 = 1,
    };

    // The settings key of the chosen language (an int, the MyLanguage value).
    static constexpr const char* LANGUAGE_SETTING_KEY = "language";

    // The table, set by the scene builder before the manager wakes.
    std::vector<std::string> KeyLocal;
    std::vector<std::string> ENLocal;
    std::vector<std::string> CNLocal;
    // Authoring input of AddKey: the row to add or replace.
    std::string tempKey;
    std::string tempEN;
    std::string tempCN;
    // The language texts are returned in; replaced on waking (stored or system choice).
    MyLanguage currentLanguage = MyLanguage::English;
    // Raised after every SetLanguage, before it returns.
    Event<> onLanguageChange;

    // The text of `key` in the current language. A key the table lacks logs the error
    // "当前的KEY:" + key + ",不存在" and gives "".
    std::string GetLocal(std::string_view key) const;
    // Switches the language, stores it under "language" and raises onLanguageChange. A value
    // outside MyLanguage is refused with a warning (it would blank every text).
    void SetLanguage(MyLanguage index);
    // Adds the row (tempKey, tempEN, tempCN), or replaces the texts of the first row with
    // that key. For building the table; the game does not call it while playing.
    void AddKey();

    // True for English and 简体中文.
    static bool IsSupported(MyLanguage language);
    // The language for a list of system locales, most preferred first ("zh_CN", "en-US",
    // "de"): the first entry that names a language of the game decides ("zh…" Chinese,
    // "en…" English, any case); English when none does.
    static MyLanguage LanguageForLocales(const std::vector<std::string>& locales);
    // The language a start begins in: the stored choice when one is stored and valid,
    // otherwise LanguageForLocales(the platform's preferred languages).
    static MyLanguage StartLanguage();

  protected:
    // Applies StartLanguage() (without storing it: a first start keeps following the system).
    void OnStart() override;
};

}  // namespace mc

#pragma once
// The one way screens and toasts get a text: LocaleHelper::Get("TOAST_NOTPLACE").
//
// Keys are string literals in UPPER_SNAKE_CASE with at least one underscore, written whole
// in the code (never built from pieces), so that the table check
// (tests/assets/localization_keys_test.cpp) finds every key the game asks for. A text that
// takes values holds "{0}", "{1}", …; fill them with Fmt (platform/log.h):
//
//   label->Text = Fmt(LocaleHelper::Get("UNLOCK_JOINED"), animalName);
#include <string>
#include <string_view>

namespace mc {

class LocaleHelper {
  public:
    // Logs "尝试获取：" + key, then returns LocalizationManager::Instance()->GetLocal(key).
    // With no manager in the loaded scenes it logs an error and returns "".
    static std::string Get(std::string_view key);
};

}  // namespace mc

#pragma once
// The languages the player's system prefers, most preferred first, as "ll" or "ll_CC"
// ("zh_CN", "en_US", "de"). Empty when the system says nothing. Asks the system on every
// call (the game asks once, when its text table wakes).
#include <optional>
#include <string>
#include <vector>

namespace mc {

class SystemLocale {
  public:
    static std::vector<std::string> PreferredLanguages();
    // Tests: PreferredLanguages() answers `locales` until reset with std::nullopt.
    static void SetPreferredLanguagesForTests(std::optional<std::vector<std::string>> locales);
};

}  // namespace mc

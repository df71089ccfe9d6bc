#include "platform/runtime/system_locale.h"

#include <SDL.h>

namespace mc {

namespace {
std::optional<std::vector<std::string>>& TestLocales() {
    static std::optional<std::vector<std::string>> locales;
    return locales;
}
}  // namespace

std::vector<std::string> SystemLocale::PreferredLanguages() {
    if (TestLocales()) return *TestLocales();
    std::vector<std::string> out;
    // One block, ended by an entry without a language; SDL reads the environment (LANGUAGE,
    // LANG) on Linux and works without SDL_Init.
    SDL_Locale* list = SDL_GetPreferredLocales();
    if (list == nullptr) return out;
    for (const SDL_Locale* l = list; l->language != nullptr; ++l) {
        std::string entry = l->language;
        if (l->country != nullptr) entry += std::string("_") + l->country;
        out.push_back(std::move(entry));
    }
    SDL_free(list);
    return out;
}

void SystemLocale::SetPreferredLanguagesForTests(std::optional<std::vector<std::string>> locales) {
    TestLocales() = std::move(locales);
}

}  // namespace mc

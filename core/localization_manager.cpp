#include "core/localization_manager.h"

#include <cctype>

#include "platform/files/settings.h"
#include "platform/runtime/log.h"
#include "platform/runtime/system_locale.h"

namespace mc {

namespace {

// The first row whose key equals `key` (exact, case-sensitive), or -1.
long FindRow(const std::vector<std::string>& keys, std::string_view key) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == key) return long(i);
    }
    return -1;
}

// "zh", "zh_CN", "ZH-hans" all start with the language code "zh".
bool HasLanguageCode(std::string_view locale, std::string_view code) {
    if (locale.size() < code.size()) return false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(locale[i])) != code[i]) return false;
    }
    // A longer code that starts the same is another language ("zha" is Zhuang).
    return locale.size() == code.size() ||
           !std::isalpha(static_cast<unsigned char>(locale[code.size()]));
}

}  // namespace

std::string LocalizationManager::GetLocal(std::string_view key) const {
    const long i = FindRow(KeyLocal, key);
    if (i < 0) {
        Log::Error("当前的KEY:" + std::string(key) + ",不存在");
        return "";
    }
    // A table filled by hand may have short text lists; a missing text is an empty one.
    const std::size_t row = std::size_t(i);
    switch (currentLanguage) {
        case MyLanguage::English:
            return row < ENLocal.size() ? ENLocal[row] : "";
        case MyLanguage::简体中文:
            return row < CNLocal.size() ? CNLocal[row] : "";
    }
    return "";
}

void LocalizationManager::SetLanguage(MyLanguage index) {
    if (!IsSupported(index)) {
        Log::Warning(Fmt("SetLanguage: no language {0}; staying with {1}", int(index),
                         int(currentLanguage)));
        return;
    }
    currentLanguage = index;
    Settings::SetInt(LANGUAGE_SETTING_KEY, int(index));
    onLanguageChange.Raise();
}

void LocalizationManager::AddKey() {
    const long i = FindRow(KeyLocal, tempKey);
    if (i >= 0) {
        const std::size_t row = std::size_t(i);
        KeyLocal[row] = tempKey;
        if (ENLocal.size() <= row) ENLocal.resize(row + 1);
        if (CNLocal.size() <= row) CNLocal.resize(row + 1);
        ENLocal[row] = tempEN;
        CNLocal[row] = tempCN;
        return;
    }
    // Text lists shorter than the key list (a hand-filled table) are padded first, so the
    // new row's texts land at the new key's index and the lists stay parallel.
    ENLocal.resize(KeyLocal.size());
    CNLocal.resize(KeyLocal.size());
    KeyLocal.push_back(tempKey);
    ENLocal.push_back(tempEN);
    CNLocal.push_back(tempCN);
}

bool LocalizationManager::IsSupported(MyLanguage language) {
    return language == MyLanguage::English || language == MyLanguage::简体中文;
}

LocalizationManager::MyLanguage LocalizationManager::LanguageForLocales(
    const std::vector<std::string>& locales) {
    for (const std::string& locale : locales) {
        if (HasLanguageCode(locale, "zh")) return MyLanguage::简体中文;
        if (HasLanguageCode(locale, "en")) return MyLanguage::English;
    }
    return MyLanguage::English;
}

LocalizationManager::MyLanguage LocalizationManager::StartLanguage() {
    if (Settings::HasKey(LANGUAGE_SETTING_KEY)) {
        const auto stored = MyLanguage(Settings::GetInt(LANGUAGE_SETTING_KEY, -1));
        if (IsSupported(stored)) return stored;
        Log::Warning("The stored language is not one of the game's; following the system");
    }
    return LanguageForLocales(SystemLocale::PreferredLanguages());
}

void LocalizationManager::OnStart() {
    const MyLanguage start = StartLanguage();
    if (start == currentLanguage) return;
    currentLanguage = start;
    // Labels made before the manager woke already show the builder's language.
    onLanguageChange.Raise();
}

}  // namespace mc

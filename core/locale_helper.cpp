/*
 * Fetches one text by key from the current LocalizationManager, in the language selected there.
 */
#include "core/locale_helper.h"

#include "core/localization_manager.h"
#include "platform/runtime/log.h"

namespace mc {

std::string LocaleHelper::Get(std::string_view key) {
    Log::Info("尝试获取：" + std::string(key));
    // Looked up on each call, so no pointer is held between calls.
    const LocalizationManager* manager = LocalizationManager::Instance();
    if (manager == nullptr) {
        Log::Error("No LocalizationManager in the scene; no text for " + std::string(key));
        return "";
    }
    return manager->GetLocal(key);
}

}  // namespace mc

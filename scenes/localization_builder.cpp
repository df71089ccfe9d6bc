#include "scenes/localization_builder.h"

#include "core/localization_manager.h"
#include "core/localization_table.h"
#include "platform/runtime/object.h"

namespace mc {

LocalizationManager* EnsureLocalizationManager() {
    // Found even before it wakes: the builders of one scene share it.
    if (auto* existing = FindObjectOfType<LocalizationManager>(true)) return existing;
    auto* manager = GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
    // A reload builds a fresh table with the scene.
    manager->global = false;
    LocalizationTable::Load(*manager);
    // Set now, not only on waking, so a text asked for while the scene wakes is already in
    // the player's language whatever the order of the objects.
    manager->currentLanguage = LocalizationManager::StartLanguage();
    return manager;
}

}  // namespace mc

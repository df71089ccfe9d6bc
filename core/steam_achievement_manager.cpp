/*
 * Reports the achievement once a collect event finds the whole registry collected, and can wipe
 * the store's statistics at scene start. No progress is remembered here: each event rescans the
 * registry, and the store's own flag decides whether anything is sent.
 */
#include "core/steam_achievement_manager.h"

#include "core/animal_manager.h"
#include "core/store_service.h"

namespace mc {

void SteamAchievementManager::Achieve_FinalAchievement() {
    StoreService& store = StoreService::Current();
    if (!store.IsInitialized()) return;
    if (store.GetAchievement(FINAL_ACHIEVEMENT)) return;
    store.SetAchievement(FINAL_ACHIEVEMENT);
    store.StoreStats();
}

bool SteamAchievementManager::AllAnimalsCollected() {
    const auto& animals = AnimalManager::Instance().AnimalDict();
    // The loop below would find nothing uncollected in an empty registry and report it as
    // complete.
    if (animals.size() == 0) return false;
    for (const auto& [id, animal] : animals)
        if (!animal->IsCollected()) return false;
    return true;
}

void SteamAchievementManager::OnStart() {
    _collectAnimal = AnimalManager::Instance().OnCollectAnimal.Subscribe([this](Animal&) {
        if (AllAnimalsCollected()) Achieve_FinalAchievement();
    });
}

void SteamAchievementManager::Start() {
    StoreService& store = StoreService::Current();
    if (store.IsInitialized() && _resetStatsOnGameStart) {
        store.ResetAllStats(_alsoResetAchievements);
    }
}

}  // namespace mc

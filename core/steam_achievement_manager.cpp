#include "core/steam_achievement_manager.h"

#include "core/store_service.h"

namespace mc {

void SteamAchievementManager::Achieve_FinalAchievement() {
    StoreService& store = StoreService::Current();
    if (!store.IsInitialized()) return;
    if (store.GetAchievement(FINAL_ACHIEVEMENT)) return;
    store.SetAchievement(FINAL_ACHIEVEMENT);
    store.StoreStats();
}

void SteamAchievementManager::Start() {
    StoreService& store = StoreService::Current();
    if (store.IsInitialized() && _resetStatsOnGameStart) {
        store.ResetAllStats(_alsoResetAchievements);
    }
}

}  // namespace mc

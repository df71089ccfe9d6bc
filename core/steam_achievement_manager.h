#pragma once
// The game's one store achievement, "FINAL", reported through the store service
// (StoreService). Without an initialised store connection (the desktop build has
// none) both paths do nothing.
#include <string_view>

#include "core/mono_singleton.h"

namespace mc {

class SteamAchievementManager : public MonoSingleton<SteamAchievementManager> {
  public:
    static constexpr std::string_view FINAL_ACHIEVEMENT = "FINAL";

    // Scene settings: reset all of the player's statistics when the scene starts,
    // and the achievements with them.
    void SetResetOnGameStart(bool resetStatsOnGameStart, bool alsoResetAchievements) {
        _resetStatsOnGameStart = resetStatsOnGameStart;
        _alsoResetAchievements = alsoResetAchievements;
    }

    // Sets and sends "FINAL" unless the store reports it achieved already.
    void Achieve_FinalAchievement();

    // The optional reset, once, when the scene starts.
    void Start() override;

  private:
    bool _resetStatsOnGameStart = false;
    bool _alsoResetAchievements = false;
};

}  // namespace mc

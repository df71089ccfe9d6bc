#pragma once
// The game's one store achievement, "FINAL", reported through the store service
// (StoreService). Without an initialised store connection (the desktop build has
// none) both paths do nothing.
#include <string_view>

#include "core/mono_singleton.h"
#include "platform/runtime/event.h"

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

    // True when every animal kind of the registry is adopted (false for an empty registry).
    static bool AllAnimalsCollected();

  protected:
    // Listens to the animal registry: when the last animal kind is adopted, the achievement
    // is reported (a restore that finds every kind adopted reports it again, which the store
    // answers as already achieved).
    void OnStart() override;

  private:
    Subscription _collectAnimal;
    bool _resetStatsOnGameStart = false;
    bool _alsoResetAchievements = false;
};

}  // namespace mc

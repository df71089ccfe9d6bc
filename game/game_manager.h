#pragma once
// The entry of the game scene. When the scene wakes it brings every part up in a
// fixed order (catalogue, animal registry, sound, screen hub, placement slots),
// restores the saved game or sets up a first run, points the camera at the player,
// and starts the auto-save. While the scene runs it sends the host a count-down
// every 15 s of game time and writes a light-weight save every 10 s of real time
// and whenever the application loses focus.
//
// It sits in the game layer, not in core/, because it is the one class that knows
// every manager of the scene: the start-up calls them and the save gathers their
// state. The core records reach it (and the sound, tutorial and costume managers)
// through GameHooks, which it installs while it lives.
#include <memory>
#include <optional>
#include <string>

#include "core/game_hooks.h"
#include "core/game_save_data.h"
#include "core/mono_singleton.h"
#include "platform/runtime/event.h"

namespace mc {

class AnimalPrefabController;
class AreaManager;
class CameraController;
class LoadingScreen;
class MicGuideScreen;
class Player;
class UIManager;

class GameManager : public MonoSingleton<GameManager> {
  public:
    static constexpr float AUTO_SAVE_SECONDS = 10.f;  // real time

    // Scene references, set by the scene builder before the object wakes.
    struct References {
        mc::Player* Player = nullptr;
        mc::CameraController* CameraController = nullptr;
        mc::AnimalPrefabController* AnimalPrefabController = nullptr;
        mc::UIManager* UIManager = nullptr;
        mc::LoadingScreen* LoadingScreen = nullptr;    // held only
        mc::MicGuideScreen* MicGuideScreen = nullptr;  // held only
        mc::AreaManager* AreaManager =
            nullptr;  // held only; the restore uses AreaManager::Instance()
    };
    void SetReferences(const References& references);

    GameManager();
    ~GameManager() override;

    // The start-up sequence (after the single-instance registration; a duplicate
    // that destroys itself skips it).
    void Awake() override;
    // The count-down.
    void Update() override;
    // Losing focus writes a light-weight save.
    void OnApplicationFocus(bool focus) override;
    // So does ending the game (closing the window, the desktop's quit): the gold earned
    // since the last auto-save is kept.
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // Reads the save file into _data; true when a record was read.
    bool LoadGame();
    // Restores the game from _data (runs to its end at once, despite its name).
    void LoadGameCoroutine();
    // First-run data: no camp bought, 10 gold.
    void SetInitData();
    // Every 10 s of real time, a light-weight save, for as long as the object lives.
    Routine AutoSaveLoop();
    // Gathers every manager's state and writes the save file; a full save also
    // writes the voice files that changed. Refused (silently) before the start-up
    // has finished and while a save runs. Failures are logged ("Save failed: {0}");
    // the first of a streak also shows the toast TOAST_SAVE_FAILED. The game plays
    // on and the next save tries again.
    void SaveGame(bool lightweight);

    mc::CameraController* CameraController() const { return _cameraController; }

    bool LoadCompleted() const { return _loadCompleted; }
    // Game time since the last count-down notification.
    float CountDownTimer() const { return timer; }

  private:
    class Hooks;
    // The state of every manager as save records.
    GameSaveData GatherSaveData() const;
    // Puts every slot back at its saved place and resting order, then creates the
    // figure of every adopted animal, once each (in the slot records' order, then
    // any adopted animal the records missed).
    void RestoreSlots();
    void SaveFailed(const std::string& why);

    Player* _player = nullptr;
    mc::CameraController* _cameraController = nullptr;
    AnimalPrefabController* _animalPrefabController = nullptr;
    UIManager* _uiManager = nullptr;
    LoadingScreen* _loadingScreen = nullptr;
    MicGuideScreen* _micGuideScreen = nullptr;
    bool _loadCompleted = false;
    bool _isSaving = false;
    bool _saveFailing = false;  // the last save failed; the player has been told
    AreaManager* _areaManager = nullptr;
    std::optional<GameSaveData> _data;
    const bool StartCount = true;
    float timer = 0.f;
    const int CountNum = 15;

    std::unique_ptr<Hooks> _hooks;
    Subscription _fullScreenToggled;
};

}  // namespace mc

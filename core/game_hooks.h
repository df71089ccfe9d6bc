#pragma once
// The calls that the core records (wallet, animal registry) make into the game
// scene's managers. Those managers live in the layer above core, so core reaches
// them through this interface: the game scene's GameManager installs its
// implementation when it starts up and removes it when it is destroyed. With none
// installed (no game scene loaded, or a test of the records alone) every call is
// dropped, as a save is dropped while no game has been loaded.
#include <string>

#include "core/sound_types.h"

namespace mc {

class GameHooks {
  public:
    virtual ~GameHooks() = default;
    // GameManager.Instance.SaveGame(lightweight).
    virtual void SaveGame(bool lightweight) = 0;
    // SoundManager.Instance.PlaySFX(type).
    virtual void PlaySFX(SFXType type) = 0;
    // TutorialManager.Instance.TryEndTutorial().
    virtual void TryEndTutorial() = 0;
    // CostumeManager.Instance.UpdateAnimalsCostumeVoice().
    virtual void UpdateAnimalsCostumeVoice() = 0;
    // ToastManager.ShowToast(text): a short message to the player (already localized).
    virtual void ShowToast(const std::string& text) = 0;

    // The installed hooks, or nullptr.
    static GameHooks* Installed();
    static void Install(GameHooks* hooks);
    // Removes `hooks` if it is the installed one (a duplicate game scene manager
    // that destroys itself must not unhook the live one).
    static void Uninstall(const GameHooks* hooks);

    // Forwarders that drop the call when nothing is installed.
    static void CallSaveGame(bool lightweight);
    static void CallPlaySFX(SFXType type);
    static void CallTryEndTutorial();
    static void CallUpdateAnimalsCostumeVoice();
    static void CallShowToast(const std::string& text);
};

}  // namespace mc

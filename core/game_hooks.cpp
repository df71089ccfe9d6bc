/*
 * Lets core code ask for saves, sounds, tutorial steps, costume voices and toasts through one
 * installed object. The static calls do nothing while none is installed. The pointer is not owned,
 * so an object must be uninstalled before it is destroyed.
 */
#include "core/game_hooks.h"

namespace mc {

namespace {
GameHooks* g_installed = nullptr;
}

GameHooks* GameHooks::Installed() {
    return g_installed;
}
void GameHooks::Install(GameHooks* hooks) {
    g_installed = hooks;
}
void GameHooks::Uninstall(const GameHooks* hooks) {
    // After Install(a) and Install(b), a late Uninstall(a) leaves b in place.
    if (g_installed == hooks) g_installed = nullptr;
}

void GameHooks::CallSaveGame(bool lightweight) {
    if (g_installed != nullptr) g_installed->SaveGame(lightweight);
}
void GameHooks::CallPlaySFX(SFXType type) {
    if (g_installed != nullptr) g_installed->PlaySFX(type);
}
void GameHooks::CallTryEndTutorial() {
    if (g_installed != nullptr) g_installed->TryEndTutorial();
}
void GameHooks::CallUpdateAnimalsCostumeVoice() {
    if (g_installed != nullptr) g_installed->UpdateAnimalsCostumeVoice();
}

void GameHooks::CallShowToast(const std::string& text) {
    if (g_installed != nullptr) g_installed->ShowToast(text);
}

}  // namespace mc

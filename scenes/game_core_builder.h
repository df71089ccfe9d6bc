#pragma once
// The game scene's core objects: the game manager and every manager and scene
// object its start-up needs, with the references the scene sets. The world, the
// screens and the figures are added around these by their own builders.
#include <vector>

#include "scenes/game_ui.h"

namespace mc {

class AdoptView;
class AnimalPos;
class AnimalPrefabController;
class AreaManager;
class AreaShopUI;
class CameraController;
class GameManager;
class LocalizationManager;
class Player;
class UIManager;

struct GameCoreObjects {
    GameManager* Game = nullptr;
    mc::Player* Player = nullptr;
    CameraController* Camera = nullptr;
    AnimalPrefabController* Slots = nullptr;
    std::vector<AnimalPos*> SlotList;  // slot 10001 first
    UIManager* UI = nullptr;
    GameUIRefs Screens;  // the hub's canvas, bar, book, unlock view and toasts
    AreaManager* Areas = nullptr;
    AreaShopUI* AreaShop = nullptr;  // hidden; the hub's area-shop button opens it
    // The adoption screen (hidden): UIManager::ShowAdoptView opens it.
    AdoptView* Adopt = nullptr;
    LocalizationManager* Localization = nullptr;
};

struct GameWorldRefs;

// Creates the objects in the scene being built. Call inside the scene builder (a
// BuildScope), so that everything wakes once the references are set; the game
// manager is created last and so wakes last. With `world` (BuildGameWorld's
// result) the managers use the world's player, camera controller, slots and area
// blocks; without it, plain stand-ins are made (a row of slots, a camera controller
// with its own virtual camera), which is enough for the start-up and the save.
GameCoreObjects BuildGameCore(const GameWorldRefs* world = nullptr);

}  // namespace mc

#pragma once
// The areas of the game scene: the area shop screen (AreaShopUI) under the hub's Screens,
// joined to the hub's area-shop button; the Wind Island's and the Deep Cave's trigger
// regions with their pitch components; the area manager's camera; and the pick controller
// that drags figures (it belongs with the ground the areas add).
//
// Call inside the scene builder (a BuildScope), after the hub's canvas exists.
namespace mc {

class AreaManager;
class AreaShopUI;
class CameraController;
class GameObject;
class UIManager;
struct GameWorldRefs;

struct GameAreaObjects {
    AreaShopUI* Shop = nullptr;
};

// The shop screen alone (hidden), under `screens`; also for tests and pictures.
AreaShopUI* BuildAreaShopUI(GameObject* screens);

// Everything above. Without `world` (the bare core used by start-up tests) there are no
// regions; the shop and the pick controller are still made.
GameAreaObjects BuildGameAreas(const GameWorldRefs* world, GameObject* screens, UIManager* hub,
                               AreaManager* areas, CameraController* camera);

}  // namespace mc

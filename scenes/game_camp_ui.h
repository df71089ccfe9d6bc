#pragma once
// The camps in the game scene: each camp site of the world gets the component of its kind,
// its five spots and its play badge; the camp manager gets the camps and the camera; the
// camp shop (hidden) joins the hub, whose camp shop button opens it.
namespace mc {

class CameraController;
class CampManager;
class CampShopUI;
class GameObject;
class UIManager;
struct GameWorldRefs;

// The camp shop screen under `screens`, hidden.
CampShopUI* BuildCampShopUI(GameObject* screens);

// Wires the camps of `world` (may be null: no camps) and builds the shop when `screens` is
// given; returns the shop or null.
CampShopUI* BuildGameCamps(const GameWorldRefs* world, GameObject* screens, UIManager* hub,
                           CampManager* camps, CameraController* camera);

}  // namespace mc

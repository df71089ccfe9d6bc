#pragma once
// The world part of the game scene: a side-on meadow with the player, the camera, the
// placement slots, the four camp sites, the Wind Island and the Deep Cave, and the ground
// that decides where figures may be dropped.
//
// Coordinates are world units (100 picture pixels each); the world spans x -32..32 and
// y -10..10, and the player walks the meadow below the horizon. Under its bottom edge the
// meadow's ground goes on for GROUND_BELOW_DEPTH, for the strip of the view that the bottom
// bar covers (the virtual camera's MaxBelowBounds; the game scene sets the strip's height). Drawing
// orders: the scenery is negative (sky -100 at the back), figures stand at 0 (lower ground) or 1
// (upper ground) in their slot's group, the player above them; held figures draw at 1000.
//
// Layers. "Player": the character. "BGCollider": ground where figures may not be dropped
// (the sky above the horizon, the pond, rocks, the cave hill and the plateau's cliff face).
// "UpperGround": raised ground that overrides forbidden ground beneath it (the plateau's
// top, and the island's grass and the cave floor while their areas are open). "AnimalSlot":
// the press areas of the placement slots. Solid colliders on "Default" keep the player on
// the meadow and out of the pond, the big rocks, the plateau and the cave.
//
// BuildGameWorld creates the objects in the scene being built (call it inside a scene
// builder, so everything wakes after the references are set). It does not add the
// managers: the scene builder hands the references below to them.
#include <array>
#include <memory>
#include <vector>

#include "core/camp_type.h"
#include "platform/render/follow_camera.h"
#include "platform/runtime/math.h"

namespace mc {

class AnimalPos;
class Camera;
class CameraController;
class FollowCamera;
class GameObject;
class Player;

inline constexpr int CAMP_SPOT_COUNT = 5;
inline constexpr Rect WORLD_BOUNDS{-32.f, -10.f, 64.f, 20.f};
// The meadow is drawn this far below the world's bottom edge: the camera goes that low only
// where screens cover the view's bottom strip (the bottom bar), so the camps and figures at
// the bottom edge are seen above the bar.
inline constexpr float GROUND_BELOW_DEPTH = 3.f;

struct CampSite {
    CampType Type = CampType::Forest;
    // The camp object: its picture and its trigger area (add the camp kind's component
    // here). Active in the scene as built; the camp purchase hides the ones not bought.
    GameObject* Root = nullptr;
    // The five standing spots, each with its own trigger area, in pattern order (1..5).
    std::array<GameObject*, CAMP_SPOT_COUNT> Spots{};
    // Each spot's marker shown while a figure stands on it (starts hidden).
    std::array<GameObject*, CAMP_SPOT_COUNT> SpotMarkers{};
    // The icon shown while the player is inside the camp (starts hidden).
    GameObject* MusicIcon = nullptr;
};

struct AreaSite {
    // Closes the area; active while it is closed. Its position marks the area.
    GameObject* Block = nullptr;
    // The trigger region in which figures sing at the area's pitch.
    GameObject* Region = nullptr;
};

struct GameWorldRefs {
    GameObject* Root = nullptr;  // every world object is under it
    mc::Player* Player = nullptr;
    mc::CameraController* CameraController = nullptr;
    Camera* MainCamera = nullptr;
    FollowCamera* VirtualCamera = nullptr;
    // Draws the adoption screen's preview picture into its target texture; disabled until
    // the adoption screen shows (it is moved in front of the animal's slot).
    Camera* PreviewCamera = nullptr;
    // One slot per animal kind, ID 10001 first; each slot object has a drawing-order group
    // and a press area.
    std::vector<AnimalPos*> AnimalPosList;
    std::array<CampSite, 4> Camps{};  // indexed by CampType
    AreaSite WindIsland;
    AreaSite DeepCave;
};

// Creates the world in the scene being built and fills `out`.
void BuildGameWorld(GameWorldRefs& out);

// Registers the scene "world": the world alone, with the camps shown and a figure picture
// at every slot, to look at the layout (tools/screenshots.sh).
inline constexpr int WORLD_PREVIEW_SCENE_INDEX = 90;
void RegisterWorldPreviewScene();

}  // namespace mc

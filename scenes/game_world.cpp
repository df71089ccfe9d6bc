#include "scenes/game_world.h"

#include <string>

#include "platform/animation/animator.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/polygon_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/camera.h"
#include "platform/render/follow_camera.h"
#include "platform/render/render_texture.h"
#include "platform/render/sorting_group.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_resolver.h"
#include "platform/runtime/engine.h"
#include "scenes/game_world_props.h"
#include "world/animal_pos.h"
#include "world/animal_prefab_controller.h"
#include "world/camera_controller.h"
#include "world/player.h"
#include "world/player_animator.h"
// The meadow: its layout, the player, the camera, the slots, the camps and the two areas.

namespace mc {

using namespace world_build;

namespace {

// ---- layout (world units; positions are of each picture's pivot) ----

constexpr Vector2 PLAYER_START{0.f, -4.2f};
// The player's feet stay on the meadow: below the horizon, inside the world's edges.
constexpr float WALK_LEFT = -31.4f, WALK_RIGHT = 31.4f, WALK_BOTTOM = -9.7f, WALK_TOP = 1.5f;
// Above the horizon figures would stand in the sky.
constexpr float HORIZON = 2.3f;

constexpr Vector2 PLATEAU_AT{-11.5f, -4.9f};
constexpr Vector2 POND_AT{13.f, -5.3f};
constexpr Vector2 CAVE_AT{-24.6f, -1.2f};
// Low enough over the far meadow that walking east shows it (its cloud wall and padlock
// while it is closed) with the camera's usual framing.
constexpr Vector2 ISLAND_AT{25.6f, 4.0f};

// Camp pivots, by CampType: Forest, Snow, Jungle, Savannah.
constexpr std::array<Vector2, 4> CAMP_AT = {
    {{-12.f, -9.6f}, {11.5f, -0.9f}, {3.5f, -9.4f}, {-2.5f, -0.7f}}};
// The five spots in an arc across the front of a camp's ground patch, in pattern order;
// what stands on the camp meets the ground behind them, CAMP_STAND_FEET above the pivot.
constexpr std::array<Vector2, CAMP_SPOT_COUNT> SPOT_AT = {
    {{-2.2f, 0.52f}, {-1.1f, 0.36f}, {0.f, 0.3f}, {1.1f, 0.36f}, {2.2f, 0.52f}}};
constexpr float CAMP_STAND_FEET = 0.96f;
// The feet of each camp's standing pieces (tent, fire, igloo, drum, trunk, lantern poles),
// as x ranges from the pivot: solid, so the player walks round them and not through.
struct Span {
    float From, To;
};
constexpr std::array<std::array<Span, 3>, 4> CAMP_STAND_SOLIDS = {{
    {{{-2.6f, -1.4f}, {-0.66f, 0.66f}, {1.3f, 2.9f}}},   // Forest: pine, fire ring, tent
    {{{-2.32f, -1.48f}, {0.5f, 2.8f}, {0.f, 0.f}}},      // Snow: snowman, igloo
    {{{-0.34f, 0.34f}, {0.f, 0.f}, {0.f, 0.f}}},         // Jungle: drum
    {{{-2.62f, -2.5f}, {-0.5f, -0.1f}, {2.5f, 2.62f}}},  // Savannah: lantern, trunk, lantern
}};

// The slots, ID 10001 first: the first animals stand near the start.
constexpr std::array<Vector2, AnimalPos::SLOT_COUNT> SLOT_AT = {{
    {-2.6f, -3.3f}, {2.6f, -3.1f},   {-4.8f, -5.6f}, {5.2f, -5.4f},  {0.3f, -6.6f},
    {7.6f, -2.6f},  {-7.2f, -7.4f},  {8.f, -8.2f},   {-4.6f, -2.4f}, {17.8f, -2.8f},
    {-15.6f, 0.4f}, {-8.4f, 0.6f},   {20.5f, -7.4f}, {23.6f, -3.6f}, {-18.8f, -8.3f},
    {27.6f, -7.8f}, {-21.6f, -6.6f}, {29.f, -2.2f},  {16.8f, -9.1f}, {-27.6f, -8.2f},
}};

struct Prop {
    const char* Path;
    Vector2 At;
    float Scale;
};
// Scenery standing on the ground, drawn behind everything that moves.
constexpr Prop TREES[] = {
    {"World/Tree_1", {-17.6f, 1.9f}, 1.f},
    {"World/Tree_0", {-13.4f, 2.2f}, 1.f},
    {"World/Tree_2", {-5.8f, 2.1f}, 0.9f},
    {"World/Tree_0", {5.2f, 2.0f}, 0.85f},
    {"World/Tree_1", {7.6f, 2.3f}, 0.8f},
    {"World/Tree_2", {16.4f, 2.0f}, 1.f},
    {"World/Tree_1", {19.4f, 1.8f}, 0.9f},
    {"World/Tree_0", {31.f, -1.f}, 1.1f},
    // Two in the open meadow, to walk behind and in front of.
    {"World/Tree_0", {1.6f, -1.2f}, 0.8f},
    {"World/Tree_2", {21.2f, -0.9f}, 0.85f},
};
// The trunk's foot of each tree picture (world units at scale 1), solid.
constexpr Vector2 TRUNK_FEET{0.56f, 0.22f};
constexpr Vector2 BUSH_FEET{1.3f, 0.3f};
constexpr Prop BUSHES[] = {
    {"World/Bush_0", {-9.6f, 1.6f}, 1.f},  {"World/Bush_0", {2.f, 1.8f}, 0.8f},
    {"World/Bush_0", {14.6f, 1.7f}, 0.9f}, {"World/Bush_0", {-30.4f, -9.8f}, 1.f},
    {"World/Bush_0", {31.f, -9.8f}, 1.1f},
};
// Rocks are forbidden ground; the big ones also stop the player.
constexpr Prop ROCKS[] = {
    {"World/Rock_1", {-30.2f, -7.6f}, 1.f}, {"World/Rock_0", {10.6f, -8.1f}, 1.f},
    {"World/Rock_0", {-6.4f, -9.4f}, 1.f},  {"World/Rock_1", {24.f, -9.5f}, 1.f},
    {"World/Rock_0", {26.4f, -0.6f}, 0.9f},
};
constexpr Prop CLOUDS[] = {
    {"World/Cloud_0", {-26.f, 8.2f}, 1.f}, {"World/Cloud_1", {-14.f, 6.6f}, 1.f},
    {"World/Cloud_2", {-3.f, 8.6f}, 0.9f}, {"World/Cloud_0", {8.f, 7.0f}, 0.8f},
    {"World/Cloud_1", {18.f, 8.8f}, 0.9f}, {"World/Cloud_2", {33.f, 7.4f}, 1.f},
};

// Drawing orders, back to front. What lies flat on the ground (and the sky behind it) is
// drawn first at negative orders; everything that stands on the lower ground (trees,
// bushes, rocks, flowers, the camps' standing pieces, signs, the cave hill, the figures
// and the player) shares the lower ground's order and is drawn by the height of its feet.
enum Order : int {
    SKY = -100,
    CLOUDS_ORDER = -95,
    HILLS_FAR = -90,
    HILLS_NEAR = -85,
    ISLAND = -84,  // in front of the hills, its underside behind the meadow's edge
    ISLAND_BLOCK = -83,
    GROUND_BELOW = -81,  // under the ground's bottom edge
    GROUND = -80,
    PLATEAU = -74,
    POND = -73,
    CAMP = -60,
    SPOT = -59,
    SPOT_MARKER = -58,
    SIGN = -57,
    STANDING = AnimalPos::LOWER_GROUND_ORDER,
    MUSIC_ICON = 20,
};
// Inside the player's own group: the shadow under the body.
constexpr int PLAYER_SHADOW = -1;
constexpr int PLAYER_BODY = 0;
// The cave hill's picture (centre pivot) meets the meadow 4.3 units below its centre.
constexpr float CAVE_FEET = -4.3f;

// ---- the pieces ----

void BuildBackdrop(GameObject* root) {
    GameObject* sky = Picture("Sky", root, "World/Sky", Pivots::CENTER, {0.f, 0.f}, SKY);
    // Figures may not stand in the sky.
    BoxArea(sky, "SkyGround", "BGCollider", {0.f, (HORIZON + 10.f) * 0.5f}, {64.f, 10.f - HORIZON},
            true);
    GameObject* clouds = Make("Clouds", root, {});
    int i = 0;
    for (const Prop& c : CLOUDS) {
        GameObject* cloud =
            Picture("Cloud", clouds, c.Path, Pivots::CENTER, c.At, CLOUDS_ORDER, c.Scale);
        auto* drift = cloud->AddComponent<CloudDrift>();
        drift->Speed = 0.12f + 0.05f * float(i++ % 4);
    }
    Picture("Hills_Far", root, "World/Hills_Far", Pivots::BOTTOM_CENTER, {0.f, 2.6f}, HILLS_FAR);
    Picture("Hills_Near", root, "World/Hills_Near", Pivots::BOTTOM_CENTER, {0.f, 1.4f}, HILLS_NEAR);
    Picture("Ground", root, "World/Ground", Pivots::BOTTOM_CENTER, {0.f, -10.f}, GROUND);
    // 3.2 units high: its top a little under the ground's bottom edge, so no seam shows.
    const Vector2 belowAt{0.f, WORLD_BOUNDS.y - GROUND_BELOW_DEPTH - 0.1f};
    GameObject* below = Picture("GroundBelow", root, "World/GroundBelow", Pivots::BOTTOM_CENTER,
                                belowAt, GROUND_BELOW);
    // Figures may not stand past the meadow's edge: the camera shows that ground only beside
    // the bottom bar, and nothing of the game is there.
    const float belowTop = WORLD_BOUNDS.y - belowAt.y;
    BoxArea(below, "BelowGround", "BGCollider", {0.f, (belowTop - 1.f) * 0.5f},
            {WORLD_BOUNDS.w, belowTop + 1.f}, true);
}

void BuildBounds(GameObject* root) {
    GameObject* bounds = Make("WorldBounds", root, {});
    const float w = WALK_RIGHT - WALK_LEFT, h = WALK_TOP - WALK_BOTTOM;
    const float cx = (WALK_LEFT + WALK_RIGHT) * 0.5f, cy = (WALK_BOTTOM + WALK_TOP) * 0.5f;
    constexpr float T = 1.f;  // wall thickness
    BoxArea(bounds, "Left", "Default", {WALK_LEFT - T * 0.5f, cy}, {T, h + 2 * T}, false);
    BoxArea(bounds, "Right", "Default", {WALK_RIGHT + T * 0.5f, cy}, {T, h + 2 * T}, false);
    BoxArea(bounds, "Bottom", "Default", {cx, WALK_BOTTOM - T * 0.5f}, {w, T}, false);
    BoxArea(bounds, "Top", "Default", {cx, WALK_TOP + T * 0.5f}, {w, T}, false);
}

void BuildScenery(GameObject* root) {
    GameObject* scenery = Make("Scenery", root, {});
    // Each standing prop has solid feet where its art meets the ground, so the player walks
    // behind a crown and in front of a trunk but never through the trunk itself.
    for (const Prop& t : TREES) {
        GameObject* tree =
            Picture("Tree", scenery, t.Path, Pivots::BOTTOM_CENTER, t.At, STANDING, t.Scale);
        BoxArea(tree, "Feet", "Default", {0.f, TRUNK_FEET.y * 0.5f}, TRUNK_FEET, false);
    }
    for (const Prop& b : BUSHES) {
        GameObject* bush =
            Picture("Bush", scenery, b.Path, Pivots::BOTTOM_CENTER, b.At, STANDING, b.Scale);
        BoxArea(bush, "Feet", "Default", {0.f, BUSH_FEET.y * 0.5f}, BUSH_FEET, false);
    }
    for (int i = 0; i < 2; ++i)
        Picture("Fence", scenery, "World/Fence", Pivots::BOTTOM_CENTER,
                {-0.9f + 4.f * float(i), 1.7f}, STANDING);

    for (const Prop& r : ROCKS) {
        GameObject* rock =
            Picture("Rock", scenery, r.Path, Pivots::BOTTOM_CENTER, r.At, STANDING, r.Scale);
        const bool big = std::string_view(r.Path) == "World/Rock_1";
        const Vector2 size = big ? Vector2{2.6f, 1.3f} : Vector2{1.7f, 0.85f};
        BoxArea(rock, "Forbidden", "BGCollider", {0.f, size.y * 0.5f}, size, true);
        BoxArea(rock, "Solid", "Default", {0.f, size.y * 0.25f}, {size.x * 0.9f, size.y * 0.5f},
                false);
    }

    // Flowers in loose clusters, placed by a fixed little generator so the meadow is the
    // same every time.
    GameObject* flowers = Make("Flowers", scenery, {});
    constexpr Vector2 CLUSTERS[] = {{3.9f, -1.3f},   {5.6f, 0.5f},    {-8.2f, -2.6f},
                                    {1.2f, -8.9f},   {-15.5f, -7.2f}, {13.2f, -9.4f},
                                    {18.8f, -5.2f},  {25.8f, -5.6f},  {-24.8f, -9.3f},
                                    {-21.6f, -9.4f}, {20.f, -9.5f},   {-4.f, -9.2f}};
    unsigned seed = 12345u;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    for (Vector2 c : CLUSTERS) {
        for (int k = 0; k < 5; ++k) {
            const std::string path = "World/Flower_" + std::to_string(int(next() * 4.f) % 4);
            const Vector2 at{c.x + (next() - 0.5f) * 2.2f, c.y + (next() - 0.5f) * 0.9f};
            Picture("Flower", flowers, path, Pivots::BOTTOM_CENTER, at, STANDING,
                    0.8f + next() * 0.3f);
        }
    }
}

void BuildPlateau(GameObject* root) {
    GameObject* plateau =
        Picture("Plateau", root, "World/UpperGround", Pivots::BOTTOM_CENTER, PLATEAU_AT, PLATEAU);
    const Vector2 size{1200.f, 400.f};
    // Its grassy top is raised ground; the cliff face below it is not ground at all.
    PolygonArea(plateau, "Top", "UpperGround",
                FromPixels({{20, 150},
                            {120, 60},
                            {360, 30},
                            {720, 26},
                            {1080, 48},
                            {1184, 140},
                            {1080, 196},
                            {600, 204},
                            {120, 196}},
                           size, Pivots::BOTTOM_CENTER),
                true);
    BoxArea(plateau, "Cliff", "BGCollider", {0.f, 1.25f}, {11.9f, 2.5f}, true);
    BoxArea(plateau, "Solid", "Default", {0.f, 1.8f}, {11.6f, 3.4f}, false);
}

void BuildPond(GameObject* root) {
    GameObject* pond = Picture("Pond", root, "World/Water", Pivots::CENTER, POND_AT, POND);
    PolygonArea(pond, "Forbidden", "BGCollider",
                {{-4.32f, -0.1f},
                 {-2.7f, 1.12f},
                 {0.9f, 1.33f},
                 {4.14f, 0.65f},
                 {4.23f, -0.71f},
                 {1.08f, -1.46f},
                 {-3.06f, -1.26f}},
                true);
    PolygonArea(pond, "Solid", "Default",
                {{-3.96f, -0.1f},
                 {-2.52f, 0.92f},
                 {0.9f, 1.09f},
                 {3.78f, 0.51f},
                 {3.87f, -0.61f},
                 {0.9f, -1.22f},
                 {-2.88f, -1.05f}},
                false);
}

GameObject* LockSign(GameObject* parent, Vector2 at, int order) {
    return Picture("LockSign", parent, "World/LockSign", Pivots::BOTTOM_CENTER, at, order);
}

void BuildAreas(GameObject* root, GameWorldRefs& out, ShowWhileInactive* watcher) {
    const Vector2 size{1400.f, 900.f};

    // The Wind Island floats above the far meadow: figures on its grass sing twice as fast.
    GameObject* island =
        Picture("WindIsland", root, "World/WindIsland", Pivots::CENTER, ISLAND_AT, ISLAND);
    const std::vector<Vector2> grass = FromPixels({{90, 500},
                                                   {200, 380},
                                                   {460, 330},
                                                   {800, 320},
                                                   {1120, 350},
                                                   {1300, 420},
                                                   {1310, 520},
                                                   {1100, 570},
                                                   {700, 580},
                                                   {300, 570}},
                                                  size, Pivots::CENTER);
    out.WindIsland.Region = PolygonArea(island, "Area_WindIsland", "Default", grass, true)->Owner();
    GameObject* islandGround = PolygonArea(island, "Ground", "UpperGround", grass, true)->Owner();
    GameObject* islandBlock = Picture("Block_WindIsland", root, "World/WindIsland_Block",
                                      Pivots::CENTER, ISLAND_AT, ISLAND_BLOCK);
    // The island floats behind the meadow's horizon, its sign with it.
    LockSign(islandBlock, {0.f, -1.4f}, SIGN);
    out.WindIsland.Block = islandBlock;
    watcher->Watch(islandBlock, islandGround);

    // The Deep Cave: its hill is forbidden ground; inside the mouth figures sing at half pace.
    // The hill stands on the meadow: the player walks behind its rim and in front of its foot.
    GameObject* cave =
        Picture("DeepCave", root, "World/DeepCave", Pivots::CENTER, CAVE_AT, STANDING);
    cave->GetComponent<SpriteRenderer>()->SetFeetOffset(CAVE_FEET);
    const std::vector<Vector2> hill = FromPixels({{40, 880},
                                                  {90, 520},
                                                  {260, 260},
                                                  {560, 120},
                                                  {900, 130},
                                                  {1180, 300},
                                                  {1340, 560},
                                                  {1370, 880}},
                                                 size, Pivots::CENTER);
    PolygonArea(cave, "Forbidden", "BGCollider", hill, true);
    PolygonArea(cave, "Solid", "Default", hill, false);
    const std::vector<Vector2> floor = FromPixels(
        {{300, 880}, {330, 720}, {480, 645}, {700, 620}, {920, 645}, {1070, 720}, {1100, 880}},
        size, Pivots::CENTER);
    out.DeepCave.Region = PolygonArea(cave, "Area_DeepCave", "Default", floor, true)->Owner();
    GameObject* caveGround = PolygonArea(cave, "Ground", "UpperGround", floor, true)->Owner();
    GameObject* caveBlock =
        Picture("Block_DeepCave", root, "World/DeepCave_Block", Pivots::CENTER, CAVE_AT, STANDING);
    // Just in front of the hill it closes.
    caveBlock->GetComponent<SpriteRenderer>()->SetFeetOffset(CAVE_FEET - 0.01f);
    LockSign(caveBlock, {5.4f, -4.5f}, STANDING);
    out.DeepCave.Block = caveBlock;
    watcher->Watch(caveBlock, caveGround);
}

void BuildCamps(GameObject* root, GameWorldRefs& out, ShowWhileInactive* watcher) {
    GameObject* camps = Make("Camps", root, {});
    GameObject* signs = Make("CampSigns", root, {});
    for (CampType type : ALL_CAMP_TYPES) {
        const int i = int(type);
        CampSite& site = out.Camps[std::size_t(i)];
        site.Type = type;
        const std::string name = std::string(CampTypeName(type)) + "Camp";
        site.Root = Picture(name, camps, "World/Camp_" + std::to_string(i), Pivots::BOTTOM_CENTER,
                            CAMP_AT[std::size_t(i)], CAMP);
        // Tent, igloo, trees and lanterns stand at the back of the patch, among the player
        // and the animals.
        GameObject* stand =
            Picture("Stand", site.Root, "World/Camp_" + std::to_string(i) + "_Stand",
                    Pivots::BOTTOM_CENTER, {}, STANDING);
        stand->GetComponent<SpriteRenderer>()->SetFeetOffset(CAMP_STAND_FEET);
        for (const Span& feet : CAMP_STAND_SOLIDS[std::size_t(i)]) {
            if (feet.To <= feet.From) continue;
            BoxArea(stand, "Feet", "Default", {(feet.From + feet.To) * 0.5f, CAMP_STAND_FEET},
                    {feet.To - feet.From, 0.24f}, false);
        }
        // The player is in the camp while its feet are on or around the ground patch.
        auto* area = site.Root->AddComponent<BoxCollider2D>();
        area->SetSize({6.6f, 2.4f});
        area->SetOffset({0.f, 0.8f});
        area->SetIsTrigger(true);
        for (int k = 0; k < CAMP_SPOT_COUNT; ++k) {
            GameObject* spot =
                Picture("Spot_0" + std::to_string(k + 1), site.Root, "World/CampSpot",
                        Pivots::CENTER, SPOT_AT[std::size_t(k)], SPOT);
            auto* circle = spot->AddComponent<CircleCollider2D>();
            circle->SetRadius(0.42f);
            circle->SetIsTrigger(true);
            GameObject* marker = Make("InCircle", spot, {});
            marker->SetLocalScale({1.2f, 1.2f, 1.f});
            AddPicture(marker, "World/CampSpot", Pivots::CENTER, SPOT_MARKER,
                       {1.f, 0.82f, 0.35f, 1.f});
            marker->SetActive(false);
            site.Spots[std::size_t(k)] = spot;
            site.SpotMarkers[std::size_t(k)] = marker;
        }
        // A round "play" badge over the camp: Space starts the song.
        site.MusicIcon = Picture("MusicIcon", site.Root, "UI/ButtonRound", Pivots::CENTER,
                                 {0.f, 3.5f}, MUSIC_ICON, 0.8f);
        Picture("Play", site.MusicIcon, "UI/Icon_Play", Pivots::CENTER, {0.06f, 0.04f},
                MUSIC_ICON + 1, 0.8f);
        site.MusicIcon->SetActive(false);
        // Where a camp is not bought yet, its for-sale sign stands.
        GameObject* sign =
            Picture(name + "_ForSale", signs, "World/CampLocked", Pivots::BOTTOM_CENTER,
                    CAMP_AT[std::size_t(i)] + Vector2{0.f, 0.3f}, STANDING);
        watcher->Watch(site.Root, sign);
    }
}

void BuildSlots(GameObject* root, GameWorldRefs& out) {
    GameObject* slots = Make("AnimalSlots", root, {});
    for (int i = 0; i < AnimalPos::SLOT_COUNT; ++i) {
        GameObject* slot =
            Make("AnimalPos_" + std::to_string(AnimalPrefabController::FIRST_SLOT_KEY + i), slots,
                 SLOT_AT[std::size_t(i)]);
        slot->SetLayer("AnimalSlot");
        slot->AddComponent<SortingGroup>()->SetSortingOrder(AnimalPos::LOWER_GROUND_ORDER);
        // The press area covers a standing figure, so a press on the animal picks its slot.
        auto* press = slot->AddComponent<BoxCollider2D>();
        press->SetSize({1.5f, 1.7f});
        press->SetOffset({0.f, 0.85f});
        press->SetIsTrigger(true);
        out.AnimalPosList.push_back(slot->AddComponent<AnimalPos>());
    }
}

void BuildPlayer(GameObject* root, GameWorldRefs& out) {
    GameObject* obj = Make("Player", root, PLAYER_START);
    obj->SetLayer("Player");
    // One item among the props and figures, drawn by where his feet are; his shadow under him.
    obj->AddComponent<SortingGroup>()->SetSortingOrder(STANDING);
    auto* renderer = obj->AddComponent<SpriteRenderer>();
    renderer->SetSortingOrder(PLAYER_BODY);
    auto* library = obj->AddComponent<SpriteLibrary>();
    library->SetSpriteLibraryAsset(SpriteLibraryAsset::Load("SpriteLibraries/Player_Default"));
    auto* resolver = obj->AddComponent<SpriteResolver>();
    resolver->SetCategoryAndLabel("Idle", "0");
    auto* animator = obj->AddComponent<Animator>();
    animator->SetController(MakePlayerAnimatorController());
    auto* rb = obj->AddComponent<Rigidbody2D>();
    rb->SetFixedRotation(true);
    // The feet: what the camps notice and what the walls stop.
    auto* feet = obj->AddComponent<BoxCollider2D>();
    feet->SetSize({0.7f, 0.3f});
    feet->SetOffset({0.f, 0.15f});

    GameObject* shadow = Make("Shadow", obj, {0.f, 0.03f});
    shadow->SetLocalScale({0.9f, 0.9f, 1.f});
    AddPicture(shadow, "World/Slot", Pivots::CENTER, PLAYER_SHADOW, {1.f, 1.f, 1.f, 0.8f});

    Player* player = obj->AddComponent<Player>();
    player->moveSpeed = 5.f;
    player->spriteRenderer = renderer;
    player->rb = rb;
    player->animator = animator;
    player->SetSpriteLibrary(library);
    player->SetSpriteResolver(resolver);
    out.Player = player;
}

void BuildCameras(GameObject* root, GameWorldRefs& out) {
    GameObject* camObj = Make("Main Camera", root, PLAYER_START, -10.f);
    Camera* cam = camObj->AddComponent<Camera>();
    cam->SetOrthographicSize(CameraController::PLAYER_ORTHOGRAPHIC_SIZE);
    cam->SetBackgroundColor({0.66f, 0.84f, 0.95f, 1.f});
    cam->SetMain();
    out.MainCamera = cam;

    GameObject* virtualObj = Make("Virtual Camera", root, PLAYER_START, -10.f);
    auto* follow = virtualObj->AddComponent<FollowCamera>();
    follow->SetCamera(cam);
    follow->SetDamping({0.45f, 0.45f});
    // More meadow ahead than behind: the player a little below the middle, so walking east
    // brings the floating island into view.
    follow->SetFollowOffset({0.f, 2.f});
    follow->SetBounds(WORLD_BOUNDS);
    follow->SetMaxBelowBounds(GROUND_BELOW_DEPTH);
    follow->SetOrthographicSize(CameraController::PLAYER_ORTHOGRAPHIC_SIZE);
    follow->SetFollow(out.Player->Owner());
    out.VirtualCamera = follow;

    auto* controller = Make("CameraController", root, {})->AddComponent<CameraController>();
    controller->SetVirtualCamera(follow);
    out.CameraController = controller;

    GameObject* previewObj = Make("PreviewCamera", root, {}, -1.f);
    Camera* preview = previewObj->AddComponent<Camera>();
    preview->SetTargetTexture(RenderTexture::Create(384, 384));
    preview->SetOrthographicSize(1.3f);
    preview->SetEnabled(false);
    out.PreviewCamera = preview;
}

}  // namespace

void BuildGameWorld(GameWorldRefs& out) {
    out = GameWorldRefs{};
    GameObject* root = Make("World", nullptr, {});
    out.Root = root;
    auto* watcher = Make("WorldWatchers", root, {})->AddComponent<ShowWhileInactive>();
    BuildBackdrop(root);
    BuildBounds(root);
    BuildScenery(root);
    BuildPlateau(root);
    BuildPond(root);
    BuildAreas(root, out, watcher);
    BuildCamps(root, out, watcher);
    BuildSlots(root, out);
    BuildPlayer(root, out);
    BuildCameras(root, out);
}

}  // namespace mc

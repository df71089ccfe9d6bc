#include "scenes/game_core_builder.h"

#include <string>

#include "core/steam_achievement_manager.h"
#include "game/game_manager.h"
#include "platform/render/camera.h"
#include "platform/render/follow_camera.h"
#include "platform/render/render.h"
#include "platform/runtime/object.h"
#include "platform/ui/ui_canvas.h"
#include "scenes/animal_prefabs.h"
#include "scenes/game_adopt_ui.h"
#include "scenes/game_area_ui.h"
#include "scenes/game_camp_ui.h"
#include "scenes/game_costume_ui.h"
#include "scenes/game_ui.h"
#include "scenes/game_wallet_ui.h"
#include "scenes/game_world.h"
#include "scenes/localization_builder.h"
#include "scenes/setting_builder.h"
#include "screens/adopt_view.h"
#include "screens/costume_manager.h"
#include "screens/loading_screen.h"
#include "screens/mic_guide_screen.h"
#include "screens/setting_view.h"
#include "screens/tutorial_manager.h"
#include "screens/ui_manager.h"
#include "voice/sound_manager.h"
#include "world/animal_pos.h"
#include "world/animal_prefab_controller.h"
#include "world/area_manager.h"
#include "world/camera_controller.h"
#include "world/camp_manager.h"
#include "world/player.h"

namespace mc {

namespace {

// The scene's single-instance managers are bound to the scene (global false): a
// reload of the game scene builds a fresh set, and Instance() finds it.
template <class T>
T* AddManager(const char* name) {
    // The flag is set after AddComponent, so this relies on the caller's BuildScope: the component
    // wakes later, when global is already false.
    T* manager = GameObject::Create(name)->AddComponent<T>();
    manager->global = false;
    return manager;
}

// Where the slots stand until the world's layout places them: a row along the
// meadow, two units apart.
constexpr float SLOT_SPACING = 2.f;
// Slot i stands at -19 + 2 * i, so the first is at -19 and the fourth at -13.
constexpr float FIRST_SLOT_X = -19.f;

// The first frame shows the player (the game manager's start puts the camera on them): the
// tiles of the backdrop in that view are begun on the rasteriser's thread now, beside the
// rest of the build and the scene's waking. The camera is put there for the look only and
// left as it was; the first frame places it itself.
void BeginFirstView(const GameWorldRefs& world) {
    Camera* cam = world.MainCamera;
    if (!cam || !world.VirtualCamera || !world.Player) return;
    GameObject* obj = cam->Owner();
    const Vector3 was = obj->LocalPosition();
    const float size = cam->OrthographicSize();
    const Vector2 at = world.VirtualCamera->SnappedOn(*world.Player->Owner());
    cam->SetOrthographicSize(world.VirtualCamera->SnappedSize());
    obj->SetPosition({at.x, at.y, obj->Position().z});
    Draw::PrepareFirstView(*cam);
    obj->SetLocalPosition(was);
    cam->SetOrthographicSize(size);
}

}  // namespace

GameCoreObjects BuildGameCore(const GameWorldRefs* world) {
    GameCoreObjects objects;
    // Before every screen, toast and label (the game scene's builder made it already).
    objects.Localization = EnsureLocalizationManager();
    auto* sound = AddManager<SoundManager>("SoundManager");
    sound->SetSFXSourcePoolParent(GameObject::Create("SFXSourcePool"));
    CampManager* camps = AddManager<CampManager>("CampManager");
    objects.Areas = AddManager<AreaManager>("AreaManager");
    AddManager<CostumeManager>("CostumeManager");
    AddManager<TutorialManager>("TutorialManager");
    AddManager<SteamAchievementManager>("SteamAchievementManager");

    if (world != nullptr) {
        objects.Areas->SetBlocks(world->WindIsland.Block, world->DeepCave.Block);
        objects.Player = world->Player;
        objects.Camera = world->CameraController;
        objects.SlotList = world->AnimalPosList;
    } else {
        objects.Areas->SetBlocks(GameObject::Create("Block_WindIsland"),
                                 GameObject::Create("Block_DeepCave"));
        objects.Player = GameObject::Create("Player")->AddComponent<Player>();
        objects.Camera = GameObject::Create("CameraController")->AddComponent<CameraController>();
        objects.Camera->SetVirtualCamera(
            GameObject::Create("VirtualCamera")->AddComponent<FollowCamera>());
        GameObject* slotRoot = GameObject::Create("AnimalSlots");
        for (int i = 0; i < AnimalPos::SLOT_COUNT; ++i) {
            GameObject* slot = GameObject::Create(
                "AnimalPos_" + std::to_string(AnimalPrefabController::FIRST_SLOT_KEY + i),
                slotRoot);
            slot->SetLocalPosition(Vector3(FIRST_SLOT_X + SLOT_SPACING * float(i), 0.f, 0.f));
            objects.SlotList.push_back(slot->AddComponent<AnimalPos>());
        }
    }
    RegisterAnimalPrefabs();
    objects.Slots =
        GameObject::Create("AnimalPrefabController")->AddComponent<AnimalPrefabController>();
    objects.Slots->SetAnimalPosList(objects.SlotList);

    objects.Screens = BuildGameUI();
    objects.UI = objects.Screens.Hub;
    if (world != nullptr && world->VirtualCamera != nullptr) {
        // The camera keeps the camps and figures at the meadow's bottom edge above the bar.
        Weak<UICanvas> canvas = objects.Screens.Canvas->GetComponent<UICanvas>();
        world->VirtualCamera->SetCoveredBottom([canvas](Vector2 screen) {
            const UICanvas* c = canvas.Get();
            return c ? BottomBarCoverPixels(*c, screen) : 0.f;
        });
        BeginFirstView(*world);
    }
    // The sounds are read (a few ms) once the first view's tiles are under way beside them;
    // nothing plays before the scene wakes.
    sound->LoadDefaultClips();
    sound->UseDefaultMusicSource();
    BuildWalletAndFocus(objects.Screens, {objects.Camera, objects.Player, objects.Slots});
    CostumeManager::Instance()->SetReferences(objects.Player, objects.Slots);
    BuildCostumeAndTutorialUI(objects.Screens);
    auto* loading = GameObject::Create("LoadingScreen")->AddComponent<LoadingScreen>();
    objects.Slots->SetPreviewCamera(world ? world->PreviewCamera : nullptr);
    // In front of the book (a re-recording opens over it) and of the unlock view.
    const AdoptUiObjects adopt = BuildAdoptUi(objects.Screens.Screens);
    objects.Adopt = adopt.View;
    objects.UI->SetAdoptView([view = adopt.View](Animal& animal) { view->Show(animal); });
    MicGuideScreen* micGuide = adopt.MicGuide;
    objects.AreaShop =
        BuildGameAreas(world, objects.Screens.Screens, objects.UI, objects.Areas, objects.Camera)
            .Shop;
    objects.CampShop =
        BuildGameCamps(world, objects.Screens.Screens, objects.UI, camps, objects.Camera);
    // The settings, opened by the bar's settings button, in front of every screen.
    SettingView* settings = BuildSettingView(objects.Screens.Screens, SettingPlace::GameScene);
    objects.UI->SetSettingView(
        {[settings] { settings->Show(); }, [settings] { settings->Hide(); }});

    objects.Game = GameObject::Create("GameManager")->AddComponent<GameManager>();
    objects.Game->global = false;
    GameManager::References refs;
    refs.Player = objects.Player;
    refs.CameraController = objects.Camera;
    refs.AnimalPrefabController = objects.Slots;
    refs.UIManager = objects.UI;
    refs.LoadingScreen = loading;
    refs.MicGuideScreen = micGuide;
    refs.AreaManager = objects.Areas;
    objects.Game->SetReferences(refs);
    return objects;
}

}  // namespace mc

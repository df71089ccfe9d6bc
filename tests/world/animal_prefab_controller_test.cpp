/*
 * Exercises AnimalPrefabController against three slot objects and small templates registered in
 * code, so no asset files are needed. Each test starts from a controller that already has its slot
 * list and has been initialised. Tests create an Animal with Make, spawn its figure through the
 * controller, then read the result back from the slot, the figure, its label or the captured log.
 * The animal's ID ties these together, since it selects both the slot and the figure. Covered are
 * failed and repeated spawns, drawing orders, costume voices, muting and the preview camera.
 */
#include "world/animal_prefab_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/animal.h"
#include "core/animal_manager.h"
#include "platform/audio/audio_source_component.h"
#include "platform/audio/audio_system.h"
#include "platform/files/resources.h"
#include "platform/render/camera.h"
#include "platform/render/render_texture.h"
#include "platform/render/sorting_group.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_canvas.h"
#include "platform/runtime/log.h"
#include "tests/support/engine_harness.h"
#include "voice/animal_canvas.h"
#include "voice/animal_prefab.h"
#include "world/animal_pos.h"

namespace mc {
namespace {

// Three slots with drawing-order groups, and a small figure template (figure component,
// voice source, name canvas) registered at "Prefabs/Animals/Chick".
class AnimalPrefabControllerTest : public ::testing::Test {
  protected:
    // Templates are registered before any spawn asks for them by path, and the slot list is handed
    // over before Init. The tests rely on the slots already being reachable by ID when their
    // bodies begin.
    void SetUp() override {
        AudioSystem::Init(false);
        Resources::RegisterPrefab("Prefabs/Animals/Chick", [](GameObject* parent) {
            GameObject* root = GameObject::Create("Chick", parent);
            root->SetLocalPosition({0.f, 0.f, 0.f});
            root->AddComponent<AnimalPrefab>();
            root->AddComponent<AudioSourceComponent>();
            GameObject* label = GameObject::Create("Label", root);
            auto* canvas = label->AddComponent<WorldCanvas>();
            // Just the canvas is wired, which is enough for tests that read the label's drawing
            // order.
            label->AddComponent<AnimalCanvas>()->SetReferences(nullptr, nullptr, nullptr, canvas);
            return root;
        });
        // A template without an AnimalPrefab component: it can be instantiated, but the spawn must
        // still fail.
        Resources::RegisterPrefab("Prefabs/Animals/Stone", [](GameObject* parent) {
            return GameObject::Create("Stone", parent);
        });
        for (int i = 0; i < 3; ++i) {
            GameObject* slot = GameObject::Create("AnimalPos_" + std::to_string(10001 + i));
            slot->SetPosition({float(3 * i), -2.f, 0.f});
            // The third slot gets no group on purpose, for the test of slots lacking one. So
            // groups[i] matches slots[i] for i = 0 and 1, and groups[2] does not exist.
            if (i < 2) groups.push_back(slot->AddComponent<SortingGroup>());
            slots.push_back(slot->AddComponent<AnimalPos>());
        }
        controller = GameObject::Create("Prefabs")->AddComponent<AnimalPrefabController>();
        controller->SetAnimalPosList(slots);
        controller->Init();
    }
    // Fixture members are destroyed after TearDown, so the audio system shuts down while the
    // harness still exists.
    void TearDown() override { AudioSystem::Shutdown(); }

    // Animals are held through unique_ptr so the returned reference, and the pointer a figure
    // keeps to its animal, stay valid when a later call makes the vector grow.
    Animal& Make(int id, std::string prefab = "Prefabs/Animals/Chick", bool collected = true) {
        AnimalData d;
        d.ID = id;
        d.Income = 1;
        d.IncomeInterval = 3;
        d.PrefabPath = std::move(prefab);
        animals.push_back(std::make_unique<Animal>(d, collected, ""));
        return *animals.back();
    }
    static AudioClipPtr Clip(std::string name) { return AudioClip::Create(name, 100, 1, 1000); }
    // Works for figures made from the Chick template, which has a child named "Label"; the lookups
    // are not checked for null.
    static WorldCanvas* LabelOf(AnimalPrefab* figure) {
        return figure->Owner()->Find("Label")->GetComponent<WorldCanvas>();
    }

    test::EngineHarness harness;
    std::vector<AnimalPos*> slots;
    std::vector<SortingGroup*> groups;
    AnimalPrefabController* controller = nullptr;
    std::vector<std::unique_ptr<Animal>> animals;
};

// The expected key goes up by one per entry, so this checks iteration order as well as content:
// key 10002 must hold slots[10002 - 10001], which is slots[1].
TEST_F(AnimalPrefabControllerTest, SlotsAreKeyedFrom10001InListOrder) {
    const auto& dict = controller->GetAnimalPosDict();
    ASSERT_EQ(dict.size(), 3u);
    int key = 10001;
    for (const auto& [id, slot] : dict) {
        EXPECT_EQ(id, key);
        EXPECT_EQ(slot, slots[std::size_t(key - 10001)]);
        ++key;
    }
    EXPECT_EQ(&controller->GetAnimalPosDict(), &dict) << "the live map, not a copy";
    LogCapture log;
    EXPECT_EQ(controller->GetAnimalPos(10002), slots[1]);
    // Three slots end at key 10003, so 10004 is the first ID past the list.
    EXPECT_EQ(controller->GetAnimalPos(10004), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "동물 스폰 위치를 찾을 수 없습니다 : 10004"));
}

// Uses the second slot, at x = 3, so a figure left at the world origin or put in the first slot
// would be noticed.
TEST_F(AnimalPrefabControllerTest, SpawningPutsTheFigureInItsSlotAndWiresIt) {
    LogCapture log;
    Animal& chick = Make(10002);
    chick.SetName("Pip");
    controller->SpawnAnimalPrefab(chick);
    AnimalPrefab* figure = controller->GetAnimalPrefab(10002);
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->Owner()->Parent(), slots[1]->Owner());
    EXPECT_EQ(figure->Owner()->Position(), slots[1]->Owner()->Position());
    EXPECT_TRUE(figure->Owner()->ActiveSelf());
    EXPECT_EQ(figure->Animal(), &chick);
    EXPECT_EQ(slots[1]->CurrentAnimalPrefab(), figure);
    EXPECT_TRUE(slots[1]->IsPickable());
    EXPECT_FALSE(slots[0]->IsPickable()) << "no figure: cannot be picked up";
    std::vector<std::string> steps;
    // rfind with position 0 can match just at the start of the text, so this keeps the spawn step
    // lines and drops other log output.
    for (const LogLine& l : log.Lines())
        if (l.Text.rfind("生成怪物预制体", 0) == 0) steps.push_back(l.Text);
    EXPECT_EQ(steps,
              (std::vector<std::string>{
                  "生成怪物预制体1:Prefabs/Animals/Chick", "生成怪物预制体2:Prefabs/Animals/Chick",
                  "生成怪物预制体3:10002,3", "生成怪物预制体3:AnimalPos_10002", "生成怪物预制体4",
                  "生成怪物预制体5", "生成怪物预制体6"}));
    EXPECT_EQ(controller->GetSpawnedAnimalPrefabList(), (std::vector<AnimalPrefab*>{figure}));

    // The adoption event spawns too.
    AnimalManager::Instance().OnAdoptAnimal.Raise(Make(10001));
    // Nothing here calls SpawnAnimalPrefab for 10001; the figure exists because the controller
    // listens to the manager's event.
    EXPECT_NE(controller->GetAnimalPrefab(10001), nullptr);
    EXPECT_EQ(controller->GetSpawnedAnimalPrefabList().size(), 2u);
}

// Each case stops at a different stage, identified by the last step logged before the error. An ID
// without a slot still gets to step 2, while an unknown path stops at step 1, so the template is
// resolved before the slot is.
TEST_F(AnimalPrefabControllerTest, FailedSpawnsAreLoggedAndLeaveNoFigure) {
    struct Case {
        int Id;
        const char* Prefab;
        const char* LastStep;
    };
    for (Case c :
         {Case{10004, "Prefabs/Animals/Chick", "生成怪物预制体2:Prefabs/Animals/Chick"},
          Case{10001, "Prefabs/Animals/Nothing", "生成怪物预制体1:Prefabs/Animals/Nothing"},
          Case{10003, "Prefabs/Animals/Stone", "生成怪物预制体4"}}) {
        SCOPED_TRACE(c.Prefab);
        // Created anew for each case, so lines from the previous one cannot satisfy the checks.
        LogCapture log;
        controller->SpawnAnimalPrefab(Make(c.Id, c.Prefab));
        std::vector<LogLine> lines = log.Lines();
        // Guards the index below: size() is unsigned, and size() - 2 would wrap round with fewer
        // than two lines.
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2].Text, c.LastStep);
        EXPECT_EQ(lines.back().Level, LogLevel::Error);
        EXPECT_EQ(controller->GetAnimalPrefab(c.Id), nullptr);
    }
    // The Stone case found this slot before failing, yet must not leave it looking occupied.
    EXPECT_FALSE(slots[2]->IsPickable());
}

TEST_F(AnimalPrefabControllerTest, AnAnimalGetsOneFigureOnly) {
    Animal& chick = Make(10001);
    controller->SpawnAnimalPrefab(chick);
    // Capture starts after the first spawn, so the error can come from the second one alone.
    LogCapture log;
    controller->SpawnAnimalPrefab(chick);
    EXPECT_EQ(slots[0]->Owner()->ChildCount(), 1);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "already has its figure"));
}

TEST_F(AnimalPrefabControllerTest, DrawingOrdersRestHoldAndFollowTheLabel) {
    controller->SpawnAnimalPrefab(Make(10001));
    AnimalPrefab* figure = controller->GetAnimalPrefab(10001);
    AnimalPos* slot = slots[0];
    // Resting at 1 rather than 0 gives the later release something to prove: an order simply reset
    // to 0 would fail there.
    slot->SetPlaceUpperGround();
    EXPECT_EQ(slot->GetCurrentSortingOrder(), 1);
    EXPECT_EQ(groups[0]->SortingOrder(), 1);
    EXPECT_EQ(LabelOf(figure)->SortingOrder(), 1);
    slot->SetPickState();
    EXPECT_EQ(groups[0]->SortingOrder(), 1000);
    EXPECT_EQ(slot->GetCurrentSortingOrder(), 1) << "held: the resting order is kept";
    slot->SetUnpickState();
    EXPECT_EQ(groups[0]->SortingOrder(), 1) << "returned without a drop: back to 1, not 0";
    slot->SetPlaceLowerGround();
    EXPECT_EQ(groups[0]->SortingOrder(), 0);
    EXPECT_EQ(LabelOf(figure)->SortingOrder(), 0);
}

TEST_F(AnimalPrefabControllerTest, ASlotWithoutAGroupStillStoresItsOrder) {
    controller->SpawnAnimalPrefab(Make(10003));
    AnimalPrefab* figure = controller->GetAnimalPrefab(10003);
    // Opened after the spawn, so the warning must come from the placing call.
    LogCapture log;
    slots[2]->SetPlaceUpperGround();
    EXPECT_EQ(slots[2]->GetCurrentSortingOrder(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "SortingGroup component not found on AnimalPos_10003. Cannot set "
                             "sorting order."));
    EXPECT_EQ(LabelOf(figure)->SortingOrder(), 1) << "the label follows even without a group";
    slots[2]->SetPickState();  // nothing to raise: nothing happens
    // A group added later is found by the next operation.
    auto* late = slots[2]->Owner()->AddComponent<SortingGroup>();
    slots[2]->SetPickState();
    EXPECT_EQ(late->SortingOrder(), 1000);
}

TEST_F(AnimalPrefabControllerTest, ASlotRestoredOntoTheUpperGroundGivesItsOrderToTheNewLabel) {
    // Set before the figure exists, so the spawn itself must pass the stored order on to the new
    // label.
    slots[1]->SetCurrentSortingOrder(1);
    controller->SpawnAnimalPrefab(Make(10002));
    EXPECT_EQ(LabelOf(controller->GetAnimalPrefab(10002))->SortingOrder(), 1);
    EXPECT_EQ(groups[1]->SortingOrder(), 1);
}

TEST_F(AnimalPrefabControllerTest, CostumeVoiceGoesToCollectedFiguresAndComesOff) {
    Animal& a = Make(10001);
    Animal& b = Make(10002);
    controller->SpawnAnimalPrefab(a);
    controller->SpawnAnimalPrefab(b);
    // Cleared after spawning: the collected flag has to be read when the voice is handed out, not
    // remembered from the spawn.
    b.SetIsCollected(false);
    AudioClipPtr costume = Clip("Costume");
    controller->SetAllCostumeVoice(costume);
    EXPECT_EQ(controller->GetAnimalPrefab(10001)->CostumeVoiceClip(), costume);
    EXPECT_TRUE(controller->GetAnimalPrefab(10001)->IsApplyCostumeVoiceClip());
    EXPECT_FALSE(controller->GetAnimalPrefab(10002)->IsApplyCostumeVoiceClip());
    LogCapture log;
    // A null clip is refused with an error and changes nothing; taking the costume voice off needs
    // ResetAllCostumeVoice.
    controller->SetAllCostumeVoice(nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "코스튬 울음소리 클립이 없습니다"));
    EXPECT_EQ(controller->GetAnimalPrefab(10001)->CostumeVoiceClip(), costume) << "kept";
    controller->ResetAllCostumeVoice();
    for (AnimalPrefab* f : controller->GetSpawnedAnimalPrefabList()) {
        EXPECT_FALSE(f->IsApplyCostumeVoiceClip());
        EXPECT_EQ(f->CostumeVoiceClip(), nullptr);
    }
}

TEST_F(AnimalPrefabControllerTest, MuteReachesEveryFigure) {
    controller->SpawnAnimalPrefab(Make(10001));
    controller->SpawnAnimalPrefab(Make(10002));
    // The animal passed in is 10001, one of the two spawned, and its own figure is expected to be
    // muted too.
    controller->SetMute_AllAnimalPrefabs(animals[0].get());
    for (AnimalPrefab* f : controller->GetSpawnedAnimalPrefabList())
        EXPECT_TRUE(f->GetAudioSource()->Mute());
    controller->SetUnmute_AllAnimalPrefabs();
    for (AnimalPrefab* f : controller->GetSpawnedAnimalPrefabList())
        EXPECT_FALSE(f->GetAudioSource()->Mute());
}

TEST_F(AnimalPrefabControllerTest, PreviewCameraStandsInFrontOfTheSlot) {
    EXPECT_EQ(controller->PreviewTexture(), nullptr);
    GameObject* camObj = GameObject::Create("PreviewCamera");
    // Far from all the slots, so a camera that never moved cannot pass the position checks.
    camObj->SetPosition({50.f, 50.f, -1.f});
    Camera* preview = camObj->AddComponent<Camera>();
    preview->SetTargetTexture(RenderTexture::Create(64, 64));
    preview->SetEnabled(false);
    controller->SetPreviewCamera(preview);
    EXPECT_EQ(controller->PreviewTexture(), preview->TargetTexture());

    const Vector3 offset = AnimalPrefabController::PREVIEW_CAMERA_OFFSET;
    EXPECT_EQ(offset.x, 0.f);
    EXPECT_EQ(offset.z, -1.f) << "one unit toward the viewer";
    // No figure was spawned for 10003; focusing needs just its slot, which SetUp placed at x = 3 *
    // 2 = 6, y = -2.
    controller->PreviewCameraFocus_ToAnimalSpawnPos(Make(10003));
    EXPECT_EQ(camObj->Position(), Vector3(6.f, -2.f, 0.f) + offset);
    slots[2]->Owner()->SetPosition({-4.f, 1.f, 0.f});  // moved by the player
    // Still the 10003 animal, the last one made. The slot's position must be read afresh on each
    // call, not taken from where it stood at start.
    controller->PreviewCameraFocus_ToAnimalSpawnPos(*animals.back());
    EXPECT_EQ(camObj->Position(), Vector3(-4.f, 1.f, 0.f) + offset);
    // Switched on here so that EndPreview turning it off can be observed.
    preview->SetEnabled(true);  // the adoption screen lets it draw

    LogCapture log;
    controller->PreviewCameraFocus_ToAnimalSpawnPos(Make(10009));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "동물 스폰 위치를 찾을 수 없습니다 : 10009"));
    EXPECT_EQ(camObj->Position(), Vector3(-4.f, 1.f, 0.f) + offset) << "the camera stays";
    controller->EndPreview();
    EXPECT_FALSE(preview->Enabled());
}

}  // namespace
}  // namespace mc

/*
 * Checks what the world camera follows: the player by default, and an animal, an area or a camp
 * for a limited time. Most tests share a small hand-built scene in which the controller steers a
 * virtual camera, which in turn moves the main one. Game time advances only when the harness
 * steps, and the focus events are logged by name, so a test can pin down both their order and the
 * moment the camera returns. The last test builds its own scene with real slots and relies on the
 * figure lookup that Init installs.
 */
#include "world/camera_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/animal.h"
#include "core/localization_manager.h"
#include "platform/files/resources.h"
#include "platform/render/camera.h"
#include "platform/render/follow_camera.h"
#include "platform/runtime/log.h"
#include "tests/core/core_test_support.h"
#include "tests/support/engine_harness.h"
#include "voice/animal_prefab.h"
#include "world/animal_pos.h"
#include "world/animal_prefab_controller.h"
#include "world/player.h"

namespace mc {
namespace {

// The world camera as the game scene sets it up: a main camera, the virtual camera steering
// it, the controller, the player and one figure.
class CameraControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject* camObj = GameObject::Create("Main Camera");
        camObj->SetPosition({0.f, 0.f, -10.f});
        camera = camObj->AddComponent<Camera>();
        camera->SetMain();
        follow = GameObject::Create("Virtual Camera")->AddComponent<FollowCamera>();
        // Without damping the camera reaches its target within one frame, which is why the tests
        // compare positions after a single step.
        follow->SetDamping({0.f, 0.f});

        GameObject* playerObj = GameObject::Create("Player");
        playerObj->SetPosition({-4.f, -2.f});
        player = playerObj->AddComponent<Player>();

        // Player, figure and area stand far apart, so the camera's position also tells which of
        // them it is on.
        figure = GameObject::Create("Figure_10003");
        figure->SetPosition({9.f, 1.f});
        figurePrefab = figure->AddComponent<AnimalPrefab>();
        area = GameObject::Create("Block_WindIsland");
        area->SetPosition({25.f, 5.f});

        controller = GameObject::Create("CameraController")->AddComponent<CameraController>();
        controller->SetVirtualCamera(follow);
        // Answers for the one figure built above; another id gives null, as for an animal that
        // isn't in the world. It is set before Init, which supplies a lookup of its own when there
        // is none, as the last test shows.
        controller->OnGetAnimalPrefab = [this](int id) {
            return id == 10003 ? figurePrefab : nullptr;
        };
        controller->Init(player);
        controller->FocusOnPlayer();

        // Subscribes after the first FocusOnPlayer, so the log holds only what a test itself sets
        // off. The pointer e is captured by copy, because the loop variable is gone by the time an
        // event fires.
        for (auto* e : {&controller->OnStartFocusOnAnimal, &controller->OnEndFocusOnAnimal,
                        &controller->OnStartFocusOnArea, &controller->OnEndFocusOnArea,
                        &controller->OnStartFocusOnCamp, &controller->OnEndFocusOnCamp}) {
            subs.push_back(e->Subscribe([this, e] { events.push_back(NameOf(e)); }));
        }
    }

    // The handlers get no arguments, so an event is recognised by its address. What matches none
    // of the first five is taken for the end of the camp look, so a seventh event would need its
    // own line here.
    std::string NameOf(Event<>* e) const {
        if (e == &controller->OnStartFocusOnAnimal) return "StartAnimal";
        if (e == &controller->OnEndFocusOnAnimal) return "EndAnimal";
        if (e == &controller->OnStartFocusOnArea) return "StartArea";
        if (e == &controller->OnEndFocusOnArea) return "EndArea";
        if (e == &controller->OnStartFocusOnCamp) return "StartCamp";
        return "EndCamp";
    }

    // Only the ID is filled in, since the fixture's lookup goes by nothing else.
    static AnimalData Row(int id) {
        AnimalData d;
        d.ID = id;
        return d;
    }

    // Steps 0.1 s frames until `seconds` of game time have passed since the last call.
    void Wait(float seconds) { harness.Step(int(seconds * 10.f + 0.5f), 0.1f); }

    test::EngineHarness harness;
    Camera* camera = nullptr;
    FollowCamera* follow = nullptr;
    Player* player = nullptr;
    GameObject* figure = nullptr;
    AnimalPrefab* figurePrefab = nullptr;
    GameObject* area = nullptr;
    CameraController* controller = nullptr;
    // Keeps the handles for the length of the test. Members are destroyed in reverse order, so
    // these go before the controller's harness does.
    std::vector<Subscription> subs;
    std::vector<std::string> events;
};

// Covers the whole chain from controller to virtual camera to main camera. The player is moved
// after the first check to show that the target is followed live and its position isn't just taken
// once.
TEST_F(CameraControllerTest, FollowsThePlayerAtOrthographicSizeSeven) {
    EXPECT_EQ(follow->Follow(), player->Owner());
    EXPECT_EQ(controller->FollowTarget(), player->Owner());
    harness.Step(1);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 7.f);
    EXPECT_NEAR(camera->Owner()->Position().x, -4.f, 1e-4f);
    EXPECT_NEAR(camera->Owner()->Position().y, -2.f, 1e-4f);

    player->Owner()->SetPosition({3.f, -5.f});
    harness.Step(1);
    EXPECT_NEAR(camera->Owner()->Position().x, 3.f, 1e-4f);
}

// The figure stands at y = 1 and the pivot 0.8 above it, so the camera must end at 1.8; a result
// of 1 would mean it followed the figure's root. The pivot has to exist before Init, which looks
// for it. Unlike the timed looks, this focus also changes the size, from 7 to 3.
TEST_F(CameraControllerTest, FocusOnAnimalClosesInOnTheFocusPivot) {
    GameObject* pivot = GameObject::Create("FocusPivot", figure);
    pivot->SetLocalPosition({0.f, 0.8f});
    Animal animal(Row(10003), true, "");
    figurePrefab->Init(animal);  // the figure finds its pivot
    controller->FocusOnAnimal(figurePrefab);
    harness.Step(1);
    EXPECT_EQ(follow->Follow(), pivot);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 3.f);
    EXPECT_NEAR(camera->Owner()->Position().y, 1.8f, 1e-4f);
}

// Follows the guide along its timeline: the figure at once, the player again at about 3 s, and the
// hint up to a second later. The checks in between make sure that neither the return nor the hint
// comes early.
TEST_F(CameraControllerTest, TheGuideShowsTheNewAnimalThenComesBackAndHintsOnce) {
    Animal animal(Row(10003), true, "");
    // The placing hint is a toast in the player's language.
    auto* texts = GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
    // The key and its texts share index 0 in the three lists. With English as the current
    // language, the toast has to carry the English text, which is what the counter below compares.
    texts->KeyLocal = {"TOAST_GUIDEPLACE"};
    texts->ENLocal = {"Drag an animal to move it."};
    texts->CNLocal = {"拖动小动物来移动它。"};
    texts->currentLanguage = LocalizationManager::MyLanguage::English;
    test::RecordingHooks hooks;
    // Counts exact matches by adding the result of each comparison, 1 or 0, so a repeated hint
    // would show up as 2.
    auto hints = [&hooks] {
        int n = 0;
        for (const std::string& c : hooks.Calls) n += c == "toast Drag an animal to move it.";
        return n;
    };
    controller->GuideToAnimalPos(animal);
    EXPECT_EQ(events, (std::vector<std::string>{"StartAnimal"}));
    // No FocusPivot was made in this test, so the figure's own object is followed.
    EXPECT_EQ(follow->Follow(), figure);

    // 29 frames of 0.1 s, followed by 2 more: the return is caught between 2.9 and 3.1 s, which
    // leaves a frame on either side for rounding in the summed time.
    Wait(2.9f);
    EXPECT_EQ(follow->Follow(), figure);
    Wait(0.2f);  // 3.1 s
    EXPECT_EQ(follow->Follow(), player->Owner());
    EXPECT_EQ(events, (std::vector<std::string>{"StartAnimal", "EndAnimal"}));
    EXPECT_FALSE(controller->IsShowMovingGuide());
    EXPECT_EQ(hints(), 0);
    Wait(1.f);  // 4.1 s: the hint
    EXPECT_TRUE(controller->IsShowMovingGuide());
    EXPECT_EQ(hints(), 1);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 7.f) << "the looks never change the size";

    // A second guide in the same run comes back without a hint.
    controller->GuideToAnimalPos(animal);
    // 42 frames run past the point where the first guide gave its hint, so a second one would have
    // been counted. The four events are a start and an end for each guide.
    Wait(4.2f);
    EXPECT_EQ(follow->Follow(), player->Owner());
    EXPECT_EQ(events.size(), 4u);
    EXPECT_EQ(hints(), 1) << "the placing hint comes once a run";
}

// With the lookup removed the guide has no figure and clears the follow target. The camera must
// then stay put while the player walks off, and the timer must still bring it back.
TEST_F(CameraControllerTest, WithNobodyAnsweringTheGuideHoldsTheCameraStill) {
    controller->OnGetAnimalPrefab = nullptr;
    Animal animal(Row(10003), true, "");
    // Lets the camera settle on the player first, so that `before` is the place it has to hold.
    harness.Step(1);
    const Vector3 before = camera->Owner()->Position();
    controller->GuideToAnimalPos(animal);
    EXPECT_EQ(follow->Follow(), nullptr);
    player->Owner()->SetPosition({10.f, 0.f});
    Wait(1.f);
    EXPECT_NEAR(camera->Owner()->Position().x, before.x, 1e-4f);
    // Together with the first second this makes 3.5 s since the guide began, past its return.
    Wait(2.5f);
    EXPECT_EQ(follow->Follow(), player->Owner());
}

// Two looks overlap, each with its own timer: the guide runs from 0 to 3 s, the area look from 2
// to 5 s. A new look takes over the target but doesn't cancel the older timer, so the area is
// shown for only about one second.
TEST_F(CameraControllerTest, AnAreaLookDuringTheGuideIsCutShortByTheGuidesReturn) {
    Animal animal(Row(10003), true, "");
    controller->GuideToAnimalPos(animal);
    Wait(2.f);
    controller->StartFocusOnArea(area);
    EXPECT_EQ(follow->Follow(), area);
    Wait(1.1f);  // 3.1 s: the guide goes back to the player
    EXPECT_EQ(follow->Follow(), player->Owner());
    EXPECT_EQ(events, (std::vector<std::string>{"StartAnimal", "StartArea", "EndAnimal"}));
    // The player is already being followed here, so the area's return would change nothing
    // visible. Setting the target by hand makes that second return show.
    follow->SetFollow(area);  // whoever follows meanwhile,
    Wait(2.f);                // 5.1 s: the area's own return sets the player again
    EXPECT_EQ(follow->Follow(), player->Owner());
    EXPECT_EQ(events.back(), "EndArea");
}

// The camp is switched off before the look begins: the camera needs only its position, not an
// active object.
TEST_F(CameraControllerTest, CampLookEvenOnAnInactiveObjectReturnsAfterThreeSeconds) {
    GameObject* camp = GameObject::Create("JungleCamp");
    camp->SetPosition({-12.f, -6.f});
    camp->SetActive(false);
    controller->StartFocusOnCamp(camp);
    // This frame already uses 0.1 s, so the Wait(3.f) below ends at 3.1 s, just after the return.
    harness.Step(1, 0.1f);
    EXPECT_EQ(follow->Follow(), camp);
    EXPECT_NEAR(camera->Owner()->Position().x, -12.f, 1e-4f);
    Wait(3.f);
    EXPECT_EQ(follow->Follow(), player->Owner());
    EXPECT_EQ(events, (std::vector<std::string>{"StartCamp", "EndCamp"}));
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 7.f);
}

// Stands outside the fixture because the fixture sets its own OnGetAnimalPrefab. Here it is left
// empty, so that Init has to install a lookup that finds figures spawned into the slots.
TEST(CameraControllerInitTest, WithoutAnAnswerTheGuideShowsTheFigureInItsSlot) {
    test::EngineHarness harness;
    // Registered under the path that the animal's row names further down. The builder adds the
    // pivot as a child, so the spawned figure brings its focus point along.
    Resources::RegisterPrefab("Prefabs/Animals/Duck", [](GameObject* parent) {
        GameObject* duck = GameObject::Create("Duck", parent);
        duck->AddComponent<AnimalPrefab>();
        GameObject::Create("FocusPivot", duck)->SetLocalPosition({0.f, 0.7f});
        return duck;
    });
    // The slots are named for the ids 10001 to 10003 and stand 4 apart, so 10003 belongs to
    // slots[2], at x = 8.
    std::vector<AnimalPos*> slots;
    for (int i = 0; i < 3; ++i) {
        GameObject* slot = GameObject::Create("AnimalPos_" + std::to_string(10001 + i));
        slot->SetPosition({float(4 * i), 0.f});
        slots.push_back(slot->AddComponent<AnimalPos>());
    }
    auto* prefabs = GameObject::Create("Prefabs")->AddComponent<AnimalPrefabController>();
    prefabs->SetAnimalPosList(slots);
    prefabs->Init();
    auto* follow = GameObject::Create("Virtual Camera")->AddComponent<FollowCamera>();
    auto* player = GameObject::Create("Player")->AddComponent<Player>();
    auto* controller = GameObject::Create("CameraController")->AddComponent<CameraController>();
    controller->SetVirtualCamera(follow);
    controller->Init(player);
    // Stops the test if Init installed nothing, as the next line calls the lookup.
    ASSERT_TRUE(controller->OnGetAnimalPrefab);
    EXPECT_EQ(controller->OnGetAnimalPrefab(10003), nullptr) << "nothing spawned yet";

    AnimalData row;
    row.ID = 10003;
    row.PrefabPath = "Prefabs/Animals/Duck";
    Animal duck(row, true, "");
    prefabs->SpawnAnimalPrefab(duck);
    // Spawning puts the figure under its slot, so finding it below slots[2] also shows that the id
    // chose the right slot.
    GameObject* pivot = slots[2]->Owner()->Find("Duck/FocusPivot");
    ASSERT_NE(pivot, nullptr);
    controller->GuideToAnimalPos(duck);
    EXPECT_EQ(follow->Follow(), pivot) << "the guide looks at the new figure's focus point";
    // 3.1 s in 0.1 s frames, just past the end of the look.
    harness.Step(31, 0.1f);
    EXPECT_EQ(follow->Follow(), player->Owner());
}

}  // namespace
}  // namespace mc

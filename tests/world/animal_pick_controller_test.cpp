#include "world/animal_pick_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/sound_types.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/render/sorting_group.h"
#include "platform/runtime/log.h"
#include "tests/core/core_test_support.h"
#include "tests/support/engine_harness.h"
#include "voice/animal_prefab.h"
#include "world/animal_pos.h"

namespace mc {
namespace {

// A small world seen by a main camera at the origin (half height 5 units):
//   forbidden ground ("BGCollider") x -5..-1, y -2..2, with raised ground ("UpperGround")
//   x -2.75..-1.25, y -0.75..0.75 on top of it; raised ground alone around (3, 2); empty
//   world elsewhere. Two slots with figures (at (0, -3) and (5, -3)) and one without (at
//   (6, 3)), each with a drawing-order group and a press area covering its figure.
class AnimalPickControllerTest : public ::testing::Test {
  protected:
    static constexpr Vector2 OVER_BG{-4.5f, 0.f};
    static constexpr Vector2 OVER_UPPER_ON_BG{-2.f, 0.f};
    static constexpr Vector2 OVER_UPPER{3.f, 2.f};
    static constexpr Vector2 OVER_NOTHING{2.f, -3.5f};

    void SetUp() override {
        Log::SetQuiet(true);
        harness.LoadScene(1, [this] { Build(); });
        harness.Step(2);
        Log::SetQuiet(false);
    }
    void TearDown() override { Input::ResetForTests(); }

    static void Ground(const char* layer, Vector2 centre, Vector2 size) {
        GameObject* obj = GameObject::Create(layer);
        obj->SetLayer(layer);
        obj->SetPosition({centre.x, centre.y, 0.f});
        auto* box = obj->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        box->SetIsTrigger(true);
    }
    AnimalPos* Slot(const std::string& name, Vector2 at, bool withFigure) {
        GameObject* slot = GameObject::Create(name);
        slot->SetLayer("AnimalSlot");
        slot->SetPosition({at.x, at.y, 0.f});
        slot->AddComponent<SortingGroup>();
        auto* press = slot->AddComponent<BoxCollider2D>();
        press->SetSize({1.5f, 1.7f});
        press->SetOffset({0.f, 0.85f});
        press->SetIsTrigger(true);
        auto* pos = slot->AddComponent<AnimalPos>();
        if (withFigure) {
            GameObject* figure = GameObject::Create("Figure", slot);
            pos->SetCurrentAnimalPrefab(figure->AddComponent<AnimalPrefab>());
        }
        return pos;
    }
    void Build() {
        GameObject* camObj = GameObject::Create("Main Camera");
        camObj->SetPosition({0.f, 0.f, -10.f});
        camera = camObj->AddComponent<Camera>();
        camera->SetOrthographicSize(5.f);
        camera->SetMain();
        Ground("BGCollider", {-3.f, 0.f}, {4.f, 4.f});
        Ground("UpperGround", {-2.f, 0.f}, {1.5f, 1.5f});
        Ground("UpperGround", {3.f, 2.f}, {1.5f, 1.5f});
        first = Slot("AnimalPos_10001", {0.f, -3.f}, true);
        second = Slot("AnimalPos_10002", {5.f, -3.f}, true);
        empty = Slot("AnimalPos_10003", {6.f, 3.f}, false);
        auto* obj = GameObject::Create("AnimalPickController");
        picker = obj->AddComponent<AnimalPickController>();
        picker->global = false;
    }

    Vector2 ScreenOf(Vector2 world) const {
        return camera->WorldToScreenPoint({world.x, world.y, 0.f});
    }
    Vector2 PressPointOf(const AnimalPos* slot) const {
        const Vector3 p = slot->Owner()->Position();
        return {p.x, p.y + 0.5f};
    }
    // One frame with the pointer at a world point.
    void MoveTo(Vector2 world) {
        Input::SimulatePointerMove(ScreenOf(world));
        harness.Step();
    }
    void Press(Vector2 world) {
        Input::SimulatePointerMove(ScreenOf(world));
        Input::SimulatePointerDown();
        harness.Step();
    }
    void Release(Vector2 world) {
        Input::SimulatePointerMove(ScreenOf(world));
        Input::SimulatePointerUp();
        harness.Step();
    }
    // Press on the slot's figure, drag to `to` over a few frames, let go there.
    void Drag(AnimalPos* slot, Vector2 to) {
        const Vector2 from = PressPointOf(slot);
        Press(from);
        for (float t : {0.25f, 0.5f, 0.75f, 1.f}) MoveTo(from + (to - from) * t);
        Release(to);
    }
    int Order(const AnimalPos* slot) const {
        return slot->Owner()->GetComponent<SortingGroup>()->SortingOrder();
    }
    Vector2 At(const AnimalPos* slot) const { return slot->Owner()->Position().XY(); }
    int CountOf(const std::string& call) const {
        return int(std::count(hooks.Calls.begin(), hooks.Calls.end(), call));
    }
    int Toasts() const {
        return int(std::count_if(hooks.Calls.begin(), hooks.Calls.end(),
                                 [](const std::string& c) { return c.rfind("toast", 0) == 0; }));
    }
    static std::string Sfx(SFXType type) { return "sfx " + std::to_string(int(type)); }

    test::EngineHarness harness;
    test::RecordingHooks hooks;
    Camera* camera = nullptr;
    AnimalPos* first = nullptr;
    AnimalPos* second = nullptr;
    AnimalPos* empty = nullptr;
    AnimalPickController* picker = nullptr;
};

// The three ground tests, each through a whole drag with the mouse.
TEST_F(AnimalPickControllerTest, DropsByTheGroundUnderThePointer) {
    struct Case {
        const char* Name;
        Vector2 Where;
        int RestingOrder;
    };
    for (const Case& c :
         {Case{"raised ground over forbidden ground", OVER_UPPER_ON_BG, 1},
          Case{"raised ground alone", OVER_UPPER, 1}, Case{"empty world", OVER_NOTHING, 0}}) {
        SCOPED_TRACE(c.Name);
        hooks.Calls.clear();
        Drag(first, c.Where);
        EXPECT_FALSE(picker->IsHolding());
        EXPECT_NEAR(At(first).x, c.Where.x, 0.05f);
        EXPECT_NEAR(At(first).y, c.Where.y, 0.05f);
        EXPECT_EQ(first->GetCurrentSortingOrder(), c.RestingOrder);
        EXPECT_EQ(Order(first), c.RestingOrder);
        EXPECT_EQ(CountOf(Sfx(SFXType::SFX_BTNCommon_Up)), 1);
        EXPECT_EQ(CountOf(Sfx(SFXType::SFX_BTNCommon_Down)), 1);
        EXPECT_EQ(CountOf("save light"), 1) << "every finished drop saves the save file";
        EXPECT_EQ(Toasts(), 0);
        // Back to the start for the next case.
        Drag(first, {0.f, -3.f});
    }
}

TEST_F(AnimalPickControllerTest, GroundTestsLookAtEveryColliderUnderThePointer) {
    struct Case {
        Vector2 Where;
        bool OverBG;
        bool OverUpper;
    };
    for (const Case& c : {Case{OVER_BG, true, false}, Case{OVER_UPPER_ON_BG, false, true},
                          Case{OVER_UPPER, false, true}, Case{OVER_NOTHING, false, false}}) {
        MoveTo(c.Where);
        EXPECT_EQ(picker->IsMouseOverBGCollider(), c.OverBG) << c.Where.x << "," << c.Where.y;
        EXPECT_EQ(picker->IsMouseOverUpperGround(), c.OverUpper) << c.Where.x << "," << c.Where.y;
    }
}

TEST_F(AnimalPickControllerTest, ARefusedDropWaitsHeldAndToastsOncePerRefusal) {
    Drag(first, OVER_BG);
    EXPECT_TRUE(picker->IsHolding());
    EXPECT_EQ(Order(first), AnimalPos::HELD_ORDER);
    EXPECT_NEAR(At(first).x, OVER_BG.x, 0.05f) << "it stays where it was let go";
    // Frames pass with nothing touching, and the mouse wanders over ground that would take
    // the figure: it keeps waiting where it was refused, and the toast is not repeated.
    for (int i = 0; i < 10; ++i) MoveTo(i % 2 ? OVER_NOTHING : OVER_BG);
    EXPECT_TRUE(picker->IsHolding());
    EXPECT_NEAR(At(first).x, OVER_BG.x, 0.05f);
    EXPECT_EQ(Toasts(), 1);
    EXPECT_EQ(CountOf("save light"), 0);
    EXPECT_EQ(CountOf(Sfx(SFXType::SFX_BTNCommon_Down)), 0);

    // A new touch anywhere brings it under the pointer; a second refusal toasts again.
    Press(OVER_NOTHING);
    MoveTo(OVER_NOTHING);
    EXPECT_NEAR(At(first).x, OVER_NOTHING.x, 0.05f);
    MoveTo({-4.f, 1.f});
    Release({-4.f, 1.f});
    harness.Step(3);
    EXPECT_TRUE(picker->IsHolding());
    EXPECT_EQ(Toasts(), 2);

    // And a touch that ends over empty world drops it there, at order 0, and saves.
    Press(OVER_NOTHING);
    Release(OVER_NOTHING);
    EXPECT_FALSE(picker->IsHolding());
    EXPECT_EQ(Order(first), 0);
    EXPECT_EQ(CountOf("save light"), 1);
}

TEST_F(AnimalPickControllerTest, DraggingOutOfTheWindowPutsTheSlotBackWithItsOrder) {
    Drag(first, OVER_UPPER);  // resting order 1 now
    ASSERT_EQ(first->GetCurrentSortingOrder(), 1);
    hooks.Calls.clear();
    const Vector2 start = At(first);
    Press(PressPointOf(first));
    MoveTo(OVER_NOTHING);
    EXPECT_TRUE(picker->IsHolding());
    // The edges count as inside; one pixel beyond is outside.
    Input::SimulatePointerMove({float(Screen::Width()), float(Screen::Height())});
    harness.Step();
    EXPECT_TRUE(picker->IsHolding()) << "the edge is inside";
    Input::SimulatePointerMove({float(Screen::Width()) + 1.f, 100.f});
    harness.Step();
    EXPECT_FALSE(picker->IsHolding());
    EXPECT_NEAR(At(first).x, start.x, 1e-4f);
    EXPECT_NEAR(At(first).y, start.y, 1e-4f);
    EXPECT_EQ(Order(first), 1) << "the resting order from before the pick";
    EXPECT_EQ(CountOf(Sfx(SFXType::SFX_BTNCommon_Down)), 1);
    EXPECT_EQ(CountOf("save light"), 1);
    Input::SimulatePointerUp();
    harness.Step(2);
    EXPECT_EQ(CountOf("save light"), 1) << "letting go afterwards drops nothing";
}

TEST_F(AnimalPickControllerTest, AHeldMouseButtonDragsLikeAFinger) {
    Press(PressPointOf(first));
    EXPECT_TRUE(picker->IsHolding());
    EXPECT_EQ(picker->PickedAnimalPos(), first);
    EXPECT_EQ(Order(first), AnimalPos::HELD_ORDER);
    // Frames go by with the button held: the figure follows and is not dropped.
    for (Vector2 p : {Vector2{1.f, -2.f}, Vector2{2.f, -1.f}, Vector2{2.5f, -0.5f}}) {
        MoveTo(p);
        EXPECT_TRUE(picker->IsHolding());
        EXPECT_NEAR(At(first).x, p.x, 0.05f);
        EXPECT_NEAR(At(first).y, p.y, 0.05f);
    }
    harness.Step(5);
    EXPECT_TRUE(picker->IsHolding()) << "still held while the button is down";
    EXPECT_EQ(CountOf("save light"), 0);
    Release({2.5f, -0.5f});
    EXPECT_FALSE(picker->IsHolding());
    EXPECT_EQ(Order(first), 0);
}

TEST_F(AnimalPickControllerTest, PressesThatPickNothing) {
    // A slot without a figure: nothing held, no sound.
    Press(PressPointOf(empty));
    EXPECT_FALSE(picker->IsHolding());
    Release(PressPointOf(empty));
    EXPECT_TRUE(hooks.Calls.empty());

    // A second slot while one is held is ignored.
    Press(PressPointOf(first));
    ASSERT_EQ(picker->PickedAnimalPos(), first);
    picker->OnPickAnimalSpawnPos(second);
    EXPECT_EQ(picker->PickedAnimalPos(), first);
    EXPECT_EQ(Order(second), 0);
    EXPECT_EQ(CountOf(Sfx(SFXType::SFX_BTNCommon_Up)), 1);
}

TEST_F(AnimalPickControllerTest, RaisesItsEventsAndLogsThePick) {
    int starts = 0, ends = 0;
    Subscription s = picker->OnPickStartAnimalSpawnPos.Subscribe([&] { ++starts; });
    Subscription e = picker->OnPickEndAnimalSpawnPos.Subscribe([&] { ++ends; });
    LogCapture log;
    Press(PressPointOf(second));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "OnPickAnimalSpawnPos: AnimalPos_10002"));
    Release(PressPointOf(second));
    EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace mc

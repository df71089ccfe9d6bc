/*
 * Checks the focus overlay together with the tracker that feeds it. The fixture spawns figures
 * into three slots; on a harness step the tracker picks a figure near the player, and its change
 * event is wired to the view's SetFocusableAnimal. The view in turn reports through its show and
 * hide events, which the fixture records as strings for the tests to compare. Some tests set the
 * animal by hand and look at the view alone, others move the player and step a frame to let the
 * tracker decide.
 */
#include "world/focus_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/animal.h"
#include "platform/audio/audio_system.h"
#include "platform/files/resources.h"
#include "platform/input/input.h"
#include "platform/ui/ui_system.h"
#include "tests/support/engine_harness.h"
#include "voice/animal_prefab.h"
#include "world/animal_pos.h"
#include "world/animal_prefab_controller.h"
#include "world/focusable_animal_tracker.h"
#include "world/player.h"

namespace mc {
namespace {

// The overlay, a character, three slots along the meadow (x = 0, 4, 8) and the tracker.
class FocusViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AudioSystem::Init(false);
        UI::EnsureSystem();
        // The path must match the PrefabPath that Adopt writes, since the figure is built from
        // this factory when it is spawned.
        Resources::RegisterPrefab("Prefabs/Animals/Chick", [](GameObject* parent) {
            GameObject* o = GameObject::Create("Chick", parent);
            o->AddComponent<AnimalPrefab>();
            return o;
        });
        view = GameObject::Create("FocusView")->AddComponent<FocusView>();
        view->Owner()->SetActive(false);
        // A show event without an animal is recorded under another name, so it cannot pass for a
        // proper "Show" in the comparisons.
        subs.push_back(view->OnShowFocusView.Subscribe(
            [this](AnimalPrefab* a) { events.push_back(a ? "Show" : "Show(none)"); }));
        subs.push_back(view->OnHideFocusView.Subscribe([this] { events.push_back("Hide"); }));

        player = GameObject::Create("Player")->AddComponent<Player>();
        std::vector<AnimalPos*> slots;
        for (int i = 0; i < 3; ++i) {
            // The slot names end in 10001 to 10003, and the tests expect a figure in the slot of
            // its own ID: 10002 stands at x = 4.
            GameObject* slot = GameObject::Create("AnimalPos_" + std::to_string(10001 + i));
            slot->SetPosition({4.f * float(i), 0.f, 0.f});
            slots.push_back(slot->AddComponent<AnimalPos>());
        }
        figures = GameObject::Create("Prefabs")->AddComponent<AnimalPrefabController>();
        figures->SetAnimalPosList(slots);
        figures->Init();
        tracker = GameObject::Create("Tracker")->AddComponent<FocusableAnimalTracker>();
        tracker->SetReferences(player, figures, view);
        subs.push_back(tracker->OnFocusableAnimalChanged.Subscribe(
            [this](AnimalPrefab* a) { view->SetFocusableAnimal(a); }));
    }
    void TearDown() override {
        Input::ResetForTests();
        AudioSystem::Shutdown();
    }
    // The figure keeps a plain pointer to its Animal. Holding each one by unique_ptr keeps its
    // address when the vector grows with a second adoption.
    AnimalPrefab* Adopt(int id) {
        AnimalData d;
        d.ID = id;
        d.IncomeInterval = 100;
        d.PrefabPath = "Prefabs/Animals/Chick";
        animals.push_back(std::make_unique<Animal>(d, true, ""));
        figures->SpawnAnimalPrefab(*animals.back());
        return figures->GetAnimalPrefab(id);
    }
    // Takes two frames, one with the key down and one with it up, so a later press is a fresh one.
    // The tracker runs in both frames too.
    void PressEscape() {
        Input::SimulateKeyDown(Key::Escape);
        harness.Step(1);
        Input::SimulateKeyUp(Key::Escape);
        harness.Step(1);
    }

    // Members are destroyed in reverse order: the subscriptions go before the animals, and the
    // harness goes last.
    test::EngineHarness harness;
    FocusView* view = nullptr;
    Player* player = nullptr;
    AnimalPrefabController* figures = nullptr;
    FocusableAnimalTracker* tracker = nullptr;
    std::vector<std::unique_ptr<Animal>> animals;
    std::vector<Subscription> subs;
    std::vector<std::string> events;
};

TEST_F(FocusViewTest, ShowAndHideRaiseTheirEventsAroundTheOverlay) {
    AnimalPrefab* chick = Adopt(10001);
    view->SetFocusableAnimal(chick);
    EXPECT_TRUE(view->HasFocusableAnimal());
    // Both flags start at the opposite of what is expected, so the test also fails if the event
    // never reaches the probe.
    bool activeWhenShown = false;
    bool focusingWhenShown = true;
    Subscription probe = view->OnShowFocusView.Subscribe([&](AnimalPrefab* a) {
        EXPECT_EQ(a, chick);
        activeWhenShown = view->Owner()->ActiveSelf();
        focusingWhenShown = view->IsFocusing();
    });
    view->Show();
    EXPECT_TRUE(activeWhenShown) << "the overlay is up before the event";
    EXPECT_FALSE(focusingWhenShown) << "IsFocusing is set after it";
    EXPECT_TRUE(view->IsFocusing());
    view->Hide();
    EXPECT_FALSE(view->IsFocusing());
    EXPECT_FALSE(view->Owner()->ActiveSelf());
    // No frame is stepped in this test, so the tracker's first report cannot add a "Hide" of its
    // own.
    EXPECT_EQ(events, (std::vector<std::string>{"Show", "Hide"}));
}

TEST_F(FocusViewTest, WithoutAnAnimalItDoesNotOpenAndLosingItCloses) {
    view->Show();
    EXPECT_FALSE(view->IsFocusing());
    EXPECT_FALSE(view->Owner()->ActiveSelf());
    view->SetFocusableAnimal(Adopt(10001));
    view->Show();
    // Losing the animal closes the overlay within this call; no frame has to pass.
    view->SetFocusableAnimal(nullptr);
    EXPECT_FALSE(view->IsFocusing());
    EXPECT_FALSE(view->Owner()->ActiveSelf());
    EXPECT_EQ(events.back(), "Hide");
}

TEST_F(FocusViewTest, EscapeClosesTheOpenOverlayOnly) {
    harness.Step(1);  // the tracker's first word: no animal near
    // The tracker reports "none" on its first frame, and the view raises its hide event for that
    // even though the overlay was already hidden.
    EXPECT_EQ(events, (std::vector<std::string>{"Hide"}));
    events.clear();
    PressEscape();
    EXPECT_TRUE(events.empty()) << "hidden: Escape does nothing";
    view->SetFocusableAnimal(Adopt(10001));
    view->Show();
    PressEscape();
    EXPECT_FALSE(view->IsFocusing());
    EXPECT_EQ(events, (std::vector<std::string>{"Show", "Hide"}));
}

TEST_F(FocusViewTest, TheNearestAdoptedFigureWithinReachIsFocusable) {
    AnimalPrefab* a = Adopt(10001);  // x = 0
    AnimalPrefab* b = Adopt(10002);  // x = 4
    // The nearer figure is 6 away. The slot at x = 8 is only 2 away but holds no figure, so it
    // does not count.
    player->Owner()->SetPosition({10.f, 0.f, 0.f});
    harness.Step(1);
    EXPECT_EQ(view->FocusableAnimal(), nullptr) << "nothing within reach";
    // Distance to b is about 1.49 (1.4 across, 0.5 up) against about 2.65 to a.
    player->Owner()->SetPosition({2.6f, 0.5f, 0.f});
    harness.Step(1);
    EXPECT_EQ(view->FocusableAnimal(), b);
    // Now a is 1.8 away and b is 2.2, so the choice must switch although b is still within reach.
    player->Owner()->SetPosition({1.8f, 0.f, 0.f});
    harness.Step(1);
    EXPECT_EQ(view->FocusableAnimal(), a);
    a->Animal()->SetIsCollected(false);  // only adopted animals count
    harness.Step(1);
    EXPECT_EQ(view->FocusableAnimal(), b);
    // While the mode is open the animal is kept, even if the character drifts.
    view->Show();
    player->Owner()->SetPosition({20.f, 0.f, 0.f});
    harness.Step(1);
    EXPECT_EQ(view->FocusableAnimal(), b);
    EXPECT_TRUE(view->IsFocusing());
    view->Hide();
    // Hiding ends the hold on b, and the next tracker pass finds it 16 away.
    harness.Step(1);
    EXPECT_EQ(view->FocusableAnimal(), nullptr);
}

}  // namespace
}  // namespace mc

// The gold pill and the focus mode in the game scene, on the world and the figures.
#include "scenes/game_wallet_ui.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/animal_manager.h"
#include "core/locale_helper.h"
#include "core/wallet.h"
#include "game/game_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/render/camera.h"
#include "platform/runtime/log.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "scenes/game_core_builder.h"
#include "scenes/game_world.h"
#include "screens/ui_factory.h"
#include "tests/support/drawn_text.h"
#include "tests/support/engine_harness.h"
#include "voice/animal_prefab.h"
#include "world/animal_prefab_controller.h"
#include "world/camera_controller.h"
#include "world/focus_view.h"
#include "world/focusable_animal_tracker.h"
#include "world/object_pool.h"
#include "world/player.h"
#include "world/wallet_view.h"
#include "world/wallet_view_income_fx.h"

namespace mc {
namespace {

// Builds the world, the core and two views in one scene, then drives them through the shared
// wallet, the animal manager and the player's position. Gold added to the wallet changes the
// pill's text and takes a label from a pool, which frame steps then animate and hand back. The
// focus view is driven by how near the player stands to an adopted animal, and it is checked by
// what it does to the camera and the player's lock. Time moves only through harness.Step, so each
// test sets its own frame length.
class GameWalletUITest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetQuiet(true);
        AudioSystem::Init(false);
        harness.LoadScene(
            1,
            [this] {
                // The order matters: the core is built on the filled world, and the focus view
                // takes the camera, player and slots that the core returns.
                BuildGameWorld(world);
                core = BuildGameCore(&world);
                canvas = UI::CreateCanvas("GameUI");
                wallet = BuildWalletView(canvas);
                focus = BuildFocusView(canvas, {core.Camera, core.Player, core.Slots});
            },
            "game");
        // A fatal failure here makes the test body be skipped, so the tests can use the core
        // without asking again whether loading finished.
        ASSERT_TRUE(core.Game->LoadCompleted());
    }
    void TearDown() override {
        AudioSystem::Shutdown();
        Log::SetQuiet(false);
    }
    // Counts the active children of the pool's object. A label handed back stays a child but is
    // inactive, so ChildCount gives the pool's size and this gives its use.
    int LabelsInUse() const {
        int n = 0;
        for (GameObject* c : wallet->GoldFXPool()->Owner()->Children()) n += c->ActiveSelf();
        return n;
    }
    // Adopts through the manager, then asks the slots for the object standing for that animal. The
    // result can be null, so a caller that needs it asserts first.
    AnimalPrefab* AdoptChick() {
        Animal& chick = *AnimalManager::Instance().Find(10001);
        AnimalManager::Instance().AdoptAnimal(chick);
        return core.Slots->GetAnimalPrefab(10001);
    }

    test::EngineHarness harness;
    GameWorldRefs world;
    GameCoreObjects core;
    GameObject* canvas = nullptr;
    WalletView* wallet = nullptr;
    FocusView* focus = nullptr;
};

TEST_F(GameWalletUITest, ThePillShowsTheGoldAndEveryIncomeFloatsUpAndGoesBack) {
    EXPECT_EQ(wallet->CurrentGoldText()->Text, "10") << "the first-run gold";
    // 10 + 1234 = 1244: the pill groups the digits as "1,244", while the label below shows the
    // bare amount, "+1234".
    Wallet::Instance().AddGold(1234);
    EXPECT_EQ(wallet->CurrentGoldText()->Text, "1,244");
    ASSERT_EQ(LabelsInUse(), 1);
    GameObject* label = wallet->GoldFXPool()->Owner()->Child(0);
    auto* fx = label->GetComponent<WalletViewIncomeFX>();
    EXPECT_EQ(fx->IncomeText()->Text, "+1234");
    // Ten steps of 0.05 s reach 0.5 s. The next five reach 0.75 s and the last twelve 1.35 s.
    harness.Step(10, 0.05f);
    auto* group = label->GetComponent<UICanvasGroup>();
    EXPECT_GT(group->Alpha, 0.5f) << "showing";
    const float y = fx->GetRectTransform()->AnchoredPosition.y;
    harness.Step(5, 0.05f);
    EXPECT_GT(fx->GetRectTransform()->AnchoredPosition.y, y) << "floating up";
    harness.Step(12, 0.05f);  // past 1.1 s: the animation's end hands it back
    EXPECT_EQ(LabelsInUse(), 0);
    EXPECT_EQ(label->SiblingIndex(), 0);
    EXPECT_EQ(fx->GetRectTransform()->AnchoredPosition, Vector2(0.f, 0.f));
    // Ten labels at once fill the first ten; the eleventh grows the pool to twenty.
    for (int i = 0; i < 11; ++i) Wallet::Instance().AddGold(1);
    EXPECT_EQ(wallet->GoldFXPool()->Owner()->ChildCount(), 20);
    // 1.5 s, longer than one label's animation. The pool keeps its grown size afterwards: twenty
    // children, none active.
    harness.Step(30, 0.05f);
    EXPECT_EQ(LabelsInUse(), 0);
    EXPECT_EQ(wallet->GoldFXPool()->Owner()->ChildCount(), 20);
}

// The drawn rectangle of a label: its layout rectangle scaled about its middle.
Rect Drawn(const GameObject* label) {
    const Rect r = label->GetComponent<UIRect>()->ScreenRect();
    // One factor serves both axes, so this holds for evenly scaled labels. With x 100, width 200
    // and scale 0.5 the result is x 150, width 100, and the middle stays at 200.
    const float k = label->LocalScale().x;
    return {r.x + r.w * (1.f - k) * 0.5f, r.y + r.h * (1.f - k) * 0.5f, r.w * k, r.h * k};
}
// The comparisons are strict, so rectangles that only share an edge do not overlap: one spanning 0
// to 10 is clear of one starting at 10.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST_F(GameWalletUITest, AnIncomeLabelNeverCoversTheGoldPillAndIsNeverLargeAndFaint) {
    UI::LayoutNow();
    const Rect pill = wallet->Owner()->GetComponent<UIRect>()->ScreenRect();
    ASSERT_GT(pill.w, 0.f);
    // A very short and a long text, since a label's width grows with its digits. The first label
    // must be back in the pool before the second income, or the search below could pick the wrong
    // one.
    for (std::int64_t income : {std::int64_t(1), std::int64_t(12345678)}) {
        SCOPED_TRACE(income);
        Wallet::Instance().AddGold(income);
        GameObject* label = nullptr;
        for (GameObject* c : wallet->GoldFXPool()->Owner()->Children())
            if (c->ActiveSelf()) label = c;
        ASSERT_NE(label, nullptr);
        auto* group = label->GetComponent<UICanvasGroup>();
        float faint = 0.f, shown = 0.f;
        constexpr float DT = 0.005f;
        // 220 steps of 0.005 s allow 1.1 s, by which time the label must have gone back.
        for (int i = 0; i < 220 && label->ActiveSelf(); ++i) {
            harness.Step(1, DT);
            UI::LayoutNow();
            // The step may just have returned the label, and a nearly invisible one covers
            // nothing, so neither is measured.
            if (!label->ActiveSelf() || group->Alpha <= 0.02f) continue;
            shown += DT;
            EXPECT_FALSE(Overlap(Drawn(label), pill)) << "over the pill at " << i * DT << " s";
            if (group->Alpha < 0.85f && label->LocalScale().x >= 0.5f) faint += DT;
        }
        EXPECT_GT(shown, 0.5f) << "the label shows";
        // 0.06 s is about twelve steps, shared by fading in and fading out. A label below half
        // scale may be faint for longer.
        EXPECT_LE(faint, 0.06f) << "seconds the label is large but half transparent";
        EXPECT_FALSE(label->ActiveSelf()) << "back in the pool";
    }
}

// Incomes that come in together: every label shows, whole, and no two labels cross while
// they rise, however many come at once and whatever their lengths.
struct IncomeBurst {
    const char* What;
    std::vector<std::vector<std::int64_t>> Waves;  // incomes paid in one frame, a wave a frame
    float WaveSeconds;                             // between two waves
    std::size_t Together;                          // labels that rise side by side at once
};

TEST_F(GameWalletUITest, IncomeLabelsThatComeTogetherNeverCrossEachOther) {
    const std::vector<IncomeBurst> bursts = {
        {"a forest song of five", {{4, 9, 2, 6, 13}}, 0.f, 5},
        {"a song of the dearest five", {{170, 150, 134, 118, 104}}, 0.f, 4},
        {"eleven at once", {std::vector<std::int64_t>(11, 1)}, 0.f, 6},
        {"a savannah song, two then three", {{13, 9}, {150, 2, 6}}, 0.3f, 5},
        {"the same income again and again", {{9}, {9}, {9}, {9}, {9}, {9}}, 0.05f, 2},
        {"one huge income among small ones", {{1, 123456789012LL, 2}, {3}}, 0.1f, 3},
    };
    constexpr float DT = 1.f / 120.f;
    for (const IncomeBurst& burst : bursts) {
        SCOPED_TRACE(burst.What);
        std::size_t paid = 0;
        // Incomes over all waves: two then three gives 5.
        for (const auto& wave : burst.Waves) paid += wave.size();
        std::map<const GameObject*, bool> seen;  // every label that showed
        std::size_t wave = 0;
        float nextWave = 0.f, t = 0.f;
        int crossings = 0;
        std::size_t together = 0;
        for (; t < 12.f; t += DT) {
            // At most one wave is paid per frame. The first goes out at t = 0, and each later one
            // is timed from the frame that paid the wave before it.
            if (wave < burst.Waves.size() && t >= nextWave) {
                for (std::int64_t income : burst.Waves[wave]) Wallet::Instance().AddGold(income);
                ++wave;
                nextWave = t + burst.WaveSeconds;
            }
            harness.Step(1, DT);
            UI::LayoutNow();
            std::vector<std::pair<const GameObject*, Rect>> shown;
            for (GameObject* c : wallet->GoldFXPool()->Owner()->Children()) {
                // An active label with zero alpha is not drawn, so it can neither cross another
                // nor count as seen.
                if (!c->ActiveSelf() || c->GetComponent<UICanvasGroup>()->Alpha <= 0.f) continue;
                shown.push_back({c, test::DrawnLetters(*c->GetComponent<UIText>())});
                seen[c] = true;
            }
            together = std::max(together, shown.size());
            // Each pair is compared once. Every crossing is counted, but only the first three are
            // printed, so a long overlap does not flood the output.
            for (std::size_t i = 0; i < shown.size(); ++i)
                for (std::size_t j = i + 1; j < shown.size(); ++j)
                    if (test::Intersect(shown[i].second, shown[j].second) && crossings++ < 3)
                        ADD_FAILURE()
                            << shown[i].first->GetComponent<UIText>()->Text << " crosses "
                            << shown[j].first->GetComponent<UIText>()->Text << " at " << t << " s";
            // Both conditions are needed: an empty pool between two waves must not end the burst
            // early. On this exit t is the moment the last label went back; otherwise the loop
            // stops at 12 s and the limit on t below fails.
            if (wave == burst.Waves.size() && LabelsInUse() == 0) break;
        }
        EXPECT_EQ(crossings, 0);
        EXPECT_EQ(LabelsInUse(), 0) << "every label back in the pool";
        EXPECT_EQ(wallet->WaitingLabels(), 0);
        // The map is keyed by label object, not by income, and a reused label counts once. Eleven
        // incomes therefore need ten different labels, five need five.
        EXPECT_GE(seen.size(), std::min<std::size_t>(paid, 10)) << "the labels showed";
        EXPECT_LE(t, 2.f) << "the last label waited too long for a place";
        EXPECT_GE(together, burst.Together) << "labels side by side at one moment";
    }
}

TEST_F(GameWalletUITest, FocusModeLooksAtTheNearbyAnimalAndGivesEverythingBack) {
    AnimalPrefab* chick = AdoptChick();
    ASSERT_NE(chick, nullptr);
    harness.Step(1);
    EXPECT_FALSE(focus->HasFocusableAnimal()) << "the chick is out of reach";
    // About 1.1 units from the chick. The step after the move lets the scene update before the
    // focusable animal is read.
    core.Player->Owner()->SetPosition(chick->Owner()->Position() + Vector3(1.f, -0.5f, 0.f));
    harness.Step(1);
    ASSERT_EQ(focus->FocusableAnimal(), chick);
    focus->Show();
    auto* caption = focus->Owner()->Find("BottomBar/Caption")->GetComponent<UIText>();
    const std::string kind = LocaleHelper::Get("Animal_Name_Chick");
    // With an empty kind name the caption check would no longer show that the name was filled in.
    ASSERT_FALSE(kind.empty());
    EXPECT_EQ(caption->Text, Fmt(LocaleHelper::Get("FOCUS_TITLE"), kind)) << "no name yet";
    // Focusing changes three things: the follow target, the view size and the player's lock. The
    // exit button has to undo all three, which is checked after the click.
    EXPECT_EQ(core.Camera->FollowTarget(), chick->FocusPivot());
    EXPECT_EQ(core.Camera->OrthographicSize(), 3.f);
    EXPECT_TRUE(core.Player->IsMoveLocked());
    GameObject* close = focus->Owner()->Find("TopBar/FocusExitButton");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(close->GetComponent<UIButton>()->Click());
    EXPECT_FALSE(focus->IsFocusing());
    EXPECT_EQ(core.Camera->FollowTarget(), core.Player->Owner());
    EXPECT_EQ(core.Camera->OrthographicSize(), 7.f);
    EXPECT_FALSE(core.Player->IsMoveLocked());
    chick->Animal()->SetName("小鸡 Pip");
    // The caption is checked again after a second Show: the animal's own name now takes the place
    // of its kind.
    focus->Show();
    EXPECT_EQ(caption->Text, Fmt(LocaleHelper::Get("FOCUS_TITLE"), std::string("小鸡 Pip")));
}

TEST_F(GameWalletUITest, WalkingAwayFromAnimalsDoesNotPullTheCameraOffAGuide) {
    AnimalPrefab* chick = AdoptChick();
    core.Player->Owner()->SetPosition(chick->Owner()->Position());
    harness.Step(1);
    ASSERT_TRUE(focus->HasFocusableAnimal());
    // The camera is sent to the chick without showing the focus view, so losing the focusable
    // animal must leave the follow target alone instead of returning it to the player.
    core.Camera->GuideToAnimalPos(*chick->Animal());
    core.Player->Owner()->SetPosition({20.f, -6.f, 0.f});
    harness.Step(2);
    EXPECT_FALSE(focus->HasFocusableAnimal());
    EXPECT_EQ(core.Camera->FollowTarget(), chick->FocusPivot()) << "the guide goes on";
}

}  // namespace
}  // namespace mc

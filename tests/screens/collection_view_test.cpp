// The collection book: opening, the detail page's rules, affordability (also while the
// book stays open and the gold changes), the adopt pulse, Escape and its guard during
// an adoption or re-recording, and the reach of mouse and keyboard.
#include "screens/collection_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/data_manager.h"
#include "core/locale_helper.h"
#include "platform/animation/tween.h"
#include "platform/ui/ui_graphic.h"
#include "platform/ui/ui_scroll_view.h"
#include "platform/ui/ui_text.h"
#include "screens/collection_cell.h"
#include "screens/collection_cells_panel.h"
#include "screens/collection_detail_panel.h"
#include "screens/ui_manager.h"
#include "screens/unlock_view.h"
#include "tests/screens/hub_scene_fixture.h"

namespace mc {
namespace {

// Tests the book of animals from the outside: it opens it as the player does, picks cells by mouse
// or keyboard, and reads the detail page's texts, colours and buttons. The inherited hub fixture
// starts the scene, sets the gold and simulates input, while the helpers here find the book's
// parts by their paths. Changes of gold, name and adoption are made on the shared wallet and
// animals, and the open page has to follow them. Start() must run before any helper, since they
// all reach into the running scene. Layout is checked at several window sizes, and the pulse by
// stepping time in small frames.
constexpr Color WHITE{1.f, 1.f, 1.f, 1.f};
constexpr Color RED{1.f, 0.f, 0.f, 1.f};

class CollectionViewTest : public test::HubSceneTest {
  protected:
    // Uses the same entry point as the button on the main screen, then steps a frame so that the
    // layout and the focus settle. A test that needs the state before that frame calls the handler
    // itself.
    void Open() {
        game.UI->OnClickCollectionButton();
        harness.Step();
    }
    // The helpers fetch their objects on each call, so they stay right when a test starts the
    // scene more than once.
    CollectionView& Book() { return *Ui().Book; }
    CollectionCellsPanel& Cells() { return *Book().CellsPanel(); }
    CollectionDetailPanel& Detail() { return *Book().DetailPanel(); }
    GameObject* DetailPart(const std::string& path) { return Detail().Owner()->Find(path); }
    UIText* DetailText(const std::string& path) { return DetailPart(path)->GetComponent<UIText>(); }
    UIButton* Adopt() { return DetailPart("AdoptButton")->GetComponent<UIButton>(); }
    UIButton* Edit() { return DetailPart("EditButton")->GetComponent<UIButton>(); }
    // Asks whether the part is really visible, its parents included. Once the book is closed it
    // gives false for each part, whatever the part's own setting.
    bool Shown(const std::string& path) { return DetailPart(path)->ActiveInHierarchy(); }
    // The shown animal's cell, clicked with the mouse.
    void SelectWithMouse(int index) {
        // The cell must be scrolled into the viewport first, because the click lands at the
        // button's place on the screen.
        Cells().ScrollToCell(*Cells().Cells()[std::size_t(index)]);
        ClickOn(Cells().Cells()[std::size_t(index)]->SelectButton());
    }
    // The x scale stands for the whole pulse.
    float PulseScale() { return DetailPart("AdoptButton/Pulse")->LocalScale().x; }
};

TEST_F(CollectionViewTest, OpeningSelectsTheFirstAnimalAndScrollsToTheTopWhateverCameBefore) {
    Start();
    Open();
    ASSERT_TRUE(Book().IsShown());
    EXPECT_EQ(Detail().Animal(), &AnimalOf(10001));
    // The cells follow the order of the IDs, starting at 10001, so index 14 shows animal 10015.
    SelectWithMouse(14);
    ASSERT_EQ(Detail().Animal(), &AnimalOf(10015));
    EXPECT_LT(Cells().ScrollRect()->VerticalNormalizedPosition(), 1.f) << "scrolled down to it";
    EXPECT_TRUE(Cells().Cells()[14]->IsSelected());
    // The fixture has a method named Key, which hides the enum of the same name inside the tests,
    // hence the mc:: in front.
    Key(mc::Key::Escape);
    ASSERT_FALSE(Book().IsShown());
    Open();
    EXPECT_EQ(Detail().Animal(), &AnimalOf(10001));
    EXPECT_EQ(Cells().ScrollRect()->VerticalNormalizedPosition(), 1.f);
    // Counts over all cells, since checking the first one alone would miss cell 14 staying
    // selected as well.
    int selected = 0;
    for (CollectionCell* c : Cells().Cells()) selected += c->IsSelected() ? 1 : 0;
    EXPECT_EQ(selected, 1);
    EXPECT_TRUE(Cells().Cells()[0]->IsSelected());
}

TEST_F(CollectionViewTest, TheDetailPageShowsTheNameRuleIncomeDescriptionAndTheRightButton) {
    Start();
    Animal& chick = AnimalOf(10001);
    const std::string income = "+1/3" + LocaleHelper::Get("INCOME_SEC");
    struct Case {
        const char* What;
        bool Collected;
        const char* Name;
        std::string Shown;
    };
    // The three steps of the name rule: question marks hide an animal that is not adopted, the
    // translated species name fills in for an empty name, and a given name is shown as it is.
    const Case cases[] = {
        {"not adopted", false, "", "???"},
        {"adopted, no name", true, "", LocaleHelper::Get("Animal_Name_Chick")},
        {"adopted, named", true, "小黄 Sunny", "小黄 Sunny"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Set directly, without paying, so the gold and the unlock view play no part here.
        chick.SetIsCollected(c.Collected);
        chick.SetName(c.Name);
        Open();
        EXPECT_EQ(DetailText("Name")->Text, c.Shown);
        EXPECT_EQ(DetailText("Income/CoinAmount/Amount")->Text, income);
        EXPECT_EQ(DetailText("Desc")->Text, LocaleHelper::Get("Animal_Desc_Chick"));
        // If the translation were missing, both sides of the line above could be empty and still
        // be equal.
        EXPECT_FALSE(DetailText("Desc")->Text.empty());
        EXPECT_EQ(Shown("Well/Icon"), c.Collected);
        EXPECT_EQ(Shown("Well/Shadow"), !c.Collected);
        EXPECT_EQ(Shown("AdoptButton"), !c.Collected);
        EXPECT_EQ(Shown("EditButton"), c.Collected);
        EXPECT_EQ(Cells().Cells()[0]->Owner()->Find("Icon")->ActiveSelf(), c.Collected);
        // Closes the book so that the next case fills the page anew when it opens.
        Book().Hide();
    }
    // A name given while the page shows the animal appears at once.
    Open();
    chick.SetName("Pip");
    EXPECT_EQ(DetailText("Name")->Text, "Pip");
}

TEST_F(CollectionViewTest, APriceIsWhiteWithItsOnFrameFromExactlyThePriceAndRedBelow) {
    Start();
    AnimalOf(10002).SetIsCollected(true);  // the duck: its re-recording price
    // Both prices are read from the data, so the cases stay exactly at the price and one below it
    // if the data changes.
    const std::int64_t adoptCost = AnimalOf(10001).AnimalData().AdoptCost;
    const std::int64_t editCost = AnimalOf(10002).AnimalData().EditCost;
    struct Case {
        const char* What;
        int Cell;
        std::int64_t Gold;
        bool Affordable;
        const char* Button;
    };
    const Case cases[] = {
        {"adopt, price - 1", 0, adoptCost - 1, false, "AdoptButton"},
        {"adopt, price", 0, adoptCost, true, "AdoptButton"},
        {"re-record, price - 1", 1, editCost - 1, false, "EditButton"},
        {"re-record, price", 1, editCost, true, "EditButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        SetGold(c.Gold);
        Open();
        // Opening already selects cell 0, so only the duck needs a click.
        if (c.Cell != 0) SelectWithMouse(c.Cell);
        const std::string b = c.Button;
        EXPECT_EQ(DetailText(b + "/Pulse/Row/Cost")->Color, c.Affordable ? WHITE : RED);
        EXPECT_EQ(Shown(b + "/Pulse/Frame_ON"), c.Affordable);
        EXPECT_EQ(Shown(b + "/Pulse/Frame_OFF"), !c.Affordable);
        Book().Hide();
    }
}

TEST_F(CollectionViewTest, TheAffordableLookFollowsTheGoldWhileTheBookStaysOpen) {
    Start();
    const std::int64_t cost = AnimalOf(10001).AnimalData().AdoptCost;
    SetGold(cost - 1);
    Open();
    const std::string costText = "AdoptButton/Pulse/Row/Cost";
    ASSERT_EQ(DetailText(costText)->Color, RED);
    // Below the price the button must stay still, which makes the check for a running tween after
    // the next payment meaningful.
    ASSERT_FALSE(Detail().IsTweening());

    // One coin lifts the gold from one below the price to exactly the price. No frame is stepped
    // before the checks, so the page must react to the change itself.
    Wallet::Instance().AddGold(1);  // an animal's income arrives with the book open
    EXPECT_EQ(DetailText(costText)->Color, WHITE);
    EXPECT_TRUE(Shown("AdoptButton/Pulse/Frame_ON"));
    EXPECT_TRUE(Detail().IsTweening());
    // Twelve steps of 0.02 seconds reach 0.24 seconds, still on the way up of the first swing.
    harness.Step(12, 0.02f);
    EXPECT_GT(PulseScale(), 1.f) << "the adopt button pulses";

    AnimalOf(10002).SetIsCollected(false);
    Wallet::Instance().ReduceGold(1);  // a payment elsewhere
    EXPECT_EQ(DetailText(costText)->Color, RED);
    EXPECT_TRUE(Shown("AdoptButton/Pulse/Frame_OFF"));
    EXPECT_FALSE(Detail().IsTweening());
    // Stopping must also put the scale back, or the button would stay at whatever size the pulse
    // had reached.
    EXPECT_EQ(PulseScale(), 1.f);

    // Closed, the page no longer follows the gold.
    Book().Hide();
    // Enough to make the animal affordable again, so a page that still listened would turn white.
    Wallet::Instance().AddGold(100);
    EXPECT_EQ(DetailText(costText)->Color, RED);
}

TEST_F(CollectionViewTest, TheAdoptPulseSwingsBetweenOneAnd1Point1AndRestartsAfterReopening) {
    Start();
    SetGold(1000);
    Open();
    // Both start outside the range of the pulse, so the first sample replaces them.
    float low = 2.f, high = 0.f;
    for (int i = 0; i < 60; ++i) {  // 1.2 s: one full swing and back
        harness.Step(1, 0.02f);
        low = std::min(low, PulseScale());
        high = std::max(high, PulseScale());
    }
    // Samples are 0.02 seconds apart and may miss the exact turning points, hence the tolerance.
    // The upper bound two lines below is much tighter, because the pulse must not overshoot.
    EXPECT_NEAR(high, 1.1f, 0.01f);
    EXPECT_NEAR(low, 1.f, 0.02f);
    EXPECT_LE(high, 1.1f + 1e-4f);
    // Moves on by 0.14 seconds into the next swing, so that the button is visibly enlarged when
    // the book closes and a missing reset would be noticed.
    harness.Step(7, 0.02f);
    ASSERT_GT(PulseScale(), 1.02f);
    Book().Hide();
    // Opened without stepping a frame, because one frame of the new pulse would already move the
    // scale away from exactly 1.
    game.UI->OnClickCollectionButton();
    EXPECT_TRUE(Detail().IsTweening());
    EXPECT_EQ(PulseScale(), 1.f) << "starts again from 1";
    harness.Step(5, 0.02f);
    EXPECT_GT(PulseScale(), 1.f);
}

TEST_F(CollectionViewTest, EscapeClosesTheBookWithTheCloseSound) {
    Start();
    Open();
    EXPECT_EQ(Playing(SFXType::SFX_PaperShow), 1) << "the book opens with its paper sound";
    Key(mc::Key::Escape);
    EXPECT_FALSE(Book().IsShown());
    EXPECT_EQ(Playing(SFXType::SFX_BTNCommon_Down), 1);
    Open();
    ClickOn(Book().Owner()->Find("Book/ExitButton")->GetComponent<UIButton>());
    EXPECT_FALSE(Book().IsShown());
}

TEST_F(CollectionViewTest, EscapeCannotCloseTheBookUnderTheAdoptionScreenOfAReRecording) {
    Start();
    std::vector<int> adoptViews;
    // Takes the place of the real adoption screen and records which animal it was asked for. With
    // no real screen there to finish the process, the test reports the end itself further down.
    game.UI->SetAdoptView([&](Animal& a) { adoptViews.push_back(a.AnimalData().ID); });
    Animal& chick = AnimalOf(10001);
    // Only an adopted animal has the edit button on its page.
    chick.SetIsCollected(true);
    SetGold(100);
    Open();
    ClickOn(Edit());
    ASSERT_EQ(adoptViews, std::vector<int>{10001});
    EXPECT_TRUE(Book().IsAdoptEditProcessing());
    Key(mc::Key::Escape);  // meant for the adoption screen
    EXPECT_TRUE(Book().IsShown());
    // The adoption screen's confirm ends the process; Escape closes the book again.
    AnimalManager::Instance().Notify_OnAdoptEditProcessEnd(chick);
    EXPECT_FALSE(Book().IsAdoptEditProcessing());
    Key(mc::Key::Escape);
    EXPECT_FALSE(Book().IsShown());
}

// Whether `inner` lies inside `outer` (half a pixel of rounding allowed).
bool Inside(const Rect& inner, const Rect& outer) {
    // Half a pixel of slack: a rectangle that sticks out by 0.4 pixels still counts as inside, one
    // that sticks out by 0.6 does not.
    constexpr float e = 0.5f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e &&
           inner.x + inner.w <= outer.x + outer.w + e && inner.y + inner.h <= outer.y + outer.h + e;
}
// True when the rectangles lie side by side or one above the other, touching edges included. With
// the slack, one that ends at 10.4 and one that begins at 10 still count as apart. A cell that is
// neither inside nor apart is cut by the edge.
bool Apart(const Rect& a, const Rect& b) {
    constexpr float e = 0.5f;
    return a.x + a.w <= b.x + e || b.x + b.w <= a.x + e || a.y + a.h <= b.y + e ||
           b.y + b.h <= a.y + e;
}

TEST_F(CollectionViewTest, AtRestTheListShowsWholeRowsInsideTheBookAtEveryWindowShape) {
    // Two wide windows, a smaller one, a tall narrow one and a very flat one, since the number of
    // rows that fit depends on the shape.
    for (Vector2 screen : {Vector2{1920.f, 1080.f}, Vector2{1280.f, 720.f}, Vector2{800.f, 600.f},
                           Vector2{600.f, 1000.f}, Vector2{1900.f, 400.f}}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        // Set before the scene starts, so that the book is laid out for this size from the
        // beginning.
        UI::SetHeadlessScreenSize(screen);
        Start();
        Open();
        UIScrollView* scroll = Cells().ScrollRect();
        const Rect book = Book().Owner()->Find("Book")->GetComponent<UIRect>()->ScreenRect();
        // Every cell of the list lies wholly inside the viewport or wholly outside it.
        auto checkRest = [&](const std::string& where) {
            SCOPED_TRACE(where);
            // Scrolling moves the content, but the rectangles read below are current only after a
            // layout pass.
            UI::LayoutNow();
            const Rect view = scroll->GetRect()->ScreenRect();
            EXPECT_TRUE(Inside(view, book)) << "the list inside the book";
            EXPECT_TRUE(Inside(Detail().Owner()->GetComponent<UIRect>()->ScreenRect(), book))
                << "the page too";
            int whole = 0;
            for (CollectionCell* c : Cells().Cells()) {
                // Cells without an animal are switched off and take no part in the layout.
                if (!c->Owner()->ActiveSelf()) continue;
                const Rect r = c->SelectButton()->GetRect()->ScreenRect();
                const bool in = Inside(r, view);
                whole += in ? 1 : 0;
                EXPECT_TRUE(in || Apart(r, view)) << c->Owner()->Name() << " is cut by the edge";
            }
            EXPECT_GE(whole, 8) << "at least two rows show";
        };
        checkRest("opened");
        EXPECT_GT(scroll->ScrollRange(), 0.f) << "the list scrolls";
        // The list must lie on whole rows after each notch, not just at the ends. The check after
        // the loop shows that three notches cover the whole range at each window size.
        for (int notch = 1; notch <= 3; ++notch) {
            scroll->OnScroll({0.f, -1.f});
            checkRest("wheel notch " + std::to_string(notch));
        }
        EXPECT_EQ(scroll->VerticalNormalizedPosition(), 0.f) << "the wheel reaches the end";
        scroll->OnScroll({0.f, 1.f});
        checkRest("a notch back up");
        // The keyboard walks every cell and back; the list follows in whole rows.
        scroll->SetVerticalNormalizedPosition(1.f);
        for (std::size_t i = 0; i < Cells().Cells().size(); ++i) {
            Cells().ScrollToCell(*Cells().Cells()[i]);
            checkRest("down to cell " + std::to_string(i));
        }
        // The index is tested before it is lowered, so the body sees the last cell down to 0 and
        // the unsigned value is not used after wrapping.
        for (std::size_t i = Cells().Cells().size(); i-- > 0;) {
            Cells().ScrollToCell(*Cells().Cells()[i]);
            checkRest("up to cell " + std::to_string(i));
        }
        Book().Hide();
    }
}

TEST_F(CollectionViewTest, TheCellsBoundTheListAndExtraCellsAreHidden) {
    Start();
    std::string rows;
    // Builds one animal record as JSON. The records differ only in the ID and the voice file
    // derived from it, and reuse the chick's texts and pictures.
    auto row = [](int id) {
        return "{\"ID\":" + std::to_string(id) +
               ",\"AdoptCost\":10,\"EditCost\":5,\"Income\":1,\"IncomeInterval\":3,"
               "\"NameLocalKey\":\"Animal_Name_Chick\",\"DescLocalKey\":\"Animal_Desc_Chick\","
               "\"IconPath\":\"Sprites/Animals/Chick_Icon\","
               "\"IconShadowPath\":\"Sprites/Animals/Chick_Shadow\","
               "\"PrefabPath\":\"Prefabs/Animals/Chick\",\"VoiceFileName\":\"V" +
               std::to_string(id) + ".wav\"}";
    };
    const std::size_t cellCount = Cells().Cells().size();
    // Once with fewer animals than cells and once with five more than the cells can show.
    for (std::size_t kinds : {std::size_t(3), cellCount + 5}) {
        SCOPED_TRACE(kinds);
        std::string list;
        // A comma goes before each record except the first. With three kinds the IDs are 20001 to
        // 20003.
        for (std::size_t i = 0; i < kinds; ++i) list += (i ? "," : "") + row(20001 + int(i));
        ASSERT_TRUE(DataManager::Instance().InitFromText("{\"AnimalDataList\":[" + list + "]}",
                                                         "{\"CostumeDataList\":[]}"));
        // The manager must rebuild its animals from the new data before the book opens and hands
        // them to the cells.
        AnimalManager::Instance().Init();
        Open();
        std::size_t shown = 0;
        for (CollectionCell* c : Cells().Cells()) shown += c->Owner()->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(shown, std::min(kinds, cellCount));
        // With three animals the last cell must hold none, not one left over from the list before.
        // With more animals than cells it is filled.
        EXPECT_EQ(Cells().Cells().back()->Animal() != nullptr, kinds >= cellCount);
        Book().Hide();
    }
}

TEST_F(CollectionViewTest, AdoptingWithTheMouseClosesTheBookAndOpensTheUnlockView) {
    Start();
    Open();
    const std::int64_t gold = Wallet::Instance().CurrentGold();
    const AnimalData& chick = AnimalOf(10001).AnimalData();
    // The sums below rest on this start, so the test stops here if the first gold and the price no
    // longer match.
    ASSERT_EQ(gold, chick.AdoptCost) << "the first-run gold buys the chick exactly";
    // The new figure's first payout comes after a random part of its interval, so it may
    // already fall in the frames of the click: whatever it earned there is counted apart.
    std::int64_t earned = 0;
    Subscription income = AnimalManager::Instance().OnAddIncomePerSecond.Subscribe(
        [&](std::int64_t amount) { earned += amount; });
    ClickOn(Adopt());
    EXPECT_TRUE(AnimalOf(10001).IsCollected());
    // The check of the gold below adds this amount back. Two payouts within the click would mean
    // that the income runs too fast.
    EXPECT_TRUE(earned == 0 || earned == chick.Income) << "at most one payout: " << earned;
    // With gold equal to the price this comes to 0 plus whatever was earned, and paying twice or
    // not at all would miss it.
    EXPECT_EQ(Wallet::Instance().CurrentGold(), gold - chick.AdoptCost + earned)
        << "the price is paid once";
    EXPECT_FALSE(Book().IsShown());
    EXPECT_TRUE(Ui().Unlock->IsShown());
}

TEST_F(CollectionViewTest, TheKeyboardWalksTheCellsAndAdoptsWithEnter) {
    Start();
    Open();
    // Opening puts the keyboard on the first cell; Tab moves on and selects the next.
    EXPECT_EQ(UI::Focused(), Cells().Cells()[0]->SelectButton());
    Key(mc::Key::Tab);
    EXPECT_EQ(UI::Focused(), Cells().Cells()[1]->SelectButton());
    EXPECT_EQ(Detail().Animal(), &AnimalOf(10002));
    // Every cell is reached, the grid scrolling along.
    for (std::size_t i = 2; i < Cells().Cells().size(); ++i) {
        // Each Tab must move by exactly one cell, which is why the focus is checked at each step
        // and not just at the end.
        Key(mc::Key::Tab);
        ASSERT_EQ(UI::Focused(), Cells().Cells()[i]->SelectButton()) << i;
    }
    // The last cell shows animal 10020, so moving the focus has also moved the selection.
    EXPECT_EQ(Detail().Animal(), &AnimalOf(10020));
    EXPECT_NEAR(Cells().ScrollRect()->VerticalNormalizedPosition(), 0.f, 1e-4f);
    // Back to the first cell with Shift+Tab, then on past it to the book's last controls.
    Input::SimulateKeyDown(mc::Key::LeftShift);
    // Shift must be held for a frame before the first Tab, so that the walk runs backwards from
    // the start.
    harness.Step();
    for (std::size_t i = Cells().Cells().size() - 1; i > 0; --i) Key(mc::Key::Tab);
    EXPECT_EQ(UI::Focused(), Cells().Cells()[0]->SelectButton());
    EXPECT_EQ(Detail().Animal(), &AnimalOf(10001));
    // The number of presses to the adopt button is not fixed, but it is limited to three, so a
    // broken focus order fails the check below instead of looping forever.
    for (int i = 0; i < 3 && UI::Focused() != Adopt(); ++i) Key(mc::Key::Tab);
    Input::SimulateKeyUp(mc::Key::LeftShift);
    harness.Step();
    ASSERT_EQ(UI::Focused(), Adopt());
    EXPECT_EQ(Detail().Animal(), &AnimalOf(10001)) << "leaving the cells keeps the selection";
    Key(mc::Key::Enter);
    EXPECT_TRUE(AnimalOf(10001).IsCollected());
    EXPECT_TRUE(Ui().Unlock->IsShown());
}

}  // namespace
}  // namespace mc

// The UI's layout, pointer routing, overlays, focus and keys, on the headless screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/tween.h"
#include "platform/input/input.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "screens/ui_factory.h"
#include "tests/support/engine_harness.h"

namespace mc {
namespace {

// Drives the UI as a player would: a test builds widgets on one canvas, feeds simulated pointer,
// wheel, text or key input, and steps the harness so that the UI handles it in a frame. It then
// reads click counters, widget states or rectangles. Canvas points have y up while pointer input
// has y down, so positions pass through Screen(), which holds only while the headless screen is
// 1920 by 1080. Input state and screen size are shared between tests, so the fixture resets both
// on the way in and out. Where a rectangle is read without a frame in between, UI::LayoutNow() has
// to come first.
class UITest : public ::testing::Test {
  protected:
    UITest() {
        Input::ResetForTests();
        UI::SetHeadlessScreenSize({1920.f, 1080.f});
        canvas = UI::CreateCanvas("Canvas");
    }
    // One test changes the headless screen size, so it is put back here along with the input
    // state.
    ~UITest() override {
        Input::ResetForTests();
        UI::SetHeadlessScreenSize({1920.f, 1080.f});
    }

    // A button at a canvas position (centre, y up) counting its clicks in `clicks`.
    UIButton* MakeButton(const std::string& name, Vector2 centre, Vector2 size, int& clicks,
                         GameObject* parent = nullptr) {
        UIButton* b = UI::CreateButton(name, parent ? parent : canvas, name);
        // With the anchor at the parent's lower left corner, the position is simply the button's
        // centre measured from there, as the pivot is in its middle.
        b->GetRect()->Place({0.f, 0.f}, {0.5f, 0.5f}, size, centre);
        // Release() lets the handler outlive the temporary that Subscribe returns. The handler
        // keeps a reference to `clicks`, so the counter must live as long as the button can be
        // clicked.
        b->OnClick.Subscribe([&clicks] { ++clicks; }).Release();
        return b;
    }
    // Screen pixels of a canvas point at scale 1 (y down).
    static Vector2 Screen(Vector2 canvasPoint) { return {canvasPoint.x, 1080.f - canvasPoint.y}; }

    // The move comes first so that the button goes down at the new point; the step then delivers
    // both. The pointer stays down until Release, which lets a test move it in between.
    void Press(Vector2 screen) {
        Input::SimulatePointerMove(screen);
        Input::SimulatePointerDown();
        harness.Step();
    }
    void Release(Vector2 screen) {
        Input::SimulatePointerMove(screen);
        Input::SimulatePointerUp();
        harness.Step();
    }
    void Click(Vector2 screen) {
        Press(screen);
        Release(screen);
    }
    // The key goes up after the step and no further frame runs here, so the caller can still ask
    // UI::EnterDown() or UI::EscapeDown() about the frame in which the key went down.
    void Key(Key k) {
        Input::SimulateKeyDown(k);
        harness.Step();
        Input::SimulateKeyUp(k);
    }

    test::EngineHarness harness;
    GameObject* canvas = nullptr;
};

TEST_F(UITest, RectanglesFollowAnchorsPivotSizeAndPosition) {
    UIRect* parent = UI::CreateRect("Parent", canvas);
    parent->Place({0.5f, 0.5f}, {800.f, 400.f}, {100.f, 0.f});  // 660..1460 x 340..740
    struct Row {
        const char* Name;
        Vector2 AnchorMin, AnchorMax, Pivot, Size, Position;
        Rect Expected;  // in the parent's units (the canvas), y up
    };
    // Size is the span between the anchors plus SizeDelta, and the pivot sits at the anchor plus
    // the position. For the top-left row the anchor is (660, 740), the offset puts the pivot at
    // (670, 730), and as the pivot is the top left corner, y is 730 - 50 = 680. For the stretched
    // row the span is 800 by 400, and -40 on both axes leaves 760 by 360.
    const Row rows[] = {
        {"centre point",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100.f, 50.f},
         {},
         {1010, 515, 100, 50}},
        {"top-left corner",
         {0.f, 1.f},
         {0.f, 1.f},
         {0.f, 1.f},
         {100.f, 50.f},
         {10.f, -10.f},
         {670, 680, 100, 50}},
        {"bottom-right, pivot there",
         {1.f, 0.f},
         {1.f, 0.f},
         {1.f, 0.f},
         {200.f, 20.f},
         {},
         {1260, 340, 200, 20}},
        {"stretched, inset 20",
         {0.f, 0.f},
         {1.f, 1.f},
         {0.5f, 0.5f},
         {-40.f, -40.f},
         {},
         {680, 360, 760, 360}},
        {"top strip",
         {0.f, 1.f},
         {1.f, 1.f},
         {0.5f, 1.f},
         {0.f, 60.f},
         {0.f, -5.f},
         {660, 675, 800, 60}},
    };
    for (const Row& r : rows) {
        UIRect* c = UI::CreateRect(r.Name, parent->Owner());
        c->AnchorMin = r.AnchorMin;
        c->AnchorMax = r.AnchorMax;
        c->Pivot = r.Pivot;
        c->SizeDelta = r.Size;
        c->AnchoredPosition = r.Position;
        UI::LayoutNow();
        const Rect got = c->LocalRect();
        EXPECT_FLOAT_EQ(got.x, r.Expected.x) << r.Name;
        EXPECT_FLOAT_EQ(got.y, r.Expected.y) << r.Name;
        EXPECT_FLOAT_EQ(got.w, r.Expected.w) << r.Name;
        EXPECT_FLOAT_EQ(got.h, r.Expected.h) << r.Name;
        // On screen y points down: the top edge is at 1080 - (y + h).
        EXPECT_FLOAT_EQ(c->ScreenRect().y, 1080.f - (r.Expected.y + r.Expected.h)) << r.Name;
    }
    // The insets run left, bottom, right, top: x is 660 + 10, y is 340 + 20, the width 800 - 10 -
    // 30 = 760 and the height 400 - 20 - 40 = 340.
    UIRect* inset = UI::CreateRect("inset", parent->Owner());
    inset->Stretch(10.f, 20.f, 30.f, 40.f);
    UI::LayoutNow();
    EXPECT_FLOAT_EQ(inset->LocalRect().x, 670.f);
    EXPECT_FLOAT_EQ(inset->LocalRect().y, 360.f);
    EXPECT_FLOAT_EQ(inset->LocalRect().w, 760.f);
    EXPECT_FLOAT_EQ(inset->LocalRect().h, 340.f);
}

TEST_F(UITest, CanvasScalesFromThe1920By1080Reference) {
    UIRect* corner = UI::CreateRect("Corner", canvas);
    // The rectangle is a tenth of the reference on both axes and pinned to the top right corner,
    // so its size on screen gives the scale and its edges show whether the canvas still fills the
    // window. At 1280 by 720 it measures 128 by 72.
    corner->Place({1.f, 1.f}, {1.f, 1.f}, {192.f, 108.f}, {});
    struct Row {
        Vector2 Screen;
        float Scale;
    };
    // By default the shorter side decides, so the whole reference area fits the window.
    for (Row r :
         {Row{{1920.f, 1080.f}, 1.f}, Row{{1280.f, 720.f}, 2.f / 3.f}, Row{{3840.f, 2160.f}, 2.f},
          Row{{2560.f, 1080.f}, 1.f}, Row{{800.f, 600.f}, 800.f / 1920.f},
          Row{{600.f, 1000.f}, 600.f / 1920.f}, Row{{1900.f, 400.f}, 400.f / 1080.f}}) {
        // The expected scale is the smaller of width / 1920 and height / 1080. For 800 by 600
        // these are 0.417 and 0.556, so the width decides; for 1900 by 400 they are 0.99 and 0.37,
        // so the height does.
        UI::SetHeadlessScreenSize(r.Screen);
        UI::LayoutNow();
        const Rect s = corner->ScreenRect();
        EXPECT_NEAR(s.w, 192.f * r.Scale, 1e-3f) << r.Screen.x << "x" << r.Screen.y;
        EXPECT_NEAR(s.h, 108.f * r.Scale, 1e-3f);
        EXPECT_NEAR(s.x + s.w, r.Screen.x, 1e-3f) << "anchored to the right edge";
        EXPECT_NEAR(s.y, 0.f, 1e-3f) << "anchored to the top edge";
    }
    // Blended between the two ratios when asked.
    canvas->GetComponent<UICanvas>()->FitReference = false;
    // The blend is the geometric mean of the two ratios: 2560 by 1080 gives 1.3333 and 1, whose
    // product has the square root 1.1547. At 1280 by 720 both ratios are 2/3, so blending changes
    // nothing.
    for (Row r : {Row{{1280.f, 720.f}, 2.f / 3.f}, Row{{2560.f, 1080.f}, 1.1547005f}}) {
        UI::SetHeadlessScreenSize(r.Screen);
        UI::LayoutNow();
        EXPECT_NEAR(corner->ScreenRect().w, 192.f * r.Scale, 1e-3f) << r.Screen.x;
    }
}

TEST_F(UITest, ColumnsRowsAndGridsPlaceTheirChildren) {
    UIRect* col = UI::CreateRect("Column", canvas);
    // The height starts at 0 and comes from FitContent. The column hangs from the canvas's top
    // left corner, so the rows are measured down from y = 1080.
    col->Place({0.f, 1.f}, {0.f, 1.f}, {300.f, 0.f}, {0.f, 0.f});
    auto* v = col->Owner()->AddComponent<UIVerticalLayout>();
    v->Pad = {10.f, 10.f, 20.f, 20.f};
    v->Spacing = 5.f;
    v->ControlChildWidth = true;
    v->FitContent = true;
    std::vector<UIRect*> rows;
    for (float h : {50.f, 70.f, 30.f}) {
        rows.push_back(UI::CreateRect("Row", col->Owner()));
        // The width of 10 is there to be overridden: ControlChildWidth stretches the rows to 300
        // less the side padding of 10 + 10, which is 280.
        rows.back()->Place({0.5f, 0.5f}, {10.f, h});
    }
    UI::LayoutNow();
    EXPECT_FLOAT_EQ(col->LocalRect().h, 20.f + 50.f + 5.f + 70.f + 5.f + 30.f + 20.f);
    EXPECT_FLOAT_EQ(rows[0]->LocalRect().w, 280.f);
    const float top = 1080.f;
    EXPECT_FLOAT_EQ(rows[0]->LocalRect().y + 50.f, top - 20.f);
    // The top of row 1 lies below the padding, row 0 and one gap: 1080 - 20 - 50 - 5 = 1005.
    EXPECT_FLOAT_EQ(rows[1]->LocalRect().y + 70.f, top - 20.f - 55.f);
    EXPECT_FLOAT_EQ(rows[2]->LocalRect().y + 30.f, top - 20.f - 55.f - 75.f);
    // An inactive row gives up its gap as well as its height, so row 2 rises from 930 to the 1005
    // that row 1 had.
    rows[1]->Owner()->SetActive(false);
    UI::LayoutNow();
    EXPECT_FLOAT_EQ(rows[2]->LocalRect().y + 30.f, top - 20.f - 55.f) << "inactive rows close up";

    UIRect* row = UI::CreateRect("Row", canvas);
    row->Place({0.f, 0.f}, {0.f, 0.f}, {500.f, 100.f}, {});
    auto* h = row->Owner()->AddComponent<UIHorizontalLayout>();
    h->Spacing = 10.f;
    h->ChildAlignment = TextAlignment::MiddleCenter;
    UIRect* a = UI::CreateRect("A", row->Owner());
    a->Place({0.5f, 0.5f}, {100.f, 40.f});
    UIRect* b = UI::CreateRect("B", row->Owner());
    b->Place({0.5f, 0.5f}, {150.f, 60.f});
    UI::LayoutNow();
    // The block is 100 + 10 + 150 = 260 wide, which leaves 120 on either side: A starts at 120 and
    // B at 230.
    EXPECT_FLOAT_EQ(a->LocalRect().x, (500.f - 260.f) / 2.f) << "the block is centred";
    EXPECT_FLOAT_EQ(b->LocalRect().x, (500.f - 260.f) / 2.f + 110.f);
    EXPECT_FLOAT_EQ(a->LocalRect().y, 30.f) << "each child is centred across the row";

    UIRect* grid = UI::CreateRect("Grid", canvas);
    // The width is the exact fit for four columns, 4 * 100 + 3 * 10 = 430, so this also checks
    // that there is no gap counted after the last column.
    grid->Place({0.f, 1.f}, {0.f, 1.f}, {430.f, 0.f}, {});
    auto* g = grid->Owner()->AddComponent<UIGridLayout>();
    g->CellSize = {100.f, 80.f};
    g->Spacing = 10.f;
    g->FitContent = true;
    std::vector<UIRect*> cells;
    for (int i = 0; i < 10; ++i) cells.push_back(UI::CreateRect("Cell", grid->Owner()));
    UI::LayoutNow();
    EXPECT_EQ(g->ColumnCount(430.f), 4);
    EXPECT_FLOAT_EQ(grid->LocalRect().h, 3 * 80.f + 2 * 10.f) << "ten cells in three rows";
    // Cells fill a row from the left before starting the next, so index 5 is 5 / 4 = row 1 and 5 %
    // 4 = column 1.
    EXPECT_FLOAT_EQ(cells[5]->LocalRect().x, 110.f);                 // row 1, column 1
    EXPECT_FLOAT_EQ(cells[5]->LocalRect().y, 1080.f - 90.f - 80.f);  // below the first row
    EXPECT_FLOAT_EQ(cells[5]->LocalRect().w, 100.f);
}

TEST_F(UITest, ClickReachesTheTopmostInteractableWidgetOnly) {
    int below = 0, above = 0;
    // The buttons cover x 350 to 650 and 450 to 750. They overlap at 600, while 380 lies on the
    // lower one alone.
    MakeButton("Below", {500.f, 500.f}, {300.f, 100.f}, below);
    UIButton* top = MakeButton("Above", {600.f, 500.f}, {300.f, 100.f}, above);

    Click(Screen({600.f, 500.f}));  // where both lie: the later sibling is on top
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    Click(Screen({380.f, 500.f}));  // only the lower one
    EXPECT_EQ(below, 1);
    Click(Screen({600.f, 540.f}));  // on the label of the top one: the label lets it through
    EXPECT_EQ(above, 2);

    top->Interactable = false;
    Click(Screen({600.f, 500.f}));
    EXPECT_EQ(above, 2) << "a disabled button ignores the click";
    EXPECT_EQ(below, 1) << "... and still covers what lies under it";
    EXPECT_EQ(top->State(), SelectionState::Disabled);
    // A click made from code is refused in the same way as one from the pointer, and the return
    // value says so.
    EXPECT_FALSE(top->Click());
}

TEST_F(UITest, OverlayBlocksEverythingUnderItUntilHidden) {
    int clicks = 0;
    MakeButton("Record", {960.f, 540.f}, {300.f, 100.f}, clicks);
    // Made after the button on the same canvas, so it lies over it.
    UIImage* block = UI::CreateBlocker("UIBlock", canvas);  // invisible, full screen
    Click(Screen({960.f, 540.f}));
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(UI::IsPointerOverUI(Screen({5.f, 5.f}))) << "the world is blocked too";

    block->Owner()->SetActive(false);
    Click(Screen({960.f, 540.f}));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(UI::IsPointerOverUI(Screen({5.f, 5.f})));

    // A canvas of a higher sorting order lies over this one even when made earlier.
    block->Owner()->SetActive(true);
    block->RaycastTarget = false;  // now a picture that lets the pointer through
    Click(Screen({960.f, 540.f}));
    EXPECT_EQ(clicks, 2);
    // Sorting order is compared before creation order: the canvas at 10 covers the one at 0
    // although that one is made after it. The dimmer therefore has to stop the click for the
    // buttons on both lower canvases.
    GameObject* top = UI::CreateCanvas("Toasts", 10);
    UI::CreateBlocker("Dim", top, Theme::DIM);
    GameObject* later = UI::CreateCanvas("Later", 0);
    int laterClicks = 0;
    MakeButton("Hidden", {960.f, 540.f}, {300.f, 100.f}, laterClicks, later);
    Click(Screen({960.f, 540.f}));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(laterClicks, 0);
}

TEST_F(UITest, CanvasGroupsDisableOrLetThePointerThrough) {
    int clicks = 0, underClicks = 0;
    MakeButton("Under", {960.f, 540.f}, {400.f, 200.f}, underClicks);
    UIRect* screen = UI::CreateRect("Screen", canvas);
    auto* group = screen->Owner()->AddComponent<UICanvasGroup>();
    UIButton* b = MakeButton("Buy", {960.f, 540.f}, {300.f, 100.f}, clicks, screen->Owner());
    // The button's own Interactable flag is left alone; IsInteractable() also takes in the group
    // above it. Such a button still stops the pointer, which is why the one underneath counts
    // nothing.
    group->Interactable = false;
    Click(Screen({960.f, 540.f}));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(b->IsInteractable());
    EXPECT_EQ(underClicks, 0);
    // With this off the group's widgets are no longer hit at all, so the same click falls through
    // to the button below.
    group->BlocksRaycasts = false;
    Click(Screen({960.f, 540.f}));
    EXPECT_EQ(underClicks, 1);
}

TEST_F(UITest, ClickNeedsPressAndReleaseOnTheSameWidget) {
    int a = 0, b = 0;
    UIButton* left = MakeButton("A", {400.f, 500.f}, {200.f, 100.f}, a);
    MakeButton("B", {800.f, 500.f}, {200.f, 100.f}, b);
    Press(Screen({400.f, 500.f}));
    EXPECT_TRUE(left->IsPressed());
    EXPECT_EQ(left->State(), SelectionState::Pressed);
    // The release lands on B, which never saw the press, so neither button may count a click, and
    // A must drop its pressed state.
    Release(Screen({800.f, 500.f}));
    EXPECT_EQ(a + b, 0);
    EXPECT_FALSE(left->IsPressed());
    // The opposite case: the press starts on empty canvas, so a release over A is no click either.
    Press(Screen({100.f, 100.f}));
    Release(Screen({400.f, 500.f}));
    EXPECT_EQ(a, 0);
    // Hovering highlights.
    Input::SimulatePointerMove(Screen({400.f, 500.f}));
    harness.Step();
    EXPECT_EQ(left->State(), SelectionState::Highlighted);
}

TEST_F(UITest, ScaleTweenOnAButtonScalesWhatIsDrawnAndWhereItIsHit) {
    int clicks = 0;
    UIButton* b = MakeButton("Adopt", {960.f, 540.f}, {200.f, 100.f}, clicks);
    // Scaling by 2 about the centre turns x 860 to 1060 into 760 to 1160, so the click at 1130
    // below can hit only if the pointer test uses the scaled shape.
    b->Owner()->SetLocalScale({2.f, 2.f, 1.f});
    UI::LayoutNow();
    EXPECT_FLOAT_EQ(b->GetRect()->ScreenRect().w, 400.f);
    EXPECT_FLOAT_EQ(b->GetRect()->ScreenRect().x, 760.f) << "scaled about its pivot";
    Click(Screen({1130.f, 540.f}));  // outside the unscaled button, inside the scaled one
    EXPECT_EQ(clicks, 1);
}

TEST_F(UITest, DraggingARowScrollsTheViewInsteadOfClickingAndTheWheelScrolls) {
    UIScrollView* view = UI::CreateScrollView("Cells", canvas, 0.f);
    view->GetRect()->Place({0.5f, 0.5f}, {400.f, 300.f});
    // Padding would add to the content's height. Without it ten rows of 100 make 1000, and the 300
    // high viewport leaves a scroll range of 700.
    view->Content->Owner()->GetComponent<UIVerticalLayout>()->Pad = {};
    int clicks = 0;
    for (int i = 0; i < 10; ++i) {
        UIButton* row = UI::CreateButton("Row", view->Content->Owner(), "row", ButtonStyle::Soft);
        row->GetRect()->SizeDelta = {400.f, 100.f};
        row->OnClick.Subscribe([&clicks] { ++clicks; }).Release();
    }
    UI::LayoutNow();
    EXPECT_FLOAT_EQ(view->ScrollRange(), 700.f);
    EXPECT_FLOAT_EQ(view->VerticalNormalizedPosition(), 1.f);

    // Drag up 140 pixels: the content follows, the row under the press is not clicked.
    const Vector2 start = Screen({960.f, 600.f});
    // The viewport covers screen y 390 to 690, and the press at 480 is 90 below its top, on row 0.
    Press(start);
    // The pointer moves in several frames, starting with a small step, so that the press has to
    // turn into a drag while it is held.
    for (float dy : {-5.f, -40.f, -140.f}) {
        Input::SimulatePointerMove({start.x, start.y + dy});
        harness.Step();
    }
    Release({start.x, start.y - 140.f});
    EXPECT_EQ(clicks, 0);
    // The normalized position is 1 at the top and 0 at the bottom, so its distance from 1 times
    // the range is the distance scrolled. The bounds leave open how much of the 140 is used up
    // before the content starts to follow.
    const float moved = (1.f - view->VerticalNormalizedPosition()) * 700.f;
    EXPECT_GT(moved, 100.f);
    EXPECT_LE(moved, 140.f);

    // Back to the top, so that the wheel's distance is measured from a known place.
    view->SetVerticalNormalizedPosition(1.f);
    Input::SimulatePointerMove(Screen({960.f, 540.f}));
    Input::SimulateScroll({0.f, -2.f});  // toward the user: further down
    harness.Step();
    // Two wheel units move the content 120, that is 60 for one unit, so the position falls to
    // about 0.829.
    EXPECT_NEAR(view->VerticalNormalizedPosition(), 1.f - 120.f / 700.f, 1e-5f);
    Input::SimulateScroll({0.f, 50.f});
    harness.Step();
    EXPECT_FLOAT_EQ(view->VerticalNormalizedPosition(), 1.f) << "clamped at the top";

    // A row scrolled out of the viewport cannot be clicked through the clip.
    view->SetVerticalNormalizedPosition(0.f);
    // At the bottom the content's top edge is at canvas y 690 + 700 = 1390. The point at 720 is
    // 670 below that edge, within a row's rectangle but 30 above the viewport, so only the clip
    // keeps the click away.
    Click(Screen({960.f, 720.f}));  // above the viewport, where row 0 would be drawn
    EXPECT_EQ(clicks, 0);
    // The viewport's middle is 850 below the content's top, on a visible row, which shows that the
    // rows still take clicks after scrolling.
    Click(Screen({960.f, 540.f}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UITest, TabFocusEnterClicksAndEscapeReachesTheScreen) {
    int a = 0, b = 0;
    UIButton* first = MakeButton("A", {400.f, 500.f}, {200.f, 100.f}, a);
    UIButton* second = MakeButton("B", {800.f, 500.f}, {200.f, 100.f}, b);
    Key(Key::Tab);
    EXPECT_EQ(UI::Focused(), first);
    Key(Key::Tab);
    EXPECT_EQ(UI::Focused(), second);
    EXPECT_EQ(second->State(), SelectionState::Highlighted);
    Input::SimulateKeyDown(Key::Enter);
    harness.Step();
    EXPECT_EQ(b, 1);
    EXPECT_FALSE(UI::EnterDown()) << "the focused button used Enter";
    Input::SimulateKeyUp(Key::Enter);
    // The focus stays on the button while it is disabled, so this is the case where a focused
    // widget must not swallow Enter.
    second->Interactable = false;  // the screen turned its buttons off meanwhile
    Input::SimulateKeyDown(Key::Enter);
    harness.Step();
    EXPECT_EQ(b, 1);
    EXPECT_TRUE(UI::EnterDown()) << "a button that cannot be clicked leaves Enter to the screen";
    Input::SimulateKeyUp(Key::Enter);
    // Enabled again first, so that hiding alone accounts for the lost focus.
    second->Interactable = true;
    second->Owner()->SetActive(false);
    EXPECT_EQ(UI::Focused(), nullptr) << "a hidden widget loses the focus";

    Input::SimulateKeyDown(Key::Escape);
    harness.Step();
    EXPECT_TRUE(UI::EscapeDown());
    // The key is still held during this second frame, so a false answer shows that the press is
    // reported and not the held state.
    harness.Step();
    EXPECT_FALSE(UI::EscapeDown()) << "only in the frame the key went down";
    Input::SimulateKeyUp(Key::Escape);

    Input::SimulateKeyDown(Key::Enter);
    harness.Step();
    EXPECT_TRUE(UI::EnterDown()) << "no focus: Enter goes to the screen";
}

TEST_F(UITest, ButtonLooksFollowItsStateOnItsImage) {
    int clicks = 0;
    UIButton* b = MakeButton("Buy", {960.f, 540.f}, {300.f, 100.f}, clicks);
    auto* image = b->Owner()->GetComponent<UIImage>();
    b->Looks.PressedSprite = Sprites::Solid(8, 8);
    b->Looks.DisabledSprite = Sprites::Solid(4, 4);
    // Remembered before the first press, because the look swaps the sprite on the image itself and
    // must be able to bring this one back.
    const SpriteRef own = image->Sprite;
    Press(Screen({960.f, 540.f}));
    // The look is applied by hand here and below, so the image is up to date whatever the frame
    // has already done.
    b->ApplyLook();
    EXPECT_EQ(image->Sprite, b->Looks.PressedSprite);
    EXPECT_FLOAT_EQ(image->StateScale, b->Looks.PressedScale);
    Release(Screen({960.f, 540.f}));
    // The pointer still rests on the button after the release, so this is the hovered look, and
    // that too must show the image's own sprite.
    b->ApplyLook();
    EXPECT_EQ(image->Sprite, own);
    b->Interactable = false;
    b->ApplyLook();
    EXPECT_EQ(image->Sprite, b->Looks.DisabledSprite);
    // The state's tint and scale are kept in fields apart from the image's Color, which is how the
    // last check can find Color still white.
    EXPECT_EQ(image->StateTint, b->Looks.Disabled);
    b->Interactable = true;
    b->ApplyLook();
    EXPECT_EQ(image->Sprite, own);
    EXPECT_EQ(image->Color, Color::White()) << "the image's own colour is never touched";
}

TEST_F(UITest, OverlayAlsoKeepsTheKeyboardFromWhatLiesUnderIt) {
    int clicks = 0;
    MakeButton("Confirm", {960.f, 300.f}, {300.f, 100.f}, clicks);
    UIInputField* name = UI::CreateInputField("Name", canvas, "");
    name->GetRect()->Place({0.5f, 0.5f}, {500.f, 90.f});
    // The field needs the focus before text arrives, as typed characters go to the focused widget.
    name->Focus();
    Input::SimulateText("Po");
    harness.Step();
    ASSERT_EQ(name->Text(), "Po");

    UIImage* block = UI::CreateBlocker("UIBlock", canvas);  // recording: the screen is blocked
    Input::SimulateText("ttery");
    // The overlay is noticed within this same frame: the text is dropped and the field loses its
    // focus, with no click needed.
    harness.Step();
    EXPECT_EQ(name->Text(), "Po") << "typing does not reach a field under the overlay";
    EXPECT_FALSE(name->IsFocused());
    Key(Key::Tab);
    EXPECT_EQ(UI::Focused(), nullptr) << "Tab finds nothing under the overlay";
    Key(Key::Enter);
    EXPECT_EQ(clicks, 0);

    // Once the overlay is hidden Tab finds a widget again. The old focus was not kept, and the
    // test leaves open which widget gets the new one.
    block->Owner()->SetActive(false);
    Key(Key::Tab);
    EXPECT_NE(UI::Focused(), nullptr);
}

}  // namespace
}  // namespace mc

// The hub: the adoption hand-off through the unlock view, the re-recording hand-off, the
// bar's buttons (the gift only with a host), the reward and the focus button's toast.
#include "screens/ui_manager.h"

#include <gtest/gtest.h>

#include "core/locale_helper.h"
#include "platform/input/virtual_pad.h"
#include "screens/collection_view.h"
#include "screens/toast_manager.h"
#include "screens/toast_message.h"
#include "screens/unlock_view.h"
#include "tests/screens/hub_scene_fixture.h"
#include "world/animal_pos.h"
#include "world/focus_view.h"
#include "world/player.h"

namespace mc {
namespace {

// Writes down whether the unlock view was open at the moment its object was hidden.
class HideProbe : public Component {
  public:
    UnlockView* Unlock = nullptr;
    std::vector<bool>* UnlockShownAtHide = nullptr;
    // Runs when the object the probe sits on is hidden. Both pointers must have been set by then,
    // as neither is checked.
    void OnDisable() override { UnlockShownAtHide->push_back(Unlock->IsShown()); }
};

class UIManagerTest : public test::HubSceneTest {
  protected:
    // Writes down every opening of the adoption screen, by animal ID, and what was
    // shown at that moment.
    void RecordAdoptView() {
        // Stands in for the real adoption screen. The callback takes its snapshot inside the call,
        // because the unlock view closes soon afterwards and a later look would miss that it was
        // still open.
        game.UI->SetAdoptView([this](Animal& animal) {
            adoptViews.push_back(animal.AnimalData().ID);
            unlockShownAtAdoptView = Ui().Unlock->IsShown();
            bookShownAtAdoptView = Ui().Book->IsShown();
        });
    }
    std::vector<int> adoptViews;
    bool unlockShownAtAdoptView = false;
    bool bookShownAtAdoptView = false;
};

TEST_F(UIManagerTest, AnAdoptionOpensTheUnlockViewClosesTheBookAndOnlyThenTheAdoptionScreen) {
    Start();
    RecordAdoptView();
    // What the registry's adoption event reaches, in order.
    std::vector<std::string> order;
    // The handle is kept in a variable for the whole test. The text is put together inside the
    // event, so it shows how the screens stood when this listener's turn came.
    auto probe = AnimalManager::Instance().OnAdoptAnimal.Subscribe([&](Animal&) {
        order.push_back(std::string("unlock ") + (Ui().Unlock->IsShown() ? "shown" : "hidden") +
                        ", book " + (Ui().Book->IsShown() ? "shown" : "hidden"));
    });
    game.UI->OnClickCollectionButton();
    harness.Step();
    ASSERT_TRUE(Ui().Book->IsShown());
    std::vector<bool> unlockShownAtBookHide;
    // The event probe sees the state after the hub's work is done. This one sits on the book
    // itself and catches the moment in between, when the book is hidden.
    auto* bookProbe = Ui().Book->Owner()->AddComponent<HideProbe>();
    bookProbe->Unlock = Ui().Unlock;
    bookProbe->UnlockShownAtHide = &unlockShownAtBookHide;
    harness.Step();
    Animal& chick = AnimalOf(10001);
    // Subscribed after the hub: the unlock view is open and the book closed before it.
    auto probeBefore = AnimalManager::Instance().OnAdoptAnimal.Subscribe(
        [&](Animal&) { order.push_back("later subscriber"); });
    AnimalManager::Instance().AdoptAnimal(chick);
    // The hub has finished both changes before the first of these listeners runs, and listeners
    // are called in the order they subscribed.
    EXPECT_EQ(order, (std::vector<std::string>{"unlock shown, book hidden", "later subscriber"}));
    // A single entry of true: the book was hidden once, with the unlock view already up in front
    // of it.
    EXPECT_EQ(unlockShownAtBookHide, std::vector<bool>{true}) << "the book closes behind the view";
    EXPECT_TRUE(Ui().Unlock->IsShown());
    EXPECT_EQ(Ui().Unlock->Animal(), &chick);
    EXPECT_TRUE(adoptViews.empty()) << "the adoption screen waits for the unlock view";

    // 60 frames of 0.02 s are 1.2 s, with the animation still running. The wait after it ends as
    // soon as the adoption screen is asked for, or fails after 400 more frames, 8 s.
    harness.Step(60, 0.02f);  // part of the animation
    EXPECT_TRUE(adoptViews.empty());
    EXPECT_TRUE(harness.StepUntil([&] { return !adoptViews.empty(); }, 400, 0.02f));
    EXPECT_EQ(adoptViews, std::vector<int>{10001});
    EXPECT_TRUE(unlockShownAtAdoptView) << "handed over at the end of its own animation";
    EXPECT_FALSE(bookShownAtAdoptView);
    // The hand-over happens while the unlock view is still shown; one frame later it has closed
    // and let go of the animal.
    harness.Step();
    EXPECT_FALSE(Ui().Unlock->IsShown());
    EXPECT_EQ(Ui().Unlock->Animal(), nullptr);
}

// A re-recording has no unlock view in its path. The callback has already run when EditAnimal
// returns, with no frame in between, and the book stays open underneath.
TEST_F(UIManagerTest, AReRecordingOpensTheAdoptionScreenAtOnceOverTheOpenBook) {
    Start();
    RecordAdoptView();
    SetGold(100);
    Animal& chick = AnimalOf(10001);
    game.UI->OnClickCollectionButton();
    harness.Step();
    AnimalManager::Instance().EditAnimal(chick);
    EXPECT_EQ(adoptViews, std::vector<int>{10001});
    EXPECT_TRUE(bookShownAtAdoptView);
    EXPECT_FALSE(unlockShownAtAdoptView);
    EXPECT_TRUE(Ui().Book->IsShown());
}

TEST_F(UIManagerTest, TheGiftButtonIsOfferedOnlyWithAHost) {
    struct Case {
        const char* What;
        bool Host;
    };
    for (Case c : {Case{"desktop, no host", false}, Case{"with a host", true}}) {
        SCOPED_TRACE(c.What);
        // Start runs once per case, and the host is detached at the end of each so that the
        // following case begins without one.
        Start(c.Host);
        EXPECT_EQ(Ui().Bar.Gift->Owner()->ActiveSelf(), c.Host);
        HostBridge::Attach(nullptr);
    }
}

// The press merely asks the host to show its advertisement, so the gold stays at 10. The reward
// comes through the host's callback, and two of them make 10 + 2 * 2000 = 4010; a repeated
// callback is not dropped as a duplicate.
TEST_F(UIManagerTest, TheGiftPressAddsNothingAndEachRewardAddsExactly2000) {
    Start(true);
    ASSERT_TRUE(Ui().Bar.Gift->Owner()->ActiveInHierarchy());
    ClickOn(Ui().Bar.Gift);
    EXPECT_EQ(Wallet::Instance().CurrentGold(), 10);
    EXPECT_EQ(hostCalls.back(), "ADShowAward Add2000Gold");
    EXPECT_TRUE(HostCallbacks::Receive(HostCallbacks::ADD_2000_GOLD));
    EXPECT_TRUE(HostCallbacks::Receive(HostCallbacks::ADD_2000_GOLD));
    EXPECT_EQ(Wallet::Instance().CurrentGold(), 4010);
}

TEST_F(UIManagerTest, TheScenesFocusModeWithNoAnimalNearShowsTheToastAndHidesNoButtons) {
    Start();
    ASSERT_NE(Ui().Focus, nullptr);
    ClickOn(Ui().Bar.FocusStart);
    EXPECT_FALSE(Ui().Focus->IsFocusing());
    std::vector<ToastMessage*> toasts = Ui().Toasts->Toasts();
    // Just one toast, although the press is the same that would open the focus mode: the check for
    // a near animal comes first and ends it.
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0]->Message(), LocaleHelper::Get("TOAST_NOANIMAL_NEARBY"));
    EXPECT_TRUE(Ui().Bar.Collection->Owner()->ActiveSelf());
    EXPECT_EQ(Playing(SFXType::SFX_BTNCommon_Up), 1);
}

TEST_F(UIManagerTest, NearAnAdoptedAnimalTheFocusButtonOpensTheFocusModeWithoutTheBookButton) {
    Start();
    AnimalManager::Instance().AdoptAnimal(AnimalOf(10001));
    // The adoption has opened the unlock view. It is hidden here so that the later click lands on
    // the bar.
    Ui().Unlock->Hide();
    // The character walks up to the chick's figure.
    game.Player->Owner()->SetPosition(game.SlotList[0]->Owner()->Position() +
                                      Vector3(1.f, 0.f, 0.f));
    harness.Step(3);
    ASSERT_TRUE(Ui().Focus->HasFocusableAnimal());
    ClickOn(Ui().Bar.FocusStart);
    EXPECT_TRUE(Ui().Focus->IsFocusing());
    EXPECT_FALSE(Ui().Bar.Collection->Owner()->ActiveSelf());
    EXPECT_TRUE(Ui().Toasts->Toasts().empty());
    Key(mc::Key::Escape);
    EXPECT_FALSE(Ui().Focus->IsFocusing());
    EXPECT_TRUE(Ui().Bar.Collection->Owner()->ActiveSelf());
}

// The focus mode's operations are replaced by two lambdas, so the button's decision is tested
// without a world: a false answer leads to the toast, a true one to Show.
TEST_F(UIManagerTest, TheFocusButtonWithNoAnimalNearShowsTheToastAndOpensNothing) {
    Start();
    bool shown = false;
    UIManager::FocusOps focus;
    focus.HasFocusableAnimal = [] { return false; };
    focus.Show = [&] { shown = true; };
    game.UI->SetFocusView(focus);
    harness.Step();
    ASSERT_TRUE(Ui().Bar.FocusStart->Owner()->ActiveSelf()) << "shown once the focus mode joins";
    ClickOn(Ui().Bar.FocusStart);
    EXPECT_FALSE(shown);
    std::vector<ToastMessage*> toasts = Ui().Toasts->Toasts();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0]->Message(), LocaleHelper::Get("TOAST_NOANIMAL_NEARBY"));
    EXPECT_FALSE(toasts[0]->Message().empty());

    focus.HasFocusableAnimal = [] { return true; };
    // The changed operations are handed over again before the second click.
    game.UI->SetFocusView(focus);
    ClickOn(Ui().Bar.FocusStart);
    EXPECT_TRUE(shown);
}

// A button shows once its screen's operations are known to the hub. The costume and camp shop
// buttons start hidden here, and registering the camp shop brings its button out at once.
TEST_F(UIManagerTest, ScreensThatAreNotInTheSceneKeepTheirButtonsHidden) {
    Start();
    const GameBarButtons& bar = Ui().Bar;
    EXPECT_TRUE(bar.Collection->Owner()->ActiveSelf());
    EXPECT_TRUE(bar.FocusStart->Owner()->ActiveSelf()) << "the focus mode is in the scene";
    EXPECT_TRUE(bar.Setting->Owner()->ActiveSelf()) << "the settings are in the scene";
    EXPECT_TRUE(bar.AreaShop->Owner()->ActiveSelf()) << "the area shop is in the scene";
    for (UIButton* b : {bar.Costume, bar.CampShop})
        EXPECT_FALSE(b->Owner()->ActiveSelf()) << b->Owner()->Name();
    int opened = 0;
    // The first operation is the one a click runs; the second is left empty.
    game.UI->SetCampShopUI({[&] { ++opened; }, {}});
    EXPECT_TRUE(bar.CampShop->Owner()->ActiveSelf());
    ClickOn(bar.CampShop);
    EXPECT_EQ(opened, 1);
}

TEST_F(UIManagerTest, BottomButtonsHideAndShowAsTheirOperationsSay) {
    Start();
    // Gives the settings button operations that do nothing.
    game.UI->SetSettingView({[] {}, [] {}});
    GameObject* collection = Ui().Bar.Collection->Owner();
    GameObject* setting = Ui().Bar.Setting->Owner();
    // The argument matters: passing nullptr hides the settings button too, while the call without
    // an argument further down leaves it showing.
    game.UI->HideBottomButtons(nullptr);
    EXPECT_FALSE(collection->ActiveSelf());
    EXPECT_FALSE(setting->ActiveSelf());
    game.UI->ShowBottomButtons();
    EXPECT_TRUE(collection->ActiveSelf());
    EXPECT_TRUE(setting->ActiveSelf());
    game.UI->HideBottomButtons();
    EXPECT_FALSE(collection->ActiveSelf());
    EXPECT_TRUE(setting->ActiveSelf());
    // Brings back the collection button and also sets the trigger for its animation on the bar.
    game.UI->UnlockCollectionButton();
    EXPECT_TRUE(collection->ActiveSelf());
    EXPECT_TRUE(Ui().Bar.Animator->IsTriggerSet("CollectionInit"));
}

// The buttons stay visible but stop reacting. The focus button is not part of the group and keeps
// its own state.
TEST_F(UIManagerTest, TheFiveMainButtonsTurnUnclickableAndBackAsAGroup) {
    Start();
    const GameBarButtons& bar = Ui().Bar;
    game.UI->SetFalseUIInteractable();
    // Two of these five are hidden in this scene; the flag is set on them as well, so that they
    // would not react if they were shown meanwhile.
    for (UIButton* b : {bar.Collection, bar.Setting, bar.AreaShop, bar.CampShop, bar.Costume})
        EXPECT_FALSE(b->Interactable) << b->Owner()->Name();
    EXPECT_TRUE(bar.FocusStart->Interactable);
    ClickOn(bar.Collection);
    EXPECT_FALSE(Ui().Book->IsShown());
    game.UI->SetTrueUIInteractable();
    ClickOn(bar.Collection);
    EXPECT_TRUE(Ui().Book->IsShown());
}

// Here the clicks are stopped by a block over the interface, and the same click works again once
// the block is hidden.
TEST_F(UIManagerTest, TheAllUIBlockStopsClicksOnTheBar) {
    Start();
    game.UI->ShowAllUIBlock();
    ClickOn(Ui().Bar.Collection);
    EXPECT_FALSE(Ui().Book->IsShown());
    game.UI->HideAllUIBlock();
    ClickOn(Ui().Bar.Collection);
    EXPECT_TRUE(Ui().Book->IsShown());
}

TEST_F(UIManagerTest, TheBarIsReachedByKeyboardAndController) {
    Start();
    // Tab onto the book button, Enter opens it (a controller's Start is Enter).
    Key(mc::Key::Tab);
    // Asserted, since Enter acts on the focused button and the rest would mean nothing with the
    // focus elsewhere.
    ASSERT_EQ(UI::Focused(), Ui().Bar.Collection);
    Key(mc::Key::Enter);
    EXPECT_TRUE(Ui().Book->IsShown());
    Key(mc::Key::Escape);
    ASSERT_FALSE(Ui().Book->IsShown());

    // A controller: the right shoulder moves the focus as Tab does, Start clicks, B closes.
    UI::ClearFocus();
    // The focus was cleared just above, so the shoulder button has to find the first button by
    // itself, as Tab did.
    ASSERT_TRUE(VirtualPad::Attach());
    harness.Step();
    // Down for one frame and up for the next, so each call is a complete press and the following
    // one starts from a released button.
    auto press = [&](PadButton b) {
        VirtualPad::SetButton(b, true);
        harness.Step();
        VirtualPad::SetButton(b, false);
        harness.Step();
    };
    press(PadButton::RightShoulder);
    EXPECT_EQ(UI::Focused(), Ui().Bar.Collection);
    press(PadButton::Start);
    EXPECT_TRUE(Ui().Book->IsShown());
    press(PadButton::B);
    EXPECT_FALSE(Ui().Book->IsShown());
    // The pad is process-wide, so it is removed again for the tests that follow.
    VirtualPad::Detach();
}

}  // namespace
}  // namespace mc

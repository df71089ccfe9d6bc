// Toasts: each call makes one more, side by side in creation order, each gone when its
// own animation has played, and the game's hook for the layers below reaches them.
#include "screens/toast_manager.h"

#include <gtest/gtest.h>

#include "core/game_hooks.h"
#include "screens/toast_message.h"
#include "tests/screens/hub_scene_fixture.h"

namespace mc {
namespace {

using ToastManagerTest = test::HubSceneTest;

TEST_F(ToastManagerTest, ToastsAskedForInOneFrameStandSideBySideInCreationOrder) {
    Start();
    ToastManager::ShowToast("one");
    ToastManager::ShowToast("two");
    GameHooks::CallShowToast("three");  // how voice/ and world/ show one
    harness.Step();
    UI::LayoutNow();
    std::vector<ToastMessage*> toasts = Ui().Toasts->Toasts();
    ASSERT_EQ(toasts.size(), 3u);
    const char* texts[] = {"one", "two", "three"};
    for (std::size_t i = 0; i < toasts.size(); ++i) {
        EXPECT_EQ(toasts[i]->Message(), texts[i]);
        if (i == 0) continue;
        const Rect above = toasts[i - 1]->Owner()->GetComponent<UIRect>()->ScreenRect();
        const Rect below = toasts[i]->Owner()->GetComponent<UIRect>()->ScreenRect();
        EXPECT_GE(below.y, above.y + above.h) << "toast " << i << " does not cover the one before";
    }
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Toast: one")) << "and written to the log";
}

TEST_F(ToastManagerTest, AToastRemovesItselfWhenItsAnimationHasPlayed) {
    Start();
    ToastManager::ShowToast("hello");
    harness.Step(100, 0.02f);  // 2 s: still showing
    ASSERT_EQ(Ui().Toasts->Toasts().size(), 1u);
    ToastManager::ShowToast("later");
    harness.Step(40, 0.02f);  // the first one's clip (2.6 s) has ended
    std::vector<ToastMessage*> left = Ui().Toasts->Toasts();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->Message(), "later");
    harness.Step(150, 0.02f);
    EXPECT_TRUE(Ui().Toasts->Toasts().empty());
}

TEST_F(ToastManagerTest, ToastsDoNotCatchThePointer) {
    Start();
    ToastManager::ShowToast("over the world");
    harness.Step(20, 0.02f);
    UI::LayoutNow();
    const Rect r = Ui().Toasts->Toasts()[0]->Owner()->GetComponent<UIRect>()->ScreenRect();
    EXPECT_FALSE(UI::IsPointerOverUI(Centre(r)));
}

TEST(ToastManagerWithoutScene, AToastWithNoManagerIsLogged) {
    LogCapture log;
    ToastManager::ShowToast("nobody to show it");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Toast: nobody to show it"));
}

}  // namespace
}  // namespace mc

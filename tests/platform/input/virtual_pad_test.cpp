/*
 * Drives a software controller and checks what the game reads back from Input. The tests share one
 * rhythm: set the pad's state, step the harness one frame so that SDL's pump and the input system
 * pick it up, then read axes or keys. Values set without a following step are not visible yet. The
 * fixture attaches the pad before each of its tests and detaches it afterwards, while the name
 * lookups at the end need neither pad nor harness.
 */
#include "platform/input/virtual_pad.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/input/input.h"
#include "platform/runtime/log.h"
#include "tests/support/engine_harness.h"

namespace mc {
namespace {

// A software controller plugged in through SDL: what the stick and the buttons do reaches
// the game by the same path as a real pad's.
class VirtualPadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Input::ResetForTests();
        ASSERT_TRUE(VirtualPad::Attach());
        harness.Step();  // the input system opens it on the "added" event
    }
    void TearDown() override {
        // Runs while the harness is still alive, because gtest destroys the fixture's members only
        // after TearDown.
        VirtualPad::Detach();
        Input::ResetForTests();
    }
    // Values reach SDL's controller state at the next pump.
    static void Centre() {
        // Resets only the controls the axis table uses; shoulders and face buttons keep their
        // state, so a test that presses those has to release them itself.
        for (PadAxis a : {PadAxis::LeftX, PadAxis::LeftY}) VirtualPad::SetAxis(a, 0.f);
        for (PadButton b :
             {PadButton::DpadUp, PadButton::DpadDown, PadButton::DpadLeft, PadButton::DpadRight})
            VirtualPad::SetButton(b, false);
    }
    test::EngineHarness harness;
};

struct PadCase {
    const char* Name;
    float LeftX, LeftY;           // as controllers report: y grows downward
    std::vector<PadButton> Held;  // d-pad
    float Horizontal, Vertical;   // what the game reads
};

TEST_F(VirtualPadTest, TheStickAndTheDpadGiveTheRawAxes) {
    const std::vector<PadCase> cases = {
        {"at rest", 0.f, 0.f, {}, 0.f, 0.f},
        {"full right", 1.f, 0.f, {}, 1.f, 0.f},
        {"full left", -1.f, 0.f, {}, -1.f, 0.f},
        {"stick up is the game's up", 0.f, -1.f, {}, 0.f, 1.f},
        {"stick down", 0.f, 1.f, {}, 0.f, -1.f},
        {"inside the dead zone", 0.2f, -0.2f, {}, 0.f, 0.f},
        {"d-pad right", 0.f, 0.f, {PadButton::DpadRight}, 1.f, 0.f},
        {"d-pad up and left", 0.f, 0.f, {PadButton::DpadUp, PadButton::DpadLeft}, -1.f, 1.f},
        {"d-pad over the stick", 1.f, 0.f, {PadButton::DpadLeft}, -1.f, 0.f},
    };
    // The rows share one pad, so each starts from Centre. Without it the DpadUp held for "d-pad up
    // and left" would still be down in the next row and Vertical would read 1 instead of 0. Centre
    // and the new values go out in the same step, so no frame is spent at rest between rows.
    for (const PadCase& c : cases) {
        Centre();
        ASSERT_TRUE(VirtualPad::SetAxis(PadAxis::LeftX, c.LeftX));
        ASSERT_TRUE(VirtualPad::SetAxis(PadAxis::LeftY, c.LeftY));
        for (PadButton b : c.Held) ASSERT_TRUE(VirtualPad::SetButton(b, true));
        harness.Step();
        EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), c.Horizontal, 1e-3f) << c.Name;
        EXPECT_NEAR(Input::GetAxisRaw("Vertical"), c.Vertical, 1e-3f) << c.Name;
    }
}

TEST_F(VirtualPadTest, AHalfPushIsAnalogAndKeysWinOverThePad) {
    // The result fits a dead zone of 0.25 with the rest stretched over 0 to 1: (0.625 - 0.25) /
    // 0.75 = 0.5. The 0.2 in the table above lies inside that zone and reads 0.
    VirtualPad::SetAxis(PadAxis::LeftX, 0.625f);  // half way from the dead zone to the end
    harness.Step();
    EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), 0.5f, 1e-3f);
    // The stick is still at 0.625 here, so an exact -1 shows that the key replaces the pad's
    // value; a sum would give -0.5.
    Input::SimulateKeyDown(Key::A);
    harness.Step();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.f);
}

TEST_F(VirtualPadTest, TheShouldersStandForTabAndShiftTab) {
    struct Case {
        PadButton Button;
        bool Shift;
    };
    for (Case c : {Case{PadButton::RightShoulder, false}, Case{PadButton::LeftShoulder, true}}) {
        VirtualPad::SetButton(c.Button, true);
        harness.Step();
        EXPECT_TRUE(Input::GetKeyDown(Key::Tab));
        EXPECT_EQ(Input::GetKey(Key::LeftShift), c.Shift);
        // The release needs its own step: Tab has to be seen going up before the next shoulder can
        // produce a fresh GetKeyDown.
        VirtualPad::SetButton(c.Button, false);
        harness.Step();
        EXPECT_TRUE(Input::GetKeyUp(Key::Tab));
        EXPECT_FALSE(Input::GetKey(Key::LeftShift));
    }
}

TEST_F(VirtualPadTest, ButtonsStandForSpaceEscapeAndEnter) {
    struct Case {
        PadButton Button;
        Key K;
    };
    for (Case c : {Case{PadButton::A, Key::Space}, Case{PadButton::B, Key::Escape},
                   Case{PadButton::Start, Key::Enter}}) {
        VirtualPad::SetButton(c.Button, true);
        harness.Step();
        EXPECT_TRUE(Input::GetKeyDown(c.K)) << KeyName(c.K);
        // The button stays held through a second frame, which separates the one-frame edge
        // (GetKeyDown) from the lasting state (GetKey).
        harness.Step();
        EXPECT_FALSE(Input::GetKeyDown(c.K)) << "only in the frame it went down";
        EXPECT_TRUE(Input::GetKey(c.K));
        VirtualPad::SetButton(c.Button, false);
        harness.Step();
        EXPECT_TRUE(Input::GetKeyUp(c.K)) << KeyName(c.K);
    }
}

TEST_F(VirtualPadTest, UnpluggedThePadNoLongerWalks) {
    VirtualPad::SetAxis(PadAxis::LeftX, 1.f);
    harness.Step();
    ASSERT_EQ(Input::GetAxisRaw("Horizontal"), 1.f);
    // Detached with the stick still at full right, so a stale 1 would show up if the last value
    // were kept.
    VirtualPad::Detach();
    EXPECT_FALSE(VirtualPad::IsAttached());
    harness.Step();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.f);
    // Plugged in again, it starts centred.
    ASSERT_TRUE(VirtualPad::Attach());
    harness.Step();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.f);
    VirtualPad::SetAxis(PadAxis::LeftX, -1.f);
    harness.Step();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.f);
}

TEST(VirtualPadNameTest, NamesAreCaseInsensitive) {
    EXPECT_EQ(PadAxisFromName("lefty"), PadAxis::LeftY);
    EXPECT_EQ(PadAxisFromName("RightX"), PadAxis::RightX);
    // Ignoring case doesn't loosen the match: the beginning of a name, such as "Left", is not
    // enough.
    EXPECT_EQ(PadAxisFromName("Left"), std::nullopt);
    EXPECT_EQ(PadButtonFromName("dpaddown"), PadButton::DpadDown);
    EXPECT_EQ(PadButtonFromName("START"), PadButton::Start);
    EXPECT_EQ(PadButtonFromName("rightshoulder"), PadButton::RightShoulder);
    EXPECT_EQ(PadButtonFromName(""), std::nullopt);
}

}  // namespace
}  // namespace mc

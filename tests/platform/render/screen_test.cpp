/*
 * Checks that Screen holds a size and mode with or without a window, stores each choice in
 * Settings, and restores it at the next start or falls back to a window that fits the desktop.
 * Screen and Settings are both static, so the fixture loads a settings file for each test and
 * clears everything afterwards. A restart is imitated by clearing both, loading a file and then
 * calling ApplySavedMode, which needs the loaded values.
 */
#include "platform/render/screen.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files/files.h"
#include "platform/files/settings.h"
#include "platform/render/window.h"
#include "platform/runtime/log.h"
#include "tests/support/engine_harness.h"

namespace mc {
namespace {

class DisplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::ResetForTests();
        Settings::Load(Files::Combine(harness.DataDir(), "settings.json"));
    }
    void TearDown() override {
        // Runs for each test, including those that never opened a window.
        Window::Close();
        Settings::Clear();
        Screen::ResetForTests();
    }
    void OpenWindow() {
        WindowConfig wc;
        wc.Headless = true;
        wc.Width = 640;
        wc.Height = 480;
        ASSERT_TRUE(Window::Open(wc));
    }
    test::EngineHarness harness;
};

TEST_F(DisplayTest, ModesKeepTheValuesTheSaveFileStores) {
    // The mode is saved as a plain number, so renumbering the enum would give settings already on
    // disk another meaning: a stored 2 has to stay the maximized window.
    EXPECT_EQ(int(FullScreenMode::ExclusiveFullScreen), 0);
    EXPECT_EQ(int(FullScreenMode::FullScreenWindow), 1);
    EXPECT_EQ(int(FullScreenMode::MaximizedWindow), 2);
    EXPECT_EQ(int(FullScreenMode::Windowed), 3);
}

TEST_F(DisplayTest, WithoutAWindowTheScreenIsPlainData) {
    // With no window, a reset Screen reports 1280 x 720, windowed. Other tests here rely on this
    // starting point.
    EXPECT_EQ(Screen::Width(), 1280);
    EXPECT_EQ(Screen::Height(), 720);
    EXPECT_EQ(Screen::GetFullScreenMode(), FullScreenMode::Windowed);
    EXPECT_FALSE(Screen::FullScreen());

    // The first two entries differ only in refresh rate; both must be kept, in the order given.
    const std::vector<Resolution> modes{{1920, 1080, 60}, {1920, 1080, 144}, {1280, 720, 60}};
    Screen::SetResolutionsForTests(modes);
    EXPECT_EQ(Screen::Resolutions(), modes);

    struct Case {
        FullScreenMode Mode;
        // Whether FullScreen() should answer true. A maximized window does not count as full
        // screen.
        bool Full;
    };
    for (Case c :
         {Case{FullScreenMode::ExclusiveFullScreen, true},
          Case{FullScreenMode::FullScreenWindow, true},
          Case{FullScreenMode::MaximizedWindow, false}, Case{FullScreenMode::Windowed, false}}) {
        Screen::SetResolution(1920, 1080, c.Mode);
        EXPECT_EQ(Screen::GetFullScreenMode(), c.Mode);
        EXPECT_EQ(Screen::FullScreen(), c.Full);
        EXPECT_EQ(Screen::Width(), 1920);
    }
    Screen::SetFullScreenMode(FullScreenMode::Windowed);
    EXPECT_EQ(Screen::Width(), 1920);
    EXPECT_EQ(Screen::GetFullScreenMode(), FullScreenMode::Windowed);

    LogCapture log;
    // One bad dimension refuses the whole request: the height of 600 is fine, but the zero width
    // leaves the earlier 1920 in place.
    Screen::SetResolution(0, 600, FullScreenMode::Windowed);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Screen size 0 x 600 refused"));
    EXPECT_EQ(Screen::Width(), 1920);
}

TEST_F(DisplayTest, WindowFollowsTheChosenSizeAndListsTheDisplayModes) {
    OpenWindow();
    EXPECT_EQ(Screen::Width(), 640);
    EXPECT_EQ(Screen::Height(), 480);
    EXPECT_FLOAT_EQ(Screen::PixelDensity(), 1.f);
    const std::vector<Resolution> modes = Screen::Resolutions();
    ASSERT_FALSE(modes.empty());
    for (const Resolution& r : modes) {
        EXPECT_GT(r.Width, 0);
        EXPECT_GT(r.Height, 0);
    }
    // With a window open the new size has to reach both sides: Screen reports it and the window
    // itself takes it on.
    Screen::SetResolution(800, 600, FullScreenMode::Windowed);
    EXPECT_EQ(Screen::Width(), 800);
    EXPECT_EQ(Screen::Height(), 600);
    EXPECT_EQ(Window::Width(), 800);
    EXPECT_EQ(Screen::GetFullScreenMode(), FullScreenMode::Windowed);
}

TEST_F(DisplayTest, TheChoiceIsRememberedForTheNextStart) {
    Screen::SetResolution(1024, 768, FullScreenMode::MaximizedWindow);
    EXPECT_EQ(Settings::GetInt("Screen.Width"), 1024);
    EXPECT_EQ(Settings::GetInt("Screen.Height"), 768);
    EXPECT_EQ(Settings::GetInt("Screen.FullScreenMode"), 2);

    // The next run reads the file again.
    Settings::Clear();
    // Without this reset the size and mode would still be in memory, and the checks below would
    // pass without anything being read back. The test never asks for a save, so SetResolution
    // alone must be enough for the values to reach the file.
    Screen::ResetForTests();
    Settings::Load(Files::Combine(harness.DataDir(), "settings.json"));
    Screen::ApplySavedMode();
    EXPECT_EQ(Screen::Width(), 1024);
    EXPECT_EQ(Screen::Height(), 768);
    EXPECT_EQ(Screen::GetFullScreenMode(), FullScreenMode::MaximizedWindow);
}

// A first start (and a damaged setting) opens a window that fits the desktop, never a full
// screen: a full screen on a desktop without a window manager is not carried out, and a
// player who does not know F11 would have no way back.
TEST_F(DisplayTest, FirstRunAndDamagedValuesStartInAWindowThatFitsTheDesktop) {
    Screen::SetResolution(1920, 1080, FullScreenMode::FullScreenWindow);  // the desktop
    Settings::Clear();
    // This test has written nothing under this name, so ApplySavedMode finds no earlier choice, as
    // on a first start.
    Settings::Load(Files::Combine(harness.DataDir(), "settings-first.json"));
    Screen::ApplySavedMode();
    EXPECT_EQ(Screen::GetFullScreenMode(), FullScreenMode::Windowed);
    EXPECT_EQ(Screen::Width(), 1280);
    EXPECT_EQ(Screen::Height(), 720);

    // The modes run from 0 to 3, so 7 names none of them. It leads to a window and a warning
    // instead of being cast to a mode that does not exist.
    Settings::SetInt("Screen.FullScreenMode", 7);
    LogCapture log;
    Screen::ApplySavedMode();
    EXPECT_EQ(Screen::GetFullScreenMode(), FullScreenMode::Windowed);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "saved screen mode is not usable"));

    Settings::SetInt("Screen.FullScreenMode", 1);
    // Now the mode is valid but the width of 12 is not usable. One bad value is enough to drop the
    // saved full screen as well, so the result is a window again.
    Settings::SetInt("Screen.Width", 12);
    Screen::ApplySavedMode();
    EXPECT_EQ(Screen::GetFullScreenMode(), FullScreenMode::Windowed);
}

// The first window keeps its 16:9 shape and leaves room on a desktop smaller than it.
TEST(FirstStartSizeTest, FitsTheDesktop) {
    struct Row {
        Resolution Desktop;
        int Width, Height;
    };
    // The rows fit a width of 90% of the desktop's, at most 1280, with the height at 9/16 of it
    // and fractions cut off. For 1024 x 1280 that is 921.6, cut to 921, and 518.06, cut to 518;
    // for 1920 wide, 1728 is held to 1280. A desktop of unknown size, given as zeros, gets the
    // full 1280 x 720.
    for (Row r : {Row{{1920, 1080, 60}, 1280, 720}, Row{{3840, 2160, 60}, 1280, 720},
                  Row{{1280, 720, 60}, 1152, 648}, Row{{800, 600, 60}, 720, 405},
                  Row{{1024, 1280, 60}, 921, 518}, Row{{0, 0, 0}, 1280, 720}}) {
        const Resolution got = Screen::FirstStartSize(r.Desktop);
        EXPECT_EQ(got.Width, r.Width) << r.Desktop.Width << "x" << r.Desktop.Height;
        EXPECT_EQ(got.Height, r.Height) << r.Desktop.Width << "x" << r.Desktop.Height;
    }
}

// F11 and Alt+Enter: to a full-screen window and back to the window it was, each choice kept
// for the next start and announced (the game saves on it).
TEST_F(DisplayTest, ToggleGoesFullScreenAndBackToTheSameWindow) {
    // A size other than the default 1280 x 720, so going back to the default instead of the
    // earlier window would be noticed.
    Screen::SetResolution(1024, 600, FullScreenMode::Windowed);
    int toggles = 0;
    // The callback holds a reference to the counter, which is declared first and so outlives the
    // subscription.
    Subscription s = Screen::OnFullScreenToggled().Subscribe([&] { ++toggles; });
    Screen::ToggleFullScreen();
    EXPECT_EQ(Screen::GetFullScreenMode(), FullScreenMode::FullScreenWindow);
    EXPECT_EQ(Settings::GetInt("Screen.FullScreenMode"), 1);
    Screen::ToggleFullScreen();
    EXPECT_EQ(Screen::GetFullScreenMode(), FullScreenMode::Windowed);
    EXPECT_EQ(Screen::Width(), 1024);
    EXPECT_EQ(Screen::Height(), 600);
    EXPECT_EQ(Settings::GetInt("Screen.FullScreenMode"), 3);
    // One announcement for each toggle, on the way to full screen and on the way back.
    EXPECT_EQ(toggles, 2);
}

}  // namespace
}  // namespace mc

#pragma once
// The screen: the window's size in pixels, its full-screen mode and the display's modes.
//
// With a window open, every call acts on it (SDL). Without one (tests, --headless before the
// window opens) the screen is plain data: SetResolution just records the size and mode, and
// the list of supported resolutions is whatever a test put there.
//
// Sizes are drawable pixels: on a high-density display the window may be smaller in the
// desktop's points, but drawing, the pointer and these numbers all count real pixels.
#include <vector>

#include "platform/runtime/event.h"

namespace mc {

// The values are what the save file stores (0..3).
enum class FullScreenMode {
    ExclusiveFullScreen = 0,  // the display switches to the chosen mode
    FullScreenWindow = 1,     // a borderless window covering the desktop
    MaximizedWindow = 2,
    Windowed = 3,
};

struct Resolution {
    int Width = 0;
    int Height = 0;
    int RefreshRate = 0;  // Hz; 0 when unknown
    bool operator==(const Resolution&) const = default;
};

class Screen {
  public:
    // The drawable size of the window now (the recorded size without a window).
    static int Width();
    static int Height();
    // Drawable pixels per desktop point (1 without high-density scaling).
    static float PixelDensity();

    static FullScreenMode GetFullScreenMode();
    // Switches mode keeping the current size (for the windowed modes).
    static void SetFullScreenMode(FullScreenMode mode);
    // True in the two full-screen modes.
    static bool FullScreen();

    // The display's modes, as SDL lists them (largest first, several refresh rates per size).
    static std::vector<Resolution> Resolutions();
    // The desktop's own mode.
    static Resolution CurrentResolution();

    // Sets the window size and mode. Windowed: a window of that size, centred. Maximized
    // window: maximized (the size is the one it returns to). Full-screen window: covers the
    // desktop (the drawable size is the desktop's). Exclusive: the display mode closest to
    // the size. Sizes below 1 are refused with a warning. The choice is remembered for the
    // next start (ApplySavedMode).
    static void SetResolution(int width, int height, FullScreenMode mode);

    // Start-up: the size and mode the player chose last (SetResolution keeps them in the
    // settings store under "Screen.Width", "Screen.Height" and "Screen.FullScreenMode", and
    // so does a window the player resized), or, the first time, a window of FIRST_START_SIZE
    // (smaller on a desktop too small for it, keeping its shape) in the middle of the desktop.
    static constexpr int FIRST_START_WIDTH = 1280;
    static constexpr int FIRST_START_HEIGHT = 720;
    static void ApplySavedMode();
    // The first-start window for a desktop of that size (all of it when it is unknown).
    static Resolution FirstStartSize(Resolution desktop);

    // F11 and Alt+Enter: a full-screen window from a window, the window it was from a full
    // screen. The choice is kept for the next start, and OnFullScreenToggled is raised (the
    // game saves then, as its settings screen does).
    static void ToggleFullScreen();
    static Event<>& OnFullScreenToggled();
    // Keeps the size of a window the player resized for the next start (the window module
    // calls it as the window closes); nothing when it was not resized.
    static void RememberResizedWindow();

    // Reads the window's size and mode again. The window and input modules call it when the
    // window opens, changes size or mode, and before each frame is drawn; the getters above
    // answer from what it read.
    static void SyncFromWindow();
    // Null backend: the modes that Resolutions() reports while no window is open, and the
    // size and mode reported then (defaults 1280 x 720, windowed).
    static void SetResolutionsForTests(std::vector<Resolution> modes);
    static void ResetForTests();
};

}  // namespace mc

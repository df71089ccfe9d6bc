/*
 * Holds the size and mode the game draws with, and carries changes over to the SDL window and the
 * settings. SetResolution is where they meet: it saves the request, applies it to the window and
 * ends in SyncFromWindow, which reads back what the window really became. ApplySavedMode,
 * SetFullScreenMode and ToggleFullScreen work out a size and go through it. RememberResizedWindow
 * goes the other way and saves a size the player gave the window. Without a window the state alone
 * answers.
 */
#include "platform/render/screen.h"

#include <SDL.h>

#include <algorithm>

#include "platform/files/settings.h"
#include "platform/render/detail/desktop_window.h"
#include "platform/render/detail/render_backend.h"
#include "platform/runtime/log.h"

namespace mc {

namespace {

constexpr int DEFAULT_WIDTH = 1280;
constexpr int DEFAULT_HEIGHT = 720;
// A saved window smaller than this is taken as damaged.
constexpr int MIN_SAVED_EDGE = 200;
const std::string KEY_WIDTH = "Screen.Width";
const std::string KEY_HEIGHT = "Screen.Height";
const std::string KEY_MODE = "Screen.FullScreenMode";

// Width and Height are what the game draws at: SetResolution sets them while no window is open,
// and SyncFromWindow takes them from the renderer otherwise. They can differ from the window's
// size in desktop points.
struct ScreenState {
    int Width = DEFAULT_WIDTH;
    int Height = DEFAULT_HEIGHT;
    FullScreenMode Mode = FullScreenMode::Windowed;
    std::vector<Resolution> TestModes{{DEFAULT_WIDTH, DEFAULT_HEIGHT, 60}};
    // The window size (in desktop points) the game last gave its window; a window found at
    // another size was resized by the player.
    int GivenWidth = 0;
    int GivenHeight = 0;
    // The drawable size last read from the window (0 before).
    int DrawnWidth = 0;
    int DrawnHeight = 0;
};

ScreenState& S() {
    static ScreenState state;
    return state;
}

Event<>& ToggledEvent() {
    // Built at first use, so a subscriber running during static start-up finds it ready.
    static Event<> event;
    return event;
}

SDL_Window* Win() {
    return RenderBackend::Window();
}

int DisplayIndex() {
    SDL_Window* w = Win();
    const int i = w ? SDL_GetWindowDisplayIndex(w) : 0;
    // SDL answers a failure with a negative index; the first display is used then, as it is
    // without a window.
    return i < 0 ? 0 : i;
}

// Without a window manager nobody carries out a mode change: the window is put over the
// display, or back to its own size, here.
void PlaceWithoutWindowManager(SDL_Window* w, bool coverDisplay, int width, int height) {
    if (!DesktopWindow::WithoutWindowManager(w)) return;
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(DisplayIndex(), &bounds) != 0) return;
    if (coverDisplay) {
        DesktopWindow::Place(w, bounds.x, bounds.y, bounds.w, bounds.h);
    } else {
        // Centred on the display: 1280 wide on 1920 starts 320 in. The max keeps a window larger
        // than the display at its top-left corner, so its title and left edge are not pushed off.
        DesktopWindow::Place(w, bounds.x + std::max(0, (bounds.w - width) / 2),
                             bounds.y + std::max(0, (bounds.h - height) / 2), width, height);
    }
}

FullScreenMode ModeOfWindow(SDL_Window* w) {
    const Uint32 flags = SDL_GetWindowFlags(w);
    // The desktop flag contains the plain full-screen bit, so the whole mask is compared first;
    // the other way round, a full-screen window would be taken for exclusive full screen.
    if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP)
        return FullScreenMode::FullScreenWindow;
    if (flags & SDL_WINDOW_FULLSCREEN) return FullScreenMode::ExclusiveFullScreen;
    if (flags & SDL_WINDOW_MAXIMIZED) return FullScreenMode::MaximizedWindow;
    return FullScreenMode::Windowed;
}

}  // namespace

int Screen::Width() {
    return S().Width;
}

int Screen::Height() {
    return S().Height;
}

float Screen::PixelDensity() {
    SDL_Window* w = Win();
    if (!w) return 1.f;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    // Drawn pixels per desktop point: 2560 drawn in a window 1280 points wide gives 2. It is 1
    // without a window or when the window has no width.
    return ww > 0 ? float(Width()) / float(ww) : 1.f;
}

FullScreenMode Screen::GetFullScreenMode() {
    return S().Mode;
}

bool Screen::FullScreen() {
    const FullScreenMode m = GetFullScreenMode();
    return m == FullScreenMode::ExclusiveFullScreen || m == FullScreenMode::FullScreenWindow;
}

void Screen::SetFullScreenMode(FullScreenMode mode) {
    SDL_Window* w = Win();
    int width = S().Width, height = S().Height;
    // SetResolution takes a window's size in desktop points, while S().Width counts drawn pixels
    // and would make the window grow on a dense display. The size passed on is also saved, which
    // is how ToggleFullScreen finds its way back.
    if (w && !FullScreen()) SDL_GetWindowSize(w, &width, &height);
    SetResolution(width, height, mode);
}

std::vector<Resolution> Screen::Resolutions() {
    if (!Win()) return S().TestModes;
    std::vector<Resolution> out;
    const int display = DisplayIndex();
    const int n = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < n; ++i) {
        SDL_DisplayMode m{};
        // Headless drivers report a mode of no size.
        if (SDL_GetDisplayMode(display, i, &m) == 0 && m.w > 0 && m.h > 0)
            out.push_back({m.w, m.h, m.refresh_rate});
    }
    // The list has at least one entry, even when the driver names no usable mode.
    if (out.empty()) out.push_back(CurrentResolution());
    return out;
}

Resolution Screen::CurrentResolution() {
    if (!Win()) return {S().Width, S().Height, 60};
    SDL_DisplayMode m{};
    // With no usable answer from the driver, the drawn size stands in and the refresh rate is 0.
    if (SDL_GetDesktopDisplayMode(DisplayIndex(), &m) != 0 || m.w <= 0 || m.h <= 0)
        return {Width(), Height(), 0};
    return {m.w, m.h, m.refresh_rate};
}

void Screen::SetResolution(int width, int height, FullScreenMode mode) {
    // Refused before anything is saved or changed, so the earlier settings stay.
    if (width < 1 || height < 1) {
        Log::Warning(Fmt("Screen size {0} x {1} refused", width, height));
        return;
    }
    // What is saved is the request, before SDL has had a chance to refuse or adjust it.
    Settings::SetInt(KEY_WIDTH, width);
    Settings::SetInt(KEY_HEIGHT, height);
    Settings::SetInt(KEY_MODE, int(mode));
    SDL_Window* w = Win();
    if (!w) {
        S().Width = width;
        S().Height = height;
        S().Mode = mode;
        return;
    }
    switch (mode) {
        case FullScreenMode::ExclusiveFullScreen: {
            SDL_DisplayMode want{};
            want.w = width;
            want.h = height;
            SDL_DisplayMode closest{};
            // The refresh rate and format left at zero in `want` make SDL fall back on the
            // desktop's. When no mode is large enough it returns null, and the window keeps the
            // display mode it had.
            if (SDL_GetClosestDisplayMode(DisplayIndex(), &want, &closest)) {
                SDL_SetWindowDisplayMode(w, &closest);
            }
            if (SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN) != 0)
                Log::Warning(Fmt("Full screen refused: {0}", SDL_GetError()));
            PlaceWithoutWindowManager(w, true, width, height);
            break;
        }
        case FullScreenMode::FullScreenWindow:
            if (SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
                Log::Warning(Fmt("Full-screen window refused: {0}", SDL_GetError()));
            PlaceWithoutWindowManager(w, true, width, height);
            break;
        case FullScreenMode::MaximizedWindow:
            SDL_SetWindowFullscreen(w, 0);
            SDL_SetWindowSize(w, width, height);
            SDL_MaximizeWindow(w);
            break;
        case FullScreenMode::Windowed:
            SDL_SetWindowFullscreen(w, 0);
            // Full screen and a maximized or minimized state are undone before the window gets its
            // size and place.
            SDL_RestoreWindow(w);
            SDL_SetWindowSize(w, width, height);
            SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED_DISPLAY(DisplayIndex()),
                                  SDL_WINDOWPOS_CENTERED_DISPLAY(DisplayIndex()));
            PlaceWithoutWindowManager(w, false, width, height);
            // Recorded so that RememberResizedWindow does not take the game's own change for one
            // by the player.
            S().GivenWidth = width;
            S().GivenHeight = height;
            break;
    }
    // Some drivers report the new flags late; remember what was asked for.
    S().Mode = mode;
    // Width and Height have not been touched on this path; the real drawable size is fetched here.
    SyncFromWindow();
}

Resolution Screen::FirstStartSize(Resolution desktop) {
    // Room around the window for the desktop's panels and the window's frame.
    constexpr float DESKTOP_SHARE = 0.9f;
    float scale = 1.f;
    if (desktop.Width > 0 && desktop.Height > 0) {
        // The tighter side decides and both edges use the same scale, so the proportions hold. On
        // a desktop exactly as large as the first-start size the scale is 0.9; on a much larger
        // one it stops at 1. An unknown desktop size leaves it at 1.
        scale = std::min({1.f, DESKTOP_SHARE * float(desktop.Width) / float(FIRST_START_WIDTH),
                          DESKTOP_SHARE * float(desktop.Height) / float(FIRST_START_HEIGHT)});
    }
    return {std::max(1, int(float(FIRST_START_WIDTH) * scale)),
            std::max(1, int(float(FIRST_START_HEIGHT) * scale)), desktop.RefreshRate};
}

void Screen::ApplySavedMode() {
    const Resolution desktop = CurrentResolution();
    const Resolution first = FirstStartSize(desktop);
    const int mode = Settings::GetInt(KEY_MODE, int(FullScreenMode::Windowed));
    int width = Settings::GetInt(KEY_WIDTH, first.Width);
    int height = Settings::GetInt(KEY_HEIGHT, first.Height);
    // One bad value discards the other two as well, and the mode has to be in range before it is
    // cast to the enum. SetResolution then overwrites the damaged settings with the first-start
    // ones.
    if (mode < 0 || mode > 3 || width < MIN_SAVED_EDGE || height < MIN_SAVED_EDGE) {
        Log::Warning("The saved screen mode is not usable; starting in a window");
        SetResolution(first.Width, first.Height, FullScreenMode::Windowed);
        return;
    }
    if (Win() && desktop.Width > 0 && desktop.Height > 0 &&
        FullScreenMode(mode) != FullScreenMode::ExclusiveFullScreen) {
        // A window bigger than the desktop (a smaller monitor now) would open off screen.
        width = std::min(width, desktop.Width);
        // Each edge is capped by itself: a saved 2000 x 900 on a 1920 x 1080 desktop becomes 1920
        // x 900. Exclusive full screen is left out, since SetResolution looks for a matching
        // display mode there.
        height = std::min(height, desktop.Height);
    }
    SetResolution(width, height, FullScreenMode(mode));
}

void Screen::SyncFromWindow() {
    SDL_Window* w = Win();
    SDL_Renderer* r = RenderBackend::Renderer();
    // Needs both window and renderer; until then the state keeps what SetResolution put there.
    if (!w || !r) return;
    int dw = 0, dh = 0;
    if (SDL_GetRendererOutputSize(r, &dw, &dh) == 0 && dw > 0 && dh > 0) {
        // What the game draws at from now on (and the pointer is mapped to).
        if (dw != S().DrawnWidth || dh != S().DrawnHeight)
            Log::Info(Fmt("Screen: {0} x {1}", dw, dh));
        S().DrawnWidth = S().Width = dw;
        S().DrawnHeight = S().Height = dh;
    }
    // A window seen before the game gave it a size has its present size taken as given, or
    // RememberResizedWindow would save it as the player's choice.
    if (S().GivenWidth == 0) SDL_GetWindowSize(w, &S().GivenWidth, &S().GivenHeight);
    // Also picks up changes made outside the game, such as the player maximizing the window.
    const FullScreenMode actual = ModeOfWindow(w);
    // A maximize request shows in the flags only once the window manager agreed.
    if (!(S().Mode == FullScreenMode::MaximizedWindow && actual == FullScreenMode::Windowed))
        S().Mode = actual;
}

void Screen::ToggleFullScreen() {
    if (FullScreen()) {
        // Back to the window it was: SetFullScreenMode kept that window's size.
        const Resolution first = FirstStartSize(CurrentResolution());
        // Entering full screen from a window saved that window's size under these keys. With
        // nothing saved, the first-start size is used.
        SetResolution(Settings::GetInt(KEY_WIDTH, first.Width),
                      Settings::GetInt(KEY_HEIGHT, first.Height), FullScreenMode::Windowed);
    } else {
        SetFullScreenMode(FullScreenMode::FullScreenWindow);
    }
    // The mode is asked again after the switch, as SyncFromWindow may have found that the window
    // did not follow the request.
    Log::Info(FullScreen() ? "Display: full screen" : "Display: window");
    ToggledEvent().Raise();
}

Event<>& Screen::OnFullScreenToggled() {
    return ToggledEvent();
}

void Screen::RememberResizedWindow() {
    SDL_Window* w = Win();
    // The size of a full-screen or maximized window must not replace the saved one, which is the
    // size to return to.
    if (!w || (SDL_GetWindowFlags(w) & SDL_WINDOW_HIDDEN) ||
        ModeOfWindow(w) != FullScreenMode::Windowed)
        return;
    int width = 0, height = 0;
    SDL_GetWindowSize(w, &width, &height);
    if (width < MIN_SAVED_EDGE || height < MIN_SAVED_EDGE) return;
    // Still the size the game gave, so there is nothing of the player's to save and the stored
    // mode stays as it is.
    if (width == S().GivenWidth && height == S().GivenHeight) return;
    Settings::SetInt(KEY_WIDTH, width);
    Settings::SetInt(KEY_HEIGHT, height);
    Settings::SetInt(KEY_MODE, int(FullScreenMode::Windowed));
    // Now counts as given, so the next call does not save the same size again.
    S().GivenWidth = width;
    S().GivenHeight = height;
}

void Screen::SetResolutionsForTests(std::vector<Resolution> modes) {
    // Resolutions returns these while no window is open.
    S().TestModes = std::move(modes);
}

void Screen::ResetForTests() {
    // Resets the state alone: saved settings and subscribers to the toggle event stay.
    S() = ScreenState{};
}

}  // namespace mc

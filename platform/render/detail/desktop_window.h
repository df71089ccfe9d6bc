#pragma once
// Inside the render service only: what SDL cannot tell about the desktop the window is on.
//
// On an X11 desktop without a window manager (a bare X server, a kiosk, a test display)
// nobody carries out a full-screen request: SDL takes the window to be the size of the
// display at once, while the X server keeps it at its old size, and the game would draw a
// picture of the wrong size into it. Screen asks here and places the window itself.
#include <SDL.h>

namespace mc::DesktopWindow {
// True when the window is on an X11 display on which no window manager runs.
bool WithoutWindowManager(SDL_Window* window);
// Moves and sizes the window at once, as the X server has it (X11 only; elsewhere nothing).
void Place(SDL_Window* window, int x, int y, int width, int height);
}  // namespace mc::DesktopWindow

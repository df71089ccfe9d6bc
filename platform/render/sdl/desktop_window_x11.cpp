// The X11 side of the desktop questions: a window manager announces itself with the
// _NET_SUPPORTING_WM_CHECK property on the root window (every EWMH manager does).
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/render/detail/desktop_window.h"

namespace mc::DesktopWindow {

namespace {
bool X11Of(SDL_Window* window, Display** display, ::Window* xwindow) {
    if (!window) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    *display = info.info.x11.display;
    *xwindow = info.info.x11.window;
    return *display != nullptr;
}
}  // namespace

bool WithoutWindowManager(SDL_Window* window) {
    Display* display = nullptr;
    ::Window xwindow = 0;
    if (!X11Of(window, &display, &xwindow)) return false;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return true;  // never set on this display
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &count, &after, &data);
    const bool present = status == Success && type == XA_WINDOW && count == 1 && data;
    if (data) XFree(data);
    return !present;
}

void Place(SDL_Window* window, int x, int y, int width, int height) {
    Display* display = nullptr;
    ::Window xwindow = 0;
    if (!X11Of(window, &display, &xwindow) || width < 1 || height < 1) return;
    XMoveResizeWindow(display, xwindow, x, y, unsigned(width), unsigned(height));
    XSync(display, False);
}

}  // namespace mc::DesktopWindow

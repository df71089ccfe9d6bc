#include "platform/render/window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "platform/input/input.h"
#include "platform/render/detail/render_backend.h"
#include "platform/render/render.h"
#include "platform/render/screen.h"
#include "platform/runtime/log.h"

namespace mc {

namespace {
SDL_Window* g_window = nullptr;
SDL_Renderer* g_renderer = nullptr;
std::string g_screenshotPath;
bool g_captureRequested = false;
bool g_drawOnlyCaptured = false;
int g_failedScreenshots = 0;
PixelImage g_capture;

class WindowSystem : public EngineSystem {
  public:
    SystemSlot Slot() const override { return SystemSlot::Window; }
    // Events are pumped by the input system (one pump for the whole game).
    void BeginFrame() override {
        // F11 and Alt+Enter switch between a window and full screen, in every scene.
        // Alt counts from the frame it went down (a quick Alt+Enter fits between two frames).
        const bool alt = Input::GetKey(Key::LeftAlt) || Input::GetKey(Key::RightAlt) ||
                         Input::GetKeyDown(Key::LeftAlt) || Input::GetKeyDown(Key::RightAlt);
        if (g_window && !(SDL_GetWindowFlags(g_window) & SDL_WINDOW_HIDDEN) &&
            (Input::GetKeyDown(Key::F11) || (alt && Input::GetKeyDown(Key::Enter))))
            Screen::ToggleFullScreen();
        RenderBackend::SetSuspended(g_drawOnlyCaptured && !g_captureRequested &&
                                    g_screenshotPath.empty());
    }
    void DrawWorld() override {
        if (!g_renderer) return;
        Screen::SyncFromWindow();
        RenderBackend::SetFrameMustBeWhole(g_captureRequested || !g_screenshotPath.empty());
        WorldRenderer::DrawFrame();
    }
    void Present() override {
        if (!g_renderer) return;
        if (!Draw::Active()) {  // a headless frame nobody looks at
            RenderBackend::SetSuspended(false);
            return;
        }
        if (!g_screenshotPath.empty()) {
            if (!Window::SaveScreenshot(g_screenshotPath)) ++g_failedScreenshots;
            g_screenshotPath.clear();
        }
        if (g_captureRequested) {
            g_capture = Window::ReadPixels();
            g_captureRequested = false;
        }
        SDL_RenderPresent(g_renderer);
        // Once per run: how long the start took shows in the log's timing (and the start-up
        // benchmark waits for this line).
        static bool firstShown = false;
        if (!firstShown) {
            firstShown = true;
            Log::Info("First frame drawn");
        }
        RenderBackend::EndFrame();
        RenderBackend::SetSuspended(false);
    }
};
WindowSystem g_system;
}  // namespace

bool Window::Open(const WindowConfig& config) {
    // Override: a headless run stays headless even when SDL_VIDEODRIVER names a real driver.
    if (config.Headless)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(Fmt("Could not start video: {0}", SDL_GetError()));
        return false;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.Headless) flags |= SDL_WINDOW_HIDDEN;
    g_window = SDL_CreateWindow(config.Title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, config.Width, config.Height, flags);
    if (!g_window) {
        Log::Error(Fmt("Could not open the window: {0}", SDL_GetError()));
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    // The GPU renderer where SDL finds one, else the software renderer (or the software one
    // when SDL_RENDER_DRIVER asks for it).
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool softwareAsked = driver && SDL_strcasecmp(driver, "software") == 0;
    if (!softwareAsked) g_renderer = SDL_CreateRenderer(g_window, -1, SDL_RENDERER_ACCELERATED);
    if (!g_renderer) {
        // The software renderer draws into the window's own pixels; left to its default, SDL
        // would copy them through a GL texture every frame (slower, and more memory).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        g_renderer = SDL_CreateRenderer(g_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!g_renderer) {
        Log::Error(Fmt("Could not create a renderer: {0}", SDL_GetError()));
        Close();
        return false;
    }
    SDL_SetRenderDrawBlendMode(g_renderer, SDL_BLENDMODE_BLEND);
    RenderBackend::Attach(g_window, g_renderer);
    g_drawOnlyCaptured = config.DrawOnlyCapturedFrames;
    RenderBackend::SetRasterBudget(config.RasterSecondsPerFrame);
    g_failedScreenshots = 0;
    // Text input (and the IME) is on only while a text field has the keyboard.
    SDL_StopTextInput();
    Screen::SyncFromWindow();
    return true;
}

void Window::Close() {
    Screen::RememberResizedWindow();
    RenderBackend::Detach();  // textures go before their renderer
    if (g_renderer) SDL_DestroyRenderer(g_renderer);
    if (g_window) SDL_DestroyWindow(g_window);
    g_renderer = nullptr;
    g_window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Window::IsOpen() {
    return g_window != nullptr;
}

std::string Window::RendererName() {
    SDL_RendererInfo info{};
    if (!g_renderer || SDL_GetRendererInfo(g_renderer, &info) != 0 || !info.name) return {};
    return info.name;
}

int Window::Width() {
    int w = 0, h = 0;
    if (g_renderer) SDL_GetRendererOutputSize(g_renderer, &w, &h);
    return w;
}

int Window::Height() {
    int w = 0, h = 0;
    if (g_renderer) SDL_GetRendererOutputSize(g_renderer, &w, &h);
    return h;
}

bool Window::SaveScreenshot(const std::string& path) {
    if (!g_renderer) {
        Log::Error("Screenshot: no window is open");
        return false;
    }
    const int w = Width(), h = Height();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) return false;
    bool ok = SDL_RenderReadPixels(g_renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, surface->pixels,
                                   surface->pitch) == 0 &&
              IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) Log::Error(Fmt("Screenshot failed: {0}", SDL_GetError()));
    SDL_FreeSurface(surface);
    return ok;
}

Color PixelImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height) return Color::Clear();
    const std::size_t i = (std::size_t(y) * std::size_t(Width) + std::size_t(x)) * 4;
    return {Rgba[i] / 255.f, Rgba[i + 1] / 255.f, Rgba[i + 2] / 255.f, Rgba[i + 3] / 255.f};
}

PixelImage Window::ReadPixels() {
    PixelImage img;
    if (!g_renderer) return img;
    img.Width = Width();
    img.Height = Height();
    img.Rgba.assign(std::size_t(img.Width) * std::size_t(img.Height) * 4, 0);
    if (SDL_RenderReadPixels(g_renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, img.Rgba.data(),
                             img.Width * 4) != 0) {
        Log::Error(Fmt("Reading the window's pixels failed: {0}", SDL_GetError()));
        return {};
    }
    return img;
}

void Window::RequestCapture() {
    g_captureRequested = true;
}

const PixelImage& Window::LastCapture() {
    return g_capture;
}

void Window::RequestScreenshot(const std::string& path) {
    g_screenshotPath = path;
}

int Window::FailedScreenshots() {
    return g_failedScreenshots;
}

EngineSystem* Window::System() {
    return &g_system;
}

}  // namespace mc

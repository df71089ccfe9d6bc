#pragma once
// The game window (or, headless, an offscreen surface) and its renderer.
// Opening it initialises SDL's video; closing it shuts video down again.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/engine.h"
#include "platform/runtime/math.h"

namespace mc {

// Pixels read back from the window: RGBA bytes, rows top to bottom.
struct PixelImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgba;
    // The pixel at (x, y) (top-left origin) as 0..1 colour; clear outside the image.
    Color At(int x, int y) const;
};

struct WindowConfig {
    std::string Title = "Meadow Choir";
    int Width = 1280;
    int Height = 720;
    bool Headless = false;  // offscreen video driver: nothing shown, pixels still readable
    bool Windowed = false;  // start in a window rather than the saved/full-screen mode
    // Headless runs: draw only the frames whose pixels are asked for (a screenshot, a
    // capture), which spares the offscreen rasteriser in long automated runs.
    bool DrawOnlyCapturedFrames = false;
    // At most this much of a frame rasterises pictures drawn for the first time (a new
    // scene's); the rest come in the next frames, so the frames keep coming (0: no limit).
    // Frames whose pixels are read back (screenshots, captures) are always drawn whole.
    double RasterSecondsPerFrame = 0.0;
};

class Window {
  public:
    static bool Open(const WindowConfig& config);
    static void Close();
    static bool IsOpen();
    // The renderer SDL picked ("software", "opengl", "opengles2", ...); empty when closed.
    static std::string RendererName();
    static int Width();  // drawable size in pixels
    static int Height();
    // Writes what has been drawn so far this frame as PNG. False (and a log line) on failure.
    static bool SaveScreenshot(const std::string& path);
    // Captures the next frame as PNG just before it is presented.
    static void RequestScreenshot(const std::string& path);
    // How many requested screenshots could not be written since the window opened.
    static int FailedScreenshots();
    // What has been drawn so far this frame (empty without a window).
    static PixelImage ReadPixels();
    // Keeps the next frame's pixels, read just before it is presented, for LastCapture().
    static void RequestCapture();
    static const PixelImage& LastCapture();
    // The frame system: polls window events (quit, focus) at the start of a frame,
    // clears before drawing and presents at the end.
    static EngineSystem* System();
};

}  // namespace mc

#pragma once
// Inside the platform layer only: open SDL_ttf fonts by pixel size.
#include <SDL_ttf.h>

namespace mc::FontBackend {
// The UI face at `pixelSize` pixels (1..512), opened on first use; null without a font.
TTF_Font* At(int pixelSize, bool bold);
}  // namespace mc::FontBackend

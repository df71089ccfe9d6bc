#pragma once
// Inside the platform layer only: open SDL_ttf fonts by pixel size.
#include <SDL_ttf.h>

namespace mc::FontBackend {
// The UI face at `pixelSize` pixels (1..512), opened on first use; null without a font.
// One font per style serves every size: the pointer is at `pixelSize` until the next call.
TTF_Font* At(int pixelSize, bool bold);
// How many fonts are open (at most one per style).
int OpenFontCount();
}  // namespace mc::FontBackend

#pragma once
// The game's font: one sans-serif face that covers English and Simplified Chinese (and the
// Korean of player names where the face has it), found through fontconfig.
//
// One font per style (regular, bold) is opened on first use, kept for the run and set to
// each pixel size as it is asked for. Everything here works
// without a window; without any font (a machine with no fonts installed) FontAvailable() is
// false and text is measured by estimate and not drawn.
#include <optional>
#include <string>

namespace mc {

struct FontFace {
    std::string Path;  // font file (a .ttc collection or a single face)
    int Index = 0;     // face in a collection
    bool CoversChinese = false;
};

namespace Fonts {
// fontconfig's best sans-serif face for lang "zh-cn" (NotoSansCJK-Regular.ttc face 2 on
// Debian with fonts-noto-cjk). Looked up once.
const std::optional<FontFace>& UiFace();
// Starts looking the face up on a thread (the start of the game, before the window opens),
// so that the first UiFace finds it done or nearly; UiFace waits for it. Nothing when the
// face was looked up already.
void LookUpAhead();
bool FontAvailable();
// Uses this face instead (tests, a bundled font); an empty path goes back to fontconfig's.
void SetFaceForTests(std::optional<FontFace> face);
}  // namespace Fonts

}  // namespace mc

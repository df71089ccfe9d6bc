#include "platform/render/font.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <map>
#include <utility>

#include "platform/render/detail/font_backend.h"
#include "platform/runtime/log.h"

namespace mc {

namespace {

constexpr int MAX_PIXEL_SIZE = 512;

std::optional<FontFace> LookUp() {
    if (!FcInit()) {
        Log::Warning("fontconfig could not start; text will not be drawn");
        return std::nullopt;
    }
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=zh-cn"));
    if (!pattern) return std::nullopt;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) {
        Log::Warning("No font was found; text will not be drawn");
        return std::nullopt;
    }
    FontFace face;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
        face.Path = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) face.Index = index;
    FcCharSet* chars = nullptr;
    if (FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch && chars) {
        face.CoversChinese = FcCharSetHasChar(chars, 0x4E2D) && FcCharSetHasChar(chars, 0x6587);
    }
    FcPatternDestroy(match);
    if (face.Path.empty()) return std::nullopt;
    if (!face.CoversChinese)
        Log::Warning(Fmt("The font {0} has no Chinese; install fonts-noto-cjk", face.Path));
    return face;
}

struct FontState {
    bool Looked = false;
    std::optional<FontFace> Face;
    std::map<std::pair<int, bool>, TTF_Font*> Open;
    ~FontState() { CloseAll(); }
    void CloseAll() {
        for (auto& [k, f] : Open)
            if (f) TTF_CloseFont(f);
        Open.clear();
    }
};

FontState& S() {
    static FontState state;
    return state;
}

}  // namespace

const std::optional<FontFace>& Fonts::UiFace() {
    auto& s = S();
    if (!s.Looked) {
        s.Looked = true;
        s.Face = LookUp();
    }
    return s.Face;
}

bool Fonts::FontAvailable() {
    return FontBackend::At(16, false) != nullptr;
}

void Fonts::SetFaceForTests(std::optional<FontFace> face) {
    auto& s = S();
    s.CloseAll();
    if (face && face->Path.empty()) {
        s.Looked = false;
        s.Face.reset();
        return;
    }
    s.Looked = true;
    s.Face = std::move(face);
}

TTF_Font* FontBackend::At(int pixelSize, bool bold) {
    if (pixelSize < 1) pixelSize = 1;
    if (pixelSize > MAX_PIXEL_SIZE) pixelSize = MAX_PIXEL_SIZE;
    auto& s = S();
    const auto key = std::make_pair(pixelSize, bold);
    if (auto it = s.Open.find(key); it != s.Open.end()) return it->second;
    TTF_Font* font = nullptr;
    const auto& face = Fonts::UiFace();
    if (face) {
        if (!TTF_WasInit() && TTF_Init() != 0) {
            Log::Error(Fmt("SDL_ttf could not start: {0}", TTF_GetError()));
        } else {
            font = TTF_OpenFontIndex(face->Path.c_str(), pixelSize, face->Index);
            if (!font) {
                Log::Error(Fmt("Could not open the font {0}: {1}", face->Path, TTF_GetError()));
            } else if (bold) {
                TTF_SetFontStyle(font, TTF_STYLE_BOLD);
            }
        }
    }
    s.Open[key] = font;  // a failure is remembered too, so it is logged once
    return font;
}

}  // namespace mc

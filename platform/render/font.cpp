#include "platform/render/font.h"

#include <SDL_ttf.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <thread>
#include <utility>

#include "platform/render/detail/font_backend.h"
#include "platform/runtime/log.h"

namespace mc {

namespace {

constexpr int MAX_PIXEL_SIZE = 512;
// The size the font opened ahead of the first text is opened at (any would do).
constexpr int AHEAD_PIXEL_SIZE = 16;

std::optional<FontFace> LookUp() {
    if (!FcInit()) {
        Log::Warning("fontconfig could not start; text will not be drawn");
        return std::nullopt;
    }
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=zh-cn"));
    if (!pattern) return std::nullopt;
    // Both substitutions have to run before the match: they apply the user's fontconfig rules and
    // fill in what the pattern leaves open.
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
    // The string belongs to `match`, so it is copied into the face before the pattern is
    // destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
        face.Path = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) face.Index = index;
    FcCharSet* chars = nullptr;
    if (FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch && chars) {
        // Two characters stand for the whole script; a face with just one of them does not count
        // as covering it.
        face.CoversChinese = FcCharSetHasChar(chars, 0x4E2D) && FcCharSetHasChar(chars, 0x6587);
    }
    FcPatternDestroy(match);
    if (face.Path.empty()) return std::nullopt;
    if (!face.CoversChinese)
        Log::Warning(Fmt("The font {0} has no Chinese; install fonts-noto-cjk", face.Path));
    return face;
}

// The face's file mapped into memory: FreeType reads each glyph it loads from the file, and
// through a file stream every read was a seek and a read of the system (about a tenth of the
// first frame's time with its texts); from the mapping it is a copy. Only the pages read are
// brought in.
struct Mapping {
    std::string Path;
    void* Data = nullptr;
    std::size_t Size = 0;
    ~Mapping() { Unmap(); }
    void Unmap() {
        if (Data) munmap(Data, Size);
        Data = nullptr;
        Size = 0;
        Path.clear();
    }
    void Map(const std::string& path) {
        if (Path == path) return;
        Unmap();
        Path = path;
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        struct stat st {};
        if (fstat(fd, &st) == 0 && st.st_size > 0 && st.st_size < (std::int64_t(1) << 31)) {
            void* p = mmap(nullptr, std::size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) {
                Data = p, Size = std::size_t(st.st_size);
                // Glyphs lie all over the file: bring in the pages read, not their neighbours.
                madvise(Data, Size, MADV_RANDOM);
            }
        }
        close(fd);
    }
};

// Opens the face at `pixelSize` from its mapping (or, where the file could not be mapped, from
// the file).
TTF_Font* OpenFace(Mapping& m, const FontFace& face, int pixelSize) {
    m.Map(face.Path);
    if (m.Data) {
        if (SDL_RWops* rw = SDL_RWFromConstMem(m.Data, int(m.Size)))
            return TTF_OpenFontIndexRW(rw, 1, pixelSize, face.Index);
    }
    return TTF_OpenFontIndex(face.Path.c_str(), pixelSize, face.Index);
}

// One open font per style (regular, bold), set to the pixel size asked for. Each open font
// holds its own copy of the face's tables (for the CJK face a few MiB), so a font per size,
// as the fitted texts ask for a dozen and more sizes, held tens of MiB for the run.
struct FontState {
    bool Looked = false;
    std::optional<FontFace> Face;
    // The look-up started ahead (LookUpAhead) and what it found, taken by the first UiFace.
    std::thread Ahead;
    std::optional<FontFace> AheadFace;
    TTF_Font* AheadRegular = nullptr;  // the regular style opened there (at AHEAD_PIXEL_SIZE)
    struct Open {
        bool Tried = false;  // a failure is remembered too, so it is logged once
        TTF_Font* Font = nullptr;
        int PixelSize = 0;
    };
    Open Styles[2];  // regular, bold
    // The face's file, which every font open reads from; unmapped only once they are closed.
    Mapping File;
    ~FontState() {
        DropAhead();
        CloseAll();
        File.Unmap();
    }
    // Waits for a look-up started ahead; true when there was one (its face in AheadFace).
    bool JoinAhead() {
        if (!Ahead.joinable()) return false;
        Ahead.join();
        return true;
    }
    void DropAhead() {
        JoinAhead();
        AheadFace.reset();
        if (AheadRegular) TTF_CloseFont(AheadRegular);
        AheadRegular = nullptr;
    }
    void CloseAll() {
        for (Open& o : Styles) {
            if (o.Font) TTF_CloseFont(o.Font);
            o = Open{};
        }
    }
};

FontState& S() {
    static FontState state;
    return state;
}

}  // namespace

void Fonts::LookUpAhead() {
    auto& s = S();
    if (s.Looked || s.Ahead.joinable()) return;
    // fontconfig reads its whole configuration and font cache on the first look-up (a few
    // ms at every start): on a thread of its own, beside the window's opening, until the
    // first text asks for the face. Nothing else calls fontconfig meanwhile.
    // The regular style is opened there too (reading the face's tables); the first text
    // sets it to its own size.
    s.Ahead = std::thread([&s] {
        s.AheadFace = LookUp();
        if (!s.AheadFace || (!TTF_WasInit() && TTF_Init() != 0)) return;
        s.AheadRegular = OpenFace(s.File, *s.AheadFace, AHEAD_PIXEL_SIZE);
    });
}

const std::optional<FontFace>& Fonts::UiFace() {
    auto& s = S();
    if (!s.Looked) {
        s.Looked = true;
        s.Face = s.JoinAhead() ? std::move(s.AheadFace) : LookUp();
        s.AheadFace.reset();
    }
    return s.Face;
}

bool Fonts::FontAvailable() {
    // Opens the regular font as a trial, or sets the open one to 16 px; At puts back the size its
    // next caller wants.
    return FontBackend::At(16, false) != nullptr;
}

void Fonts::SetFaceForTests(std::optional<FontFace> face) {
    auto& s = S();
    s.DropAhead();
    s.CloseAll();
    s.File.Unmap();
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
    FontState::Open& o = S().Styles[bold ? 1 : 0];
    if (!o.Tried) {
        o.Tried = true;
        const auto& face = Fonts::UiFace();  // waits for a look-up started ahead
        if (face && !bold && S().AheadRegular) {
            o.Font = std::exchange(S().AheadRegular, nullptr);
            o.PixelSize = AHEAD_PIXEL_SIZE;
        } else if (face) {
            if (!TTF_WasInit() && TTF_Init() != 0) {
                Log::Error(Fmt("SDL_ttf could not start: {0}", TTF_GetError()));
            } else {
                o.Font = OpenFace(S().File, *face, pixelSize);
                if (!o.Font) {
                    Log::Error(Fmt("Could not open the font {0}: {1}", face->Path, TTF_GetError()));
                } else {
                    o.PixelSize = pixelSize;
                    if (bold) TTF_SetFontStyle(o.Font, TTF_STYLE_BOLD);
                }
            }
        }
    }
    if (!o.Font) return nullptr;
    if (o.PixelSize != pixelSize) {
        if (TTF_SetFontSize(o.Font, pixelSize) != 0) {
            Log::Error(Fmt("Could not set the font to {0} px: {1}", pixelSize, TTF_GetError()));
            return nullptr;
        }
        o.PixelSize = pixelSize;
    }
    return o.Font;
}

int FontBackend::OpenFontCount() {
    int n = 0;
    for (const FontState::Open& o : S().Styles)
        if (o.Font) ++n;
    return n;
}

}  // namespace mc

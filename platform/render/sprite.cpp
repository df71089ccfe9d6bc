/*
 * Turns picture files and plain rectangles into sprites and keeps the file ones in one cache. Load
 * picks a file by extension and passes it to LoadFile, which answers from the cache, else shares
 * the source already read for another pivot, else reads the file through LoadSource. There an SVG
 * is kept as text and any other picture as a decoded surface. The cache and the decode counter are
 * globals without a lock, so calls must not overlap across threads.
 */
#include "platform/render/sprite.h"

#include <SDL_image.h>

#include <map>
#include <tuple>

#include "platform/files/files.h"
#include "platform/files/resources.h"
#include "platform/render/detail/render_backend.h"
#include "platform/runtime/log.h"

namespace mc {

namespace {

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Counts attempts: it goes up before the decode, so a picture that then fails is included.
// ClearCache does not reset it.
std::size_t g_fullDecodes = 0;

// The value of attribute `name` of the first tag `tag` in `text`, as a whole number of
// pixels ("1200" or "1200px"); 0 when it is missing or not a plain size.
int TagAttribute(std::string_view text, std::string_view tag, std::string_view name) {
    const std::size_t open = text.find(tag);
    if (open == std::string_view::npos) return 0;
    const std::size_t close = text.find('>', open);
    const std::string_view head =
        text.substr(open, close == std::string_view::npos ? text.npos : close - open);
    // A hit inside a longer name is passed over and the search goes on: in stroke-width="2" the
    // character before "width" is '-', not a space.
    for (std::size_t at = head.find(name); at != std::string_view::npos;
         at = head.find(name, at + 1)) {
        // A whole attribute name: preceded by a space, followed by ="
        if (at == 0 || head[at - 1] != ' ') continue;
        std::size_t i = at + name.size();
        if (head.substr(i, 2) != "=\"") continue;
        i += 2;
        int value = 0;
        std::size_t digits = 0;
        // Seven digits at most keep the value within int (9999999). An eighth digit is left
        // standing where the closing quote must be, so the result is 0.
        while (i < head.size() && head[i] >= '0' && head[i] <= '9' && digits < 7) {
            value = value * 10 + (head[i] - '0');
            ++i;
            ++digits;
        }
        // Stepping over "px" leaves i on the closing quote, the same place as after a bare number.
        // "12.5" or "100%" stops at another character and gives 0.
        if (head.substr(i, 3) == "px\"") i += 2;
        return (digits > 0 && i < head.size() && head[i] == '"') ? value : 0;
    }
    return 0;
}

std::shared_ptr<detail::SpriteSource> LoadSource(const std::string& path) {
    auto bytes = Files::ReadAllBytes(path);
    if (!bytes) return nullptr;
    auto src = std::make_shared<detail::SpriteSource>();
    src->Id = RenderBackend::NextSourceId();
    // The stream reads straight from bytes without copying, so bytes must outlive it.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), int(bytes->size()));
    if (!rw) return nullptr;
    // The content test also catches an SVG saved under another extension.
    const bool svg = EndsWith(path, ".svg") || IMG_isSVG(rw);
    SDL_RWseek(rw, 0, RW_SEEK_SET);
    if (svg) {
        // The header gives the size; the picture is rasterised when it is first drawn, at
        // the size it is drawn at, so loading a scene rasterises nothing.
        const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        src->Width = TagAttribute(text, "<svg", "width");
        src->Height = TagAttribute(text, "<svg", "height");
        if (src->Width > 0 && src->Height > 0) {
            SDL_RWclose(rw);
            src->Type = detail::SpriteSource::Kind::Svg;
            // The text is copied because bytes ends with this call, while the SVG is rasterised
            // later.
            src->Svg.assign(text.begin(), text.end());
            return src;
        }
    }
    // Decoding works without video: the natural size is known even headless.
    ++g_fullDecodes;
    // The 1 makes IMG_Load_RW close the stream, on failure too, so it must not be closed again
    // here.
    SDL_Surface* surface = IMG_Load_RW(rw, 1);
    if (!surface) {
        Log::Error(Fmt("Could not read the picture {0}: {1}", path, IMG_GetError()));
        return nullptr;
    }
    src->Width = surface->w;
    src->Height = surface->h;
    // An SVG without a plain size was decoded only to measure it; the surface goes and the text
    // stays, as on the short path above.
    if (svg) {
        src->Type = detail::SpriteSource::Kind::Svg;
        src->Svg.assign(bytes->begin(), bytes->end());
        SDL_FreeSurface(surface);
    } else {
        src->Type = detail::SpriteSource::Kind::Raster;
        src->Surface = surface;
    }
    return src;
}

using CacheKey = std::tuple<std::string, float, float>;
std::map<CacheKey, SpriteRef>& Cache() {
    static std::map<CacheKey, SpriteRef> cache;
    return cache;
}

}  // namespace

Sprite::Sprite(std::shared_ptr<detail::SpriteSource> source, Vector2 pivot, std::string name)
    : _source(std::move(source)), _pivot(pivot), _name(std::move(name)) {}

Vector2 Sprite::PixelSize() const {
    return _source ? Vector2{float(_source->Width), float(_source->Height)} : Vector2{};
}

SpriteRef Sprites::LoadFile(const std::string& filePath, Vector2 pivot) {
    const CacheKey key{filePath, pivot.x, pivot.y};
    auto it = Cache().find(key);
    if (it != Cache().end()) return it->second;
    // Share the pixels between pivots of the same file.
    std::shared_ptr<detail::SpriteSource> src;
    // Only sprites that loaded are stored, so s is never null here. One file under two pivots
    // gives two sprites with one source and one Id.
    for (auto& [k, s] : Cache()) {
        if (std::get<0>(k) == filePath) {
            src = s->Source();
            break;
        }
    }
    if (!src) src = LoadSource(filePath);
    // A failure is not cached, so the next call tries the file again.
    if (!src) {
        Log::Error(Fmt("Sprite not found: {0}", filePath));
        return nullptr;
    }
    std::string name = filePath;
    // The folders go first, so that a dot in a folder name is not taken for the extension:
    // "v1.2/hero" gives "hero", not "v1".
    if (auto slash = name.find_last_of('/'); slash != std::string::npos) name.erase(0, slash + 1);
    if (auto dot = name.find_last_of('.'); dot != std::string::npos) name.erase(dot);
    auto sprite = std::make_shared<const Sprite>(std::move(src), pivot, std::move(name));
    Cache()[key] = sprite;
    return sprite;
}

SpriteRef Sprites::Load(std::string_view resourcePath, Vector2 pivot) {
    // The first file that exists decides; an .svg that cannot be read does not fall back to the
    // .png.
    for (std::string_view ext : {".svg", ".png"}) {
        std::string path = Resources::FilePath(resourcePath, ext);
        if (Files::Exists(path)) return LoadFile(path, pivot);
    }
    Log::Error(Fmt("Sprite not found: {0}", resourcePath));
    return nullptr;
}

// Not cached: each call makes a new source with its own Id. Sizes below 1 are raised to 1.
SpriteRef Sprites::Solid(int pixelWidth, int pixelHeight, Vector2 pivot) {
    if (pixelWidth < 1) pixelWidth = 1;
    if (pixelHeight < 1) pixelHeight = 1;
    auto src = std::make_shared<detail::SpriteSource>();
    src->Id = RenderBackend::NextSourceId();
    src->Type = detail::SpriteSource::Kind::Raster;
    src->Width = pixelWidth;
    src->Height = pixelHeight;
    src->Surface =
        SDL_CreateRGBSurfaceWithFormat(0, pixelWidth, pixelHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (src->Surface) SDL_FillRect(src->Surface, nullptr, 0xffffffffu);
    return std::make_shared<const Sprite>(std::move(src), pivot, "Solid");
}

std::size_t Sprites::FullDecodesAtLoad() {
    return g_fullDecodes;
}

void Sprites::ClearCache() {
    // A file loaded again after this gets a new source and Id, even while someone still holds the
    // old sprite.
    Cache().clear();
}

}  // namespace mc

#pragma once
// Inside the platform layer only: the SDL renderer (sdl/render_backend.cpp), the texture caches
// and sprite sources.
//
// Every texture made here is tracked, so that closing the window frees them all before the
// renderer goes; holders keep a generation-checked handle and notice a stale texture.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/math.h"

namespace mc {

namespace detail {
// Where a sprite's pixels come from.
struct SpriteSource {
    enum class Kind { Svg, Raster, Target };
    SpriteSource() = default;
    ~SpriteSource();
    SpriteSource(const SpriteSource&) = delete;
    SpriteSource& operator=(const SpriteSource&) = delete;

    Kind Type = Kind::Raster;
    std::uint64_t Id = 0;  // key of the texture cache
    int Width = 0;         // natural size in pixels
    int Height = 0;
    std::string Svg;                 // Svg: the file's text
    SDL_Surface* Surface = nullptr;  // Raster: the decoded pixels (owned)
    // Target: the render texture's current texture (owned by the render texture).
    SDL_Texture* TargetTexture = nullptr;
    std::uint64_t TargetGeneration = 0;
};
}  // namespace detail

struct SpriteDrawOptions;

namespace RenderBackend {
std::uint64_t NextSourceId();

// Called by the window: the renderer (null once closed). Closing frees every texture.
void Attach(SDL_Window* window, SDL_Renderer* renderer);
void Detach();
SDL_Renderer* Renderer();
SDL_Window* Window();
// Whether the attached renderer is SDL's software renderer.
bool SoftwareRenderer();
// Bumped whenever the renderer goes away: textures of an older generation are gone.
std::uint64_t Generation();

// Mirroring asked of TextureFor (bits), and what it gave.
enum Mirror : int { MIRROR_NONE = 0, MIRROR_X = 1, MIRROR_Y = 2 };
struct TextureInfo {
    int Mirrored = MIRROR_NONE;  // the mirroring the texture's pixels already have
    bool Exact = false;          // rasterised at exactly the drawn size (rounded to pixels)
};
// A texture for `source` drawn at about `drawnW` x `drawnH` pixels (cached; SVG raster size
// rounded up to quarter octaves). A whole SVG picture drawn at the same size frame after
// frame gets a raster of exactly that size, so it is copied without scaling. `mirror` asks
// for the pixels mirrored (pictures and decoded images; a render texture is never
// mirrored): `info` says what was given. Null without a renderer or on failure.
SDL_Texture* TextureFor(const detail::SpriteSource& source, float drawnW, float drawnH,
                        int mirror = MIRROR_NONE, TextureInfo* info = nullptr);
// Starts rasterising `source` as TextureFor would for the same size and mirroring, on a
// thread beside the drawing one, so that the TextureFor of this frame finds it made (or
// takes it back and makes it itself). Only SVG pictures not cached yet, and only with a
// second core to run on. What a frame asked for and did not draw is cached at its end.
void Prefetch(const detail::SpriteSource& source, float drawnW, float drawnH,
              int mirror = MIRROR_NONE);
// Whether Prefetch asks for anything (on unless a test compares with and without).
void SetPrefetching(bool on);
// Textures made from pictures rasterised ahead, since the window opened.
std::size_t PicturesMadeAhead();
// Waits until every picture asked for ahead is made (they are taken by TextureFor, or cached
// at the end of the frame).
void WaitForPicturesAhead();
// A texture from a surface, tracked by the backend (freed on Detach or ReleaseTexture).
SDL_Texture* CreateTracked(SDL_Surface* surface);
SDL_Texture* CreateTrackedTarget(int width, int height);
// How many textures made by CreateTracked / CreateTrackedTarget are alive.
std::size_t TrackedTextureCount();
void ReleaseTexture(SDL_Texture* texture);

// Copies `src` of `texture` pixel for pixel to `dst` (of the same size) on the draw target,
// tinted by `tint`, blended or not. With the software renderer drawing into the window, a
// copy of a texture made by CreateTracked (untinted, or tinted with its colours in the
// window's order, as text is) is written straight into the window's pixels (the pixels SDL
// would give; eight at a time where SDL takes one at a time); otherwise, and whenever that
// cannot be done the same, it is SDL_RenderCopy.
void CopyExact(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src,
               const SDL_Rect& dst, SDL_Color tint, bool blend);
// Copies `src` of `texture` stretched over `dst` on the draw target, tinted by `tint` and
// blended, as SDL_RenderCopyF does. With the software renderer drawing into the window, an
// untinted texture made by CreateTracked is stretched as SDL stretches it (its linear
// stretch, kept while the picture stays at that size, so a figure breathing stretches it
// only when its size in whole pixels changes) and blended straight into the window's
// pixels: the pixels SDL would give, without SDL's copy of the whole stretched picture into
// a new surface and its blend one pixel at a time on every draw.
void CopyScaled(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src,
                const SDL_FRect& dst, SDL_Color tint);
// While on (a pass drawing the world into the window), the copies CopyExact and CopyScaled
// write into the window's pixels wait, and are written together when it goes off: a band of
// rows at a time, each band made up in the core's cache from every copy over it and written
// to the window once, rather than each copy reading and writing the window's pixels where
// they lie in memory. Whatever else draws into the window meanwhile (SDL) must have them
// written first: WriteWaitingCopies.
void DeferWindowCopies(bool on);
void WriteWaitingCopies();
// Bands of waiting copies made up without reading the window's pixels (the opaque copies
// covered them), since the start.
std::size_t BandsMadeWithoutTheWindow();
// Stretched pictures kept for CopyScaled, and their bytes.
std::size_t ScaledRasterCount();
std::size_t ScaledRasterBytes();
// Whether CopyExact and CopyScaled may write into the window's pixels themselves (on unless
// a test compares with SDL's own copies). Copies made so since the window opened.
void SetDirectCopies(bool on);
std::size_t DirectCopies();

// Whether copies into the window's pixels can be made now on `renderer`: the software
// renderer drawing into the window, unscaled, with direct copies on.
bool WindowCopiesPossible(SDL_Renderer* renderer);
// For drawing straight into the window's pixels: the window's surface, with `area` set to
// the area drawing may touch (the window within the clip rectangle), once what SDL has queued
// is drawn (counted in DirectCopies); null where WindowCopiesPossible is not.
SDL_Surface* BeginWindowCopy(SDL_Renderer* renderer, SDL_Rect* area);
// Fills `rect` blended with `colour` (its alpha) straight into the window's pixels, the pixels
// SDL_RenderFillRectF gives with SDL_BLENDMODE_BLEND (the window dimmed under an open
// screen, eight pixels at a time). False, nothing drawn, where WindowCopiesPossible is not.
bool FillIntoWindow(SDL_Renderer* renderer, const SDL_FRect& rect, SDL_Color colour);

// ---- kept shapes (sdl/kept_shapes.cpp) ----
// Triangles drawn the same way in two frames in a row (a rounded panel, its soft shadow, a
// nine-sliced button: the same vertices but for a shift by whole pixels, the same colours,
// the same picture) are drawn once, unblended, into a picture of their size, kept, and
// copied from then on into the window's pixels with the blend SDL gives the triangles, which
// gives the pixels the triangles gave. Only where WindowCopiesPossible; elsewhere, and for a
// look not (yet) kept, false: the caller draws the triangles. `sourceId` names the picture of
// `texture` (0 untextured).
bool DrawKept(SDL_Renderer* renderer, SDL_Texture* texture, std::uint64_t sourceId,
              const std::vector<SDL_Vertex>& vertices, const int* indices, int indexCount);
// On unless a test compares with the triangles drawn as they are.
void SetKeptShapes(bool on);
// Looks kept now and the bytes their pictures hold, pictures made for them since the window
// opened, and copies drawn from them.
std::size_t KeptShapeCount();
std::size_t KeptShapeBytes();
std::size_t KeptShapesMade();
std::size_t KeptShapeCopies();
// Frees the kept pictures not drawn for a while (called by EndFrame); forgets them all when
// the renderer goes (Detach).
void EvictKeptShapes();
void ForgetKeptShapes();

// While suspended, drawing calls draw nothing and Draw::Active() is false (a headless frame
// whose pixels nobody reads).
void SetSuspended(bool suspended);

// At most this much of a frame goes to rasterising pictures (0, the default: no limit);
// pictures past it are drawn from a raster of another size, or from the next frame on.
void SetRasterBudget(double secondsPerFrame);
// The frame being drawn is read back (a screenshot, a capture): every picture in it.
void SetFrameMustBeWhole(bool whole);
// This frame may leave pictures for later frames: there is a limit and it is not read back.
bool PicturesMayWait();
// This frame's rasterising went past the limit (never with no limit or a whole frame).
bool RasterBudgetSpent();
// A picture left for a later frame (counted in Draw::PicturesPostponed).
void PostponePicture();
// Whether a cover hides the frames (Draw::SetFramesCovered).
bool FramesCovered();
// Frees cached textures not used for a while (called once per drawn frame): those not drawn
// for ten seconds, an in-between size a picture resting at one size no longer draws from,
// and the longest unused of those idle for half a second past IdlePictureBudgetBytes.
void EndFrame();
std::size_t CachedTextureCount();
std::size_t CachedTextureBytes();
// Rasters of `src` mirrored by `mirror` in the cache (any size).
std::size_t CachedRasterCount(const detail::SpriteSource& src, int mirror);
std::size_t IdlePictureBudgetBytes();

// Frames drawn (presented) since the start.
std::int64_t DrawnFrames();

// Whether a picture drawn at `rect` on screen is big enough to be drawn as tiles.
bool BigPicture(const detail::SpriteSource& source, const Rect& rect);
// Draws a big SVG picture (drawn at least 512 x 512 pixels, whole) as tiles of a raster at
// its exact drawn size, only the tiles on the target, opaque ones without blending. False
// when the picture is not drawn this way: small, a part of it, or a size still changing (a
// zoom or a window resize under way), which the caller draws from TextureFor.
bool DrawTiled(SDL_Renderer* renderer, const detail::SpriteSource& source, const Rect& rect,
               Color tint, const SpriteDrawOptions& options);
// A big picture about to be drawn this pass, for PlanTiled.
struct TiledDraw {
    const detail::SpriteSource* Source = nullptr;
    Rect Screen;  // where it is drawn, as given to DrawTiled
    Color Tint;
    bool Flipped = false;
};
// Looks at the pass's big pictures (in drawing order) before any is drawn: what the opaque
// pieces of a later one hide of an earlier one is left out when the earlier one is drawn
// (the sky behind the ground). True when opaque pieces cover the whole target, which then
// needs no clearing. Plans last until the next call.
bool PlanTiled(const std::vector<TiledDraw>& draws);
// The tiles of a big picture's raster, in pixels. Small enough that the tiles a view draws
// from follow its edges closely (a tile reaching far beyond the view's edge is kept whole for
// the sliver of it on screen): a view of the meadow draws from about two thirds of the bytes
// in 256 x 512 tiles that it did in 512 x 1024 ones at 1920 x 1080, half at 1280 x 720. The
// rows of a column are rasterised together, so a short tile costs no rasterisation of its
// own; a narrow one does (each column is one).
constexpr int TILE_WIDTH = 256;
constexpr int TILE_HEIGHT = 512;
// Big pictures just outside the view (within TILE_AHEAD_PIXELS): their tiles nearest the
// view are asked of the rasteriser while the view comes closer, or while the budget has
// room, so they are made before they show. They are asked for by the PlanTiled that
// follows, once the tiles on screen are made (which may share the rasteriser's thread).
constexpr int TILE_AHEAD_PIXELS = 512;
void RequestComing(const std::vector<TiledDraw>& draws);
// A view about to be drawn into the window for the first time (a scene just built, before
// its first frame): the tiles of its big pictures that the view will show, as its first frame
// would make them, are asked of the rasteriser's thread now, the last picture's first. The
// frame then finds them made, or being made, by the same key; one that draws elsewhere or at
// another size makes its own as before.
void PrepareTiled(const std::vector<TiledDraw>& draws);
// Whether PlanTiled cuts what is hidden (on unless a test compares with and without).
void SetTiledPlanning(bool on);
// Pixels of big pictures copied in the last drawn frame.
std::size_t TiledPixelsLastFrame();
// Frees tiles off the target for a while (called by EndFrame).
void EvictTiles();
// Tiles of big pictures made and not yet freed, and their bytes.
std::size_t CachedTileCount();
std::size_t CachedTileBytes();
// The bytes of tiles kept beyond those just drawn (from the window's size).
std::size_t TileBudgetBytes();
// Tiles made since the window opened: ahead, on the rasteriser's thread, or in the frame
// that first showed them.
struct TileCounts {
    std::size_t MadeAhead = 0;
    std::size_t MadeInFrame = 0;
};
TileCounts TilesMade();
// Waits until the rasteriser has made every tile asked of it (they are taken at the next
// draw).
void WaitForTilesAhead();
// Tile blocks the rasteriser has waiting or under way.
std::size_t TilesWaiting();
// Drops the rasteriser's waiting blocks and waits for the one under way (the renderer they
// were for goes: Detach).
void DropTileWork();

// The renderer for drawing calls: none while drawing is suspended for this frame.
SDL_Renderer* DrawingRenderer();
// The clip rectangles pushed by Draw::PushClip, innermost last.
std::vector<SDL_Rect>& ClipStack();

// Converts a colour to SDL bytes.
SDL_Color ToSdl(Color c);
}  // namespace RenderBackend

class Camera;
namespace WorldRenderer {
// Draws the world as `camera` sees it into what is the render target now.
void DrawCamera(const Camera& camera);
// Every preview camera into its texture, then the main camera into the window (cleared to
// its background colour, or the meadow's green without a camera).
void DrawFrame();
}  // namespace WorldRenderer

}  // namespace mc

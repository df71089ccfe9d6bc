// Drawing the world through a camera: sprites and world canvases in drawing order.
#include <algorithm>
#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/detail/render_backend.h"
#include "platform/render/render.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_canvas.h"

namespace mc {

namespace {

// The meadow's green, shown where no camera draws.
constexpr Color NO_CAMERA_BACKGROUND{0.72f, 0.85f, 0.6f, 1.f};

void Clear(Color c) {
    SDL_Renderer* ren = RenderBackend::Renderer();
    const SDL_Color s = RenderBackend::ToSdl(c);
    RenderBackend::WriteWaitingCopies();
    SDL_SetRenderDrawBlendMode(ren, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(ren, s.r, s.g, s.b, s.a);
    SDL_RenderClear(ren);
}

bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Where a sprite renderer's picture goes on screen, and its flips; false when it shows
// nothing in `view`.
bool Place(const SpriteRenderer& r, const Camera& cam, const Rect& view, Rect& screen,
           SpriteDrawOptions& o) {
    const Rect wb = r.WorldBounds();
    if (wb.w <= 0.f || wb.h <= 0.f || !Overlaps(wb, view)) return false;
    const Vector3 scale = r.Owner()->LossyScale();
    o.FlipX = r.FlipX() != (scale.x < 0.f);
    o.FlipY = r.FlipY() != (scale.y < 0.f);
    // World bottom-left/top-right to screen top-left and size.
    const Vector2 tl = cam.WorldToScreenPoint({wb.x, wb.y + wb.h, 0.f});
    const Vector2 br = cam.WorldToScreenPoint({wb.x + wb.w, wb.y, 0.f});
    screen = {tl.x, tl.y, br.x - tl.x, br.y - tl.y};
    return true;
}

void DrawSpriteRenderer(const SpriteRenderer& r, const Camera& cam, const Rect& view) {
    Rect screen;
    SpriteDrawOptions o;
    if (Place(r, cam, view, screen, o)) Draw::DrawSprite(*r.GetSprite(), screen, r.GetColor(), o);
}

void DrawCanvas(WorldCanvas& c, const Camera& cam, const Rect& view) {
    const auto& drawer = WorldCanvas::GetDrawer();
    if (!drawer) return;
    const Rect wr = c.WorldRect();
    if (!Overlaps(wr, view)) return;
    const Vector2 tl = cam.WorldToScreenPoint({wr.x, wr.y + wr.h, 0.f});
    const Vector2 br = cam.WorldToScreenPoint({wr.x + wr.w, wr.y, 0.f});
    CanvasPlacement p;
    p.ScreenRect = {tl.x, tl.y, br.x - tl.x, br.y - tl.y};
    p.PixelsPerUnit = cam.PixelsPerUnit() / c.UnitsPerWorldUnit();
    drawer(c, p);
}

// Draws the world as `cam` sees it; `clear` (if any) fills the target first unless the
// opaque parts of the big pictures cover all of it.
void DrawView(const Camera& cam, const Color* clear) {
    const Rect view = cam.ViewRect();
    // The draw list reaches 512 pixels (TILE_AHEAD_PIXELS) beyond the view: big pictures about
    // to come in get their tiles made ahead (what lies there is not drawn).
    const float margin =
        float(RenderBackend::TILE_AHEAD_PIXELS) / std::max(cam.PixelsPerUnit(), 1e-3f);
    const Rect near{view.x - margin, view.y - margin, view.w + 2.f * margin, view.h + 2.f * margin};
    const std::vector<Component*> items = DrawOrder::Items(cam.CullingMask(), &near);
    std::vector<RenderBackend::TiledDraw> pictures, coming;
    for (Component* item : items) {
        auto* r = dynamic_cast<SpriteRenderer*>(item);
        Rect screen;
        SpriteDrawOptions o;
        if (!r || !Place(*r, cam, near, screen, o)) continue;
        const RenderBackend::TiledDraw d{r->GetSprite()->Source().get(), screen, r->GetColor(),
                                         o.FlipX || o.FlipY};
        const bool inView = Overlaps(r->WorldBounds(), view);
        (inView ? pictures : coming).push_back(d);
        // The smaller pictures in view not rasterised yet are made on another thread beside
        // the big pictures' tiles (the slow part of a new view's first frame) rather than one
        // after another once those are made.
        if (inView && d.Source && d.Tint.a > 0.f && !RenderBackend::BigPicture(*d.Source, screen))
            RenderBackend::Prefetch(*d.Source, screen.w, screen.h,
                                    (o.FlipX ? RenderBackend::MIRROR_X : 0) |
                                        (o.FlipY ? RenderBackend::MIRROR_Y : 0));
    }
    RenderBackend::RequestComing(coming);
    const bool covered = RenderBackend::PlanTiled(pictures);
    if (clear && !covered) Clear(*clear);
    RenderBackend::DeferWindowCopies(true);
    for (Component* item : items) {
        if (auto* r = dynamic_cast<SpriteRenderer*>(item)) {
            DrawSpriteRenderer(*r, cam, view);
        } else if (auto* c = dynamic_cast<WorldCanvas*>(item)) {
            DrawCanvas(*c, cam, view);
        }
    }
    RenderBackend::DeferWindowCopies(false);
    RenderBackend::PlanTiled({});  // the plans were for this pass only
}

}  // namespace

void WorldRenderer::DrawCamera(const Camera& cam) {
    if (!Draw::Active()) return;
    DrawView(cam, nullptr);
}

void Draw::PrepareFirstView(const Camera& cam) {
    if (!Draw::Active() || cam.TargetTexture()) return;
    const Rect view = cam.ViewRect();
    // Straight from the renderers, so a scene not yet woken is seen too; the big pictures
    // (the backdrop) in their drawing order, which for them is their sorting order.
    std::vector<const SpriteRenderer*> found;
    for (SpriteRenderer* r : FindObjectsOfType<SpriteRenderer>())
        if (r->Enabled() && r->GetSprite() && Overlaps(r->WorldBounds(), view)) found.push_back(r);
    std::stable_sort(found.begin(), found.end(),
                     [](const SpriteRenderer* a, const SpriteRenderer* b) {
                         return a->SortingOrder() < b->SortingOrder();
                     });
    std::vector<RenderBackend::TiledDraw> pictures;
    for (const SpriteRenderer* r : found) {
        Rect screen;
        SpriteDrawOptions o;
        if (!Place(*r, cam, view, screen, o)) continue;
        const detail::SpriteSource* src = r->GetSprite()->Source().get();
        if (src && RenderBackend::BigPicture(*src, screen))
            pictures.push_back({src, screen, r->GetColor(), o.FlipX || o.FlipY});
    }
    RenderBackend::PrepareTiled(pictures);
}

void WorldRenderer::DrawFrame() {
    SDL_Renderer* ren = RenderBackend::Renderer();
    if (!Draw::Active()) return;
    for (Camera* cam : FindObjectsOfType<Camera>()) {
        if (!cam->IsActiveAndEnabled() || !cam->TargetTexture()) continue;
        auto* target = static_cast<SDL_Texture*>(cam->TargetTexture()->PrepareTarget());
        if (!target) continue;
        SDL_SetRenderTarget(ren, target);
        const Color background = cam->BackgroundColor();
        DrawView(*cam, &background);
        SDL_SetRenderTarget(ren, nullptr);
    }
    Camera* main = Camera::Main();
    if (main && !main->TargetTexture()) {
        const Color background = main->BackgroundColor();
        DrawView(*main, &background);
    } else {
        Clear(main ? main->BackgroundColor() : NO_CAMERA_BACKGROUND);
    }
}

}  // namespace mc

// Drawing the world through a camera: sprites and world canvases in drawing order.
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
    SDL_SetRenderDrawBlendMode(ren, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(ren, s.r, s.g, s.b, s.a);
    SDL_RenderClear(ren);
}

bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

void DrawSpriteRenderer(const SpriteRenderer& r, const Camera& cam, const Rect& view) {
    const Rect wb = r.WorldBounds();
    if (wb.w <= 0.f || wb.h <= 0.f || !Overlaps(wb, view)) return;
    const Vector3 scale = r.Owner()->LossyScale();
    const bool flipX = r.FlipX() != (scale.x < 0.f);
    const bool flipY = r.FlipY() != (scale.y < 0.f);
    // World bottom-left/top-right to screen top-left and size.
    const Vector2 tl = cam.WorldToScreenPoint({wb.x, wb.y + wb.h, 0.f});
    const Vector2 br = cam.WorldToScreenPoint({wb.x + wb.w, wb.y, 0.f});
    SpriteDrawOptions o;
    o.FlipX = flipX;
    o.FlipY = flipY;
    Draw::DrawSprite(*r.GetSprite(), {tl.x, tl.y, br.x - tl.x, br.y - tl.y}, r.GetColor(), o);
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

}  // namespace

void WorldRenderer::DrawCamera(const Camera& cam) {
    if (!Draw::Active()) return;
    const Rect view = cam.ViewRect();
    for (Component* item : DrawOrder::Items(cam.CullingMask(), &view)) {
        if (auto* r = dynamic_cast<SpriteRenderer*>(item)) {
            DrawSpriteRenderer(*r, cam, view);
        } else if (auto* c = dynamic_cast<WorldCanvas*>(item)) {
            DrawCanvas(*c, cam, view);
        }
    }
}

void WorldRenderer::DrawFrame() {
    SDL_Renderer* ren = RenderBackend::Renderer();
    if (!Draw::Active()) return;
    for (Camera* cam : FindObjectsOfType<Camera>()) {
        if (!cam->IsActiveAndEnabled() || !cam->TargetTexture()) continue;
        auto* target = static_cast<SDL_Texture*>(cam->TargetTexture()->PrepareTarget());
        if (!target) continue;
        SDL_SetRenderTarget(ren, target);
        Clear(cam->BackgroundColor());
        DrawCamera(*cam);
        SDL_SetRenderTarget(ren, nullptr);
    }
    Camera* main = Camera::Main();
    Clear(main ? main->BackgroundColor() : NO_CAMERA_BACKGROUND);
    if (main && !main->TargetTexture()) DrawCamera(*main);
}

}  // namespace mc

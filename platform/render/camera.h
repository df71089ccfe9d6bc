#pragma once
// Cameras: the main orthographic camera and preview cameras (render_texture.h holds what a
// preview camera draws into, follow_camera.h the follow camera that steers the main camera).
//
// A Camera looks at its object's x, y (z only places it in front of the world). Its
// orthographic size is half the visible height in world units; the visible width follows
// the aspect of what it draws into: the window, or its target texture.
//
// Screen points are pixels with the origin at the top-left and y down, the same as the
// pointer's position; world points have y up.
//
// A camera with a target texture (a preview camera) draws the world into that texture each
// frame before the main camera draws the window; the texture's Sprite() shows it in the UI.
#include <cstdint>
#include <memory>

#include "platform/render/render_texture.h"
#include "platform/runtime/math.h"
#include "platform/runtime/object.h"

namespace mc {

class Camera : public Component {
  public:
    static constexpr float DEFAULT_ORTHOGRAPHIC_SIZE = 5.f;

    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size > 0.01f ? size : 0.01f; }
    Color BackgroundColor() const { return _background; }
    void SetBackgroundColor(Color c) { _background = c; }
    // Layers drawn by this camera (bit i = layer i).
    std::uint32_t CullingMask() const { return _cullingMask; }
    void SetCullingMask(std::uint32_t mask) { _cullingMask = mask; }

    const std::shared_ptr<RenderTexture>& TargetTexture() const { return _target; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> target) { _target = std::move(target); }

    // The main camera draws the window. Marking one camera main unmarks the others.
    bool IsMain() const { return _isMain; }
    void SetMain();

    // Pixel size of what this camera draws into (target texture, else the screen).
    Vector2 ViewportSize() const;
    // Screen pixels per world unit.
    float PixelsPerUnit() const;
    // The visible world rectangle (x, y = bottom-left).
    Rect ViewRect() const;

    // Pixels (top-left origin, y down) to world (z = 0) and back.
    Vector3 ScreenToWorldPoint(Vector2 screen) const;
    Vector2 WorldToScreenPoint(Vector3 world) const;

    // The camera marked main if it is active, enabled and has no target texture; else the
    // first active, enabled camera without a target texture; else null.
    static Camera* Main();

    void Awake() override;

  private:
    float _orthographicSize = DEFAULT_ORTHOGRAPHIC_SIZE;
    Color _background{0.72f, 0.85f, 0.6f, 1.f};
    std::uint32_t _cullingMask = 0xffffffffu;
    std::shared_ptr<RenderTexture> _target;
    bool _isMain = false;
};

}  // namespace mc

#pragma once
// Cameras: the main orthographic camera, render textures for preview pictures, and the
// follow camera that steers the main camera.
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
#include <optional>

#include "platform/runtime/math.h"
#include "platform/runtime/object.h"
#include "platform/render/sprite.h"

namespace mc {

class RenderTexture {
  public:
    // A texture of width x height pixels (at least 1 x 1).
    static std::shared_ptr<RenderTexture> Create(int width, int height);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    // The picture as a sprite (centre pivot, 100 pixels per unit): blank until drawn into.
    const SpriteRef& Sprite() const { return _sprite; }
    // True once a camera has drawn into it (with a window open).
    bool HasContent() const;

    // Drawing internals: makes sure the texture exists; null without a renderer.
    void* PrepareTarget();

  private:
    RenderTexture(int width, int height);
    int _width = 1;
    int _height = 1;
    SpriteRef _sprite;
    bool _drawn = false;
};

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

// A virtual camera: keeps a follow target in frame, easing toward it, and sets the driven
// camera's position and orthographic size every frame (in Update, after the physics steps
// have moved the target).
//
// Damping is the time, in game seconds, in which the camera closes 99% of the distance to
// its target on each axis; 0 snaps. With Bounds set, the view is kept inside that world
// rectangle (centred on it on an axis where the view is larger than the bounds). Without a
// target the camera holds still.
class FollowCamera : public Component {
  public:
    GameObject* Follow() const { return _follow.Get(); }
    void SetFollow(GameObject* target) { _follow = target; }
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size > 0.01f ? size : 0.01f; }
    Vector2 Damping() const { return _damping; }
    void SetDamping(Vector2 seconds) { _damping = seconds; }
    // Where the camera sits relative to the target.
    Vector2 FollowOffset() const { return _offset; }
    void SetFollowOffset(Vector2 offset) { _offset = offset; }
    const std::optional<Rect>& Bounds() const { return _bounds; }
    void SetBounds(std::optional<Rect> worldBounds) { _bounds = worldBounds; }
    // The camera driven; none means Camera::Main().
    void SetCamera(Camera* camera) { _camera = camera; }
    Camera* DrivenCamera() const;

    // Puts the camera on its target at once (also done on the first frame).
    void SnapToTarget();
    // Where the camera is (its own position, which the driven camera copies).
    Vector2 Position() const { return _position; }

    void Start() override;
    void Update() override;

  private:
    Vector2 Desired() const;
    Vector2 Clamped(Vector2 centre, const Camera* cam) const;
    Weak<GameObject> _follow;
    Weak<Camera> _camera;
    float _orthographicSize = Camera::DEFAULT_ORTHOGRAPHIC_SIZE;
    Vector2 _damping{1.f, 1.f};
    Vector2 _offset{};
    std::optional<Rect> _bounds;
    Vector2 _position{};
    bool _placed = false;
};

}  // namespace mc

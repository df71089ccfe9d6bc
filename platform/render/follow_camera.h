#pragma once
// A virtual camera: keeps a follow target in frame, easing toward it, and sets the driven
// camera's position and orthographic size every frame (in Update, after the physics steps
// have moved the target). It follows where the target is drawn (DrawnPosition), so a body
// drawn between physics steps and the camera move together.
//
// Damping is the time, in game seconds, in which the camera closes 99% of the distance to
// its target on each axis; 0 snaps. With Bounds set, the view is kept inside that world
// rectangle: in a window too wide (or too tall) for the bounds at the orthographic size,
// the camera comes closer until the view fits, so nothing past the bounds is ever shown.
// Without a target the camera holds still.
//
// Screens may cover a strip along the bottom of the view (the game's bottom bar). Given
// that strip's height (CoveredBottom), the camera may go lower than the bounds' bottom edge
// by the strip, at most MaxBelowBounds world units (where the scene draws something for it
// to show), so what stands at the bounds' bottom edge is seen just above the strip instead
// of under it. The strip's height is a function of the view's pixel size only (not of
// where the camera is), so framing with it never jitters while the target walks.
#include <functional>
#include <optional>

#include "platform/render/camera.h"
#include "platform/runtime/math.h"
#include "platform/runtime/object.h"

namespace mc {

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
    // The pixels at the bottom of a view of that pixel size that screens cover; unset or 0
    // when nothing does.
    using CoveredBottomFn = std::function<float(Vector2 viewportPixels)>;
    void SetCoveredBottom(CoveredBottomFn pixels) { _coveredBottom = std::move(pixels); }
    // How far past the bounds' bottom edge the covered strip may reach, in world units
    // (default 0: not at all).
    float MaxBelowBounds() const { return _maxBelowBounds; }
    void SetMaxBelowBounds(float units) { _maxBelowBounds = units > 0.f ? units : 0.f; }
    // The covered strip in world units at the driven camera's size now, at most
    // MaxBelowBounds (0 without a strip, a camera or bounds).
    float CoveredBottomUnits() const;

    // The camera driven; none means Camera::Main().
    void SetCamera(Camera* camera) { _camera = camera; }
    Camera* DrivenCamera() const;

    // Puts the camera on its target at once (also done on the first frame).
    void SnapToTarget();
    // Where SnapToTarget would put the camera following `target` now, and the orthographic
    // size it would give the driven camera; nothing is moved.
    Vector2 SnappedOn(const GameObject& target) const;
    float SnappedSize() const { return FittedSize(DrivenCamera()); }
    // Where the camera is (its own position, which the driven camera copies).
    Vector2 Position() const { return _position; }

    void Start() override;
    void Update() override;

  private:
    Vector2 Desired() const;
    Vector2 Clamped(Vector2 centre, const Camera* cam) const;
    // The orthographic size drawn with: the wanted one, or less where the bounds need it.
    float FittedSize(const Camera* cam) const;
    float CoveredBottomUnits(const Camera* cam) const;
    Weak<GameObject> _follow;
    Weak<Camera> _camera;
    float _orthographicSize = Camera::DEFAULT_ORTHOGRAPHIC_SIZE;
    Vector2 _damping{1.f, 1.f};
    Vector2 _offset{};
    std::optional<Rect> _bounds;
    CoveredBottomFn _coveredBottom;
    float _maxBelowBounds = 0.f;
    Vector2 _position{};
    bool _placed = false;
};

}  // namespace mc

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
    // The orthographic size drawn with: the wanted one, or less where the bounds need it.
    float FittedSize(const Camera* cam) const;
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

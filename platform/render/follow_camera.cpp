/*
 * Keeps its own position, eases it toward the target's drawn position plus the offset, clamps it
 * to the bounds, then writes it to the owner and the driven camera, leaving their z alone. That
 * stored position carries over between frames, so a move made directly on either object is
 * overwritten at the next update. Clamping and the covered strip both work from the fitted size,
 * not the size the camera currently has.
 */
#include "platform/render/follow_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/time.h"

namespace mc {

namespace {
// The fraction of a gap closed in `dt` when 99% is closed in `damping` seconds.
float DampFraction(float damping, float dt) {
    if (damping <= 0.f) return 1.f;
    constexpr float LN_100 = 4.60517f;
    // Exponential, so the frame rate does not matter: dt equal to damping closes 0.99, and two
    // steps of half that leave 0.1 x 0.1 = 0.01 of the gap too.
    return 1.f - std::exp(-LN_100 * dt / damping);
}
}  // namespace

Camera* FollowCamera::DrivenCamera() const {
    if (Camera* c = _camera.Get()) return c;
    return Camera::Main();
}

Vector2 FollowCamera::Desired() const {
    GameObject* t = _follow.Get();
    if (!t) return _position;
    return t->DrawnPosition().XY() + _offset;
}

float FollowCamera::FittedSize(const Camera* cam) const {
    if (!_bounds || !cam) return _orthographicSize;
    const Vector2 vp = cam->ViewportSize();
    float size = std::min(_orthographicSize, _bounds->h * 0.5f);
    // Half the width is size * vp.x / vp.y, solved here for size: bounds 16 wide in a 1920 x 1080
    // view allow at most 8 * 1080 / 1920 = 4.5.
    if (vp.x > 0.f && vp.y > 0.f) size = std::min(size, _bounds->w * 0.5f * vp.y / vp.x);
    return size > 0.01f ? size : 0.01f;
}

float FollowCamera::CoveredBottomUnits() const {
    return CoveredBottomUnits(DrivenCamera());
}

float FollowCamera::CoveredBottomUnits(const Camera* cam) const {
    if (!_bounds || !cam || !_coveredBottom || _maxBelowBounds <= 0.f) return 0.f;
    const Vector2 vp = cam->ViewportSize();
    if (vp.y <= 0.f) return 0.f;
    const float pixels = _coveredBottom(vp);
    // Written so that a NaN from the strip's function counts as no strip.
    if (!(pixels > 0.f)) return 0.f;
    // The view is twice the size tall: 108 of 1080 pixels at size 5 are 1 unit.
    const float units = pixels * 2.f * FittedSize(cam) / vp.y;
    return std::min(units, _maxBelowBounds);
}

Vector2 FollowCamera::Clamped(Vector2 c, const Camera* cam) const {
    if (!_bounds || !cam) return c;
    const Vector2 vp = cam->ViewportSize();
    const float halfH = FittedSize(cam);
    const float halfW = vp.y > 0.f ? halfH * vp.x / vp.y : halfH;
    const Rect& b = *_bounds;
    auto axis = [](float v, float lo, float hi, float half) {
        // With no room to move, the limits below would cross, so the view is centred.
        if (hi - lo <= 2.f * half) return (lo + hi) * 0.5f;
        return Clamp(v, lo + half, hi - half);
    };
    // The strip under the screens may hang below the bounds, so the bottom edge itself
    // comes to rest just above it.
    const float below = CoveredBottomUnits(cam);
    return {axis(c.x, b.x, b.x + b.w, halfW), axis(c.y, b.y - below, b.y + b.h, halfH)};
}

Vector2 FollowCamera::SnappedOn(const GameObject& target) const {
    return Clamped(target.DrawnPosition().XY() + _offset, DrivenCamera());
}

void FollowCamera::SnapToTarget() {
    Camera* cam = DrivenCamera();
    _position = Clamped(Desired(), cam);
    _placed = true;
    Owner()->SetPosition({_position.x, _position.y, Owner()->Position().z});
    if (cam) {
        cam->SetOrthographicSize(FittedSize(cam));
        cam->Owner()->SetPosition({_position.x, _position.y, cam->Owner()->Position().z});
    }
}

void FollowCamera::Start() {
    // Desired falls back to the stored position, which would otherwise still be the origin here.
    if (!_follow.Get()) _position = Owner()->Position().XY();
    SnapToTarget();
}

void FollowCamera::Update() {
    if (!_placed) {
        SnapToTarget();
        return;
    }
    Camera* cam = DrivenCamera();
    const float dt = Time::DeltaTime();
    const Vector2 want = Desired();
    _position.x += (want.x - _position.x) * DampFraction(_damping.x, dt);
    _position.y += (want.y - _position.y) * DampFraction(_damping.y, dt);
    // Storing the clamped value makes the next easing start from the edge, not from beyond it.
    _position = Clamped(_position, cam);
    Owner()->SetPosition({_position.x, _position.y, Owner()->Position().z});
    if (cam) {
        cam->SetOrthographicSize(FittedSize(cam));
        cam->Owner()->SetPosition({_position.x, _position.y, cam->Owner()->Position().z});
    }
}

}  // namespace mc

#include "platform/render/camera.h"

#include <cmath>

#include "platform/render/screen.h"
#include "platform/render/detail/render_backend.h"
#include "platform/runtime/time.h"

namespace mc {

// ---- RenderTexture ----

RenderTexture::RenderTexture(int width, int height)
    : _width(width < 1 ? 1 : width), _height(height < 1 ? 1 : height) {
    auto src = std::make_shared<detail::SpriteSource>();
    src->Id = RenderBackend::NextSourceId();
    src->Type = detail::SpriteSource::Kind::Target;
    src->Width = _width;
    src->Height = _height;
    _sprite = std::make_shared<const mc::Sprite>(std::move(src), Pivots::CENTER, "RenderTexture");
}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height) {
    return std::shared_ptr<RenderTexture>(new RenderTexture(width, height));
}

RenderTexture::~RenderTexture() {
    auto& src = *_sprite->Source();
    if (src.TargetTexture && src.TargetGeneration == RenderBackend::Generation())
        RenderBackend::ReleaseTexture(src.TargetTexture);
    src.TargetTexture = nullptr;
}

bool RenderTexture::HasContent() const {
    const auto& src = *_sprite->Source();
    return _drawn && src.TargetTexture && src.TargetGeneration == RenderBackend::Generation();
}

void* RenderTexture::PrepareTarget() {
    auto& src = *_sprite->Source();
    if (!RenderBackend::Renderer()) return nullptr;
    if (!src.TargetTexture || src.TargetGeneration != RenderBackend::Generation()) {
        src.TargetTexture = RenderBackend::CreateTrackedTarget(_width, _height);
        src.TargetGeneration = RenderBackend::Generation();
    }
    _drawn = src.TargetTexture != nullptr;
    return src.TargetTexture;
}

// ---- Camera ----

void Camera::Awake() {
    // The first camera of a scene is the main one unless the scene says otherwise.
    if (_target) return;
    for (Camera* c : FindObjectsOfType<Camera>(true))
        if (c != this && c->_isMain) return;
    _isMain = true;
}

void Camera::SetMain() {
    for (Camera* c : FindObjectsOfType<Camera>(true)) c->_isMain = false;
    _isMain = true;
}

Vector2 Camera::ViewportSize() const {
    if (_target) return {float(_target->Width()), float(_target->Height())};
    return {float(Screen::Width()), float(Screen::Height())};
}

float Camera::PixelsPerUnit() const {
    return ViewportSize().y / (2.f * _orthographicSize);
}

Rect Camera::ViewRect() const {
    const Vector2 vp = ViewportSize();
    const float halfH = _orthographicSize;
    const float halfW = vp.y > 0.f ? halfH * vp.x / vp.y : halfH;
    const Vector3 p = Owner()->Position();
    return {p.x - halfW, p.y - halfH, 2.f * halfW, 2.f * halfH};
}

Vector3 Camera::ScreenToWorldPoint(Vector2 screen) const {
    const Vector2 vp = ViewportSize();
    const float ppu = PixelsPerUnit();
    const Vector3 p = Owner()->Position();
    return {p.x + (screen.x - vp.x * 0.5f) / ppu, p.y - (screen.y - vp.y * 0.5f) / ppu, 0.f};
}

Vector2 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector2 vp = ViewportSize();
    const float ppu = PixelsPerUnit();
    const Vector3 p = Owner()->Position();
    return {vp.x * 0.5f + (world.x - p.x) * ppu, vp.y * 0.5f - (world.y - p.y) * ppu};
}

Camera* Camera::Main() {
    Camera* fallback = nullptr;
    for (Camera* c : FindObjectsOfType<Camera>()) {
        if (!c->IsActiveAndEnabled()) continue;
        // A camera drawing into a texture never draws the window, even when marked.
        if (c->_isMain && !c->_target) return c;
        if (!fallback && !c->_target) fallback = c;
    }
    return fallback;
}

// ---- FollowCamera ----

namespace {
// The fraction of a gap closed in `dt` when 99% is closed in `damping` seconds.
float DampFraction(float damping, float dt) {
    if (damping <= 0.f) return 1.f;
    constexpr float LN_100 = 4.60517f;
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
    return t->Position().XY() + _offset;
}

Vector2 FollowCamera::Clamped(Vector2 c, const Camera* cam) const {
    if (!_bounds || !cam) return c;
    const Vector2 vp = cam->ViewportSize();
    const float halfH = _orthographicSize;
    const float halfW = vp.y > 0.f ? halfH * vp.x / vp.y : halfH;
    const Rect& b = *_bounds;
    auto axis = [](float v, float lo, float hi, float half) {
        if (hi - lo <= 2.f * half) return (lo + hi) * 0.5f;
        return Clamp(v, lo + half, hi - half);
    };
    return {axis(c.x, b.x, b.x + b.w, halfW), axis(c.y, b.y, b.y + b.h, halfH)};
}

void FollowCamera::SnapToTarget() {
    Camera* cam = DrivenCamera();
    _position = Clamped(Desired(), cam);
    _placed = true;
    Owner()->SetPosition({_position.x, _position.y, Owner()->Position().z});
    if (cam) {
        cam->SetOrthographicSize(_orthographicSize);
        cam->Owner()->SetPosition({_position.x, _position.y, cam->Owner()->Position().z});
    }
}

void FollowCamera::Start() {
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
    _position = Clamped(_position, cam);
    Owner()->SetPosition({_position.x, _position.y, Owner()->Position().z});
    if (cam) {
        cam->SetOrthographicSize(_orthographicSize);
        cam->Owner()->SetPosition({_position.x, _position.y, cam->Owner()->Position().z});
    }
}

}  // namespace mc

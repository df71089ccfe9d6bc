/*
 * Converts between screen pixels and world units for a view centred on the owner's position, and
 * picks the camera for the window. The conversions start from ViewportSize, which is the target
 * texture's size or the screen's. Awake, SetMain and Main work together through the _isMain marks
 * of the cameras they find.
 */
#include "platform/render/camera.h"

#include "platform/render/screen.h"
#include "platform/runtime/time.h"

namespace mc {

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
    // A view 1080 pixels high with an orthographic size of 5 gives 108 pixels per unit.
    return ViewportSize().y / (2.f * _orthographicSize);
}

Rect Camera::ViewRect() const {
    const Vector2 vp = ViewportSize();
    const float halfH = _orthographicSize;
    // Without a height there is no aspect to divide by, so the rectangle becomes square.
    const float halfW = vp.y > 0.f ? halfH * vp.x / vp.y : halfH;
    const Vector3 p = Owner()->Position();
    return {p.x - halfW, p.y - halfH, 2.f * halfW, 2.f * halfH};
}

Vector3 Camera::ScreenToWorldPoint(Vector2 screen) const {
    const Vector2 vp = ViewportSize();
    const float ppu = PixelsPerUnit();
    const Vector3 p = Owner()->Position();
    // The y term is subtracted because screen y runs down: at 1920 x 1080, size 5 and the camera
    // at the origin, (960, 0) becomes (0, 5).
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
        // Only remembered, since a marked camera may still follow.
        if (!fallback && !c->_target) fallback = c;
    }
    return fallback;
}

}  // namespace mc

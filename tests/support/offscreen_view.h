#pragma once
// An offscreen window and a main camera for drawing tests that read pixels back.
#include <gtest/gtest.h>

#include <utility>

#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/engine.h"
#include "platform/render/window.h"
#include "tests/support/engine_harness.h"

namespace mc::test {

// Opens a `width` x `height` offscreen window and a camera centred on the origin that
// shows 2 x `orthographicSize` world units of height on a black background.
inline Camera* OpenOffscreenView(int width = 200, int height = 200, float orthographicSize = 1.f) {
    WindowConfig wc;
    wc.Headless = true;
    wc.Width = width;
    wc.Height = height;
    EXPECT_TRUE(Window::Open(wc));
    Engine::AddSystem(Window::System());
    GameObject* camObj = GameObject::Create("Camera");
    camObj->SetPosition({0.f, 0.f, -10.f});
    auto* camera = camObj->AddComponent<Camera>();
    camera->SetOrthographicSize(orthographicSize);
    camera->SetBackgroundColor(Color::Black());
    return camera;
}

// An object named `name` at `at` drawing `sprite` in sorting order `order`.
inline SpriteRenderer* AddSprite(const char* name, SpriteRef sprite, Vector3 at, int order) {
    GameObject* go = GameObject::Create(name);
    go->SetPosition(at);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->SetSprite(std::move(sprite));
    r->SetSortingOrder(order);
    return r;
}

// What the window shows after one more frame of `harness`.
inline PixelImage CaptureFrame(EngineHarness& harness) {
    Window::RequestCapture();
    harness.Step();
    return Window::LastCapture();
}

inline void CloseOffscreenView() {
    Engine::Shutdown();
    Window::Close();
    Screen::ResetForTests();
}

}  // namespace mc::test

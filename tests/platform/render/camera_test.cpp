/*
 * Checks how a camera turns screen pixels into world points and back, which camera counts as the
 * main one, and how a follow camera steers it. Tests build their objects beside a shared engine
 * harness, change a position or a setting and, where movement matters, step the engine before
 * reading the result. The screen size is static state, so the base fixture resets it around each
 * test. The follow tests place the camera only while building the scene; after that they move the
 * target and read where the camera went.
 */
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/follow_camera.h"
#include "platform/render/render_texture.h"
#include "platform/render/screen.h"
#include "platform/render/window.h"
#include "tests/support/engine_harness.h"

namespace mc {
namespace {

class CameraTest : public ::testing::Test {
  protected:
    void SetUp() override { Screen::ResetForTests(); }
    void TearDown() override { Screen::ResetForTests(); }

    Camera* MakeCamera(Vector3 at, float orthoSize) {
        GameObject* go = GameObject::Create("Main Camera");
        go->SetPosition(at);
        auto* cam = go->AddComponent<Camera>();
        cam->SetOrthographicSize(orthoSize);
        return cam;
    }
    // A fixture member, so it is built before SetUp and destroyed after TearDown: the engine
    // exists during both screen resets.
    test::EngineHarness harness;
};

struct ScreenCase {
    int Width;
    int Height;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in ScreenCase's namespace.
// A failing case then prints as 1280x720 instead of raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.Width << 'x' << c.Height;
}

class CameraRoundTripTest : public CameraTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CameraRoundTripTest, ScreenAndWorldPointsConvertBothWaysAtTheScreenSize) {
    const ScreenCase sc = GetParam();
    Screen::SetResolution(sc.Width, sc.Height, FullScreenMode::Windowed);
    // The camera sits off the origin on both axes, so a conversion that left out its position
    // would fail. At 1280 x 720 the left edge is 3 - 7 * 1280 / 720 = -9.44; at 800 x 1000 it is 3
    // - 5.6 = -2.6.
    Camera* cam = MakeCamera({3.f, -2.f, -10.f}, 7.f);

    // The screen's centre is the camera's position; the top edge is orthographic size above it.
    const Vector3 centre = cam->ScreenToWorldPoint({sc.Width / 2.f, sc.Height / 2.f});
    EXPECT_NEAR(centre.x, 3.f, 1e-4f);
    EXPECT_NEAR(centre.y, -2.f, 1e-4f);
    const Vector3 topLeft = cam->ScreenToWorldPoint({0.f, 0.f});
    // Screen y grows downward and world y upward, so pixel row 0 maps to the highest world y, 5.
    EXPECT_NEAR(topLeft.y, -2.f + 7.f, 1e-4f);
    EXPECT_NEAR(topLeft.x, 3.f - 7.f * float(sc.Width) / float(sc.Height), 1e-4f);
    EXPECT_NEAR(cam->PixelsPerUnit(), float(sc.Height) / 14.f, 1e-4f);

    // A corner, a point inside and one on the right edge; row 401 lies within both screen heights.
    // The tolerance here is in pixels, not world units.
    for (Vector2 p : {Vector2{0.f, 0.f}, Vector2{17.f, 401.f}, Vector2{float(sc.Width), 3.f}}) {
        const Vector2 back = cam->WorldToScreenPoint(cam->ScreenToWorldPoint(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(TwoSizes, CameraRoundTripTest,
                         ::testing::Values(ScreenCase{1280, 720}, ScreenCase{800, 1000}));

TEST_F(CameraTest, RoundTripFollowsAResizedWindow) {
    WindowConfig wc;
    wc.Headless = true;
    wc.Width = 640;
    wc.Height = 480;
    ASSERT_TRUE(Window::Open(wc));
    Camera* cam = MakeCamera({0.f, 0.f, -10.f}, 5.f);
    EXPECT_EQ(Screen::Width(), 640);
    const Vector3 right = cam->ScreenToWorldPoint({640.f, 240.f});
    EXPECT_NEAR(right.x, 5.f * 640.f / 480.f, 1e-4f);

    // The same camera is used after the resize, so its conversions have to follow the current
    // screen size. Half the width goes from 5 * 640 / 480 = 6.67 units to 5 * 1000 / 500 = 10.
    Screen::SetResolution(1000, 500, FullScreenMode::Windowed);
    EXPECT_EQ(Screen::Width(), 1000);
    EXPECT_EQ(Screen::Height(), 500);
    const Vector3 right2 = cam->ScreenToWorldPoint({1000.f, 250.f});
    EXPECT_NEAR(right2.x, 10.f, 1e-4f);
    // At 50 pixels a unit this point lies at pixel (350, 175).
    const Vector2 back = cam->WorldToScreenPoint({-3.f, 1.5f, 0.f});
    const Vector3 again = cam->ScreenToWorldPoint(back);
    EXPECT_NEAR(again.x, -3.f, 1e-4f);
    EXPECT_NEAR(again.y, 1.5f, 1e-4f);
    Window::Close();
}

TEST_F(CameraTest, MainIsTheFirstCameraUnlessAnotherIsMarked) {
    harness.LoadScene(0, [&] {
        MakeCamera({}, 5.f)->Owner()->SetName("first");
        auto* preview = MakeCamera({}, 2.f);
        preview->SetTargetTexture(RenderTexture::Create(64, 64));
        preview->Owner()->SetName("preview");
        MakeCamera({}, 3.f)->Owner()->SetName("third");
    });
    ASSERT_NE(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::Main()->Owner()->Name(), "first");
    // The scene's builder keeps no pointers, so the camera is looked up by its owner's name.
    for (Camera* c : FindObjectsOfType<Camera>())
        if (c->Owner()->Name() == "third") c->SetMain();
    EXPECT_EQ(Camera::Main()->Owner()->Name(), "third");
    // A marked camera counts only while its object is active; without it the choice falls back to
    // the first one.
    Camera::Main()->Owner()->SetActive(false);
    EXPECT_EQ(Camera::Main()->Owner()->Name(), "first");
}

TEST_F(CameraTest, PreviewCameraConvertsInItsTextureSize) {
    Camera* cam = MakeCamera({10.f, 0.f, -1.f}, 2.f);
    cam->SetTargetTexture(RenderTexture::Create(200, 100));
    EXPECT_EQ(cam->ViewportSize(), (Vector2{200.f, 100.f}));
    // The texture is twice as wide as high, so size 2 gives a view 4 high and 8 wide. Centred on x
    // 10, its left edge is at 6.
    const Rect view = cam->ViewRect();
    EXPECT_NEAR(view.x, 6.f, 1e-5f);
    EXPECT_NEAR(view.w, 8.f, 1e-5f);
    EXPECT_NEAR(view.h, 4.f, 1e-5f);
}

// ---- follow camera ----

class FollowCameraTest : public CameraTest {
  protected:
    void Build(Vector2 damping, std::optional<Rect> bounds = std::nullopt) {
        // The members are reached through this, while damping and bounds are copied, so the lambda
        // holds no reference to Build's parameters. Each call points cam, target and follow at new
        // objects.
        harness.LoadScene(0, [&, damping, bounds] {
            cam = MakeCamera({0.f, 0.f, -10.f}, 5.f);
            target = GameObject::Create("Player");
            target->SetPosition({0.f, 0.f, 0.f});
            follow = GameObject::Create("Virtual Camera")->AddComponent<FollowCamera>();
            follow->SetFollow(target);
            follow->SetOrthographicSize(7.f);
            follow->SetDamping(damping);
            follow->SetBounds(bounds);
        });
        // One short step lets the follow camera take over: the camera was made with size 5 and has
        // the follow camera's 7 afterwards.
        harness.Step(1, 0.02f);
    }
    Camera* cam = nullptr;
    GameObject* target = nullptr;
    FollowCamera* follow = nullptr;
};

TEST_F(FollowCameraTest, EasesTowardTheTargetAndArrivesWithinTheDampingTime) {
    Build({1.f, 1.f});
    EXPECT_FLOAT_EQ(cam->OrthographicSize(), 7.f);
    target->SetPosition({10.f, -4.f, 0.f});
    // One step here, eight in the loop and one after it make ten steps of 0.1 s, the full damping
    // time of 1 s.
    harness.Step(1, 0.1f);
    const float x1 = cam->Owner()->Position().x;
    EXPECT_GT(x1, 0.f);
    EXPECT_LT(x1, 10.f * 0.5f);  // eased, not snapped
    float last = x1;
    for (int i = 0; i < 8; ++i) {
        harness.Step(1, 0.1f);
        const float x = cam->Owner()->Position().x;
        EXPECT_GT(x, last);  // always closer, never past
        EXPECT_LE(x, 10.f);
        last = x;
    }
    harness.Step(1, 0.1f);  // 1 s after the move: 99% of the way
    // One percent of the way is 0.1 in x and 0.04 in y; the tolerances add a little for rounding.
    EXPECT_NEAR(cam->Owner()->Position().x, 10.f, 0.101f);
    EXPECT_NEAR(cam->Owner()->Position().y, -4.f, 0.041f);
    EXPECT_FLOAT_EQ(cam->Owner()->Position().z, -10.f);  // stays in front of the world
}

TEST_F(FollowCameraTest, ZeroDampingSnapsAndNoTargetHoldsStill) {
    Build({0.f, 0.f});
    target->SetPosition({3.f, 2.f, 0.f});
    harness.Step();
    EXPECT_EQ(cam->Owner()->Position().XY(), (Vector2{3.f, 2.f}));
    follow->SetFollow(nullptr);
    target->SetPosition({30.f, 2.f, 0.f});
    harness.Step(5);
    EXPECT_EQ(cam->Owner()->Position().XY(), (Vector2{3.f, 2.f}));
}

TEST_F(FollowCameraTest, BoundsKeepTheViewInsideTheWorld) {
    // Screen 1280 x 720 at size 7: the view is 24.9 x 14 units.
    Build({0.f, 0.f}, Rect{-20.f, -10.f, 40.f, 20.f});
    // The target is inside the bounds, but a view centred on it would reach past them. The camera
    // stops at x = 20 - 12.44 = 7.56 and y = 10 - 7 = 3.
    target->SetPosition({19.f, 9.f, 0.f});
    harness.Step();
    const float halfW = 7.f * 1280.f / 720.f;
    EXPECT_NEAR(cam->Owner()->Position().x, 20.f - halfW, 1e-4f);
    EXPECT_NEAR(cam->Owner()->Position().y, 10.f - 7.f, 1e-4f);
}

// A strip along the bottom covered by screens: at the bounds' bottom edge the camera goes
// lower by the strip (no further than MaxBelowBounds), so the edge is seen just above it.
TEST_F(FollowCameraTest, ACoveredBottomStripLetsTheViewHangBelowTheBoundsByItsHeight) {
    // Screen 1280 x 720 at size 7: 720 / 14 = 51.43 pixels a unit.
    const float ppu = 720.f / 14.f;
    struct Case {
        const char* Name;
        float CoveredPixels;
        float MaxBelow;
        Vector2 Target;
        float ViewBottom;  // where the view's bottom edge comes to rest
    };
    // The strip's height is pixels / ppu, capped by MaxBelow: 144 pixels are 2.8 units, so the
    // bottom rests at -12.8, while 400 pixels would be 7.78 and are cut to 3. NaN counts as no
    // strip. With the target at y 0 the view's bottom is 0 - 7 = -7, clear of the edge, so the
    // strip changes nothing.
    const std::vector<Case> cases = {
        {"nothing covered", 0.f, 3.f, {0.f, -10.f}, -10.f},
        {"a 144-pixel bar", 144.f, 3.f, {0.f, -10.f}, -10.f - 144.f / ppu},
        {"a bar taller than the ground below", 400.f, 3.f, {0.f, -10.f}, -13.f},
        {"no ground drawn below", 144.f, 0.f, {0.f, -10.f}, -10.f},
        {"a strip of no number", std::nanf(""), 3.f, {0.f, -10.f}, -10.f},
        {"away from the edge nothing moves", 144.f, 3.f, {0.f, 0.f}, -7.f},
        {"at the top edge nothing moves", 144.f, 3.f, {0.f, 12.f}, 10.f - 14.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Build({0.f, 0.f}, Rect{-20.f, -10.f, 40.f, 20.f});
        // Takes the viewport in pixels and answers in pixels; the follow camera turns that into
        // world units.
        follow->SetCoveredBottom([&c](Vector2 viewport) {
            EXPECT_EQ(viewport, (Vector2{1280.f, 720.f}));
            return c.CoveredPixels;
        });
        follow->SetMaxBelowBounds(c.MaxBelow);
        target->SetPosition({c.Target.x, c.Target.y, 0.f});
        // With zero damping a single step brings the camera to rest.
        harness.Step();
        EXPECT_NEAR(cam->ViewRect().y, c.ViewBottom, 1e-4f);
        EXPECT_NEAR(cam->ViewRect().h, 14.f, 1e-4f) << "the framing's size is kept";
    }
}

// The strip's height in world units follows the size drawn with, and walking along the
// bottom edge moves the camera sideways only: not a hair up or down.
TEST_F(FollowCameraTest, ACoveredStripFollowsTheSizeAndHoldsStillWhileTheTargetWalks) {
    Build({0.45f, 0.45f}, Rect{-20.f, -10.f, 40.f, 20.f});
    follow->SetCoveredBottom([](Vector2 viewport) { return viewport.y * 0.2f; });
    follow->SetMaxBelowBounds(3.f);
    // No step runs between these setters and reads, so the value has to come from the current
    // settings: 2.8 units at size 7, 1.2 at size 3, and 2 once the cap is below 2.8.
    EXPECT_NEAR(follow->CoveredBottomUnits(), 14.f * 0.2f, 1e-4f);
    follow->SetOrthographicSize(3.f);
    EXPECT_NEAR(follow->CoveredBottomUnits(), 6.f * 0.2f, 1e-4f);
    follow->SetOrthographicSize(7.f);
    follow->SetMaxBelowBounds(2.f);
    EXPECT_NEAR(follow->CoveredBottomUnits(), 2.f, 1e-4f) << "no lower than the ground drawn";
    follow->SetMaxBelowBounds(3.f);

    // The lowest the camera's centre may go is -12.8 + 7 = -5.8, so a target at -9.6 keeps it
    // pressed against that limit.
    target->SetPosition({-5.f, -9.6f, 0.f});
    // Damping is not zero here, so without the snap restY could be read while the camera was still
    // easing down.
    follow->SnapToTarget();
    harness.Step();
    const float restY = cam->Owner()->Position().y;
    EXPECT_NEAR(cam->ViewRect().y, -10.f - 2.8f, 1e-4f);
    float lastX = cam->Owner()->Position().x;
    for (int frame = 0; frame < 120; ++frame) {
        // The walk ends at x = -5 + 120 * 0.083 = 4.96, inside the sideways limit of 7.56, so the
        // bounds never stop the camera and x can grow on every frame.
        target->SetPosition({-5.f + 0.083f * float(frame + 1), -9.6f, 0.f});
        harness.Step();
        // Compared exactly, since even a rounding difference between frames would be movement.
        EXPECT_EQ(cam->Owner()->Position().y, restY) << "frame " << frame;
        EXPECT_GT(cam->Owner()->Position().x, lastX) << "frame " << frame;
        lastX = cam->Owner()->Position().x;
    }
}

TEST_F(FollowCameraTest, ADestroyedTargetLeavesTheCameraWhereItWas) {
    Build({0.f, 0.f});
    target->SetPosition({4.f, 0.f, 0.f});
    harness.Step();
    GameObject::Destroy(target);
    harness.Step(3);
    // The follow camera reports no target once the object is destroyed. The test's own pointer is
    // not used after Destroy.
    EXPECT_EQ(follow->Follow(), nullptr);
    EXPECT_EQ(cam->Owner()->Position().XY(), (Vector2{4.f, 0.f}));
}

}  // namespace
}  // namespace mc

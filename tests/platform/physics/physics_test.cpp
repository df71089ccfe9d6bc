/*
 * Exercises 2D physics through game objects: body movement, drawing between physics steps, trigger
 * messages and point queries. Most tests build objects, advance the world with Steps, one physics
 * step per frame, and then read positions or the lines that a TriggerLog wrote. The point queries
 * run without any step, since they have to see objects where they are at the moment of the call.
 * Many expected values follow from speed times 0.02 s and from half the box sizes, so changing a
 * size, speed or step count means working out the others again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/polygon_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/camera.h"
#include "platform/render/follow_camera.h"
#include "platform/runtime/time.h"
#include "tests/support/engine_harness.h"

namespace mc {
namespace {

// Writes every trigger message its object gets as "enter Other@Layer" / "exit Other@Layer".
class TriggerLog : public Component {
  public:
    std::vector<std::string> Lines;
    std::function<void(GameObject&)> OnEnter;
    void OnTriggerEnter2D(GameObject& other) override {
        Lines.push_back("enter " + other.Name() + "@" + Layers::LayerToName(other.Layer()));
        // Called after the line is stored, so messages caused by the handler itself come later in
        // Lines.
        if (OnEnter) OnEnter(other);
    }
    void OnTriggerExit2D(GameObject& other) override {
        Lines.push_back("exit " + other.Name() + "@" + Layers::LayerToName(other.Layer()));
    }
};

using Lines = std::vector<std::string>;

class PhysicsTest : public ::testing::Test {
  protected:
    test::EngineHarness harness;

    // A dynamic walker on layer "Player" with a small solid box.
    GameObject* MakeWalker(Vector2 at) {
        GameObject* go = GameObject::Create("Walker");
        go->SetLayer("Player");
        go->SetPosition(at);
        // The body is what makes the walker move and meet triggers; regions have none and stay
        // static.
        go->AddComponent<Rigidbody2D>();
        go->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
        // walkerLog follows the most recently made walker. The component belongs to its object, so
        // the pointer must not be used once that walker is destroyed.
        walkerLog = go->AddComponent<TriggerLog>();
        return go;
    }
    // A static trigger box on layer `layer`.
    GameObject* MakeRegion(const std::string& name, const std::string& layer, Vector2 at,
                           Vector2 size) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->SetPosition(at);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        return go;
    }
    // Physics steps of exactly 0.02 s.
    void Steps(int n) { harness.Step(n, Time::FIXED_DELTA_TIME); }

    TriggerLog* walkerLog = nullptr;
};

TEST_F(PhysicsTest, VelocityMovesADynamicBodyByVelocityTimesTime) {
    GameObject* go = GameObject::Create("Mover");
    go->SetPosition({1.f, 2.f, 5.f});
    auto* rb = go->AddComponent<Rigidbody2D>();
    go->AddComponent<CircleCollider2D>();
    rb->SetVelocity({3.f, -2.f});

    // 50 steps of 0.02 s make one second: x = 1 + 3 = 4 and y = 2 - 2 = 0.
    Steps(50);  // one second

    EXPECT_NEAR(go->Position().x, 4.f, 1e-3f);
    EXPECT_NEAR(go->Position().y, 0.f, 1e-3f);
    EXPECT_FLOAT_EQ(go->Position().z, 5.f) << "depth is the object's own";
    EXPECT_NEAR(rb->Velocity().x, 3.f, 1e-4f) << "no gravity, no damping";
    EXPECT_NEAR(rb->Velocity().y, -2.f, 1e-4f);
}

// A steady walk is drawn moving by the same amount every frame, whatever the frame rate,
// though the physics moves it only in steps of 0.02 s; the camera following it moves in step.
class DrawnBetweenStepsTest : public ::testing::TestWithParam<int> {};

TEST_P(DrawnBetweenStepsTest, AWalkingBodyIsDrawnMovingSteadilyEveryFrame) {
    test::EngineHarness harness;
    // A physics step moves the body 5 * 0.02 = 0.1. At 60 frames a second a frame should show 5 /
    // 60 = 0.083, so drawing the bare physics position would give jumps of 0.1 and now and then 0.
    const float frame = 1.f / float(GetParam());
    constexpr float SPEED = 5.f;
    GameObject* walker = GameObject::Create("Walker");
    auto* rb = walker->AddComponent<Rigidbody2D>();
    walker->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.3f});
    GameObject* shadow = GameObject::Create("Shadow", walker);
    // The shadow has no body of its own; it has to take over the smoothing from its parent.
    shadow->SetLocalPosition({0.f, -0.1f, 0.f});
    GameObject::Create("Camera")->AddComponent<Camera>();
    auto* follow = GameObject::Create("Follow")->AddComponent<FollowCamera>();
    follow->SetFollow(walker);
    // No damping, so the camera's movement can be compared with the walker's directly instead of
    // trailing behind it.
    follow->SetDamping({0.f, 0.f});
    rb->SetVelocity({SPEED, 0.f});
    harness.Step(10, frame);  // under way

    float lastDrawn = walker->DrawnPosition().x;
    float lastShadow = shadow->DrawnPosition().x;
    float lastCamera = follow->Position().x;
    // One and a half seconds at any of the rates: 90 frames at 60, 216 at 144, 45 at 30.
    for (int i = 0; i < 3 * GetParam() / 2; ++i) {
        harness.Step(1, frame);
        const float drawn = walker->DrawnPosition().x;
        ASSERT_NEAR(drawn - lastDrawn, SPEED * frame, 2e-4f) << "frame " << i;
        ASSERT_NEAR(shadow->DrawnPosition().x - lastShadow, SPEED * frame, 2e-4f) << "frame " << i;
        ASSERT_NEAR(follow->Position().x - lastCamera, SPEED * frame, 2e-4f) << "frame " << i;
        // Never more than one step behind where the physics has the body.
        ASSERT_LE(std::abs(walker->Position().x - drawn), SPEED * Time::FIXED_DELTA_TIME + 1e-4f);
        lastDrawn = drawn;
        lastShadow = shadow->DrawnPosition().x;
        lastCamera = follow->Position().x;
    }

    // Put somewhere by game code: drawn there at once, with no glide from the old place.
    walker->SetPosition({-20.f, 3.f, 0.f});
    // Exact, and checked before any step: the new place must not wait for the next frame.
    EXPECT_EQ(walker->DrawnPosition().x, -20.f);
    harness.Step(1, frame);
    // The velocity is still set, so the walker may already have moved on by up to one frame's
    // distance.
    EXPECT_NEAR(walker->DrawnPosition().x, -20.f, SPEED * frame + 1e-4f);
    EXPECT_NEAR(walker->DrawnPosition().y, 3.f, 1e-4f);
    rb->SetEnabled(false);
    harness.Step(1, frame);
    EXPECT_EQ(walker->DrawOffset(), (Vector2{})) << "a body out of the world is drawn where it is";
}

// Two rates above the 50 physics steps a second, where some frames contain no step, and one below,
// where a frame may contain two.
INSTANTIATE_TEST_SUITE_P(FramesPerSecond, DrawnBetweenStepsTest, ::testing::Values(60, 144, 30));

TEST_F(PhysicsTest, GameCodeMovingAnObjectMovesItsBody) {
    GameObject* slot = GameObject::Create("Slot");
    GameObject* figure = GameObject::Create("Figure", slot);
    figure->AddComponent<Rigidbody2D>();
    auto* circle = figure->AddComponent<CircleCollider2D>();
    circle->SetIsTrigger(true);
    // Puts the body into the world at its old place first, so that the drag has to move an
    // existing body rather than create one at the new place.
    Steps(1);

    slot->SetPosition({6.f, -3.f});  // dragging the parent drags the figure
    Steps(1);

    EXPECT_NEAR(figure->Position().x, 6.f, 1e-4f);
    EXPECT_TRUE(circle->OverlapPoint({6.2f, -3.f}));
    // The old place must be empty; otherwise the object would have moved and left its collider
    // behind.
    EXPECT_FALSE(circle->OverlapPoint({0.f, 0.f}));
}

TEST_F(PhysicsTest, SolidCollidersBlockADynamicBody) {
    GameObject* walker = MakeWalker({0.f, 0.f});
    GameObject* wall = GameObject::Create("Wall");
    wall->SetPosition({3.f, 0.f});
    wall->AddComponent<BoxCollider2D>()->SetSize({1.f, 10.f});
    auto* rb = walker->GetComponent<Rigidbody2D>();
    for (int i = 0; i < 100; ++i) {
        // Set again before each step, because the contact with the wall takes the speed away.
        // Unhindered, 100 steps would carry the walker 10 units, far past the wall.
        rb->SetVelocity({5.f, 0.f});
        Steps(1);
    }
    // The wall's face is at x = 2.5 and the walker is 0.5 wide.
    EXPECT_LT(walker->Position().x, 2.26f);
    // The walker's centre should stop at 2.5 - 0.25 = 2.25. The lower bound rules out a walker
    // that stuck early or bounced back.
    EXPECT_GT(walker->Position().x, 2.1f);
    EXPECT_TRUE(walkerLog->Lines.empty()) << "solid contacts send no trigger messages";
}

TEST_F(PhysicsTest, WalkerEntersAndLeavesATriggerOnNamedLayers) {
    GameObject* walker = MakeWalker({-4.f, 0.f});
    GameObject* camp = MakeRegion("Camp", "Default", {0.f, 0.f}, {2.f, 2.f});
    auto* campLog = camp->AddComponent<TriggerLog>();
    auto* rb = walker->GetComponent<Rigidbody2D>();

    rb->SetVelocity({5.f, 0.f});
    Steps(20);  // x = -2: still outside (the boxes touch at x = -1.25)
    EXPECT_TRUE(campLog->Lines.empty());
    Steps(20);  // x = 0: inside
    EXPECT_EQ(campLog->Lines, (Lines{"enter Walker@Player"}));
    EXPECT_EQ(walkerLog->Lines, (Lines{"enter Camp@Default"}));
    // Both objects got a message, but the contact counts as one pair.
    EXPECT_EQ(Physics2D::ActiveContactPairs(), 1);

    Steps(10);  // x = 1, still inside: no repeat
    EXPECT_EQ(campLog->Lines.size(), 1u);
    // The exit falls between x = 1 and x = 3, once the walker's centre passes 1.25.
    Steps(20);  // x = 3: out again
    EXPECT_EQ(campLog->Lines, (Lines{"enter Walker@Player", "exit Walker@Player"}));
    EXPECT_EQ(walkerLog->Lines, (Lines{"enter Camp@Default", "exit Camp@Default"}));
    EXPECT_EQ(Physics2D::ActiveContactPairs(), 0);
}

TEST_F(PhysicsTest, TwoStaticTriggersNeverMeet) {
    GameObject* a = MakeRegion("A", "Default", {0.f, 0.f}, {2.f, 2.f});
    // B overlaps A by 1.5 units, so only the missing bodies can explain the silence.
    MakeRegion("B", "Default", {0.5f, 0.f}, {2.f, 2.f});
    auto* log = a->AddComponent<TriggerLog>();
    Steps(5);
    EXPECT_TRUE(log->Lines.empty());
}

// How a collider leaves the world while the walker stands in a region.
struct LeaveCase {
    // Also serves as the test's name suffix, so it has to be unique and made of letters, digits or
    // underscores, as gtest requires.
    const char* Name;
    // Gets the walker after its enter has been delivered and takes it out of the world in one
    // particular way.
    std::function<void(GameObject* walker)> Leave;
};

class PhysicsLeaveTest : public PhysicsTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(PhysicsLeaveTest, TheRemainingObjectGetsTheExitOnce) {
    GameObject* walker = MakeWalker({0.f, 0.f});
    GameObject* area = MakeRegion("Area", "Default", {0.f, 0.f}, {4.f, 4.f});
    auto* areaLog = area->AddComponent<TriggerLog>();
    Steps(1);
    ASSERT_EQ(areaLog->Lines, (Lines{"enter Walker@Player"}));

    // The area must hear the exit even when the walker's collider no longer exists by the time it
    // is sent.
    GetParam().Leave(walker);
    harness.Step(1);  // destruction happens at the end of this frame
    EXPECT_EQ(areaLog->Lines, (Lines{"enter Walker@Player", "exit Walker@Player"}));
    EXPECT_EQ(Physics2D::ActiveContactPairs(), 0);

    Steps(5);  // and no stale message afterwards
    EXPECT_EQ(areaLog->Lines.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PhysicsLeaveTest,
    ::testing::Values(LeaveCase{"Destroyed", [](GameObject* w) { GameObject::Destroy(w); }},
                      LeaveCase{"Deactivated", [](GameObject* w) { w->SetActive(false); }},
                      LeaveCase{"ColliderDisabled",
                                [](GameObject* w) {
                                    w->GetComponent<BoxCollider2D>()->SetEnabled(false);
                                }},
                      LeaveCase{"BodyThenColliderDisabled",
                                [](GameObject* w) {
                                    // Two removals in the same frame, of which only one exit may
                                    // come.
                                    w->GetComponent<Rigidbody2D>()->SetEnabled(false);
                                    w->GetComponent<BoxCollider2D>()->SetEnabled(false);
                                }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PhysicsTest, ADeactivatedWalkerComingBackEntersAgain) {
    GameObject* walker = MakeWalker({0.f, 0.f});
    GameObject* area = MakeRegion("Area", "Default", {0.f, 0.f}, {4.f, 4.f});
    auto* areaLog = area->AddComponent<TriggerLog>();
    Steps(1);
    walker->SetActive(false);
    // A step between the two switches lets the exit go out before the walker returns.
    Steps(1);
    walker->SetActive(true);
    Steps(1);
    EXPECT_EQ(areaLog->Lines,
              (Lines{"enter Walker@Player", "exit Walker@Player", "enter Walker@Player"}));
}

TEST_F(PhysicsTest, ResizingACollidersKeepsAContactThatStillHolds) {
    MakeWalker({0.f, 0.f});
    GameObject* area = MakeRegion("Area", "Default", {0.f, 0.f}, {4.f, 4.f});
    auto* areaLog = area->AddComponent<TriggerLog>();
    Steps(1);
    // The walker reaches 0.25 from the centre and the smaller box 1.5, so they still overlap. If
    // the collider is rebuilt for its new size, that must not show as an exit and a new enter.
    area->GetComponent<BoxCollider2D>()->SetSize({3.f, 3.f});
    Steps(2);
    EXPECT_EQ(areaLog->Lines, (Lines{"enter Walker@Player"}));
    // The box now spans x from 8.5 to 11.5, well away from the walker at 0.
    area->GetComponent<BoxCollider2D>()->SetOffset({10.f, 0.f});
    Steps(1);
    EXPECT_EQ(areaLog->Lines, (Lines{"enter Walker@Player", "exit Walker@Player"}));
}

TEST_F(PhysicsTest, AHandlerDeactivatingTheOtherObjectLeavesBothSidesConsistent) {
    // The area entered the world first, so it hears of the contact first.
    GameObject* area = MakeRegion("Area", "Default", {0.f, 0.f}, {4.f, 4.f});
    auto* areaLog = area->AddComponent<TriggerLog>();
    // Switches the walker off in the middle of message delivery, between the area's message and
    // the walker's own.
    areaLog->OnEnter = [](GameObject& other) { other.SetActive(false); };
    MakeWalker({0.f, 0.f});
    Steps(2);
    EXPECT_EQ(areaLog->Lines, (Lines{"enter Walker@Player", "exit Walker@Player"}));
    // The walker left before it heard of the area: it hears neither an enter nor an exit.
    EXPECT_TRUE(walkerLog->Lines.empty());
    EXPECT_EQ(Physics2D::ActiveContactPairs(), 0);
}

// ---- point queries ----

class PhysicsPointTest : public PhysicsTest {
  protected:
    void SetUp() override {
        // Water over the whole right half, a raised ledge (an L-shaped, concave outline) over
        // part of it, and an animal standing on the ledge.
        MakeRegion("Water", "BGCollider", {5.f, 0.f}, {10.f, 10.f});
        GameObject* ledge = GameObject::Create("Ledge");
        ledge->SetLayer("UpperGround");
        auto* poly = ledge->AddComponent<PolygonCollider2D>();
        // The foot covers x 2 to 6 at y 0 to 1, the column x 2 to 3 at y 0 to 4. The notch above
        // the foot belongs to the bounding box but not to the shape, which is what the point (4.5,
        // 3) tests.
        poly->SetPoints({{2, 0}, {6, 0}, {6, 1}, {3, 1}, {3, 4}, {2, 4}});
        poly->SetIsTrigger(true);
        GameObject* animal = GameObject::Create("Sheep");
        animal->SetLayer("Animal");
        // Chosen to lie in the corner where foot and column meet, so that water, ledge and sheep
        // all overlap at (2.5, 0.5).
        animal->SetPosition({2.5f, 0.5f});
        animal->AddComponent<Rigidbody2D>();
        animal->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
    }
    static std::vector<std::string> NamesAt(Vector2 p, std::uint32_t mask) {
        std::vector<std::string> names;
        for (Collider2D* c : Physics2D::OverlapPointAll(p, mask))
            names.push_back(c->Owner()->Name());
        // Sorted so that the expectations don't depend on the order in which the query finds
        // colliders; expected lists must be alphabetical.
        std::sort(names.begin(), names.end());
        return names;
    }
};

struct PointCase {
    Vector2 Point;
    std::vector<std::string> Layers;  // empty: every layer
    std::vector<std::string> Expected;
};

TEST_F(PhysicsPointTest, FindsEveryColliderUnderAPointOnTheMaskedLayers) {
    const std::vector<PointCase> cases = {
        {{2.5f, 0.5f}, {}, {"Ledge", "Sheep", "Water"}},
        {{2.5f, 0.5f}, {"Animal"}, {"Sheep"}},
        {{2.5f, 0.5f}, {"BGCollider", "UpperGround"}, {"Ledge", "Water"}},
        {{5.f, 0.5f}, {}, {"Ledge", "Water"}},   // the ledge's foot
        {{2.5f, 3.5f}, {}, {"Ledge", "Water"}},  // the ledge's column
        {{4.5f, 3.f}, {}, {"Water"}},            // inside the L's notch: not the ledge
        {{-3.f, 0.f}, {}, {}},                   // empty meadow
        {{2.5f, 0.5f}, {"Player"}, {}},          // nothing on that layer
    };
    for (const PointCase& c : cases) {
        std::uint32_t mask = LayerMask::EVERYTHING;
        // An empty list in the table stands for all layers and so keeps EVERYTHING. That is the
        // opposite of GetMask with an empty list, which gives NOTHING.
        if (!c.Layers.empty()) {
            mask = 0;
            for (const std::string& l : c.Layers)
                mask |= LayerMask::OfLayer(Layers::NameToLayer(l));
        }
        EXPECT_EQ(NamesAt(c.Point, mask), c.Expected) << "at " << c.Point.x << "," << c.Point.y;
    }
}

TEST_F(PhysicsPointTest, GetMaskNamesTheSameLayersAsTheObjects) {
    EXPECT_EQ(NamesAt({2.5f, 0.5f}, LayerMask::GetMask({"Animal", "UpperGround"})),
              (std::vector<std::string>{"Ledge", "Sheep"}));
    EXPECT_EQ(LayerMask::GetMask({}), LayerMask::NOTHING);
}

TEST_F(PhysicsPointTest, SeesObjectsWhereTheyAreNowAndNotInactiveOnes) {
    GameObject* sheep = nullptr;
    // The fixture keeps no pointer to the sheep, so it is fetched through a query on its layer.
    for (Collider2D* c : Physics2D::OverlapPointAll({2.5f, 0.5f}, LayerMask::GetMask({"Animal"})))
        sheep = c->Owner();
    ASSERT_NE(sheep, nullptr);
    sheep->SetPosition({-3.f, 0.f});  // moved this frame, before any step
    EXPECT_EQ(NamesAt({-3.f, 0.f}, LayerMask::EVERYTHING), (std::vector<std::string>{"Sheep"}));
    sheep->SetActive(false);
    EXPECT_TRUE(NamesAt({-3.f, 0.f}, LayerMask::EVERYTHING).empty());
}

TEST_F(PhysicsPointTest, ScreenPointsGoThroughTheInstalledConversion) {
    // 100 pixels per unit, origin at the top left of an 800 x 600 screen centred on (0, 0).
    Physics2D::SetScreenToWorld([](Vector2 s) {
        return Vector2{(s.x - 400.f) / 100.f, (300.f - s.y) / 100.f};
    });
    std::vector<std::string> names;
    // Screen point (650, 250) becomes ((650 - 400) / 100, (300 - 250) / 100) = (2.5, 0.5), where
    // all three objects overlap. With no mask given, none of their layers is left out.
    for (Collider2D* c : Physics2D::ScreenPointAll({650.f, 250.f}))
        names.push_back(c->Owner()->Name());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Ledge", "Sheep", "Water"}));
    // Takes the conversion out again, so later screen points are not turned into world points by
    // this made-up screen.
    Physics2D::SetScreenToWorld(nullptr);
}

TEST_F(PhysicsPointTest, WithoutAConversionScreenPointsGoThroughTheMainCamera) {
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->SetPosition({2.5f, 0.5f, -10.f});
    Camera* cam = camObj->AddComponent<Camera>();
    // The query is not handed a camera; it has to find this one as the main camera.
    cam->SetMain();
    // Asking the same camera for the screen point makes the test a round trip, independent of
    // window size and zoom.
    const Vector2 centre = cam->WorldToScreenPoint({2.5f, 0.5f, 0.f});
    std::vector<std::string> names;
    for (Collider2D* c : Physics2D::ScreenPointAll(centre, LayerMask::GetMask({"Animal"})))
        names.push_back(c->Owner()->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Sheep"}));
    // Far off to the side of the sheep, through the same camera: the ledge's foot.
    const Vector2 foot = cam->WorldToScreenPoint({5.5f, 0.5f, 0.f});
    EXPECT_TRUE(Physics2D::ScreenPointAll(foot, LayerMask::GetMask({"Animal"})).empty());
    // Shows that the ray does hit something at the foot, so the empty result for the sheep's layer
    // is not just a miss.
    EXPECT_EQ(Physics2D::ScreenPointAll(foot, LayerMask::GetMask({"UpperGround"})).size(), 1u);
}

TEST(PolygonColliderTest, OutlinesWithoutAreaLeaveNoShape) {
    test::EngineHarness harness;
    GameObject* go = GameObject::Create("Flat");
    auto* poly = go->AddComponent<PolygonCollider2D>();
    // Three points on one line enclose nothing.
    poly->SetPoints({{0, 0}, {1, 1}, {2, 2}});
    EXPECT_TRUE(poly->Shapes().empty());
    EXPECT_FALSE(poly->OverlapPoint({1.f, 1.f}));
    // The two halves wind in opposite directions, so the shoelace terms 0, 4, -4 and 0 cancel out.
    poly->SetPoints({{0, 0}, {2, 0}, {0, 2}, {2, 2}});  // a symmetric bow tie: no area
    EXPECT_TRUE(poly->Shapes().empty());
    poly->SetPoints({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}});  // closed with a repeat
    // The repeated first point must not count as a fifth corner: a single 2 x 2 square remains. It
    // also shows that a collider left without a shape recovers once it gets a proper outline.
    ASSERT_EQ(poly->Shapes().size(), 1u);
    EXPECT_TRUE(poly->OverlapPoint({1.f, 1.f}));
}

}  // namespace
}  // namespace mc

#include "scenes/game_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/scene_index.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/render/sorting_group.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/time.h"
#include "tests/support/engine_harness.h"
#include "world/animal_pos.h"
#include "world/camera_controller.h"
#include "world/player.h"

namespace mc {
namespace {

class TriggerLog : public Component {
  public:
    std::vector<std::string> Lines;
    void OnTriggerEnter2D(GameObject& o) override {
        Lines.push_back("enter " + Layers::LayerToName(o.Layer()));
    }
    void OnTriggerExit2D(GameObject& o) override {
        Lines.push_back("exit " + Layers::LayerToName(o.Layer()));
    }
};

class GameWorldTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Input::ResetForTests();
        harness.LoadScene(
            SCENE_GAME, [this] { BuildGameWorld(world); }, "world-test");
        world.CameraController->Init(world.Player);
        world.CameraController->FocusOnPlayer();
    }
    void TearDown() override { Input::ResetForTests(); }

    // The drop rules: "forbidden" over BGCollider without UpperGround, "upper" over
    // UpperGround, "lower" elsewhere.
    static std::string GroundAt(Vector2 p) {
        bool bg = false, upper = false;
        for (Collider2D* c : Physics2D::OverlapPointAll(p)) {
            const std::string layer = Layers::LayerToName(c->Owner()->Layer());
            bg = bg || layer == "BGCollider";
            upper = upper || layer == "UpperGround";
        }
        return upper ? "upper" : (bg ? "forbidden" : "lower");
    }
    Vector2 At(GameObject* obj, Vector2 offset = {}) const { return obj->Position().XY() + offset; }
    void Walk(float h, float v, float seconds) {
        Input::SetAxisForTests("Horizontal", h);
        Input::SetAxisForTests("Vertical", v);
        harness.Step(int(seconds / Time::FIXED_DELTA_TIME), Time::FIXED_DELTA_TIME);
    }
    GameObject* PlayerObj() const { return world.Player->Owner(); }

    test::EngineHarness harness;
    GameWorldRefs world;
};

TEST_F(GameWorldTest, TwentySlotsInIdOrderEachWithAGroupAndAPressArea) {
    ASSERT_EQ(world.AnimalPosList.size(), std::size_t(AnimalPos::SLOT_COUNT));
    for (int i = 0; i < AnimalPos::SLOT_COUNT; ++i) {
        GameObject* slot = world.AnimalPosList[std::size_t(i)]->Owner();
        EXPECT_EQ(slot->Name(), "AnimalPos_" + std::to_string(10001 + i));
        EXPECT_NE(slot->GetComponent<SortingGroup>(), nullptr);
        EXPECT_EQ(world.AnimalPosList[std::size_t(i)]->GetCurrentSortingOrder(), 0);
        // A press just above the slot's foot point lands on its own press area, and the
        // slot stands on open lower ground.
        bool pressed = false;
        for (Collider2D* c :
             Physics2D::OverlapPointAll(At(slot, {0.f, 0.6f}), LayerMask::GetMask({"AnimalSlot"})))
            pressed = pressed || c->Owner() == slot;
        EXPECT_TRUE(pressed) << slot->Name();
        EXPECT_EQ(GroundAt(At(slot)), "lower") << slot->Name();
    }
}

TEST_F(GameWorldTest, GroundRulesAcrossTheMeadow) {
    GameObject* plateau = world.Root->Find("Plateau");
    GameObject* pond = world.Root->Find("Pond");
    ASSERT_TRUE(plateau && pond);
    EXPECT_EQ(GroundAt({0.f, -4.f}), "lower");
    EXPECT_EQ(GroundAt({0.f, 6.f}), "forbidden") << "the sky";
    EXPECT_EQ(GroundAt({0.f, -9.9f}), "lower") << "the meadow's bottom edge";
    for (float x : {-31.f, -12.f, 3.5f, 31.f})
        EXPECT_EQ(GroundAt({x, -10.2f}), "forbidden") << "past the meadow's bottom edge at " << x;
    EXPECT_EQ(GroundAt({0.f, WORLD_BOUNDS.y - GROUND_BELOW_DEPTH}), "forbidden")
        << "the lowest ground the camera shows";
    EXPECT_EQ(GroundAt(At(pond)), "forbidden");
    EXPECT_EQ(GroundAt(At(plateau, {0.f, 3.f})), "upper") << "the plateau's top";
    EXPECT_EQ(GroundAt(At(plateau, {0.f, 0.8f})), "forbidden") << "its cliff face";
}

TEST_F(GameWorldTest, AnAreasGroundOpensWithItsBlocker) {
    struct Case {
        AreaSite* Area;
        Vector2 Inside;  // a point of the region, from its object
    };
    for (Case c : {Case{&world.WindIsland, {0.f, 0.4f}}, Case{&world.DeepCave, {0.f, -3.2f}}}) {
        const Vector2 p = At(c.Area->Region->Parent(), c.Inside);
        bool inRegion = false;
        for (Collider2D* col : Physics2D::OverlapPointAll(p))
            inRegion = inRegion || col->Owner() == c.Area->Region;
        EXPECT_TRUE(inRegion) << c.Area->Region->Name();
        EXPECT_EQ(GroundAt(p), "forbidden") << c.Area->Region->Name() << " while closed";
        c.Area->Block->SetActive(false);
        harness.Step(1);
        EXPECT_EQ(GroundAt(p), "upper") << c.Area->Region->Name() << " once open";
    }
}

TEST_F(GameWorldTest, ThePlayerStaysOnTheMeadowAndOutOfThePond) {
    Walk(1.f, 0.f, 14.f);  // far to the right
    EXPECT_LT(PlayerObj()->Position().x, 31.5f);
    EXPECT_GT(PlayerObj()->Position().x, 30.f);
    Walk(0.f, 1.f, 4.f);
    EXPECT_LT(PlayerObj()->Position().y, 1.6f) << "the feet stay below the horizon";
    Walk(0.f, -1.f, 5.f);
    EXPECT_GT(PlayerObj()->Position().y, -9.8f);

    // Along the pond's middle from its left: stopped at its shore.
    GameObject* pond = world.Root->Find("Pond");
    PlayerObj()->SetPosition({pond->Position().x - 6.f, pond->Position().y - 0.2f, 0.f});
    Walk(1.f, 0.f, 2.f);
    EXPECT_LT(PlayerObj()->Position().x, pond->Position().x - 3.f);
}

TEST_F(GameWorldTest, CampsNoticeThePlayerAndSpotsNoticeAnimals) {
    CampSite& jungle = world.Camps[std::size_t(CampType::Jungle)];
    ASSERT_EQ(jungle.Type, CampType::Jungle);
    auto* campLog = jungle.Root->AddComponent<TriggerLog>();
    auto* spotLog = jungle.Spots[2]->AddComponent<TriggerLog>();
    EXPECT_FALSE(jungle.SpotMarkers[2]->ActiveSelf());
    EXPECT_FALSE(jungle.MusicIcon->ActiveSelf());

    // Walk down into the camp from above it.
    PlayerObj()->SetPosition({jungle.Root->Position().x, jungle.Root->Position().y + 5.f, 0.f});
    Walk(0.f, -1.f, 0.5f);
    EXPECT_TRUE(campLog->Lines.empty());
    Walk(0.f, -1.f, 0.6f);
    EXPECT_EQ(campLog->Lines, (std::vector<std::string>{"enter Player"}));
    Walk(0.f, 1.f, 1.5f);
    EXPECT_EQ(campLog->Lines, (std::vector<std::string>{"enter Player", "exit Player"}));

    // A figure (a dynamic body on layer "Animal") put down on the middle spot.
    GameObject* figure = GameObject::Create("Figure");
    figure->SetLayer("Animal");
    figure->SetPosition(jungle.Spots[2]->Position());
    figure->AddComponent<Rigidbody2D>();
    auto* feet = figure->AddComponent<BoxCollider2D>();
    feet->SetSize({0.6f, 0.3f});
    feet->SetIsTrigger(true);
    harness.Step(2, Time::FIXED_DELTA_TIME);
    ASSERT_FALSE(spotLog->Lines.empty());
    EXPECT_EQ(spotLog->Lines.back(), "enter Animal");
}

TEST_F(GameWorldTest, AForSaleSignStandsWhereACampIsNotBought) {
    CampSite& forest = world.Camps[std::size_t(CampType::Forest)];
    GameObject* sign = world.Root->Find("CampSigns/ForestCamp_ForSale");
    ASSERT_NE(sign, nullptr);
    harness.Step(1);
    EXPECT_FALSE(sign->ActiveSelf());
    forest.Root->SetActive(false);
    harness.Step(1);
    EXPECT_TRUE(sign->ActiveSelf());
}

// Where a renderer stands in the drawing order (-1 when it is not drawn).
int DrawIndex(const SpriteRenderer* r) {
    const std::vector<Component*> order = DrawOrder::Items();
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] == r) return int(i);
    return -1;
}

// The world is seen side-on: the player behind a prop's feet is drawn under it, in front of
// them over it; the props' feet are solid where their art meets the ground.
TEST_F(GameWorldTest, ThePlayerIsDrawnBehindWhatStandsNearerThanHim) {
    struct Case {
        const char* What;
        GameObject* Prop;
    };
    GameObject* tree = nullptr;  // the oak standing in the open meadow, near the start
    for (GameObject* t : world.Root->Find("Scenery")->Children())
        if (t->Name() == "Tree" && t->Position().y < 0.f && t->Position().x < 10.f) tree = t;
    ASSERT_NE(tree, nullptr);
    const std::vector<Case> cases = {
        {"tree crown", tree},
        {"tent", world.Camps[std::size_t(CampType::Forest)].Root->Find("Stand")},
        {"igloo", world.Camps[std::size_t(CampType::Snow)].Root->Find("Stand")},
        {"jungle leaves", world.Camps[std::size_t(CampType::Jungle)].Root->Find("Stand")},
        {"cave hill", world.Root->Find("DeepCave")},
    };
    const SpriteRenderer* body = PlayerObj()->GetComponent<SpriteRenderer>();
    for (const Case& c : cases) {
        ASSERT_NE(c.Prop, nullptr) << c.What;
        const SpriteRenderer* prop = c.Prop->GetComponent<SpriteRenderer>();
        const float feet = c.Prop->Position().y + prop->FeetOffset();
        PlayerObj()->SetPosition({c.Prop->Position().x + 0.4f, feet + 0.3f, 0.f});
        EXPECT_GT(DrawIndex(prop), DrawIndex(body)) << "behind the " << c.What;
        PlayerObj()->SetPosition({c.Prop->Position().x + 0.4f, feet - 0.3f, 0.f});
        EXPECT_LT(DrawIndex(prop), DrawIndex(body)) << "in front of the " << c.What;
    }
    // His shadow stays under him, and a figure's slot sorts by its feet as well.
    const SpriteRenderer* shadow = PlayerObj()->Find("Shadow")->GetComponent<SpriteRenderer>();
    EXPECT_EQ(DrawIndex(shadow) + 1, DrawIndex(body));

    // Walking up into the oak from below: stopped at its trunk, not through it.
    PlayerObj()->SetPosition({tree->Position().x, tree->Position().y - 2.f, 0.f});
    Walk(0.f, 1.f, 1.f);
    EXPECT_LT(PlayerObj()->Position().y, tree->Position().y - 0.1f);
    // Beside the trunk he walks on, behind the crown.
    PlayerObj()->SetPosition({tree->Position().x + 0.8f, tree->Position().y - 1.f, 0.f});
    Walk(0.f, 1.f, 0.5f);
    EXPECT_GT(PlayerObj()->Position().y, tree->Position().y + 0.5f);
}

// A figure on a camp spot stands on the open patch: no standing piece's feet under or
// around it, and the spots are in front of everything that stands on the camp.
TEST_F(GameWorldTest, CampSpotsAreClearOfTheCampsStandingPieces) {
    for (CampSite& camp : world.Camps) {
        GameObject* stand = camp.Root->Find("Stand");
        ASSERT_NE(stand, nullptr);
        const float standFeet =
            stand->Position().y + stand->GetComponent<SpriteRenderer>()->FeetOffset();
        for (GameObject* spot : camp.Spots) {
            const Vector2 at = spot->Position().XY();
            EXPECT_LT(at.y + 0.3f, standFeet) << CampTypeName(camp.Type) << " " << spot->Name();
            for (Vector2 d : {Vector2{0.f, 0.f}, Vector2{-0.45f, 0.f}, Vector2{0.45f, 0.f},
                              Vector2{0.f, 0.25f}, Vector2{0.f, -0.2f}}) {
                for (Collider2D* c : Physics2D::OverlapPointAll(at + d))
                    EXPECT_TRUE(c->IsTrigger())
                        << CampTypeName(camp.Type) << " " << spot->Name() << " is inside "
                        << c->Owner()->Parent()->Name() << "/" << c->Owner()->Name();
            }
        }
    }
}

TEST_F(GameWorldTest, TheCameraFollowsThePlayerInsideTheWorld) {
    harness.Step(1);
    EXPECT_EQ(world.VirtualCamera->Follow(), PlayerObj());
    EXPECT_FLOAT_EQ(world.MainCamera->OrthographicSize(), 7.f);
    Walk(-1.f, -1.f, 12.f);  // into the bottom-left corner
    harness.Step(120);
    const Rect view = world.MainCamera->ViewRect();
    EXPECT_GE(view.x, WORLD_BOUNDS.x - 1e-3f);
    EXPECT_GE(view.y, WORLD_BOUNDS.y - 1e-3f);
    EXPECT_LE(view.x + view.w, WORLD_BOUNDS.x + WORLD_BOUNDS.w + 1e-3f);
    EXPECT_LE(view.y + view.h, WORLD_BOUNDS.y + WORLD_BOUNDS.h + 1e-3f);
}

// No window shape shows past the world's edges: a window too wide for the world at the
// usual framing brings the camera closer; the island is in view walking east.
TEST_F(GameWorldTest, NoWindowShapeShowsPastTheWorld) {
    struct Shape {
        int Width, Height;
    };
    for (Shape shape : {Shape{1280, 720}, Shape{1900, 400}, Shape{600, 1000}, Shape{800, 600},
                        Shape{3840, 600}}) {
        SCOPED_TRACE(std::to_string(shape.Width) + "x" + std::to_string(shape.Height));
        Screen::SetResolution(shape.Width, shape.Height, FullScreenMode::Windowed);
        for (Vector2 at : {Vector2{-31.f, -9.6f}, Vector2{31.f, 1.4f}, Vector2{0.f, -4.2f}}) {
            PlayerObj()->SetPosition({at.x, at.y, 0.f});
            world.VirtualCamera->SnapToTarget();
            harness.Step(2);
            const Rect view = world.MainCamera->ViewRect();
            EXPECT_GE(view.x, WORLD_BOUNDS.x - 1e-3f) << at.x;
            EXPECT_GE(view.y, WORLD_BOUNDS.y - 1e-3f) << at.x;
            EXPECT_LE(view.x + view.w, WORLD_BOUNDS.x + WORLD_BOUNDS.w + 1e-3f) << at.x;
            EXPECT_LE(view.y + view.h, WORLD_BOUNDS.y + WORLD_BOUNDS.h + 1e-3f) << at.x;
            EXPECT_LE(world.MainCamera->OrthographicSize(), 7.f + 1e-4f);
        }
    }
    // Walking east at the start's height, the closed island's padlock comes into view.
    Screen::SetResolution(1280, 720, FullScreenMode::Windowed);
    PlayerObj()->SetPosition({24.f, -4.2f, 0.f});
    world.VirtualCamera->SnapToTarget();
    harness.Step(2);
    GameObject* sign = world.WindIsland.Block->Find("LockSign");
    ASSERT_NE(sign, nullptr);
    const Rect view = world.MainCamera->ViewRect();
    EXPECT_TRUE(view.Contains(sign->Position().XY() + Vector2{0.f, 1.f})) << "the padlock is seen";
    Screen::ResetForTests();
}

}  // namespace
}  // namespace mc

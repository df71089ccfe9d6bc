#include "platform/render/world_canvas.h"

#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/render.h"
#include "platform/render/screen.h"
#include "platform/render/sorting_group.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/window.h"
#include "tests/support/engine_harness.h"
#include "tests/support/offscreen_view.h"

namespace mc {
namespace {

// A 200 x 200 window looking at 2 x 2 world units; the canvas drawer paints its rectangle.
class WorldCanvasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedDrawer = WorldCanvas::GetDrawer();
        test::OpenOffscreenView();
        WorldCanvas::SetDrawer([this](WorldCanvas&, const CanvasPlacement& p) {
            placements.push_back(p);
            Draw::FillRect(p.ScreenRect, Color::Red());
        });
    }
    void TearDown() override {
        WorldCanvas::SetDrawer(savedDrawer);
        test::CloseOffscreenView();
    }
    PixelImage Frame() {
        placements.clear();
        Window::RequestCapture();
        harness.Step();
        return Window::LastCapture();
    }
    test::EngineHarness harness;
    WorldCanvas::Drawer savedDrawer;
    std::vector<CanvasPlacement> placements;
};

TEST_F(WorldCanvasTest, CanvasIsPlacedAtItsObjectAndScaledWithTheCamera) {
    GameObject* label = GameObject::Create("Label");
    label->SetPosition({0.5f, 0.5f, 0.f});
    auto* canvas = label->AddComponent<WorldCanvas>();
    canvas->SetSize({0.4f, 0.2f});
    canvas->SetUnitsPerWorldUnit(100.f);
    Frame();
    ASSERT_EQ(placements.size(), 1u);
    // Centre (0.5, 0.5) is pixel (150, 50); 0.4 x 0.2 units are 40 x 20 pixels.
    EXPECT_NEAR(placements[0].ScreenRect.x, 130.f, 1e-3f);
    EXPECT_NEAR(placements[0].ScreenRect.y, 40.f, 1e-3f);
    EXPECT_NEAR(placements[0].ScreenRect.w, 40.f, 1e-3f);
    EXPECT_NEAR(placements[0].ScreenRect.h, 20.f, 1e-3f);
    EXPECT_NEAR(placements[0].PixelsPerUnit, 1.f, 1e-5f);  // 100 px per world unit / 100

    label->SetPosition({5.f, 5.f, 0.f});  // out of view: not drawn
    Frame();
    EXPECT_TRUE(placements.empty());
    label->SetPosition({0.f, 0.f, 0.f});
    canvas->SetEnabled(false);
    Frame();
    EXPECT_TRUE(placements.empty());
}

TEST_F(WorldCanvasTest, CanvasTakesItsPlaceInTheSortingOrderOfItsGroup) {
    // A slot (group) holding a figure sprite at order 0 and its name canvas at the slot's order.
    GameObject* slot = GameObject::Create("Slot");
    auto* group = slot->AddComponent<SortingGroup>();
    GameObject* figure = GameObject::Create("Figure", slot);
    auto* body = figure->AddComponent<SpriteRenderer>();
    body->SetSprite(Sprites::Solid(100, 100));
    body->SetColor({0.f, 0.f, 1.f, 1.f});
    auto* canvas = GameObject::Create("Name", figure)->AddComponent<WorldCanvas>();
    canvas->SetSize({0.5f, 0.5f});
    canvas->SetSortingOrder(1);
    // Another figure at order 0 outside the group, drawn over the slot's group at 0 by creation.
    auto* other = GameObject::Create("Other")->AddComponent<SpriteRenderer>();
    other->SetSprite(Sprites::Solid(20, 20));
    other->SetColor({0.f, 1.f, 0.f, 1.f});
    other->SetSortingOrder(0);

    PixelImage img = Frame();
    EXPECT_GT(img.At(100, 100).g, 0.9f);  // the later item at the same order is on top
    EXPECT_GT(img.At(80, 80).r, 0.9f);    // the canvas over its own figure
    EXPECT_GT(img.At(60, 60).b, 0.9f);    // the figure around it

    group->SetSortingOrder(1000);  // the slot is held
    img = Frame();
    EXPECT_GT(img.At(100, 100).r, 0.9f);
    const std::vector<Component*> order = DrawOrder::Items();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], other);
    EXPECT_EQ(order[1], body);
    EXPECT_EQ(order[2], canvas);
}

}  // namespace
}  // namespace mc

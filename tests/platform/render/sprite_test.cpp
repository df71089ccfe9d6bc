// Sprites drawn through an offscreen window and read back pixel by pixel.
#include "platform/render/sprite.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/resources.h"
#include "platform/render/camera.h"
#include "platform/render/detail/render_backend.h"
#include "platform/render/render.h"
#include "platform/render/render_texture.h"
#include "platform/render/screen.h"
#include "platform/render/sorting_group.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_resolver.h"
#include "platform/render/window.h"
#include "tests/support/engine_harness.h"
#include "tests/support/offscreen_view.h"
#include "tests/support/temp_dir.h"

namespace mc {
namespace {

namespace fs = std::filesystem;

constexpr Color RED{1.f, 0.f, 0.f, 1.f};
constexpr Color BLUE{0.f, 0.f, 1.f, 1.f};
constexpr Color GREEN{0.f, 1.f, 0.f, 1.f};

// A 100 x 100 picture: red left half, blue right half.
constexpr const char* HALVES_SVG =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 "
    "100\"><rect x=\"0\" y=\"0\" width=\"50\" height=\"100\" fill=\"#ff0000\"/><rect x=\"50\" "
    "y=\"0\" width=\"50\" height=\"100\" fill=\"#0000ff\"/></svg>";

bool Near(Color a, Color b, float tol = 0.08f) {
    return std::abs(a.r - b.r) < tol && std::abs(a.g - b.g) < tol && std::abs(a.b - b.b) < tol;
}

::testing::AssertionResult PixelIs(const PixelImage& img, int x, int y, Color want,
                                   float tol = 0.08f) {
    const Color got = img.At(x, y);
    if (Near(got, want, tol)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is (" << got.r << ", " << got.g << ", " << got.b
           << "), want (" << want.r << ", " << want.g << ", " << want.b << ")";
}

// An offscreen window of 200 x 200 pixels and a camera showing 2 x 2 world units (100 pixels
// per unit) centred on the origin, on a black background.
class RenderFixture : public ::testing::Test {
  protected:
    void SetUp() override { camera = test::OpenOffscreenView(); }
    void TearDown() override {
        test::CloseOffscreenView();
        Sprites::ClearCache();
    }
    std::string WriteFile(const std::string& name, const std::string& text) {
        return dir.Write(name, text);
    }
    SpriteRenderer* MakeSprite(const char* name, SpriteRef sprite, Vector3 at, int order = 0,
                               GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->SetPosition(at);
        auto* r = go->AddComponent<SpriteRenderer>();
        r->SetSprite(std::move(sprite));
        r->SetSortingOrder(order);
        return r;
    }
    PixelImage Frame() { return test::CaptureFrame(harness); }
    test::EngineHarness harness;
    test::TempDir dir;
    Camera* camera = nullptr;
};

TEST_F(RenderFixture, SvgSpriteDrawsItsPixelsWhereItStands) {
    SpriteRef s = Sprites::LoadFile(WriteFile("halves.svg", HALVES_SVG));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->PixelSize(), (Vector2{100.f, 100.f}));
    EXPECT_EQ(s->Size(), (Vector2{1.f, 1.f}));
    MakeSprite("halves", s, {0.f, 0.f, 0.f});
    const PixelImage img = Frame();
    ASSERT_EQ(img.Width, 200);
    // Centre pivot at the origin: the picture covers pixels 50..150 on both axes.
    EXPECT_TRUE(PixelIs(img, 60, 100, RED));
    EXPECT_TRUE(PixelIs(img, 140, 100, BLUE));
    EXPECT_TRUE(PixelIs(img, 55, 55, RED));
    EXPECT_TRUE(PixelIs(img, 145, 145, BLUE));
    EXPECT_TRUE(PixelIs(img, 40, 100, Color::Black()));
    EXPECT_TRUE(PixelIs(img, 100, 160, Color::Black()));
    EXPECT_TRUE(PixelIs(img, 100, 40, Color::Black()));
}

TEST_F(RenderFixture, FlipXMirrorsAroundThePivot) {
    SpriteRef s = Sprites::LoadFile(WriteFile("halves.svg", HALVES_SVG), Pivots::BOTTOM_CENTER);
    SpriteRenderer* r = MakeSprite("halves", s, {0.f, -1.f, 0.f});
    PixelImage img = Frame();
    // Bottom-centre pivot on the bottom edge: rows 100..200.
    EXPECT_TRUE(PixelIs(img, 60, 150, RED));
    EXPECT_TRUE(PixelIs(img, 140, 150, BLUE));
    EXPECT_TRUE(PixelIs(img, 100, 90, Color::Black()));
    r->SetFlipX(true);
    img = Frame();
    EXPECT_TRUE(PixelIs(img, 60, 150, BLUE));
    EXPECT_TRUE(PixelIs(img, 140, 150, RED));
    // A negative x scale mirrors too; with FlipX as well the two cancel out.
    r->Owner()->SetLocalScale({-1.f, 1.f, 1.f});
    img = Frame();
    EXPECT_TRUE(PixelIs(img, 60, 150, RED));
    EXPECT_TRUE(PixelIs(img, 140, 150, BLUE));
}

TEST_F(RenderFixture, ColourTintsAndAlphaBlends) {
    SpriteRenderer* r = MakeSprite("white", Sprites::Solid(100, 100), {0.f, 0.f, 0.f});
    r->SetColor({0.f, 1.f, 0.f, 1.f});
    PixelImage img = Frame();
    EXPECT_TRUE(PixelIs(img, 100, 100, GREEN));
    r->SetColor({1.f, 1.f, 1.f, 0.5f});
    img = Frame();
    EXPECT_TRUE(PixelIs(img, 100, 100, {0.5f, 0.5f, 0.5f, 1.f}));
}

TEST_F(RenderFixture, SortingOrderThenDepthThenCreationDecideOverlap) {
    SpriteRenderer* a = MakeSprite("a", Sprites::Solid(100, 100), {0.f, 0.f, 0.f}, 2);
    SpriteRenderer* b = MakeSprite("b", Sprites::Solid(100, 100), {0.2f, 0.f, 0.f}, 1);
    a->SetColor(RED);
    b->SetColor(BLUE);
    PixelImage img = Frame();
    EXPECT_TRUE(PixelIs(img, 110, 100, RED));  // the higher order is on top
    b->SetSortingOrder(2);
    img = Frame();
    EXPECT_TRUE(PixelIs(img, 110, 100, BLUE));  // same order: the later one
    b->Owner()->SetPosition({0.2f, 0.f, 1.f});
    img = Frame();
    EXPECT_TRUE(PixelIs(img, 110, 100, RED));  // same order: the nearer one (smaller z)
}

TEST_F(RenderFixture, WithinOneOrderTheLowerFeetAreDrawnInFront) {
    // Two standing pictures of one order overlapping: the one whose feet are lower on
    // screen is nearer and covers the other, whatever the creation order or depth.
    SpriteRef standing = Sprites::Solid(100, 100, Pivots::BOTTOM_CENTER);
    SpriteRenderer* prop = MakeSprite("prop", standing, {0.f, -0.8f, 0.f});
    SpriteRenderer* walker = MakeSprite("walker", standing, {0.3f, -0.6f, -1.f});
    prop->SetColor(RED);
    walker->SetColor(BLUE);
    PixelImage img = Frame();
    EXPECT_TRUE(PixelIs(img, 110, 100, RED)) << "the walker's feet are higher: he is behind";
    walker->Owner()->SetPosition({0.3f, -0.9f, -1.f});
    img = Frame();
    EXPECT_TRUE(PixelIs(img, 110, 100, BLUE)) << "now lower: in front";

    // A picture whose pivot is not where it meets the ground says where its feet are.
    prop->SetFeetOffset(-0.2f);
    img = Frame();
    EXPECT_TRUE(PixelIs(img, 110, 100, RED));

    // The order comes first.
    walker->SetSortingOrder(1);
    img = Frame();
    EXPECT_TRUE(PixelIs(img, 110, 100, BLUE));

    // A group sorts as one by its own object's feet: the walker's body stands in a group
    // whose object is at his feet, and the group's feet decide against the prop.
    walker->SetSortingOrder(0);
    GameObject* player = GameObject::Create("player");
    player->SetPosition({0.3f, -0.5f, 0.f});
    player->AddComponent<SortingGroup>();
    walker->Owner()->SetParent(player);
    walker->Owner()->SetLocalPosition({0.f, -0.45f, 0.f});  // lower than the prop's feet
    img = Frame();
    EXPECT_TRUE(PixelIs(img, 110, 100, RED)) << "the group's feet (-0.5) are behind (-1.0)";
    player->GetComponent<SortingGroup>()->SetFeetOffset(-0.6f);
    img = Frame();
    EXPECT_TRUE(PixelIs(img, 110, 100, BLUE));
}

TEST_F(RenderFixture, SortingGroupKeepsItsSubtreeTogether) {
    // A figure (body at order 0, label at order 5) and a rival at order 3 overlapping both.
    GameObject* figure = GameObject::Create("figure");
    SpriteRenderer* body =
        MakeSprite("body", Sprites::Solid(100, 100), {-0.3f, 0.f, 0.f}, 0, figure);
    SpriteRenderer* label = MakeSprite("label", Sprites::Solid(40, 40), {0.f, 0.f, 0.f}, 5, figure);
    SpriteRenderer* rival = MakeSprite("rival", Sprites::Solid(100, 100), {0.3f, 0.f, 0.f}, 3);
    body->SetColor(RED);
    label->SetColor(GREEN);
    rival->SetColor(BLUE);
    PixelImage img = Frame();
    // No group: the rival comes between the body and the label.
    EXPECT_TRUE(PixelIs(img, 90, 100, GREEN));
    EXPECT_TRUE(PixelIs(img, 95, 75, BLUE));

    auto* group = figure->AddComponent<SortingGroup>();
    group->SetSortingOrder(1);
    img = Frame();
    // Group at 1 below the rival at 3: the whole figure, label included, is under the rival.
    EXPECT_TRUE(PixelIs(img, 90, 100, BLUE));
    EXPECT_TRUE(PixelIs(img, 95, 75, BLUE));

    group->SetSortingOrder(1000);  // held
    img = Frame();
    EXPECT_TRUE(PixelIs(img, 90, 100, GREEN));
    EXPECT_TRUE(PixelIs(img, 95, 75, RED));

    const std::vector<Component*> order = DrawOrder::Items();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], rival);
    EXPECT_EQ(order[1], body);
    EXPECT_EQ(order[2], label);
}

TEST_F(RenderFixture, SvgIsRasterisedAtTheDrawnSizeSoEdgesStaySharp) {
    SpriteRef s = Sprites::LoadFile(WriteFile("halves.svg", HALVES_SVG));
    // Scaled 4x the picture is 400 pixels wide; the camera shows only its middle.
    SpriteRenderer* r = MakeSprite("big", s, {0.f, 0.f, 0.f});
    r->Owner()->SetLocalScale({4.f, 4.f, 1.f});
    const PixelImage img = Frame();
    // The red/blue edge is at x = 100. A 100-pixel raster stretched 4x would smear it over
    // several pixels; a 400-pixel raster keeps the pixels beside it pure.
    EXPECT_TRUE(PixelIs(img, 98, 100, RED, 0.02f));
    EXPECT_TRUE(PixelIs(img, 101, 100, BLUE, 0.02f));
}

// A 100 x 100 picture in four quarters: red top-left, blue top-right, green bottom-left,
// white bottom-right.
constexpr const char* QUARTERS_SVG =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 "
    "100\"><rect width=\"50\" height=\"50\" fill=\"#ff0000\"/><rect x=\"50\" width=\"50\" "
    "height=\"50\" fill=\"#0000ff\"/><rect y=\"50\" width=\"50\" height=\"50\" "
    "fill=\"#00ff00\"/><rect x=\"50\" y=\"50\" width=\"50\" height=\"50\" fill=\"#ffffff\"/></svg>";

TEST_F(RenderFixture, APictureKeptAtOneSizeIsCopiedFromAnExactRasterFlippedOrNot) {
    const std::string path = WriteFile("quarters.svg", QUARTERS_SVG);
    struct Case {
        bool FlipX, FlipY;
        Color TopLeft, TopRight, BottomLeft, BottomRight;
    };
    const Color WHITE = Color::White();
    const Case cases[] = {
        {false, false, RED, BLUE, GREEN, WHITE},
        {true, false, BLUE, RED, WHITE, GREEN},
        {false, true, GREEN, WHITE, RED, BLUE},
        {true, true, WHITE, GREEN, BLUE, RED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "flip x " << c.FlipX << ", flip y " << c.FlipY);
        SpriteRenderer* r = MakeSprite("quarters", Sprites::LoadFile(path), {0.f, 0.f, 0.f});
        // 137 pixels: between two raster sizes of the quarter-octave cache.
        r->Owner()->SetLocalScale({1.37f, 1.37f, 1.f});
        r->SetFlipX(c.FlipX);
        r->SetFlipY(c.FlipY);
        auto check = [&](const PixelImage& img) {
            // The picture covers pixels 31.5..168.5 on both axes.
            EXPECT_TRUE(PixelIs(img, 40, 40, c.TopLeft));
            EXPECT_TRUE(PixelIs(img, 160, 40, c.TopRight));
            EXPECT_TRUE(PixelIs(img, 40, 160, c.BottomLeft));
            EXPECT_TRUE(PixelIs(img, 160, 160, c.BottomRight));
            EXPECT_TRUE(PixelIs(img, 28, 100, Color::Black()));
            EXPECT_TRUE(PixelIs(img, 172, 100, Color::Black()));
        };
        const PixelImage first = Frame();
        check(first);
        const std::size_t textures = RenderBackend::CachedTextureCount();
        const int mirror = (c.FlipX ? RenderBackend::MIRROR_X : 0) |
                           (c.FlipY ? RenderBackend::MIRROR_Y : 0);
        const std::size_t own =
            RenderBackend::CachedRasterCount(*r->GetSprite()->Source(), mirror);
        for (int i = 0; i < 40; ++i) harness.Step();
        // Drawn at one size all along: one more raster, of exactly that size, and the
        // same picture from it. (The earlier cases' figures, gone, are idle: their rasters
        // may be freed meanwhile, never added to.)
        EXPECT_EQ(RenderBackend::CachedRasterCount(*r->GetSprite()->Source(), mirror), own + 1);
        EXPECT_LE(RenderBackend::CachedTextureCount(), textures + 1);
        const PixelImage later = Frame();
        check(later);
        int differ = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                if (!Near(first.At(x, y), later.At(x, y), 0.2f)) ++differ;
        // Only the rim and the inner edges (sharper now) may change, a pixel or two wide:
        // about 1,100 of the picture's 18,800 pixels.
        EXPECT_LT(differ, 1200) << differ;
        GameObject::Destroy(r->Owner());
        harness.Step();
    }
}

// Pictures not drawn for a while (figures walked past, a closed screen's) are kept only within
// a budget, the longest unused freed first; one still drawn is never freed, and a freed one
// drawn again is the same picture.
TEST_F(RenderFixture, IdlePicturesPastTheirBudgetAreFreedTheLongestUnusedFirst) {
    // Ten pictures of their own colour at 80 x 80 pixels: 25,600 bytes a raster once resting,
    // 256,000 in all, where a 200 x 200 window keeps 160,000 of idle ones.
    std::vector<SpriteRenderer*> figures;
    for (int i = 0; i < 10; ++i) {
        char svg[256];
        std::snprintf(svg, sizeof svg,
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" "
                      "viewBox=\"0 0 100 100\"><circle cx=\"50\" cy=\"50\" r=\"45\" "
                      "fill=\"#%02x%02x40\"/></svg>",
                      20 + 23 * i, 230 - 21 * i);
        SpriteRenderer* r = MakeSprite("figure",
                                       Sprites::LoadFile(WriteFile("f" + std::to_string(i) + ".svg", svg)),
                                       {-0.55f + 0.12f * float(i), 0.f, 0.f}, i);
        r->Owner()->SetLocalScale({0.8f, 0.8f, 1.f});
        figures.push_back(r);
    }
    ASSERT_GT(10u * 80u * 80u * 4u, RenderBackend::IdlePictureBudgetBytes());
    // Long enough at rest for each to be drawn from its exact raster alone.
    for (int i = 0; i < 100; ++i) harness.Step();
    const PixelImage before = Frame();
    auto cached = [&](int i) {
        return RenderBackend::CachedRasterCount(*figures[std::size_t(i)]->GetSprite()->Source(),
                                                RenderBackend::MIRROR_NONE);
    };
    for (int i = 0; i < 10; ++i) ASSERT_EQ(cached(i), 1u) << i;

    // The first five leave the view, the next four twenty frames later; the last stays.
    for (int i = 0; i < 5; ++i) figures[std::size_t(i)]->Owner()->SetActive(false);
    for (int i = 0; i < 20; ++i) harness.Step();
    for (int i = 5; i < 9; ++i) figures[std::size_t(i)]->Owner()->SetActive(false);
    for (int i = 0; i < 60; ++i) harness.Step();
    const std::size_t inUse = std::size_t(80 * 80 * 4);
    EXPECT_LE(RenderBackend::CachedTextureBytes() - inUse, RenderBackend::IdlePictureBudgetBytes());
    EXPECT_EQ(cached(9), 1u) << "the one drawn all along";
    for (int i = 5; i < 9; ++i) EXPECT_EQ(cached(i), 1u) << "left later, kept: " << i;
    int freed = 0;
    for (int i = 0; i < 5; ++i) freed += cached(i) == 0;
    EXPECT_GE(freed, 1);

    // Back in view: the same picture as before, once each rests again at its size.
    for (SpriteRenderer* r : figures) r->Owner()->SetActive(true);
    for (int i = 0; i < 100; ++i) harness.Step();
    const PixelImage after = Frame();
    int differ = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (!Near(before.At(x, y), after.At(x, y), 0.004f)) ++differ;
    EXPECT_EQ(differ, 0);
    for (SpriteRenderer* r : figures) GameObject::Destroy(r->Owner());
    harness.Step();
}

// Once a picture rests at one size its quarter-octave raster is freed after a while, unless
// another figure of the same picture still draws from it; what is seen stays the same.
TEST_F(RenderFixture, AQuarterOctaveRasterAnExactOneStandsInForIsFreed) {
    const std::string path = WriteFile("quarters.svg", QUARTERS_SVG);
    struct Case {
        const char* What;
        bool SecondOneBounces;  // a second figure of the picture, its size changing every frame
        int RastersLeft;        // beyond those of the first frame
    };
    const Case cases[] = {
        {"resting alone", false, 0},
        {"beside a bouncing one", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        SpriteRenderer* r = MakeSprite("resting", Sprites::LoadFile(path), {-0.3f, 0.f, 0.f});
        r->Owner()->SetLocalScale({1.37f, 1.37f, 1.f});
        SpriteRenderer* b = nullptr;
        if (c.SecondOneBounces) {
            b = MakeSprite("bouncing", Sprites::LoadFile(path), {0.3f, 0.f, 0.f}, 1);
            b->Owner()->SetLocalScale({1.38f, 1.38f, 1.f});
        }
        const PixelImage first = Frame();
        const std::size_t textures = RenderBackend::CachedTextureCount();
        // 137 pixels and 136 / 138 in turns: all three inside one quarter octave.
        for (int i = 0; i < 400; ++i) {
            if (b) {
                const float s = i % 2 ? 1.36f : 1.38f;
                b->Owner()->SetLocalScale({s, s, 1.f});
            }
            harness.Step();
        }
        EXPECT_EQ(RenderBackend::CachedTextureCount(), textures + std::size_t(c.RastersLeft));
        if (b) b->Owner()->SetLocalScale({1.38f, 1.38f, 1.f});
        const PixelImage later = Frame();
        // The resting picture's left part (it covers 1.5..138.5 across, 31.5..168.5 down; the
        // other one stands from 61.5 on) as it was before, now from its exact raster: only
        // the inner edge (sharper now) may change.
        int differ = 0;
        for (int y = 35; y < 165; ++y)
            for (int x = 5; x < 60; ++x)
                if (!Near(first.At(x, y), later.At(x, y), 0.2f)) ++differ;
        EXPECT_LT(differ, 200) << differ;
        EXPECT_TRUE(PixelIs(later, 20, 40, RED));
        EXPECT_TRUE(PixelIs(later, 20, 160, GREEN));
        if (b) GameObject::Destroy(b->Owner());
        GameObject::Destroy(r->Owner());
        for (int i = 0; i < 700; ++i) harness.Step();  // every raster of this case freed
    }
}

TEST_F(RenderFixture, PreviewCameraDrawsARegionIntoASpriteForTheUi) {
    SpriteRenderer* far = MakeSprite("far", Sprites::Solid(100, 100), {50.f, 0.f, 0.f});
    far->SetColor(RED);
    GameObject* pv = GameObject::Create("Preview Camera");
    pv->SetPosition({50.f, 0.f, -1.f});
    auto* preview = pv->AddComponent<Camera>();
    preview->SetOrthographicSize(1.f);
    preview->SetBackgroundColor(GREEN);
    auto texture = RenderTexture::Create(64, 64);
    preview->SetTargetTexture(texture);

    // The UI shows the preview in the top-left 50 x 50 pixels.
    struct UiImage : EngineSystem {
        SpriteRef Picture;
        void DrawUI() override { Draw::DrawSprite(*Picture, {0.f, 0.f, 50.f, 50.f}); }
    } ui;
    ui.Picture = texture->Sprite();
    Engine::AddSystem(&ui);
    const PixelImage img = Frame();
    EXPECT_TRUE(texture->HasContent());
    EXPECT_TRUE(PixelIs(img, 25, 25, RED));  // the red square fills the preview's middle
    EXPECT_TRUE(PixelIs(img, 2, 2, GREEN));  // the preview's background at its corner
    EXPECT_TRUE(PixelIs(img, 100, 100, Color::Black()));  // the main camera sees nothing there
    EXPECT_EQ(Camera::Main(), camera);
    Engine::RemoveSystem(&ui);
}

TEST_F(RenderFixture, MissingSpriteIsNullWithAnError) {
    EXPECT_EQ(Sprites::Load("Sprites/NoSuchThing"), nullptr);
    EXPECT_EQ(Sprites::LoadFile(WriteFile("broken.png", "not a picture")), nullptr);
}

// Loading reads an SVG's size from its header and rasterises nothing; only a picture whose
// header gives no plain size is decoded whole to learn it. The game's own pictures all have one.
TEST(SpriteTest, LoadingReadsTheSizeFromTheHeaderWithoutRasterising) {
    const test::TempDir dir;
    struct Case {
        const char* File;
        const char* Svg;
        Vector2 Size;
        bool Decoded;
    };
    const std::vector<Case> cases = {
        {"plain.svg",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"320\" height=\"180\"><rect "
         "width=\"320\" height=\"180\" fill=\"#ff0000\"/></svg>",
         {320.f, 180.f},
         false},
        {"px.svg",
         "<?xml version=\"1.0\"?>\n<svg viewBox=\"0 0 64 32\" height=\"32px\" width=\"64px\" "
         "xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"64\" height=\"32\"/></svg>",
         {64.f, 32.f},
         false},
        {"viewbox.svg",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 50 40\"><rect width=\"50\" "
         "height=\"40\" fill=\"#00ff00\"/></svg>",
         {50.f, 40.f},
         true},
    };
    for (const Case& c : cases) {
        const std::string path = dir.Write(c.File, c.Svg);
        const std::size_t before = Sprites::FullDecodesAtLoad();
        SpriteRef s = Sprites::LoadFile(path);
        ASSERT_NE(s, nullptr) << c.File;
        EXPECT_EQ(s->PixelSize(), c.Size) << c.File;
        EXPECT_EQ(Sprites::FullDecodesAtLoad() - before, c.Decoded ? 1u : 0u) << c.File;
    }
    // Every picture of the game.
    const std::size_t before = Sprites::FullDecodesAtLoad();
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(Resources::AssetRoot())) {
        if (entry.path().extension() != ".svg") continue;
        ASSERT_NE(Sprites::LoadFile(entry.path().string()), nullptr) << entry.path();
        ++count;
    }
    EXPECT_GT(count, 100);
    EXPECT_EQ(Sprites::FullDecodesAtLoad(), before)
        << "the game's pictures load from their headers";
    Sprites::ClearCache();
}

TEST(SpriteTest, LoadsWithoutAWindowAndSharesPixelsBetweenPivots) {
    // The game's own art: a figure, bottom-centre pivot.
    SpriteRef fig = Sprites::Load("Sprites/Animals/Cat", Pivots::BOTTOM_CENTER);
    ASSERT_NE(fig, nullptr);
    EXPECT_EQ(fig->PixelSize(), (Vector2{152.f, 139.f}));
    EXPECT_NEAR(fig->Size().x, 1.52f, 1e-5f);
    EXPECT_EQ(fig->Name(), "Cat");
    EXPECT_EQ(Sprites::Load("Sprites/Animals/Cat", Pivots::BOTTOM_CENTER), fig);
    SpriteRef centred = Sprites::Load("Sprites/Animals/Cat");
    EXPECT_NE(centred, fig);
    EXPECT_EQ(centred->Source(), fig->Source());
    EXPECT_EQ(centred->Pivot(), Pivots::CENTER);
    Sprites::ClearCache();
}

// ---- sprite libraries ----

class SpriteLibraryTest : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        oldRoot = Resources::AssetRoot();
        Resources::SetAssetRoot(dir.Path());
        auto square = [](const char* colour) {
            return std::string(
                       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" "
                       "height=\"100\"><rect width=\"100\" height=\"100\" fill=\"") +
                   colour + "\"/></svg>";
        };
        WriteFile("SpriteLibraries/Plain/Idle_0.svg", square("#ff0000"));
        WriteFile("SpriteLibraries/Plain/Idle_1.svg", square("#00ff00"));
        WriteFile("SpriteLibraries/Plain/Run_0.svg", square("#0000ff"));
        WriteFile("SpriteLibraries/Plain/notes.txt", "not a picture");
        WriteFile("SpriteLibraries/Fancy/Idle_0.svg", square("#00ff00"));
        WriteFile("SpriteLibraries/Fancy/Idle_1.svg", square("#0000ff"));
    }
    void TearDown() override {
        Resources::SetAssetRoot(oldRoot);
        RenderFixture::TearDown();
    }
    std::string oldRoot;
};

TEST_F(SpriteLibraryTest, FolderBecomesCategoriesAndLabels) {
    SpriteLibraryAssetRef plain = SpriteLibraryAsset::Load("SpriteLibraries/Plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Name(), "Plain");
    EXPECT_EQ(plain->Categories(), (std::vector<std::string>{"Idle", "Run"}));
    EXPECT_EQ(plain->Labels("Idle"), (std::vector<std::string>{"0", "1"}));
    ASSERT_NE(plain->GetSprite("Run", "0"), nullptr);
    EXPECT_EQ(plain->GetSprite("Run", "0")->Pivot(), Pivots::BOTTOM_CENTER);
    EXPECT_EQ(plain->GetSprite("Run", "9"), nullptr);
    EXPECT_EQ(SpriteLibraryAsset::Load("SpriteLibraries/Plain"), plain);
    EXPECT_EQ(SpriteLibraryAsset::Load("SpriteLibraries/Missing"), nullptr);
}

TEST_F(SpriteLibraryTest, ResolverShowsTheEntryAndFollowsAnAssetSwap) {
    GameObject* player = GameObject::Create("Player");
    player->SetPosition({0.f, -1.f, 0.f});
    auto* library = player->AddComponent<SpriteLibrary>();
    library->SetSpriteLibraryAsset(SpriteLibraryAsset::Load("SpriteLibraries/Plain"));
    GameObject* body = GameObject::Create("Body", player);
    auto* renderer = body->AddComponent<SpriteRenderer>();
    auto* resolver = body->AddComponent<SpriteResolver>();

    EXPECT_TRUE(resolver->SetCategoryAndLabel("Idle", "1"));
    EXPECT_TRUE(PixelIs(Frame(), 100, 150, GREEN));
    EXPECT_TRUE(resolver->SetCategoryAndLabel("Run", "0"));
    EXPECT_TRUE(PixelIs(Frame(), 100, 150, BLUE));

    // The fancy set has no Run: the pair is kept and the old sprite stays until it resolves.
    library->SetSpriteLibraryAsset(SpriteLibraryAsset::Load("SpriteLibraries/Fancy"));
    library->RefreshResolvers();
    EXPECT_EQ(resolver->GetCategory(), "Run");
    EXPECT_TRUE(PixelIs(Frame(), 100, 150, BLUE));
    EXPECT_TRUE(resolver->SetCategoryAndLabel("Idle", "1"));
    EXPECT_TRUE(PixelIs(Frame(), 100, 150, BLUE));  // Fancy's Idle 1 is blue

    library->SetSpriteLibraryAsset(SpriteLibraryAsset::Load("SpriteLibraries/Plain"));
    EXPECT_EQ(renderer->GetSprite(),
              SpriteLibraryAsset::Load("SpriteLibraries/Fancy")->GetSprite("Idle", "1"));
    library->RefreshResolvers();
    EXPECT_TRUE(PixelIs(Frame(), 100, 150, GREEN));
    EXPECT_FALSE(resolver->SetCategoryAndLabel("Swim", "0"));
}

}  // namespace
}  // namespace mc

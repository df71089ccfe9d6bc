// The game's own SVG rasteriser: every picture of the game is written in the part of SVG it
// draws and comes out as SDL_image draws it; each part of that dialect draws what it says; a
// text using anything else is left to SDL_image (and still drawn through the sprite path).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/detail/sprite_rasteriser.h"
#include "platform/render/detail/svg_raster.h"
#include "platform/render/detail/svg_tiles.h"

namespace mc {
namespace {

std::string ReadText(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Premultiplied RGBA of pixel (x, y) of a 32-bit RGBA32 surface.
std::array<int, 4> Premultiplied(const SDL_Surface& s, int x, int y) {
    const auto* p = static_cast<const Uint8*>(s.pixels) + y * s.pitch + x * 4;
    return {p[0] * p[3] / 255, p[1] * p[3] / 255, p[2] * p[3] / 255, p[3]};
}

struct Difference {
    double Mean = 0.0;        // per channel, premultiplied levels
    double FarShare = 0.0;    // pixels with a channel more than 64 levels apart
};

Difference Compare(const SDL_Surface& a, const SDL_Surface& b) {
    double sum = 0.0;
    int far = 0;
    for (int y = 0; y < a.h; ++y) {
        for (int x = 0; x < a.w; ++x) {
            const auto p = Premultiplied(a, x, y), q = Premultiplied(b, x, y);
            int most = 0;
            for (int c = 0; c < 4; ++c) {
                const int d = std::abs(p[c] - q[c]);
                sum += d;
                most = std::max(most, d);
            }
            far += most > 64;
        }
    }
    const double n = double(a.w) * double(a.h);
    return {sum / (4.0 * n), double(far) / n};
}

TEST(SvgRasterTest, EveryPictureOfTheGameIsDrawnHereAsSdlImageDrawsIt) {
    int pictures = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(MC_SOURCE_DIR) + "/assets")) {
        if (entry.path().extension() != ".svg") continue;
        SCOPED_TRACE(entry.path().string());
        const std::string text = ReadText(entry.path());
        const auto picture = detail::ParseSvgPicture(text);
        ASSERT_NE(picture, nullptr) << "uses a part of SVG the game's rasteriser does not draw";
        float pw = 0.f, ph = 0.f;
        detail::SvgPictureSize(*picture, pw, ph);
        // The big world pictures at a third of their size, the rest at their own.
        const float k = pw * ph > 2e6f ? 1.f / 3.f : 1.f;
        const int w = std::max(1, int(pw * k)), h = std::max(1, int(ph * k));
        // SDL_image keeps the picture's shape and rounds its size up: ours is made at its size.
        SDL_Surface* theirs = detail::RasteriseSvgWithSdlImage(text, w, h);
        ASSERT_NE(theirs, nullptr);
        SDL_Surface* ours =
            detail::RasteriseSvgPicture(*picture, theirs->w, theirs->h, {0, 0, theirs->w, theirs->h});
        ASSERT_NE(ours, nullptr);
        const Difference d = Compare(*ours, *theirs);
        // Edges differ by a few levels of coverage (exact areas against five samples a row).
        EXPECT_LE(d.Mean, 3.5) << theirs->w << " x " << theirs->h;
        EXPECT_LE(d.FarShare, 0.03) << theirs->w << " x " << theirs->h;
        SDL_FreeSurface(ours);
        SDL_FreeSurface(theirs);
        ++pictures;
    }
    EXPECT_GT(pictures, 100) << "the game's pictures were not found";
}

TEST(SvgRasterTest, TextsOutsideTheDialectAreLeftToSdlImage) {
    const char* head = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\" viewBox=\"0 0 40 20\">";
    struct Case {
        const char* What;
        std::string Body;
        bool Ours;
    };
    const Case cases[] = {
        {"shapes, groups, gradients",
         "<defs><radialGradient id=\"g\" cx=\"50%\" cy=\"50%\" r=\"50%\"><stop offset=\"0%\" "
         "stop-color=\"#fff\"/><stop offset=\"100%\" stop-color=\"#000\" stop-opacity=\"0.5\"/>"
         "</radialGradient></defs><g transform=\"translate(2 3) rotate(10) scale(0.5)\">"
         "<rect x=\"1\" y=\"1\" width=\"8\" height=\"8\" rx=\"2\" fill=\"url(#g)\"/>"
         "<circle cx=\"5\" cy=\"5\" r=\"3\" fill=\"none\" stroke=\"#123456\" stroke-width=\"2\" "
         "stroke-linejoin=\"round\" stroke-linecap=\"round\"/><polygon points=\"1,1 5,1 3,4\"/>"
         "<path d=\"M1 1 L4 4 Q6 1 8 4 C9 5 10 6 11 2 H 12 V 3 Z\" fill=\"#abc\"/></g>",
         true},
        {"relative path commands", "<path d=\"m1 1 l4 4z\"/>", false},
        {"an arc", "<path d=\"M1 1 A 2 2 0 0 1 5 5\"/>", false},
        {"text", "<text x=\"1\" y=\"10\">hi</text>", false},
        {"a style attribute", "<rect width=\"4\" height=\"4\" style=\"fill:red\"/>", false},
        {"mitred joins", "<path d=\"M1 1 L5 5\" stroke=\"#000\" stroke-linejoin=\"miter\"/>", false},
        {"a skew", "<g transform=\"skewX(20)\"><rect width=\"4\" height=\"4\"/></g>", false},
        {"a gradient on a stroke",
         "<defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"#000\"/>"
         "</linearGradient></defs><path d=\"M1 1 L5 5\" stroke=\"url(#g)\"/>",
         false},
        {"an unclosed group", "<g><rect width=\"4\" height=\"4\"/>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string text = std::string(head) + c.Body + "</svg>";
        EXPECT_EQ(detail::ParseSvgPicture(text) != nullptr, c.Ours);
        // Drawn either way, by one rasteriser or the other (SDL_image draws even the unclosed
        // group, its XML reader being lenient).
        SDL_Surface* s = detail::RasteriseSvgSurface(text, 40, 20, 0);
        EXPECT_NE(s, nullptr);
        if (s) SDL_FreeSurface(s);
    }
    // A view box of another shape than the picture: SDL_image fits it centred.
    EXPECT_EQ(detail::ParseSvgPicture("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" "
                                      "height=\"20\" viewBox=\"0 0 40 40\"/>"),
              nullptr);
}

// Each part of the dialect, probed where its pixels are plain to tell.
TEST(SvgRasterTest, EachPartDrawsWhatItSays) {
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\" "
        "viewBox=\"0 0 200 100\">"
        "<defs><linearGradient id=\"v\" x1=\"0%\" y1=\"0%\" x2=\"0%\" y2=\"100%\">"
        "<stop offset=\"0%\" stop-color=\"#000000\"/><stop offset=\"100%\" "
        "stop-color=\"#ffffff\"/></linearGradient></defs>"
        "<rect x=\"0\" y=\"0\" width=\"40\" height=\"100\" fill=\"url(#v)\"/>"      // x 0..20 px
        "<rect x=\"60\" y=\"0\" width=\"40\" height=\"100\" fill=\"#ff0000\" "
        "fill-opacity=\"0.5\"/>"                                                     // x 30..50
        "<circle cx=\"140\" cy=\"50\" r=\"30\" fill=\"none\" stroke=\"#0000ff\" "
        "stroke-width=\"8\" stroke-linejoin=\"round\" stroke-linecap=\"round\"/>"    // ring at 70, 25
        "<g transform=\"translate(180 10)\"><rect x=\"0\" y=\"0\" width=\"20\" "
        "height=\"20\" fill=\"#00ff00\"/></g>"                                       // x 90..100, y 5..15
        "</svg>";
    const auto picture = detail::ParseSvgPicture(svg);
    ASSERT_NE(picture, nullptr);
    SDL_Surface* s = detail::RasteriseSvgPicture(*picture, 100, 50, {0, 0, 100, 50});
    ASSERT_NE(s, nullptr);
    auto at = [&](int x, int y) {
        const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    struct Probe {
        const char* What;
        int X, Y;
        std::array<int, 4> Want;
        int Slack;
    };
    const Probe probes[] = {
        {"gradient near its top", 10, 1, {8, 8, 8, 255}, 8},
        {"gradient at its middle", 10, 25, {128, 128, 128, 255}, 8},
        {"gradient near its bottom", 10, 48, {247, 247, 247, 255}, 8},
        {"half clear fill: its own colour, half the alpha", 40, 25, {255, 0, 0, 128}, 1},
        {"the ring", 70, 25 - 15, {0, 0, 255, 255}, 1},
        {"inside the ring: clear", 70, 25, {0, 0, 0, 0}, 255 /* colour of a clear pixel */},
        {"a moved group's shape", 95, 10, {0, 255, 0, 255}, 0},
        {"beyond every shape", 60, 48, {0, 0, 0, 0}, 255},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.What);
        const auto got = at(p.X, p.Y);
        if (p.Slack == 255) {
            EXPECT_EQ(got[3], 0);
            continue;
        }
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(got[c], p.Want[c], p.Slack) << "channel " << c;
    }
    // A clear pixel beside a drawn one takes its colour, so a stretched edge keeps it.
    const auto edge = at(50, 25);
    EXPECT_EQ(edge[3], 0);
    EXPECT_EQ(edge[0], 255);
    SDL_FreeSurface(s);
}

// The ink of a shape is its area: a stroke's stretches that overlap (along a curve's inside,
// at the joins, a path that doubles back) count once, and round ends add their half discs.
TEST(SvgRasterTest, AShapesInkIsItsArea) {
    constexpr float PI = 3.14159265f;
    struct Case {
        const char* What;
        const char* Shape;
        float Area;  // in pixels of the 200 x 100 raster (one pixel a unit)
    };
    const Case cases[] = {
        {"a ring", "<circle cx=\"100\" cy=\"50\" r=\"30\" fill=\"none\" stroke=\"#000\" "
                   "stroke-width=\"4\" stroke-linejoin=\"round\" stroke-linecap=\"round\"/>",
         2.f * PI * 30.f * 4.f},
        {"a line with round ends", "<path d=\"M20 20.3 L60 20.3\" stroke=\"#000\" stroke-width=\"6\" "
                                   "stroke-linejoin=\"round\" stroke-linecap=\"round\"/>",
         40.f * 6.f + PI * 9.f},
        {"a line that doubles back on itself",
         "<path d=\"M20 60 L80 60 L40 60\" stroke=\"#000\" stroke-width=\"6\" "
         "stroke-linejoin=\"round\" stroke-linecap=\"round\"/>",
         60.f * 6.f + PI * 9.f},
        {"a thin line", "<path d=\"M120 80.5 L180 80.5\" stroke=\"#000\" stroke-width=\"0.5\" "
                        "stroke-linejoin=\"round\" stroke-linecap=\"round\"/>",
         60.f * 0.5f},
        {"a filled ellipse", "<ellipse cx=\"60\" cy=\"50\" rx=\"40\" ry=\"25\" fill=\"#000\"/>",
         PI * 40.f * 25.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string svg = std::string(
                                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" "
                                    "height=\"100\" viewBox=\"0 0 200 100\">") +
                                c.Shape + "</svg>";
        const auto picture = detail::ParseSvgPicture(svg);
        ASSERT_NE(picture, nullptr);
        SDL_Surface* s = detail::RasteriseSvgPicture(*picture, 200, 100, {0, 0, 200, 100});
        ASSERT_NE(s, nullptr);
        double ink = 0.0;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                ink += static_cast<const Uint8*>(s->pixels)[y * s->pitch + x * 4 + 3] / 255.0;
        EXPECT_NEAR(ink, c.Area, c.Area * 0.02 + 1.0);
        SDL_FreeSurface(s);
    }
}

}  // namespace
}  // namespace mc

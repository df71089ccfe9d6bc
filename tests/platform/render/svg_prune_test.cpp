// Parts of wide pictures rasterised without the shapes that cannot touch them: the same
// pixels, fewer shapes.
#include "platform/render/detail/svg_prune.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/render/detail/svg_tiles.h"

namespace mc {
namespace {

std::string ReadAsset(const std::string& path) {
    std::ifstream in(std::string(MC_ASSET_DIR) + "/" + path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The same picture with every shape in a plain group, which the pruning never enters: the
// rasterisation of all its shapes.
std::string Grouped(const std::string& svg) {
    const std::size_t open = svg.find('>', svg.find("<svg")) + 1;
    const std::size_t close = svg.rfind("</svg>");
    return svg.substr(0, open) + "<g>" + svg.substr(open, close - open) + "</g>" +
           svg.substr(close);
}

// Pixels that differ in any channel.
int DifferentPixels(const SDL_Surface& a, const SDL_Surface& b) {
    int count = 0;
    for (int y = 0; y < a.h; ++y) {
        const auto* p = static_cast<const Uint8*>(a.pixels) + y * a.pitch;
        const auto* q = static_cast<const Uint8*>(b.pixels) + y * b.pitch;
        for (int x = 0; x < a.w * 4; x += 4)
            if (p[x] != q[x] || p[x + 1] != q[x + 1] || p[x + 2] != q[x + 2] ||
                p[x + 3] != q[x + 3])
                ++count;
    }
    return count;
}

// The big pictures of the world, in parts the way the tiles cut them at a 1280 x 720 view
// (the whole picture about 3.3 times the window wide): every part has exactly the pixels of
// the text with every shape in it, and the narrow parts of the busy ground lose most shapes.
TEST(SvgPruneTest, PartsOfTheWorldPicturesKeepTheirPixelsExactly) {
    struct Part {
        const char* Path;
        int FullW, FullH;
        SDL_Rect Region;
    };
    const Part parts[] = {
        {"World/Ground.svg", 4115, 836, {0, 0, 512, 836}},
        {"World/Ground.svg", 4115, 836, {1536, 0, 512, 836}},
        {"World/Ground.svg", 4115, 836, {3584, 0, 531, 836}},
        {"World/Ground.svg", 4115, 836, {700, 300, 301, 77}},
        {"World/Hills_Near.svg", 4115, 450, {1024, 0, 1536, 450}},
        {"World/Hills_Far.svg", 4115, 579, {2048, 0, 512, 579}},
        {"World/Sky.svg", 4115, 1286, {512, 0, 512, 1024}},
    };
    for (const Part& p : parts) {
        SCOPED_TRACE(std::string(p.Path) + " at " + std::to_string(p.Region.x) + "," +
                     std::to_string(p.Region.y));
        const std::string svg = ReadAsset(p.Path);
        ASSERT_FALSE(svg.empty());
        const std::string part = detail::SvgRegionText(svg, p.FullW, p.FullH, p.Region);
        detail::SvgBox view;
        ASSERT_TRUE(detail::SvgViewBox(part, view));
        const float pixel = (view.X1 - view.X0) / float(p.Region.w);
        const std::string pruned = detail::SvgWithoutShapesOutside(part, view, 2.f * pixel);
        EXPECT_EQ(detail::SvgWithoutShapesOutside(Grouped(part), view, 2.f * pixel), Grouped(part));
        SDL_Surface* all = detail::RasteriseSvgRegion(Grouped(svg), p.FullW, p.FullH, p.Region);
        SDL_Surface* fewer = detail::RasteriseSvgRegion(svg, p.FullW, p.FullH, p.Region);
        ASSERT_NE(all, nullptr);
        ASSERT_NE(fewer, nullptr);
        EXPECT_EQ(DifferentPixels(*all, *fewer), 0);
        if (std::string(p.Path) == "World/Ground.svg" && p.Region.w <= 512) {
            EXPECT_LT(pruned.size() * 2, part.size()) << "most tufts lie outside a column";
        }
        SDL_FreeSurface(all);
        SDL_FreeSurface(fewer);
    }
}

// Which shapes go: only those plainly outside, with their stroke and the smoothing margin.
TEST(SvgPruneTest, OnlyShapesPlainlyOutsideAreLeftOut) {
    struct Case {
        const char* Name;
        const char* Shape;
        bool Kept;
    };
    // The part kept is x 100..200, y 0..100, with 2 units of margin.
    const Case cases[] = {
        {"circle inside", "<circle cx=\"150\" cy=\"50\" r=\"5\"/>", true},
        {"circle far left", "<circle cx=\"20\" cy=\"50\" r=\"5\"/>", false},
        {"circle reaching in", "<circle cx=\"90\" cy=\"50\" r=\"9\"/>", true},
        {"circle within the margin", "<circle cx=\"95\" cy=\"50\" r=\"4\"/>", true},
        {"circle just past the margin", "<circle cx=\"92\" cy=\"50\" r=\"4\"/>", false},
        {"stroke reaching in",
         "<circle cx=\"80\" cy=\"50\" r=\"5\" stroke=\"#000\" "
         "stroke-width=\"20\" stroke-linejoin=\"round\"/>",
         true},
        {"thin stroke outside",
         "<circle cx=\"80\" cy=\"50\" r=\"5\" stroke=\"#000\" "
         "stroke-width=\"2\" stroke-linejoin=\"round\"/>",
         false},
        {"ellipse below", "<ellipse cx=\"150\" cy=\"130\" rx=\"40\" ry=\"20\"/>", false},
        {"ellipse wide", "<ellipse cx=\"40\" cy=\"50\" rx=\"70\" ry=\"5\"/>", true},
        {"rect right", "<rect x=\"210\" y=\"0\" width=\"50\" height=\"50\"/>", false},
        {"rect across", "<rect x=\"0\" y=\"40\" width=\"500\" height=\"5\"/>", true},
        {"path outside",
         "<path d=\"M300 10 L320 10 C330 20 340 30 350 40 Q360 50 370 60 "
         "H380 V90 Z\"/>",
         false},
        {"path whose control point reaches in", "<path d=\"M20 50 C150 50 30 60 40 70 Z\"/>", true},
        {"relative path", "<path d=\"m300 10 l20 0 z\"/>", true},
        {"arc path", "<path d=\"M300 10 A5 5 0 0 1 310 10\"/>", true},
        {"transformed", "<circle cx=\"20\" cy=\"50\" r=\"5\" transform=\"translate(130 0)\"/>",
         true},
        {"styled", "<circle cx=\"20\" cy=\"50\" r=\"5\" style=\"stroke:#000;stroke-width:99\"/>",
         true},
        {"percent radius", "<circle cx=\"20\" cy=\"50\" r=\"50%\"/>", true},
        {"in a group", "<g><circle cx=\"20\" cy=\"50\" r=\"5\"/></g>", true},
        {"open-closed element", "<circle cx=\"20\" cy=\"50\" r=\"5\"></circle>", true},
    };
    const detail::SvgBox keep{100.f, 0.f, 200.f, 100.f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string svg = std::string(
                                    "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                    "width=\"400\" height=\"100\"><defs><linearGradient "
                                    "id=\"g\"/></defs>") +
                                c.Shape +
                                "<rect x=\"120\" y=\"10\" width=\"5\" height=\"5\"/></svg>";
        const std::string out = detail::SvgWithoutShapesOutside(svg, keep, 2.f);
        EXPECT_EQ(out.find(c.Shape) != std::string::npos, c.Kept) << out;
        // The rest is untouched: the definitions, the shape inside, the root's end.
        EXPECT_NE(out.find("<defs><linearGradient id=\"g\"/></defs>"), std::string::npos);
        EXPECT_NE(out.find("<rect x=\"120\" y=\"10\" width=\"5\" height=\"5\"/></svg>"),
                  std::string::npos);
    }
}

// Documents whose shapes could be reached from elsewhere are left whole.
TEST(SvgPruneTest, StyleSheetsAndRootStrokesKeepEveryShape) {
    const detail::SvgBox keep{100.f, 0.f, 200.f, 100.f};
    const std::string outside = "<circle cx=\"20\" cy=\"50\" r=\"5\"/>";
    for (const std::string& svg :
         {"<svg width=\"400\" height=\"100\"><style>circle{stroke-width:500}</style>" + outside +
              "</svg>",
          "<svg width=\"400\" height=\"100\" stroke=\"#000\" stroke-width=\"300\">" + outside +
              "</svg>",
          "<svg width=\"400\" height=\"100\" transform=\"scale(4)\">" + outside + "</svg>",
          "<html>" + outside + "</html>"}) {
        EXPECT_EQ(detail::SvgWithoutShapesOutside(svg, keep, 2.f), svg);
    }
    detail::SvgBox box;
    EXPECT_FALSE(detail::SvgViewBox("<svg width=\"4\" height=\"4\"/>", box));
    ASSERT_TRUE(detail::SvgViewBox("<svg viewBox=\"10, 20 30 40\">", box));
    EXPECT_FLOAT_EQ(box.X0, 10.f);
    EXPECT_FLOAT_EQ(box.Y1, 60.f);
}

}  // namespace
}  // namespace mc

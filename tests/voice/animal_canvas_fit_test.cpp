// A name in less room than the label has: whole when it fits at some size down to the
// smallest, otherwise as many whole characters as fit at the smallest size, then "…".
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/render/text.h"
#include "platform/ui/ui_text.h"
#include "voice/animal_canvas.h"

namespace mc {
namespace {

constexpr float FONT = 40.f, SMALLEST = 30.f;
// The dots a cut name ends with: "…" after Chinese, Japanese or Korean, "..." after letters.
std::string DotsOf(const std::string& shown) {
    for (const char* dots : {"…", "..."}) {
        const std::string d = dots;
        if (shown.size() >= d.size() && shown.compare(shown.size() - d.size(), d.size(), d) == 0)
            return d;
    }
    return "";
}

float Width(const std::string& text) {
    return Text::Measure(text, UIText::ScaledPixelSize(SMALLEST, 1.f), 0.f, true).x;
}

// Byte offsets where the characters of a UTF-8 text end.
std::vector<std::size_t> CharacterEnds(const std::string& text) {
    std::vector<std::size_t> ends;
    for (std::size_t i = 1; i <= text.size(); ++i)
        if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            ends.push_back(i);
    return ends;
}

struct FitCase {
    const char* What;
    std::string Name;
    float Room;
    bool Whole;
    std::string Dots = "";  // what a cut name ends with
};

TEST(AnimalCanvasFitName, ANameIsWholeOrCutAfterWholeCharactersWithAnEllipsis) {
    const std::vector<FitCase> cases = {
        {"short", "Mabel", 196.f, true},
        {"empty", "", 196.f, true},
        {"fits only when smaller", "Maximiliano", 196.f, true},
        {"longest English", "WWWWWWWWWWWWWWWW", 196.f, false, "..."},
        {"longest Chinese", "小黄小黄小黄小黄小黄小黄小黄小黄", 196.f, false, "…"},
        {"Korean", "민지민지민지민지민지민지민지민지", 196.f, false, "…"},
        {"Cyrillic and spaces", "Бублик Бубликович", 196.f, false, "..."},
        {"cut at a space", "Bo Bo Bo Bo Bo Bo Bo Bo", 120.f, false, "..."},
        {"four-byte characters", "𝒜𝒜𝒜𝒜𝒜𝒜𝒜𝒜𝒜𝒜𝒜𝒜𝒜𝒜𝒜𝒜", 120.f, false, "..."},
        {"room for nothing but the dots", "WWWW", 34.f, false, "…"},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string shown = AnimalCanvas::FitName(c.Name, FONT, SMALLEST, true, c.Room);
        if (c.Whole) {
            EXPECT_EQ(shown, c.Name);
            if (c.What == std::string("fits only when smaller")) {
                EXPECT_GT(Text::Measure(c.Name, int(FONT), 0.f, true).x, c.Room) << "a real case";
            }
            continue;
        }
        const std::string dots = DotsOf(shown);
        ASSERT_EQ(dots, c.Dots) << shown;
        const std::string kept = shown.substr(0, shown.size() - dots.size());
        EXPECT_TRUE(kept.empty() || kept.back() != ' ') << "no space before the dots";
        ASSERT_EQ(c.Name.rfind(kept, 0), 0u) << "the name's beginning: " << shown;
        const std::vector<std::size_t> ends = CharacterEnds(c.Name);
        const bool wholeCharacters =
            kept.empty() || std::find(ends.begin(), ends.end(), kept.size()) != ends.end();
        EXPECT_TRUE(wholeCharacters) << kept.size();
        EXPECT_LE(Width(shown), c.Room) << shown;
        // One more character (past any spaces) would not fit.
        auto next = std::upper_bound(ends.begin(), ends.end(), kept.size());
        while (next != ends.end() && c.Name[*next - 1] == ' ') ++next;
        ASSERT_NE(next, ends.end());
        EXPECT_GT(Width(c.Name.substr(0, *next) + dots), c.Room - 2.f) << shown;
    }
}

}  // namespace
}  // namespace mc

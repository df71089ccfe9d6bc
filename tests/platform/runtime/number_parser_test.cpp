// The one reader of typed numbers (command line, input scripts).
#include "platform/runtime/number_parser.h"

#include <gtest/gtest.h>

#include <limits>

namespace mc {
namespace {

// The refused rows cover empty text, trailing and inner junk, the words inf and nan, and 1e999,
// which is beyond the range of a double.
TEST(NumberParserTest, ReadsTheWholeTextAsAFiniteNumberOrNothing) {
    struct Case {
        const char* Text;
        bool Ok;
        double Value;
    };
    const Case cases[] = {
        {"2", true, 2.0},      {"-0.5", true, -0.5},
        {"1e-3", true, 0.001}, {"0.0166667", true, 0.0166667},
        {"", false, 0.0},      {"1.5x", false, 0.0},
        {"abc", false, 0.0},   {"1 2", false, 0.0},
        {"inf", false, 0.0},   {"nan", false, 0.0},
        {"1e999", false, 0.0},
    };
    for (const Case& c : cases) {
        // No accepted row holds 42, so the later check tells a refusal that left v alone from one
        // that wrote 0 or a partial number, such as the 1.5 in "1.5x".
        double v = 42.0;
        EXPECT_EQ(NumberParser::Parse(c.Text, v), c.Ok) << c.Text;
        EXPECT_DOUBLE_EQ(v, c.Ok ? c.Value : 42.0) << c.Text << " (untouched when refused)";
    }
}

TEST(NumberParserTest, ReadsWholeNumbersInBaseTen) {
    struct Case {
        const char* Text;
        bool Ok;
        long Value;
    };
    // The base is fixed: "010" gives 10, not the octal 8, and "0x10" is refused, not read as 16.
    // The last row is too large even for a 64-bit long and must be refused, not clamped.
    const Case cases[] = {
        {"12", true, 12},  {"-3", true, -3},   {"+7", true, 7},
        {"010", true, 10}, {"", false, 0},     {"1.5", false, 0},
        {"12a", false, 0}, {"0x10", false, 0}, {"99999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        long v = 42;
        EXPECT_EQ(NumberParser::ParseWhole(c.Text, v), c.Ok) << c.Text;
        EXPECT_EQ(v, c.Ok ? c.Value : 42) << c.Text;
    }
}

}  // namespace
}  // namespace mc

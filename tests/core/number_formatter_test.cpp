/*
 * Pins down how NumberFormatter::FormatWithComma writes a double for the screen: commas between
 * thousands, a point and one decimal when there is a fraction, and names for values that are not
 * finite. A table of inputs covers the ordinary numbers. The last test changes the global C++
 * locale of the process and must put it back, since other tests share it.
 */
#include "core/number_formatter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <locale>
#include <string>

namespace mc {
namespace {

struct FormatCase {
    double Input;
    const char* Expected;
};

class FormatWithCommaTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatWithCommaTest, WritesTheScreensForm) {
    EXPECT_EQ(NumberFormatter::FormatWithComma(GetParam().Input), GetParam().Expected);
}

// Rounding comes before grouping: 999.96 becomes 1000.0 and only then gets its comma. It also
// keeps its ".0", since the input had a fraction, while 1000 is written without one. Negative zero
// loses its sign.
INSTANTIATE_TEST_SUITE_P(Table, FormatWithCommaTest,
                         ::testing::Values(FormatCase{0, "0"}, FormatCase{999, "999"},
                                           FormatCase{1000, "1,000"},
                                           FormatCase{1234567, "1,234,567"},
                                           FormatCase{999999999999999, "999,999,999,999,999"},
                                           FormatCase{0.5, "0.5"}, FormatCase{1234.56, "1,234.6"},
                                           FormatCase{-1234567, "-1,234,567"},
                                           FormatCase{-0.0, "0"}, FormatCase{100000, "100,000"},
                                           FormatCase{999.96, "1,000.0"}));

TEST(FormatWithComma, NonFiniteValuesAreNamed) {
    EXPECT_EQ(NumberFormatter::FormatWithComma(std::nan("")), "NaN");
    EXPECT_EQ(NumberFormatter::FormatWithComma(1.0 / 0.0), "Infinity");
    EXPECT_EQ(NumberFormatter::FormatWithComma(-1.0 / 0.0), "-Infinity");
}

// A comma for decimals and a point for thousands, as many players' systems have.
struct CommaDecimalPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character with value 3, not the digit: numpunct reads each char as a group size, so this
    // means groups of three.
    std::string do_grouping() const override { return "\3"; }
};

// The game writes its own symbols whatever the C++ locale of the process says.
TEST(FormatWithComma, IgnoresTheProcessLocale) {
    // The locale takes ownership of the facet.
    std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimalPunct));
    // Text that followed the global locale would read 1.234.567,8 here. The fraction .75 is exact
    // in binary and rounds to .8.
    EXPECT_EQ(NumberFormatter::FormatWithComma(1234567.75), "1,234,567.8");
    EXPECT_EQ(NumberFormatter::FormatWithComma(1234567), "1,234,567");
    // EXPECT checks carry on after a failure, so this line is reached even when one of them fails.
    std::locale::global(previous);
}

}  // namespace
}  // namespace mc

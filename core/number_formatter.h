#pragma once
// Gold amounts as the screens write them: thousands grouped by a comma, a point
// before the one decimal of a fractional amount. The symbols are the same on every
// locale (the C++ locale is never consulted), so a player's screen never shows
// "1.234" for a thousand.
#include <string>

namespace mc {

namespace NumberFormatter {
// Whole numbers without decimals ("1,234,567"); others rounded to one decimal,
// ties to even ("1,234.6"); NaN and infinities as "NaN", "Infinity", "-Infinity".
std::string FormatWithComma(double number);
}  // namespace NumberFormatter

}  // namespace mc

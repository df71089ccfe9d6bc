#include "core/number_formatter.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace mc {

namespace {

// Inserts a comma every three digits of the integer part of a plain decimal text
// ("-1234567.5" -> "-1,234,567.5").
std::string Group(std::string_view plain) {
    std::string out;
    std::size_t start = (!plain.empty() && plain[0] == '-') ? 1 : 0;
    std::size_t point = plain.find('.');
    std::size_t intEnd = point == std::string_view::npos ? plain.size() : point;
    out.append(plain.substr(0, start));
    std::size_t digits = intEnd - start;
    for (std::size_t i = 0; i < digits; ++i) {
        if (i != 0 && (digits - i) % 3 == 0) out.push_back(',');
        out.push_back(plain[start + i]);
    }
    out.append(plain.substr(intEnd));
    return out;
}

std::string Fixed(double number, int decimals) {
    // 1e308 written in full has 309 digits.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, number, std::chars_format::fixed, decimals);
    return std::string(buf, res.ptr);
}

}  // namespace

std::string NumberFormatter::FormatWithComma(double number) {
    if (std::isnan(number)) return "NaN";
    if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
    if (std::fmod(number, 1.0) != 0.0) return Group(Fixed(number, 1));
    // A whole number within the 64-bit range is written from its integer value;
    // beyond it (not an amount of gold) from the double itself.
    if (std::fabs(number) < 9.2e18) {
        auto whole = static_cast<std::int64_t>(number);
        char buf[32];
        auto res = std::to_chars(buf, buf + sizeof buf, whole);
        return Group(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
    }
    return Group(Fixed(number, 0));
}

}  // namespace mc

/*
 * Turns a whole text into a number, or returns false and leaves the output as it was.
 */
#include "platform/runtime/number_parser.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace mc {

bool NumberParser::Parse(std::string_view text, double& out) {
    if (text.empty()) return false;
    const std::string s(text);  // strtod wants the text to end
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // Trailing characters fail, as in "12px"; the finite check also refuses "inf" and "nan", which
    // strtod accepts without an error.
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool NumberParser::ParseWhole(std::string_view text, long& out) {
    if (text.empty()) return false;
    const std::string s(text);
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

}  // namespace mc

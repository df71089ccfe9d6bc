#pragma once
// Numbers typed by people: command-line values and input-script arguments.
#include <string_view>

namespace mc {

class NumberParser {
  public:
    // The whole text as a finite decimal number ("2", "-0.5", "1e-3", " 4" as strtod reads
    // them). False for empty text, anything after the number, and values out of range or not
    // finite; `out` is untouched then.
    static bool Parse(std::string_view text, double& out);
    // The whole text as a whole number in base 10 ("12", "-3", "+7"). False as above.
    static bool ParseWhole(std::string_view text, long& out);
};

}  // namespace mc

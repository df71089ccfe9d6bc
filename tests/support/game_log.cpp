/*
 * Picks the marked lines out of a log text and parses what follows the marker. Shown and
 * PositionsOf each build a "Script: " marker and filter through LinesWith, and ShownGold passes
 * Shown's texts through DigitsOf. No state is kept, so the calls need no order.
 */
#include "tests/support/game_log.h"

#include <chrono>
#include <cstdlib>
#include <sstream>

namespace mc::test {

std::vector<std::string> LinesWith(const std::string& log, const std::string& part) {
    std::vector<std::string> out;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (line.find(part) != std::string::npos) out.push_back(line);
    }
    return out;
}

std::vector<std::string> Shown(const std::string& log, const std::string& label) {
    std::vector<std::string> texts;
    const std::string mark = "Script: " + label + " shows \"";
    for (const std::string& line : LinesWith(log, mark)) {
        const auto from = line.find(mark) + mark.size();
        // The last quote closes the text, so quotes inside it survive. The marker itself ends in a
        // quote, so one is found even when the closing one is absent; then `to` is `from` - 1 and
        // the text comes out empty.
        const auto to = line.rfind('"');
        texts.push_back(to > from ? line.substr(from, to - from) : std::string());
    }
    return texts;
}

std::int64_t DigitsOf(const std::string& text) {
    std::int64_t n = 0;
    // Other characters leave `n` as it is: "1,070" goes 1, 1, 10, 107, 1070. A text without digits
    // gives 0.
    for (char c : text) n = c >= '0' && c <= '9' ? n * 10 + (c - '0') : n;
    return n;
}

std::vector<std::int64_t> ShownGold(const std::string& log) {
    std::vector<std::int64_t> gold;
    for (const std::string& text : Shown(log, "WalletView/CurrentGold")) {
        gold.push_back(DigitsOf(text));
    }
    return gold;
}

std::vector<Vector2> PositionsOf(const std::string& log, const std::string& name) {
    std::vector<Vector2> at;
    const std::string mark = "Script: " + name + " at ";
    for (const std::string& line : LinesWith(log, mark)) {
        const char* p = line.c_str() + line.find(mark) + mark.size();
        char* end = nullptr;
        const float x = std::strtof(p, &end);
        // Goes on where the first number ended; strtof skips the blanks between the two.
        const float y = std::strtof(end, nullptr);
        at.push_back({x, y});
    }
    return at;
}

double WallClockOf(const std::string& line) {
    // Counted from the stamp's day, so a run that goes past midnight keeps counting up.
    const std::chrono::year_month_day day{std::chrono::year{std::stoi(line.substr(0, 4))},
                                          std::chrono::month{unsigned(std::stoi(line.substr(5, 2)))},
                                          std::chrono::day{unsigned(std::stoi(line.substr(8, 2)))}};
    const double days = double(std::chrono::sys_days{day}.time_since_epoch().count());
    const int h = std::stoi(line.substr(11, 2)), m = std::stoi(line.substr(14, 2));
    // "1970-01-02 00:00:01.500" gives 86400 + 1.5 = 86401.5. The fields are cut at fixed columns,
    // so a line without a stamp makes stoi throw.
    return days * 86400.0 + h * 3600.0 + m * 60.0 + std::stod(line.substr(17, 6));
}

}  // namespace mc::test

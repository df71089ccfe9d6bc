#pragma once
// Reading what a run of the game wrote to its log: its lines, and the answers to the input
// script's "label" and "position" lines.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/math.h"

namespace mc::test {

// The lines of `log` that hold `part`, in order.
std::vector<std::string> LinesWith(const std::string& log, const std::string& part);
// What the label `label` showed at each of the script's "label" lines for it, in order.
std::vector<std::string> Shown(const std::string& log, const std::string& label);
// The digits of a shown text as one number ("1,070" is 1070, "+25" is 25).
std::int64_t DigitsOf(const std::string& text);
// The gold the wallet showed at each "label WalletView/CurrentGold".
std::vector<std::int64_t> ShownGold(const std::string& log);
// Where the object `name` was at each "position" line for it (world units).
std::vector<Vector2> PositionsOf(const std::string& log, const std::string& name);
// Seconds since 1970-01-01 of a log line's wall-clock stamp ("2026-12-23 16:59:55.383 [I] ..."),
// read as UTC: differences between lines are right across midnight.
double WallClockOf(const std::string& line);

}  // namespace mc::test

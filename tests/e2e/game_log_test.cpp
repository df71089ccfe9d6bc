// The log readers the end-to-end tests time the game with.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/game_log.h"

namespace mc {
namespace {

// Reads the time from pairs of log lines and subtracts, so only the gap in seconds counts, not
// where the clock's zero lies.
TEST(GameLogTest, WallClockStampsCountOnAcrossMidnightAndTheMonthsEnd) {
    struct Case {
        const char* Earlier;
        const char* Later;
        double Seconds;
    };
    // The first gap crosses an hour: 4.617 s up to 17:00 plus 1 s makes 5.617. 2028 is a leap
    // year, so February 29 follows the 28th.
    const Case cases[] = {
        {"2026-12-23 16:59:55.383 [I] a", "2026-12-23 17:00:01.000 [I] b", 5.617},
        {"2026-12-23 23:59:58.500 [I] a", "2026-12-24 00:00:01.250 [I] b", 2.75},
        {"2026-12-31 23:59:59.000 [I] a", "2027-01-01 00:00:00.000 [I] b", 1.0},
        {"2028-02-28 23:59:59.000 [I] a", "2028-02-29 00:00:00.000 [I] b", 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Earlier);
        EXPECT_NEAR(test::WallClockOf(c.Later) - test::WallClockOf(c.Earlier), c.Seconds, 1e-3);
    }
}

}  // namespace
}  // namespace mc

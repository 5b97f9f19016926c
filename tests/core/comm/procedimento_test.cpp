/*
 * Checks that QuadroRelogio turns each DateTime into exactly the expected frame, written as
 * space-separated hex pairs. The cases are a year end and both sides of a month change.
 */
#include "core/comm/procedimento.h"

#include "core/comm/frame.h"

#include <gtest/gtest.h>

namespace velmora::comm {
namespace {

TEST(QuadroRelogio, CarriesTheTimeTheWeekDayAndTheYearHighByteFirst) {
    struct Case {
        DateTime when;
        const char* frame;
    };
    const Case cases[] = {
        // Thursday 31 December 2009, 23:59:58
        {{2009, 12, 31, 23, 59, 58, 0}, "63 00 01 00 09 25 3A 3B 17 05 1F 0C 07 D9 FB 15"},
        // Sunday 1 March 2026, 00:00:00 (day of week 1); Saturday 28 February 2026 (7)
        {{2026, 3, 1, 0, 0, 0, 0}, "63 00 01 00 09 25 00 00 00 01 01 03 07 EA CB 15"},
        {{2026, 2, 28, 12, 30, 5, 0}, "63 00 01 00 09 25 05 1E 0C 07 1C 02 07 EA C6 15"},
    };
    for (const auto& c : cases) {
        // hexPairs renders the whole frame, so any single byte out of place fails its case.
        EXPECT_EQ(hexPairs(QuadroRelogio(c.when)), c.frame);
    }
}

} // namespace
} // namespace velmora::comm

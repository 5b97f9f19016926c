// velmora-cli clock --dry-run --time: the set-clock frame of a given date and time, exactly as
// the clock dialog's send builds it (day of week 1 Sunday ... 7 Saturday from the date, the year
// high byte first), across one week, leap days and century years; bad times are refused.
#include "run_cli.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace velmora::cli::test {
namespace {

struct ClockCase {
    const char* time;
    const char* frame;
};

class ClockDryRun : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockDryRun, PrintsTheFrameOfThatDateAndTime) {
    velmora::test::TempFolder home;
    const auto r =
        run(withShippedData({"clock", "--dry-run", "--time", GetParam().time}, home.path()));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, std::string(GetParam().frame) + "\n");
    EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Dates, ClockDryRun,
    ::testing::Values(
        // One week, Sunday to Saturday, across the turn of the year.
        ClockCase{"2009-12-27 00:00:00", "63 00 01 00 09 25 00 00 00 01 1B 0C 07 D9 ED 15"},
        ClockCase{"2009-12-28 01:02:03", "63 00 01 00 09 25 03 02 01 02 1C 0C 07 D9 E9 15"},
        ClockCase{"2009-12-29 12:34:56", "63 00 01 00 09 25 38 22 0C 03 1D 0C 07 D9 FF 15"},
        ClockCase{"2009-12-30 23:59:59", "63 00 01 00 09 25 3B 3B 17 04 1E 0C 07 D9 FA 15"},
        ClockCase{"2009-12-31 23:59:58", "63 00 01 00 09 25 3A 3B 17 05 1F 0C 07 D9 FB 15"},
        ClockCase{"2010-01-01 00:00:00", "63 00 01 00 09 25 00 00 00 06 01 01 07 DA FE 15"},
        ClockCase{"2010-01-02 08:30:15", "63 00 01 00 09 25 0F 1E 08 07 02 01 07 DA E5 15"},
        // Leap days, a century year and the eve of 2000.
        ClockCase{"2024-02-29 12:00:00", "63 00 01 00 09 25 00 00 0C 05 1D 02 07 E8 DC 15"},
        ClockCase{"2000-02-29 06:07:08", "63 00 01 00 09 25 08 07 06 03 1D 02 07 D0 E7 15"},
        ClockCase{"2100-03-01 00:00:01", "63 00 01 00 09 25 01 00 00 02 01 03 08 34 18 15"},
        ClockCase{"1999-12-31 23:59:59", "63 00 01 00 09 25 3B 3B 17 06 1F 0C 07 CF EF 15"}));

TEST(ClockDryRunTimes, RefusesTimesThatAreNotRealOrNotInTheForm) {
    velmora::test::TempFolder home;
    for (const char* time :
         {"2023-02-29 00:00:00", "2100-02-29 00:00:00", "2009-12-31 24:00:00",
          "2009-12-31 23:60:00", "2009-12-31T23:59:58", "2009-12-31", "31/12/2009 23:59:58", ""}) {
        SCOPED_TRACE(time);
        const auto r = run(withShippedData({"clock", "--dry-run", "--time", time}, home.path()));
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(r.err.empty());
    }
}

} // namespace
} // namespace velmora::cli::test

// The timers and counters tables rebuilt from uploaded code lines.
#include "core/comm/code_tables.h"

#include <gtest/gtest.h>

namespace velmora::comm {
namespace {

TEST(CodeTables, OneRowPerTimerOrCounterLineInOrder) {
    TimersTable timers;
    timers.rows = {{"9", "%T9", "TON", "5", "1s", false}};
    CountersTable counters;
    counters.rows = {{"8", "Contador UP", "1", ""}};
    // Each TIMER or COUNTER line becomes one row, in line order, numbered by the number among its
    // operands (3 in TIMERON(%I0.0,3,%Q0.0), 6 in the COUNTERUD line). AND lines add nothing, and
    // the rows set up before the call are replaced.
    TabelasDoCodigo({"TIMERON(%I0.0,3,%Q0.0)", "COUNTERDO(%I0.0,%I0.1,4,0)", "AND(%I0.0,1,B0)",
                     "TIMERP(B0,12,0)", "COUNTERUD(%I0.0,%I0.1,%I0.2,%I0.3,6,%Q0.1,0,0)",
                     "COUNTERUP(%I0.0,%I0.1,2,B1)", "TIMEROFF(%I0.1,5,0)", "TIMERON(%I0.0,7,0)"},
                    timers, counters);
    // The last line is never read (it is the closing "EP" of an upload).
    const std::vector<TimerRow> wantTimers{{"3", "", "TON", "", "", true},
                                           {"12", "", "TP", "", "", true},
                                           {"5", "", "TOFF", "", "", true}};
    // Preset and base stay empty: only the number and the kind come from the code lines.
    EXPECT_EQ(timers.rows, wantTimers);
    const std::vector<CounterRow> wantCounters{{"4", "Contador Down", "", ""},
                                               {"6", "Contador Up-Down", "", ""},
                                               {"2", "Contador UP", "", ""}};
    EXPECT_EQ(counters.rows, wantCounters);
}

TEST(CodeTables, TablesWithoutRowsKeepTheirEmptyRow) {
    TimersTable timers;
    timers.rows = {{"9", "%T9", "TON", "5", "1s", false}};
    CountersTable counters;
    counters.rows = {{"8", "Contador UP", "1", ""}};
    TabelasDoCodigo({"AND(%I0.0,1,%Q0.0)", "EP"}, timers, counters);
    // With no timer or counter line, both tables end equal to freshly built ones, so the earlier
    // rows are dropped.
    EXPECT_EQ(timers, TimersTable{});
    EXPECT_EQ(counters, CountersTable{});
}

TEST(CodeTables, ConfigurationLinesFillPresetsAndBases) {
    TimersTable timers;
    CountersTable counters;
    TabelasDoCodigo(
        {"TIMERON(%I0.0,3,%Q0.0)", "TIMERP(%I0.0,4,0)", "COUNTERUP(%I0.0,%I0.1,2,0)", "EP"}, timers,
        counters);
    // TIMERP(n,v) and COUNTERP(n,v) set the preset of row n, and TIMERB(n,c) sets its base. Lines
    // for numbers that have no row (12, 33) add no row, as the sizes checked below show.
    AplicaLinhasDeConfiguracao({"TIMERP(3,100)", "TIMERB(3,1)", "TIMERB(4,3)", "TIMERP(4,7)",
                                "TIMERB(4,9)", "COUNTERP(2,10)", "COUNTERP(12,99)", "TIMERP(33,1)"},
                               timers, counters);
    ASSERT_EQ(timers.rows.size(), 2U);
    EXPECT_EQ(timers.rows[0].preset, "100");
    // Base code 1 shows as 0.1s; code 3, checked further down, shows as 0.001s.
    EXPECT_EQ(timers.rows[0].base, "0.1s");
    // The preset 7 lands after the base lines for timer 4, so the order of TIMERB and TIMERP lines
    // for one timer does not matter.
    EXPECT_EQ(timers.rows[1].preset, "7");
    EXPECT_EQ(timers.rows[1].base, "0.001s"); // code 9 is no base and changes nothing
    ASSERT_EQ(counters.rows.size(), 1U);
    EXPECT_EQ(counters.rows[0].preset, "10");
}

} // namespace
} // namespace velmora::comm

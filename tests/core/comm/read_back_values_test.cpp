// Timer bases and presets and counter presets read back from the controller into the tables.
#include "core/comm/code_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::comm {
namespace {

struct BaseCase {
    std::uint16_t word; // as the controller answers it
    const char* base;   // the table's text
};

class TimerBaseReadBack : public ::testing::TestWithParam<BaseCase> {};

// The base is the one byte the download writes: its low byte, 0 ... 3; the high byte is
// another operand's and does not count.
TEST_P(TimerBaseReadBack, LowByteZeroToThree) {
    TimersTable t;
    CountersTable c;
    TabelasDoCodigo({"TIMERON(%I0.0,3,B0)", "TIMEROFF(%I0.1,4,B1)", "EP"}, t, c);
    GravaValoresTemporizador(t, "3", GetParam().word, 1234);
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.rows[0].base, GetParam().base);
    EXPECT_EQ(t.rows[0].preset, "1234");
    EXPECT_EQ(t.rows[1].base, ""); // timer 4 untouched
    EXPECT_EQ(t.rows[1].preset, "");
}

INSTANTIATE_TEST_SUITE_P(Words, TimerBaseReadBack,
                         ::testing::Values(BaseCase{0x0000, "1s"}, BaseCase{0x0001, "0.1s"},
                                           BaseCase{0x0002, "0.01s"}, BaseCase{0x0003, "0.001s"},
                                           BaseCase{0x7F02, "0.01s"}, BaseCase{0x0004, ""},
                                           BaseCase{0x00FF, ""}));

TEST(CounterPresetReadBack, OnlyTheCounterNamed) {
    TimersTable t;
    CountersTable c;
    TabelasDoCodigo({"COUNTERUP(%I0.2,%I0.3,1,%Q0.1)", "COUNTERDO(%I0.2,%I0.3,2,%Q0.2)", "EP"}, t,
                    c);
    GravaPresetContador(c, "2", 65535);
    GravaPresetContador(c, "9", 7); // no such counter: nothing
    ASSERT_EQ(c.rows.size(), 2u);
    EXPECT_EQ(c.rows[0].preset, "");
    EXPECT_EQ(c.rows[1].preset, "65535");
}

} // namespace
} // namespace velmora::comm

// What the virtual controller's panel shows, without its window: the points of the map's input
// and output areas, and a typed watch entry read as an operand or refused with the reason.
#include "plcsim/panel/panel_rules.h"
#include "plcsim/panel/real_time_scans.h"
#include "plcsim/virtual_controller.h"

#include "core/lang/language_file.h"
#include "core/lang/message_args.h"
#include "core/operands/operand_address.h"

#include "support/manual_timers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace velmora::plcsim {
namespace {

MemoryMap shipped() {
    MemoryMap map;
    EXPECT_TRUE(LeMapaMemoria(map, std::filesystem::path(VELMORA_DATA_DIR) / "Enderecos.txt").ok);
    return map;
}

std::vector<std::string> points(const char* prefix, int words) {
    std::vector<std::string> out;
    for (int w = 0; w < words; ++w) {
        for (int b = 0; b < 8; ++b) {
            out.push_back(std::string(prefix) + std::to_string(w) + "." + std::to_string(b));
        }
    }
    return out;
}

TEST(PanelPoints, EveryPointOfBothAreasInAddressOrder) {
    MemoryMap map = shipped();
    EXPECT_EQ(panelInputs(map), points("%I", 4));
    EXPECT_EQ(panelOutputs(map), points("%Q", 4));
    // Each is its own address, inside its area.
    for (const auto& op : panelInputs(map)) {
        const auto r = resolveAddress(map, op);
        ASSERT_EQ(r.status, AddressResult::Status::Ok) << op;
    }
    // A map with a smaller second area: its points alone; an empty area: none.
    map[MapKey::TAMINPUT_2] = 8;
    map[MapKey::TAMOUTPUT_2] = 0;
    EXPECT_EQ(panelInputs(map), points("%I", 3));
    EXPECT_EQ(panelOutputs(map), points("%Q", 2));
}

struct WatchCase {
    const char* typed;
    const char* operand; // when accepted
    int message;         // 0: accepted
};

class WatchEntries : public ::testing::TestWithParam<WatchCase> {};

TEST_P(WatchEntries, AnOperandWithAnAddressOrTheReason) {
    const auto& c = GetParam();
    const MemoryMap map = shipped();
    const WatchEntry e = readWatchEntry(map, c.typed);
    EXPECT_EQ(e.message, c.message) << c.typed;
    EXPECT_EQ(e.ok(), c.message == 0);
    if (c.message == 0) {
        EXPECT_EQ(e.operand, c.operand);
        EXPECT_TRUE(e.arguments.empty());
    } else if (c.message == msg::kWatchOutOfRange) {
        const auto args = splitArguments(e.arguments);
        ASSERT_EQ(args.size(), 2U);
        EXPECT_EQ(args[0], c.operand);
        EXPECT_EQ(args[1], resolveAddress(map, c.operand).text);
    } else {
        EXPECT_EQ(splitArguments(e.arguments), std::vector<std::string>{c.operand});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WatchEntries,
    ::testing::Values(WatchCase{"%MW10", "%MW10", 0}, WatchCase{"  %mw10\t", "%MW10", 0},
                      WatchCase{"%i0.3", "%I0.3", 0}, WatchCase{"%T4.V", "%T4.V", 0},
                      WatchCase{"%ML2", "%ML2", 0}, WatchCase{"%MW511", "%MW511", 0},
                      WatchCase{"%MW512", "%MW512", msg::kWatchOutOfRange},
                      WatchCase{"%T4", "%T4", msg::kWatchNoAddress},
                      WatchCase{" motor ", "motor", msg::kWatchNoAddress},
                      WatchCase{"", "", msg::kWatchNoAddress},
                      WatchCase{"%MW1;x", "%MW1;x", msg::kWatchNoAddress}));

// The loop scans only in Run, one scan per tick for the time that really passed (the first
// after Run one period), and follows a change of the period.
TEST(RealTimeScans, ScansTheTimeThatReallyPassed) {
    ControllerState state;
    ValueMemory values{state.memory};
    values.setMap(shipped());
    ScanMachine machine(state, values);
    test::ManualTimers timers;
    std::int64_t clock = 1000;
    RealTimeScans loop(machine, timers, [&clock] { return clock; });
    int ticks = 0;
    loop.scanned = [&ticks] { ++ticks; };
    const auto tick = [&](int wallMs, int timerMs) {
        clock += wallMs;
        timers.advance(timerMs);
    };
    tick(10, 10);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(machine.scans(), 0U); // stopped
    ASSERT_FALSE(machine.run());
    tick(500, 10); // the time before Run is not the program's
    EXPECT_EQ(machine.scans(), 1U);
    EXPECT_EQ(machine.now(), 10);
    tick(35, 10); // a late tick: one longer scan
    EXPECT_EQ(machine.scans(), 2U);
    EXPECT_EQ(machine.now(), 10 + 35);
    machine.setPeriod(50);
    tick(10, 10);
    EXPECT_EQ(machine.scans(), 3U);
    tick(10, 10); // the timer now runs every 50 ms
    EXPECT_EQ(ticks, 4);
    tick(40, 40);
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(machine.scans(), 4U);
    EXPECT_EQ(machine.now(), 10 + 35 + 10 + 50);
    machine.stop();
    tick(50, 50);
    EXPECT_EQ(machine.scans(), 4U);
    EXPECT_EQ(ticks, 6);
}

// The run state and scan lines.
TEST(PanelTexts, RunStateAndScans) {
    ControllerState state;
    ValueMemory values{state.memory};
    values.setMap(shipped());
    ScanMachine machine(state, values);
    Language language;
    EXPECT_EQ(runStateText(machine, language), "Stop");
    ASSERT_FALSE(machine.run());
    EXPECT_EQ(runStateText(machine, language), "Run");
    machine.step(1);
    EXPECT_EQ(scanText(machine), "Scan 10 ms, 1 scan");
    machine.step(2);
    EXPECT_EQ(scanText(machine), "Scan 10 ms, 3 scans");
    EXPECT_EQ(watchValueText(machine, "%MW10"), "0");
    EXPECT_TRUE(machine.set("%MW10", 65535));
    EXPECT_EQ(watchValueText(machine, "%MW10"), "65535");
    EXPECT_EQ(watchValueText(machine, "%T4"), "?");
    // A program that cannot run: Stop and the problem's text.
    state.lines = {Bytes{0xEE, 0x01, 0x02}};
    machine.stop();
    const auto problem = machine.run();
    ASSERT_TRUE(problem.has_value());
    ASSERT_TRUE(CarregaIdiomas(std::filesystem::path(VELMORA_DATA_DIR) / "ConfigIdiomas.txt",
                               language.table));
    language.current = 1;
    const std::string why = language.text(problem->message, problem->arguments);
    EXPECT_EQ(why.find("Falha"), std::string::npos) << why;
    EXPECT_EQ(runStateText(machine, language), "Stop: " + why);
}

} // namespace
} // namespace velmora::plcsim

// Monitoring against the virtual controller in this process, time driven by hand: the values
// it holds reach the value table, a value changed meanwhile shows in the next cycle, and its
// faults on command 33 end monitoring as the link's time-out does.
#include "plcsim/virtual_controller.h"

#include "core/comm/frame.h"
#include "core/comm/in_process_link.h"
#include "core/comm/monitoring_session.h"
#include "core/comm/procedures.h"
#include "core/comm/values_request.h"
#include "core/lang/language_file.h"
#include "core/operands/operand_address.h"
#include "core/workspace.h"

#include "support/manual_timers.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace velmora::plcsim {
namespace {

using comm::EstadoLink;
using comm::Modo;

// Wires a PC-side in-process link to a controller-side one, with the virtual controller behind it
// and the workspace's procedures and monitoring bound to the PC side. Five manual timer sets let
// each test drive time by hand, so no result depends on the real clock.
struct Bench {
    test::ManualTimers commTimers, pcTimers, plcTimers, simTimers, monTimers;
    comm::InProcessLink pc{pcTimers}, plc{plcTimers};
    Workspace ws;
    VirtualController sim{plc, simTimers};
    test::ScriptedPrompts prompts;
    ladder::TLogica logic;
    // Counts the command-33 frames the PC side sent, as seen by the trace hook set below.
    int sent33 = 0;

    Bench() {
        pc.connectTo(plc);
        EXPECT_TRUE(plc.open());
        EXPECT_TRUE(CarregaIdiomas(std::string(VELMORA_DATA_DIR) + "/ConfigIdiomas.txt",
                                   ws.language.table));
        const auto r = LeMapaMemoria(ws.operands.map,
                                     std::filesystem::path(VELMORA_DATA_DIR) / "Enderecos.txt");
        EXPECT_TRUE(r.ok) << r.error;
        // The simulator and the workspace share one memory map, so an operand resolves to the same
        // address on both sides.
        sim.values.setMap(ws.operands.map);
        ws.comm.setTimers(&commTimers);
        ws.comm.setLink(&pc);
        ws.settings.porta = "SIMULADOR";
        EXPECT_TRUE(pc.open());
        comm::ligaProcedimentos(ws, prompts);
        comm::ligaMonitoramento(ws, monTimers);
        ws.comm.hooks.trace = [this](const std::string& l) {
            // In a trace line that starts "> 63 00 01", characters 17 and 18 hold the command byte
            // in hex, and "21" there is command 33.
            if (l.rfind("> 63 00 01", 0) == 0 && l.substr(17, 2) == "21") {
                ++sent33;
            }
        };
        // A logic showing a contact, a timer and a comparison.
        logic.number = 1;
        logic.cell(1, 0).set("CNA1001000#%I0.3");
        logic.cell(3, 0).set("TON1000000#%T4#100#2#1");
        logic.cell(5, 0).set("CM11000000#%MW8#275");
        // Each redraw clears the registry and registers only the contact, the timer and the
        // comparison, in columns 1, 3 and 5 of row 0, so these are the only watched operands and
        // %I0.4 never is.
        ws.monitor.view.redraw = [this] {
            ws.monitor.clearRegistry();
            for (int s : {1, 3, 5}) {
                ws.monitor.registerOperand(logic, s, 0, "");
            }
        };
        // The values are set before connecting, so the first monitoring cycle already answers
        // them.
        EXPECT_TRUE(sim.values.set("%I0.3", 1));
        EXPECT_TRUE(sim.values.set("%T4.V", 12));
        EXPECT_TRUE(sim.values.set("%MW8", 275));
        EXPECT_EQ(comm::TbConectarClick(ws, prompts), comm::Comando::Iniciado);
        wait(50);
        EXPECT_EQ(ws.link.estado(), EstadoLink::Conectado);
    }
    // Each 10 ms step first fires the zero-delay timers four times, so queued frames pass between
    // both link ends and the simulator, then moves every timer set on by 10 ms. The loop runs
    // ms/10+1 steps, so wait(0) is one step and wait(50) is six.
    void wait(int ms) {
        for (int t = 0; t <= ms; t += 10) {
            for (int i = 0; i < 4; ++i) {
                pcTimers.advance(0);
                plcTimers.advance(0);
                simTimers.advance(0);
            }
            commTimers.advance(10);
            monTimers.advance(10);
            pcTimers.advance(10);
            plcTimers.advance(10);
            simTimers.advance(10);
        }
    }
};

TEST(MonitoringWithTheVirtualController, ValuesEveryCycleAndAChangeInTheNext) {
    Bench b;
    ASSERT_TRUE(comm::TbMonitorarClick(b.ws, b.prompts));
    EXPECT_TRUE(b.ws.monitoring);
    EXPECT_EQ(b.ws.session.mode, CommMode::Monitoring);
    for (int cycle = 1; cycle <= 20; ++cycle) {
        if (cycle == 10) {
            // The values change before cycle 10 is awaited, so they show from that cycle on; -3
            // stored in a word reads back as 0xFFFD.
            ASSERT_TRUE(b.sim.values.set("%MW8", -3));
            ASSERT_TRUE(b.sim.values.set("%I0.3", 0));
        }
        int waited = 0; // ms, 10 at a time, until the cycle's answer is in
        // At most 400 ms are allowed per cycle, 10 ms for each wait(0).
        while (b.ws.monitor.cycles() < cycle && waited < 400) {
            b.wait(0);
            waited += 10;
        }
        ASSERT_EQ(b.ws.monitor.cycles(), cycle);
        // Each cycle after the first waits out the pause between cycles, seen here at 10 ms
        // resolution as 190 ms or more.
        EXPECT_TRUE(cycle == 1 || waited >= 190) << waited; // the pause, at 10 ms steps
        EXPECT_EQ(b.ws.monitor.value("%T4.V"), 12);
        EXPECT_FALSE(b.ws.monitor.value("%I0.4")); // not watched
        EXPECT_EQ(b.ws.monitor.value("%MW8"), cycle < 10 ? 275 : 0xFFFD);
        EXPECT_EQ(b.ws.monitor.value("%I0.3"), cycle < 10 ? 1 : 0);
    }
    EXPECT_EQ(b.sent33, 20);
    comm::TbPMonitorarClick(b.ws);
    EXPECT_FALSE(b.ws.monitoring);
    EXPECT_FALSE(b.ws.monitor.value("%MW8"));
    EXPECT_EQ(b.ws.link.modo(), Modo::Ocioso);
    EXPECT_EQ(b.ws.link.estado(), EstadoLink::Conectado);
    // A further second after stopping must send no further command 33, so the count stays at 20.
    b.wait(1000);
    EXPECT_EQ(b.sent33, 20);
}

TEST(MonitoringWithTheVirtualController, SilenceOn33Gives267AndStops) {
    Bench b;
    // With this fault only two cycles complete within 500 ms. After 2500 ms more, the link's
    // time-out drops the connection, ends monitoring and shows one message that contains the
    // no-answer text.
    b.sim.addFault(*parseFault("silence:33@3"));
    ASSERT_TRUE(comm::TbMonitorarClick(b.ws, b.prompts));
    b.wait(500);
    EXPECT_EQ(b.ws.monitor.cycles(), 2);
    b.wait(2500);
    EXPECT_FALSE(b.ws.monitoring);
    EXPECT_EQ(b.ws.link.estado(), EstadoLink::NaoConectado);
    ASSERT_EQ(b.prompts.shown.size(), 1u);
    EXPECT_NE(b.prompts.texts()[0].find(b.ws.language.text(comm::kMsgNoAnswer, {})),
              std::string::npos);
}

TEST(VirtualControllerValues, EachAreaAnswersInItsOwnSize) {
    MemoryMap map;
    ASSERT_TRUE(LeMapaMemoria(map, std::filesystem::path(VELMORA_DATA_DIR) / "Enderecos.txt").ok);
    // There is one byte for every 16-bit address.
    std::vector<std::uint8_t> memory(65536);
    ValueMemory m{memory};
    m.setMap(map);
    struct Case {
        const char* operand;
        std::int64_t set;
        std::uint16_t read;
    };
    // Neighbours are set, so that a word read where a byte is due would show.
    const Case cases[] = {
        {"%I0.3", 1, 1},    {"%I0.4", 1, 1},       {"%MB3", 0x1FF, 0xFF},        {"%MB4", 7, 7},
        {"%MW8", 275, 275}, {"%MW10", -1, 0xFFFF}, {"%ML2", 0x12345678, 0x5678}, {"%T4.V", 12, 12},
    };
    // All cases are set before any is read, so a write that spills into a neighbour spoils that
    // neighbour's later read. For example, %MB3 set to 0x1FF keeps only 0xFF, and %ML2 set to
    // 0x12345678 reads back as 0x5678 in one word.
    for (const auto& c : cases) {
        ASSERT_TRUE(m.set(c.operand, c.set)) << c.operand;
    }
    for (const auto& c : cases) {
        EXPECT_EQ(m.read(resolveAddress(map, c.operand).address), c.read) << c.operand;
    }
    EXPECT_FALSE(m.set("%PID1", 3));
    // A setting needs an operand, an equals sign and a number. The operand is upper-cased, so
    // "%mw8=-3" gives %MW8 and -3.
    EXPECT_FALSE(parseSetting("%MW8"));
    EXPECT_FALSE(parseSetting("=3"));
    EXPECT_FALSE(parseSetting("%MW8=x"));
    EXPECT_EQ(parseSetting("%mw8=-3"), (std::pair<std::string, std::int64_t>{"%MW8", -3}));
}

} // namespace
} // namespace velmora::plcsim

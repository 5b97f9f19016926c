// Monitoring a controller that runs its program, in this process: the shipped example's
// seal-in (%I0.0 starts, %I0.1 stops, %Q0.0 holds itself) downloaded and put in Run; an input
// set on the controller shows in the next monitoring cycle as the coil's value and as the
// contacts and the coil drawn filled; a forced operand holds the rung as forcing says.
#include "support/recording_canvas.h"
#include "support/running_controller.h"

#include "core/ladder/drawing/ladder_drawing.h"
#include "core/ladder/drawing/ladder_geometry.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace velmora::plcsim {
namespace {

struct SealIn : test::RunningController {
    ladder::TLogica logic;
    ladder::LadderGeometry geometry = ladder::baseGeometry(ladder::OperandDisplay::Endereco);
    tables::SymbolTable symbols;

    SealIn() : RunningController(VELMORA_DATA_DIR, "maquina.vlp") {
        logic = ws.ladder.program.logic(1);
        // The layout pass registers the drawn operands, as the ladder page does.
        ws.monitor.view.redraw = [this] {
            ws.monitor.clearRegistry();
            test::RecordingCanvas canvas;
            ladder::LadderDrawContext ctx{canvas,  geometry,    ladder::OperandDisplay::Endereco,
                                          symbols, ws.language, ws.monitor};
            ladder::DesenhaLogicaFechada(ctx, logic, 0);
        };
    }

    // Each element of the rung ("CNA %I0.0", "BOB %Q0.0" ...): drawn filled (blue) or not.
    std::map<std::string, bool> fills() {
        std::map<std::string, bool> out;
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 10; ++c) {
                const std::string& text = logic.element(c, r).text;
                const auto hash = text.find('#');
                if (hash == std::string::npos) {
                    continue;
                }
                const auto end = text.find('#', hash + 1);
                const std::string key =
                    text.substr(0, 3) + " " + text.substr(hash + 1, end - hash - 1);
                test::RecordingCanvas canvas;
                ladder::LadderDrawContext ctx{
                    canvas,  geometry,    ladder::OperandDisplay::Endereco,
                    symbols, ws.language, ws.monitor};
                ladder::DesenhaCelula(ctx, logic, ladder::storageColumn(c), r,
                                      ladder::CellMode::Normal, text);
                bool filled = false;
                for (const auto& call : canvas.calls) {
                    filled = filled || (call.op == test::RecordingCanvas::Op::FillRect &&
                                        call.brush.color == colors::blue);
                }
                out[key] = filled;
            }
        }
        return out;
    }

    // One scan of the program, then the next monitoring cycle's answers.
    bool scanThenNextCycle() {
        sim.machine.step(1);
        const int next = ws.monitor.cycles() + 1;
        for (int waited = 0; ws.monitor.cycles() < next && waited < 2000; waited += 10) {
            wait(0);
        }
        return ws.monitor.cycles() == next;
    }
};

struct Step {
    const char* what;
    const char* operand; // set on the controller before the scan (nullptr: nothing)
    int value;
    int start, coil;                  // %I0.0 and %Q0.0 as the cycle reads them
    std::map<std::string, bool> fill; // the rung's elements drawn filled
};

TEST(MonitoringARunningProgram, TheSealInShowsInTheNextCycle) {
    SealIn b;
    ASSERT_TRUE(b.downloadAndRun()) << b.problem;
    ASSERT_TRUE(comm::TbMonitorarClick(b.ws, b.prompts));
    ASSERT_TRUE(b.scanThenNextCycle());
    ASSERT_EQ(b.fills().count("CNA %I0.0"), 1U) << "the example's first rung changed";
    const Step steps[] = {
        {"at rest",
         nullptr,
         0,
         0,
         0,
         {{"CNA %I0.0", false}, {"CNF %I0.1", true}, {"CNA %Q0.0", false}, {"BOB %Q0.0", false}}},
        {"start pressed",
         "%I0.0",
         1,
         1,
         1,
         {{"CNA %I0.0", true}, {"CNF %I0.1", true}, {"CNA %Q0.0", true}, {"BOB %Q0.0", true}}},
        {"start let go: sealed",
         "%I0.0",
         0,
         0,
         1,
         {{"CNA %I0.0", false}, {"CNF %I0.1", true}, {"CNA %Q0.0", true}, {"BOB %Q0.0", true}}},
        {"stop pressed",
         "%I0.1",
         1,
         0,
         0,
         {{"CNA %I0.0", false}, {"CNF %I0.1", false}, {"CNA %Q0.0", false}, {"BOB %Q0.0", false}}},
        {"stop let go: stays off",
         "%I0.1",
         0,
         0,
         0,
         {{"CNA %I0.0", false}, {"CNF %I0.1", true}, {"CNA %Q0.0", false}, {"BOB %Q0.0", false}}},
    };
    for (const Step& s : steps) {
        if (s.operand != nullptr) {
            ASSERT_TRUE(b.sim.machine.set(s.operand, s.value)) << s.what;
        }
        ASSERT_TRUE(b.scanThenNextCycle()) << s.what;
        EXPECT_EQ(b.ws.monitor.value("%Q0.0"), s.coil) << s.what;
        EXPECT_EQ(b.ws.monitor.value("%I0.0"), s.start) << s.what;
        const auto fills = b.fills();
        for (const auto& [element, filled] : s.fill) {
            ASSERT_EQ(fills.count(element), 1U) << element;
            EXPECT_EQ(fills.at(element), filled) << s.what << ": " << element;
        }
    }
    comm::TbPMonitorarClick(b.ws);
    EXPECT_EQ(b.prompts.texts(), std::vector<std::string>{});
}

// Forcing while monitoring: the force exchange goes between two cycles; a forced input acts
// as if set, whatever the controller's own input holds, and a forced coil keeps its value
// against the program that writes it.
TEST(MonitoringARunningProgram, AForcedOperandHoldsTheRung) {
    SealIn b;
    ASSERT_TRUE(b.downloadAndRun()) << b.problem;
    ASSERT_TRUE(comm::TbMonitorarClick(b.ws, b.prompts));
    ASSERT_TRUE(b.scanThenNextCycle());
    const auto forceThenCycle = [&b](const char* operand, int value) {
        const int exchanges = b.ws.forcing.trocas();
        const auto refused =
            value < 0 ? b.ws.forcing.RetiraForce(operand)
                      : b.ws.forcing.ForcaOperando(operand, static_cast<std::uint16_t>(value));
        if (refused) {
            return false;
        }
        for (int waited = 0; b.ws.forcing.trocas() == exchanges && waited < 2000; waited += 10) {
            b.wait(0);
        }
        return b.ws.forcing.trocas() == exchanges + 1 && b.scanThenNextCycle();
    };
    // The start forced on: the coil comes on though the input itself stays 0.
    ASSERT_TRUE(forceThenCycle("%I0.0", 1));
    EXPECT_EQ(b.ws.monitor.value("%Q0.0"), 1);
    EXPECT_TRUE(b.ws.monitor.forced("%I0.0"));
    EXPECT_TRUE(b.fills().at("BOB %Q0.0"));
    // Released: the controller's own input (0) again; the coil holds itself.
    ASSERT_TRUE(forceThenCycle("%I0.0", -1));
    EXPECT_EQ(b.ws.monitor.value("%I0.0"), 0);
    EXPECT_EQ(b.ws.monitor.value("%Q0.0"), 1);
    // The coil forced off: the program's write of %Q0.0 no longer counts.
    ASSERT_TRUE(forceThenCycle("%Q0.0", 0));
    ASSERT_TRUE(b.sim.machine.set("%I0.0", 1));
    ASSERT_TRUE(b.scanThenNextCycle());
    EXPECT_EQ(b.ws.monitor.value("%Q0.0"), 0);
    EXPECT_FALSE(b.fills().at("BOB %Q0.0"));
    // Released with the start still pressed: the program drives it on again.
    ASSERT_TRUE(forceThenCycle("%Q0.0", -1));
    ASSERT_TRUE(b.scanThenNextCycle());
    EXPECT_EQ(b.ws.monitor.value("%Q0.0"), 1);
    comm::TbPMonitorarClick(b.ws);
    EXPECT_EQ(b.prompts.texts(), std::vector<std::string>{});
}

} // namespace
} // namespace velmora::plcsim

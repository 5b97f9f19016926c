// The timers window's read-back against the virtual controller in this process, time driven by
// hand: presets and bases written with command 23 come back into the window's table; more than
// 15 timers take more than one exchange; a short answer and silence leave the table as it was.
#include "plcsim/virtual_controller.h"

#include "core/comm/download_preparation.h"
#include "core/comm/frame.h"
#include "core/comm/in_process_link.h"
#include "core/comm/monitoring_session.h"
#include "core/comm/procedures.h"
#include "core/comm/timers_readback.h"
#include "core/lang/language_file.h"
#include "core/lang/message_args.h"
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

// Timer i takes base field i % 4, so any four consecutive timers cover every base.
const char* const kBaseFields[] = {"1", "2", "3", "4"};

// The workspace talks over the pc end of two in-process link ends, and the virtual controller
// answers on the plc end. Every party has its own manual timers, so time moves only through
// wait().
struct Bench {
    test::ManualTimers commTimers, pcTimers, plcTimers, simTimers, monTimers;
    comm::InProcessLink pc{pcTimers}, plc{plcTimers};
    Workspace ws;
    VirtualController sim{plc, simTimers};
    test::ScriptedPrompts prompts;
    int sent33 = 0;

    explicit Bench(int timers) {
        pc.connectTo(plc);
        EXPECT_TRUE(plc.open());
        EXPECT_TRUE(CarregaIdiomas(std::string(VELMORA_DATA_DIR) + "/ConfigIdiomas.txt",
                                   ws.language.table));
        const auto r = LeMapaMemoria(ws.operands.map,
                                     std::filesystem::path(VELMORA_DATA_DIR) / "Enderecos.txt");
        EXPECT_TRUE(r.ok) << r.error;
        sim.values.setMap(ws.operands.map);
        ws.comm.setTimers(&commTimers);
        ws.comm.setLink(&pc);
        ws.settings.porta = "SIMULADOR";
        EXPECT_TRUE(pc.open());
        comm::ligaProcedimentos(ws, prompts);
        comm::ligaMonitoramento(ws, monTimers);
        // The trace counts outgoing lines that start "> 63 00 01" and carry "21" at characters 17
        // to 18. Hexadecimal 21 is 33, so sent33 counts command 33 requests.
        ws.comm.hooks.trace = [this](const std::string& l) {
            if (l.rfind("> 63 00 01", 0) == 0 && l.substr(17, 2) == "21") {
                ++sent33;
            }
        };
        // Consecutive timers, every base, presets that differ from timer to timer.
        for (int i = 0; i < timers; ++i) {
            // Ten timers fill one row, every other column, and the next ten go two rows down. For
            // example, i = 11 lands at column 3, row 2, with preset 11007. The preset 1000 * i + 7
            // differs for every timer.
            ws.ladder.program.logic(1)
                .cell(2 * (i % 10) + 1, 2 * (i / 10))
                .set("TON1001000#%T" + std::to_string(i + 1) + "#" + std::to_string(1000 * i + 7) +
                     "#" + kBaseFields[i % 4] + "#1");
        }
        // Connecting is started as the toolbar would start it. The 50 ms wait lets the exchange
        // finish before the state is checked.
        EXPECT_EQ(comm::TbConectarClick(ws, prompts), comm::Comando::Iniciado);
        wait(50);
        EXPECT_EQ(ws.link.estado(), EstadoLink::Conectado);
    }

    // The download's preset lines, written into the controller by command 23.
    void writePresets() {
        // Each preset line becomes a frame that goes straight to sim.answerTo, not over the link.
        // Every answer must carry 24 in byte 5.
        comm::TimersTable t;
        const comm::TimerLines lines = comm::LinhasTemporizadores(t, ws.ladder.program, 0);
        for (const auto& line : lines.presets) {
            const comm::PresetWrite w = comm::QuadroPreset(line, ws.operands.map);
            ASSERT_TRUE(w.frame) << line;
            comm::FrameEvent e;
            e.frame = *w.frame;
            const auto answer = sim.answerTo(e);
            ASSERT_TRUE(answer) << line;
            EXPECT_EQ((*answer)[5], 24) << line;
        }
    }

    // Each 10 ms step first advances the pc, plc and simulator timers by zero four times, so
    // zero-delay events passed between them run. Then all five advance by 10. The loop includes t
    // == ms, so wait(50) advances 60 ms.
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

// The window opened on the ladder, then every row edited away from what the controller holds.
comm::TimersTable openAndSpoil(Bench& b) {
    // The edits make every row differ from what the controller holds. The returned table is what a
    // read-back must restore.
    b.ws.timerWindow.ativa(b.ws.ladder.program, 0, {});
    const comm::TimersTable original = b.ws.timerWindow.timers();
    for (int r = 0; r < static_cast<int>(original.rows.size()); ++r) {
        EXPECT_TRUE(b.ws.timerWindow.editaPreset(r, "1"));
        EXPECT_TRUE(b.ws.timerWindow.editaBase(r, r % 2 == 0 ? "0.01s" : "1s"));
    }
    return original;
}

TEST(TimersReadBackWithTheVirtualController, PresetsAndBasesComeBackUnchanged) {
    // Twenty timers exceed 15, so the read-back needs two command-33 exchanges. The window's
    // change hook must fire once per exchange.
    for (const int timers : {3, 20}) {
        Bench b(timers);
        b.writePresets();
        const comm::TimersTable original = openAndSpoil(b);
        int refreshed = 0;
        b.ws.timerWindow.mudou = [&] { ++refreshed; };
        ASSERT_TRUE(comm::PedeTemporizadores(b.ws));
        EXPECT_EQ(b.ws.link.modo(), Modo::UploadTemporizadores);
        // A second press while the read-back runs does nothing.
        EXPECT_FALSE(comm::PedeTemporizadores(b.ws));
        b.wait(200);
        EXPECT_EQ(b.ws.link.modo(), Modo::Ocioso);
        EXPECT_EQ(b.ws.link.estado(), EstadoLink::Conectado);
        EXPECT_EQ(b.ws.timerWindow.timers(), original) << timers;
        EXPECT_EQ(b.sent33, timers > 15 ? 2 : 1);
        EXPECT_EQ(refreshed, b.sent33);
        EXPECT_TRUE(b.prompts.shown.empty());
    }
}

TEST(TimersReadBackWithTheVirtualController, AShortAnswerOrSilenceLeavesTheTable) {
    struct Case {
        const char* fault;
        int message;
        EstadoLink after;
    };
    // A short answer or a wrong code keeps the link connected and shows "not understood". Silence
    // shows the no-answer message and drops the link. The 3000 ms wait leaves time for the silence
    // to run out. In every case the edited table stays as it was and exactly one prompt appears.
    const std::vector<Case> cases = {
        {"short:33", msg::kTimersAnswerNotUnderstood, EstadoLink::Conectado},
        {"wrong-code:33", msg::kTimersAnswerNotUnderstood, EstadoLink::Conectado},
        {"silence:33", comm::kMsgNoAnswer, EstadoLink::NaoConectado},
    };
    for (const auto& c : cases) {
        Bench b(3);
        b.writePresets();
        const comm::TimersTable original = openAndSpoil(b);
        const comm::TimersTable spoiled = b.ws.timerWindow.timers();
        b.sim.addFault(*parseFault(c.fault));
        ASSERT_TRUE(comm::PedeTemporizadores(b.ws)) << c.fault;
        b.wait(3000);
        EXPECT_EQ(b.ws.link.modo(), Modo::Ocioso) << c.fault;
        EXPECT_EQ(b.ws.link.estado(), c.after) << c.fault;
        EXPECT_EQ(b.ws.timerWindow.timers(), spoiled) << c.fault;
        ASSERT_EQ(b.prompts.shown.size(), 1u) << c.fault;
        EXPECT_EQ(b.prompts.texts()[0], b.ws.language.text(c.message, {})) << c.fault;
    }
}

} // namespace
} // namespace velmora::plcsim

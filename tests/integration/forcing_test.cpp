// Forcing against the virtual controller in this process, time driven by hand: after a
// download the controller holds the force list and finds every place on the instruction that
// writes the forced operand; a read of a forced address answers the forced value; a force
// made while monitoring goes between two cycles and its "f" shows with the next answer; a new
// download sends the list again with places in the new code.
#include "plcsim/virtual_controller.h"

#include "core/comm/forcing.h"
#include "core/comm/frame.h"
#include "core/comm/in_process_link.h"
#include "core/comm/monitoring_session.h"
#include "core/comm/procedures.h"
#include "core/comm/transfer.h"
#include "core/lang/language_file.h"
#include "core/operands/operand_address.h"
#include "core/project/project_file.h"
#include "core/workspace.h"

#include "support/ladder_builder.h"
#include "support/manual_timers.h"
#include "support/scripted_prompts.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace velmora::plcsim {
namespace {

using comm::EstadoLink;
using comm::FrameEvent;
using comm::Modo;

class FixedClock final : public Clock {
public:
    DateTime now() const override { return {2026, 12, 12, 23, 0, 0}; }
};

struct Bench {
    test::ManualTimers commTimers, pcTimers, plcTimers, simTimers, monTimers;
    comm::InProcessLink pc{pcTimers}, plc{plcTimers};
    Workspace ws;
    VirtualController sim{plc, simTimers};
    test::ScriptedPrompts prompts;
    test::TempFolder folder{"velmora-forcing"}; // the download writes beside the project
    FixedClock clock;
    std::filesystem::path mapFile = std::filesystem::path(VELMORA_DATA_DIR) / "Enderecos.txt";
    std::vector<int> sent; // command codes, in order

    Bench() {
        pc.connectTo(plc);
        EXPECT_TRUE(plc.open());
        EXPECT_TRUE(CarregaIdiomas(std::string(VELMORA_DATA_DIR) + "/ConfigIdiomas.txt",
                                   ws.language.table));
        EXPECT_TRUE(LeMapaMemoria(ws.operands.map, mapFile).ok);
        sim.values.setMap(ws.operands.map);
        ws.comm.setTimers(&commTimers);
        ws.comm.setLink(&pc);
        ws.settings.porta = "SIMULADOR";
        EXPECT_TRUE(pc.open());
        comm::ligaProcedimentos(ws, prompts);
        comm::ligaMonitoramento(ws, monTimers);
        comm::ligaForce(ws);
        ws.comm.hooks.trace = [this](const std::string& l) {
            if (l.rfind("> 63 00 01", 0) == 0) {
                sent.push_back(std::stoi(l.substr(17, 2), nullptr, 16));
            }
        };
        std::filesystem::copy_file(std::filesystem::path(VELMORA_DATA_DIR) / "examples" /
                                       "maquina.vlp",
                                   folder.path() / "maquina.vlp");
        EXPECT_TRUE(
            project::CarregaProjeto(folder.path() / "maquina.vlp", ws.project, ws.ladder.program));
        ws.session.projectOpen = true;
        EXPECT_EQ(comm::TbConectarClick(ws, prompts), comm::Comando::Iniciado);
        wait(50);
        EXPECT_EQ(ws.link.estado(), EstadoLink::Conectado);
    }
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
    void download() {
        prompts.queueAnswer(Prompts::Answer::Yes); // 261
        ASSERT_EQ(comm::TbDownLoadClick(ws, prompts, clock, mapFile), comm::Comando::Iniciado);
        wait(3000);
        ASSERT_EQ(ws.linkView.completed, Modo::Download);
    }
    std::uint16_t address(const std::string& op) const {
        return resolveAddress(ws.operands.map, op).address;
    }
    // How many stored code lines write the operand (the places a force must give).
    std::size_t writers(const std::string& op) const {
        std::size_t n = 0;
        for (const auto& [position, a] : sim.patchedPlaces()) {
            n += a == address(op) ? 1 : 0;
        }
        return n;
    }
};

TEST(ForcingWithTheVirtualController, TheControllerHoldsTheListAndFindsEveryPlace) {
    Bench b;
    b.download();
    b.sent.clear();
    ASSERT_FALSE(b.ws.forcing.ForcaOperando("%Q0.0", 1));
    ASSERT_FALSE(b.ws.forcing.ForcaOperando("%MW20", 300));
    b.wait(200);
    EXPECT_EQ(b.sent, (std::vector<int>{93, 95, 93, 95}));
    EXPECT_EQ(b.ws.link.modo(), Modo::Ocioso);
    EXPECT_EQ(b.sim.state().forces, (std::vector<std::pair<std::uint16_t, std::uint16_t>>{
                                        {b.address("%Q0.0"), 1}, {b.address("%MW20"), 300}}));
    // %Q0.0 and %MW20 are each written by one line of the program.
    ASSERT_EQ(b.writers("%Q0.0"), 1u);
    ASSERT_EQ(b.writers("%MW20"), 1u);
    EXPECT_EQ(b.sim.state().forcePlaces.size(), 2u);
    EXPECT_TRUE(b.sim.placeMismatches.empty());

    // A read of a forced address answers the forced value, whatever the memory holds.
    ASSERT_TRUE(b.sim.values.set("%MW20", 7));
    FrameEvent read;
    const std::uint16_t w = b.address("%MW20");
    read.frame = *comm::MontaQuadro(
        33, Bytes{static_cast<std::uint8_t>(w & 0xFF), static_cast<std::uint8_t>(w >> 8)});
    const auto answer = b.sim.answerTo(read);
    ASSERT_TRUE(answer);
    FrameEvent e;
    e.frame = *answer;
    EXPECT_EQ(e.data(), (Bytes{0x2C, 0x01}));

    // Released: the controller forgets both lists.
    ASSERT_FALSE(b.ws.forcing.RetiraTodos());
    b.wait(100);
    EXPECT_TRUE(b.sim.state().forces.empty());
    EXPECT_TRUE(b.sim.state().forcePlaces.empty());
    e.frame = *b.sim.answerTo(read);
    EXPECT_EQ(e.data(), (Bytes{0x07, 0x00}));
}

TEST(ForcingWithTheVirtualController, WrongPlacesAreRecordedAndStillAnswered) {
    Bench b;
    b.download();
    FrameEvent places;
    places.frame = *comm::MontaQuadro(95, Bytes{0x01, 0xC0, 0x10, 0x00});
    const auto answer = b.sim.answerTo(places);
    ASSERT_TRUE(answer);
    EXPECT_EQ(comm::hexPairs(*answer), "63 00 01 00 02 60 00 60 15");
    EXPECT_EQ(b.sim.placeMismatches,
              (std::vector<std::pair<std::uint16_t, std::uint16_t>>{{0x01C0, 0x1000}}));
}

TEST(ForcingWithTheVirtualController, AForceWhileMonitoringGoesBetweenTwoCycles) {
    Bench b;
    b.download();
    // The drawing shows one coil of %Q0.0.
    ladder::TLogica shown;
    shown.number = 1;
    shown.cell(19, 0).set("BOB1000000#%Q0.0");
    b.ws.monitor.view.redraw = [&] {
        b.ws.monitor.clearRegistry();
        b.ws.monitor.registerOperand(shown, 19, 0, "");
    };
    ASSERT_TRUE(comm::TbMonitorarClick(b.ws, b.prompts));
    b.wait(50);
    ASSERT_EQ(b.ws.monitor.cycles(), 1);
    EXPECT_EQ(b.ws.monitor.value("%Q0.0"), 0);
    b.sent.clear();
    b.prompts.queueInput("1");
    ASSERT_TRUE(comm::ForcaOperandoClick(b.ws, b.prompts, "%Q0.0"));
    ASSERT_EQ(b.prompts.inputs.size(), 1u);
    EXPECT_EQ(b.prompts.inputs[0].caption, comm::kCaptionForce);
    EXPECT_EQ(b.prompts.inputs[0].prompt, comm::kPromptForce);
    EXPECT_TRUE(b.ws.monitor.forced("%Q0.0")); // the "f"
    const int cycles = b.ws.monitor.cycles();
    while (b.ws.monitor.cycles() == cycles) {
        b.wait(0);
    }
    // After the pause: the force exchange, then the next cycle, which reads the forced value.
    ASSERT_GE(b.sent.size(), 3u);
    EXPECT_EQ(std::vector<int>(b.sent.begin(), b.sent.begin() + 3), (std::vector<int>{93, 95, 33}));
    EXPECT_EQ(b.ws.monitor.value("%Q0.0"), 1);
    EXPECT_TRUE(b.sim.placeMismatches.empty());
    EXPECT_EQ(b.sim.state().forcePlaces.size(), 1u);
    EXPECT_TRUE(b.ws.monitoring);
    comm::TbPMonitorarClick(b.ws);
    b.wait(300);
    EXPECT_EQ(b.ws.link.modo(), Modo::Ocioso);
}

TEST(ForcingWithTheVirtualController, ADownloadSendsTheListAgainWithPlacesInTheNewCode) {
    Bench b;
    b.download();
    ASSERT_FALSE(b.ws.forcing.ForcaOperando("%Q0.0", 1));
    b.wait(100);
    ASSERT_EQ(b.sim.state().forcePlaces.size(), 1u);
    const auto before = b.sim.state().forcePlaces;
    // A rung in front: every later place moves.
    auto& program = b.ws.ladder.program;
    const int count = program.count();
    ladder::setLogicCount(program, count + 1);
    for (int i = count; i >= 1; --i) {
        program.logic(i + 1) = program.logic(i);
        program.logic(i + 1).number = i + 1;
    }
    compiler::test::LogicBuilder rung;
    rung.contact(0, 0, "%I0.6").wires(1, 8, 0).coil(0, "%Q0.7");
    program.logic(1) = rung.logic;
    program.logic(1).number = 1;
    b.sent.clear();
    b.download(); // the download itself wipes the places' code
    b.wait(100);
    ASSERT_GE(b.sent.size(), 2u);
    EXPECT_EQ(std::vector<int>(b.sent.end() - 2, b.sent.end()), (std::vector<int>{93, 95}));
    EXPECT_EQ(b.writers("%Q0.0"), 1u);
    ASSERT_EQ(b.sim.state().forcePlaces.size(), 1u);
    EXPECT_EQ(b.sim.state().forcePlaces[0].second, before[0].second + 8); // AND(%I0.6,1,%Q0.7)
    EXPECT_NE(b.sim.state().forcePlaces, before);
    EXPECT_TRUE(b.sim.placeMismatches.empty());
    EXPECT_EQ(b.ws.link.modo(), Modo::Ocioso);
}

TEST(ForcingWithTheVirtualController, NotConnectedIsRefusedWith242) {
    Bench b;
    ASSERT_EQ(comm::TbDesconectarClick(b.ws, b.prompts), comm::Comando::Iniciado);
    b.prompts.queueInput("1");
    EXPECT_FALSE(comm::ForcaOperandoClick(b.ws, b.prompts, "%Q0.0"));
    ASSERT_FALSE(b.prompts.shown.empty());
    EXPECT_EQ(b.prompts.shown.back().text, b.ws.language.text(242));
    EXPECT_TRUE(b.ws.forcing.lista().empty());
    EXPECT_FALSE(b.ws.monitor.forced("%Q0.0"));
}

} // namespace
} // namespace velmora::plcsim

// The controller commands against the virtual controller in this process, time driven by hand:
// the frames each sends and the look after each answer, the edge cases of the link, and every
// fault of the controller on each answer of each command.
#include "plcsim/virtual_controller.h"

#include "core/comm/frame.h"
#include "core/comm/in_process_link.h"
#include "core/comm/procedures.h"
#include "core/compiler/code_generator.h"
#include "core/hmi/hmi_image.h"
#include "core/lang/language_file.h"
#include "core/project/historico.h"
#include "core/project/project_file.h"
#include "core/text/line_file.h"
#include "core/workspace.h"

#include "support/manual_timers.h"
#include "support/scripted_prompts.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace velmora::plcsim {
namespace {

using comm::Comando;
using comm::EstadoLink;
using comm::Modo;
using Answer = Prompts::Answer;

// Builds the frame for a code and data; MontaQuadro's optional is dereferenced unchecked, so only
// frames it can build are used.
Bytes frameOf(std::uint8_t code, const Bytes& data = {}) {
    return *comm::MontaQuadro(code, data);
}

// A header as a download of some other program would send it.
comm::TCabecalho downloadedHeader(int minute) {
    // Every field is fixed but the minute, so two headers made with different minutes differ in
    // that field alone; hmiSize is two pages.
    comm::TCabecalho h;
    h.hours = 10;
    h.minutes = static_cast<std::uint16_t>(minute);
    h.seconds = 5;
    h.day = 3;
    h.month = 6;
    h.year = 2026;
    h.dayOfWeek = 4;
    h.programSize = 0x40;
    h.programChecksum = 0x5A;
    h.hmiSize = 2 * hmi::kRecordSize;
    h.hmiChecksum = 0x21;
    h.stringsSize = 12;
    h.sharingSize = 20;
    h.recipeCount = 2;
    h.initialPage = 3;
    return h;
}

// One workspace talks through the pc end to the simulator on the plc end, with prompts answered
// from a script, a fixed clock for headers and project files in a temporary folder.
struct Bench {
    test::TempFolder dir{"velmora-procedures"};
    test::ManualTimers commTimers, pcTimers, plcTimers, simTimers;
    comm::InProcessLink pc{pcTimers}, plc{plcTimers};
    Workspace ws;
    VirtualController sim{plc, simTimers};
    test::ScriptedPrompts prompts;
    test::FixedClock clock;
    std::vector<std::string> received; // the codes of the frames the controller took in (hex)
    std::vector<std::string> wire;     // the frames the environment sent
    std::vector<std::string> answered; // what the controller wrote, a line per answer
    std::vector<bool> eraseWindow;     // each show (true) and close (false)
    int looks = 0;                     // changes of the look

    // The port name decides whether the exchange link is opened here (SIMULADOR) or left closed
    // for connecting to open.
    explicit Bench(const std::string& port = "SIMULADOR") {
        pc.connectTo(plc);
        EXPECT_TRUE(plc.open());
        // The language table lets text(n) give the same texts the procedures show, so shown boxes
        // compare as strings.
        EXPECT_TRUE(CarregaIdiomas(std::string(VELMORA_DATA_DIR) + "/ConfigIdiomas.txt",
                                   ws.language.table));
        // The fixed time that headers built by the procedures take their date and time from.
        clock.time = {2026, 7, 14, 9, 30, 0, 2};
        ws.comm.clock = &clock;
        ws.comm.setTimers(&commTimers);
        ws.comm.setLink(&pc);
        ws.settings.porta = port;
        if (port == "SIMULADOR") {
            EXPECT_TRUE(pc.open()); // the exchange link is open from the start
        }
        // Hooks the link procedures into the workspace with the scripted prompts, once link,
        // timers and port are set.
        comm::ligaProcedimentos(ws, prompts);
        ws.linkView.showEraseWindow = [this](bool shown) { eraseWindow.push_back(shown); };
        ws.linkView.changed = [this] { ++looks; };
        // Frames the environment sends, in hex without the "> " prefix.
        ws.comm.hooks.trace = [this](const std::string& l) {
            if (l.rfind("> ", 0) == 0) {
                wire.push_back(l.substr(2));
            }
        };
        // From the controller's trace: the code of each frame taken in (the sixth byte, characters
        // 17 and 18) and each answer it wrote.
        sim.trace = [this](const std::string& l) {
            if (l.rfind("< ", 0) == 0 && l.size() > 18) {
                received.push_back(l.substr(17, 2));
            } else if (l.rfind("> ", 0) == 0) {
                answered.push_back(l.substr(2));
            }
        };
    }

    // Simulated time passing for every end, 10 ms at a time.
    void wait(int ms) {
        // wait(50) is six steps, 60 ms: zero-time rounds pass pending bytes, then every clock
        // moves 10 ms.
        for (int t = 0; t <= ms; t += 10) {
            for (int i = 0; i < 4; ++i) {
                pcTimers.advance(0);
                plcTimers.advance(0);
                simTimers.advance(0);
            }
            commTimers.advance(10);
            pcTimers.advance(10);
            plcTimers.advance(10);
            simTimers.advance(10);
        }
    }
    void connect() {
        // Connects and clears the records, so a test sees only what follows.
        ASSERT_EQ(comm::TbConectarClick(ws, prompts), Comando::Iniciado);
        wait(50);
        ASSERT_EQ(ws.link.estado(), EstadoLink::Conectado);
        clear();
    }
    void clear() {
        received.clear();
        wire.clear();
        prompts.shown.clear();
    }
    // A saved project, open, with its history holding `recorded`.
    void openProject(const std::vector<comm::TCabecalho>& recorded = {}) {
        // Saves an empty project named maquina in the temporary folder, then writes each recorded
        // header to its history in order; the project counts as open without being loaded.
        project::resetProject(ws.project.record);
        ws.project.record.name = "maquina";
        ws.project.record.location = dir.path();
        ASSERT_TRUE(
            project::SalvaProjeto(ws.project.record.filePath(), ws.project, ws.ladder.program));
        for (const auto& h : recorded) {
            ASSERT_TRUE(project::GravaHistorico(ws.project.record.historyPath(), h));
        }
        ws.session.projectOpen = true;
    }
    // The controller made to hold another program: header, one line, one page.
    void holdProgram(const comm::TCabecalho& h) {
        hmi::PageRecord record{};
        record.fill(0x41);
        const auto data = comm::DadosCabecalho(h);
        for (const Bytes& f : {frameOf(5), frameOf(39, Bytes(data.begin(), data.end())),
                               frameOf(7, Bytes{0x01, 0x02, 0x03}), frameOf(25),
                               frameOf(27, Bytes(record.begin(), record.end())), frameOf(29)}) {
            comm::FrameEvent e;
            e.frame = f;
            // Each of these frames must be carried out.
            ASSERT_TRUE(sim.answerTo(e));
        }
    }
    std::vector<std::string> texts() const { return prompts.texts(); }
    std::string text(int n, const std::string& args = {}) const {
        return ws.language.text(n, args);
    }
    std::string historyBytes() const {
        return text::readFileBytes(ws.project.record.historyPath()).value_or("<none>");
    }
    std::string projectBytes() const {
        return text::readFileBytes(ws.project.record.filePath()).value_or("<none>");
    }
    std::vector<std::string> projectText() const {
        // The project as text lines, to check that nothing of it changed.
        return project::projectLines(ws.project, ws.ladder.program).lines;
    }
};

std::string hex(const Bytes& b) {
    return comm::hexPairs(b);
}

// ---- The frames and the look after each answer ----

TEST(Procedures, ConnectSendsOneAndGoesOnlineOnTwo) {
    Bench b;
    // Before connecting: offline, and no controller state shown.
    EXPECT_EQ(comm::painelStatus(b.ws), "Status = Offline");
    EXPECT_EQ(comm::painelControlador(b.ws), "");
    ASSERT_EQ(comm::TbConectarClick(b.ws, b.prompts), Comando::Iniciado);
    EXPECT_EQ(b.ws.link.estado(), EstadoLink::Conectando);
    EXPECT_EQ(b.ws.session.link, LinkState::Connecting);
    // While connecting the controller shows STOP, and the status stays offline until the answer.
    EXPECT_EQ(comm::painelControlador(b.ws), "STOP");
    EXPECT_EQ(comm::painelStatus(b.ws), "Status = Offline");
    b.wait(50);
    // The connect frame; code 01 is its sixth byte.
    EXPECT_EQ(b.wire, (std::vector<std::string>{"63 00 01 00 02 01 00 01 15"}));
    EXPECT_EQ(b.ws.link.estado(), EstadoLink::Conectado);
    EXPECT_EQ(b.ws.session.link, LinkState::Connected);
    EXPECT_EQ(b.ws.session.mode, CommMode::Idle);
    EXPECT_EQ(comm::painelStatus(b.ws), "Status = Online");
    EXPECT_GT(b.looks, 0);
    EXPECT_TRUE(b.prompts.shown.empty());
}

TEST(Procedures, RunReadsTheHeaderThenRunsAfterTheConfirmation) {
    Bench b;
    b.connect();
    // The run confirmation is answered Yes ahead of time.
    b.prompts.queueAnswer(Answer::Yes);
    ASSERT_EQ(comm::TbRunClick(b.ws, b.prompts), Comando::Iniciado);
    EXPECT_EQ(b.ws.link.modo(), Modo::Run);
    EXPECT_EQ(b.ws.session.mode, CommMode::Run);
    b.wait(100);
    // Confirmation 234 is asked, then the header is read (35) and run sent (17).
    EXPECT_EQ(b.texts(), (std::vector<std::string>{b.text(234)}));
    EXPECT_EQ(b.prompts.shown[0].kind, Prompts::Kind::Confirmation);
    EXPECT_EQ(b.wire, (std::vector<std::string>{hex(frameOf(35)), hex(frameOf(17))}));
    EXPECT_EQ(comm::painelControlador(b.ws), "Run");
    EXPECT_TRUE(b.ws.session.controllerRunning);
    EXPECT_TRUE(b.sim.state().running);
    EXPECT_EQ(b.ws.link.modo(), Modo::Ocioso);
    EXPECT_EQ(b.ws.link.estado(), EstadoLink::Conectado);
    // completed names the procedure that last ended well.
    EXPECT_EQ(b.ws.linkView.completed, Modo::Run);
}

TEST(Procedures, RunAnsweredNoSendsNothing) {
    Bench b;
    b.connect();
    b.prompts.queueAnswer(Answer::No);
    EXPECT_EQ(comm::TbRunClick(b.ws, b.prompts), Comando::NaoConfirmado);
    b.wait(100);
    EXPECT_TRUE(b.wire.empty());
    EXPECT_FALSE(b.sim.state().running);
    EXPECT_EQ(b.ws.link.modo(), Modo::Ocioso);
}

TEST(Procedures, StopSendsNineteenAndShowsStop) {
    Bench b;
    b.connect();
    b.prompts.queueAnswer(Answer::Yes);
    // Runs first, so stop has a running controller to stop.
    comm::TbRunClick(b.ws, b.prompts);
    b.wait(100);
    b.clear();
    // Stop asks no confirmation and starts at once.
    ASSERT_EQ(comm::TbStopClick(b.ws, b.prompts), Comando::Iniciado);
    EXPECT_EQ(b.ws.link.modo(), Modo::Stop);
    b.wait(50);
    EXPECT_EQ(b.wire, (std::vector<std::string>{hex(frameOf(19))}));
    EXPECT_EQ(comm::painelControlador(b.ws), "Stop");
    EXPECT_FALSE(b.ws.session.controllerRunning);
    EXPECT_FALSE(b.sim.state().running);
    EXPECT_EQ(b.ws.link.modo(), Modo::Ocioso);
    EXPECT_EQ(b.ws.link.estado(), EstadoLink::Conectado);
}

TEST(Procedures, TheClockFrameOfThursdayTheLastDayOf2009) {
    Bench b;
    b.connect();
    const DateTime when{2009, 12, 31, 23, 59, 58, 4};
    ASSERT_EQ(comm::EnviaRelogio(b.ws, b.prompts, when), Comando::Iniciado);
    EXPECT_EQ(b.ws.link.modo(), Modo::Relogio);
    b.wait(50);
    // Frame 37 carries eight clock bytes, which the controller stores as sent.
    EXPECT_EQ(b.wire,
              (std::vector<std::string>{"63 00 01 00 09 25 3A 3B 17 05 1F 0C 07 D9 FB 15"}));
    ASSERT_TRUE(b.sim.state().clock);
    EXPECT_EQ(hex(Bytes(b.sim.state().clock->begin(), b.sim.state().clock->end())),
              "3A 3B 17 05 1F 0C 07 D9");
    EXPECT_EQ(b.ws.link.modo(), Modo::Ocioso);
    EXPECT_EQ(b.ws.link.estado(), EstadoLink::Conectado);
    EXPECT_EQ(b.ws.linkView.completed, Modo::Relogio);
}

TEST(Procedures, TheClockDialogOpensOnlyWhenIdleAndConnected) {
    Bench b;
    int opened = 0;
    // Not connected: the dialog stays shut and information 242 is shown.
    EXPECT_EQ(comm::miConfigurarelogio(b.ws, b.prompts, [&] { ++opened; }), Comando::Recusado);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(b.texts(), (std::vector<std::string>{b.text(242)}));
    EXPECT_EQ(b.prompts.shown[0].kind, Prompts::Kind::Information);
    b.connect();
    // Connected and idle: the dialog opens with no box.
    EXPECT_EQ(comm::miConfigurarelogio(b.ws, b.prompts, [&] { ++opened; }), Comando::Iniciado);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(b.prompts.shown.empty());
    // While another procedure runs the dialog stays shut as well.
    comm::EnviaRelogio(b.ws, b.prompts, {2026, 1, 1, 0, 0, 0, 4});
    EXPECT_EQ(comm::miConfigurarelogio(b.ws, b.prompts, [&] { ++opened; }), Comando::Recusado);
    EXPECT_EQ(opened, 1);
    // The clock itself is ignored outside idle and connected.
    EXPECT_EQ(comm::EnviaRelogio(b.ws, b.prompts, {2026, 1, 1, 0, 0, 0, 4}), Comando::Ignorado);
}

TEST(Procedures, EraseSendsAnEmptyProgramAndTheDefaultPageAfterYes) {
    Bench b;
    b.openProject();
    b.holdProgram(downloadedHeader(1));
    b.connect();
    const auto before = b.projectBytes();
    const auto text = b.projectText();
    // The erase frames built from the workspace and the fixed clock: no problems and six frames.
    const auto erase = comm::quadrosApagamento(b.ws, b.clock);
    ASSERT_TRUE(erase.problems.empty());
    ASSERT_EQ(erase.frames.size(), 6u);
    b.prompts.queueAnswer(Answer::Yes);
    // Confirmation 670, then the erase mode.
    ASSERT_EQ(comm::miApagaMemoria(b.ws, b.prompts), Comando::Iniciado);
    EXPECT_EQ(b.texts(), (std::vector<std::string>{b.text(670)}));
    EXPECT_EQ(b.ws.link.modo(), Modo::Apaga);
    b.wait(200);
    std::vector<std::string> frames;
    for (const auto& f : erase.frames) {
        frames.push_back(hex(f));
    }
    EXPECT_EQ(b.wire, frames);
    // In hex: 5, 39, 7, 25, 27, 29.
    EXPECT_EQ(b.received, (std::vector<std::string>{"05", "27", "07", "19", "1B", "1D"}));
    // The header is that of what was sent: the line EP and the default page, nothing else.
    const auto& h = erase.header;
    // The program size is the code size of the single line EP, and the HMI size one page.
    EXPECT_EQ(h.programSize, static_cast<std::uint32_t>(compiler::TamanhoCodigo({"EP"})));
    EXPECT_EQ(h.hmiSize, hmi::kRecordSize);
    EXPECT_EQ(h.stringsSize, 0u);
    EXPECT_EQ(h.sharingSize, 0u);
    EXPECT_EQ(h.recipeCount, 0u);
    // Year and minutes come from the fixed clock.
    EXPECT_EQ(h.year, 2026);
    EXPECT_EQ(h.minutes, 30);
    // The workspace keeps the header it sent.
    EXPECT_EQ(b.ws.comm.header, h);
    // The controller holds exactly what was sent.
    const auto data = comm::DadosCabecalho(h);
    EXPECT_EQ(b.sim.state().header, data);
    EXPECT_EQ(b.sim.state().lines,
              (std::vector<Bytes>{compiler::GeraCodigo("EP", b.ws.operands.map)}));
    const auto& page = hmi::defaultPageRecord();
    EXPECT_EQ(b.sim.state().pages, (std::vector<Bytes>{Bytes(page.begin(), page.end())}));
    // The erase window is shown once and closed once.
    EXPECT_EQ(b.eraseWindow, (std::vector<bool>{true, false}));
    EXPECT_FALSE(b.ws.linkView.eraseWindow);
    EXPECT_EQ(b.ws.link.modo(), Modo::Ocioso);
    EXPECT_EQ(b.ws.link.estado(), EstadoLink::Conectado);
    EXPECT_EQ(b.ws.linkView.completed, Modo::Apaga);
    // Nothing recorded, nothing of the project touched.
    EXPECT_EQ(b.historyBytes(), "<none>");
    EXPECT_EQ(b.projectBytes(), before);
    EXPECT_EQ(b.projectText(), text);
}

TEST(Procedures, EraseAnsweredNoSendsNothing) {
    Bench b;
    b.connect();
    b.prompts.queueAnswer(Answer::No);
    EXPECT_EQ(comm::miApagaMemoria(b.ws, b.prompts), Comando::NaoConfirmado);
    b.wait(100);
    EXPECT_TRUE(b.wire.empty());
    EXPECT_TRUE(b.eraseWindow.empty());
    EXPECT_EQ(b.sim.state(), ControllerState());
}

TEST(Procedures, EraseRefusesAHeaderThatCannotBeSent) {
    Bench b;
    b.connect();
    // A password that is not a number makes the header unsendable: erase is refused with one error
    // box and nothing is sent.
    b.ws.project.record.config.senhas[0] = "12a";
    EXPECT_EQ(comm::miApagaMemoria(b.ws, b.prompts), Comando::Recusado);
    ASSERT_EQ(b.prompts.shown.size(), 1u);
    EXPECT_EQ(b.prompts.shown[0].kind, Prompts::Kind::Error);
    // The box's arguments name the first password as 1, then its text.
    EXPECT_EQ(b.prompts.shown[0].text, b.text(msg::kHeaderPasswordNotNumber, "1;12a"));
    b.wait(50);
    EXPECT_TRUE(b.wire.empty());
}

TEST(Procedures, CompareFindsTheControllersHeaderInTheHistory) {
    // recorded gives the minutes of the history headers, held the minute of the controller's
    // header, box the expected verdict.
    struct Case {
        const char* name;
        std::vector<int> recorded; // minutes of the recorded headers
        bool invalidated;
        int held; // minute of the controller's header; -1 for a fresh controller
        int box;
    };
    // 263 when the controller's header is found in a valid history, at any place in it; 264 for
    // another program, an invalidated or empty history, or a fresh controller.
    const std::vector<Case> cases = {
        {"the last download", {1}, false, 1, 263},
        {"an older download", {1, 2}, false, 1, 263},
        {"reprogrammed by another PC", {1}, false, 7, 264},
        {"history invalidated", {1}, true, 1, 264},
        {"no history", {}, false, 1, 264},
        {"fresh controller", {1}, false, -1, 264},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bench b;
        std::vector<comm::TCabecalho> recorded;
        for (const int m : c.recorded) {
            recorded.push_back(downloadedHeader(m));
        }
        b.openProject(recorded);
        if (c.invalidated) {
            ASSERT_TRUE(project::InvalidaHistorico(b.ws.project.record.historyPath()));
        }
        if (c.held >= 0) {
            b.holdProgram(downloadedHeader(c.held));
        }
        b.connect();
        const auto history = b.historyBytes();
        const auto file = b.projectBytes();
        int saved = 0;
        // miCompara calls the callback once, and it answers true.
        ASSERT_EQ(comm::miCompara(b.ws, b.prompts, [&] { return ++saved > 0; }), Comando::Iniciado);
        EXPECT_EQ(saved, 1);
        EXPECT_EQ(b.ws.link.modo(), Modo::Compara);
        b.wait(50);
        // Compare sends only 35 and changes neither history nor project file.
        EXPECT_EQ(b.wire, (std::vector<std::string>{hex(frameOf(35))}));
        EXPECT_EQ(b.texts(), (std::vector<std::string>{b.text(c.box)}));
        EXPECT_EQ(b.prompts.shown[0].kind, Prompts::Kind::Information);
        EXPECT_EQ(b.ws.linkView.compareResult, c.box);
        EXPECT_EQ(b.ws.link.modo(), Modo::Ocioso);
        EXPECT_EQ(b.ws.link.estado(), EstadoLink::Conectado);
        EXPECT_EQ(b.historyBytes(), history);
        EXPECT_EQ(b.projectBytes(), file);
    }
}

// No program held: the fresh controller's header matches nothing in the history, so 264.
TEST(Procedures, CompareRightAfterStartSays264) {
    Bench b;
    b.openProject();
    b.connect();
    comm::miCompara(b.ws, b.prompts);
    b.wait(50);
    EXPECT_EQ(b.texts(), (std::vector<std::string>{b.text(264)}));
}

TEST(Procedures, AnUnreadableHistoryIsReportedAndCompareSays264) {
    Bench b;
    b.openProject();
    // A directory where the history file should be makes reading it fail.
    std::filesystem::create_directory(b.ws.project.record.historyPath());
    b.holdProgram(downloadedHeader(1));
    b.connect();
    comm::miCompara(b.ws, b.prompts);
    b.wait(50);
    // An error box naming the history path, then 264; the link stays connected.
    ASSERT_EQ(b.prompts.shown.size(), 2u);
    EXPECT_EQ(b.prompts.shown[0].kind, Prompts::Kind::Error);
    EXPECT_NE(b.prompts.shown[0].text.find(b.ws.project.record.historyPath().string()),
              std::string::npos);
    EXPECT_EQ(b.prompts.shown[1].text, b.text(264));
    EXPECT_EQ(b.ws.link.estado(), EstadoLink::Conectado);
}

TEST(Procedures, DisconnectClosesThePortFirst) {
    struct Case {
        const char* port;
        std::vector<std::string> wire;
        bool linkOpen;
    };
    // The simulator port sends disconnect (code 03) and stays open; a real port is closed first,
    // so nothing goes out.
    const std::vector<Case> cases = {
        {"SIMULADOR", {"63 00 01 00 02 03 00 03 15"}, true},
        {"/dev/ttyV0", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        Bench b(c.port);
        b.connect();
        ASSERT_EQ(comm::TbDesconectarClick(b.ws, b.prompts), Comando::Iniciado);
        EXPECT_EQ(b.ws.link.estado(), EstadoLink::NaoConectado);
        EXPECT_EQ(comm::painelStatus(b.ws), "Status = Offline");
        EXPECT_EQ(b.ws.session.link, LinkState::NotConnected);
        b.wait(3000);
        EXPECT_EQ(b.wire, c.wire);
        EXPECT_EQ(b.pc.isOpen(), c.linkOpen);
        EXPECT_TRUE(b.prompts.shown.empty()); // the answer 4 or none: no time-out
        EXPECT_EQ(b.ws.link.estado(), EstadoLink::NaoConectado);
        // Connecting again opens the port again.
        ASSERT_EQ(comm::TbConectarClick(b.ws, b.prompts), Comando::Iniciado);
        b.wait(50);
        EXPECT_TRUE(b.pc.isOpen());
        EXPECT_EQ(b.ws.link.estado(), EstadoLink::Conectado);
    }
}

// ---- Edge cases of the link ----

TEST(Procedures, ConnectTwiceSendsOnce) {
    Bench b;
    b.connect();
    // Already connected: the second click is ignored and nothing is sent.
    EXPECT_EQ(comm::TbConectarClick(b.ws, b.prompts), Comando::Ignorado);
    b.wait(3000);
    EXPECT_TRUE(b.wire.empty());
    EXPECT_EQ(b.ws.link.estado(), EstadoLink::Conectado);
    EXPECT_TRUE(b.prompts.shown.empty());
}

TEST(Procedures, ConnectAgainWhileConnectingResendsOne) {
    Bench b;
    // Only the first connect is silent.
    b.sim.addFault(*parseFault("silence:1"));
    ASSERT_EQ(comm::TbConectarClick(b.ws, b.prompts), Comando::Iniciado);
    b.wait(500);
    EXPECT_EQ(b.ws.link.estado(), EstadoLink::Conectando);
    // A second click while still connecting sends 1 again, and that one is answered with no box.
    ASSERT_EQ(comm::TbConectarClick(b.ws, b.prompts), Comando::Iniciado);
    b.wait(50);
    EXPECT_EQ(b.received, (std::vector<std::string>{"01", "01"}));
    EXPECT_EQ(b.ws.link.estado(), EstadoLink::Conectado);
    EXPECT_TRUE(b.prompts.shown.empty());
}

TEST(Procedures, APortThatCannotBeOpenedSaysSoAtOnce) {
    Bench b("/dev/ttyV0");
    b.pc.failOpen = true;
    // The open fails at once: Falhou, information 1 with the port name, and nothing sent.
    EXPECT_EQ(comm::TbConectarClick(b.ws, b.prompts), Comando::Falhou);
    EXPECT_EQ(b.texts(), (std::vector<std::string>{b.text(1, "/dev/ttyV0")}));
    EXPECT_EQ(b.prompts.shown[0].kind, Prompts::Kind::Information);
    EXPECT_EQ(b.ws.link.estado(), EstadoLink::NaoConectado);
    b.wait(3000);
    EXPECT_TRUE(b.wire.empty());
    EXPECT_EQ(b.prompts.shown.size(), 1u); // no 267 later
}

TEST(Procedures, NoAnswerToConnectEndsWith267AndOffline) {
    Bench b;
    // Every connect is silent.
    b.sim.addFault(*parseFault("silence:1*0"));
    comm::TbConectarClick(b.ws, b.prompts);
    // 2.1 s covers the wait of the one connect frame, which ends in 267 and not connected.
    b.wait(2100);
    EXPECT_EQ(b.texts(), (std::vector<std::string>{b.text(267)}));
    EXPECT_EQ(b.prompts.shown[0].kind, Prompts::Kind::Error);
    EXPECT_EQ(b.ws.link.estado(), EstadoLink::NaoConectado);
    EXPECT_EQ(b.ws.session.link, LinkState::NotConnected);
}

TEST(Procedures, AfterTheSecondTimeOutTheLinkLooksDisconnected) {
    Bench b;
    b.connect();
    // Every stop is silent; after the second time-out the status shows offline.
    b.sim.addFault(*parseFault("silence:19*0"));
    comm::TbStopClick(b.ws, b.prompts);
    b.wait(2100);
    EXPECT_EQ(b.texts(), (std::vector<std::string>{b.text(267)}));
    EXPECT_EQ(comm::painelStatus(b.ws), "Status = Offline");
    EXPECT_FALSE(b.ws.link.online());
    EXPECT_EQ(b.ws.session.link, LinkState::NotConnected);
    EXPECT_EQ(b.ws.session.mode, CommMode::Idle);
}

TEST(Procedures, AFailedSendEndsTheProcedureAtOnceWith259) {
    Bench b;
    b.connect();
    // Writes fail from here on.
    b.pc.failWrites = true;
    b.prompts.queueAnswer(Answer::Yes);
    comm::TbRunClick(b.ws, b.prompts);
    b.wait(20);
    // The confirmation, then 259 as soon as the header request cannot go out; no 267 follows
    // later.
    EXPECT_EQ(b.texts(), (std::vector<std::string>{b.text(234), b.text(259)}));
    EXPECT_EQ(b.ws.link.modo(), Modo::Ocioso);
    EXPECT_EQ(b.ws.link.estado(), EstadoLink::NaoConectado);
    EXPECT_EQ(comm::painelStatus(b.ws), "Status = Offline");
    b.wait(3000);
    EXPECT_EQ(b.prompts.shown.size(), 2u);
}

TEST(Procedures, StopWithoutAProjectOrConnectionSendsNineteenAlone) {
    Bench b;
    b.prompts.queueAnswer(Answer::Yes);
    b.connect();
    comm::TbRunClick(b.ws, b.prompts);
    b.wait(100);
    ASSERT_TRUE(b.sim.state().running);
    // Disconnecting on the simulator port leaves the link open.
    comm::TbDesconectarClick(b.ws, b.prompts);
    b.wait(100);
    b.clear();
    // Disconnected, stop still sends 19 (13 in hex) alone without a procedure: the mode stays idle
    // and no time-out is shown.
    ASSERT_EQ(comm::TbStopClick(b.ws, b.prompts), Comando::Iniciado);
    EXPECT_EQ(b.ws.link.modo(), Modo::Ocioso); // the mode unchanged
    b.wait(100);
    EXPECT_EQ(b.received, (std::vector<std::string>{"13"}));
    EXPECT_FALSE(b.sim.state().running);
    EXPECT_EQ(b.ws.link.estado(), EstadoLink::NaoConectado);
    EXPECT_TRUE(b.prompts.shown.empty());
    b.wait(3000);
    EXPECT_TRUE(b.prompts.shown.empty());
}

TEST(Procedures, StopStartsOnlyInIdle) {
    Bench b;
    b.connect();
    // Only the first header request is silent, so run waits for its time-out.
    b.sim.addFault(*parseFault("silence:35"));
    b.prompts.queueAnswer(Answer::Yes);
    comm::TbRunClick(b.ws, b.prompts);
    b.wait(100);
    ASSERT_EQ(b.ws.link.modo(), Modo::Run);
    // While run is in progress, stop is ignored.
    EXPECT_EQ(comm::TbStopClick(b.ws, b.prompts), Comando::Ignorado);
    b.wait(1000);
    // The header request, its resend, then run.
    EXPECT_EQ(b.received, (std::vector<std::string>{"23", "23", "11"}));
    EXPECT_TRUE(b.sim.state().running);
}

TEST(Procedures, ALogicOpenForEditingRefusesTheLinkCommands) {
    using Command = std::function<Comando(Workspace&, Prompts&)>;
    const std::vector<std::pair<const char*, Command>> refused = {
        {"connect", comm::TbConectarClick},
        {"disconnect", comm::TbDesconectarClick},
        {"run", comm::TbRunClick},
        {"stop", comm::TbStopClick},
    };
    for (const auto& [name, command] : refused) {
        SCOPED_TRACE(name);
        Bench b;
        b.connect();
        b.openProject();
        // A logic open for editing: each link command is refused with error 233 and nothing is
        // sent.
        ASSERT_TRUE(b.ws.ladder.AbreLogica(1));
        EXPECT_EQ(command(b.ws, b.prompts), Comando::Recusado);
        EXPECT_EQ(b.texts(), (std::vector<std::string>{b.text(233)}));
        EXPECT_EQ(b.prompts.shown[0].kind, Prompts::Kind::Error);
        b.wait(100);
        EXPECT_TRUE(b.wire.empty());
        EXPECT_EQ(b.ws.link.estado(), EstadoLink::Conectado);
    }
}

TEST(Procedures, RunRecordsNothingAndAModifiedProjectInvalidatesTheHistory) {
    for (const bool modified : {false, true}) {
        SCOPED_TRACE(modified ? "modified" : "saved");
        Bench b;
        // The history holds download 1 while the controller holds 2.
        b.openProject({downloadedHeader(1)});
        b.holdProgram(downloadedHeader(2));
        b.ws.project.record.modified = modified;
        b.connect();
        b.prompts.queueAnswer(Answer::Yes);
        comm::TbRunClick(b.ws, b.prompts);
        b.wait(100);
        ASSERT_EQ(comm::painelControlador(b.ws), "Run");
        // Run adds no history record; a modified project marks the one record invalid (first byte
        // 1), a saved one leaves it valid (0).
        const auto records = project::historyRecords(b.historyBytes());
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(project::historyEntry(records[0]).valid, !modified);
        EXPECT_EQ(records[0][0], modified ? 1 : 0);
    }
}

TEST(Procedures, RunTakesOnlyAWholeHeaderAnswer) {
    Bench b;
    b.connect();
    // The real header request goes unanswered, so the test answers by hand on the plc end.
    b.sim.addFault(*parseFault("silence:35"));
    b.prompts.queueAnswer(Answer::Yes);
    comm::TbRunClick(b.ws, b.prompts);
    b.wait(100);
    // A short answer 36 and an answer 18 out of turn move nothing.
    b.plc.write(frameOf(36, Bytes(10, 0)));
    b.plc.write(frameOf(18));
    b.wait(100);
    EXPECT_EQ(b.ws.link.modo(), Modo::Run);
    EXPECT_EQ(b.received, (std::vector<std::string>{"23"}));
    // A 36 with 64 data bytes is taken, and run (11 in hex) follows.
    b.plc.write(frameOf(36, Bytes(64, 0)));
    b.wait(100);
    EXPECT_EQ(b.received, (std::vector<std::string>{"23", "11"}));
    EXPECT_EQ(comm::painelControlador(b.ws), "Run");
    EXPECT_EQ(b.prompts.texts(), (std::vector<std::string>{b.text(234)}));
}

TEST(Procedures, AnAnswerOfAnotherCodeLeavesTheTimeOutRunning) {
    struct Case {
        const char* name;
        std::function<Comando(Bench&)> start;
        const char* fault;
    };
    // Count 0 on each procedure's own command: every answer to it has the wrong code.
    const std::vector<Case> cases = {
        {"erase",
         [](Bench& b) {
             b.prompts.queueAnswer(Answer::Yes);
             return comm::miApagaMemoria(b.ws, b.prompts);
         },
         "wrong-code:39*0"},
        {"compare", [](Bench& b) { return comm::miCompara(b.ws, b.prompts); }, "wrong-code:35*0"},
        {"clock",
         [](Bench& b) {
             return comm::EnviaRelogio(b.ws, b.prompts, {2026, 2, 3, 4, 5, 6, 2});
         },
         "wrong-code:37*0"},
        {"stop", [](Bench& b) { return comm::TbStopClick(b.ws, b.prompts); }, "wrong-code:19*0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bench b;
        b.connect();
        b.sim.addFault(*parseFault(c.fault));
        ASSERT_EQ(c.start(b), Comando::Iniciado);
        // The wrong code does not stop the time-out: 267, not connected, nothing completed.
        b.wait(2100);
        EXPECT_EQ(b.ws.link.modo(), Modo::Ocioso);
        EXPECT_EQ(b.ws.link.estado(), EstadoLink::NaoConectado);
        EXPECT_EQ(b.prompts.texts().back(), b.text(267));
        EXPECT_FALSE(b.ws.linkView.eraseWindow);
        EXPECT_FALSE(b.ws.linkView.completed);
        // Every command starts again afterwards.
        b.clear();
        b.connect();
        // Afterwards a command starts again.
        EXPECT_EQ(comm::TbStopClick(b.ws, b.prompts), Comando::Iniciado);
    }
}

TEST(Procedures, TheEraseWindowClosesAtEveryEnd) {
    // A fault on the line frame, the last frame or the page start: the window still closes once
    // and 267 is shown.
    for (const char* fault : {"silence:7*0", "lost-answer:29*0", "bad-checksum:25*0"}) {
        SCOPED_TRACE(fault);
        Bench b;
        b.connect();
        b.sim.addFault(*parseFault(fault));
        b.prompts.queueAnswer(Answer::Yes);
        comm::miApagaMemoria(b.ws, b.prompts);
        b.wait(2200);
        EXPECT_EQ(b.eraseWindow, (std::vector<bool>{true, false}));
        EXPECT_FALSE(b.ws.linkView.eraseWindow);
        EXPECT_EQ(b.prompts.texts().back(), b.text(267));
    }
    // A send that fails half-way.
    Bench b;
    b.connect();
    // The answer to the line frame is held back, and the window stays open meanwhile.
    b.sim.addFault(*parseFault("late:7"));
    b.prompts.queueAnswer(Answer::Yes);
    comm::miApagaMemoria(b.ws, b.prompts);
    b.wait(200);
    ASSERT_EQ(b.eraseWindow, (std::vector<bool>{true}));
    // From here every write fails; erase ends with 259 and the window closes.
    b.pc.failWrites = true;
    b.wait(1500);
    EXPECT_EQ(b.eraseWindow, (std::vector<bool>{true, false}));
    EXPECT_EQ(b.prompts.texts().back(), b.text(259));
}

TEST(Procedures, AfterAnEraseCompareNoLongerFindsTheDownload) {
    Bench b;
    b.openProject({downloadedHeader(1)});
    b.holdProgram(downloadedHeader(1));
    b.connect();
    comm::miCompara(b.ws, b.prompts);
    b.wait(50);
    // Before the erase the controller holds download 1, found in the history: 263.
    EXPECT_EQ(b.ws.linkView.compareResult, 263);
    b.prompts.queueAnswer(Answer::Yes);
    comm::miApagaMemoria(b.ws, b.prompts);
    b.wait(200);
    ASSERT_EQ(b.ws.linkView.completed, Modo::Apaga);
    comm::miCompara(b.ws, b.prompts);
    b.wait(50);
    // After it the controller holds the erase header, which is not in the history: 264.
    EXPECT_EQ(b.ws.linkView.compareResult, 264);
}

TEST(Procedures, ThePortAtStart) {
    struct Case {
        std::string port;
        bool failOpen;
        comm::PortaInicial result;
        int box; // 0 none
        bool open;
    };
    // No port name gives 265 and opens nothing; the simulator and a port that opens show nothing;
    // a failed open shows 1 with the port name; none of them connects.
    const std::vector<Case> cases = {
        {"", false, comm::PortaInicial::SemPorta, 265, false},
        {"SIMULADOR", false, comm::PortaInicial::Simulador, 0, true},
        {"/dev/ttyV0", false, comm::PortaInicial::Aberta, 0, true},
        {"/dev/ttyV0", true, comm::PortaInicial::Falhou, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        // Built with a real port name so the link starts closed.
        Bench b("/dev/ttyV0");
        b.ws.settings.porta = c.port;
        b.pc.failOpen = c.failOpen;
        EXPECT_EQ(comm::AbrePortaInicial(b.ws, b.prompts), c.result);
        EXPECT_EQ(b.pc.isOpen(), c.open);
        if (c.box == 0) {
            EXPECT_TRUE(b.prompts.shown.empty());
        } else {
            EXPECT_EQ(b.texts(), (std::vector<std::string>{b.text(c.box, c.port)}));
            EXPECT_EQ(b.prompts.shown[0].kind, Prompts::Kind::Information);
        }
        EXPECT_EQ(b.ws.link.modo(), Modo::Ocioso);
        EXPECT_EQ(b.ws.link.estado(), EstadoLink::NaoConectado);
    }
}

// ---- Every fault of the controller on each answer of each command ----

// A command with the commands whose answers it waits for, how it is set up, what it shows on
// success and what the controller must hold for that success to be true.
struct Scenario {
    const char* name;
    // The codes whose answers the command waits for, each faulted in turn.
    std::vector<int> commands;
    // Whether the procedure resends after the first time-out.
    bool resends;
    std::function<void(Bench&)> prepare; // connected (unless connecting is the command)
    std::function<Comando(Bench&)> start;
    std::function<bool(const Bench&)> shown;
    std::function<bool(const Bench&)> tookEffect;
};

// True if any answer the controller wrote contains the frame's hex.
bool answeredWith(const Bench& b, const Bytes& frame) {
    for (const auto& line : b.answered) {
        if (line.find(hex(frame)) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Runs the controller through answerTo, off the link, so stop finds it running.
void runController(Bench& b) {
    comm::FrameEvent e;
    e.frame = frameOf(17);
    ASSERT_TRUE(b.sim.answerTo(e));
}

const DateTime kSetTime{2026, 3, 9, 14, 15, 16, 1};

// The controller holds exactly what erase sends: its header, the one EP line and the default page,
// and it is stopped.
bool erasedImage(const Bench& b) {
    const auto erase = comm::quadrosApagamento(b.ws, b.clock);
    const auto& page = hmi::defaultPageRecord();
    return b.sim.state().header == comm::DadosCabecalho(erase.header) &&
           b.sim.state().lines ==
               std::vector<Bytes>{compiler::GeraCodigo("EP", b.ws.operands.map)} &&
           b.sim.state().pages == std::vector<Bytes>{Bytes(page.begin(), page.end())} &&
           !b.sim.state().running;
}

std::vector<Scenario> scenarios() {
    return {
        {"connect",
         {1},
         false,
         nullptr,
         [](Bench& b) { return comm::TbConectarClick(b.ws, b.prompts); },
         [](const Bench& b) { return b.ws.link.estado() == EstadoLink::Conectado; },
         [](const Bench& b) { return answeredWith(b, frameOf(2)); }},
        {"run",
         {35, 17},
         true,
         nullptr,
         [](Bench& b) {
             b.prompts.queueAnswer(Answer::Yes);
             return comm::TbRunClick(b.ws, b.prompts);
         },
         [](const Bench& b) {
             return comm::painelControlador(b.ws) == "Run" && b.ws.linkView.completed == Modo::Run;
         },
         [](const Bench& b) { return b.sim.state().running; }},
        {"stop",
         {19},
         false,
         runController,
         [](Bench& b) { return comm::TbStopClick(b.ws, b.prompts); },
         [](const Bench& b) {
             return comm::painelControlador(b.ws) == "Stop" &&
                    b.ws.linkView.completed == Modo::Stop;
         },
         [](const Bench& b) { return !b.sim.state().running; }},
        {"clock",
         {37},
         false,
         nullptr,
         [](Bench& b) { return comm::EnviaRelogio(b.ws, b.prompts, kSetTime); },
         [](const Bench& b) { return b.ws.linkView.completed == Modo::Relogio; },
         [](const Bench& b) {
             // The stored clock must equal the data of a 37 frame: the frame without its first six
             // and last two bytes.
             const Bytes sent = frameOf(37, Bytes{16, 15, 14, 2, 9, 3, 0x07, 0xEA});
             return b.sim.state().clock &&
                    Bytes(b.sim.state().clock->begin(), b.sim.state().clock->end()) ==
                        Bytes(sent.begin() + 6, sent.end() - 2);
         }},
        {"erase",
         {5, 39, 7, 25, 27, 29},
         false,
         [](Bench& b) {
             // Holds another program and runs it, so erase has something to replace and to stop.
             b.holdProgram(downloadedHeader(1));
             runController(b);
         },
         [](Bench& b) {
             b.prompts.queueAnswer(Answer::Yes);
             return comm::miApagaMemoria(b.ws, b.prompts);
         },
         [](const Bench& b) { return b.ws.linkView.completed == Modo::Apaga; },
         erasedImage},
        {"compare",
         {35},
         false,
         [](Bench& b) { b.holdProgram(downloadedHeader(1)); },
         [](Bench& b) { return comm::miCompara(b.ws, b.prompts); },
         [](const Bench& b) {
             return b.ws.linkView.compareResult == comm::kMsgSameProgram &&
                    b.prompts.texts().back() == b.text(comm::kMsgSameProgram);
         },
         [](const Bench& b) {
             // Compare only reads, so the held header stays.
             return b.sim.state().header == comm::DadosCabecalho(downloadedHeader(1));
         }},
    };
}

class FaultMatrix : public testing::TestWithParam<Scenario> {};

TEST_P(FaultMatrix, EveryFaultOnEachAnswer) {
    const Scenario& sc = GetParam();
    const char* kinds[] = {"silence", "lost-answer", "bad-checksum", "bad-end",  "wrong-code",
                           "chunks",  "garbage",     "twice",        "oversize", "late"};
    // Each command the scenario waits on, each fault kind, once (1) or on every occurrence (0).
    for (const int command : sc.commands) {
        for (const char* kind : kinds) {
            for (const char* count : {"1", "0"}) {
                const std::string fault =
                    std::string(kind) + ":" + std::to_string(command) + "*" + count;
                SCOPED_TRACE(fault);
                Bench b;
                // A history with download 1, so compare can find the held program.
                b.openProject({downloadedHeader(1)});
                // Connect is itself the command under test, so it starts unconnected.
                if (std::string(sc.name) != "connect") {
                    b.connect();
                }
                if (sc.prepare) {
                    sc.prepare(b);
                }
                // Taken before the command so any change it makes to the files shows.
                const auto history = b.historyBytes();
                const auto file = b.projectBytes();
                const auto text = b.projectText();
                // Added only now, so connecting and preparing run without the fault.
                b.sim.addFault(*parseFault(fault));
                ASSERT_EQ(sc.start(b), Comando::Iniciado);
                // 3.2 s is past both time-outs of every step.
                b.wait(3200);

                EXPECT_EQ(b.ws.link.modo(), Modo::Ocioso);
                EXPECT_EQ(b.ws.session.mode, CommMode::Idle);
                EXPECT_EQ(b.ws.link.procedimento(), nullptr);
                EXPECT_FALSE(b.ws.linkView.eraseWindow);
                // Success is judged by what the environment shows; tookEffect then checks that the
                // controller agrees.
                const bool success = sc.shown(b);
                const auto texts = b.prompts.texts();
                auto showed = [&](int n) {
                    return std::find(texts.begin(), texts.end(), b.text(n)) != texts.end();
                };
                if (success) {
                    EXPECT_TRUE(sc.tookEffect(b));
                    EXPECT_EQ(b.ws.link.estado(), EstadoLink::Conectado);
                    EXPECT_EQ(comm::painelStatus(b.ws), "Status = Online");
                    EXPECT_FALSE(showed(comm::kMsgNoAnswer));
                } else {
                    EXPECT_TRUE(showed(comm::kMsgNoAnswer));
                    EXPECT_EQ(b.ws.link.estado(), EstadoLink::NaoConectado);
                    EXPECT_EQ(comm::painelStatus(b.ws), "Status = Offline");
                    EXPECT_FALSE(b.ws.linkView.completed);
                }
                EXPECT_FALSE(showed(comm::kMsgOtherProgram)); // never a wrong verdict
                EXPECT_EQ(b.historyBytes(), history);
                EXPECT_EQ(b.projectBytes(), file);
                EXPECT_EQ(b.projectText(), text);

                const std::string k = kind;
                // Faults that only delay, split, repeat or wrap the answer.
                const bool harmless = k == "chunks" || k == "garbage" || k == "twice" ||
                                      k == "oversize" || k == "late";
                // Success exactly when an answer gets through: a harmless fault, or a single fault
                // met by a resend.
                if (harmless || (sc.resends && std::string(count) == "1")) {
                    EXPECT_TRUE(success);
                } else {
                    EXPECT_FALSE(success);
                }
            }
        }
    }
}

// Each instance is named by the scenario's name field.
INSTANTIATE_TEST_SUITE_P(Procedures, FaultMatrix, testing::ValuesIn(scenarios()),
                         [](const testing::TestParamInfo<Scenario>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace velmora::plcsim

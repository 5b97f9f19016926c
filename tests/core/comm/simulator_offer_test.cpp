// The offer to start the virtual controller when simulator mode's connect gets no answer:
// made only then, with the exchange folder; Yes starts the program found beside ours or on
// the PATH; a program that is nowhere or does not start gives an error box.
#include "core/comm/simulator_offer.h"

#include "core/comm/file_exchange_link.h"
#include "core/comm/in_process_link.h"
#include "core/comm/procedures.h"
#include "core/lang/language_file.h"
#include "core/lang/message_args.h"
#include "core/workspace.h"

#include "support/manual_timers.h"
#include "support/scripted_prompts.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace velmora::comm {
namespace {

using Answer = Prompts::Answer;

// Records what it was asked to start; starts nothing.
class RecordingProcess final : public Process {
public:
    // succeeds is what every start reports, and started records each request in order with its
    // program and arguments.
    bool succeeds = true;
    std::vector<std::pair<std::string, std::vector<std::string>>> started;
    bool startDetached(const std::string& program,
                       const std::vector<std::string>& arguments) override {
        started.emplace_back(program, arguments);
        return succeeds;
    }
};

// Creates the folder first and then a regular file named like the simulator program. Its content
// is never run, because RecordingProcess starts nothing.
void makeProgram(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / kSimulatorProgram) << "#!/bin/sh\n";
}

TEST(SimulatorProgram, BesideOursFirstThenThePathInOrder) {
    test::TempFolder t("velmora-offer");
    const auto own = t.path() / "bin", a = t.path() / "a", b = t.path() / "b";
    makeProgram(a);
    makeProgram(b);
    std::filesystem::create_directories(own);
    // The search path holds a folder that does not exist, an empty entry, then a and b. a is found
    // because it comes before b, and once the program also sits in own, own wins over the whole
    // path.
    const std::string path = (t.path() / "none").string() + "::" + a.string() + ":" + b.string();
    EXPECT_EQ(findSimulatorProgram(own, path), a / kSimulatorProgram);
    makeProgram(own);
    EXPECT_EQ(findSimulatorProgram(own, path), own / kSimulatorProgram);
    EXPECT_EQ(findSimulatorProgram(t.path() / "none", ""), std::nullopt);
    // An empty entry is not taken as the current folder, nor a folder named like the program.
    std::filesystem::create_directories(t.path() / "c" / kSimulatorProgram);
    // The empty first entry does not lead to a search of the current folder, and c holds only a
    // directory with the program's name, so nothing is found.
    EXPECT_EQ(findSimulatorProgram({}, ":" + (t.path() / "c").string()), std::nullopt);
}

struct Bench {
    test::TempFolder folder{"velmora-offer"};
    test::ManualTimers commTimers, linkTimers;
    std::unique_ptr<Link> link; // outlives the workspace, which lets go of it
    Workspace ws;
    test::ScriptedPrompts prompts;
    RecordingProcess process;
    std::filesystem::path own, path;

    explicit Bench(const std::string& porta) {
        EXPECT_TRUE(CarregaIdiomas(std::string(VELMORA_DATA_DIR) + "/ConfigIdiomas.txt",
                                   ws.language.table));
        ws.language.current = 1; // English
        ws.settings.porta = porta;
        ws.settings.pastaSimulador = (folder.path() / "troca").string();
        std::filesystem::create_directories(ws.settings.pastaSimulador);
        own = folder.path() / "bin";
        path = folder.path() / "path";
        // Either link leaves the connect unanswered. In simulator mode nobody reads the exchange
        // folder, and for a named port the in-process link has nothing on its other end.
        if (porta == kPortaSimulador) {
            // Nobody on the other side of the exchange folder.
            link = std::make_unique<FileExchangeLink>(ws.settings.pastaSimulador, linkTimers);
        } else {
            link = std::make_unique<InProcessLink>(linkTimers); // a port with nothing on it
        }
        EXPECT_TRUE(link->open());
        ws.comm.setTimers(&commTimers);
        ws.comm.setLink(link.get());
        ligaProcedimentos(ws, prompts);
        // The offer is given the bench's own folder and path string, so the search looks only
        // inside the temporary folder.
        ligaOfertaSimulador(ws, process, own, path.string());
    }
    void connectUnanswered() {
        ASSERT_EQ(TbConectarClick(ws, prompts), Comando::Iniciado);
        // A thousand steps of 10, moving the link's timers before the comm timers at each step,
        // give the connect time to give up. The state check below confirms that it did.
        for (int t = 0; t < 10000; t += 10) {
            linkTimers.advance(10);
            commTimers.advance(10);
        }
        ASSERT_EQ(ws.link.estado(), EstadoLink::NaoConectado);
    }
};

struct OfferCase {
    const char* name;
    bool beside, onPath, startSucceeds;
    Answer answer;
    bool started;
    // The box is built from this message id with the program's path, or with the bare program name
    // when it was not found.
    int lastBox; // the message after the offer; 0: none
};

class SimulatorOffer : public ::testing::TestWithParam<OfferCase> {};

TEST_P(SimulatorOffer, FollowsTheAnswerAndWhereTheProgramIs) {
    const auto& c = GetParam();
    Bench b{std::string(kPortaSimulador)};
    if (c.beside) {
        makeProgram(b.own);
    }
    if (c.onPath) {
        makeProgram(b.path);
    }
    b.process.succeeds = c.startSucceeds;
    b.prompts.queueAnswer(c.answer);
    b.connectUnanswered();
    const std::string folder = b.ws.settings.pastaSimulador;
    std::vector<std::string> expected{b.ws.language.text(kMsgNoAnswer),
                                      b.ws.language.text(msg::kPanelOffer, folder)};
    // When the program is in both places, the copy beside ours is the one expected, because own is
    // searched first.
    const auto program = (c.beside ? b.own : b.path) / kSimulatorProgram;
    if (c.lastBox != 0) {
        // A found program is named by its full path, while one that is nowhere is named by
        // kSimulatorProgram alone.
        expected.push_back(b.ws.language.text(
            c.lastBox, c.beside || c.onPath ? program.string() : std::string(kSimulatorProgram)));
    }
    EXPECT_EQ(b.prompts.texts(), expected);
    ASSERT_GE(b.prompts.shown.size(), 2U);
    EXPECT_EQ(b.prompts.shown[1].buttons, Prompts::Buttons::YesNo);
    EXPECT_NE(expected[1].find(folder), std::string::npos) << expected[1];
    // A start is requested only after Yes and only when the program was found. It gets the panel
    // flag and the exchange folder as arguments.
    if (c.answer == Answer::Yes && (c.beside || c.onPath)) {
        ASSERT_EQ(b.process.started.size(), 1U);
        EXPECT_EQ(b.process.started[0].first, program.string());
        EXPECT_EQ(b.process.started[0].second,
                  (std::vector<std::string>{"--panel", "--exchange", folder}));
    } else {
        EXPECT_TRUE(b.process.started.empty());
    }
    // The case's started value holds only when a start was requested and that start reported
    // success.
    EXPECT_EQ(!b.process.started.empty() && c.startSucceeds, c.started);
    EXPECT_EQ(b.prompts.unexpectedQuestions, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimulatorOffer,
    ::testing::Values(
        OfferCase{"YesBeside", true, true, true, Answer::Yes, true, 0},
        OfferCase{"YesOnPath", false, true, true, Answer::Yes, true, 0},
        OfferCase{"No", true, true, true, Answer::No, false, 0},
        OfferCase{"Nowhere", false, false, true, Answer::Yes, false, msg::kPanelNotStarted},
        OfferCase{"StartFails", true, false, false, Answer::Yes, false, msg::kPanelNotStarted}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SimulatorOffer, NotMadeOnASerialPortNorForOtherTimeOuts) {
    // A port: the time-out's box alone.
    Bench port("/dev/ttyS0");
    // The program sits beside ours, so the only reason for no offer is that a serial port is
    // chosen.
    makeProgram(port.own);
    port.connectUnanswered();
    EXPECT_EQ(port.prompts.texts(), std::vector<std::string>{port.ws.language.text(kMsgNoAnswer)});
    EXPECT_TRUE(port.process.started.empty());

    // Simulator mode, a Stop sent while not connected and left unanswered: not a connect.
    Bench sim{std::string(kPortaSimulador)};
    makeProgram(sim.own);
    // In simulator mode, a Stop sent while not connected also times out. It is not a connect, so
    // only the time-out box appears and nothing is offered.
    ASSERT_EQ(TbStopClick(sim.ws, sim.prompts), Comando::Iniciado);
    for (int t = 0; t < 10000; t += 10) {
        sim.linkTimers.advance(10);
        sim.commTimers.advance(10);
    }
    EXPECT_EQ(sim.prompts.texts(), std::vector<std::string>{sim.ws.language.text(kMsgNoAnswer)});
    EXPECT_TRUE(sim.process.started.empty());
}

} // namespace
} // namespace velmora::comm

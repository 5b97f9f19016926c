// velmora-cli send against the virtual controller: in the same process through an exchange
// folder, and as its own program over a pseudo-terminal and over a socat pty pair.
#include "run_cli.h"
#include "support/cli_process.h"

#include "adapters/qt_timers.h"
#include "adapters/serial_link.h"
#include "core/comm/file_exchange_link.h"
#include "plcsim/virtual_controller.h"

#include "support/temp_folder.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace velmora::cli::test {
namespace {

namespace fs = std::filesystem;
using velmora::test::application;
using velmora::test::waitFor;

// Raw bytes of a trace file; a file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The virtual controller on the other side of an exchange folder, in this process.
struct InProcessController {
    // Members are built in declaration order: the folder exists before link uses its path, and
    // link before sim, which is handed it. Destruction runs the other way, so sim goes before link
    // and the folder.
    velmora::test::TempFolder dir{"velmora-send"};
    adapters::QtTimers linkTimers, simTimers;
    comm::FileExchangeLink link{dir.path(), linkTimers, comm::FileExchangeLink::Side::Controller,
                                10};
    plcsim::VirtualController sim{link, simTimers};
    // The controller side must open the exchange folder before any send; a failure is reported,
    // but the test goes on.
    InProcessController() {
        application();
        EXPECT_TRUE(link.open());
    }
    // Puts the command name first and points both the exchange and the start-up folder at this
    // controller's folder, so the CLI reaches this sim and reads its settings from there.
    Run send(std::vector<std::string> args) {
        args.insert(args.begin(), "send");
        for (const std::string& a : {std::string("--exchange"), dir.path().string(),
                                     std::string("--home"), dir.path().string()}) {
            args.push_back(a);
        }
        return run(args);
    }
};

TEST(SendCommand, AnsweredThroughAnExchangeFolder) {
    InProcessController c;
    const auto trace = c.dir.path() / "trace.txt";
    auto r = c.send({"1", "00", "--trace", trace.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    // Command 1 with data 00 is answered by command 2 with data 00; the trace shows the sent frame
    // after > and the received one after <.
    EXPECT_EQ(r.out, "frame\t2\t00\n");
    EXPECT_EQ(readFile(trace), "> 63 00 01 00 02 01 00 01 15\n< 63 00 01 00 02 02 00 02 15\n");
    r = c.send({"91"});
    // Command 91 with no data gets a 92 answer carrying sixteen data bytes, printed in hex.
    EXPECT_EQ(r.out, "frame\t92\t5A 54 36 34 30 20 20 20 20 20 20 20 20 20 20 20\n");
}

TEST(SendCommand, TheExchangeFolderSettingIsUsedWithoutTheOption) {
    InProcessController c;
    velmora::test::TempFolder home{"velmora-send-home"};
    {
        // The settings file in the start-up folder picks the simulator port and its folder, in
        // \r\n lines; the inner block closes the file before the CLI reads it.
        std::ofstream cfg(home.path() / "configvlm.cfg", std::ios::binary);
        cfg << "PORTA DE COM = SIMULADOR\r\nPASTA SIMULADOR = " << c.dir.path().string() << "\r\n";
    }
    // With no --exchange and no --port, the folder can come only from configvlm.cfg.
    const auto r = run({"send", "1", "--home", home.path().string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "frame\t2\t00\n");
}

TEST(SendCommand, ABadAnswerIsResentAndTheNextOneTaken) {
    InProcessController c;
    // The fault corrupts the first answer: its trace line differs from the good one only in the
    // byte before 15 (FB instead of 04). The CLI logs error 281 and time-out 1, sends the same
    // request again, and prints the second, good answer.
    c.sim.addFault(*plcsim::parseFault("bad-checksum"));
    const auto trace = c.dir.path() / "trace.txt";
    const auto r = c.send({"3", "--trace", trace.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "frame\t4\t00\n");
    EXPECT_EQ(readFile(trace), "> 63 00 01 00 02 03 00 03 15\n< 63 00 01 00 02 04 00 FB 15\n"
                               "! error\t281\n! time-out 1\n> 63 00 01 00 02 03 00 03 15\n"
                               "< 63 00 01 00 02 04 00 04 15\n");
}

TEST(SendCommand, NoAnswerExitsThreeAfterTheSecondTimeOut) {
    InProcessController c;
    // With the controller silent, the CLI waits twice, exits 3 with "no answer" on stderr and
    // prints nothing; at least 1.9 s must pass before it gives up.
    c.sim.addFault(*plcsim::parseFault("silence*0"));
    const auto start = std::chrono::steady_clock::now();
    const auto r = c.send({"1"});
    EXPECT_EQ(r.status, 3);
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find("no answer"), std::string::npos);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1900));
}

TEST(SendCommand, ALinkThatCannotOpenOrBadArgumentsFail) {
    application();
    velmora::test::TempFolder home;
    // A port that cannot be opened gives 3. The other cases are argument errors with 2: no port
    // chosen in an empty home, a pacing of 5 on the SIMULADOR port, and a command written as x.
    EXPECT_EQ(
        run({"send", "1", "--port", "/nonexistent/tty", "--home", home.path().string()}).status, 3);
    EXPECT_EQ(run({"send", "1", "--home", home.path().string()}).status, 2); // no port chosen
    EXPECT_EQ(run({"send", "1", "--pacing", "5", "--port", "SIMULADOR"}).status, 2);
    EXPECT_EQ(run({"send", "x", "--port", "SIMULADOR"}).status, 2);
}

// The virtual controller as its own program.
struct Program {
    QProcess process;
    // Starts the executable named by VELMORA_PLCSIM; the destructor kills it and waits, so it also
    // ends when an ASSERT leaves the test early.
    explicit Program(const QStringList& args) {
        process.start(VELMORA_PLCSIM, args);
        EXPECT_TRUE(process.waitForStarted(5000));
    }
    ~Program() {
        process.kill();
        process.waitForFinished(5000);
    }
};

TEST(SendCommand, AnsweredOverThePseudoTerminalOfTheVirtualController) {
    application();
    velmora::test::TempFolder home;
    Program sim({"--pty"});
    // With --pty, the controller's first stdout line is the path of its pseudo-terminal, used
    // below as --port.
    ASSERT_TRUE(sim.process.waitForReadyRead(5000));
    const std::string pty = sim.process.readLine().trimmed().toStdString();
    ASSERT_FALSE(pty.empty());
    const auto r =
        run({"send", "1", "00", "--port", pty, "--pacing", "2", "--home", home.path().string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "frame\t2\t00\n");
}

TEST(SendCommand, AnsweredOverASocatPtyPairWithFaultsOnTheWire) {
    application();
    velmora::test::TempFolder dir;
    const auto a = dir.path() / "a", b = dir.path() / "b";
    QProcess socat;
    socat.start("socat", {QString::fromStdString("pty,raw,echo=0,link=" + a.string()),
                          QString::fromStdString("pty,raw,echo=0,link=" + b.string())});
    ASSERT_TRUE(socat.waitForStarted(5000));
    ASSERT_TRUE(waitFor(a) && waitFor(b));
    const auto simTrace = dir.path() / "sim.txt";
    {
        // The controller sits on end b with two faults and its own trace; the 300 ms sleep gives
        // it time to open the port before the CLI writes to a.
        Program sim({"--port", QString::fromStdString(b.string()), "--fault", "twice:1", "--fault",
                     "chunks:3", "--trace", QString::fromStdString(simTrace.string())});
        QThread::msleep(300);
        const auto trace = dir.path() / "cli.txt";
        auto r = run({"send", "1", "00", "--port", a.string(), "--trace", trace.string(), "--home",
                      dir.path().string()});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "frame\t2\t00\n");
        // Only the first 58 characters are fixed: two trace lines of 28 characters plus a newline
        // each, the request and its answer. Whatever the faults add after them is left free.
        EXPECT_EQ(readFile(trace).substr(0, 58),
                  "> 63 00 01 00 02 01 00 01 15\n< 63 00 01 00 02 02 00 02 15\n");
        // A second command on the same port gets its own answer, so the repeated first answer was
        // not taken for it.
        r = run({"send", "3", "--port", a.string(), "--home", dir.path().string()});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "frame\t4\t00\n");
    }
    // Read after the block, so the controller has been killed and has finished. Its trace shows
    // the answer to command 1 sent twice on one line and command 3 answered once.
    EXPECT_EQ(readFile(simTrace), "< 63 00 01 00 02 01 00 01 15\n"
                                  "> 63 00 01 00 02 02 00 02 15 63 00 01 00 02 02 00 02 15\n"
                                  "< 63 00 01 00 02 03 00 03 15\n"
                                  "> 63 00 01 00 02 04 00 04 15\n");
    socat.kill();
    socat.waitForFinished(5000);
}

TEST(SerialPacing, CountsBecomeHalfNanosecondsTripledAfterEveryTenthByte) {
    struct Case {
        std::int32_t count;
        std::size_t byte;
        std::int64_t ns;
    };
    // Count 200000 at byte 1 gives half, 100000 ns; at byte 10 this is tripled to 300000. 1400000
    // at byte 9 stays 700000 and is tripled at byte 20 to 2100000. 2000000 gives the same 700000
    // as 1400000, and negative or zero counts give 0.
    const std::vector<Case> cases = {
        {200000, 1, 100000},
        {200000, 10, 300000},
        {1400000, 9, 700000},
        {1400000, 20, 2100000},
        {2000000, 1, 700000},
        {-5, 10, 0},
        {0, 3, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(adapters::pacingNanoseconds(c.count, c.byte), c.ns) << c.count << " " << c.byte;
    }
}

} // namespace
} // namespace velmora::cli::test

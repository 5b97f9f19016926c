// velmora-cli connect, run, stop, clock, erase and compare against the virtual controller: in
// this process through an exchange folder, and as its own program over an exchange folder and
// over a socat pty pair; the dry runs and the exit statuses.
#include "run_cli.h"
#include "support/cli_process.h"

#include "adapters/qt_timers.h"
#include "core/comm/cabecalho.h"
#include "core/comm/file_exchange_link.h"
#include "core/comm/frame.h"
#include "core/compiler/code_generator.h"
#include "core/hmi/hmi_image.h"
#include "core/lang/language_file.h"
#include "core/project/historico.h"
#include "core/seams/clock.h"
#include "core/text/cp1252.h"
#include "plcsim/virtual_controller.h"

#include "support/temp_folder.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace velmora::cli::test {
namespace {

namespace fs = std::filesystem;
using velmora::test::application;
using velmora::test::waitFor;

// Reads the whole file as bytes. A file that cannot be opened reads as empty.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Splits on newlines, dropping the empty piece after a final newline.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

// Message n of the shipped table, as the command line prints it.
std::string message(int n) {
    // Loaded once, on the first call. A failed load fails that first test through EXPECT_TRUE.
    // Language 0 is used, and the text is turned from CP1252 to UTF-8 to match stdout.
    static const LanguageTable table = [] {
        LanguageTable t;
        EXPECT_TRUE(CarregaIdiomas(std::string(VELMORA_DATA_DIR) + "/ConfigIdiomas.txt", t));
        return t;
    }();
    return text::cp1252ToUtf8(TextoMensagem(table, 0, n));
}

// The codes (hex) of the frames of a trace's "< " lines.
std::vector<std::string> codesReceived(const std::string& trace) {
    std::vector<std::string> out;
    for (const auto& l : linesOf(trace)) {
        // A received line reads "< 63 00 01 00 LL CC ...". Two prefix characters plus four pairs
        // of three make 14, and the length pair adds 3, so CC sits at 17 and 18. The size check
        // keeps substr inside the line.
        if (l.rfind("< ", 0) == 0 && l.size() > 18) {
            out.push_back(l.substr(17, 2));
        }
    }
    return out;
}

// The virtual controller on the other side of an exchange folder, in this process, and a
// project in that folder.
struct InProcessController {
    velmora::test::TempFolder dir{"velmora-link-cli"};
    adapters::QtTimers linkTimers, simTimers;
    // The link takes the controller side of the exchange folder, and each CLI run connects to it
    // with --exchange.
    comm::FileExchangeLink link{dir.path(), linkTimers, comm::FileExchangeLink::Side::Controller,
                                10};
    plcsim::VirtualController sim{link, simTimers};
    std::vector<std::string> received;
    InProcessController() {
        application();
        EXPECT_TRUE(link.open());
        // Records the code of each frame the controller receives, read the same way codesReceived
        // reads a trace file.
        sim.trace = [this](const std::string& l) {
            if (l.rfind("< ", 0) == 0 && l.size() > 18) {
                received.push_back(l.substr(17, 2));
            }
        };
    }
    fs::path project() {
        const fs::path p = dir.path() / "linha.vlp";
        if (!fs::exists(p)) {
            // Created once through the new command with the shipped data; later calls reuse the
            // file.
            EXPECT_EQ(run(withShippedData({"new", p.string()}, dir.path())).status, 0);
        }
        return p;
    }
    // A command, then 100 ms for this controller to take in what it left (the last command 3).
    Run cli(std::vector<std::string> args) {
        // --exchange goes after the command's own arguments.
        args.insert(args.end(), {"--exchange", dir.path().string()});
        Run r = run(withShippedData(args, dir.path()));
        QEventLoop settle;
        QTimer::singleShot(100, &settle, &QEventLoop::quit);
        settle.exec();
        return r;
    }
    // The controller made to hold a header: as if a download had sent it.
    void hold(const comm::TCabecalho& h) {
        const auto data = comm::DadosCabecalho(h);
        // Code 5, then code 39 with the 64 header bytes. 39 is 0x27, the code erase uses for its
        // header. The controller answers these directly, not through the link.
        for (const Bytes& f :
             {*comm::MontaQuadro(5), *comm::MontaQuadro(39, Bytes(data.begin(), data.end()))}) {
            comm::FrameEvent e;
            e.frame = f;
            ASSERT_TRUE(sim.answerTo(e));
        }
    }
};

// A header for one HMI record. Its time, date, sizes and checksums are fixed so that compare can
// match them against a recorded copy.
comm::TCabecalho someDownload() {
    comm::TCabecalho h;
    h.hours = 8;
    h.minutes = 20;
    h.day = 5;
    h.month = 5;
    h.year = 2026;
    h.programSize = 24;
    h.programChecksum = 0x3C;
    h.hmiSize = hmi::kRecordSize;
    h.hmiChecksum = 0x11;
    return h;
}

TEST(LinkCommands, ConnectRunStopAndClockThroughAnExchangeFolder) {
    InProcessController c;
    auto r = c.cli({"connect"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Connect sends code 01 and then 03 as it closes.
    EXPECT_EQ(r.out, "Status = Online\n");
    EXPECT_EQ(c.received, (std::vector<std::string>{"01", "03"}));

    c.received.clear();
    const auto trace = c.dir.path() / "run.txt";
    r = c.cli({"run", "--yes", "--trace", trace.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Run\n");
    EXPECT_TRUE(c.sim.state().running);
    // Run sends 23 and 11 between connecting and closing. The last frame its trace shows as
    // received has code 12.
    EXPECT_EQ(c.received, (std::vector<std::string>{"01", "23", "11", "03"}));
    EXPECT_EQ(codesReceived(readFile(trace)).back(), "12");

    c.received.clear();
    r = c.cli({"stop"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Stop\n");
    EXPECT_FALSE(c.sim.state().running);
    EXPECT_EQ(c.received, (std::vector<std::string>{"01", "13", "03"}));

    r = c.cli({"clock", "--time", "2009-12-31 23:59:58"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    ASSERT_TRUE(c.sim.state().clock);
    // The bytes are seconds 0x3A = 58, minutes 0x3B = 59 and hours 0x17 = 23. After byte 3 come
    // day 0x1F = 31, month 0x0C = 12 and year 0x07D9 = 2009, high byte first.
    EXPECT_EQ(comm::hexPairs(*c.sim.state().clock), "3A 3B 17 05 1F 0C 07 D9");
}

TEST(LinkCommands, ClockWithoutTimeSendsNow) {
    InProcessController c;
    const velmora::DateTime before = SystemClock().now();
    const auto r = c.cli({"clock"});
    EXPECT_EQ(r.status, 0) << r.err;
    const velmora::DateTime after = SystemClock().now();
    ASSERT_TRUE(c.sim.state().clock);
    const auto& k = *c.sim.state().clock;
    const int year = k[6] * 256 + k[7];
    // Each field may match either the time before or the time after the call, so the check holds
    // across a change of day, month or year.
    EXPECT_TRUE(year == before.year || year == after.year);
    EXPECT_TRUE(k[5] == before.month || k[5] == after.month);
    EXPECT_TRUE(k[4] == before.day || k[4] == after.day);
}

TEST(LinkCommands, RunAndEraseStopWithoutYes) {
    InProcessController c;
    const auto project = c.project();
    const plcsim::ControllerState fresh;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"run"}, std::vector<std::string>{"erase", project.string()}}) {
        SCOPED_TRACE(args[0]);
        c.received.clear();
        const auto r = c.cli(args);
        // Without --yes, both stop with status 1 after only connecting and closing. The controller
        // stays equal to a fresh ControllerState.
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("--yes"), std::string::npos);
        EXPECT_EQ(c.received, (std::vector<std::string>{"01", "03"}));
        EXPECT_EQ(c.sim.state(), fresh);
    }
}

TEST(LinkCommands, EraseSendsWhatItsDryRunPrints) {
    InProcessController c;
    const auto project = c.project();
    c.hold(someDownload());
    const std::vector<std::string> time = {"--time", "2026-01-02 03:04:05"};
    auto dry = run(
        withShippedData({"erase", project.string(), "--dry-run", time[0], time[1]}, c.dir.path()));
    ASSERT_EQ(dry.status, 0) << dry.err;
    const auto frames = linesOf(dry.out);
    ASSERT_EQ(frames.size(), 6u);
    // A frame is 63 00 01 00, then a length counting code and data, the code, the data, a checksum
    // XOR of code and data, and 0x15. Here that is length 2, code 05, data 00 and checksum 05.
    EXPECT_EQ(frames[0], "63 00 01 00 02 05 00 05 15");
    // Length 0x41 = 65 is code 0x27 plus 64 header bytes. The header starts with 05 04 03: the
    // seconds, minutes and hours of --time 03:04:05.
    EXPECT_EQ(frames[1].substr(0, 27), "63 00 01 00 41 27 05 04 03 ");
    // The checksum works out as 07 ^ FF ^ 00 = F8.
    EXPECT_EQ(frames[2], "63 00 01 00 03 07 FF 00 F8 15");
    EXPECT_EQ(frames[3], "63 00 01 00 02 19 00 19 15");
    const auto& page = hmi::defaultPageRecord();
    const auto pageFrame = hmi::framePage(page);
    EXPECT_EQ(frames[4], comm::hexPairs(pageFrame));
    EXPECT_EQ(frames[5], "63 00 01 00 02 1D 00 1D 15");
    EXPECT_TRUE(c.received.empty()); // a dry run opens nothing

    const auto trace = c.dir.path() / "erase.txt";
    const auto historyBefore = fs::exists(c.dir.path() / "linha.hdw");
    const auto fileBefore = readFile(project);
    const auto r =
        c.cli({"erase", project.string(), "--yes", time[0], time[1], "--trace", trace.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    std::vector<std::string> sent;
    for (const auto& l : linesOf(readFile(trace))) {
        if (l.rfind("> ", 0) == 0) {
            sent.push_back(l.substr(2));
        }
    }
    ASSERT_EQ(sent.size(), 8u); // connect, the six, disconnect
    // The frames sent between connecting and closing are exactly the dry run's six lines, in the
    // same order.
    EXPECT_EQ(std::vector<std::string>(sent.begin() + 1, sent.end() - 1), frames);
    // The controller holds exactly the erased image.
    const auto header = comm::parseHexPairs(frames[1]);
    ASSERT_TRUE(header);
    // The stored header is frame 1 without its six-byte head and without its checksum and end
    // byte.
    EXPECT_EQ(Bytes(c.sim.state().header.begin(), c.sim.state().header.end()),
              Bytes(header->begin() + 6, header->end() - 2));
    EXPECT_EQ(c.sim.state().lines, (std::vector<Bytes>{Bytes{0xFF, 0x00}}));
    EXPECT_EQ(c.sim.state().pages, (std::vector<Bytes>{Bytes(page.begin(), page.end())}));
    // Nothing recorded, the project untouched.
    EXPECT_EQ(fs::exists(c.dir.path() / "linha.hdw"), historyBefore);
    EXPECT_EQ(readFile(project), fileBefore);
}

TEST(LinkCommands, CompareTellsWhetherTheControllerHoldsARecordedDownload) {
    InProcessController c;
    const auto project = c.project();
    c.hold(someDownload());
    auto r = c.cli({"compare", project.string()});
    EXPECT_EQ(r.status, 1) << r.err;
    // With no history file, the held download is not recognised: status 1 and message 264.
    EXPECT_EQ(r.out, message(264) + "\n");
    // Recording the same header beside the project makes compare answer with message 263 and
    // status 0.
    ASSERT_TRUE(project::GravaHistorico(c.dir.path() / "linha.hdw", someDownload()));
    const auto fileBefore = readFile(project);
    r = c.cli({"compare", project.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, message(263) + "\n");
    EXPECT_EQ(readFile(project), fileBefore);
    // Reprogrammed by someone else: no longer the same.
    auto other = someDownload();
    other.programChecksum = 0x3D;
    c.hold(other);
    r = c.cli({"compare", project.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, message(264) + "\n");
}

TEST(LinkCommands, NoAnswerExitsThreeWithTheMessage) {
    InProcessController c;
    // With this fault the controller gives no answer to connect, so the command ends with status 3
    // and message 267 on stderr.
    c.sim.addFault(*plcsim::parseFault("silence:1*0"));
    const auto r = c.cli({"connect"});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(message(267)), std::string::npos);
}

TEST(LinkCommands, ANegativeOrFailedProcedureAfterConnecting) {
    InProcessController c;
    // 19 is 0x13, the code stop sends. Stop connects and then gets no answer.
    c.sim.addFault(*plcsim::parseFault("silence:19*0"));
    auto r = c.cli({"stop"});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(message(267)), std::string::npos);
    // A bad checksum once: the run resends and succeeds.
    c.sim.addFault(*plcsim::parseFault("bad-checksum:17"));
    r = c.cli({"run", "--yes"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Run\n");
    EXPECT_NE(r.err.find(message(281)), std::string::npos);
}

TEST(LinkCommands, DryRunsAndExitStatuses) {
    application();
    velmora::test::TempFolder home;
    const auto h = home.path();
    auto r = run(withShippedData({"clock", "--dry-run", "--time", "2009-12-31 23:59:58"}, h));
    EXPECT_EQ(r.status, 0);
    // Length 9 counts code 0x25 and the eight clock bytes. The checksum FB is the XOR of those
    // nine bytes.
    EXPECT_EQ(r.out, "63 00 01 00 09 25 3A 3B 17 05 1F 0C 07 D9 FB 15\n");
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    // Status 2 covers the usage and project cases, and 3 covers a port or exchange folder that
    // cannot be opened. Every case prints nothing on stdout and something on stderr.
    const std::vector<Case> cases = {
        {{"connect", "extra"}, 2},
        {{"run", "--port"}, 2},
        {{"stop", "--pacing", "9", "--port", "SIMULADOR"}, 2},
        {{"clock", "--time", "2009-13-01 00:00:00", "--dry-run"}, 2},
        {{"clock", "--time"}, 2},
        {{"erase"}, 2},
        {{"erase", "x.txt", "--dry-run"}, 2},
        {{"erase", (h / "missing.vlp").string(), "--dry-run"}, 2},
        {{"compare", (h / "missing.vlp").string(), "--port", "SIMULADOR"}, 2},
        {{"connect"}, 2}, // no port chosen
        {{"connect", "--port", "/nonexistent/tty"}, 3},
        {{"stop", "--port", "/nonexistent/tty"}, 3},
        {{"clock", "--exchange", (h / "no-such-folder").string()}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
        r = run(withShippedData(c.args, h));
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(r.err.empty());
    }
    r = run(withShippedData({"connect", "--port", "/nonexistent/tty"}, h));
    // The error names the port that could not be opened.
    EXPECT_NE(r.err.find("/nonexistent/tty"), std::string::npos);
}

// The virtual controller as its own program.
struct Program {
    QProcess process;
    explicit Program(const QStringList& args) {
        process.start(VELMORA_PLCSIM, args);
        EXPECT_TRUE(process.waitForStarted(5000));
    }
    ~Program() {
        // Killed and waited for on destruction, so the program does not outlive its test.
        process.kill();
        process.waitForFinished(5000);
    }
};

// Every command in turn against the program, `link` naming how to reach it; what it received
// is read from its trace.
void everyCommand(const std::vector<std::string>& link, const fs::path& dir,
                  const fs::path& simTrace) {
    const fs::path project = dir / "obra.vlp";
    // A new project in dir, used later by compare and erase.
    ASSERT_EQ(run(withShippedData({"new", project.string()}, dir)).status, 0);
    auto cli = [&](std::vector<std::string> args) {
        args.insert(args.end(), link.begin(), link.end());
        return run(withShippedData(args, dir));
    };
    auto r = cli({"connect"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Status = Online\n");
    r = cli({"run", "--yes"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Run\n");
    r = cli({"stop"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Stop\n");
    r = cli({"clock", "--time", "2009-12-31 23:59:58"});
    EXPECT_EQ(r.status, 0) << r.err;
    r = cli({"compare", project.string()});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, message(264) + "\n");
    r = cli({"erase", project.string(), "--yes"});
    EXPECT_EQ(r.status, 0) << r.err;
    const auto codes = codesReceived(readFile(simTrace));
    // The exchange form is told apart by its first argument.
    const bool simulator = link[0] == "--exchange";
    std::vector<std::string> expected;
    auto command = [&](std::initializer_list<const char*> middle) {
        expected.push_back("01");
        expected.insert(expected.end(), middle.begin(), middle.end());
        if (simulator) {
            expected.push_back("03"); // the port is closed first: 3 reaches only the simulator
        }
    };
    command({});
    command({"23", "11"});
    command({"13"});
    // Clock sends 25 and compare only 23. Erase sends the six codes of its dry-run frames.
    command({"25"});
    command({"23"});
    command({"05", "27", "07", "19", "1B", "1D"});
    EXPECT_EQ(codes, expected);
    // The clock frame must appear whole in the controller's trace: code 25, the eight clock bytes,
    // checksum FB and 15.
    EXPECT_NE(readFile(simTrace).find("25 3A 3B 17 05 1F 0C 07 D9 FB 15"), std::string::npos);
}

TEST(LinkCommands, EveryCommandAgainstTheProgramThroughAnExchangeFolder) {
    application();
    velmora::test::TempFolder dir;
    const auto trace = dir.path() / "sim.txt";
    Program sim({"--exchange", QString::fromStdString(dir.path().string()), "--trace",
                 QString::fromStdString(trace.string())});
    everyCommand({"--exchange", dir.path().string()}, dir.path(), trace);
}

TEST(LinkCommands, EveryCommandAgainstTheProgramOverASocatPtyPair) {
    application();
    velmora::test::TempFolder dir;
    const auto a = dir.path() / "a", b = dir.path() / "b";
    QProcess socat;
    // socat joins two pseudo-terminals linked at a and b. The controller uses b and the command
    // line uses a.
    socat.start("socat", {QString::fromStdString("pty,raw,echo=0,link=" + a.string()),
                          QString::fromStdString("pty,raw,echo=0,link=" + b.string())});
    ASSERT_TRUE(socat.waitForStarted(5000));
    // waitFor holds until both links exist, before the controller opens b.
    ASSERT_TRUE(waitFor(a) && waitFor(b));
    const auto trace = dir.path() / "sim.txt";
    {
        // The controller runs with a chunks fault, and every command must still pass.
        Program sim({"--port", QString::fromStdString(b.string()), "--fault", "chunks:35",
                     "--trace", QString::fromStdString(trace.string())});
        // Gives the controller 300 ms to open its port before the first command.
        QThread::msleep(300);
        everyCommand({"--port", a.string(), "--pacing", "0"}, dir.path(), trace);
    }
    // sim was destroyed at the end of the block above, so the controller is gone before socat is
    // killed.
    socat.kill();
    socat.waitForFinished(5000);
}

} // namespace
} // namespace velmora::cli::test

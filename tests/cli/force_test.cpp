// velmora-cli force: the 93 and 95 frames of the example projects (golden), the refusals with
// their exit statuses, and the exchange with the virtual controller in this process (through
// the exchange folder, after a download: every place falls on its instruction) and as its own
// program over a socat pty pair.
#include "run_cli.h"
#include "support/cli_process.h"

#include "adapters/qt_timers.h"
#include "core/comm/file_exchange_link.h"
#include "core/operands/memory_map.h"
#include "core/operands/operand_address.h"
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

// Reads the whole file byte for byte; a file that cannot be opened gives an empty string, so a
// missing golden shows up as a mismatch.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

fs::path example(const char* name) {
    return fs::path(VELMORA_DATA_DIR) / "examples" / name;
}

// Each case runs force with --frames, and its output is appended under a title line such as "==
// maquina.vlp %Q0.0=1". The concatenation of all cases is compared with one golden file, so any
// change in a frame shows in a single diff. The lowercase %q0.0 must be accepted.
TEST(Force, FramesOfTheExamples) {
    velmora::test::TempFolder home;
    const std::vector<std::vector<std::string>> cases = {
        {"maquina.vlp", "%Q0.0=1"},
        {"maquina.vlp", "%q0.0=1", "%MW20=300", "%MW31=65535", "%Q0.2=0"},
        {"maquina.vlp", "%MW20=5", "%Q0.0=1", "%MW20=7"}, // forced twice: one entry, 7
        {"maquina.vlp", "%I0.0=1"},                       // forced, but written nowhere
        {"maquina.vlp", "--clear"},
        {"temporizadores.vlp", "%Q0.0=1", "%Q0.1=1"},
        {"tabelas.vlp", "%M0=1"},
    };
    std::string out;
    for (const auto& c : cases) {
        std::vector<std::string> args = {"force", example(c[0].c_str()).string()};
        args.insert(args.end(), c.begin() + 1, c.end());
        args.push_back("--frames");
        const test::Run r = run(withShippedData(args, home.path()));
        EXPECT_EQ(r.status, 0) << r.err;
        // The title lists every element of the case, the project name included, so two cases on
        // the same project with different entries stay apart in the golden.
        std::string title = "==";
        for (const auto& a : c) {
            title += " " + a;
        }
        out += title + "\n" + r.out;
    }
    EXPECT_EQ(out, readText(fs::path(VELMORA_CLI_TEST_DIR) / "force_frames.golden"));
}

// Each refused entry follows the valid %Q0.1=1, and the whole command prints nothing with status
// 1: one bad entry stops the valid one too.
TEST(Force, RefusedEntriesExitOneWithTheReason) {
    velmora::test::TempFolder home;
    struct Case {
        std::string entry;
        std::string reason; // a part of the stderr line
    };
    // Ranges follow the operand kind: bits 0 to 1, bytes 0 to 255, and words 0 to 65535. %ML2 is
    // held to the same word range, and a negative number is refused as not a number.
    const Case cases[] = {
        {"%Q0.0=2", "de 0 a 1"},
        {"%MB2=256", "de 0 a 255"},
        {"%MW20=65536", "de 0 a 65535"},
        {"%MW20=99999", "de 0 a 65535"},
        {"%ML2=70000", "de 0 a 65535"},
        {"%MW20=x", "x n\xC3\xA3o \xC3\xA9 um n\xC3\xBAmero"},
        {"%MW20=-1", "-1 n\xC3\xA3o \xC3\xA9 um n\xC3\xBAmero"},
        {"%MW20=", " n\xC3\xA3o \xC3\xA9 um n\xC3\xBAmero"},
        {"%MW=1", "%MW n\xC3\xA3o tem endere\xC3\xA7o"},
        {"%I99.9=1", "%I99.9 n\xC3\xA3o tem endere\xC3\xA7o"},
        {"%T4=1", "%T4 n\xC3\xA3o tem endere\xC3\xA7o"},
        {"12=1", "12 n\xC3\xA3o tem endere\xC3\xA7o"},
    };
    for (const auto& c : cases) {
        const test::Run r = run(withShippedData(
            {"force", example("maquina.vlp").string(), "%Q0.1=1", c.entry, "--frames"},
            home.path()));
        EXPECT_EQ(r.status, 1) << c.entry;
        EXPECT_EQ(r.out, "") << c.entry;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.entry << ": " << r.err;
    }
}

TEST(Force, UsageErrorsExitTwo) {
    velmora::test::TempFolder home;
    const std::string p = example("maquina.vlp").string();
    const std::vector<std::vector<std::string>> usage = {
        {"force", p, "--frames"},                                   // nothing to force
        {"force", p, "%Q0.0=1", "--clear", "--frames"},             // both
        {"force", p, "%Q0.0", "--frames"},                          // no value
        {"force", p, "%Q0.0=1", "--frames", "--port", "/dev/null"}, // frames and a link
        {"force", p, "%Q0.0=1", "--frames", "--bogus"},
        {"force", "%Q0.0=1", "--frames"},                // no project
        {"force", "missing.vlp", "%Q0.0=1", "--frames"}, // no such project
    };
    for (const auto& args : usage) {
        const test::Run r = run(withShippedData(args, home.path()));
        // Every usage case has at least three elements, so args[2] is always in range for the
        // failure message.
        EXPECT_EQ(r.status, 2) << args[1] << " " << args[2];
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(r.err.empty());
    }
}

// The virtual controller runs in this process on the controller side of a file exchange in the
// test folder. Both CLI runs use that folder with --exchange, and the download has to come first
// so the forced places fall on instructions of the loaded program.
TEST(Force, TheExchangeWithTheVirtualControllerAfterADownload) {
    application();
    velmora::test::TempFolder dir;
    fs::copy_file(example("maquina.vlp"), dir.path() / "maquina.vlp");
    adapters::QtTimers linkTimers, simTimers;
    comm::FileExchangeLink link{dir.path(), linkTimers, comm::FileExchangeLink::Side::Controller,
                                10};
    plcsim::VirtualController sim{link, simTimers};
    ASSERT_TRUE(link.open());
    MemoryMap map;
    // The simulator needs the same shipped map as the CLI to turn the addresses it receives back
    // into operands.
    ASSERT_TRUE(LeMapaMemoria(map, fs::path(VELMORA_DATA_DIR) / "Enderecos.txt").ok);
    sim.values.setMap(map);
    const std::string project = (dir.path() / "maquina.vlp").string();
    const test::Run d = run(withShippedData(
        {"download", project, "--yes", "--exchange", dir.path().string()}, dir.path()));
    ASSERT_EQ(d.status, 0) << d.err;
    const test::Run r = run(withShippedData(
        {"force", project, "%Q0.0=1", "%MW20=300", "--exchange", dir.path().string()}, dir.path()));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Force enviado: 2 operandos, 2 pontos.\n");
    const auto q = resolveAddress(map, "%Q0.0").address;
    const auto w = resolveAddress(map, "%MW20").address;
    // The forces list holds address and value pairs in entry order; %MW20=300 arrives as the plain
    // value 300.
    EXPECT_EQ(sim.state().forces,
              (std::vector<std::pair<std::uint16_t, std::uint16_t>>{{q, 1}, {w, 300}}));
    EXPECT_EQ(sim.state().forcePlaces.size(), 2u);
    EXPECT_TRUE(sim.placeMismatches.empty());

    // --clear sends an empty list, which must empty both the forces and their places.
    const test::Run c = run(withShippedData(
        {"force", project, "--clear", "--exchange", dir.path().string()}, dir.path()));
    EXPECT_EQ(c.status, 0) << c.err;
    EXPECT_EQ(c.out, "Force enviado: 0 operandos, 0 pontos.\n");
    EXPECT_TRUE(sim.state().forces.empty());
    EXPECT_TRUE(sim.state().forcePlaces.empty());
}

// Runs the simulator as its own program on one end of a socat pty pair and the CLI on the other,
// then reads the simulator's --dump output after killing it.
TEST(Force, TheProgramOverASocatPtyPairHoldsTheList) {
    application();
    velmora::test::TempFolder dir;
    const auto a = dir.path() / "a", b = dir.path() / "b";
    QProcess socat;
    socat.start("socat", {QString::fromStdString("pty,raw,echo=0,link=" + a.string()),
                          QString::fromStdString("pty,raw,echo=0,link=" + b.string())});
    ASSERT_TRUE(socat.waitForStarted(5000));
    // waitFor waits until both socat links exist, before anything tries to open them.
    ASSERT_TRUE(waitFor(a) && waitFor(b));
    {
        // This scope ends the simulator before socat is killed below.
        QProcess sim;
        sim.start(VELMORA_PLCSIM, {"--port", QString::fromStdString(b.string()), "--dump"});
        ASSERT_TRUE(sim.waitForStarted(5000));
        // Gives the simulator time to open its port before the CLI sends; --pacing 0 then sends
        // without delays.
        QThread::msleep(300);
        const test::Run r =
            run(withShippedData({"force", example("maquina.vlp").string(), "%MW20=300", "--port",
                                 a.string(), "--pacing", "0"},
                                dir.path()));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "Force enviado: 1 operandos, 1 pontos.\n");
        // Gives the simulator time to handle the frame before it is killed; its standard output is
        // read only after it has finished.
        QThread::msleep(200);
        sim.kill();
        sim.waitForFinished(5000);
        const std::string dump = sim.readAllStandardOutput().toStdString();
        // The dump gives the forced word's address and its value in four hex digits: 300 is 012C.
        EXPECT_NE(dump.find("force\t0F68\t012C\n"), std::string::npos) << dump;
        EXPECT_NE(dump.find("place\t0F68\t"), std::string::npos) << dump;
    }
    socat.kill();
    socat.waitForFinished(5000);
}

} // namespace
} // namespace velmora::cli::test

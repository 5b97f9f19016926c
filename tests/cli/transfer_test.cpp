// velmora-cli download and upload against the virtual controller: in this process through an
// exchange folder, and as its own program over a socat pty pair. The controller ends up
// holding exactly the frames --dry-run prints, and the project read back compiles to the same
// code as the one sent.
#include "run_cli.h"
#include "support/cli_process.h"

#include "adapters/qt_timers.h"
#include "core/comm/file_exchange_link.h"
#include "core/comm/frame.h"
#include "core/comm/frame_parser.h"
#include "core/project/project_file.h"
#include "plcsim/virtual_controller.h"

#include "integration/transfer_bench.h"
#include "support/temp_folder.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace velmora::cli::test {
namespace {

namespace fs = std::filesystem;
using velmora::test::application;
using velmora::test::waitFor;

// A fixed --time, so the dry run and the real download build the same frames.
const std::string kTime = "2026-05-04 10:20:30";

std::string example(const char* name) {
    return std::string(VELMORA_DATA_DIR) + "/examples/" + name;
}

// A virtual controller on the Controller side of a file exchange link in a temp folder; the CLI
// reaches it by passing --exchange with the same folder. Members are built in declaration order,
// so dir exists before link uses its path and link exists before sim takes it.
struct InProcessController {
    velmora::test::TempFolder dir{"velmora-transfer"};
    adapters::QtTimers linkTimers, simTimers;
    comm::FileExchangeLink link{dir.path(), linkTimers, comm::FileExchangeLink::Side::Controller,
                                10};
    plcsim::VirtualController sim{link, simTimers};
    // application() runs before the link is opened.
    InProcessController() {
        application();
        EXPECT_TRUE(link.open());
    }
    // Appends --exchange and --home, both pointing at the controller's folder, after the test's
    // own arguments.
    test::Run cli(std::vector<std::string> args) {
        for (const std::string& a : {std::string("--exchange"), dir.path().string(),
                                     std::string("--home"), dir.path().string()}) {
            args.push_back(a);
        }
        return run(args);
    }
};

// The controller's state after it took the frames of a dry run, from a fresh controller.
plcsim::ControllerState stateOf(const std::string& dryRun) {
    // A line that does not parse, or gives fewer than 8 bytes, fails the test and is left out of
    // the replay.
    std::vector<Bytes> frames;
    std::istringstream in(dryRun);
    std::string line;
    while (std::getline(in, line)) {
        const auto frame = comm::parseHexPairs(line);
        EXPECT_TRUE(frame && frame->size() >= 8) << line;
        if (frame && frame->size() >= 8) {
            frames.push_back(*frame);
        }
    }
    return ::velmora::test::stateAfter(frames);
}

TEST(TransferCommands, DownloadThroughAnExchangeFolderHoldsTheDryRunFrames) {
    for (const char* name : {"tabelas.vlp", "temporizadores.vlp", "ihm.vlp", "maquina.vlp"}) {
        SCOPED_TRACE(name);
        InProcessController c;
        const auto project = c.dir.path() / name;
        fs::copy_file(example(name), project);
        // The dry run uses plain run with no exchange folder, and it must leave no
        // downloadHexa.txt behind; the real download below writes one.
        const test::Run dry = run({"download", project.string(), "--dry-run", "--time", kTime});
        ASSERT_EQ(dry.status, 0) << dry.err;
        EXPECT_EQ(c.dir.path() / name, project);
        EXPECT_FALSE(fs::exists(c.dir.path() / "downloadHexa.txt")); // nothing written
        const test::Run r = c.cli({"download", project.string(), "--yes", "--time", kTime});
        ASSERT_EQ(r.status, 0) << r.err;
        // The controller must end up with exactly the state that replaying the dry-run frames
        // produces.
        EXPECT_EQ(c.sim.state(), stateOf(dry.out));
        std::size_t frames = 0, codeBytes = 0;
        // For each dry-run frame, the lambda yields the byte at index 5 as the command and the
        // frame size minus 8 as the data size. Only command 7 frames add to codeBytes; for
        // example, a 40-byte command 7 frame adds 32.
        for (const auto& [code, data] : [&] {
                 std::vector<std::pair<int, std::size_t>> v;
                 std::istringstream in(dry.out);
                 std::string l;
                 while (std::getline(in, l)) {
                     const auto f = comm::parseHexPairs(l);
                     v.emplace_back((*f)[5], f->size() - 8);
                 }
                 return v;
             }()) {
            ++frames;
            codeBytes += code == 7 ? data : 0;
        }
        // The download's one-line summary must match the counts taken from the dry run.
        EXPECT_EQ(r.out, "sent " + std::to_string(frames) + " frames, " +
                             std::to_string(codeBytes) + " code bytes\n");
        EXPECT_TRUE(fs::exists(c.dir.path() / "downloadHexa.txt"));
    }
}

// Without --yes the download exits 1, the controller keeps its default state, and no .hdw file
// appears beside the project.
TEST(TransferCommands, DownloadWithoutYesSendsNothingButTheModelQuestion) {
    InProcessController c;
    const auto project = c.dir.path() / "tabelas.vlp";
    fs::copy_file(example("tabelas.vlp"), project);
    const test::Run r = c.cli({"download", project.string()});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(c.sim.state(), plcsim::ControllerState{});
    EXPECT_FALSE(fs::exists(c.dir.path() / "tabelas.hdw"));
}

TEST(TransferCommands, UploadGivesAProjectWithTheSameCode) {
    InProcessController c;
    const auto project = c.dir.path() / "tabelas.vlp";
    fs::copy_file(example("tabelas.vlp"), project);
    ASSERT_EQ(c.cli({"download", project.string(), "--yes"}).status, 0);
    const auto out = c.dir.path() / "lido.vlp";
    // Uploads what was downloaded into lido.vlp; the "code" listing of both projects must be the
    // same.
    test::Run r = c.cli({"upload", out.string(), "--author", "Ana"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("rebuilt ", 0), 0u);
    EXPECT_EQ(run({"code", out.string()}).out, run({"code", project.string()}).out);
    EXPECT_TRUE(fs::exists(c.dir.path() / "lido.hdw"));
    // An existing file only with --force.
    r = c.cli({"upload", out.string()});
    EXPECT_EQ(r.status, 2);
    r = c.cli({"upload", out.string(), "--force"});
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(TransferCommands, UsageErrors) {
    // These runs use no controller; each one fails on its arguments alone. The cases are: a bare
    // download; a non-.vlp file; a --time that cannot be parsed; a bare upload; --author with no
    // value; a name containing "*".
    application();
    EXPECT_EQ(run({"download"}).status, 2);
    EXPECT_EQ(run({"download", "x.txt", "--dry-run"}).status, 2);
    EXPECT_EQ(run({"download", "x.vlp", "--time", "yesterday"}).status, 2);
    EXPECT_EQ(run({"upload"}).status, 2);
    EXPECT_EQ(run({"upload", "a.vlp", "--author"}).status, 2);
    EXPECT_EQ(run({"upload", "bad*name.vlp"}).status, 2);
}

// A sharing row the controller could not take stops the download before its first frame: the
// controller is untouched and only the connection's frames went out.
TEST(TransferCommands, ASharingRowThatCannotBeSentSendsNoFrame) {
    InProcessController c;
    project::Project p;
    ladder::TPrograma edited;
    ASSERT_TRUE(project::CarregaProjeto(example("tabelas.vlp"), p, edited).ok);
    p.sharing.rows = {{"Read holding register", "1", "0010", "0020", "0005", "0001"},
                      {},
                      {"Read coil status", "1", "00fe", "", "", "1G"}};
    const auto file = c.dir.path() / "compartilha.vlp";
    ASSERT_TRUE(project::SalvaProjeto(file, p, edited).ok);
    const auto trace = c.dir.path() / "trace.txt";
    const test::Run r = c.cli({"download", file.string(), "--yes", "--trace", trace.string()});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("linha 3, coluna \"Fim destino operando\": \"1G\""), std::string::npos)
        << r.err;
    EXPECT_EQ(c.sim.state(), plcsim::ControllerState{});
    EXPECT_FALSE(fs::exists(c.dir.path() / "compartilha.hdw"));
    std::ifstream in(trace);
    std::string line;
    int sent = 0;
    while (std::getline(in, line)) {
        // Trace lines starting with "> " are sent frames. Each one must carry command 1 or 3 in
        // byte 5, so no project frame went out.
        if (line.rfind("> ", 0) == 0) {
            const auto frame = comm::parseHexPairs(line.substr(2));
            ASSERT_TRUE(frame && frame->size() > 5) << line;
            const int code = (*frame)[5];
            EXPECT_TRUE(code == 1 || code == 3) << line;
            ++sent;
        }
    }
    EXPECT_GT(sent, 0); // the connection went out, so the trace was written

    // Mended, the same project goes.
    p.sharing.rows[2][5] = "1F";
    ASSERT_TRUE(project::SalvaProjeto(file, p, edited).ok);
    EXPECT_EQ(c.cli({"download", file.string(), "--yes"}).status, 0);
    EXPECT_EQ(c.sim.state().sharing.size(), 2u);
}

TEST(TransferCommands, DownloadAndUploadOverASocatPtyPair) {
    application();
    velmora::test::TempFolder dir{"velmora-transfer-pty"};
    // socat joins two ptys and links them at a and b; waitFor waits until both links exist.
    const auto a = dir.path() / "a", b = dir.path() / "b";
    QProcess socat;
    socat.start("socat", {QString::fromStdString("pty,raw,echo=0,link=" + a.string()),
                          QString::fromStdString("pty,raw,echo=0,link=" + b.string())});
    ASSERT_TRUE(socat.waitForStarted(5000));
    ASSERT_TRUE(waitFor(a) && waitFor(b));
    {
        QProcess sim;
        sim.start(VELMORA_PLCSIM,
                  {"--port", QString::fromStdString(b.string()), "--model", "ZT320"});
        ASSERT_TRUE(sim.waitForStarted(5000));
        // A 300 ms pause comes before the CLI first writes to a.
        QThread::msleep(300);
        const auto project = dir.path() / "tabelas.vlp";
        fs::copy_file(example("tabelas.vlp"), project);
        auto r = run({"download", project.string(), "--yes", "--port", a.string(), "--home",
                      dir.path().string()});
        EXPECT_EQ(r.status, 0) << r.err;
        const auto out = dir.path() / "lido.vlp";
        r = run({"upload", out.string(), "--port", a.string(), "--home", dir.path().string()});
        EXPECT_EQ(r.status, 0) << r.err;
        // tabelas.vlp comes back as two logics.
        EXPECT_EQ(r.out, "rebuilt 2 logics\n");
        EXPECT_EQ(run({"code", out.string()}).out, run({"code", project.string()}).out);
        // The simulator is stopped inside the block, before socat, which holds its pty.
        sim.kill();
        sim.waitForFinished(5000);
    }
    socat.kill();
    socat.waitForFinished(5000);
}

} // namespace
} // namespace velmora::cli::test

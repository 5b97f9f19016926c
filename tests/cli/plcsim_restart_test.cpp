// velmora-plcsim --state: the controller keeps its program across a restart, as a controller's
// memory does. Over a socat pty pair: a project downloaded and put in Run, the program killed
// and started again on the same file, and the upload reads back the same program.
#include "run_cli.h"
#include "support/cli_process.h"

#include "plcsim/state_file.h"

#include "support/control_client.h"
#include "support/temp_folder.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace velmora::cli::test {
namespace {

namespace fs = std::filesystem;
using velmora::test::application;
using velmora::test::waitFor;

struct PtyPair {
    velmora::test::TempFolder dir{"velmora-restart"};
    fs::path a = dir.path() / "a", b = dir.path() / "b";
    QProcess socat;
    PtyPair() {
        application();
        socat.start("socat", {QString::fromStdString("pty,raw,echo=0,link=" + a.string()),
                              QString::fromStdString("pty,raw,echo=0,link=" + b.string())});
        EXPECT_TRUE(socat.waitForStarted(5000));
        EXPECT_TRUE(waitFor(a) && waitFor(b));
    }
    ~PtyPair() {
        socat.kill();
        socat.waitForFinished(5000);
    }
    // The controller on the pair's far end, with its state in `state`.
    fs::path control = dir.path() / "control";
    void start(QProcess& sim, const fs::path& state) {
        sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        sim.start(VELMORA_PLCSIM, {"--port", QString::fromStdString(b.string()), "--state",
                                   QString::fromStdString(state.string()), "--model", "ZT320",
                                   "--control", QString::fromStdString(control.string())});
        ASSERT_TRUE(sim.waitForStarted(5000));
        QThread::msleep(300);
    }
    Run cli(std::vector<std::string> args) {
        args.insert(args.end(), {"--port", a.string(), "--home", dir.path().string()});
        return run(args);
    }
};

TEST(PlcsimState, ARestartedControllerUploadsTheProgramDownloadedBeforeAndStaysInRun) {
    PtyPair pair;
    const auto state = pair.dir.path() / "plc.state";
    const auto project = pair.dir.path() / "tabelas.vlp";
    fs::copy_file(std::string(VELMORA_DATA_DIR) + "/examples/tabelas.vlp", project);
    {
        QProcess sim;
        pair.start(sim, state);
        auto r = pair.cli({"download", project.string(), "--yes"});
        ASSERT_EQ(r.status, 0) << r.err;
        r = pair.cli({"run", "--yes"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "Run\n");
        sim.kill(); // a power cut: no chance to save at the end
        sim.waitForFinished(5000);
    }
    const auto saved = plcsim::readStateFile(state);
    ASSERT_TRUE(saved.state) << saved.line << ": " << saved.reason;
    EXPECT_TRUE(saved.state->running);
    {
        QProcess sim;
        pair.start(sim, state);
        // The program runs again: %Q0.0 follows %I0.0 (without %I0.1) on the real-time scan.
        velmora::test::ControlClient control(pair.control);
        ASSERT_TRUE(control.connected());
        EXPECT_EQ(control.ask("status\n").rfind("Run ", 0), 0u);
        EXPECT_EQ(control.ask("set %I0.0 1\n"), "ok\n");
        std::string q;
        for (int i = 0; i < 100 && q != "1\n"; ++i) {
            QThread::msleep(20);
            q = control.ask("get %Q0.0\n");
        }
        EXPECT_EQ(q, "1\n");
        const auto out = pair.dir.path() / "lido.vlp";
        auto r = pair.cli({"upload", out.string()});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "rebuilt 2 logics\n");
        EXPECT_EQ(run({"code", out.string()}).out, run({"code", project.string()}).out);
        // Stop reaches the file too.
        r = pair.cli({"stop"});
        EXPECT_EQ(r.status, 0) << r.err;
        sim.kill();
        sim.waitForFinished(5000);
    }
    const auto stopped = plcsim::readStateFile(state);
    ASSERT_TRUE(stopped.state);
    EXPECT_FALSE(stopped.state->running);
    EXPECT_EQ(stopped.state->lines, saved.state->lines);
}

TEST(PlcsimState, ARefusedStateFileIsKeptAsideAndTheControllerStartsFresh) {
    PtyPair pair;
    const auto state = pair.dir.path() / "plc.state";
    { std::ofstream(state) << "velmora-plcsim-state 1\nrun\tMaybe\n"; }
    QProcess sim;
    sim.start(VELMORA_PLCSIM, {"--port", QString::fromStdString(pair.b.string()), "--state",
                               QString::fromStdString(state.string())});
    ASSERT_TRUE(sim.waitForStarted(5000));
    QThread::msleep(300);
    // It answers: a fresh controller uploads its one end-of-program line and no logic.
    auto r = pair.cli({"connect"});
    EXPECT_EQ(r.status, 0) << r.err;
    r = pair.cli({"stop"});
    EXPECT_EQ(r.status, 0) << r.err;
    sim.kill();
    sim.waitForFinished(5000);
    const std::string err = sim.readAllStandardError().toStdString();
    EXPECT_NE(err.find("plc.state: line 2: run state neither Run nor Stop; kept as "),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("the controller starts fresh"), std::string::npos) << err;
    std::ifstream refused(state.string() + ".refused");
    std::string first;
    std::getline(refused, first);
    EXPECT_EQ(first, "velmora-plcsim-state 1");
    // The Stop made a new, valid file.
    const auto fresh = plcsim::readStateFile(state);
    ASSERT_TRUE(fresh.state) << fresh.reason;
    EXPECT_EQ(fresh.state->lines, plcsim::ControllerState{}.lines);
}

} // namespace
} // namespace velmora::cli::test

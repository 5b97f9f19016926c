// velmora-plcsim --control: the program's control socket, one command a line and one answer
// line each, driving a program downloaded through the exchange folder; the real-time scan
// (--scan) runs it without any step.
#include "run_cli.h"

#include "support/control_client.h"
#include "support/temp_folder.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

namespace velmora::cli::test {
namespace {

namespace fs = std::filesystem;

TEST(PlcsimControl, TheSocketDrivesTheDownloadedProgramAndTheScanRunsInRealTime) {
    static int argc = 1;
    static char name[] = "test_cli";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        new QCoreApplication(argc, argv);
    }
    velmora::test::TempFolder dir{"velmora-control"};
    const auto socket = dir.path() / "control";
    QProcess sim;
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.start(VELMORA_PLCSIM, {"--exchange", QString::fromStdString(dir.path().string()),
                               "--control", QString::fromStdString(socket.string())});
    ASSERT_TRUE(sim.waitForStarted(5000));
    velmora::test::ControlClient control(socket);
    ASSERT_TRUE(control.connected());
    EXPECT_EQ(control.ask("status\n"), "Stop 0 0\n");

    // tabelas.vlp: %Q0.0 is %I0.0 without %I0.1.
    const auto project = dir.path() / "tabelas.vlp";
    fs::copy_file(std::string(VELMORA_DATA_DIR) + "/examples/tabelas.vlp", project);
    const auto r = run({"download", project.string(), "--yes", "--exchange", dir.path().string(),
                        "--home", dir.path().string()});
    ASSERT_EQ(r.status, 0) << r.err;

    // Several commands in one write, answered in order; then the real-time scan.
    EXPECT_EQ(control.ask("run\nset %I0.0 1\n\nget %X1\n", 3),
              "ok\nok\nerror no address for %X1\n");
    std::string q;
    for (int i = 0; i < 100 && q != "1\n"; ++i) {
        QThread::msleep(20);
        q = control.ask("get %Q0.0\n");
    }
    EXPECT_EQ(q, "1\n");
    const std::string status = control.ask("status\n");
    EXPECT_EQ(status.rfind("Run ", 0), 0u) << status;
    EXPECT_EQ(control.ask("set %I0.1 1\nstep 1\nget %Q0.0\nget %M10\n", 4).substr(0, 3), "ok\n");
    EXPECT_EQ(control.ask("get %Q0.0\n"), "0\n");
    EXPECT_EQ(control.ask("stop\nstatus\n", 2).substr(0, 8), "ok\nStop ");

    // A second client at the same time.
    velmora::test::ControlClient other(socket);
    ASSERT_TRUE(other.connected());
    EXPECT_EQ(other.ask("get %I0.1\n"), "1\n");
    sim.kill();
    sim.waitForFinished(5000);
}

} // namespace
} // namespace velmora::cli::test

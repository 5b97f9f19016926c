// A running program over a socat pty pair: velmora-plcsim with its panel (which scans in real
// time) on one end; velmora-cli downloads the shipped example, puts it in Run, watches the
// seal-in (%I0.0 start, %I0.1 stop, %Q0.0) while inputs are set through the simulator's
// standard input, and forces the stop.
#include "run_cli.h"
#include "support/cli_process.h"

#include "support/temp_folder.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

namespace velmora::cli::test {
namespace {

namespace fs = std::filesystem;
using velmora::test::application;
using velmora::test::waitFor;

// The value of `operand` in the last block a watch printed ("OPERAND<TAB>ADDR<TAB>VALUE").
std::string lastValue(const std::string& out, const std::string& operand) {
    std::istringstream in(out);
    std::string value = "none";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(operand + "\t", 0) == 0) {
            value = line.substr(line.rfind('\t') + 1);
        }
    }
    return value;
}

TEST(RunningProgramOverAPtyPair, TheSealInAndAForcedStopShowInTheWatch) {
    application();
    velmora::test::TempFolder dir;
    const auto a = dir.path() / "a", b = dir.path() / "b", project = dir.path() / "maquina.vlp";
    fs::copy_file(fs::path(VELMORA_DATA_DIR) / "examples" / "maquina.vlp", project);
    QProcess socat;
    socat.start("socat", {QString::fromStdString("pty,raw,echo=0,link=" + a.string()),
                          QString::fromStdString("pty,raw,echo=0,link=" + b.string())});
    ASSERT_TRUE(socat.waitForStarted(5000));
    ASSERT_TRUE(waitFor(a) && waitFor(b));
    {
        QProcess sim;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        sim.setProcessEnvironment(env);
        sim.start(VELMORA_PLCSIM,
                  {"--port", QString::fromStdString(b.string()), "--panel", "--stdin"});
        ASSERT_TRUE(sim.waitForStarted(5000));
        QThread::msleep(500);
        const auto cli = [&](std::vector<std::string> args) {
            args.insert(args.end(), {"--port", a.string(), "--pacing", "0"});
            return run(withShippedData(args, dir.path()));
        };
        const auto watch = [&] {
            const test::Run r = cli({"watch", "%I0.0", "%I0.1", "%Q0.0", "--cycles", "2"});
            EXPECT_EQ(r.status, 0) << r.err;
            return r.out;
        };
        const auto input = [&](const char* line) {
            sim.write(line);
            sim.waitForBytesWritten(1000);
            QThread::msleep(300); // some thirty scans
        };
        const test::Run download = cli({"download", project.string(), "--yes"});
        ASSERT_EQ(download.status, 0) << download.err;
        const test::Run running = cli({"run", "--yes"});
        ASSERT_EQ(running.status, 0) << running.err;
        EXPECT_EQ(running.out, "Run\n");
        QThread::msleep(300);
        EXPECT_EQ(lastValue(watch(), "%Q0.0"), "0");

        input("%I0.0=1\n"); // start pressed
        std::string out = watch();
        EXPECT_EQ(lastValue(out, "%I0.0"), "1");
        EXPECT_EQ(lastValue(out, "%Q0.0"), "1");
        input("%I0.0=0\n"); // let go: sealed
        out = watch();
        EXPECT_EQ(lastValue(out, "%I0.0"), "0");
        EXPECT_EQ(lastValue(out, "%Q0.0"), "1");

        // The stop forced on: the coil drops; cleared, the seal stays broken.
        const test::Run forced = cli({"force", project.string(), "%I0.1=1"});
        ASSERT_EQ(forced.status, 0) << forced.err;
        QThread::msleep(300);
        out = watch();
        EXPECT_EQ(lastValue(out, "%I0.1"), "1");
        EXPECT_EQ(lastValue(out, "%Q0.0"), "0");
        input("%I0.0=1\n"); // start pressed against the forced stop
        EXPECT_EQ(lastValue(watch(), "%Q0.0"), "0");
        ASSERT_EQ(cli({"force", project.string(), "--clear"}).status, 0);
        QThread::msleep(300);
        out = watch();
        EXPECT_EQ(lastValue(out, "%I0.1"), "0");
        EXPECT_EQ(lastValue(out, "%Q0.0"), "1"); // the start is still pressed
        sim.kill();
        sim.waitForFinished(5000);
    }
    socat.kill();
    socat.waitForFinished(5000);
}

} // namespace
} // namespace velmora::cli::test

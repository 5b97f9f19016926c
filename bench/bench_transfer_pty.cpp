// A whole download over a socat pseudo-terminal pair to velmora-plcsim --baud 115200, through
// velmora-cli's own download command at pacing position 0, for the 362-rung program (about
// 8,690 code bytes, just under the 8,704 the controller holds). Target: elapsed time at most 1.2 x
// (wire time + pacing) of the bytes exchanged. The wire time is 10 bits a byte at 115200 baud over
// every byte of the simulator's trace, both ways; the pacing is the serial link's own pause after
// each byte it sends.
#include "transfer_program.h"

#include "adapters/serial_link.h"
#include "cli/cli.h"
#include "core/comm/frame.h"
#include "core/comm/port_setup.h"
#include "core/project/project_file.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace {

using namespace velmora;
namespace fs = std::filesystem;

constexpr int kBaud = 115200;

bool waitFor(const fs::path& p) {
    for (int i = 0; i < 100 && !fs::exists(p); ++i) {
        QThread::msleep(50);
    }
    return fs::exists(p);
}

// Bytes received and answered, and the pacing of what was received, from a trace file.
struct TraceFigures {
    std::int64_t received = 0, answered = 0, pacingNs = 0;
};

TraceFigures readTrace(const fs::path& trace) {
    TraceFigures f;
    std::ifstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() < 3 || (line[0] != '<' && line[0] != '>')) {
            continue;
        }
        const auto frame = comm::parseHexPairs(std::string_view(line).substr(2));
        if (!frame) {
            continue;
        }
        if (line[0] == '<') {
            f.received += static_cast<std::int64_t>(frame->size());
            for (std::size_t i = 1; i <= frame->size(); ++i) {
                f.pacingNs += adapters::pacingNanoseconds(comm::kPacingCounts[0], i);
            }
        } else {
            f.answered += static_cast<std::int64_t>(frame->size());
        }
    }
    return f;
}

void BM_DownloadOverPty(benchmark::State& state) {
    char pattern[] = "/tmp/velmora-bench-pty-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const fs::path dir = pattern;
    const fs::path project = dir / "bench.vlp", a = dir / "a", b = dir / "b",
                   trace = dir / "sim.txt";
    {
        project::Project p = bench::bigProject(static_cast<int>(state.range(0)));
        ladder::TPrograma edited = p.record.program(1);
        if (!project::SalvaProjeto(project, p, edited).ok) {
            state.SkipWithError("project not written");
            return;
        }
    }
    QProcess socat;
    socat.start("socat", {QString::fromStdString("pty,raw,echo=0,link=" + a.string()),
                          QString::fromStdString("pty,raw,echo=0,link=" + b.string())});
    if (!socat.waitForStarted(5000) || !waitFor(a) || !waitFor(b)) {
        state.SkipWithError("socat did not start");
        return;
    }
    QProcess sim;
    sim.start(VELMORA_PLCSIM,
              {"--port", QString::fromStdString(b.string()), "--baud", QString::number(kBaud),
               "--trace", QString::fromStdString(trace.string())});
    if (!sim.waitForStarted(5000)) {
        state.SkipWithError("velmora-plcsim did not start");
        return;
    }
    QThread::msleep(300);
    double elapsed = 0;
    std::string report;
    for (auto _ : state) {
        std::ostringstream out, err;
        const auto start = std::chrono::steady_clock::now();
        const int status = cli::runCli({"download", project.string(), "--yes", "--port", a.string(),
                                        "--pacing", "0", "--home", dir.string()},
                                       out, err);
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        if (status != 0) {
            state.SkipWithError(("download failed: " + err.str()).c_str());
            break;
        }
        report = out.str();
    }
    sim.kill();
    sim.waitForFinished(5000);
    socat.kill();
    socat.waitForFinished(5000);
    const TraceFigures f = readTrace(trace);
    const double wire = static_cast<double>(f.received + f.answered) * 10.0 / kBaud;
    const double pacing = static_cast<double>(f.pacingNs) / 1e9;
    state.counters["bytes"] = static_cast<double>(f.received + f.answered);
    state.counters["wire_s"] = wire;
    state.counters["pacing_s"] = pacing;
    state.counters["elapsed_s"] = elapsed;
    state.counters["ratio"] = wire + pacing > 0 ? elapsed / (wire + pacing) : 0;
    state.SetLabel(report.substr(0, report.find('\n')));
    std::error_code ec;
    fs::remove_all(dir, ec);
}

} // namespace

BENCHMARK(BM_DownloadOverPty)
    ->Arg(362)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The PC's cost of one monitoring cycle on a 999-logic program scrolled to logic 500: the
// layout pass with registration, the command 33 frames of the watch list, the answers decoded
// and every place repainted, on a counting canvas. Target: under 1 ms (0.5 % of the 200 ms
// pause).
#include "bench_monitoring_cycle.h"

#include <benchmark/benchmark.h>

namespace {

using velmora::bench::MonitoringBench;

void BM_MonitoringCycleAt500(benchmark::State& st) {
    MonitoringBench b(std::filesystem::path(VELMORA_BENCH_DATA_DIR) / "Enderecos.txt");
    const long before = b.repaints;
    const int cyclesBefore = b.monitor.cycles();
    for (auto _ : st) {
        b.cycle();
    }
    const int cycles = b.monitor.cycles() - cyclesBefore;
    if (cycles != static_cast<int>(st.iterations())) {
        st.SkipWithError("a cycle did not complete");
        return;
    }
    st.counters["watched"] = static_cast<double>(b.monitor.observados().size());
    st.counters["frames"] = static_cast<double>(b.monitor.EnviaObservados().size());
    st.counters["repaints_per_cycle"] =
        static_cast<double>(b.repaints - before) / static_cast<double>(cycles);
    st.counters["canvas_calls"] = static_cast<double>(b.canvas.calls);
}
BENCHMARK(BM_MonitoringCycleAt500)->Unit(benchmark::kMicrosecond);

} // namespace

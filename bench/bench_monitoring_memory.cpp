// Memory over monitoring cycles (the cycle of bench_monitoring): the heap held after 10,000
// cycles (when the communication monitor's capped logs are full) and after 10,000 more must be
// the same; the run fails when it grows. The figures after 100 cycles show the logs' share.
#include "bench_monitoring_cycle.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> liveBytes{0};

void* countedAlloc(std::size_t n) {
    void* p = std::malloc(n == 0 ? 1 : n);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    liveBytes += static_cast<long long>(malloc_usable_size(p));
    return p;
}

void countedFree(void* p) noexcept {
    if (p != nullptr) {
        liveBytes -= static_cast<long long>(malloc_usable_size(p));
        std::free(p);
    }
}

} // namespace

void* operator new(std::size_t n) {
    return countedAlloc(n);
}
void* operator new[](std::size_t n) {
    return countedAlloc(n);
}
void operator delete(void* p) noexcept {
    countedFree(p);
}
void operator delete[](void* p) noexcept {
    countedFree(p);
}
void operator delete(void* p, std::size_t) noexcept {
    countedFree(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    countedFree(p);
}

namespace {

using velmora::bench::MonitoringBench;

void BM_MonitoringMemory10000Cycles(benchmark::State& st) {
    for (auto _ : st) {
        MonitoringBench b(std::filesystem::path(VELMORA_BENCH_DATA_DIR) / "Enderecos.txt");
        auto run = [&b](int cycles) {
            for (int i = 0; i < cycles; ++i) {
                b.cycle();
            }
            return liveBytes.load();
        };
        const long long after100 = run(100);
        // The communication monitor's logs keep the last 10,000 frames each way: they are
        // full after 10,000 cycles, and from there on nothing may grow.
        const long long after10000 = run(9900);
        const long long after20000 = run(10000);
        st.counters["heap_after_100_KB"] = static_cast<double>(after100) / 1024.0;
        st.counters["heap_after_10000_KB"] = static_cast<double>(after10000) / 1024.0;
        st.counters["heap_after_20000_KB"] = static_cast<double>(after20000) / 1024.0;
        st.counters["log_rows"] = static_cast<double>(b.comm.monitor.sent.rows().size() +
                                                      b.comm.monitor.received.rows().size() +
                                                      b.comm.monitor.receiveCounts.rows().size());
        st.counters["growth_10000_to_20000_bytes"] = static_cast<double>(after20000 - after10000);
        st.counters["cycles"] = static_cast<double>(b.monitor.cycles());
        if (after20000 > after10000) {
            st.SkipWithError("the heap grew over 10,000 monitoring cycles");
        }
    }
}
BENCHMARK(BM_MonitoringMemory10000Cycles)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

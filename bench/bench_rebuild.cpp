// The ladder rebuild at the end of an upload: the expression lines of a program whose logics
// each hold four contacts in series with a closed contact in parallel with the first, and a
// coil (every tenth logic a group of two coils, every fifth a timer). Target: 500 logics
// under 50 ms.
#include "core/compiler/reconstruction.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace velmora;

MemoryMap benchMap() {
    MemoryMap m;
    m[MapKey::ADDINPUT] = 0x01B0;
    m[MapKey::TAMINPUT] = 0x10;
    m[MapKey::ADDOUTPUT] = 0x01C0;
    m[MapKey::TAMOUTPUT] = 0x10;
    m[MapKey::ADDBITMEMORY] = 0x0240;
    m[MapKey::TAMBITMEMORY] = 0x200;
    m[MapKey::ADDBUFFER] = 0x10;
    m[MapKey::TAMBUFFER] = 0x10;
    m[MapKey::ADDTIMERATUAL] = 0x1640;
    m[MapKey::TAMTIMERATUAL] = 0x80;
    return m;
}

std::string m(int i) {
    return "%M" + std::to_string(i % 500);
}

std::vector<std::string> programLines(int logics) {
    std::vector<std::string> lines;
    for (int i = 1; i <= logics; ++i) {
        lines.push_back("NOT(%I0." + std::to_string(i % 8) + ",B1)");
        lines.push_back("OR(" + m(i * 5) + ",B1,B0)");
        lines.push_back("AND(B0," + m(i * 5 + 1) + ",B0)");
        lines.push_back("AND(B0," + m(i * 5 + 2) + ",B0)");
        if (i % 5 == 0) {
            lines.push_back("TIMERON(B0," + std::to_string(i % 64) + ",B0)");
        } else {
            lines.push_back("AND(B0," + m(i * 5 + 3) + ",B0)");
        }
        lines.push_back("AND(B0,1," + m(i) + ")");
        if (i % 10 == 0) {
            lines.push_back("AND(B0,1,%Q0." + std::to_string(i % 8) + ")");
        }
    }
    lines.emplace_back("EP");
    return lines;
}

void BM_ReconstroiPrograma(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const MemoryMap map = benchMap();
    compiler::RebuildInput in;
    in.lines = programLines(count);
    in.map = &map;
    for (int t = 0; t < 64; ++t) {
        in.timers.rows.push_back({std::to_string(t), "", "TON", "100", "0.1s", true});
    }
    for (auto _ : state) {
        const compiler::RebuildResult r = compiler::ReconstroiPrograma(in);
        if (r.program.count() != count || r.incomplete()) {
            state.SkipWithError("the program was not rebuilt whole");
            break;
        }
        benchmark::DoNotOptimize(r.program.logics.data());
    }
}
BENCHMARK(BM_ReconstroiPrograma)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace

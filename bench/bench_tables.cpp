// The symbol table editor on large tables. Targets: "Inserir todos" over a 999-logic program
// with 20 operand cells per logic (about 4,000 distinct addresses) under 20 ms; a sort of
// 5,000 rows by address under 5 ms.
#include "core/ladder/model/program.h"
#include "core/operands/operand_limits.h"
#include "core/table_editors/symbol_editor.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace velmora;

OperandLimits roomyLimits() {
    MemoryMap map;
    for (std::size_t i = 0; i < kMapKeyCount; ++i) {
        const auto key = static_cast<MapKey>(i);
        map[key] = mapKeyName(key).substr(0, 3) == "TAM" ? 0x4000 : 0x100;
    }
    return LimitesOperandos(map);
}

// About 4,000 distinct word and bit addresses the limit table accepts.
std::vector<std::string> distinctAddresses(const OperandLimits& limits) {
    std::vector<std::string> out;
    for (const char* area : {"%M", "%MW", "%MB", "%MRR", "%MRE", "%MWRR", "%MWRE", "%MBRR", "%MBRE",
                             "%SB", "%S", "%SW"}) {
        for (int n = 0; n < 4000 && out.size() < 4000; ++n) {
            const std::string a = area + std::to_string(n);
            if (OperandoNaFaixa(limits, a)) {
                out.push_back(a);
            }
        }
    }
    return out;
}

// 20 operand cells per logic over rows 0 ... 1 of element columns 0 ... 9, walking the
// addresses round, so every address occurs about five times.
ladder::TPrograma bigProgram(const std::vector<std::string>& addresses) {
    ladder::TPrograma p;
    ladder::setLogicCount(p, ladder::kMaxLogics);
    std::size_t next = 0;
    for (int i = 1; i <= ladder::kMaxLogics; ++i) {
        for (int k = 0; k < 20; ++k) {
            const std::string& a = addresses[next++ % addresses.size()];
            p.logic(i).element(k % 10, k / 10).set("CNA1001000#" + a);
        }
    }
    return p;
}

void BM_InsertAll(benchmark::State& run) {
    const OperandLimits limits = roomyLimits();
    const ladder::TPrograma program = bigProgram(distinctAddresses(limits));
    int added = 0;
    for (auto _ : run) {
        tables::SymbolTable table;
        tables::SymbolTableEditor editor(table, limits);
        added = editor.insertAll(program);
        benchmark::DoNotOptimize(table.rows.data());
    }
    run.counters["addresses"] = added;
}
BENCHMARK(BM_InsertAll)->Unit(benchmark::kMillisecond);

void BM_SortByAddress(benchmark::State& run) {
    const OperandLimits limits = roomyLimits();
    tables::SymbolTable shuffled;
    shuffled.rows.clear();
    for (int i = 0; i < 5000; ++i) {
        const int n = (i * 7919) % 5000;
        const char* area[] = {"%M", "%MW", "%I", "%Q"};
        std::string address = std::string(area[n % 4]) + std::to_string(n / 4);
        if (n % 4 >= 2) {
            address = std::string(area[n % 4]) + std::to_string(n / 32) + "." +
                      std::to_string((n / 4) % 8);
        }
        shuffled.rows.push_back({address, "S" + std::to_string(i), ""});
    }
    for (auto _ : run) {
        run.PauseTiming();
        tables::SymbolTable table = shuffled;
        tables::SymbolTableEditor editor(table, limits);
        run.ResumeTiming();
        benchmark::DoNotOptimize(editor.sort(0));
    }
}
BENCHMARK(BM_SortByAddress)->Unit(benchmark::kMillisecond);

} // namespace

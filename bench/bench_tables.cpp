// The symbol table editor on large tables. Targets: "Inserir todos" over a 999-logic program
// with 20 operand cells per logic (about 4,000 distinct addresses) under 20 ms; a sort of
// 5,000 rows by address under 5 ms.
#include "core/ladder/model/program.h"
#include "core/operands/operand_limits.h"
#include "core/table_editors/symbol_editor.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace velmora;

OperandLimits roomyLimits() {
    MemoryMap map;
    for (std::size_t i = 0; i < kMapKeyCount; ++i) {
        const auto key = static_cast<MapKey>(i);
        map[key] = mapKeyName(key).substr(0, 3) == "TAM" ? 0x2000 : 0x100;
    }
    return LimitesOperandos(map);
}

// 20 contacts per logic over rows 0 ... 1 of element columns 0 ... 9; the addresses repeat
// every 200 logics, so about 4,000 distinct ones.
ladder::TPrograma bigProgram() {
    ladder::TPrograma p;
    ladder::setLogicCount(p, ladder::kMaxLogics);
    for (int i = 1; i <= ladder::kMaxLogics; ++i) {
        for (int k = 0; k < 20; ++k) {
            const int n = (i % 200) * 20 + k;
            p.logic(i).element(k % 10, k / 10).set("CNA1001000#%M" + std::to_string(n));
        }
    }
    return p;
}

void BM_InsertAll(benchmark::State& run) {
    const OperandLimits limits = roomyLimits();
    const ladder::TPrograma program = bigProgram();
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

// The cross reference and the operand search over a full program: 999 logics with 20 operand
// cells each (contacts, coils, a timer, a word move and an add). Targets: the cross reference
// of the project under 50 ms; a search that finds nothing under 20 ms.
#include "core/ladder/editing/operand_search.h"
#include "core/project/projeto.h"
#include "core/xref/cross_reference.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace velmora;
using namespace velmora::ladder;

// 20 cells holding operands per logic: 14 contacts, a coil, a timer, a move, an add and two
// comparisons.
void fill(TPrograma& program) {
    setLogicCount(program, kMaxLogics);
    for (int i = 1; i <= kMaxLogics; ++i) {
        TLogica& l = program.logic(i);
        const std::string n = std::to_string(i % 200);
        for (int c = 0; c < 7; ++c) {
            l.element(c, 0).set("CNA1001000#%M" + std::to_string((i + c) % 500));
            l.element(c, 1).set("CNF1001000#%I0." + std::to_string(c));
        }
        l.element(9, 0).set("BOB1001000#%Q0." + std::to_string(i % 8));
        l.element(7, 2).set("TON1001000#%T" + n + "#100#1#1");
        l.element(0, 3).set("MWW1001010#%MW" + n + "#%MW" + std::to_string(i % 300));
        l.element(2, 3).set("SMW1001000#%MW1#%MW2#%MW" + n);
        l.element(4, 3).set("CMB1001000#%MW" + n + "#%MW7");
        l.element(6, 3).set("CMB1001000#%MW8#%MW" + n);
    }
}

void BM_CrossReference(benchmark::State& run) {
    project::Project project;
    TPrograma edited;
    fill(edited);
    std::size_t uses = 0;
    for (auto _ : run) {
        const auto all = ReferenciaCruzada(project, edited);
        uses = all.size();
        benchmark::DoNotOptimize(all.data());
    }
    run.counters["uses"] = static_cast<double>(uses);
}
BENCHMARK(BM_CrossReference)->Unit(benchmark::kMillisecond);

void BM_SearchFindingNothing(benchmark::State& run) {
    TPrograma program;
    fill(program);
    for (auto _ : run) {
        const auto found = BuscaOperando(program, "%MW4000", CellPlace{1, 0, 0});
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_SearchFindingNothing)->Unit(benchmark::kMillisecond);

} // namespace

// Reading and writing the project form of an HMI program of 255 pages with 8 fields each
// (target: each under 50 ms).
#include "core/hmi/hmi_text.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace velmora;

// 15 navigation groups of 17 pages; every field a selector with three texts.
hmi::tprog_ihm bigProgram() {
    hmi::tprog_ihm p;
    int number = 0;
    // Fifteen groups of 17 pages give the 255 pages that the read check below expects in the page
    // count.
    for (int g = 0; g < 15; ++g) {
        hmi::tgrupo* group =
            hmi::appendGroup(p, hmi::GroupList::Navigation, "Grupo " + std::to_string(g));
        for (int i = 0; i < 17; ++i) {
            // The page number keeps counting across groups, so pages run from 1 to 255 without
            // repeats.
            ++number;
            hmi::tpagina* page =
                hmi::appendPage(p, *group, number, "Tela " + std::to_string(number));
            page->setTexto("Temperatura:    Pressao:        Vazao:          Nivel:");
            page->DESCRICAO = "Pagina de supervisao";
            for (int f = 0; f < 8; ++f) {
                hmi::tcampo* field = hmi::appendField(p, *page);
                // Fields start eight columns apart (0, 8, … 56) and are six wide, so none overlap.
                field->INICIO = f * 8;
                field->TAMANHO = 6;
                field->TIPO = hmi::kFieldSelector;
                // Eight addresses per page: page 1 gets %MW8 to %MW15, page 2 %MW16 to %MW23.
                field->setEndereco("%MW" + std::to_string(number * 8 + f));
                field->S = {"DESLIGADO", "LIGADO", "FALHA"};
            }
        }
    }
    return p;
}

void BM_WriteHmi255Pages(benchmark::State& state) {
    const hmi::tprog_ihm p = bigProgram();
    std::size_t lines = 0;
    for (auto _ : state) {
        const auto out = hmi::LinhasIHM(p);
        // Only the last iteration's line count is kept for the counter.
        lines = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_WriteHmi255Pages)->Unit(benchmark::kMillisecond);

void BM_ReadHmi255Pages(benchmark::State& state) {
    // The lines are written once, outside the timed loop, so only reading is measured.
    const auto lines = hmi::LinhasIHM(bigProgram());
    for (auto _ : state) {
        auto read = hmi::LeLinhasIHM(lines, "obra");
        // A read that fails or holds other than 255 pages stops the run at the first such
        // iteration.
        if (!read || read.program->QTDEPAGINAS != 255) {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(read);
    }
    state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_ReadHmi255Pages)->Unit(benchmark::kMillisecond);

} // namespace

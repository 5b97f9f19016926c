// The panel image of 255 pages with 8 fields each (target: under 5 ms; the editor builds a
// record every time a page is left, the download the whole image).
#include "core/hmi/hmi_image.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace velmora;

MemoryMap benchMap() {
    MemoryMap m;
    m[MapKey::ADDWORDMEMORY] = 0x1000;
    m[MapKey::TAMWORDMEMORY] = 0x2000;
    return m;
}

// 15 navigation groups of 17 pages, every page linking OP1 to the next group; fields are edit,
// view, string and selector fields in turn on the first 20 pages (three texts each: 240 in
// the table), edit and view fields on the others.
hmi::tprog_ihm bigProgram() {
    hmi::tprog_ihm p;
    int number = 0;
    std::vector<hmi::tgrupo*> groups;
    for (int g = 0; g < 15; ++g) {
        hmi::tgrupo* group =
            hmi::appendGroup(p, hmi::GroupList::Navigation, "Grupo " + std::to_string(g));
        groups.push_back(group);
        for (int i = 0; i < 17; ++i) {
            ++number;
            hmi::tpagina* page =
                hmi::appendPage(p, *group, number, "Tela " + std::to_string(number));
            page->setTexto("Temperatura:    Pressao:        Vazao:          Nivel:");
            for (int f = 0; f < 8; ++f) {
                hmi::tcampo* field = hmi::appendField(p, *page);
                field->INICIO = f * 8;
                field->TAMANHO = 6;
                field->TIPO = static_cast<std::uint8_t>(number <= 20 ? f % 4 : f % 2);
                field->setFormato(field->TIPO >= hmi::kFieldString ? "SSSSSS" : "###.##");
                field->setEndereco("%MW" + std::to_string(number * 8 + f));
                if (field->TIPO >= hmi::kFieldString) {
                    field->S = {"DESLIGADO", "LIGADO", "FALHA"};
                }
            }
        }
    }
    return p;
}

void BM_BuildHmiImage255Pages(benchmark::State& state) {
    hmi::tprog_ihm p = bigProgram();
    const MemoryMap map = benchMap();
    const tables::RecipeGrid recipes;
    const hmi::ImageContext context{map, recipes};
    std::size_t pages = 0;
    for (auto _ : state) {
        const hmi::HmiImage image = hmi::buildHmiImage(p, context);
        pages = image.pages.size();
        if (!image.sendable()) {
            state.SkipWithError("the image is refused");
            break;
        }
        benchmark::DoNotOptimize(image);
    }
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_BuildHmiImage255Pages)->Unit(benchmark::kMillisecond);

void BM_OnePageRecord(benchmark::State& state) {
    hmi::tprog_ihm p = bigProgram();
    const MemoryMap map = benchMap();
    const tables::RecipeGrid recipes;
    const hmi::ImageContext context{map, recipes};
    const hmi::tpagina* page = p.list(hmi::GroupList::Navigation)[1]->pages[1].get();
    for (auto _ : state) {
        benchmark::DoNotOptimize(hmi::ImagemPagina(page, context));
    }
}
BENCHMARK(BM_OnePageRecord)->Unit(benchmark::kMicrosecond);

} // namespace

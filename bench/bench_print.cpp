// The ladder printout of a full program (999 logics) into a PDF held in memory, drawn through
// the same canvas and font mapping as the screen. Targets: under 1 s and under 8 MB of heap in
// use at the end of the document; the run reports an error when either is missed.
#include "adapters/qt_print_devices.h"
#include "core/ladder/model/program.h"
#include "core/lang/language.h"
#include "core/print/ladder_printout.h"
#include "core/tables/symbol_table.h"

#include <QBuffer>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace velmora;

// Each of the kMaxLogics logics gets four CNA cells on row 0 (%I0.0 to %I0.3) and four CNF cells
// on row 1 on %M(j % 100), so logic 250 uses %M50. A coil on %Q0.(j % 8) sits at the last element
// column.
ladder::TPrograma fullProgram() {
    ladder::TPrograma program;
    ladder::setLogicCount(program, ladder::kMaxLogics);
    for (int j = 1; j <= program.count(); ++j) {
        auto& logic = program.logic(j);
        logic.setTitle("Logica de teste " + std::to_string(j));
        for (int c = 0; c < 4; ++c) {
            logic.element(c, 0).set("CNA1001000#%I0." + std::to_string(c));
            logic.element(c, 1).set("CNF1001000#%M" + std::to_string(j % 100));
        }
        logic.cell(ladder::storageColumn(0) + 1, 0).set("I000");
        logic.element(ladder::kLastElementColumn, 0).set("BOB1001000#%Q0." + std::to_string(j % 8));
    }
    program.setName("Principal");
    return program;
}

// The platform variable is set on every call, but only the first call builds the static
// application. That first call must therefore come before any other Qt use.
QGuiApplication& application() {
    static int argc = 1;
    static char name[] = "bench_print";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

void BM_LadderPrintoutToPdf(benchmark::State& state) {
    application();
    const ladder::TPrograma program = fullProgram();
    const Language language;
    const tables::SymbolTable symbols;
    // The int predicate accepts every value, and the date is a fixed string.
    const print::LadderPrintout job{program,
                                    "Bench",
                                    [](int) { return true; },
                                    ladder::OperandDisplay::SimboloEndereco,
                                    false,
                                    "01/01/2026",
                                    symbols,
                                    language};
    double worstSeconds = 0;
    double worstHeap = 0;
    double pdfBytes = 0;
    int pages = 0;
    for (auto _ : state) {
        // Heap is the change in malloc's in-use bytes (uordblks), read while the buffer and PDF
        // device are still alive. The PDF bytes held in memory therefore count toward the 8 MB
        // limit.
        const auto heapBefore = static_cast<double>(mallinfo2().uordblks);
        const auto start = std::chrono::steady_clock::now();
        // The PDF goes to a memory buffer, so no disk writes enter the timing.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        adapters::PdfDevice pdf(buffer, adapters::Paper::A4, 600);
        const print::PrintOutcome out = print::ImprimeLadder(pdf, job);
        const double heap = static_cast<double>(mallinfo2().uordblks) - heapBefore;
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Returning here skips the counters and the stderr summary.
        if (!out.ok) {
            state.SkipWithError("the printout failed");
            return;
        }
        pages = out.pages;
        pdfBytes = static_cast<double>(buffer.size());
        // Each figure keeps the worst of the iterations, not the average.
        worstSeconds = std::max(worstSeconds, seconds);
        worstHeap = std::max(worstHeap, heap);
    }
    std::fprintf(stderr, "ladder printout: %d pages, %.0f ms worst, %.2f MB heap, %.2f MB PDF\n",
                 pages, worstSeconds * 1000, worstHeap / (1024.0 * 1024.0),
                 pdfBytes / (1024.0 * 1024.0));
    state.counters["pages"] = pages;
    state.counters["pdf_MB"] = pdfBytes / (1024.0 * 1024.0);
    state.counters["heap_MB"] = worstHeap / (1024.0 * 1024.0);
    state.counters["worst_s"] = worstSeconds;
    // Time is checked first, so when both limits are missed only the time error is reported.
    if (worstSeconds >= 1.0) {
        state.SkipWithError("slower than 1 s");
    } else if (worstHeap >= 8.0 * 1024 * 1024) {
        state.SkipWithError("8 MB of heap or more");
    }
}
// Three fixed iterations; the limits apply to the worst of them.
BENCHMARK(BM_LadderPrintoutToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

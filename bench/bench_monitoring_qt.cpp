// The same monitored page as bench_monitoring (999 logics scrolled to logic 500, 1005 x 900),
// painted by Qt: one cycle's layout pass and repaints through the screen's canvas onto an
// image, offscreen. For comparison with the core's own cost; no target.
#include "adapters/font_mapping_canvas.h"
#include "adapters/qt_canvas.h"
#include "bench_monitoring_cycle.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

QGuiApplication& application() {
    static int argc = 1;
    static char name[] = "bench_monitoring_qt";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

void BM_QtPaintOfAMonitoringCycleAt500(benchmark::State& st) {
    application();
    velmora::bench::MonitoringBench b(std::filesystem::path(VELMORA_BENCH_DATA_DIR) /
                                      "Enderecos.txt");
    QImage image(1005, 900, QImage::Format_RGB32);
    for (auto _ : st) {
        QPainter painter(&image);
        velmora::gui::QtCanvas qt(painter);
        velmora::gui::FontMappingCanvas canvas(qt);
        b.target = &canvas;
        b.cycle();
        b.target = &b.canvas;
    }
    st.counters["watched"] = static_cast<double>(b.monitor.observados().size());
}
BENCHMARK(BM_QtPaintOfAMonitoringCycleAt500)->Unit(benchmark::kMillisecond);

} // namespace

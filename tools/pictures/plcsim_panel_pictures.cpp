// The virtual controller's panel running the example maquina.vlp, beside the main window's
// ladder page monitoring it, for velmora-pictures: the program downloaded and put in Run over
// the in-process link, the start switch pressed and let go (the motor holds itself), a few
// parts counted, then both windows side by side.

#include "adapters/qt_timers.h"
#include "core/comm/in_process_link.h"
#include "core/comm/transfer.h"
#include "core/project/home.h"
#include "core/workspace.h"
#include "gui/app/main_window.h"
#include "plcsim/panel/panel_rules.h"
#include "plcsim/panel/panel_window.h"
#include "plcsim/panel/real_time_scans.h"
#include "plcsim/virtual_controller.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace velmora::pictures {

namespace {

// Throws std::runtime_error with `what`, which ends shootPlcsimPanel and reaches main's handler.
void require(bool ok, const std::string& what) {
    if (!ok) {
        throw std::runtime_error(what);
    }
}

// Every confirmation answered Yes (the download's and Run's).
class YesPrompts final : public Prompts {
public:
    // A prompt with only an Ok button gets Ok; every other set of buttons gets Yes.
    Answer ask(Kind, const std::string&, Buttons buttons) override {
        return buttons == Buttons::Ok ? Answer::Ok : Answer::Yes;
    }
    // Every input request takes the offered default value.
    std::optional<std::string> input(const std::string&, const std::string&,
                                     const std::string& defaultValue) override {
        return defaultValue;
    }
};

// Clicks the panel's check box for the operand, found through switchName. It then waits 120 ms, so
// the real-time scans see each state before the next click.
void toggle(plcsim::PanelWindow& panel, const char* operand) {
    auto* box = panel.findChild<QCheckBox*>(plcsim::PanelWindow::switchName(operand));
    require(box != nullptr, operand);
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::qWait(120);
}

// Types the operand into the watch entry and confirms it with Return.
void watch(plcsim::PanelWindow& panel, const char* operand) {
    auto* entry = panel.findChild<QLineEdit*>(QStringLiteral("WatchEntry"));
    require(entry != nullptr, "WatchEntry");
    entry->setText(QString::fromLatin1(operand));
    QTest::keyClick(entry, Qt::Key_Return);
}

} // namespace

void shootPlcsimPanel(const QString& folder, const std::filesystem::path& shippedData) {
    QTemporaryDir home;
    require(home.isValid(), "temporary folder");
    require(prepareHomeFolder(HomeFolder{home.path().toStdString()}, shippedData).problems.empty(),
            "start-up folder");
    // Declared before the window, so it outlives it. The same object answers both the window's
    // prompts and the download's.
    YesPrompts yes;
    gui::MainWindow window(gui::StartupOptions{home.path().toStdString(), {}, &yes, {}});
    window.resize(1000, 720);
    // The window is 1000 wide and placed at x 0, and the panel is moved to x 1000, so the two sit
    // side by side.
    window.move(0, 0);
    window.show();
    require(QTest::qWaitForWindowExposed(&window), "main window not shown");
    // The example is copied into the temporary folder's projetos directory, replacing any file
    // already there, and is then opened as if it had been named on the command line.
    const std::filesystem::path project =
        std::filesystem::path(home.path().toStdString()) / "projetos" / "maquina.vlp";
    std::filesystem::create_directories(project.parent_path());
    std::filesystem::copy_file(shippedData / "examples" / "maquina.vlp", project,
                               std::filesystem::copy_options::overwrite_existing);
    window.abreArquivosDaLinhaDeComando({project});
    Workspace& ws = window.workspace();
    require(ws.session.projectOpen, "the example did not open");
    window.showPage(gui::MainWindow::LadderPage);

    // scanTimers drives the real-time scans; the other three serve the two link ends and the
    // controller.
    adapters::QtTimers pcTimers, plcTimers, simTimers, scanTimers;
    comm::InProcessLink pc(pcTimers), plc(plcTimers);
    pc.connectTo(plc);
    require(pc.open() && plc.open(), "in-process link");
    plcsim::VirtualController controller(plc, simTimers);
    controller.values.setMap(ws.operands.map);
    ws.comm.setLink(&pc);
    ws.session.portReady = true;
    window.refreshControls();
    window.findChild<QAction*>(QStringLiteral("TbConectar"))->trigger();
    require(QTest::qWaitFor([&] { return ws.link.online(); }, 3000), "no connection");

    SystemClock clock;
    // The download must start and then complete within 20000 ms. The Run action must then set the
    // machine running, all before the panel is built.
    require(comm::TbDownLoadClick(ws, yes, clock, shippedData / "Enderecos.txt") ==
                comm::Comando::Iniciado,
            "the download did not start");
    require(QTest::qWaitFor([&] { return ws.linkView.completed == comm::Modo::Download; }, 20000),
            "the download did not complete");
    window.findChild<QAction*>(QStringLiteral("TbRun"))->trigger();
    require(QTest::qWaitFor([&] { return controller.machine.running(); }, 3000), "no Run");

    // The panel as velmora-plcsim --panel shows it, scanning in real time.
    Language english = ws.language;
    english.current = 1;
    QElapsedTimer elapsed;
    elapsed.start();
    // The clock lambda returns milliseconds since elapsed was started, and the panel is refreshed
    // after each scan.
    plcsim::RealTimeScans scans(controller.machine, scanTimers, [&elapsed] {
        return static_cast<std::int64_t>(elapsed.elapsed());
    });
    plcsim::PanelWindow panel(controller.machine, ws.operands.map, english);
    scans.scanned = [&panel] { panel.refresh(); };
    panel.resize(560, 720);
    panel.move(1000, 0);
    panel.show();
    require(QTest::qWaitForWindowExposed(&panel), "panel not shown");
    watch(panel, "%MW20");
    watch(panel, "%T1.V");
    watch(panel, "%C1.V");
    toggle(panel, "%I0.0"); // start
    toggle(panel, "%I0.0"); // let go: the motor holds itself
    // Three on/off pulses of %I0.2, two clicks each.
    for (int part = 0; part < 3; ++part) {
        toggle(panel, "%I0.2");
        toggle(panel, "%I0.2");
    }
    toggle(panel, "%I0.3"); // sets %Q0.2
    window.findChild<QAction*>(QStringLiteral("TbMonitorar"))->trigger();
    // Waits up to 5000 ms for three monitoring cycles, then 300 ms more so both windows can
    // repaint.
    require(QTest::qWaitFor([&] { return ws.monitor.cycles() >= 3; }, 5000), "no monitoring");
    QTest::qWait(300);

    const QPixmap left = window.grab(), right = panel.grab();
    // The width is the sum of both grabs and the height is the taller of the two, so grabs of
    // 1000x720 and 560x720 give 1560x720. The white fill covers any strip below the shorter grab.
    QImage both(left.width() + right.width(), std::max(left.height(), right.height()),
                QImage::Format_RGB32);
    both.fill(Qt::white);
    {
        // The painter is scoped so that it finishes before the image is saved.
        QPainter p(&both);
        p.drawPixmap(0, 0, left);
        p.drawPixmap(left.width(), 0, right);
    }
    const QString file = folder + "/plcsim-panel-monitoring.png";
    require(both.save(file), "cannot write " + file.toStdString());
    std::printf("wrote %s\n", file.toLocal8Bit().constData());

    // Monitoring is stopped and confirmed inactive, then the link is cleared, because pc is
    // destroyed on return while the window lives on.
    window.findChild<QAction*>(QStringLiteral("TbPMonitorar"))->trigger();
    require(QTest::qWaitFor([&] { return !ws.monitor.active(); }, 3000), "monitoring stays");
    ws.comm.setLink(nullptr);
}

} // namespace velmora::pictures

// The pictures of online monitoring, for velmora-pictures: the main window's ladder page while
// monitoring the virtual controller in process (values on the drawing, the monitoring look of
// the tool bar), and the monitoring table beside it.

#include "adapters/qt_timers.h"
#include "core/comm/in_process_link.h"
#include "core/ladder/model/catalogue.h"
#include "core/ladder/model/cell.h"
#include "core/project/home.h"
#include "core/tables/symbol_table.h"
#include "core/workspace.h"
#include "gui/app/main_window.h"
#include "gui/comm/frm_tab_mon.h"
#include "gui/ladder/ladder_page.h"
#include "plcsim/virtual_controller.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace velmora::pictures {

namespace {

// Throws std::runtime_error with `what`, which ends shootMonitoring and reaches main's handler.
void require(bool ok, const std::string& what) {
    if (!ok) {
        throw std::runtime_error(what);
    }
}

// Kinds with coilColumn keep their fields at kLastElementColumn; fields are numbered from 1 and
// each TrocaCampo call works on the text left by the previous one.
void put(ladder::TLogica& logic, const char* code, int c, int r,
         std::initializer_list<const char*> fields = {}) {
    const ladder::ElementKind* kind = ladder::findElement(code);
    require(kind != nullptr && ladder::writeElement(logic, *kind, c, r), code);
    auto& cell = logic.element(kind->coilColumn ? ladder::kLastElementColumn : c, r);
    int k = 1;
    for (const char* f : fields) {
        cell.set(ladder::TrocaCampo(cell.text, k++, f));
    }
}

// Writes CRT in each column from `from` to `to` inclusive; 2 to 8 is seven cells.
void wire(ladder::TLogica& logic, int from, int to, int r) {
    for (int c = from; c <= to; ++c) {
        put(logic, "CRT", c, r);
    }
}

// Four logics, numbered 1 to 4, whose operands match the values given to the virtual controller in
// shootMonitoring.
void monitoredProgram(Workspace& ws) {
    auto& p = ws.ladder.program;
    ladder::setLogicCount(p, 4);
    ladder::TLogica& seal = p.logic(1);
    seal.setTitle("Partida do motor");
    put(seal, "CNA", 0, 0, {"%I0.0"});
    put(seal, "CNF", 1, 0, {"%I0.1"});
    wire(seal, 2, 8, 0);
    put(seal, "BOB", 9, 0, {"%Q0.0"});
    put(seal, "CNA", 0, 1, {"%Q0.0"});
    seal.cell(2, 0).set(ladder::kLinkDown);

    ladder::TLogica& timer = p.logic(2);
    timer.setTitle("Retardo");
    put(timer, "CNA", 0, 0, {"%Q0.0"});
    put(timer, "TON", 1, 0, {"%T4", "50"});
    wire(timer, 2, 8, 0);
    put(timer, "BOB", 9, 0, {"%Q0.1"});

    ladder::TLogica& compare = p.logic(3);
    compare.setTitle("Nivel alto");
    put(compare, "CNA", 0, 0, {"%I0.3"});
    put(compare, "CM7", 1, 0, {"%MW8", "200"});
    wire(compare, 2, 8, 0);
    put(compare, "BOS", 9, 0, {"%Q0.2"});

    ladder::TLogica& sum = p.logic(4);
    sum.setTitle("Total de pecas");
    put(sum, "CBP", 0, 0, {"%I0.4"});
    put(sum, "SMW", 1, 0, {"%MW1", "%MW2", "%MW3"});

    tables::DefineSimbolo(ws.project.symbols, "%I0.0", "PARTIDA");
    tables::DefineSimbolo(ws.project.symbols, "%Q0.0", "MOTOR");
    tables::DefineSimbolo(ws.project.symbols, "%MW8", "NIVEL");
}

void saveGrab(QWidget& widget, const QString& file) {
    require(widget.grab().save(file), "cannot write " + file.toStdString());
    std::printf("wrote %s\n", file.toLocal8Bit().constData());
}

} // namespace

void shootMonitoring(const QString& folder, const std::filesystem::path& shippedData) {
    QTemporaryDir home;
    require(home.isValid(), "temporary folder");
    require(prepareHomeFolder(HomeFolder{home.path().toStdString()}, shippedData).problems.empty(),
            "start-up folder");
    gui::MainWindow window(gui::StartupOptions{home.path().toStdString(), {}, nullptr, {}});
    window.resize(1100, 700);
    window.show();
    require(QTest::qWaitForWindowExposed(&window), "main window not shown");
    Workspace& ws = window.workspace();
    monitoredProgram(ws);
    ws.project.record.name = "maquina";
    window.setProjectOpen(true);

    adapters::QtTimers pcTimers, plcTimers, simTimers;
    // Two ends of an in-process link, each with its own timers: pc serves the workspace and plc
    // serves the virtual controller.
    comm::InProcessLink pc(pcTimers), plc(plcTimers);
    pc.connectTo(plc);
    require(pc.open() && plc.open(), "in-process link");
    plcsim::VirtualController controller(plc, simTimers);
    // The map is set before any value, so the operand names below can be resolved; every set must
    // succeed.
    controller.values.setMap(ws.operands.map);
    // The values are consistent with the program. %MW3 is 207, which is 120 + 87 from %MW1 and
    // %MW2, and %MW8 holds 275 against the constant 200 of the comparison.
    for (const auto& [operand, value] :
         std::initializer_list<std::pair<const char*, int>>{{"%I0.0", 1},
                                                            {"%I0.1", 0},
                                                            {"%Q0.0", 1},
                                                            {"%T4.V", 32},
                                                            {"%Q0.1", 0},
                                                            {"%I0.3", 1},
                                                            {"%MW8", 275},
                                                            {"%Q0.2", 1},
                                                            {"%MW1", 120},
                                                            {"%MW2", 87},
                                                            {"%MW3", 207}}) {
        require(controller.values.set(operand, value), operand);
    }
    ws.comm.setLink(&pc);
    // The port is marked ready and the controls refreshed before the connect action is triggered.
    ws.session.portReady = true;
    window.refreshControls();
    window.findChild<QAction*>(QStringLiteral("TbConectar"))->trigger();
    // Each wait polls for up to 3000 ms. The connection must be online before monitoring starts,
    // and two cycles must pass before the drawing is grabbed.
    require(QTest::qWaitFor([&] { return ws.link.online(); }, 3000), "no connection");
    window.findChild<QAction*>(QStringLiteral("TbMonitorar"))->trigger();
    require(QTest::qWaitFor([&] { return ws.monitor.cycles() >= 2; }, 3000), "no monitoring");
    // Allows 50 ms for a last repaint before the grab.
    QTest::qWait(50);
    saveGrab(window, folder + "/ladder-monitoring.png");

    window.findChild<QAction*>(QStringLiteral("miTabMon"))->trigger();
    gui::TFrmTabMon* table = window.monitoringTable();
    require(QTest::qWaitForWindowExposed(table), "monitoring table not shown");
    // Counts from the cycles already seen when the table opened. With seen at 5, the wait ends at
    // 7, so at least two new cycles arrive while the table is open.
    const int seen = ws.monitor.cycles();
    require(QTest::qWaitFor([&] { return ws.monitor.cycles() > seen + 1; }, 3000), "no cycle");
    QTest::qWait(50);
    saveGrab(*table, folder + "/monitoring-table.png");

    // Monitoring is stopped and confirmed inactive before the table is hidden.
    window.findChild<QAction*>(QStringLiteral("TbPMonitorar"))->trigger();
    require(QTest::qWaitFor([&] { return !ws.monitor.active(); }, 3000), "monitoring stays");
    table->hide();
    // pc is destroyed on return while the window lives on, so the workspace must stop pointing at
    // it.
    ws.comm.setLink(nullptr);
}

} // namespace velmora::pictures

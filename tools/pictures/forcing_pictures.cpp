// The pictures of forcing, for velmora-pictures: the main window's ladder page while
// monitoring the virtual controller in process with two operands forced (the green "f" beside
// them), and the force table beside it.

#include "adapters/qt_timers.h"
#include "core/comm/forcing.h"
#include "core/comm/in_process_link.h"
#include "core/ladder/model/catalogue.h"
#include "core/ladder/model/cell.h"
#include "core/project/home.h"
#include "core/tables/symbol_table.h"
#include "core/workspace.h"
#include "gui/app/main_window.h"
#include "gui/comm/frm_tabela_force.h"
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

// Any failed step throws, with the step's name or the operand as the message.
void require(bool ok, const std::string& what) {
    if (!ok) {
        throw std::runtime_error(what);
    }
}

// Looks up the catalogue code and writes the element at column c, row r. It then fills the
// element's fields in order, starting at field 1, through TrocaCampo. For a kind with coilColumn,
// the cell read back for the fields is the one at kLastElementColumn, whatever c is given. An
// unknown code or a refused write throws with the code as the message.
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

// The range is inclusive: wire(start, 2, 8, 0) puts seven CRT elements between the contact at
// column 1 and the element at column 9.
void wire(ladder::TLogica& logic, int from, int to, int r) {
    for (int c = from; c <= to; ++c) {
        put(logic, "CRT", c, r);
    }
}

// Builds the program in the workspace's ladder. There are three logics: %I0.0 and %I0.1 into
// %Q0.0; %Q0.0 into %Q0.1; and %I0.3 followed by a CM7 element with fields %MW8 and 200, ending in
// a BOS on %Q0.2. Three operands also get symbols.
void forcedProgram(Workspace& ws) {
    auto& p = ws.ladder.program;
    ladder::setLogicCount(p, 3);
    ladder::TLogica& start = p.logic(1);
    start.setTitle("Partida do motor");
    put(start, "CNA", 0, 0, {"%I0.0"});
    put(start, "CNF", 1, 0, {"%I0.1"});
    wire(start, 2, 8, 0);
    put(start, "BOB", 9, 0, {"%Q0.0"});

    ladder::TLogica& lamp = p.logic(2);
    lamp.setTitle("Lampada de motor ligado");
    put(lamp, "CNA", 0, 0, {"%Q0.0"});
    wire(lamp, 1, 8, 0);
    put(lamp, "BOB", 9, 0, {"%Q0.1"});

    ladder::TLogica& level = p.logic(3);
    level.setTitle("Nivel alto");
    put(level, "CNA", 0, 0, {"%I0.3"});
    put(level, "CM7", 1, 0, {"%MW8", "200"});
    wire(level, 2, 8, 0);
    put(level, "BOS", 9, 0, {"%Q0.2"});

    tables::DefineSimbolo(ws.project.symbols, "%I0.0", "PARTIDA");
    tables::DefineSimbolo(ws.project.symbols, "%Q0.0", "MOTOR");
    tables::DefineSimbolo(ws.project.symbols, "%MW8", "NIVEL");
}

void saveGrab(QWidget& widget, const QString& file) {
    require(widget.grab().save(file), "cannot write " + file.toStdString());
    std::printf("wrote %s\n", file.toLocal8Bit().constData());
}

} // namespace

void shootForcing(const QString& folder, const std::filesystem::path& shippedData) {
    QTemporaryDir home;
    require(home.isValid(), "temporary folder");
    require(prepareHomeFolder(HomeFolder{home.path().toStdString()}, shippedData).problems.empty(),
            "start-up folder");
    gui::MainWindow window(gui::StartupOptions{home.path().toStdString(), {}, nullptr, {}});
    window.resize(1100, 700);
    window.show();
    require(QTest::qWaitForWindowExposed(&window), "main window not shown");
    Workspace& ws = window.workspace();
    forcedProgram(ws);
    ws.project.record.name = "maquina";
    // The project record's program 1 is assigned the drawn program, so the project matches what
    // the ladder page shows.
    ws.project.record.program(1) = ws.ladder.program;
    window.setProjectOpen(true);

    adapters::QtTimers pcTimers, plcTimers, simTimers;
    comm::InProcessLink pc(pcTimers), plc(plcTimers);
    pc.connectTo(plc);
    require(pc.open() && plc.open(), "in-process link");
    plcsim::VirtualController controller(plc, simTimers);
    // The controller uses the workspace's memory map, so operand names resolve in the same way. It
    // is seeded with start and stop at 0, %I0.3 at 1 and %MW8 at 180, and each set must succeed.
    controller.values.setMap(ws.operands.map);
    for (const auto& [operand, value] : std::initializer_list<std::pair<const char*, int>>{
             {"%I0.0", 0}, {"%I0.1", 0}, {"%I0.3", 1}, {"%MW8", 180}}) {
        require(controller.values.set(operand, value), operand);
    }
    ws.comm.setLink(&pc);
    ws.session.portReady = true;
    window.refreshControls();
    window.findChild<QAction*>(QStringLiteral("TbConectar"))->trigger();
    require(QTest::qWaitFor([&] { return ws.link.online(); }, 3000), "no connection");
    window.findChild<QAction*>(QStringLiteral("TbMonitorar"))->trigger();
    require(QTest::qWaitFor([&] { return ws.monitor.cycles() >= 1; }, 3000), "no monitoring");
    // The motor held on and the level held high, as a technician does from the drawing.
    require(!ws.forcing.ForcaOperando("%Q0.0", 1), "force %Q0.0");
    require(!ws.forcing.ForcaOperando("%MW8", 250), "force %MW8");
    // Waits until at least one force exchange has run and nothing is pending, so both forces have
    // reached the controller.
    require(
        QTest::qWaitFor([&] { return ws.forcing.trocas() >= 1 && !ws.forcing.pendente(); }, 3000),
        "no force exchange");
    // Waits for two more cycles past the one counted here, so the drawing shows values read after
    // the forces: if seen is 4, the wait ends at 6.
    const int seen = ws.monitor.cycles();
    require(QTest::qWaitFor([&] { return ws.monitor.cycles() > seen + 1; }, 3000), "no cycle");
    QTest::qWait(50);
    saveGrab(window, folder + "/ladder-forcing.png");

    window.findChild<QAction*>(QStringLiteral("miTabeladeForce"))->trigger();
    // The force table is found by its type, since no object name is asked for.
    gui::TFrmTabeladeForce* table = window.findChild<gui::TFrmTabeladeForce*>();
    require(QTest::qWaitForWindowExposed(table), "force table not shown");
    QTest::qWait(50);
    saveGrab(*table, folder + "/force-table.png");

    // Teardown order: the forces are removed, monitoring is stopped, and the code waits until
    // neither monitoring nor force sending is active. Only then is the link detached, so no
    // exchange runs on the local link after it goes.
    require(!ws.forcing.RetiraTodos(), "remove all");
    window.findChild<QAction*>(QStringLiteral("TbPMonitorar"))->trigger();
    require(QTest::qWaitFor([&] { return !ws.monitor.active() && !ws.forcing.enviando(); }, 3000),
            "monitoring stays");
    table->hide();
    ws.comm.setLink(nullptr);
}

} // namespace velmora::pictures

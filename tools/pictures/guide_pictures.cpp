// The pictures of the technician's guide (docs/guide.md), for velmora-pictures: one session in
// the main window as a technician goes through it — a new project, a rung drawn with the tool
// buttons and the value entry, the logic compiled and stored, the link to the
// virtual controller — each window shot at its step. The clicks and keys are the technician's.

#include "adapters/qt_timers.h"
#include "core/comm/in_process_link.h"
#include "core/project/home.h"
#include "core/workspace.h"
#include "gui/app/frm_dados_projeto.h"
#include "gui/app/main_window.h"
#include "gui/ladder/ladder_page.h"
#include "plcsim/virtual_controller.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace velmora::pictures {

namespace {

void require(bool ok, const std::string& what) {
    if (!ok) {
        throw std::runtime_error(what);
    }
}

void save(QWidget& widget, const QString& folder, const char* name) {
    QTest::qWait(100);
    const QString file = folder + "/" + name;
    require(widget.grab().save(file), "cannot write " + file.toStdString());
    std::printf("wrote %s\n", file.toLocal8Bit().constData());
}

QAction* action(gui::MainWindow& window, const char* name) {
    auto* a = window.findChild<QAction*>(QString::fromLatin1(name));
    require(a != nullptr && a->isEnabled(), std::string(name) + " not available");
    return a;
}

// New project: the dialog shot with its name typed, then OK.
void newProject(gui::MainWindow& window, const QString& folder) {
    bool shot = false;
    QTimer::singleShot(300, &window, [&] {
        auto* dialog = qobject_cast<gui::TFrmDadosProjeto*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("EditNome")), "esteira");
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("EditAutor")), "Ana");
        save(*dialog, folder, "guide-new-project.png");
        shot = true;
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BtnOk")), Qt::LeftButton);
    });
    action(window, "TbNovo")->trigger();
    require(shot, "the new-project dialog was not shown");
    require(window.workspace().session.projectOpen, "the new project was not created");
}

// A tool button, a click on the cell, the operand typed into EditValor; Enter when `enter`.
QLineEdit* place(gui::MainWindow& window, const char* tool, int c, int r, const char* operand,
                 bool enter = true) {
    auto* page = window.findChild<gui::LadderPage*>(QStringLiteral("PaginaLadder"));
    require(page != nullptr, "PaginaLadder");
    auto* bar = window.findChild<QToolBar*>(QStringLiteral("ToolBarLadder"));
    QTest::mouseClick(bar->widgetForAction(action(window, tool)), Qt::LeftButton);
    const Workspace& ws = window.workspace();
    const auto cell =
        page->state().geometry.cellRect(c, r, ws.ladder.program.logic(ws.ladder.openLogic()).topY);
    QTest::mouseClick(page->image(), Qt::LeftButton, {},
                      QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
    auto* edit = window.findChild<QLineEdit*>(QStringLiteral("EditValor"));
    require(edit != nullptr && edit->isVisible(), "EditValor not shown");
    QTest::keyClicks(edit, operand);
    if (enter) {
        QTest::keyClick(edit, Qt::Key_Return);
    }
    return edit;
}

} // namespace

void shootGuide(const QString& folder, const std::filesystem::path& shippedData) {
    QTemporaryDir home;
    require(home.isValid(), "temporary folder");
    require(prepareHomeFolder(HomeFolder{home.path().toStdString()}, shippedData).problems.empty(),
            "start-up folder");
    gui::MainWindow window(gui::StartupOptions{home.path().toStdString(), {}, nullptr, {}});
    window.resize(1280, 800);
    window.show();
    require(QTest::qWaitForWindowExposed(&window), "main window not shown");

    newProject(window, folder);

    // Start, stop, motor: a normally open and a normally closed contact, then the coil, shot
    // with its operand typed and not yet entered.
    place(window, "TBCNA", 0, 0, "i0.0");
    place(window, "TbCNF", 1, 0, "i0.1");
    QLineEdit* edit = place(window, "TBBOB", 2, 0, "q0.0", false);
    save(window, folder, "guide-rung.png");
    QTest::keyClick(edit, Qt::Key_Return);

    // TbCompila checks the logic and stores it into the program.
    action(window, "TbCompila")->trigger();
    require(!window.workspace().ladder.isOpen(), "the logic was not stored");
    save(window, folder, "guide-compiled.png");

    // Connected to the virtual controller (in process, where a port would be).
    adapters::QtTimers pcTimers, plcTimers, simTimers;
    comm::InProcessLink pc(pcTimers), plc(plcTimers);
    pc.connectTo(plc);
    require(pc.open() && plc.open(), "in-process link");
    plcsim::VirtualController controller(plc, simTimers);
    Workspace& ws = window.workspace();
    ws.comm.setLink(&pc);
    ws.session.portReady = true;
    window.refreshControls();
    action(window, "TbConectar")->trigger();
    auto* status = window.findChild<QLabel*>(QStringLiteral("StatusBarPrincipalPanel0"));
    require(status != nullptr, "StatusBarPrincipalPanel0");
    require(
        QTest::qWaitFor([&] { return status->text() == QStringLiteral("Status = Online"); }, 3000),
        "not connected to the virtual controller");
    save(window, folder, "guide-online.png");
    action(window, "TbDesconectar")->trigger();
    ws.comm.setLink(nullptr);
}

} // namespace velmora::pictures

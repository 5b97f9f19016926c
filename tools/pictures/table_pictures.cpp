// The pictures of the symbol table and recipe table windows, for velmora-pictures: the
// example project tabelas.vlp opened in the main window, each window shot while it is open.

#include "core/project/home.h"
#include "core/project/project_commands.h"
#include "core/workspace.h"
#include "gui/app/main_window.h"
#include "gui/tables/frm_receita.h"
#include "gui/tables/frm_tab_simb.h"

#include <QAction>
#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace velmora::pictures {

namespace {

// Throws std::runtime_error with `what` as its message, so the first failed step stops every later
// shot.
void require(bool ok, const std::string& what) {
    if (!ok) {
        throw std::runtime_error(what);
    }
}

// Triggers `action` and saves the modal window it opens into `file`.
void shootModal(gui::MainWindow& window, const char* action, const QString& file) {
    // `saved` is captured by reference. The timer fires inside the modal event loop that trigger()
    // runs, so the flag is set before trigger() returns.
    bool saved = false;
    // The timer must be armed before trigger(), because trigger() does not return while the modal
    // window is open. Parenting it to the window cancels it if the window is destroyed.
    QTimer::singleShot(300, &window, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog != nullptr) {
            // Selecting the first cell makes the picture show a current cell in the grid.
            if (auto* grid = dialog->findChild<QTableView*>()) {
                grid->setCurrentIndex(grid->model()->index(0, 0));
            }
            saved = dialog->grab().save(file);
            // Closing the dialog ends its modal loop and lets trigger() return.
            dialog->close();
        }
    });
    // The action is found by its object name.
    auto* a = window.findChild<QAction*>(QString::fromLatin1(action));
    // A missing or disabled action would open no window. The timer would then find no modal
    // widget, and `saved` would stay false.
    require(a != nullptr && a->isEnabled(), std::string(action) + " not available");
    a->trigger();
    require(saved, "cannot write " + file.toStdString());
    std::printf("wrote %s\n", file.toLocal8Bit().constData());
}

} // namespace

void shootTableWindows(const QString& folder, const std::filesystem::path& shippedData) {
    QTemporaryDir home;
    require(home.isValid(), "temporary folder");
    require(prepareHomeFolder(HomeFolder{home.path().toStdString()}, shippedData).problems.empty(),
            "start-up folder");
    gui::MainWindow window(gui::StartupOptions{home.path().toStdString(), {}, nullptr, {}});
    window.show();
    require(QTest::qWaitForWindowExposed(&window), "main window not shown");
    // This example comes straight from the shipped data, not from the temporary home folder.
    const std::filesystem::path example = shippedData / "examples" / "tabelas.vlp";
    window.runProjectCommand(
        [&example](project::ProjectEnv& env) { return project::CarregaNoWorkspace(env, example); });
    // A non-empty symbol table is taken as proof that tabelas.vlp was loaded.
    require(!window.workspace().project.symbols.rows.empty(), "tabelas.vlp not opened");
    shootModal(window, "miTabeladeSimbolos", folder + "/symbol-table.png");
    shootModal(window, "miTabeladeReceitas", folder + "/recipe-table.png");
    // The timers and counters window over the example temporizadores.vlp.
    const std::filesystem::path timers = shippedData / "examples" / "temporizadores.vlp";
    window.runProjectCommand(
        [&timers](project::ProjectEnv& env) { return project::CarregaNoWorkspace(env, timers); });
    // temporizadores.vlp is expected to hold exactly two timer rows. Any other count stops the run
    // before the timers window is shot.
    require(window.workspace().project.timers.rows.size() == 2, "temporizadores.vlp not opened");
    shootModal(window, "miTemporizadores", folder + "/timers-window.png");
}

} // namespace velmora::pictures

// The print dialog's three pages, as the main window creates it.
#include "core/project/home.h"
#include "core/project/project_file.h"
#include "gui/app/main_window.h"
#include "gui/print/frm_config_impressao.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace velmora::pictures {

namespace {

// Reports a failed step by throwing std::runtime_error with `what` as its message, so the first
// failed step ends the whole shot.
void check(bool ok, const std::string& what) {
    if (!ok) {
        throw std::runtime_error(what);
    }
}

} // namespace

void shootPrintDialog(const QString& folder, const std::filesystem::path& shippedData) {
    // Locals are destroyed in reverse order, so the main window declared below is gone before this
    // temporary home folder is removed.
    QTemporaryDir home;
    check(home.isValid(), "temporary folder");
    check(prepareHomeFolder(HomeFolder{home.path().toStdString()}, shippedData).problems.empty(),
          "start-up folder");
    gui::MainWindow window(gui::StartupOptions{home.path().toStdString(), {}, nullptr, {}});
    Workspace& ws = window.workspace();
    // The example is read from the prepared temporary home folder, so the start-up step above must
    // have put the examples there.
    const auto example =
        std::filesystem::path(home.path().toStdString()) / "examples" / "maquina.vlp";
    check(project::CarregaProjeto(example, ws.project, ws.ladder.program).ok, "example project");
    window.setProjectOpen(true);
    gui::TFrmConfigImpressao* dialog = window.printDialog();
    check(dialog != nullptr, "print dialog");
    // Ladder printing is ticked with the range option and a range of "1-3;7", so the ladder page
    // pictures a filled-in range.
    dialog->findChild<QCheckBox*>("CBImprimirLadder")->setChecked(true);
    dialog->findChild<QRadioButton*>("RBLIntervalo")->setChecked(true);
    dialog->findChild<QLineEdit*>("EditIntervalo")->setText("1-3;7");
    dialog->findChild<QCheckBox*>("CBEndereco")->setChecked(true);
    dialog->findChild<QCheckBox*>("CBImprimirIHM")->setChecked(true);
    dialog->findChild<QCheckBox*>("CBImprimirTabSimbolos")->setChecked(true);
    auto* notebook = dialog->findChild<QTabWidget*>("tbnbkImpressao");
    // names[i] is the file written for notebook tab i.
    const char* names[] = {"print-dialog-ladder.png", "print-dialog-hmi.png",
                           "print-dialog-symbols.png"};
    // The dialog is shown without exec(), so this function keeps control and can switch tabs and
    // grab each page.
    dialog->setWindowModality(Qt::NonModal);
    dialog->show();
    check(QTest::qWaitForWindowExposed(dialog), "print dialog not shown");
    for (int i = 0; i < 3; ++i) {
        notebook->setCurrentIndex(i);
        // The short wait lets the event loop paint the newly selected tab before it is grabbed.
        QTest::qWait(50);
        const QString file = folder + "/" + names[i];
        check(dialog->grab().save(file), "cannot write " + file.toStdString());
        std::printf("wrote %s\n", file.toLocal8Bit().constData());
    }
    // The dialog is only hidden, not deleted, because the main window handed it out.
    dialog->hide();
}

} // namespace velmora::pictures

// Printing from the main window: the print dialog, its printer and the symbol table's button.
#include "adapters/qt_print_devices.h"
#include "core/lang/message_args.h"
#include "core/print/symbol_printout.h"
#include "gui/app/main_window.h"
#include "gui/ladder/ladder_page.h"
#include "gui/print/frm_config_impressao.h"

#include <QAction>
#include <QPrintDialog>
#include <QPrinter>

namespace velmora::gui {

// The device usePrintDevice put in place wins; otherwise the printer-backed device that
// wirePrinting creates is used, so documents reach the printer PrintDialog1 configured.
PrintDevice& MainWindow::printDevice() {
    if (printDevice_ != nullptr) {
        return *printDevice_;
    }
    return *printerDevice_;
}

void MainWindow::wirePrinting() {
    // The device keeps the printer it is built on, and printerDevice_ is declared after printer_,
    // so the device is destroyed first.
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printerDevice_ = std::make_unique<adapters::PrinterDevice>(*printer_);
    PrintHost host;
    // Each seam is read through the window at call time, so prompts, file dialogs or a print
    // device swapped in later reach the print dialog as well.
    host.prompts = [this]() -> Prompts& { return *prompts_; };
    host.files = [this]() -> FileDialogs& { return *files_; };
    host.device = [this]() -> PrintDevice& { return printDevice(); };
    // A display change made in the dialog reapplies the settings (operand display and check
    // marks), redraws the ladder page when there is one, then refreshes the controls.
    host.displayChanged = [this] {
        applySettings();
        if (ladderPage_ != nullptr) {
            ladderPage_->Desenha();
        }
        refreshControls();
    };
    host.printer = printer_.get();
    frmConfigImpressao_ = new TFrmConfigImpressao(ws_, std::move(host), this);

    if (QAction* a = findChild<QAction*>(QStringLiteral("miImprimir"))) {
        connect(a, &QAction::triggered, this, [this] { openPrintDialog(); });
    }
    if (QAction* a = findChild<QAction*>(QStringLiteral("TbImprimir"))) {
        connect(a, &QAction::triggered, this, [this] {
            // Only the tool button refuses while a logic is open; the menu item opens the dialog
            // regardless.
            if (ws_.ladder.isOpen()) {
                prompts_->information(ws_.language.text(245));
                return;
            }
            openPrintDialog();
        });
    }
}

void MainWindow::openPrintDialog() {
    // The open logic, its edits, the tool and the cursor stay as they are.
    frmConfigImpressao_->exec();
    refreshControls();
}

void MainWindow::printSymbolRows(const std::vector<tables::SymbolRow>& rows) {
    // Printing is refused while the link is doing anything but idling or while monitoring runs.
    if (ws_.link.modo() != comm::Modo::Ocioso || ws_.monitoring) {
        prompts_->information(ws_.language.text(msg::kPrintLinkBusy));
        return;
    }
    // Only the real printer asks PrintDialog1; cancelling it prints nothing, and a test device
    // skips the dialog.
    if (printDevice_ == nullptr) {
        QPrintDialog dialog(printer_.get(), this);
        dialog.setObjectName(QStringLiteral("PrintDialog1"));
        if (dialog.exec() != QDialog::Accepted) {
            return;
        }
    }
    const print::SymbolPrintout job{rows, ws_.project.record.name, shortDateToday(), ws_.language};
    const print::PrintOutcome out = print::ImprimeTabelaSimbolos(printDevice(), job);
    // A failed printout shows its message, filled with its argument, as an error box.
    if (!out.ok) {
        prompts_->error(ws_.language.text(out.message, out.argument));
    }
}

} // namespace velmora::gui

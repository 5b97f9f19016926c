// The main window's side of the transfers: TbDownLoad and TbUpload (and their menu items) run
// the core's commands with the progress window, the instruction list's MemoHexa, the warning
// window of the consistency check and the new-project dialog; after an upload the pages
// follow the new project.
#include "core/comm/transfer.h"
#include "core/lang/language.h"
#include "core/lang/message_args.h"
#include "core/project/project_commands.h"
#include "core/seams/clock.h"
#include "core/workspace.h"
#include "gui/adapters/qt_text.h"
#include "gui/app/frm_dados_projeto.h"
#include "gui/app/instruction_list_window.h"
#include "gui/app/main_window.h"
#include "gui/comm/frm_load.h"
#include "gui/compiler/frm_compilacao_geral.h"
#include "gui/hmi/hmi_page.h"
#include "gui/ladder/ladder_page.h"

#include <QAction>
#include <QPlainTextEdit>

#include <memory>

namespace velmora::gui {

// Builds the callbacks the core transfer commands call back into. show titles the progress window
// from the language table and starts it in download or upload mode, progress and close forward to
// it, memoCleared and memoLine rewrite the instruction list's MemoHexa, and save runs the
// project's save command.
comm::TransferView MainWindow::transferView() {
    comm::TransferView view;
    view.show = [this](bool download) {
        frmLoad_->setWindowTitle(toQt(ws_.language.text(365)));
        frmLoad_->start(download);
    };
    view.progress = [this](int position, int maximum) { frmLoad_->setProgress(position, maximum); };
    view.close = [this](bool complete) { frmLoad_->finish(complete); };
    view.memoCleared = [this] { frmListadeInstrucao_->memoHexa()->clear(); };
    view.memoLine = [this](const std::string& line) {
        frmListadeInstrucao_->memoHexa()->appendPlainText(toQt(line));
    };
    // An empty hmiPageChanged counts as "no change", so a transfer still runs when wirePages found
    // no panel page and never set it.
    view.pageChanged = [this] { return hmiPageChanged && hmiPageChanged(); };
    view.save = [this] { runProjectCommand(project::SalvaProjetoComando); };
    return view;
}

void MainWindow::wireTransfers() {
    auto on = [this](const char* name, auto handler) {
        if (QAction* a = findChild<QAction*>(QString::fromLatin1(name))) {
            connect(a, &QAction::triggered, this, handler);
        }
    };
    on("TbDownLoad", [this] {
        // The clock is static, so one instance outlives every call and is shared by all downloads.
        static const SystemClock clock;
        comm::TransferView view = transferView();
        // Only the download view gets the compile warnings window; the upload view leaves it
        // unset.
        view.warnings = compileWarningWindow(this, ws_.language);
        comm::TbDownLoadClick(ws_, *prompts_, clock, ws_.home.memoryMapFile(), nullptr,
                              std::move(view));
        refreshControls();
    });
    on("TbUpload", [this] {
        // TbUploadClick fills the outcome and the wrapped close reads it. Holding it in a
        // shared_ptr keeps it alive whether close runs during the call or after this handler
        // returns.
        auto outcome = std::make_shared<comm::TransferOutcome>();
        comm::TransferView view = transferView();
        auto close = view.close;
        // The original close always runs first. Only a complete upload then moves the pages to the
        // new project; an incomplete one leaves them on the old one.
        view.close = [this, close, outcome](bool complete) {
            close(complete);
            if (complete) {
                followUpload(*outcome);
            }
        };
        comm::TbUploadClick(
            ws_, *prompts_,
            [this](const project::NewProjectDialogMode& mode) {
                return showNewProjectDialog(ws_, prompts(), mode, this);
            },
            ws_.home.memoryMapFile(), outcome, std::move(view));
        refreshControls();
    });
    // Each menu item triggers its tool button's action, so both go through one handler. When the
    // button is absent, the item does nothing.
    for (const auto& [item, button] :
         {std::pair{"miDownLoad", "TbDownLoad"}, std::pair{"miUpLoad", "TbUpload"}}) {
        on(item, [this, button = button] {
            if (QAction* b = findChild<QAction*>(QString::fromLatin1(button))) {
                b->trigger();
            }
        });
    }
}

// setProjectOpen(true) also clears the undo history and the search, shows the editing page and
// refreshes the controls, so it comes after the pages have redrawn.
void MainWindow::followUpload(const comm::TransferOutcome& outcome) {
    // As after an open: the panel editor, the ladder page and the window show the new project.
    if (hmiPage_ != nullptr) {
        hmiPage_->followProgram();
    }
    if (ladderPage_ != nullptr) {
        ladderPage_->Desenha();
    }
    setProjectOpen(true);
    // The lines are joined into one argument; for example {"A", "B", "C"} becomes "A / B / C",
    // since the separator is added only once lines is not empty.
    if (!outcome.notDrawn.empty()) {
        std::string lines;
        for (const auto& line : outcome.notDrawn) {
            lines += (lines.empty() ? "" : " / ") + line;
        }
        prompts_->information(ws_.language.text(msg::kUploadNotDrawn, joinArguments({lines})));
    }
}

} // namespace velmora::gui

// The project commands of the main window: each runs the core command with this window's
// boxes, file choosers, new-project dialog and opening window, then follows its result.
#include "core/project/file_commands.h"
#include "gui/app/frm_config_geral.h"
#include "gui/app/frm_dados_projeto.h"
#include "gui/app/frm_dialogo_abertura.h"
#include "gui/app/main_window.h"
#include "gui/hmi/hmi_page.h"
#include "gui/ladder/ladder_page.h"

#include <QAction>

namespace velmora::gui {

void MainWindow::runProjectCommand(
    const std::function<project::CommandResult(project::ProjectEnv&)>& command) {
    // The opening window is a local, built for this command and destroyed when the command
    // returns.
    TFrmDialogoAbertura opening(ws_, this); // created when used
    // The environment is assembled on every call, so prompts, file choosers and the close hooks
    // set after wiring reach every command.
    project::ProjectEnv env{
        ws_,
        prompts(),
        *files_,
        opening,
        [this](const project::NewProjectDialogMode& mode) {
            return showNewProjectDialog(ws_, prompts(), mode, this);
        },
        monitoringRunning,
        hmiPageChanged,
    };
    followCommand(command(env));
}

// The order matters: the HMI page drops the old program first, the recent entries are rebuilt when
// the command changed them, and the ladder is laid out again before the page or controls are
// shown.
void MainWindow::followCommand(const project::CommandResult& result) {
    if (hmiPage_ != nullptr) {
        hmiPage_->followProgram(); // a replaced panel program holds nothing of the old one
    }
    if (result.recentMenu) {
        applySettings();
    }
    if (result.layout && ladderPage_ != nullptr) {
        ladderPage_->Desenha();
    }
    if (result.page) {
        // The result's page number is taken as a notebook page, for example 1 shows LadderPage;
        // showPage also refreshes the controls, so only one refresh path runs.
        showPage(static_cast<Page>(*result.page));
    } else {
        refreshControls();
    }
}

void MainWindow::wireProjectCommands() {
    using Command = project::CommandResult (*)(project::ProjectEnv&);
    // Tool buttons and menu items that share a command map to the same function; names with no
    // action in the window are skipped.
    const std::pair<const char*, Command> commands[] = {
        {"TbNovo", &project::NovoProjeto},
        {"miNovo", &project::NovoProjeto},
        {"TbAbrir", &project::AbreProjeto},
        {"miABrir", &project::AbreProjeto},
        {"miFechar", &project::FechaProjeto},
        {"TbSalvar", &project::SalvaProjetoComando},
        {"miSalvar", &project::SalvaProjetoComando},
        {"miSalvarComo", &project::SalvaComo},
        {"miImportarPrograma", &project::ImportaProgramaComando},
        {"miExportarPrograma", &project::ExportaProgramaComando},
        {"miExportarIHM", &project::ExportaIHMComando},
    };
    for (const auto& [name, command] : commands) {
        if (QAction* a = findChild<QAction*>(QString::fromLatin1(name))) {
            connect(a, &QAction::triggered, this,
                    [this, command = command] { runProjectCommand(command); });
        }
    }
    // The four recent entries read their path from the action's data at click time, so each opens
    // whatever path applySettings last stored there.
    for (int i = 1; i <= 4; ++i) {
        if (QAction* a = findChild<QAction*>(QStringLiteral("miRecente%1").arg(i))) {
            connect(a, &QAction::triggered, this, [this, a] {
                const std::filesystem::path path(a->data().toString().toStdString());
                // The command runs before this call returns, which keeps the captured path alive
                // while it is used.
                runProjectCommand(
                    [&path](project::ProjectEnv& env) { return project::AbreRecente(env, path); });
            });
        }
    }
    // The panel program import runs like the other commands; followCommand has the HMI page follow
    // the new program.
    if (QAction* importaIHM = findChild<QAction*>(QStringLiteral("miImportarIHM"))) {
        connect(importaIHM, &QAction::triggered, this, [this] {
            // The HMI page's tree follows the new program once that page is built.
            runProjectCommand(
                [](project::ProjectEnv& env) { return project::ImportaIHMComando(env, nullptr); });
        });
    }
    if (QAction* gerais = findChild<QAction*>(QStringLiteral("miGerais"))) {
        connect(gerais, &QAction::triggered, this, [this] {
            // The general settings dialog is modal; the controls are refreshed once it closes.
            showConfigGeral(ws_, this);
            refreshControls();
        });
    }
    // Exit closes the window; the close asks (closeEvent).
    if (QAction* sair = findChild<QAction*>(QStringLiteral("miSair"))) {
        // Exit only asks for the close; whether it happens is decided in closeEvent, which may
        // refuse it.
        connect(sair, &QAction::triggered, this, &QWidget::close);
    }
}

} // namespace velmora::gui

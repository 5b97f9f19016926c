// The main window's side of the controller link: the links put in place at start and by the
// port dialog, the tool buttons and CLP menu items that run the core's commands, the erase
// window, and the status panels that follow the link.
#include "core/comm/port_setup.h"
#include "core/comm/procedures.h"
#include "core/comm/simulator_offer.h"
#include "core/project/project_commands.h"
#include "core/workspace.h"
#include "gui/adapters/qt_text.h"
#include "gui/app/main_window.h"
#include "gui/comm/frm_apagandomemoria.h"
#include "gui/comm/frm_cfg_porta_serial.h"
#include "gui/comm/frm_config_relogio.h"
#include "gui/comm/port_place.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>

#include <cstdlib>

namespace velmora::gui {

void MainWindow::wireLink() {
    // Boxes of the receive and time-out paths go to the window's prompts; every change of the
    // link refreshes the look.
    comm::ligaProcedimentos(ws_, *prompts_);
    // A simulator connect that gets no answer offers to start the virtual controller.
    const char* path = std::getenv("PATH");
    comm::ligaOfertaSimulador(ws_, qtProcess_, pathFromQt(QCoreApplication::applicationDirPath()),
                              path != nullptr ? path : "");
    ws_.linkView.changed = [this] { refreshControls(); };
    ws_.linkView.showEraseWindow = [this](bool shown) {
        if (shown) {
            frmApagandomemoria_->show();
            frmApagandomemoria_->raise();
        } else {
            frmApagandomemoria_->hide();
        }
    };
    frmCfgPortaSerial_->showMonitor = [this] { showCommunicationWindow(); };

    auto on = [this](const char* name, auto handler) {
        if (QAction* a = findChild<QAction*>(QString::fromLatin1(name))) {
            connect(a, &QAction::triggered, this, handler);
        }
    };
    // The menu items forward to their tool buttons.
    auto forward = [this, &on](const char* item, const char* button) {
        on(item, [this, button] {
            if (QAction* b = findChild<QAction*>(QString::fromLatin1(button))) {
                b->trigger();
            }
        });
    };
    on("TbConectar", [this] { comm::TbConectarClick(ws_, *prompts_); });
    on("TbDesconectar", [this] { comm::TbDesconectarClick(ws_, *prompts_); });
    on("TbRun", [this] { comm::TbRunClick(ws_, *prompts_); });
    on("TbStop", [this] { comm::TbStopClick(ws_, *prompts_); });
    forward("miConectar", "TbConectar");
    forward("miDesconectar", "TbDesconectar");
    forward("miRun", "TbRun");
    forward("miStop", "TbStop");
    on("miApagaMemoria", [this] { comm::miApagaMemoria(ws_, *prompts_); });
    on("miCompara", [this] {
        // The project is saved first; the compare reads its history beside the file.
        comm::miCompara(ws_, *prompts_, [this] {
            runProjectCommand(project::SalvaProjetoComando);
            return !ws_.project.record.modified;
        });
    });
    on("miConfigurarelogio", [this] {
        comm::miConfigurarelogio(ws_, *prompts_, [this] { frmConfigRelogio_->exec(); });
        refreshControls();
    });
    on("MIConfiguraComunicacao", [this] { showPortDialog(); });
}

void MainWindow::usePrompts(Prompts& prompts) {
    prompts_ = &prompts;
    ws_.linkView.prompts = &prompts; // the link's boxes too
}

void MainWindow::showPortDialog() {
    notePortDialogOpened();
    frmCfgPortaSerial_->exec();
    refreshControls();
}

void MainWindow::abrePortaInicial() {
    // The link the settings name is put in place; the start-up rule opens it.
    const std::string& porta = ws_.settings.porta;
    if (porta == comm::kPortaSimulador) {
        portPlace_->placeSimulator();
    } else if (!porta.empty()) {
        portPlace_->placeDevice(porta);
    }
    const comm::PortaInicial result = comm::AbrePortaInicial(ws_, *prompts_);
    ws_.session.portReady = result != comm::PortaInicial::SemPorta;
    refreshControls();
    if (result == comm::PortaInicial::SemPorta) {
        showPortDialog();
    }
}

void MainWindow::showLinkStatus() {
    if (auto* p0 = findChild<QLabel*>(QStringLiteral("StatusBarPrincipalPanel0"))) {
        p0->setText(toQt(comm::painelStatus(ws_)));
    }
    if (auto* p1 = findChild<QLabel*>(QStringLiteral("StatusBarPrincipalPanel1"))) {
        p1->setText(toQt(comm::painelControlador(ws_)));
    }
}

} // namespace velmora::gui

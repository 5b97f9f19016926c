// The main window's side of the controller link: the links put in place at start and by the
// port dialog, the boxes the link shows, and the look that follows it.
#include "core/comm/port_setup.h"
#include "core/workspace.h"
#include "gui/adapters/qt_text.h"
#include "gui/app/main_window.h"
#include "gui/comm/frm_cfg_porta_serial.h"
#include "gui/comm/port_place.h"

#include <QAction>

namespace velmora::gui {

void MainWindow::wireLink() {
    ws_.link.erro = [this](int message) { prompts_->error(ws_.language.text(message)); };
    ws_.link.mudou = [this] { refreshControls(); };
    ws_.comm.hooks.frameError = [this](int message) {
        prompts_->message(ws_.language.text(message));
    };
    frmCfgPortaSerial_->showMonitor = [this] { showCommunicationWindow(); };
    if (QAction* a = findChild<QAction*>(QStringLiteral("MIConfiguraComunicacao"))) {
        connect(a, &QAction::triggered, this, &MainWindow::showPortDialog);
    }
}

void MainWindow::showPortDialog() {
    notePortDialogOpened();
    frmCfgPortaSerial_->exec();
    refreshControls();
}

void MainWindow::abrePortaInicial() {
    const comm::PortOutcome out =
        comm::abrePortaAoIniciar(ws_.settings.porta, ws_.language, *prompts_, *portPlace_);
    ws_.session.portReady = out.connectEnabled;
    refreshControls();
    if (out.showPortDialog) {
        showPortDialog();
    }
}

} // namespace velmora::gui

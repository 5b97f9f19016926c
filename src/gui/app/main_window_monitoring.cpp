// The main window's side of online monitoring: the tool buttons and the menu item run the
// core's commands; the ladder page draws the values, lays the page out at each cycle and
// repaints single cells at each answer; the monitoring table follows every answer; a close
// asked for while monitoring is carried out when monitoring ends.
#include "core/comm/monitoring_session.h"
#include "gui/app/main_window.h"
#include "gui/comm/frm_tab_mon.h"
#include "gui/ladder/ladder_page.h"

#include <QAction>

namespace velmora::gui {

void MainWindow::wireMonitoring() {
    comm::ligaMonitoramento(ws_, monitorTimers_);
    frmTabMon_ = new TFrmTabMon(ws_, this);
    comm::Monitoring& m = ws_.monitor;
    if (ladderPage_ != nullptr) {
        ladderPage_->setMonitor(&m);
        m.view.redraw = [this] { ladderPage_->Desenha(); };
        m.view.repaint = [this](const comm::LugarObservado& p) {
            ladderPage_->repaintCell(p.logic, p.column, p.row);
        };
    }
    m.view.answered = [this] {
        if (frmTabMon_->isVisible()) {
            frmTabMon_->refresh();
        }
    };
    // The normal close path, which still asks about saving; not from inside the receive
    // handler that ended monitoring.
    m.view.close = [this] {
        QMetaObject::invokeMethod(
            this, [this] { close(); }, Qt::QueuedConnection);
    };
    monitoringRunning = [this] { return ws_.monitor.recusaFechamento(); };
    stopMonitoring = [this] { ws_.monitor.paraJa(); };

    auto on = [this](const char* name, auto handler) {
        if (QAction* a = findChild<QAction*>(QString::fromLatin1(name))) {
            connect(a, &QAction::triggered, this, handler);
        }
    };
    on("TbMonitorar", [this] { comm::TbMonitorarClick(ws_, *prompts_); });
    on("TbPMonitorar", [this] { comm::TbPMonitorarClick(ws_); });
    on("miMonitorar", [this] { comm::miMonitorarClick(ws_, *prompts_); });
    on("miTabMon", [this] {
        frmTabMon_->show();
        frmTabMon_->raise();
        frmTabMon_->refresh();
    });
    // The check mark is the real state, whatever the click did to it.
    if (QAction* item = findChild<QAction*>(QStringLiteral("miMonitorar"))) {
        item->setCheckable(true);
        connect(this, &MainWindow::refreshed, item,
                [this, item] { item->setChecked(ws_.monitor.miMonitorarChecked()); });
    }
    // Stopping empties the table at once.
    connect(this, &MainWindow::refreshed, frmTabMon_, [this] {
        if (frmTabMon_->isVisible()) {
            frmTabMon_->refresh();
        }
    });
}

} // namespace velmora::gui

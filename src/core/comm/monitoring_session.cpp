/*
 * Connects the workspace's monitor to the timers and link, and routes the tool-button and menu
 * commands to it, each passing whether the session's project and its ladder logic are open.
 */
#include "core/comm/monitoring_session.h"

#include "core/workspace.h"

namespace velmora::comm {

namespace {

bool logicOpen(const Workspace& ws) {
    return ws.session.projectOpen && ws.ladder.isOpen();
}

} // namespace

void ligaMonitoramento(Workspace& ws, Timers& timers) {
    ws.monitor.liga(&timers, &ws.link);
    ws.monitor.view.text = [&ws](int message) { return ws.language.text(message, {}); };
    // The active flag is copied into ws.monitoring before the link view is notified, so the view
    // reads the new state.
    ws.monitor.view.changed = [&ws] {
        ws.monitoring = ws.monitor.active();
        if (ws.linkView.changed) {
            ws.linkView.changed();
        }
    };
}

bool TbMonitorarClick(Workspace& ws, Prompts& prompts) {
    return ws.monitor.TbMonitorarClick(logicOpen(ws), prompts);
}

void TbPMonitorarClick(Workspace& ws) {
    ws.monitor.TbPMonitorarClick();
}

void miMonitorarClick(Workspace& ws, Prompts& prompts) {
    ws.monitor.miMonitorarClick(logicOpen(ws), prompts);
}

} // namespace velmora::comm

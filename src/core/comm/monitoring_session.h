#pragma once

// The workspace's monitoring wired to its link control and language, and the commands of the
// monitoring tool buttons and menu item as the window and the command line call them.

#include "core/seams/prompts.h"
#include "core/seams/timers.h"

namespace velmora {
struct Workspace;
}

namespace velmora::comm {

// The pause runs on `timers` (its handler is taken; it must outlive the workspace's use), the
// frames go through ws.link, message texts come from ws.language; every change of the
// monitoring state sets ws.monitoring and calls ws.linkView.changed. The owner still sets
// ws.monitor.view.redraw, repaint and close.
void ligaMonitoramento(Workspace& ws, Timers& timers);

// TbMonitorar: 233 while a logic is open for editing; only idle and connected.
bool TbMonitorarClick(Workspace& ws, Prompts& prompts);
// TbPMonitorar: the stop request.
void TbPMonitorarClick(Workspace& ws);
// miMonitorar: toggles; its check mark is ws.monitor.miMonitorarChecked() afterwards.
void miMonitorarClick(Workspace& ws, Prompts& prompts);

} // namespace velmora::comm

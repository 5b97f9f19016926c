#pragma once

#include "core/comm/comunicacao.h"
#include "core/comm/forcing.h"
#include "core/comm/monitoring.h"
#include "core/comm/procedimento.h"
#include "core/comm/procedures.h"
#include "core/comm/timer_window.h"
#include "core/hmi/editor.h"
#include "core/ladder/editing/clipboard.h"
#include "core/ladder/editing/edit_history.h"
#include "core/ladder/editing/editor_session.h"
#include "core/ladder/editing/editor_state.h"
#include "core/ladder/editing/operand_search.h"
#include "core/lang/language.h"
#include "core/operands/operand_tables.h"
#include "core/project/home.h"
#include "core/project/projeto.h"
#include "core/project/settings.h"
#include "core/session/control_states.h"

namespace velmora {

// The state of one open session: everything the main window owns for the whole run.
// Each subsystem adds its part here; a test builds its own Workspace, and two can coexist.
struct Workspace {
    HomeFolder home;
    Language language;
    project::Project project; // the open project: record, configuration, tables
    OperandTables operands;   // memory map and operand limit table
    Settings settings;        // the preferences kept in configvlm.cfg
    ladder::EditorSession ladder;
    ladder::EditorState ladderEditor;  // cursor, tool and marked area of the ladder editor
    ladder::LadderClipboard clipboard; // the area buffer, the logic clipboard, the block buffer
    ladder::EditHistory history;       // undo and redo of the ladder edits
    ladder::OperandSearch search;      // the operand searched last and where "next" goes on
    SessionState session;   // project open, notebook page, link: what the controls follow
    comm::Comunicacao comm; // the link: frames sent and received, time-out, current header, logs
    comm::ControleLink link{comm}; // communication mode, link state, the procedure in progress
    comm::LinkView linkView;       // status panel 1, the erase window, the window's link hooks
    hmi::HmiEditor hmiEditor;      // the panel editor: current page, selection, page clipboard
    bool monitoring = false;       // operands watched live: the panel page is refused meanwhile
    // Thick lines on the screen and on paper alike (CheckBoxReforco): off at start, not stored.
    bool thickLines = false;
    comm::Monitoring monitor{operands.map}; // watch list, value table and the monitoring cycle
    comm::Forcing forcing{operands.map};    // the force list and its exchange
    comm::TimerWindow timerWindow; // the timers window's edited table, changed rows, update
};

} // namespace velmora

/*
 * Copies the rebuilt logics into the edited program, renumbers them, resets the open logic and
 * undo history, copies the result into project program slot 1 and returns the view update.
 */
#include "core/session/rebuild_apply.h"

#include "core/workspace.h"

namespace velmora {

ladder::ViewUpdate aplicaReconstrucao(Workspace& ws, const ladder::TPrograma& rebuilt) {
    ladder::TPrograma& edited = ws.ladder.program;
    edited.logics = rebuilt.logics;
    if (edited.count() < 1) {
        ladder::LimpaPrograma(edited);
    }
    // Numbers follow position from 1 after the copy: rebuilt logics numbered 4 and 9 become 1 and
    // 2.
    for (int i = 1; i <= edited.count(); ++i) {
        edited.logic(i).number = i;
    }
    ws.ladder.workingCopy = ladder::NovaLogica();
    ws.ladder.workingCopy.number = -1;
    ws.history.clear();
    ws.project.record.program(1) = edited;
    ws.project.record.modified = true;

    ladder::ViewUpdate update;
    update.modified = true;
    update.layout = true;
    update.keyPreview = ladder::ViewUpdate::KeyPreview::On;
    return update;
}

} // namespace velmora

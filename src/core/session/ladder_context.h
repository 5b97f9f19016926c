#pragma once

// The ladder editor of a session as the editing operations take it: the open program, the
// editor state, and the project slot the program came from when there is one.

#include "core/ladder/editing/editor_commands.h"
#include "core/workspace.h"

namespace velmora {

inline ladder::EditorContext ladderEditorContext(Workspace& ws, Prompts& prompts) {
    ladder::TPrograma* slot = nullptr;
    const int n = ws.ladder.program.slot;
    if (n >= 1 && n <= static_cast<int>(ws.project.record.programs.size())) {
        slot = &ws.project.record.program(n);
    }
    return ladder::EditorContext{ws.ladder, ws.ladderEditor, prompts, ws.language, slot};
}

} // namespace velmora

#pragma once

// Which editor operation each input event runs. The ladder page and the tests bind the input
// to the editor through this one table, so what a click, a key or a dragged area does is
// decided here and nowhere else.

#include "core/ladder/editing/editor_commands.h"
#include "core/ladder/input/input_controller.h"

#include <functional>

namespace velmora::ladder {

// What the view does beside the operations: nothing when unset.
struct BindingView {
    // A click or a key placement is over: the tool buttons go up.
    std::function<void()> toolReleased;
    // An area was marked (already stored in the editor state): it shows.
    std::function<void(const MarkedArea&)> areaMarked;
};

// The input's hooks bound to the editor operations on the editor `context` gives at each
// event. The hooks beyond the editor (PID dialog, timers table, monitoring) stay unset.
InputHooks bindEditor(std::function<EditorContext()> context, BindingView view = {});

// The area dragged from corner `from` to corner `to`: normalised, widened over whole
// elements, marked.
MarkedArea markedArea(const TLogica& logic, CellPosition from, CellPosition to);

// Copy and cut act on a marked area.
bool canCopyArea(const EditorState& state);

} // namespace velmora::ladder

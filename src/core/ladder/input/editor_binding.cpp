/*
 * Builds the input hooks the view calls. Each hook gets a new context from `context` on every
 * call, runs one editing operation on it and turns the EditResult into a PlaceOutcome. The click
 * and place hooks then tell the view through toolReleased. The area hooks compute or clear the
 * marked area.
 */
#include "core/ladder/input/editor_binding.h"

#include "core/ladder/editing/logic_commands.h"

#include <algorithm>
#include <utility>

namespace velmora::ladder {

namespace {

// Keeps only changed, layout and operand entry from the result.
PlaceOutcome outcome(const EditResult& r) {
    return PlaceOutcome{r.changed, r.layout, r.operandEntry};
}

} // namespace

InputHooks bindEditor(std::function<EditorContext()> context, BindingView view) {
    InputHooks h;
    // Runs one editing operation on a fresh context.
    auto run = [context](EditResult (*operation)(EditorContext&)) {
        return [context, operation] {
            EditorContext ctx = context();
            return outcome(operation(ctx));
        };
    };
    h.click = [context, view](CellPosition cell) {
        EditorContext ctx = context();
        const PlaceOutcome out = outcome(clickCell(ctx, cell));
        // Optional view callbacks are called only when set.
        if (view.toolReleased) {
            view.toolReleased();
        }
        return out;
    };
    h.place = [context, view](int tool) {
        EditorContext ctx = context();
        // The tool passed in is set before placing, so the placement uses it rather than the tool
        // already in the state.
        ctx.state.tool = tool;
        const PlaceOutcome out = outcome(placeWithReplacing(ctx));
        if (view.toolReleased) {
            view.toolReleased();
        }
        return out;
    };
    h.pressDelete = run(&pressDelete);
    h.insertLink = run(&InsereLigacao);
    h.deleteLink = run(&ApagaLigacao);
    h.fillLine = run(&CompletaTraco);
    h.markArea = [context, view](CellPosition from, CellPosition to) {
        EditorContext ctx = context();
        ctx.state.area = markedArea(ctx.session.workingCopy, from, to);
        if (view.areaMarked) {
            view.areaMarked(ctx.state.area);
        }
    };
    h.clearArea = [context] { context().state.area.marked = false; };
    h.editTitle = [context](int logic) {
        EditorContext ctx = context();
        return editLogicTitle(ctx.session, logic, ctx.prompts, ctx.language);
    };
    return h;
}

MarkedArea markedArea(const TLogica& logic, CellPosition from, CellPosition to) {
    // Corners are ordered with min and max, so a drag in any direction gives left <= right and top
    // <= bottom: from (5, 3) to (2, 1) gives 2, 1, 5, 3. AlargaArea then adjusts the area over the
    // working copy.
    MarkedArea area{std::min(from.column, to.column), std::min(from.row, to.row),
                    std::max(from.column, to.column), std::max(from.row, to.row), false};
    area = AlargaArea(logic, area);
    area.marked = true;
    return area;
}

bool canCopyArea(const EditorState& state) {
    return state.area.marked;
}

} // namespace velmora::ladder

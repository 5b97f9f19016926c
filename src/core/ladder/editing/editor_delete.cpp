/*
 * Deletes elements from the working copy. deleteElementAt clears every cell that is a genuine part
 * of the element at a cell, and ApagaElemento applies it at the cursor. pressDelete chooses
 * between unmarking, deleting the marked area and deleting the element at the cursor, asking first
 * in the last two cases.
 */
#include "core/ladder/editing/editor_detail.h"
#include "core/ladder/editing/editor_queries.h"
#include "core/ladder/model/catalogue.h"
#include "core/ladder/model/cell.h"

namespace velmora::ladder {

namespace detail {

bool deleteElementAt(TLogica& logic, int c, int r) {
    if (c < 0 || c >= kElementColumns || r < 0 || r >= kEditedRows) {
        return false;
    }
    TCelula& here = logic.element(c, r);
    if (here.empty()) {
        return false;
    }
    // Only cells that really are the element's own parts go: a damaged neighbour of another
    // element is never taken along.
    if (const auto origin = elementAt(logic, c, r)) {
        const ElementKind& kind = *origin->kind;
        // Horizontal elements run their parts rightwards along the row; every other shape runs
        // them down the column from the origin.
        const bool down = kind.shape != Shape::Horizontal;
        for (int p = 1; p <= kind.cellCount; ++p) {
            const int col = down ? origin->column : origin->column + p - 1;
            const int row = down ? origin->row + p - 1 : origin->row;
            // Parts past the grid edge are skipped instead of read.
            if (col >= kElementColumns || row >= kEditedRows) {
                continue;
            }
            TCelula& cell = logic.element(col, row);
            // The code and the part number must both match, e.g. part 2 must sit one cell below or
            // right of the origin to be cleared.
            if (CodigoCelula(cell.text) == kind.code && cellPart(cell.text) == p) {
                cell.clear();
            }
        }
    }
    // The cell itself always goes, even when elementAt finds no element, so a horizontal line or
    // unknown text is emptied alone.
    here.clear();
    return true;
}

} // namespace detail

EditResult ApagaElemento(EditorContext& ctx) {
    EditResult result;
    if (!ctx.session.isOpen()) {
        return result;
    }
    result.changed = detail::deleteElementAt(ctx.session.workingCopy, ctx.state.cursor.column,
                                             ctx.state.cursor.row);
    ctx.state.last = ctx.state.cursor;
    detail::copyToSlot(ctx);
    return result;
}

EditResult pressDelete(EditorContext& ctx) {
    EditResult result;
    if (!ctx.session.isOpen()) {
        return result;
    }
    MarkedArea& area = ctx.state.area;
    // A one-cell area is unmarked, and the key then deletes the element at the cursor as though
    // nothing was marked.
    if (area.marked && area.singleCell()) {
        area.marked = false;
    }
    if (area.marked) {
        result.message = kMsgConfirmDeleteArea;
        result.shown = ctx.language.text(kMsgConfirmDeleteArea);
        if (ctx.prompts.confirm(result.shown)) {
            const EditResult deleted = ApagaArea(ctx, area);
            result.changed = deleted.changed;
        }
        // The program is copied to the slot whether or not the user confirmed.
        detail::copyToSlot(ctx);
        return result;
    }
    ctx.state.tool = kToolNone;
    const CellPosition at = ctx.state.cursor;
    const auto occupancy =
        ExisteComponente(ctx.session.workingCopy, storageColumn(at.column), at.row, kToolNone);
    // The question is asked only when the cell is reported occupied; otherwise the deletion goes
    // ahead without a box.
    if (occupancy && occupancy->occupied) {
        result.message = kMsgConfirmDeleteElement;
        result.shown = ctx.language.text(kMsgConfirmDeleteElement);
        if (!ctx.prompts.confirm(result.shown)) {
            detail::copyToSlot(ctx);
            return result;
        }
    }
    // ApagaElemento copies the program to the slot itself.
    result.changed = ApagaElemento(ctx).changed;
    return result;
}

} // namespace velmora::ladder

/*
 * Implements copy, cut and paste of a marked rectangle inside the open logic. Copy and cut widen
 * the mark with AlargaArea and copy each element and storage cell 2c of the rectangle into a fresh
 * logic at the same positions, recording the rectangle. Paste maps that rectangle onto the cursor
 * on a trial copy of the working logic. Only when every pasted element passes the placement rule
 * are the trial's cells written back, after empty rows are compacted.
 */
#include "core/ladder/editing/clipboard.h"
#include "core/ladder/editing/editor_detail.h"
#include "core/ladder/model/cell.h"

#include <algorithm>

namespace velmora::ladder {

namespace {

// The marked area widened over whole elements; nothing without an open logic or a mark.
std::optional<MarkedArea> areaToCopy(const EditorContext& ctx) {
    // A negative left or top counts as no mark.
    if (!ctx.session.isOpen() || !ctx.state.area.marked || ctx.state.area.left < 0 ||
        ctx.state.area.top < 0) {
        return std::nullopt;
    }
    return AlargaArea(ctx.session.workingCopy, ctx.state.area);
}

void copyCells(const TLogica& from, const MarkedArea& area, TLogica& into) {
    for (int c = area.left; c <= area.right; ++c) {
        for (int r = area.top; r <= area.bottom; ++r) {
            into.element(c, r) = from.element(c, r);
            into.cell(2 * c, r) = from.cell(2 * c, r);
        }
    }
}

void fillAreaBuffer(const EditorContext& ctx, const MarkedArea& area, LadderClipboard& clipboard) {
    // The buffer is reset to an empty logic first, so only the copied rectangle holds anything.
    clipboard.area = NovaLogica();
    copyCells(ctx.session.workingCopy, area, clipboard.area);
    clipboard.copiedArea = area;
    clipboard.areaCopied = true;
}

} // namespace

EditResult copyArea(EditorContext& ctx, LadderClipboard& clipboard) {
    EditResult result;
    const auto area = areaToCopy(ctx);
    if (!area) {
        return result;
    }
    fillAreaBuffer(ctx, *area, clipboard);
    // Copy ends the marking and moves the last position to the cursor.
    ctx.state.area.marked = false;
    ctx.state.last = ctx.state.cursor;
    return result;
}

EditResult cutArea(EditorContext& ctx, LadderClipboard& clipboard) {
    const auto area = areaToCopy(ctx);
    if (!area) {
        return EditResult{};
    }
    fillAreaBuffer(ctx, *area, clipboard);
    // The rectangle is saved before it is emptied; changed is forced true whatever ApagaArea
    // reports.
    EditResult result = ApagaArea(ctx, *area);
    result.changed = true;
    return result;
}

EditResult pasteArea(EditorContext& ctx, LadderClipboard& clipboard,
                     const PastedLogicSink& pasted) {
    EditResult result;
    if (!ctx.session.isOpen() || !clipboard.areaCopied) {
        return result;
    }
    const MarkedArea& from = clipboard.copiedArea;
    const int width = from.right - from.left + 1;
    const int height = from.bottom - from.top + 1;
    const int c0 = ctx.state.cursor.column;
    const int r0 = ctx.state.cursor.row;
    // The whole rectangle must fit in the grid from the cursor: a 3-wide area needs cursor column
    // + 3 to be at most kElementColumns, otherwise nothing happens.
    if (c0 < 0 || r0 < 0 || c0 + width > kElementColumns || r0 + height > kEditedRows) {
        return result;
    }

    // All writes go to a trial copy, so a refused paste leaves the working copy untouched.
    TLogica trial = ctx.session.workingCopy;
    for (int i = 0; i < width; ++i) {
        for (int j = 0; j < height; ++j) {
            // Every element under the target is deleted before any pasted cell is written, so no
            // element that overlaps the rectangle survives half overwritten.
            detail::deleteElementAt(trial, c0 + i, r0 + j);
        }
    }
    for (int i = 0; i < width; ++i) {
        for (int j = 0; j < height; ++j) {
            // Buffer cell (left + i, top + j) lands on target cell (c0 + i, r0 + j), keeping the
            // copied cells' relative positions.
            trial.element(c0 + i, r0 + j) = clipboard.area.element(from.left + i, from.top + j);
            trial.cell(2 * (c0 + i), r0 + j) =
                clipboard.area.cell(2 * (from.left + i), from.top + j);
        }
    }
    // Every pasted element must stand where it landed as a placement would have put it.
    for (int i = 0; i < width; ++i) {
        for (int j = 0; j < height; ++j) {
            // The first pasted cell that breaks a rule stops the paste and shows that rule's
            // message.
            if (const auto refusal =
                    detail::elementStandsRule(trial, c0 + i, r0 + j, kMsgPastedOutOfPlace)) {
                ctx.state.last = ctx.state.cursor;
                detail::show(ctx, result, *refusal);
                return result;
            }
        }
    }
    // Compaction runs on the trial copy, after the checks, so the rules are judged on the
    // uncompacted rows.
    CompactaLinhas(trial);
    // Only the cells are taken from the trial, so the working copy keeps its other fields.
    ctx.session.workingCopy.cells = trial.cells;
    ctx.state.last = ctx.state.cursor;
    result.changed = true;
    result.layout = true;
    if (pasted) {
        // The sink receives the area buffer rather than the committed logic.
        pasted(clipboard.area);
    }
    detail::copyToSlot(ctx);
    return result;
}

} // namespace velmora::ladder

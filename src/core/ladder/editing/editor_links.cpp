/*
 * Inserts and deletes the vertical link that joins the cursor row to the row below it, in the link
 * column right of the cursor's element column in the open logic's working copy. In the column
 * before the coils, the same command also sets, toggles or clears the right-rail link of that row
 * and the mark below it. Both commands return an unchanged result when no logic is open or the
 * cursor is out of range.
 */
#include "core/ladder/editing/editor_detail.h"
#include "core/ladder/model/cell.h"

namespace velmora::ladder {

namespace {

// The column just before the coils: its links also join the coils through the right rail.
constexpr int kColumnBeforeCoils = kLastElementColumn - 1;

// The last edited row is excluded because a link always reaches into row + 1, and the coil column
// takes no link.
bool linkPositionAllowed(const CellPosition& p) {
    return p.column >= 0 && p.column < kLastElementColumn && p.row >= 0 && p.row < kEditedRows - 1;
}

} // namespace

EditResult InsereLigacao(EditorContext& ctx) {
    EditResult result;
    const CellPosition at = ctx.state.cursor;
    if (!ctx.session.isOpen() || !linkPositionAllowed(at)) {
        return result;
    }
    TLogica& logic = ctx.session.workingCopy;
    logic.cell(2 * at.column + 2, at.row).set(kLinkDown);
    if (at.column == kColumnBeforeCoils) {
        TCelula& rail = logic.cell(kRightRailColumn, at.row);
        TCelula& below = logic.cell(kRightRailColumn, at.row + 1);
        // A second insert here toggles the rail link off, clearing both the rail link and the mark
        // below it.
        if (rail.text == kLinkDown) {
            rail.clear();
            below.clear();
        } else {
            rail.set(kLinkDown);
            below.set(kLinkBelowRail);
        }
    }
    result.changed = true;
    return result;
}

EditResult ApagaLigacao(EditorContext& ctx) {
    EditResult result;
    const CellPosition at = ctx.state.cursor;
    if (!ctx.session.isOpen() || !linkPositionAllowed(at)) {
        return result;
    }
    TLogica& logic = ctx.session.workingCopy;
    if (at.column == kColumnBeforeCoils) {
        // Deleting here is refused while any used row below the cursor still holds a coil-column
        // element.
        const int used = LinhasUsadas(logic);
        for (int k = at.row + 1; k < used; ++k) {
            if (!logic.element(kLastElementColumn, k).empty()) {
                detail::show(ctx, result,
                             detail::Refusal{kMsgLinkUnderCoils, {}, Prompts::Kind::Information});
                return result;
            }
        }
    }
    TCelula& link = logic.cell(2 * at.column + 2, at.row);
    result.changed = !link.empty();
    link.clear();
    if (at.column == kColumnBeforeCoils) {
        // Deleting only ever clears: the rail link of this row, and the mark below it.
        TCelula& rail = logic.cell(kRightRailColumn, at.row);
        TCelula& below = logic.cell(kRightRailColumn, at.row + 1);
        if (rail.text == kLinkDown) {
            rail.clear();
            result.changed = true;
            if (below.text == kLinkBelowRail) {
                below.clear();
            }
        }
    }
    return result;
}

} // namespace velmora::ladder

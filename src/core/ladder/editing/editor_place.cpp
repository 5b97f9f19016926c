/*
 * Places the current tool's element at the cursor of the open logic's working copy under the
 * editor's placement rules, and rechecks those rules for an element already standing. placeOn
 * applies the timer and counter column rules, then the position rule, then the content rule, and
 * writes only when all of them pass. placeWithReplacing runs placeOn on a trial copy with the
 * covered elements deleted, and asks before it takes the trial's cells and state. clickCell routes
 * a grid click to the link commands or to placement, then drops back to the arrow tool.
 */
#include "core/ladder/editing/editor_detail.h"
#include "core/ladder/editing/editor_queries.h"
#include "core/ladder/model/catalogue.h"
#include "core/ladder/model/cell.h"

namespace velmora::ladder {

namespace detail {

namespace {

bool isCoilOrLineTool(int tool) {
    return (tool >= 5 && tool <= 8) || tool == kToolLine || tool == kToolFill;
}

// The column rules: a timer's (or counter's) column takes nothing more, and right of it only
// coils and horizontal lines may go, so nothing is wired in parallel with it.
bool columnAllowed(int found, int c, int tool) {
    // found is the column of the last timer or counter cell, or -1 when there is none. Example:
    // with found 4, any tool may go in columns 0 to 3 and in the coil column, column 4 is refused,
    // and columns right of 4 admit only coil and line tools.
    return found < 0 || c < found || c == kLastElementColumn ||
           (c > found && isCoilOrLineTool(tool));
}

std::optional<Refusal> contentRule(const TLogica& logic, const ElementKind& kind, int tool) {
    auto info = [](int message) { return Refusal{message, {}, Prompts::Kind::Information}; };
    // Coils and data blocks exclude each other, except that the arithmetic codes SMB and SBB may
    // share a logic with coils; a counter placed with tool 10 skips the one-timer-or-counter
    // check.
    switch (kind.family) {
    case Family::Coil:
        if (TemBlocoDados(logic)) {
            return info(kMsgCoilWithDataBlock);
        }
        break;
    case Family::Timer:
    case Family::FastCounter:
        if (TemTemporizadorContador(logic)) {
            return info(kMsgSecondTimer);
        }
        break;
    case Family::Counter:
        if (tool != 10 && TemTemporizadorContador(logic)) {
            return info(kMsgSecondTimer);
        }
        break;
    case Family::Move:
        if (TemBlocoDados(logic)) {
            return info(kMsgSecondDataBlock);
        }
        if (TemBobina(logic)) {
            return info(kMsgMoveWithCoil);
        }
        break;
    case Family::Arithmetic:
        if (TemBlocoDados(logic)) {
            return info(kMsgSecondDataBlock);
        }
        if (kind.code != "SMB" && kind.code != "SBB" && TemBobina(logic)) {
            return info(kMsgArithmeticWithCoil);
        }
        break;
    default:
        break;
    }
    return std::nullopt;
}

// The position rule: every element stays left of the coil column (OPR, three columns wide,
// may reach into it) and within the rows; timers, up and down counters and the fast counter
// may not touch the left rail either.
bool positionAllowed(const ElementKind& kind, int tool, int c, int r) {
    if (kind.coilColumn) {
        return true;
    }
    const int columnLimit =
        kind.family == Family::Operation ? kLastElementColumn - 1 : kLastElementColumn;
    // Example: a two-row element on the last edited row is refused because its second row falls
    // outside.
    if (c < 0 || c >= columnLimit || r < 0 || r + kind.rows() > kEditedRows) {
        return false;
    }
    const bool needsLeftContact = kind.family == Family::Timer ||
                                  kind.family == Family::FastCounter ||
                                  (kind.family == Family::Counter && tool != 10);
    return !needsLeftContact || c > 0;
}

// Coils go to column 9: row 0 is wired with horizontal lines from the cursor; a lower row is
// joined on the right to the coil above it through the rail links.
bool placeCoil(TLogica& logic, const ElementKind& kind, int c, int r) {
    // Any occupied cell between the cursor and the coil column refuses the coil silently, with
    // nothing written.
    for (int k = c; k < kLastElementColumn; ++k) {
        if (!logic.element(k, r).empty()) {
            return false;
        }
    }
    if (r == 0) {
        for (int k = c; k < kLastElementColumn; ++k) {
            logic.element(k, r).set(lineText(k));
        }
    }
    writeElement(logic, kind, kLastElementColumn, r);
    // Walks up from the row above, setting each row's rail link and stopping after the first row
    // whose coil column is occupied. Example: a coil on row 3 with another coil on row 1 gets rail
    // links on rows 2 and 1; with no coil above, every row up to 0 gets one.
    for (int k = r - 1; k >= 0; --k) {
        logic.cell(kRightRailColumn, k).set(kLinkDown);
        if (!logic.element(kLastElementColumn, k).empty()) {
            break;
        }
    }
    return true;
}

} // namespace

std::string lineText(int c) {
    return CabecalhoCelula(kLineCode, '1', c == 0);
}

Placement placeOn(TLogica& logic, EditorState& state) {
    Placement result;
    const int tool = state.tool;
    int c = state.cursor.column;
    int r = state.cursor.row;
    const ElementKind* kind = tool == kToolNone ? nullptr : elementOfTool(tool);
    if (kind == nullptr) {
        state.last = state.cursor;
        return result;
    }
    // The column rules use the cursor as it was, before an empty logic moves it; the timer rule is
    // checked first, so at most one of the two refusals is given.
    if (!columnAllowed(UltimoTemporizador(logic).column, c, tool)) {
        result.refusal = Refusal{kMsgTimerColumn, {}, Prompts::Kind::Plain};
    } else if (!columnAllowed(UltimoContador(logic).column, c, tool)) {
        result.refusal = Refusal{0, kTextoContadorParalelo, Prompts::Kind::Plain};
    }
    if (result.refusal) {
        state.last = state.cursor;
        return result;
    }

    state.placing = true;
    // On an empty logic the element goes to row 0, and a contact also goes to column 0, whatever
    // the cursor said.
    if (LinhasUsadas(logic) == 0) {
        r = 0;
        if (kind->family == Family::Contact) {
            c = 0;
        }
        state.cursor = {c, r};
    }

    // A failed position rule refuses silently: no box is shown, nothing changes, and only last is
    // updated.
    if (positionAllowed(*kind, tool, c, r)) {
        result.refusal = contentRule(logic, *kind, tool);
        if (!result.refusal) {
            if (tool == kToolFill) {
                // Fill draws lines over empty cells to the right until it meets an occupied cell
                // or the coil column, and the cursor ends on that stop cell. Example: with the
                // cursor at 2, columns 2 to 4 empty and column 5 occupied, lines go in 2, 3 and 4,
                // and the cursor moves to 5.
                for (; c < kLastElementColumn && logic.element(c, r).empty(); ++c) {
                    logic.element(c, r).set(lineText(c));
                    result.changed = true;
                }
                state.cursor = {c, r};
            } else if (kind->coilColumn) {
                result.changed = placeCoil(logic, *kind, c, r);
                if (result.changed) {
                    result.operandEntry = CellPosition{kLastElementColumn, r};
                }
            } else {
                result.changed = writeElement(logic, *kind, c, r);
                if (result.changed && kind->family != Family::Line) {
                    result.operandEntry = CellPosition{c, r};
                }
            }
        }
    }
    state.last = state.cursor;
    return result;
}

std::optional<Refusal> elementStandsRule(const TLogica& logic, int c, int r, int outOfPlace) {
    const auto origin = elementAt(logic, c, r);
    if (!origin || origin->column != c || origin->row != r) {
        return std::nullopt;
    }
    const ElementKind& kind = *origin->kind;
    // The rules run as if the kind's first tool had placed it; for counters, the tool decides
    // whether the timer-counter content rule applies.
    const int tool = kind.tools[0];
    // The rules look at the rest of the logic, as a placement would see it.
    TLogica others = logic;
    // The element is removed from the copy so it cannot trip its own rules; a lone timer would
    // otherwise count as a second timer.
    deleteElementAt(others, c, r);
    const bool placeable =
        kind.coilColumn ? c == kLastElementColumn : positionAllowed(kind, tool, c, r);
    if (!placeable) {
        return Refusal{outOfPlace, {}, Prompts::Kind::Information};
    }
    if (!columnAllowed(UltimoTemporizador(others).column, c, tool)) {
        return Refusal{kMsgTimerColumn, {}, Prompts::Kind::Plain};
    }
    if (!columnAllowed(UltimoContador(others).column, c, tool)) {
        return Refusal{0, kTextoContadorParalelo, Prompts::Kind::Plain};
    }
    return contentRule(others, kind, tool);
}

void show(EditorContext& ctx, EditResult& result, const Refusal& refusal) {
    result.message = refusal.message;
    // A literal text wins; otherwise the numbered message is looked up in the current language,
    // and message is set either way.
    result.shown = refusal.literal.empty() ? ctx.language.text(refusal.message) : refusal.literal;
    ctx.prompts.ask(refusal.kind, result.shown, Prompts::Buttons::Ok);
}

void copyToSlot(EditorContext& ctx) {
    if (ctx.projectSlot != nullptr) {
        *ctx.projectSlot = ctx.session.program;
    }
}

} // namespace detail

EditResult ColocaElemento(EditorContext& ctx) {
    EditResult result;
    if (!ctx.session.isOpen()) {
        return result;
    }
    const detail::Placement placed = detail::placeOn(ctx.session.workingCopy, ctx.state);
    result.changed = placed.changed;
    result.operandEntry = placed.operandEntry;
    if (placed.refusal) {
        detail::show(ctx, result, *placed.refusal);
    }
    detail::copyToSlot(ctx);
    return result;
}

EditResult placeWithReplacing(EditorContext& ctx) {
    EditResult result;
    if (!ctx.session.isOpen()) {
        return result;
    }
    TLogica& logic = ctx.session.workingCopy;
    const int tool = ctx.state.tool;
    const CellPosition at = ctx.state.cursor;
    if (!footprintRows(tool)) {
        ctx.prompts.error(kTextoFalhaExisteComponente);
        result.shown = kTextoFalhaExisteComponente;
        return result;
    }
    // When the footprint cells hold only lines or nothing, no confirmation is needed and the plain
    // placement runs.
    if (!footprintOccupied(logic, tool, at.column, at.row)) {
        return ColocaElemento(ctx);
    }

    // Everything is decided on a trial copy with the old elements gone; the working copy
    // changes only when the rules pass and the user agrees.
    TLogica trial = logic;
    EditorState trialState = ctx.state;
    for (const CellPosition& p : footprintCells(tool, at.column, at.row)) {
        // Each footprint cell deletes the whole element it touches, so cells outside the footprint
        // can be emptied too.
        detail::deleteElementAt(trial, p.column, p.row);
    }
    trialState.cursor = at;
    detail::Placement placed;
    if (tool != kToolNone) {
        placed = detail::placeOn(trial, trialState);
        if (placed.refusal) {
            ctx.state.last = at;
            detail::show(ctx, result, *placed.refusal);
            return result;
        }
        if (!placed.changed) {
            ctx.state.last = at;
            return result;
        }
    } else {
        trialState.last = at;
    }
    result.message = kMsgConfirmReplace;
    result.shown = ctx.language.text(kMsgConfirmReplace);
    if (!ctx.prompts.confirm(result.shown)) {
        return result;
    }
    // Only the cells are taken from the trial, so the working copy keeps its own number, title and
    // comment.
    logic.cells = trial.cells;
    ctx.state = trialState;
    result.changed = true;
    result.operandEntry = placed.operandEntry;
    detail::copyToSlot(ctx);
    return result;
}

EditResult TracoHorizontal(EditorContext& ctx) {
    ctx.state.tool = kToolLine;
    return placeWithReplacing(ctx);
}

EditResult CompletaTraco(EditorContext& ctx) {
    EditResult result;
    if (!ctx.session.isOpen()) {
        return result;
    }
    TLogica& logic = ctx.session.workingCopy;
    int c = ctx.state.cursor.column;
    const int r = ctx.state.cursor.row;
    if (r < 0 || r >= kEditedRows) {
        return result;
    }
    for (; c >= 0 && c < kLastElementColumn && logic.element(c, r).empty(); ++c) {
        logic.element(c, r).set(detail::lineText(c));
        result.changed = true;
    }
    ctx.state.cursor = {c, r};
    ctx.state.last = ctx.state.cursor;
    if (result.changed) {
        detail::copyToSlot(ctx);
    }
    return result;
}

EditResult clickCell(EditorContext& ctx, CellPosition cell) {
    EditResult result;
    // The coil column accepts a click, though the link commands then refuse it.
    if (!ctx.session.isOpen() || cell.column < 0 || cell.column >= kElementColumns ||
        cell.row < 0 || cell.row >= kEditedRows) {
        return result;
    }
    ctx.state.area.marked = false;
    ctx.state.cursor = cell;
    switch (ctx.state.tool) {
    // The arrow only records the click and returns before the tool reset below.
    case kToolArrow:
        ctx.state.last = cell;
        return result;
    case kToolLinkInsert:
        result = InsereLigacao(ctx);
        break;
    case kToolLinkDelete:
        result = ApagaLigacao(ctx);
        break;
    default:
        result = placeWithReplacing(ctx);
        break;
    }
    if (!ctx.state.keepTool) {
        ctx.state.tool = kToolArrow;
    }
    return result;
}

} // namespace velmora::ladder

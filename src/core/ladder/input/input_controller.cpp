/*
 * Turns window events (pointer moves, presses, releases, double clicks, keys, typed characters and
 * the entry field's Enter and Escape) into changes of the shared cursor, last position, tool and
 * placing flag in InputEnvironment, plus an InputResult telling the view what to redraw, show or
 * hide. Each mouse handler first runs mouseMove, so pointer_ and geometry_ match the event's
 * position before any decision is made. Editing work goes out through InputHooks, and each unset
 * hook is skipped. Operand entry is a chain: openEntry shows a field, and entryEnter stores it
 * into the element's first cell and, while placing, opens the next field. The chain ends in
 * entryEnter itself or in endEntryChain, and either end can report the first cell's before and
 * after text to the timers hook.
 */
#include "core/ladder/input/input_controller.h"

#include "core/ladder/model/cell.h"
#include "core/lang/message_args.h"
#include "core/text/strings.h"

#include <algorithm>

namespace velmora::ladder {

InputController::InputController(InputEnvironment env, InputHooks hooks)
    : env_(std::move(env)), hooks_(std::move(hooks)) {}

// Monitoring counts as running only when the hook is set and it returns true.
bool InputController::monitoring() const {
    return hooks_.monitoringRunning && hooks_.monitoringRunning();
}

// The header band wins over everything else; otherwise the tool shape shows only over the open
// logic, and the arrow shows elsewhere.
PointerShape InputController::pointerShape() const {
    if (pointer_.headerBand) {
        return PointerShape::Hand;
    }
    return env_.session.isOpen() && pointer_.logic == env_.session.openLogic()
               ? PointerShape::Tool
               : PointerShape::Arrow;
}

std::string InputController::pointerStatus() const {
    if (!pointer_.cell) {
        return {};
    }
    return "Linha : " + std::to_string(pointer_.cell->row) + " ; " +
           "Col :" + std::to_string(pointer_.cell->column);
}

// The geometry is kept so later entry rectangles use the latest layout; the logic under the
// previous pointer is passed to hitTest, and the result never asks the view for anything.
InputResult InputController::mouseMove(const LadderGeometry& g, int x, int y) {
    geometry_ = g;
    pointer_ = hitTest(g, env_.session.program, pointer_.logic, x, y);
    return {};
}

// entryBefore_ is set only after a first field was accepted, so a chain ended before any Enter
// reports nothing. A report is sent only when the text really changed, and entryBefore_ is reset
// in every case so the next chain starts fresh.
void InputController::endEntryChain() {
    // Fields already entered stay in the cell: the table follows them even when the entry
    // ends without its last field.
    if (entryBefore_ && entry_.kind != nullptr && hooks_.timersChanged &&
        (entry_.kind->family == Family::Timer || entry_.kind->family == Family::Counter)) {
        const std::string& now =
            env_.session.workingCopy.element(entry_.origin.column, entry_.origin.row).text;
        if (now != *entryBefore_) {
            hooks_.timersChanged(*entryBefore_, now);
        }
    }
    entryBefore_.reset();
}

// entryChanged is raised only when a visible entry actually goes. The key preview is turned back
// on in every case, so the main window sees keys again once the field is gone.
void InputController::hideEntry(InputResult& result) {
    if (entry_.visible) {
        result.entryChanged = true;
    }
    entry_ = EntryView{};
    result.view.keyPreview = ViewUpdate::KeyPreview::On;
}

InputResult InputController::mouseDown(const LadderGeometry& g, MouseButton button, int x, int y,
                                       bool memoVisible) {
    InputResult result;
    // The hit test runs first, so pointer_ matches this press.
    mouseMove(g, x, y);
    if (entry_.visible || memoVisible) {
        // A press on no cell, or on the cursor's own cell, leaves the entry or memo up and does
        // nothing else.
        if (!pointer_.cell || *pointer_.cell == env_.cursor) {
            return result;
        }
        // Both go, and the press is then handled once: handling it again while the memo
        // stayed visible would never end.
        endEntryChain();
        hideEntry(result);
        result.hideMemo = memoVisible;
        result.view.redrawOpenLogic = true;
    }
    // While monitoring, no editing happens; a right press while no logic is open still offers the
    // force menu.
    if (monitoring()) {
        if (button == MouseButton::Right && !env_.session.isOpen()) {
            result.menu = MenuRequest{"PopupForce", {}, {}, false};
        }
        return result;
    }
    // Each new press forgets the previous drag corner and the marked area, so a drag always starts
    // from this press.
    firstCorner_.reset();
    if (hooks_.clearArea) {
        hooks_.clearArea();
    }
    const PointerShape shape = pointerShape();
    const bool onOpen = env_.session.isOpen() && pointer_.logic == env_.session.openLogic();
    // Only a press on a cell of the open logic, outside the header band, moves the cursor and the
    // last position there and starts a possible drag from that cell.
    if (shape != PointerShape::Hand && onOpen && pointer_.cell) {
        env_.cursor = *pointer_.cell;
        env_.last = env_.cursor;
        firstCorner_ = *pointer_.cell;
        result.view.redrawOpenLogic = true;
        result.view.keyPreview = ViewUpdate::KeyPreview::On;
        result.drawCursor = true;
    }
    // The right button stops here: the element menu on the open logic, the force menu elsewhere;
    // no tool is applied.
    if (button == MouseButton::Right) {
        if (onOpen) {
            result.menu = menuForLastPosition();
        } else {
            result.menu = MenuRequest{"PopupForce", {}, {}, false};
        }
        return result;
    }
    if (button != MouseButton::Left) {
        return result;
    }
    // Hand edits the title and ORs its flags into what this press already asked for, so none are
    // lost; Arrow only draws the cursor on the open logic; Tool hands the cell to the click hook.
    switch (shape) {
    case PointerShape::Hand:
        if (hooks_.editTitle) {
            const ViewUpdate v = hooks_.editTitle(pointer_.logic);
            result.view.modified = result.view.modified || v.modified;
            result.view.layout = result.view.layout || v.layout;
            result.view.redrawOpenLogic = result.view.redrawOpenLogic || v.redrawOpenLogic;
        }
        break;
    case PointerShape::Arrow:
        result.drawCursor = onOpen;
        break;
    case PointerShape::Tool:
        if (pointer_.cell && hooks_.click) {
            applyPlacement(hooks_.click(*pointer_.cell), result);
        }
        break;
    }
    return result;
}

// Flags are ORed into what the event already requested. When the outcome names a just placed
// element, its operand entry opens at once and the key preview goes off so typed keys reach the
// field; if that kind has no fields, nothing opens and the preview stays as it was.
void InputController::applyPlacement(const PlaceOutcome& outcome, InputResult& result) {
    result.view.redrawOpenLogic = result.view.redrawOpenLogic || outcome.changed;
    result.view.layout = result.view.layout || outcome.layout;
    result.drawCursor = true;
    if (outcome.operandEntry) {
        const InputResult entry = beginPlacingEntry(*outcome.operandEntry);
        result.entryChanged = result.entryChanged || entry.entryChanged;
        if (entry.entryChanged) {
            result.view.keyPreview = ViewUpdate::KeyPreview::Off;
        }
    }
}

// An area is marked only when the drag starts and ends on cells of the open logic, with no entry
// shown and no monitoring. A release on the start cell counts as a plain click and marks nothing.
InputResult InputController::mouseUp(const LadderGeometry& g, int x, int y) {
    mouseMove(g, x, y);
    if (entry_.visible || monitoring() || !env_.session.isOpen() ||
        pointer_.logic != env_.session.openLogic() || !firstCorner_ || !pointer_.cell) {
        return {};
    }
    if (hooks_.markArea && *firstCorner_ != *pointer_.cell) {
        hooks_.markArea(*firstCorner_, *pointer_.cell);
    }
    return {};
}

InputResult InputController::doubleClick(const LadderGeometry& g, int x, int y) {
    InputResult result;
    mouseMove(g, x, y);
    if (entry_.visible) {
        return result;
    }
    // Monitoring is stopped before either path below is taken.
    if (monitoring() && hooks_.stopMonitoring) {
        hooks_.stopMonitoring();
    }
    auto& session = env_.session;
    // On the open logic, a double click edits the element at the cursor; elsewhere it asks the
    // session to open the logic under the pointer.
    if (session.isOpen() && pointer_.logic == session.openLogic()) {
        env_.placing = false;
        return editAtCursor();
    }
    result.view = session.openByDoubleClick(pointer_.logic, env_.validate);
    // Only when the session really opened that logic does the view scroll to it, the tool reset
    // and the key preview come on.
    if (session.openLogic() == pointer_.logic) {
        result.view.scrollTo = pointer_.logic;
        env_.tool = -2;
        result.view.keyPreview = ViewUpdate::KeyPreview::On;
    }
    return result;
}

namespace {

// The context menu each function key opens at the editing cursor.
const char* functionKeyMenu(Key key) {
    switch (key) {
    case Key::F5:
        return "PopupEntradas";
    case Key::F6:
        return "PopupSaidas";
    case Key::F7:
        return "PopupMenuTemp";
    case Key::F8:
        return "PopupCont";
    case Key::F9:
        return "PopupOpMat";
    case Key::F10:
        return "PopupComp";
    case Key::F11:
        return "PopupAvancadas";
    default:
        return nullptr;
    }
}

} // namespace

// The cursor is clamped to the edited grid, so Left at column 0 stays at column 0. While the entry
// field is up, the cursor moves without clearing the area or redrawing.
void InputController::moveCursor(int dc, int dr, InputResult& result) {
    env_.cursor.column = std::clamp(env_.cursor.column + dc, 0, kLastElementColumn);
    env_.cursor.row = std::clamp(env_.cursor.row + dr, 0, kEditedRows - 1);
    if (!entry_.visible) {
        if (hooks_.clearArea) {
            hooks_.clearArea();
        }
        result.view.redrawOpenLogic = true;
        result.drawCursor = true;
    }
}

// Enter sets the tool to 0 and lets the session confirm the logic; when the session asks for the
// cursor home, both the cursor and the last position go to 0,0.
void InputController::confirmByEnter(InputResult& result) {
    env_.tool = 0;
    result.view = env_.session.confirmByEnter(env_.validate, env_.prompts, env_.language);
    if (result.view.cursorHome) {
        env_.cursor = {0, 0};
        env_.last = env_.cursor;
    }
}

InputResult InputController::keyDown(Key key, bool ladderPage) {
    InputResult result;
    // F4 toggles the page whatever page is shown and whether or not a logic is open.
    if (key == Key::F4) {
        result.togglePage = true;
        return result;
    }
    if (!ladderPage) {
        return result;
    }
    // With no logic open, the key preview goes off and focus moves to the scroll bar, and the key
    // is not consumed.
    if (!env_.session.isOpen()) {
        result.view.keyPreview = ViewUpdate::KeyPreview::Off;
        result.focusScrollBar = true;
        return result;
    }
    // From here on every key is consumed, even the ones that do nothing.
    result.consumed = true;
    switch (key) {
    case Key::Left:
        moveCursor(-1, 0, result);
        break;
    case Key::Right:
        moveCursor(1, 0, result);
        break;
    case Key::Up:
        moveCursor(0, -1, result);
        break;
    case Key::Down:
        moveCursor(0, 1, result);
        break;
    case Key::Delete:
        if (hooks_.pressDelete) {
            applyPlacement(hooks_.pressDelete(), result);
        }
        break;
    case Key::Enter:
        confirmByEnter(result);
        break;
    case Key::Escape:
        result.view = env_.session.DescartaLogica();
        break;
    default:
        // A function key first moves the last position to the cursor, because the menus act at the
        // last position; other keys do nothing.
        if (const char* menu = functionKeyMenu(key)) {
            env_.last = env_.cursor;
            result.menu = menuForLastPosition(menu);
        }
        break;
    }
    return result;
}

bool InputController::keyPreview() const {
    // An unset ladderPageShown hook counts as the ladder page being shown.
    const bool ladderPage = !hooks_.ladderPageShown || hooks_.ladderPageShown();
    return ladderPage && env_.session.isOpen() && !entry_.visible;
}

InputResult InputController::keyPress(char ch) {
    InputResult result;
    // Enter clears the buffer. Other characters accumulate, but the buffer stops growing one
    // character past the command's length, and the match upper-cases it so lower-case typing also
    // matches.
    if (ch == '\r' || ch == '\n') {
        typed_.clear();
        return result;
    }
    // Longer than the command it can no longer match until the next Enter.
    if (typed_.size() <= kComandoMonitor.size()) {
        typed_.push_back(ch);
    }
    if (text::toUpperAscii(typed_) == kComandoMonitor) {
        result.showMonitor = true;
    }
    return result;
}

// A prompt-only mask shows its prefix inside the editable text, so the prefix is prepended here.
// The text starts selected when a mask shapes the body or there is text to replace; only an
// unmasked empty field gets the caret. The rectangle uses geometry_ from the last mouse event or
// setGeometry, and the placing flag stored here is what entryEnter reads to continue the chain.
void InputController::openEntry(CellPosition origin, const ElementKind& kind, int field,
                                bool placing, std::string text, InputResult& result) {
    entry_.visible = true;
    entry_.field = field;
    entry_.origin = origin;
    entry_.kind = &kind;
    entry_.mask = maskOf(kind, field, placing);
    if (entry_.mask.promptOnly) {
        text = entry_.mask.prefix + text;
    }
    entry_.text = std::move(text);
    entry_.selectAll = !entry_.mask.unmasked() || !entry_.text.empty();
    entry_.rect =
        entryRect(geometry_, kind, field, origin.column, origin.row, env_.session.workingCopy.topY);
    env_.placing = placing;
    result.entryChanged = true;
    result.view.keyPreview = ViewUpdate::KeyPreview::Off;
}

InputResult InputController::beginPlacingEntry(CellPosition origin) {
    InputResult result;
    const ElementKind* kind =
        elementOfCell(env_.session.workingCopy.element(origin.column, origin.row).text);
    // Kinds with no field routine or no field specs get no entry and an empty result; otherwise
    // placing starts at field 1 with empty text.
    if (kind == nullptr || routineOf(*kind) == FieldRoutine::None || kind->fieldSpecs.empty()) {
        return result;
    }
    openEntry(origin, *kind, 1, true, {}, result);
    return result;
}

InputResult InputController::editAtCursor() {
    InputResult result;
    const TLogica& wc = env_.session.workingCopy;
    const auto at = elementAt(wc, env_.cursor.column, env_.cursor.row);
    if (!env_.session.isOpen() || !at) {
        return result;
    }
    env_.placing = false;
    env_.last = env_.cursor;
    // A PID block goes to its dialog through editField(1), which reads the last position just set
    // to the cursor.
    if (routineOf(*at->kind) == FieldRoutine::Pid) {
        return editField(1);
    }
    // The part of the cell under the cursor picks the field, for example part 3 of a timer edits
    // field 2. The stored value is read from the element's first cell, not from the cursor's cell.
    const auto field =
        fieldOfPart(*at->kind, cellPart(wc.element(env_.cursor.column, env_.cursor.row).text));
    if (!field) {
        return result;
    }
    const std::string& first = wc.element(at->column, at->row).text;
    openEntry({at->column, at->row}, *at->kind, *field, false,
              editingText(*at->kind, *field, cellField(first, *field).value_or("")), result);
    return result;
}

InputResult InputController::editField(int field) {
    InputResult result;
    TLogica& wc = env_.session.workingCopy;
    // Works at the last position, where the menus act.
    const auto at = elementAt(wc, env_.last.column, env_.last.row);
    if (!env_.session.isOpen() || !at) {
        return result;
    }
    env_.placing = false;
    TCelula& first = wc.element(at->column, at->row);
    // A PID block opens its dialog and stores the changed first-cell text directly, with no entry
    // field.
    if (routineOf(*at->kind) == FieldRoutine::Pid) {
        if (hooks_.pidDialog) {
            if (auto changed = hooks_.pidDialog(first.text, {at->column, at->row})) {
                first.set(*changed);
                result.view.redrawOpenLogic = true;
            }
        }
        return result;
    }
    // Field numbers outside 1 to the number of field specs do nothing.
    if (field < 1 || field > static_cast<int>(at->kind->fieldSpecs.size())) {
        return result;
    }
    openEntry({at->column, at->row}, *at->kind, field, false,
              editingText(*at->kind, field, cellField(first.text, field).value_or("")), result);
    return result;
}

// Checks run in this order: printable ASCII without '#', then operand normalisation for routines
// that take operands, then the identifier prefix goes back on field 1, since editingText strips it
// for display. value is changed in place, so the caller stores the normalised form.
Acceptance InputController::checkValue(const ElementKind& kind, int field, std::string& value) {
    const FieldRoutine routine = routineOf(kind);
    if (!storableText(value)) {
        env_.prompts.error(env_.language.text(msg::kInvalidCharacter));
        return Acceptance::no();
    }
    if (normalisesOperands(routine)) {
        value = normaliseOperand(env_.operands.limits, env_.symbols, value);
    }
    const std::string_view prefix = identifierPrefix(kind);
    if (field == 1 && !prefix.empty() && !value.empty()) {
        value = std::string(prefix) + value;
    }
    const EntryContext ctx{env_.operands,        env_.session.program, env_.session.openLogic(),
                           entry_.origin.column, entry_.origin.row,    env_.programNames};
    return AceitaCampo(ctx, kind, field, value);
}

void InputController::moveCursorDown() {
    env_.cursor.row = std::min(env_.cursor.row + 1, kEditedRows - 1);
}

InputResult InputController::entryEnter(std::string_view shown) {
    InputResult result;
    // Enter is consumed even when no entry is up.
    result.consumed = true;
    if (!entry_.visible || entry_.kind == nullptr) {
        return result;
    }
    const ElementKind& kind = *entry_.kind;
    const int field = entry_.field;
    std::string value = typedValue(entry_.mask, shown);
    const Acceptance accepted = checkValue(kind, field, value);
    // A refused value stores nothing, and the entry stays open with its text.
    if (!accepted.accepted) {
        showRefusal(accepted, env_.prompts, env_.language);
        result.entryRefused = true;
        return result;
    }
    TCelula& first = env_.session.workingCopy.element(entry_.origin.column, entry_.origin.row);
    // The first cell's text is remembered only at the first accepted field of a chain, so the
    // timers hook later sees the state from before the whole chain.
    if (!entryBefore_) {
        entryBefore_ = first.text;
    }
    first.set(TrocaCampo(first.text, field, value));
    result.view.redrawOpenLogic = true;
    // The cursor steps down one row after each accepted field.
    moveCursorDown();

    const FieldRoutine routine = routineOf(kind);
    // Only placing moves on to a next field, while editing ends after one field. For example,
    // placing an arithmetic element asks for fields 1, 2 and 3 in turn.
    const auto next = env_.placing ? nextPlacingField(kind, field) : std::nullopt;
    if (next) {
        openEntry(entry_.origin, kind, *next, true, {}, result);
        return result;
    }
    // placing and origin are copied before hideEntry clears entry_ and the flag is reset.
    const bool placing = env_.placing;
    const CellPosition origin = entry_.origin;
    hideEntry(result);
    env_.placing = false;
    result.drawCursor = true;
    // A freshly placed PID block opens its dialog once its field is stored.
    if (routine == FieldRoutine::Pid && placing && hooks_.pidDialog) {
        TCelula& pid = env_.session.workingCopy.element(origin.column, origin.row);
        if (auto changed = hooks_.pidDialog(pid.text, origin)) {
            pid.set(*changed);
        }
    }
    const std::string before = entryBefore_.value_or("");
    entryBefore_.reset();
    // Unlike endEntryChain, this path also reports fast counters.
    if ((routine == FieldRoutine::Timer || routine == FieldRoutine::Counter ||
         routine == FieldRoutine::FastCounter) &&
        hooks_.timersChanged) {
        hooks_.timersChanged(before,
                             env_.session.workingCopy.element(origin.column, origin.row).text);
    }
    return result;
}

InputResult InputController::entryEscape() {
    // The entry is cancelled: the field keeps what it held, whatever the entry showed.
    InputResult result;
    result.consumed = true;
    // With no entry shown, only the key is consumed; otherwise the chain's stored fields are
    // reported and the entry goes.
    if (!entry_.visible) {
        return result;
    }
    endEntryChain();
    hideEntry(result);
    env_.placing = false;
    result.view.redrawOpenLogic = true;
    result.drawCursor = true;
    return result;
}

} // namespace velmora::ladder

/*
 * Holds the per-kind rules for operand entry. Each family maps to a field routine, and the routine
 * decides each field's mask, how many fields a placement asks for, which field a clicked cell part
 * edits, and where the entry rectangle sits over the drawing. Text moves both ways: editingText
 * turns a stored field into what the entry shows, while typedValue, storableText and
 * normaliseOperand turn what was typed back into a value to store.
 */
#include "core/ladder/input/input_fields.h"

#include "core/ladder/input/acceptance.h"
#include "core/ladder/model/cell.h"
#include "core/text/strings.h"

#include <algorithm>

namespace velmora::ladder {

namespace {

EntryMask digits(std::string prefix, int length) {
    return {std::move(prefix), EntryMask::Body::Digits, length, false};
}
EntryMask free(std::string prefix, int length) {
    return {std::move(prefix), EntryMask::Body::Free, length, false};
}

// "OPR1:=", "OPR2:=" and, for the third field, "RES:=" while placing or "OPR3:=" when editing.
EntryMask dataMask(int field, bool placing) {
    // All three fields take a free body of 9 characters.
    if (field == 3 && placing) {
        return free("RES:=", 9);
    }
    return free("OPR" + std::to_string(field) + ":=", 9);
}

// Fields a freshly placed element asks for, in order.
int placingFieldCount(const ElementKind& kind) {
    // nextPlacingField stops after this many fields. Unlisted routines, such as contacts and
    // coils, ask for one field, and kinds with no routine ask for none.
    switch (routineOf(kind)) {
    case FieldRoutine::Timer:
    case FieldRoutine::Counter:
    case FieldRoutine::FastCounter:
    case FieldRoutine::Comparison:
    case FieldRoutine::Move:
        return 2;
    case FieldRoutine::Arithmetic:
        return 3;
    case FieldRoutine::Parameters:
        return 4;
    case FieldRoutine::None:
        return 0;
    default:
        return 1;
    }
}

} // namespace

FieldRoutine routineOf(const ElementKind& kind) {
    // Contacts and coils share one routine, and Line has no fields; the final return covers any
    // family value not listed.
    switch (kind.family) {
    case Family::Contact:
    case Family::Coil:
        return FieldRoutine::ContactCoil;
    case Family::Move:
        return FieldRoutine::Move;
    case Family::Comparison:
        return FieldRoutine::Comparison;
    case Family::Arithmetic:
        return FieldRoutine::Arithmetic;
    case Family::Timer:
        return FieldRoutine::Timer;
    case Family::Counter:
        return FieldRoutine::Counter;
    case Family::FastCounter:
        return FieldRoutine::FastCounter;
    case Family::Pid:
        return FieldRoutine::Pid;
    case Family::Parameters:
        return FieldRoutine::Parameters;
    case Family::Operation:
        return FieldRoutine::Operation;
    case Family::Call:
        return FieldRoutine::Call;
    case Family::Jump:
        return FieldRoutine::Jump;
    case Family::Line:
        return FieldRoutine::None;
    }
    return FieldRoutine::None;
}

EntryMask maskOf(const ElementKind& kind, int field, bool placing) {
    const FieldRoutine routine = routineOf(kind);
    // Timer-like routines take 2 digits after the kind's identifier prefix on field 1 and 5 digits
    // after "P:=" on any other field. For Parameters, the field is clamped into 1 to 4, so field 0
    // or 5 reuses the first or last prefix, and the third prefix differs between placing and
    // editing. Other routines get a default mask.
    switch (routine) {
    case FieldRoutine::Timer:
    case FieldRoutine::Counter:
    case FieldRoutine::FastCounter:
        if (field == 1) {
            return digits(std::string(identifierPrefix(kind)), 2);
        }
        return digits("P:=", 5);
    case FieldRoutine::Pid:
        return digits("%PID", 1);
    case FieldRoutine::Comparison:
    case FieldRoutine::Move:
    case FieldRoutine::Arithmetic:
        return dataMask(field, placing);
    case FieldRoutine::Jump:
        return digits("", 3);
    case FieldRoutine::Parameters: {
        static constexpr const char* kPlacing[] = {"VX1:=", "VX2:=", "VE:=", "VO:="};
        static constexpr const char* kEditing[] = {"VX1:=", "VX2:=", "EO:=", "VO:="};
        const int i = std::clamp(field, 1, 4) - 1;
        EntryMask m = free(placing ? kPlacing[i] : kEditing[i], 0);
        m.promptOnly = true;
        return m;
    }
    default:
        return {};
    }
}

std::optional<int> nextPlacingField(const ElementKind& kind, int field) {
    // For example, a Move kind gives field 2 after field 1 and nothing after field 2; field 0 or
    // below always gives nothing.
    if (field >= 1 && field < placingFieldCount(kind)) {
        return field + 1;
    }
    return std::nullopt;
}

std::optional<int> fieldOfPart(const ElementKind& kind, int part) {
    // Parts beyond the element's cell count give nothing. Otherwise the part is capped at the
    // routine's field count, so part 3 of a timer edits field 2; PID kinds and kinds with no
    // routine have no field here.
    if (part < 1 || part > kind.cellCount) {
        return std::nullopt;
    }
    switch (routineOf(kind)) {
    case FieldRoutine::ContactCoil:
    case FieldRoutine::Operation:
    case FieldRoutine::Call:
    case FieldRoutine::Jump:
        return 1;
    case FieldRoutine::Timer:
    case FieldRoutine::Counter:
    case FieldRoutine::FastCounter:
    case FieldRoutine::Comparison:
    case FieldRoutine::Move:
        return std::min(part, 2);
    case FieldRoutine::Arithmetic:
        return std::min(part, 3);
    case FieldRoutine::Parameters:
        return std::min(part, 4);
    case FieldRoutine::Pid:
    case FieldRoutine::None:
        return std::nullopt;
    }
    return std::nullopt;
}

std::string editingText(const ElementKind& kind, int field, std::string_view stored) {
    // The blank marker shows as empty, and a contact or coil holding "% " shows as "%". On field 1
    // the kind's identifier prefix is dropped, and checkValue puts it back on accept; what remains
    // is trimmed.
    if (stored == kBlankField) {
        return {};
    }
    if (routineOf(kind) == FieldRoutine::ContactCoil && stored == "% ") {
        return "%";
    }
    const std::string_view prefix = identifierPrefix(kind);
    if (field == 1 && !prefix.empty() && stored.substr(0, prefix.size()) == prefix) {
        stored.remove_prefix(prefix.size());
    }
    return std::string(text::trimmed(stored));
}

std::string typedValue(const EntryMask& mask, std::string_view shown) {
    // The mask's prefix is stripped only when the shown text starts with it; the rest is trimmed
    // and ASCII upper-cased, so a body of "  ab " becomes "AB".
    if (!mask.prefix.empty() && shown.substr(0, mask.prefix.size()) == mask.prefix) {
        shown.remove_prefix(mask.prefix.size());
    }
    return text::toUpperAscii(text::trimmed(shown));
}

bool storableText(std::string_view value) {
    // Only printable ASCII passes, with '#' refused as well; empty text passes.
    return std::all_of(value.begin(), value.end(), [](char ch) {
        const auto b = static_cast<unsigned char>(ch);
        return b >= 32 && b <= 126 && ch != '#';
    });
}

std::string normaliseOperand(const OperandLimits& limits, const tables::SymbolTable& symbols,
                             std::string_view value) {
    // Empty values and values starting with '%' are kept as they are. Otherwise the value is tried
    // first as an operand with '%' added, then as a symbol resolved to its address. If neither
    // fits, it comes back as typed, and AceitaCampo judges it afterwards.
    if (value.empty() || value.front() == '%') {
        return std::string(value);
    }
    const std::string withPercent = "%" + std::string(value);
    if (OperandoNaFaixa(limits, withPercent)) {
        return withPercent;
    }
    std::string address = tables::EnderecoDoSimbolo(symbols, value);
    if (!address.empty()) {
        return address;
    }
    return std::string(value);
}

bool normalisesOperands(FieldRoutine routine) {
    return routine == FieldRoutine::ContactCoil || routine == FieldRoutine::Move ||
           routine == FieldRoutine::Comparison || routine == FieldRoutine::Arithmetic;
}

// The height is 20 or the address band plus 4, whichever is larger. Vertical shapes put field n
// n-1 rows below the element row, clamped to the last edited row; for example, field 3 at row 2
// lands on row 4. Offsets and widths come from frac of the column width or row height, and some
// routines centre the field on a point of the row by subtracting half the height.
Rect entryRect(const LadderGeometry& g, const ElementKind& kind, int field, int c, int r, int top) {
    const int w = g.columnWidth;
    const int h = g.rowHeight;
    const int height = std::max(20, g.addressBand + 4);
    // Fields of vertical boxes lie one row below the other.
    const int row = kind.shape == Shape::Vertical ? r + std::max(0, field - 1) : r;
    const Rect cell = g.cellRect(c, std::min(row, kEditedRows - 1), top);
    auto at = [&](int dy, int dx, int width) {
        const int y = cell.top + dy;
        const int x = cell.left + dx;
        return Rect{x, y, x + width, y + height};
    };
    switch (routineOf(kind)) {
    case FieldRoutine::Timer:
        return at(0, frac(0.142, w), frac(0.686, w));
    case FieldRoutine::Counter:
        // A counter's first field is at least 40 pixels wide.
        return at(0, frac(0.142, w), field == 1 ? std::max(frac(0.686, w), 40) : frac(0.686, w));
    case FieldRoutine::FastCounter:
        return at(0, frac(0.05, w), frac(0.9, w));
    case FieldRoutine::Comparison:
        return at(frac(0.7, h) - height / 2, frac(0.1, w), frac(0.8, w));
    case FieldRoutine::Move:
        return at(frac(0.75, h) - height / 2, frac(0.07, w), frac(0.83, w));
    case FieldRoutine::Arithmetic:
        return at(frac(0.9, h) - height / 2, frac(0.08, w), frac(0.87, w));
    case FieldRoutine::Operation:
        return at(12, 15, std::max(190, 2 * w));
    case FieldRoutine::Call:
    case FieldRoutine::Jump:
        return at(12, 15, std::max(120, w));
    case FieldRoutine::Pid:
        return at(0, 0, std::max(110, w));
    default:
        return at(0, 0, w);
    }
}

} // namespace velmora::ladder

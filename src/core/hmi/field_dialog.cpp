/*
 * Backs the dialog that edits one panel field. The constructor copies the field's kind, address,
 * format, limits and texts into a state that the view shows, and the change handlers keep that
 * state consistent while the user edits. ok writes the state back to the field, or returns a
 * message number and leaves the field untouched. The free width, found from the field's start
 * column and the fields beside it on its row, decides which formats are offered. Choosing a clock
 * or date format turns off the address and the texts.
 */
#include "core/hmi/field_dialog.h"

#include "core/hmi/field_operand.h"
#include "core/hmi/hmi_image.h"
#include "core/lang/typed_text.h"
#include "core/operands/operand_class.h"
#include "core/text/strings.h"

#include <algorithm>
#include <array>

namespace velmora::hmi {

namespace {

// Number masks, offered to edit and view fields only when the mask's length fits the free width.
constexpr std::array<std::string_view, 15> kNumberFormats = {
    "#",     "##",    "#.#",   "###",    "##.#",   "#.##",   "####",  "###.#",
    "##.##", "#.###", "#####", "####.#", "###.##", "##.###", "#.####"};

constexpr int kRowCells = kDisplayColumns; // cells of one display row
constexpr int kLastColumn = kRowCells - 1;
// kMaxFieldTexts as an int, so it can be compared with sizes cast to int.
constexpr int kMaxTextRows = static_cast<int>(kMaxFieldTexts);

// Half-open range: a field with INICIO 10 and TAMANHO 3 covers cells 10, 11 and 12.
bool covers(const tcampo& other, int cell) {
    return cell >= other.INICIO && cell < other.INICIO + other.TAMANHO;
}

// An empty string is not a letter format, so formatItem leaves it unchanged.
bool isLetterFormat(std::string_view f) {
    return !f.empty() && std::all_of(f.begin(), f.end(), [](char c) { return c == 'S'; });
}

// Zero-pads below ten: 5 gives "05" and 12 gives "12".
std::string twoDigits(std::size_t n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

} // namespace

// Grows from the field's own width toward the row's end until a cell held by another field is met.
// Only fields from index 1 on are checked. Example: a field at column 3 with width 2 and another
// field starting at column 7: cells 5 and 6 are free, so w grows to 4, then cell 7 stops it.
int freeWidth(const tpagina& page, const tcampo& field) {
    const int row = field.INICIO / kRowCells;
    const int column = field.INICIO % kRowCells;
    const auto coveredByOther = [&](int cell) {
        for (std::size_t i = 1; i < page.fields.size(); ++i) {
            const tcampo& other = *page.fields[i];
            if (&other != &field && covers(other, cell)) {
                return true;
            }
        }
        return false;
    };
    // A negative TAMANHO counts as zero, so the search starts at the field's first cell.
    int w = std::max(0, field.TAMANHO);
    // column + w may reach kRowCells exactly, so the width can run up to the row's end and never
    // past it.
    while (column + w <= kLastColumn && !coveredByOther(row * kRowCells + column + w)) {
        ++w;
    }
    return w;
}

// Kinds other than bargraph, edit, view, string and selector get an empty list.
std::vector<std::string> fieldFormats(std::uint8_t kind, int width) {
    std::vector<std::string> list;
    if (kind == kFieldBargraph) {
        list.emplace_back(kBargraphFormat);
        return list;
    }
    if (kind == kFieldEdit || kind == kFieldView) {
        for (const std::string_view f : kNumberFormats) {
            if (static_cast<int>(f.size()) <= width) {
                list.emplace_back(f);
            }
        }
        return list;
    }
    if (kind != kFieldString && kind != kFieldSelector) {
        return list;
    }
    // Letter items run from "01-S" up to the free width, capped at one full row.
    for (int n = 1; n <= kDisplayColumns && n <= width; ++n) {
        list.push_back(twoDigits(static_cast<std::size_t>(n)) + "-" +
                       std::string(static_cast<std::size_t>(n), 'S'));
    }
    // A clock or a date takes eight cells: offered only where eight are free.
    if (kind == kFieldString && width >= static_cast<int>(kClockFormat.size())) {
        list.emplace_back(kClockFormat);
        list.emplace_back(kDateFormat);
    }
    return list;
}

// Turns a stored letter format into its list item, so "SSS" becomes "03-SSS".
std::string formatItem(std::string_view formato) {
    if (isLetterFormat(formato)) {
        return twoDigits(formato.size()) + "-" + std::string(formato);
    }
    return std::string(formato);
}

// Inverse of formatItem: "03-SSS" gives back "SSS". Any other item is the stored format itself.
std::string formatOfItem(std::string_view item) {
    if (item.size() > 3 && item[2] == '-' && isLetterFormat(item.substr(3))) {
        return std::string(item.substr(3));
    }
    return std::string(item);
}

FieldDialog::FieldDialog(const tpagina& page, const tcampo& field, ladder::OperandDisplay display,
                         const tables::SymbolTable& symbols, const OperandLimits& limits)
    : symbols_(symbols), limits_(limits), endereco_(field.ENDERECO) {
    state_.kind = field.TIPO;
    // A mode not chosen yet draws by address, and so does the dialog.
    shownAddress_ = ladder::drawnDisplay(display) == ladder::OperandDisplay::Endereco
                        ? field.ENDERECO
                        : tables::SimboloDoEndereco(symbols, field.ENDERECO);
    state_.address = shownAddress_;
    state_.freeWidth = freeWidth(page, field);
    state_.formats = fieldFormats(field.TIPO, state_.freeWidth);
    if (field.TIPO == kFieldBargraph) {
        state_.selectedFormat = 0;
        state_.formatEnabled = false;
    } else {
        const std::string item = formatItem(field.FORMATO);
        const auto it = std::find(state_.formats.begin(), state_.formats.end(), item);
        // An empty or unlisted format leaves the selection at its default.
        if (!field.FORMATO.empty() && it != state_.formats.end()) {
            state_.selectedFormat = static_cast<int>(it - state_.formats.begin());
        }
    }
    state_.valMax = field.VALMAX;
    state_.valMin = field.VALMIN;
    if (state_.hasTexts()) {
        state_.texts = field.S;
        // One blank row is kept so the text table always has a row to edit.
        if (state_.texts.empty()) {
            state_.texts.emplace_back();
        }
    }
    // A stored clock or date format gets the same disabling as choosing it by hand.
    if (state_.selectedFormat >= 0 && isClockFormat(state_.formats[state_.selectedFormat])) {
        formatChanged(state_.selectedFormat);
    }
    boundMaximum();
}

void FieldDialog::addressTyped(std::string_view text) {
    state_.address = text::toUpperAscii(text);
}

std::string FieldDialog::resolvedAddress() const {
    const std::string& text = state_.address;
    // Left as it was shown (a symbol in the symbol modes): the field keeps its operand.
    if (text == shownAddress_ && !text.empty()) {
        return endereco_;
    }
    if (text.empty() || text.front() == '%') {
        return text;
    }
    // Bare text is first tried as an operand with '%' in front, then as a symbol. If neither
    // matches, it is returned as typed, and ok refuses it.
    const std::string operand = "%" + text;
    if (OperandoNaFaixa(limits_, operand)) {
        return operand;
    }
    const std::string address = tables::EnderecoDoSimbolo(symbols_, text);
    return address.empty() ? text : address;
}

void FieldDialog::boundMaximum() {
    // Keeps 0 <= valMin <= valMax <= bound, where the bound depends on the class of the resolved
    // operand.
    state_.valMaxBound =
        isByteOperandClass(ClasseOperando(resolvedAddress())) ? kByteLimit : kWordLimit;
    state_.valMax = std::clamp(state_.valMax, 0, state_.valMaxBound);
    state_.valMin = std::clamp(state_.valMin, 0, state_.valMax);
}

void FieldDialog::addressLeft() {
    const std::string& text = state_.address;
    // When the box is left, a bare operand within limits gains its '%' so the box shows the
    // operand. A symbol or the unchanged text stays as it is.
    if (text != shownAddress_ && !text.empty() && text.front() != '%' &&
        OperandoNaFaixa(limits_, "%" + text)) {
        state_.address = "%" + text;
    }
    boundMaximum();
}

void FieldDialog::formatChanged(int index) {
    if (index < 0 || index >= static_cast<int>(state_.formats.size()) || !state_.formatEnabled) {
        return;
    }
    state_.selectedFormat = index;
    const bool clock = isClockFormat(state_.formats[static_cast<std::size_t>(index)]);
    // The address is cleared, so boundMaximum then bounds by the empty operand. Switching back to
    // a non-clock format re-enables the box, but it stays empty.
    if (clock) {
        state_.address.clear();
    }
    state_.addressEnabled = !clock;
    state_.textsEnabled = !clock;
    if (clock) {
        boundMaximum();
    }
}

void FieldDialog::maximumChanged(int value) {
    state_.valMax = std::clamp(value, 0, state_.valMaxBound);
    // The minimum is pulled down so it never exceeds the new maximum.
    state_.valMin = std::min(state_.valMin, state_.valMax);
}

void FieldDialog::minimumChanged(int value) {
    state_.valMin = std::clamp(value, 0, state_.valMax);
}

TextTyped FieldDialog::textTyped(int row, std::string_view text) {
    TextTyped r;
    if (row < 0 || row >= static_cast<int>(state_.texts.size())) {
        return r;
    }
    std::string& cell = state_.texts[static_cast<std::size_t>(row)];
    // Unstorable text is refused, and the cell's old text is returned for the view to restore.
    if (!isStorableText(text)) {
        r.message = kMsgTextNotStorable;
        r.text = cell;
        return r;
    }
    // Text that is too long is still stored, cut to capacity, with a warning message.
    if (text.size() > kFieldTextCapacity) {
        r.message = kMsgTextTooLong;
    }
    cell = text::cut(text, kFieldTextCapacity);
    r.text = cell;
    return r;
}

int FieldDialog::insertRow() {
    if (static_cast<int>(state_.texts.size()) >= kMaxTextRows) {
        return kMsgTextRowsFull;
    }
    state_.texts.emplace_back();
    return 0;
}

void FieldDialog::deleteRow(int row) {
    if (row < 0 || row >= static_cast<int>(state_.texts.size())) {
        return;
    }
    // The last remaining row is cleared rather than erased, so at least one row stays.
    if (state_.texts.size() == 1) {
        state_.texts.front().clear();
        return;
    }
    state_.texts.erase(state_.texts.begin() + row);
}

// Down on the last row appends a row, up to the row limit. On any other row it does nothing.
int FieldDialog::downOnRow(int row) {
    if (row != static_cast<int>(state_.texts.size()) - 1) {
        return 0;
    }
    return insertRow();
}

void FieldDialog::textsLeft() {
    if (state_.kind != kFieldString) {
        return;
    }
    // Only string fields drop their trailing empty rows, always keeping the first.
    while (state_.texts.size() > 1 && state_.texts.back().empty()) {
        state_.texts.pop_back();
    }
}

// Every refusal returns before the field is written, so a refused dialog leaves the field as it
// was.
int FieldDialog::ok(tcampo& field) {
    if (state_.selectedFormat < 0) {
        return kMsgNoFormat;
    }
    const std::string item = state_.formats[static_cast<std::size_t>(state_.selectedFormat)];
    std::string address;
    if (state_.addressEnabled) {
        if (state_.address.empty()) {
            return kMsgFieldAddressMissing;
        }
        address = resolvedAddress();
        if (!fieldOperandAccepted(address, state_.kind, limits_)) {
            return kMsgFieldInvalidAddress;
        }
    } else {
        // A clock or a date shows the controller's clock: no operand and no texts.
        state_.texts.assign(1, std::string());
    }
    field.setEndereco(address);
    field.setFormato(formatOfItem(item));
    // The width follows the chosen format, so "04-SSSS" gives TAMANHO 4.
    field.TAMANHO = static_cast<std::int32_t>(field.FORMATO.size());
    if (state_.hasLimits()) {
        field.VALMAX = static_cast<std::uint16_t>(state_.valMax);
        field.VALMIN = static_cast<std::uint16_t>(state_.valMin);
    }
    if (state_.hasTexts()) {
        // With the address off, the texts stay empty after the clear.
        field.S.clear();
        if (state_.addressEnabled) {
            for (std::size_t i = 0; i < state_.texts.size(); ++i) {
                const std::string& t = state_.texts[i];
                // An empty row is stored as a single space.
                field.setTexto(i, t.empty() ? std::string(" ") : t);
            }
        }
    }
    return 0;
}

// A cancelled new field is removed. An existing field is unchanged, because only ok writes to it.
void cancelFieldDialog(tcampo& field, bool isNew) {
    if (isNew) {
        removeField(field);
    }
}

} // namespace velmora::hmi

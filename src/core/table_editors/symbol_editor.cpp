/*
 * Normalises and validates text typed into the symbol table's address, symbol and comment cells
 * and applies the window's row operations to a SymbolTable held by reference. commit and
 * symbolRefusalFor share symbolRefusal, so both apply the same symbol rules. Only cell commits
 * enter the undo history; deleting rows, sorting, close cleanup and an insertAll that adds
 * anything drop it. The editor keeps at least one row in the table.
 */
#include "core/table_editors/symbol_editor.h"

#include "core/ladder/model/cell.h"
#include "core/lang/typed_text.h"
#include "core/operands/operand_class.h"
#include "core/text/strings.h"

#include <algorithm>
#include <array>
#include <unordered_set>
#include <utility>

namespace velmora::tables {

namespace {

bool allDigits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Returns the first row with that address; nullopt makes symbolRefusal compare against every row,
// as for a row not yet in the table.
std::optional<std::size_t> rowOf(const SymbolTable& table, std::string_view address) {
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        if (table.rows[i].address == address) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace

std::string normaliseSymbol(std::string_view typed) {
    std::string s = text::toUpperAscii(text::trimmed(typed));
    if (s.size() > kSymbolCapacity) {
        s.resize(kSymbolCapacity);
    }
    return s;
}

std::string normaliseAddress(const OperandLimits& limits, std::string_view typed) {
    std::string s = text::toUpperAscii(text::trimmed(typed));
    // Example: "m5" becomes "M5", then "%M5" only when that form is within the limits.
    if (!s.empty() && s.front() != '%' && OperandoNaFaixa(limits, "%" + s)) {
        s.insert(s.begin(), '%');
    }
    return s;
}

std::optional<TableRefusal> symbolRefusal(const SymbolTable& table, const OperandLimits& limits,
                                          std::string_view symbol,
                                          std::optional<std::size_t> ownRow) {
    if (symbol.empty()) {
        return std::nullopt;
    }
    // The checks run in this order, so a symbol that is both in use and all digits gets 250, while
    // "123" alone gets 257.
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        if (ownRow != i && table.rows[i].symbol == symbol) {
            return TableRefusal{kMsgSymbolInUse};
        }
    }
    if (OperandoNaFaixa(limits, "%" + std::string(symbol)) || allDigits(symbol)) {
        return TableRefusal{kMsgSymbolIsOperand};
    }
    if (symbol.front() == '%') {
        return TableRefusal{kMsgSymbolPercent};
    }
    return std::nullopt;
}

std::optional<TableRefusal> symbolRefusalFor(const SymbolTable& table, const OperandLimits& limits,
                                             std::string_view address, std::string_view typed) {
    // Text that cannot be stored is refused with message 0 before any normalising.
    if (!isStorableText(typed)) {
        return TableRefusal{0};
    }
    return symbolRefusal(table, limits, normaliseSymbol(typed), rowOf(table, address));
}

SymbolTableEditor::SymbolTableEditor(SymbolTable& table, const OperandLimits& limits)
    : table_(table), limits_(limits) {
    if (table_.rows.empty()) {
        table_.rows.emplace_back();
    }
}

std::string& SymbolTableEditor::cellRef(int row, int column) {
    SymbolRow& r = table_.rows[static_cast<std::size_t>(row)];
    // Any column other than address or symbol maps to the comment; callers check the range first.
    return column == kAddressColumn ? r.address : column == kSymbolColumn ? r.symbol : r.comment;
}

std::string SymbolTableEditor::cell(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column > kCommentColumn) {
        return {};
    }
    return const_cast<SymbolTableEditor*>(this)->cellRef(row, column);
}

bool SymbolTableEditor::otherRowHas(int column, std::string_view value, int row) const {
    for (int i = 0; i < rowCount(); ++i) {
        if (i != row && cell(i, column) == value) {
            return true;
        }
    }
    return false;
}

CellResult SymbolTableEditor::commit(int row, int column, std::string_view typed) {
    CellResult result;
    if (row < 0 || row >= rowCount() || column < 0 || column > kCommentColumn) {
        return result;
    }
    if (!isStorableText(typed)) {
        result.refusal = TableRefusal{0};
        return result;
    }
    std::string value;
    if (column == kAddressColumn) {
        value = normaliseAddress(limits_, typed);
        // An empty address is checked neither for duplicates nor for range; the duplicate check
        // comes first, so an address in use gets 456 even if out of range.
        if (!value.empty() && otherRowHas(kAddressColumn, value, row)) {
            result.refusal = TableRefusal{kMsgAddressInUse};
            return result;
        }
        if (!value.empty() && !OperandoNaFaixa(limits_, value)) {
            result.refusal = TableRefusal{kMsgAddressInvalid};
            return result;
        }
    } else if (column == kSymbolColumn) {
        value = normaliseSymbol(typed);
        if (auto refusal = symbolRefusal(table_, limits_, value, static_cast<std::size_t>(row))) {
            result.refusal = *refusal;
            return result;
        }
    } else {
        // Comments are stored exactly as typed, without trimming or upper-casing.
        value = std::string(typed);
    }
    std::string& target = cellRef(row, column);
    result.accepted = true;
    result.stored = value;
    // Only a real change is recorded, with the previous text kept as the undo value.
    if (target != value) {
        history_.push(CellEdit{row, column, target, value});
        target = value;
        result.changed = true;
    }
    return result;
}

void SymbolTableEditor::appendRow() {
    table_.rows.emplace_back();
}

bool SymbolTableEditor::deleteRow(int row) {
    if (row < 0 || row >= rowCount()) {
        return false;
    }
    // The history is dropped on every valid delete, even when the row was already blank.
    history_.clear();
    if (rowCount() == 1) {
        const bool changed = !table_.rows[0].empty();
        table_.rows[0] = SymbolRow{};
        return changed;
    }
    const bool changed = !table_.rows[static_cast<std::size_t>(row)].empty();
    table_.rows.erase(table_.rows.begin() + row);
    return changed;
}

int SymbolTableEditor::insertAll(const ladder::TPrograma& program) {
    std::unordered_set<std::string> known;
    // Existing addresses seed the known set, so operands already in a row are not added twice.
    for (const auto& r : table_.rows) {
        known.insert(r.address);
    }
    int added = 0;
    for (int l = 1; l <= program.count(); ++l) {
        const ladder::TLogica& logic = program.logic(l);
        for (int r = 0; r < ladder::kStorageRows; ++r) {
            for (int s = 0; s < ladder::kStorageColumns; ++s) {
                const std::string& text = logic.cell(s, r).text;
                // Empty cells and cells whose code is kLineCode are skipped.
                if (text.empty() || ladder::CodigoCelula(text) == ladder::kLineCode) {
                    continue;
                }
                // Up to three fields per cell are read, stopping at the first one cellField does
                // not give; fields outside the limits are ignored.
                for (int k = 1; k <= 3; ++k) {
                    const auto field = ladder::cellField(text, k);
                    if (!field) {
                        break;
                    }
                    if (!OperandoNaFaixa(limits_, *field) || known.contains(*field)) {
                        continue;
                    }
                    known.insert(*field);
                    // Each new address fills the last row when it is blank, else a new one, and a
                    // blank row is appended after it, so the table ends with a blank row.
                    if (!table_.rows.back().empty()) {
                        table_.rows.emplace_back();
                    }
                    table_.rows.back().address = *field;
                    table_.rows.emplace_back();
                    ++added;
                }
            }
        }
    }
    if (added > 0) {
        history_.clear();
    }
    return added;
}

bool SymbolTableEditor::sort(int column) {
    if (column != kAddressColumn && column != kSymbolColumn) {
        return false;
    }
    history_.clear();
    sortMode_ = column == kAddressColumn ? 'E' : 'S';
    const SymbolTable before = table_;
    // A trailing blank row is removed before sorting and not put back, unless it is the only row.
    if (table_.rows.size() > 1 && table_.rows.back().empty()) {
        table_.rows.pop_back();
    }
    if (column == kAddressColumn) {
        // The operand order of operandLess, its key computed once per row.
        std::vector<std::pair<std::array<long long, 3>, SymbolRow>> keyed;
        keyed.reserve(table_.rows.size());
        for (auto& row : table_.rows) {
            keyed.emplace_back(operandSortKey(row.address), std::move(row));
        }
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < keyed.size(); ++i) {
            table_.rows[i] = std::move(keyed[i].second);
        }
    } else {
        std::stable_sort(
            table_.rows.begin(), table_.rows.end(),
            [](const SymbolRow& a, const SymbolRow& b) { return a.symbol < b.symbol; });
    }
    // Compares the written section text before and after, so the result reflects what would be
    // stored rather than row positions alone.
    return writeSymbolSection(before) != writeSymbolSection(table_);
}

bool SymbolTableEditor::closeCleanup() {
    if (table_.rows.empty()) {
        table_.rows.emplace_back();
        return false;
    }
    // Row 0 is kept even when blank; blank rows after it are removed and the history dropped. The
    // result is false on every path.
    const auto first = table_.rows.begin() + 1;
    table_.rows.erase(
        std::remove_if(first, table_.rows.end(), [](const SymbolRow& r) { return r.empty(); }),
        table_.rows.end());
    history_.clear();
    return false;
}

std::optional<CellEdit> SymbolTableEditor::undo() {
    while (!history_.empty()) {
        CellEdit e = history_.pop();
        // Only the row is checked; entries for rows that no longer exist are discarded until one
        // fits.
        if (e.row < rowCount()) {
            cellRef(e.row, e.column) = e.before;
            return e;
        }
    }
    return std::nullopt;
}

} // namespace velmora::tables

#pragma once

// The editing rules of the symbol table window, over tables::SymbolTable. Each operation says
// whether the table changed (the caller marks the project modified); accepted cell edits are
// kept for undo while the window is open.

#include "core/ladder/model/program.h"
#include "core/operands/operand_limits.h"
#include "core/table_editors/table_edit.h"
#include "core/tables/symbol_table.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::tables {

inline constexpr int kMsgSymbolInUse = 250;
inline constexpr int kMsgSymbolIsOperand = 257;
inline constexpr int kMsgSymbolPercent = 258;
inline constexpr int kMsgAddressInvalid = 268;
inline constexpr int kMsgAddressInUse = 456;

enum SymbolColumn { kAddressColumn = 0, kSymbolColumn = 1, kCommentColumn = 2 };

// A typed symbol as stored: outer blanks trimmed, upper case, cut to kSymbolCapacity.
std::string normaliseSymbol(std::string_view typed);
// A typed address as stored: outer blanks trimmed, upper case, "%" put in front when the text
// lacks it and reads as an operand with it.
std::string normaliseAddress(const OperandLimits& limits, std::string_view typed);

// Whether `symbol` (already normalised) may be stored in row `ownRow` (nullopt: a row of its
// own not yet in the table). Empty is always allowed; otherwise refused when another row holds
// it (250), when it reads as an operand with "%" in front or is made of digits only (257), or
// when it begins with "%" (258). The grid and the ladder's symbol pop-up both ask this.
std::optional<TableRefusal> symbolRefusal(const SymbolTable& table, const OperandLimits& limits,
                                          std::string_view symbol,
                                          std::optional<std::size_t> ownRow);

// The same for the row holding `address` (a new row when none holds it), with the typed-text
// check first: the pop-up's question.
std::optional<TableRefusal> symbolRefusalFor(const SymbolTable& table, const OperandLimits& limits,
                                             std::string_view address, std::string_view typed);

class SymbolTableEditor {
public:
    SymbolTableEditor(SymbolTable& table, const OperandLimits& limits);

    int rowCount() const { return static_cast<int>(table_.rows.size()); }
    std::string cell(int row, int column) const;

    // Commits the text typed into a cell. A refusal leaves the cell as it was.
    CellResult commit(int row, int column, std::string_view typed);

    // Down on the last row: appends an empty row (not a change of the stored table).
    void appendRow();
    // Deletes a row; the only row is emptied instead. Returns whether the table changed.
    bool deleteRow(int row);
    // Adds every operand the program uses that no row has yet; the number added.
    int insertAll(const ladder::TPrograma& program);
    // Sorts by column 0 (address, operand order; sort mode "E") or 1 (symbol; "S"), stably.
    // Returns whether the stored order changed.
    bool sort(int column);
    char sortMode() const { return sortMode_; }
    // Removes the empty rows from the second on.
    bool closeCleanup();

    // The accepted cell edits; undo() restores the newest one (nullopt when none).
    const EditHistory& history() const { return history_; }
    std::optional<CellEdit> undo();

private:
    std::string& cellRef(int row, int column);
    bool otherRowHas(int column, std::string_view value, int row) const;

    SymbolTable& table_;
    const OperandLimits& limits_;
    EditHistory history_;
    char sortMode_ = 'E';
};

} // namespace velmora::tables

#pragma once

// The operand search over the stored logics of a program: a pure scan, storage column by
// storage column (0 ... 19) and inside each column row by row (0 ... 7), from a given place to
// the end of the program. A cell holds an operand when one of its fields (the text after a "#"
// up to the next "#" or the end) is exactly the operand, so %MB1 is found in a move of %MB15
// to %MB1 and not in a cell that holds %MB15 alone. The commands that show what was found, and
// the replace, build on this.

#include "core/ladder/model/program.h"

#include <optional>
#include <string>
#include <string_view>

namespace velmora::ladder {

// A cell of a program: logic, storage column, row.
struct CellPlace {
    int logic = 1;
    int column = 0;
    int row = 0;
    bool operator==(const CellPlace&) const = default;
};

// The scan covers storage columns 0 ... 19 and rows 0 ... 7.
inline constexpr int kScanColumns = kStorageColumns - 1;

// True when one of the text's fields is exactly `operand` (an empty operand is never held).
bool cellHoldsOperand(std::string_view text, std::string_view operand);

// The text with every field equal to `current` replaced by `replacement`; the header and the
// other fields stay as they are.
std::string replaceOperandFields(std::string_view text, std::string_view current,
                                 std::string_view replacement);

// The first cell, from `from` on in scan order, that holds `operand`; nothing when none.
// A start beyond the program's end finds nothing.
std::optional<CellPlace> BuscaOperando(const TPrograma& program, std::string_view operand,
                                       CellPlace from);

// The cell that follows `place` in scan order (the next row; after row 7 the next storage
// column from row 0; after storage column 19 the next logic from (0, 0)).
CellPlace nextPlace(CellPlace place);

// The operand searched last and where the next search starts.
struct OperandSearch {
    std::string operand;
    CellPlace next;
    bool canContinue = false; // "next search" may go on

    void clear() { *this = OperandSearch{}; }
};

} // namespace velmora::ladder

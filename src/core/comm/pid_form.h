#pragma once

// The PID dialog's form over the first cell of a PID block: the thirteen boxes filled from the
// cell's fields, checked, and the new cell text built from them field by field.

#include "core/ladder/input/acceptance.h"
#include "core/ladder/model/cell_position.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::comm {

// The boxes in field order: box i holds field i + 1.
enum PidBox : int {
    SEID = 0,
    MEKP,
    MEKI,
    MEKD,
    MESP,
    MEMinSP,
    MEMaxSP,
    MEVarPV,
    MEMinPV,
    MEMaxPV,
    MEVarCV,
    MEMinCV,
    MEMaxCV,
    kPidBoxes
};
using PidBoxes = std::array<std::string, kPidBoxes>;

inline constexpr std::size_t kPidCellMax = 200;    // the most a PID cell text holds
inline constexpr int kMsgPidCellTooLong = 762;     // the built cell would be cut (box SEID)
inline constexpr std::size_t kPidVariableMax = 10; // the process and control variable boxes

// The fixed label of a box (Windows-1252), as the dialog shows it ("ID", "KP", ...).
std::string_view pidLabel(PidBox box);

// The field defaults of a new PID block, fields 1 ... 13 ("PID " is the number's placeholder).
std::span<const std::string_view> pidDefaults();

// The cell with the fields it lacks (a cell from a file or an upload may hold fewer than 13)
// completed with their defaults.
std::string completaPid(std::string_view cell);

// The boxes of a cell: SEID the block's digit (blank for the placeholder), the gains as
// thousandths shown with three decimals and `separator`, the other fields as they stand. A
// gain that does not read as a whole number is shown as it stands.
PidBoxes preenchePid(std::string_view cell, char separator);

// A gain box (either "," or "." as separator, at most three decimals, 0.000 ... 65.535) as
// the thousandths the cell holds; nothing otherwise.
std::optional<int> ganhoMilesimos(std::string_view box);

// The first cells of the PID blocks of `logic` (the open logic as it is being edited) other
// than the one whose first cell is at element column and row `at`.
std::vector<std::string> outrosPid(const ladder::TLogica& logic, ladder::CellPosition at);

struct PidResult {
    bool accepted = false;
    std::string text;      // the new cell text when accepted
    PidBox box = SEID;     // the box refused
    int message = 0;       // why
    std::string arguments; // the message's arguments
};

// OK: checks every box and builds the new text from the (completed) cell with TrocaCampo in
// field order, cut to 200 characters. The block number goes through the editor's rule for
// field 1 of a PID (`where`: the element's logic and position); `otherPidCells` are the first
// cells of the other PID blocks of the open logic as it is being edited, whose numbers are
// taken too.
PidResult confirmaPid(std::string_view cell, const PidBoxes& boxes,
                      const ladder::EntryContext& where,
                      std::span<const std::string> otherPidCells = {});

} // namespace velmora::comm

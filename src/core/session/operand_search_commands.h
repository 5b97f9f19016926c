#pragma once

// The operand search and replace commands of the main window. The search commits the open
// logic first (as a double click on another logic does), scans the stored logics, opens the
// logic found and puts the editing cursor on the cell; "next" goes on from the cell after it.
// The replace changes an operand over a range of logics and, by choice, in the panel program,
// the symbol table and the recipe grid, as one undo step, and reports every change.

#include "core/ladder/editing/editor_session.h"
#include "core/ladder/editing/operand_search.h"
#include "core/lang/message_args.h"
#include "core/operands/operand_limits.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class Prompts;
struct Workspace;
namespace project {
struct Project;
}

// Message numbers of the search and replace.
inline constexpr int kMsgSearchCaption = 405;
inline constexpr int kMsgSearchPrompt = 406;
inline constexpr int kMsgOperandNotFound = 236;
inline constexpr int kMsgInvalidOperand = 450;
inline constexpr int kMsgSymbolNotFound = 452;
inline constexpr int kMsgInvalidAddress = 268;
inline constexpr int kMsgFillBothAddresses = 283;
inline constexpr int kMsgReplaceLogicOpen = 225;
inline constexpr int kMsgReplaceDone = msg::kReplaceDone;
inline constexpr int kMsgReplaceKind = msg::kReplaceKind;
inline constexpr int kMsgReplaceNothing = msg::kReplaceNothing;
inline constexpr int kMsgReplaceNotMade = 571;   // heads the places left as they were
inline constexpr int kMsgReplaceTooLong = 574;   // a report line: the text would not fit
inline constexpr int kMsgReplaceSymbolRow = 575; // a report line: the new address has a row

// An operand as typed: upper case, "%" put in front when not empty and not already there.
std::string normaliseOperand(std::string_view typed);

// The commands. Each answers what the view must follow.
ladder::ViewUpdate searchOperand(Workspace& ws, Prompts& prompts,
                                 const ladder::LogicValidator& validate);
ladder::ViewUpdate nextOperandSearch(Workspace& ws, Prompts& prompts,
                                     const ladder::LogicValidator& validate);
ladder::ViewUpdate searchOperandBySymbol(Workspace& ws, Prompts& prompts,
                                         const ladder::LogicValidator& validate);
// Searches `operand` (already normalised and checked) from `from` and shows the cell found;
// the common end of the three commands above. Message 236 when nothing is found.
ladder::ViewUpdate showOperandSearch(Workspace& ws, Prompts& prompts,
                                     const ladder::LogicValidator& validate,
                                     const std::string& operand, ladder::CellPlace from);
// Opens logic `place.logic` (committing the open one first, as a double click does) with the
// cursor on the cell; nothing when the open logic's validation refuses.
ladder::ViewUpdate showCell(Workspace& ws, const ladder::LogicValidator& validate,
                            ladder::CellPlace place, bool& shown);

// The choices of the replace dialog.
struct ReplaceRequest {
    int first = 1;
    int last = 1;
    std::string current;
    std::string replacement;
    bool hmi = false;
    bool symbols = false;
    bool recipes = false;
};

// One place the replace changed, or left as it was (made false) and why.
struct ReplaceChange {
    enum class Where { Ladder, Hmi, Symbols, Recipes };
    enum class Why { Made, TooLong, SymbolRowExists };
    Where where = Where::Ladder;
    Why why = Why::Made;
    int logic = 0;    // ladder: logic, element column, row
    int column = 0;   // ladder: element column; recipes: grid column (0 ...)
    int row = 0;      // ladder: row; symbols: table row (0 ...)
    int page = 0;     // hmi: the page's number
    int field = -1;   // hmi: the field's ID; -1 for the page's alarm address
    std::string text; // ladder: the new cell text; otherwise the new address
    bool made() const { return why == Why::Made; }
    bool operator==(const ReplaceChange&) const = default;
};

struct ReplaceReport {
    int refusal = 0;         // a message number when nothing was done
    std::string refusalArgs; // its arguments
    std::vector<ReplaceChange> changes;
    int made() const;
};

// Checks the request: both addresses pass the range check (268), the new one has the current
// one's size class, or its class when the class has no size (572), the logics lie in the
// program. A refusal leaves everything as it was.
ReplaceReport checkReplace(const OperandLimits& limits, const ladder::TPrograma& program,
                           const ReplaceRequest& request);

// Does the replace on `program` (logics first ... last, stored logics) and the chosen tables
// of `project`. A change that would not fit its capacity is not made; a symbol row is left
// when the new address has a row already. Both are reported.
ReplaceReport replaceOperand(project::Project& project, ladder::TPrograma& program,
                             const OperandLimits& limits, ReplaceRequest request);

// The report as lines: "ladder<TAB>logic<TAB>column<TAB>row<TAB>text", "hmi<TAB>page<TAB>field
// or alarm", "symbols<TAB>row", "recipes<TAB>column" (rows and columns from 1).
std::string reportLine(const ReplaceChange& change);

// The replace command: refused with 225 while a logic is open; one step of the edit history,
// table changes included; marks the project modified; an information box tells what changed.
ladder::ViewUpdate replaceOperandCommand(Workspace& ws, Prompts& prompts,
                                         const ReplaceRequest& request);

} // namespace velmora

/*
 * Checks a ladder logic before the editor stores it, and tidies it first and afterwards.
 * ValidaLogica runs the steps in a fixed order: it hides the operand entry, moves contacts left
 * over horizontal lines (NormalizaContatos), then checks the logic (VerificaLogica through
 * checkLogic). It then shows the error box of the result and, only on acceptance, closes gaps in
 * the coil column (CompactaUltimaColuna). checkLogic runs three grid scans in turn: missing
 * operands, then unconnected elements, then unconnected counter inputs. It stops at the first scan
 * that finds a cell, so an earlier scan's code wins even when a later kind of error sits higher in
 * the grid. logicValidator wraps ValidaLogica as the callable the editor session takes.
 */
#include "core/compiler/validation.h"

#include "core/ladder/model/catalogue.h"
#include "core/ladder/model/cell.h"
#include "core/text/strings.h"

#include <array>

namespace velmora::compiler {

using ladder::Family;
using ladder::TLogica;

namespace {

// The text a normalised contact leaves behind.
constexpr std::string_view kLineLeft = "CRT0001010";

// The four cell codes NormalizaContatos treats as contacts; any other element right of a line
// stays where it is.
bool isContactCode(std::string_view code) {
    return code == "CNA" || code == "CNF" || code == "CBP" || code == "CBN";
}

int usedRows(const TLogica& logic) {
    return ladder::LinhasUsadas(logic);
}

// Link cell on the left of element column c (storage 2c), row r.
const ladder::TCelula& leftLink(const TLogica& logic, int c, int r) {
    return logic.cell(2 * c, r);
}

// Column 0 is fed by the rail. Elsewhere current arrives from a non-empty element cell on the left
// in the same row, or from the link cell left of this column one row up, which stands for a
// vertical link coming down into this row.
bool hasLeftConnection(const TLogica& logic, int c, int r) {
    if (c == 0) {
        return true; // the left rail
    }
    return !logic.element(c - 1, r).empty() || (r >= 1 && !leftLink(logic, c, r - 1).empty());
}

// Storage column 2c+2 is the link cell between element columns c and c+1, so a non-empty one in
// the row above carries current down past the element's right side.
bool hasRightConnection(const TLogica& logic, int c, int r) {
    // Nothing stands right of the coil column; its link column is the last storage column.
    const bool neighbour = c + 1 < ladder::kElementColumns && !logic.element(c + 1, r).empty();
    return neighbour || (r >= 1 && !logic.cell(2 * c + 2, r - 1).empty());
}

enum class Sides { None, Left, Right, Both };

// Where current must reach an element cell: contacts and comparisons pass it on, lines feed
// the next cell, every other box takes it on its first cell.
Sides sidesNeeded(const ladder::ElementKind& kind, int part) {
    if (kind.family == Family::Line) {
        return Sides::Right;
    }
    if (part != 1) {
        return Sides::None;
    }
    switch (kind.family) {
    case Family::Contact:
    case Family::Comparison:
        return Sides::Both;
    default:
        return Sides::Left;
    }
}

// Walks rows from 0 up to the used row count, and columns from `firstColumn` to the last element
// column. It returns `code` with the first cell where `fails` holds, or a default LogicCheck
// (accepted, -1, -1) when none does.
template <typename F> LogicCheck scan(const TLogica& logic, int code, int firstColumn, F&& fails) {
    const int rows = usedRows(logic);
    for (int r = 0; r < rows; ++r) {
        for (int c = firstColumn; c < ladder::kElementColumns; ++c) {
            if (fails(c, r)) {
                return {code, c, r};
            }
        }
    }
    return {};
}

} // namespace

// A trimmed blank or "%" is always missing. Otherwise the value is compared with the same field of
// a freshly made first cell: for example a fresh field "T " and an entered "T" match after
// trimming, so the operand counts as missing, while "T5" does not.
bool isMissingOperand(const ladder::ElementKind& kind, int field, std::string_view value) {
    const std::string_view v = text::trimmed(value);
    if (v.empty() || v == "%") {
        return true;
    }
    // A default that ends in a blank is a prefix waiting for its number ("T ", "CR ", "PID ").
    const std::string fresh = ladder::firstCellText(kind, false);
    const auto placeholder = ladder::cellField(fresh, field);
    return placeholder && !placeholder->empty() && placeholder->back() == ' ' &&
           v == text::trimmed(*placeholder);
}

// Goes left to right, so a contact moved into column c-1 is not looked at again in the same call;
// each contact moves at most one column per call. For example, a line in column 3 and a contact in
// column 4 of row 2 become the contact in column 3 and kLineLeft in column 4. A kLinkDown in the
// left link cell of this row or of the row above means a branch joins there, and the contact is
// left alone.
void NormalizaContatos(TLogica& logic) {
    for (int r = 1; r < ladder::kEditedRows; ++r) {
        for (int c = 1; c < ladder::kElementColumns; ++c) {
            ladder::TCelula& here = logic.element(c, r);
            ladder::TCelula& left = logic.element(c - 1, r);
            if (!isContactCode(ladder::CodigoCelula(here.text)) ||
                ladder::CodigoCelula(left.text) != ladder::kLineCode ||
                leftLink(logic, c, r).text == ladder::kLinkDown ||
                leftLink(logic, c, r - 1).text == ladder::kLinkDown) {
                continue;
            }
            left.set(here.text);
            here.set(kLineLeft);
        }
    }
}

LogicCheck checkLogic(const TLogica& logic) {
    // An empty logic has no deciding cell; validationMessage gives 0 for this code, so no box is
    // shown.
    if (usedRows(logic) == 0) {
        return {kLogicaVazia, -1, -1};
    }
    // Only part 1 of a box carries its operands. Fields are checked from 1 to the number of field
    // specs of the element kind, and a field the cell text lacks counts as missing.
    LogicCheck check = scan(logic, kLogicaSemOperando, 0, [&](int c, int r) {
        const std::string& t = logic.element(c, r).text;
        const ladder::ElementKind* kind = ladder::elementOfCell(t);
        if (kind == nullptr || ladder::cellPart(t) != 1) {
            return false;
        }
        for (std::size_t k = 1; k <= kind->fieldSpecs.size(); ++k) {
            const auto f = ladder::cellField(t, static_cast<int>(k));
            if (!f || isMissingOperand(*kind, static_cast<int>(k), *f)) {
                return true;
            }
        }
        return false;
    });
    if (check.code != kLogicaAceita) {
        return check;
    }
    check = scan(logic, kLogicaSemLigacao, 0, [&](int c, int r) {
        const std::string& t = logic.element(c, r).text;
        const ladder::ElementKind* kind = ladder::elementOfCell(t);
        if (kind == nullptr) {
            return false;
        }
        const Sides s = sidesNeeded(*kind, ladder::cellPart(t));
        const bool left = s == Sides::Left || s == Sides::Both;
        const bool right = s == Sides::Right || s == Sides::Both;
        return (left && !hasLeftConnection(logic, c, r)) ||
               (right && !hasRightConnection(logic, c, r));
    });
    if (check.code != kLogicaAceita) {
        return check;
    }
    // Starts at column 1 so that column c-1 exists. A second cell of CUP or CDO needs a non-empty
    // element on its left.
    return scan(logic, kLogicaContadorSemLigacao, 1, [&](int c, int r) {
        const std::string& t = logic.element(c, r).text;
        return (ladder::isElementCell(t, "CUP", '2') || ladder::isElementCell(t, "CDO", '2')) &&
               logic.element(c - 1, r).empty();
    });
}

int VerificaLogica(const TLogica& logic) {
    return checkLogic(logic).code;
}

int validationMessage(int code) {
    switch (code) {
    case kLogicaSemOperando:
        return kMsgElementWithoutOperand;
    case kLogicaSemLigacao:
        return kMsgElementNotConnected;
    case kLogicaContadorSemLigacao:
        return kMsgCounterInputNotConnected;
    default:
        return 0;
    }
}

// Works on a copy of the coil column. Each empty row i pulls every cell below it up by one, and
// `origin` keeps the row each cell came from. Because i then moves on, a run of two gaps closes
// only partly: [A, -, -, B] becomes [A, -, B, -]. Nothing is written unless every moved cell
// passes the link check below.
bool CompactaUltimaColuna(TLogica& logic) {
    constexpr int c = ladder::kLastElementColumn;
    constexpr int rows = ladder::kEditedRows;
    std::array<ladder::TCelula, rows> cells;
    std::array<int, rows> origin; // the row each cell came from
    for (int i = 0; i < rows; ++i) {
        cells[static_cast<std::size_t>(i)] = logic.element(c, i);
        origin[static_cast<std::size_t>(i)] = i;
    }
    bool moved = false;
    for (int i = 0; i < rows - 1; ++i) {
        if (!cells[static_cast<std::size_t>(i)].empty()) {
            continue;
        }
        for (int k = i; k < rows - 1; ++k) {
            cells[static_cast<std::size_t>(k)] = cells[static_cast<std::size_t>(k + 1)];
            origin[static_cast<std::size_t>(k)] = origin[static_cast<std::size_t>(k + 1)];
        }
        cells[rows - 1].clear();
        origin[rows - 1] = rows - 1;
        moved = true;
    }
    if (!moved) {
        return false;
    }
    // A moved cell keeps its feed only when vertical links join all rows it passed.
    bool changed = false;
    // A cell moved from row `from` up to row i needs kLinkDown in the coil column's left link cell
    // at each row from i to from-1. For example, going from row 3 to row 1 needs those links at
    // rows 1 and 2. One missing link leaves the whole logic untouched.
    for (int i = 0; i < rows; ++i) {
        const auto& cell = cells[static_cast<std::size_t>(i)];
        const int from = origin[static_cast<std::size_t>(i)];
        if (cell.empty() || from == i) {
            continue;
        }
        for (int r = i; r < from; ++r) {
            if (logic.cell(2 * c, r).text != ladder::kLinkDown) {
                return false;
            }
        }
        changed = true;
    }
    if (!changed) {
        return false;
    }
    for (int i = 0; i < rows; ++i) {
        logic.element(c, i) = cells[static_cast<std::size_t>(i)];
    }
    return true;
}

// Normalising comes before the check so the check sees the moved contacts. The compaction result
// is ignored, since a logic that cannot be compacted is still accepted.
bool ValidaLogica(TLogica& logic, const Language& language, Prompts& prompts,
                  const std::function<void()>& hideOperandEntry) {
    if (hideOperandEntry) {
        hideOperandEntry();
    }
    NormalizaContatos(logic);
    const int code = VerificaLogica(logic);
    if (const int message = validationMessage(code); message != 0) {
        prompts.error(language.text(message));
    }
    if (code != kLogicaAceita) {
        return false;
    }
    CompactaUltimaColuna(logic);
    return true;
}

// Language and prompts are captured by reference; the hide callback is moved into the closure and
// copied into nothing else.
ladder::LogicValidator logicValidator(const Language& language, Prompts& prompts,
                                      std::function<void()> hideOperandEntry) {
    return [&language, &prompts, hide = std::move(hideOperandEntry)](TLogica& logic) {
        return ValidaLogica(logic, language, prompts, hide);
    };
}

} // namespace velmora::compiler

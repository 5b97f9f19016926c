/*
 * Keeps a program's list of logics and edits a logic's grid. Logics sit at positions 1 ... count
 * with logics[0] unused, and each operation that inserts, removes or resizes renumbers from the
 * changed position so that logics[i].number stays i. InsereLogica shifts jump targets through
 * RenumeraSaltos, while RemoveLogica leaves that to its caller. LinhasUsadas and CompactaLinhas
 * scan the column-major grid by storage column and row.
 */
#include "core/ladder/model/program.h"

#include "core/ladder/model/cell.h"
#include "core/text/strings.h"

#include <algorithm>

namespace velmora::ladder {

TLogica NovaLogica() {
    return TLogica{};
}

void LimpaPrograma(TPrograma& program) {
    program.logics.clear();
    // Two entries: the unused entry 0 and logic 1; shrink_to_fit then gives back the memory of a
    // larger program.
    program.logics.resize(2);
    program.logics.shrink_to_fit();
    program.logics[1].number = 1;
    program.name.clear();
}

int setLogicCount(TPrograma& program, int count) {
    count = std::clamp(count, 1, kMaxLogics);
    // One more entry than logics for the unused entry 0, e.g. count 5 gives 6 entries.
    program.logics.resize(static_cast<std::size_t>(count) + 1);
    for (int i = 1; i <= count; ++i) {
        program.logic(i).number = i;
    }
    return count;
}

std::int32_t LinhasUsadas(const TLogica& logic) {
    // Scanning from row 7 upwards stops at the first row with content; the right rail column 20 is
    // not looked at. Example: content only in row 2 gives 3.
    for (int r = kEditedRows - 1; r >= 0; --r) {
        for (int s = 0; s < kStorageColumns - 1; ++s) {
            if (!logic.cell(s, r).empty()) {
                return r + 1;
            }
        }
    }
    return 0;
}

bool InsereLogica(TPrograma& program, const TLogica& logic, int position) {
    const int count = program.count();
    if (count >= kMaxLogics) {
        return false;
    }
    // Example: with 3 logics, position 10 becomes 4, which appends.
    position = std::clamp(position, 1, count + 1);
    const auto at = program.logics.begin() + position;
    program.logics.insert(at, logic);
    for (int i = position; i <= program.count(); ++i) {
        program.logic(i).number = i;
    }
    // Runs after the insert, so it also visits the inserted logic's own jumps.
    RenumeraSaltos(program, position, +1);
    return true;
}

bool RemoveLogica(TPrograma& program, int position) {
    const int count = program.count();
    if (count <= 1 || position < 1 || position > count) {
        return false;
    }
    program.logics.erase(program.logics.begin() + position);
    for (int i = position; i <= program.count(); ++i) {
        program.logic(i).number = i;
    }
    return true;
}

void RenumeraSaltos(TPrograma& program, int position, int delta) {
    for (int q = 1; q <= program.count(); ++q) {
        TLogica& logic = program.logic(q);
        for (int s = 0; s < kStorageColumns - 1; ++s) {
            for (int r = 0; r < kEditedRows; ++r) {
                TCelula& cell = logic.cell(s, r);
                // Only part-1 cells carry the target field.
                if (!isElementCell(cell.text, "JMP", '1')) {
                    continue;
                }
                const auto target = cellField(cell.text, 1);
                if (!target || !text::isDigits(*target)) {
                    continue; // the placeholder, or not a number: nothing to follow
                }
                const auto n = text::parseInteger(*target);
                if (!n) {
                    continue;
                }
                std::string replacement;
                // Example: inserting at 3 turns target 3 into 4 and leaves 2; removing 3 blanks
                // target 3 and turns 5 into 4.
                if (delta > 0 && *n >= position) {
                    replacement = std::to_string(*n + 1);
                } else if (delta < 0 && *n == position) {
                    replacement = std::string(kBlankField);
                } else if (delta < 0 && *n > position) {
                    replacement = std::to_string(*n - 1);
                } else {
                    continue;
                }
                cell.set(TrocaCampo(cell.text, 1, replacement));
            }
        }
    }
}

bool LogicasIguais(const TLogica& a, const TLogica& b) {
    return a.cells == b.cells;
}

namespace {

bool rowEmpty(const TLogica& logic, int r) {
    // All 21 storage columns count here, the right rail included, unlike LinhasUsadas.
    for (int s = 0; s < kStorageColumns; ++s) {
        if (!logic.cell(s, r).empty()) {
            return false;
        }
    }
    return true;
}

} // namespace

void CompactaLinhas(TLogica& logic) {
    constexpr int lastRow = kEditedRows; // rows 0 ... 8 take part
    int removed = 0;
    for (int j = 0; j <= lastRow; ++j) {
        // The loop repeats on the same row because the row pulled up may be empty too. The cap of
        // nine removals stops it once every row has been shifted, as an all-empty logic would
        // otherwise shift forever.
        while (rowEmpty(logic, j) && removed < lastRow + 1) {
            for (int s = 0; s < kStorageColumns; ++s) {
                for (int r = j; r < lastRow; ++r) {
                    logic.cell(s, r) = std::move(logic.cell(s, r + 1));
                }
                // The last row is cleared after its content has moved up one row.
                logic.cell(s, lastRow).clear();
            }
            ++removed;
        }
    }
}

} // namespace velmora::ladder

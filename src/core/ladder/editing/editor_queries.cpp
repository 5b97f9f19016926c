/*
 * Answers the placement rules' questions about a logic, recognising each cell through the
 * catalogue. It reports whether a family appears anywhere, where the last timer or counter cell
 * lies, and which cells a tool's placement would cover and whether they are taken. The presence
 * queries scan every storage column over ten rows; the position queries scan only the element
 * columns over the edited rows.
 */
#include "core/ladder/editing/editor_queries.h"

#include "core/ladder/model/catalogue.h"
#include "core/ladder/model/cell.h"

#include <functional>

namespace velmora::ladder {

namespace {

// Rows the content queries look at (the editor's rows and the two below them).
constexpr int kQueryRows = 10;

bool anyCell(const TLogica& logic, const std::function<bool(const ElementKind&)>& test) {
    // Link columns are scanned too, though only texts the catalogue knows as elements can match.
    for (int s = 0; s < kStorageColumns; ++s) {
        for (int r = 0; r < kQueryRows; ++r) {
            const ElementKind* kind = elementOfCell(logic.cell(s, r).text);
            if (kind != nullptr && test(*kind)) {
                return true;
            }
        }
    }
    return false;
}

CellPosition lastElementCell(const TLogica& logic,
                             const std::function<bool(const ElementKind&)>& test) {
    CellPosition found{-1, -1};
    // Columns run outside and rows inside, keeping the last match, so the result is the rightmost
    // matching column and its lowest match there. Example: matches at (2, 5) and (4, 0) give (4,
    // 0).
    for (int c = 0; c < kElementColumns; ++c) {
        for (int r = 0; r < kEditedRows; ++r) {
            const ElementKind* kind = elementOfCell(logic.element(c, r).text);
            if (kind != nullptr && test(*kind)) {
                found = {c, r};
            }
        }
    }
    return found;
}

bool isTimer(const ElementKind& k) {
    return k.family == Family::Timer;
}
bool isUpOrDownCounter(const ElementKind& k) {
    // CUD is left out here, so it meets neither the counter column rule nor the
    // one-timer-or-counter rule.
    return k.family == Family::Counter && k.code != "CUD";
}

} // namespace

bool TemTemporizadorContador(const TLogica& logic) {
    return anyCell(logic, [](const ElementKind& k) {
        return isTimer(k) || isUpOrDownCounter(k) || k.family == Family::FastCounter;
    });
}

bool TemBlocoDados(const TLogica& logic) {
    return anyCell(logic, [](const ElementKind& k) {
        return k.family == Family::Move || k.family == Family::Arithmetic;
    });
}

bool TemBobina(const TLogica& logic) {
    return anyCell(logic, [](const ElementKind& k) { return k.family == Family::Coil; });
}

CellPosition UltimoTemporizador(const TLogica& logic) {
    return lastElementCell(logic, isTimer);
}

CellPosition UltimoContador(const TLogica& logic) {
    return lastElementCell(logic, isUpOrDownCounter);
}

std::optional<int> footprintRows(int tool) {
    if (tool == kToolNone) {
        // No tool still covers one cell, the one the replace command clears.
        return 1;
    }
    const ElementKind* kind = elementOfTool(tool);
    if (kind == nullptr) {
        return std::nullopt;
    }
    return kind->rows();
}

std::optional<Occupancy> ExisteComponente(const TLogica& logic, int storageCol, int row, int tool) {
    const auto rows = footprintRows(tool);
    if (!rows) {
        return std::nullopt;
    }
    Occupancy result{false, *rows};
    for (int i = 0; i < *rows; ++i) {
        // Rows below the grid are skipped, so part of the footprint may go unchecked near the
        // bottom row.
        if (!inGrid(storageCol, row + i)) {
            continue;
        }
        const std::string& text = logic.cell(storageCol, row + i).text;
        if (!text.empty() && CodigoCelula(text) != kLineCode) {
            result.occupied = true;
        }
    }
    return result;
}

std::vector<CellPosition> footprintCells(int tool, int c, int r) {
    std::vector<CellPosition> cells;
    auto add = [&](int col, int row) {
        if (col >= 0 && col < kElementColumns && row >= 0 && row < kEditedRows) {
            cells.push_back({col, row});
        }
    };
    const ElementKind* kind = tool == kToolNone ? nullptr : elementOfTool(tool);
    if (kind == nullptr) {
        // Only no tool gets the cursor cell; an unknown tool gets no cells.
        if (footprintRows(tool)) {
            add(c, r);
        }
        return cells;
    }
    if (kind->coilColumn) {
        add(c, r);
        if (c != kLastElementColumn) {
            // A coil placed from left of the coil column covers both the cursor cell and the coil
            // cell; placed from the coil column itself, it covers just the one cell.
            add(kLastElementColumn, r);
        }
        return cells;
    }
    for (int i = 0; i < kind->rows(); ++i) {
        for (int j = 0; j < kind->columns(); ++j) {
            add(c + j, r + i);
        }
    }
    return cells;
}

bool footprintOccupied(const TLogica& logic, int tool, int c, int r) {
    for (const CellPosition& p : footprintCells(tool, c, r)) {
        const std::string& text = logic.element(p.column, p.row).text;
        // Lines do not count, so drawing over them asks for no confirmation.
        if (!text.empty() && CodigoCelula(text) != kLineCode) {
            return true;
        }
    }
    return false;
}

} // namespace velmora::ladder

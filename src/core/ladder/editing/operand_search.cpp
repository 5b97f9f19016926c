/*
 * Scans stored cell texts for operand fields and rewrites them. A cell text is a header followed
 * by fields, each starting at a "#". cellHoldsOperand and replaceOperandFields walk these fields
 * in the same way. BuscaOperando applies cellHoldsOperand across logics in the order nextPlace
 * steps through.
 */
#include "core/ladder/editing/operand_search.h"

namespace velmora::ladder {

bool cellHoldsOperand(std::string_view text, std::string_view operand) {
    if (operand.empty()) {
        return false;
    }
    // The header before the first "#" is never compared: in "X#%MB15#%MB1" the fields are "%MB15"
    // and "%MB1".
    std::size_t hash = text.find('#');
    while (hash != std::string_view::npos) {
        const std::size_t start = hash + 1;
        const std::size_t end = text.find('#', start);
        const std::string_view field = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (field == operand) {
            return true;
        }
        hash = end;
    }
    return false;
}

std::string replaceOperandFields(std::string_view text, std::string_view current,
                                 std::string_view replacement) {
    std::size_t hash = text.find('#');
    // With no "#" the whole text is copied unchanged; otherwise the header is kept as it is and
    // the fields are rebuilt one by one.
    std::string out(text.substr(0, hash));
    while (hash != std::string_view::npos) {
        const std::size_t start = hash + 1;
        const std::size_t end = text.find('#', start);
        const std::string_view field = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        out += '#';
        // An empty `current` matches no field, so the text comes back unchanged.
        out += (!current.empty() && field == current) ? replacement : field;
        hash = end;
    }
    return out;
}

CellPlace nextPlace(CellPlace place) {
    if (++place.row >= kEditedRows) {
        place.row = 0;
        if (++place.column >= kScanColumns) {
            place.column = 0;
            ++place.logic;
        }
    }
    return place;
}

std::optional<CellPlace> BuscaOperando(const TPrograma& program, std::string_view operand,
                                       CellPlace from) {
    if (operand.empty() || from.logic < 1) {
        return std::nullopt;
    }
    for (int i = from.logic; i <= program.count(); ++i) {
        const TLogica& logic = program.logic(i);
        const bool first = i == from.logic;
        // Only the first logic starts at from.column, and only that column starts at from.row;
        // every later column and logic starts at 0.
        for (int s = first ? from.column : 0; s < kScanColumns; ++s) {
            const int startRow = first && s == from.column ? from.row : 0;
            for (int r = startRow; r < kEditedRows; ++r) {
                // The non-negative checks let a negative start column or row count up to 0 without
                // reading outside the grid.
                if (s >= 0 && r >= 0 && cellHoldsOperand(logic.cell(s, r).text, operand)) {
                    return CellPlace{i, s, r};
                }
            }
        }
    }
    return std::nullopt;
}

} // namespace velmora::ladder

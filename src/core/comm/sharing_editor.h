#pragma once

// The editing rules of the sharing table window, over comm::SharingTable. Each operation says
// whether the table changed; every change marks the project modified (the caller marks it).
// Accepted cell edits are kept for undo while the window is open; structural commands empty
// that list.

#include "core/comm/sharing_table.h"
#include "core/table_editors/table_edit.h"

#include <optional>
#include <string>
#include <string_view>

namespace velmora {
struct Language;
class Prompts;
} // namespace velmora

namespace velmora::comm {

inline constexpr int kMsgSharingDeleteRow = 275;
inline constexpr int kSharingColumns = 6;
inline constexpr int kSharingListed = 5; // the list of column 0 offers the first five names

// A typed cell as it is stored, or nothing when refused: column 0 empty or one of the seven
// names, column 1 empty or 0 ... 255, columns 2-5 empty or up to four hexadecimal digits
// (upper-cased).
std::optional<std::string> sharingCellValue(int column, std::string_view typed);

class SharingTableEditor {
public:
    explicit SharingTableEditor(SharingTable& table);

    int rowCount() const { return static_cast<int>(table_.rows.size()); }
    std::string cell(int row, int column) const;

    // Commits a typed cell; a refusal leaves the cell as it was.
    tables::CellResult commit(int row, int column, std::string_view typed);

    // Tool button 1: appends an empty row.
    bool appendRow();

    // The row last clicked (nothing since the window was activated or the grid was left).
    void click(int row);
    void forgetClick() { clicked_.reset(); }
    std::optional<int> clicked() const { return clicked_; }

    // Tool button 2: with a row clicked, confirmation 275; on Yes that row is deleted (the
    // only row is emptied instead). Returns whether the table changed.
    bool deleteClicked(Prompts& prompts, const Language& language);
    // Deletes `row` without asking; the only row is emptied instead.
    bool deleteRow(int row);

    // The grid was left: the last row goes when all six cells are empty and it is not the
    // only one; the clicked row is forgotten.
    bool leaveGrid();

    const tables::EditHistory& history() const { return history_; }
    std::optional<tables::CellEdit> undo();

private:
    SharingTable& table_;
    tables::EditHistory history_;
    std::optional<int> clicked_;
};

} // namespace velmora::comm

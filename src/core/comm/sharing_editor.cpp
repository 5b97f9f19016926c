/*
 * Applies the editing rules of the sharing table window to a SharingTable held by reference.
 * commit checks typed text through sharingCellValue, stores the normalised value and records a
 * CellEdit when the value differs. undo replays those edits in reverse. Appending, deleting and
 * trimming rows clear the edit history, so undo never crosses a structural change. The clicked row
 * is remembered for deleteClicked and forgotten by leaveGrid.
 */
#include "core/comm/sharing_editor.h"

#include "core/lang/language.h"
#include "core/lang/message_args.h"
#include "core/seams/prompts.h"
#include "core/text/strings.h"

#include <algorithm>

namespace velmora::comm {

std::optional<std::string> sharingCellValue(int column, std::string_view typed) {
    if (column == 0) {
        // Column 0 is compared untrimmed and must match a function name exactly, so " Read coil
        // status" is refused.
        if (typed.empty() || sharingFunctionCode(typed)) {
            return std::string(typed);
        }
        return std::nullopt;
    }
    // The other columns are trimmed first, and blank text stores as empty.
    const std::string_view t = text::trimmed(typed);
    if (t.empty()) {
        return std::string();
    }
    if (column == 1) {
        const auto station = sharingStation(t);
        // The station is stored in its normalised form, so "007" is kept as "7".
        return station ? std::optional<std::string>(std::to_string(*station)) : std::nullopt;
    }
    // Columns 2 to 5 take hexadecimal text and upper-case it, so "1a" is stored as "1A". Any
    // column outside 0 to 5 is refused.
    if (column >= 2 && column < kSharingColumns && hexSharingAddress(t)) {
        return text::toUpperAscii(t);
    }
    return std::nullopt;
}

SharingTableEditor::SharingTableEditor(SharingTable& table) : table_(table) {
    if (table_.rows.empty()) {
        // A table with no rows is passed to SharingTable::clear on construction.
        table_.clear();
    }
}

std::string SharingTableEditor::cell(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= kSharingColumns) {
        return {};
    }
    return table_.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

tables::CellResult SharingTableEditor::commit(int row, int column, std::string_view typed) {
    tables::CellResult result;
    if (row < 0 || row >= rowCount() || column < 0 || column >= kSharingColumns) {
        return result;
    }
    const auto value = sharingCellValue(column, typed);
    if (!value) {
        constexpr int refusals[] = {msg::kSharingFunctionRefused, msg::kSharingStationRefused,
                                    msg::kSharingAddressRefused};
        // The refusal message depends on the column: 0 uses the function message, 1 the station
        // message, and 2 to 5 share the address message. The text is quoted exactly as it was
        // typed.
        result.refusal = tables::TableRefusal{refusals[std::min(column, 2)],
                                              joinArguments({std::string(typed)})};
        return result;
    }
    std::string& target =
        table_.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    result.accepted = true;
    result.stored = *value;
    // An accepted value equal to the stored one is reported as accepted but unchanged, and no
    // history entry is added.
    if (target != *value) {
        history_.push(tables::CellEdit{row, column, target, *value});
        target = *value;
        result.changed = true;
    }
    return result;
}

bool SharingTableEditor::appendRow() {
    table_.rows.emplace_back();
    history_.clear();
    return true;
}

void SharingTableEditor::click(int row) {
    if (row >= 0 && row < rowCount()) {
        clicked_ = row;
    }
}

bool SharingTableEditor::deleteClicked(Prompts& prompts, const Language& language) {
    if (!clicked_ || *clicked_ >= rowCount()) {
        return false;
    }
    // The row is taken before the box: whatever happens while it is open does not move it.
    const int row = *clicked_;
    if (!prompts.confirm(language.text(kMsgSharingDeleteRow))) {
        return false;
    }
    const bool changed = deleteRow(row);
    // The click moves to the row that now sits at the same index, or to the new last row. For
    // example, deleting row 2 of 3 leaves 2 rows with row 1 clicked.
    clicked_ = std::min(row, rowCount() - 1);
    return changed;
}

bool SharingTableEditor::deleteRow(int row) {
    if (row < 0 || row >= rowCount()) {
        return false;
    }
    history_.clear();
    // The last remaining row is emptied in place instead of being erased. It counts as a change
    // only if it held some text.
    if (rowCount() == 1) {
        const bool changed = !sharingRowEmpty(table_.rows.front());
        table_.rows.front() = SharingRow{};
        return changed;
    }
    table_.rows.erase(table_.rows.begin() + row);
    return true;
}

bool SharingTableEditor::leaveGrid() {
    clicked_.reset();
    // Only one trailing empty row is removed on each call, and never the table's only row.
    if (rowCount() > 1 && sharingRowEmpty(table_.rows.back())) {
        table_.rows.pop_back();
        history_.clear();
        return true;
    }
    return false;
}

std::optional<tables::CellEdit> SharingTableEditor::undo() {
    while (!history_.empty()) {
        tables::CellEdit e = history_.pop();
        // History entries whose cell is out of range are dropped, and the next older entry is
        // tried.
        if (e.row < rowCount() && e.column < kSharingColumns) {
            table_.rows[static_cast<std::size_t>(e.row)][static_cast<std::size_t>(e.column)] =
                e.before;
            return e;
        }
    }
    return std::nullopt;
}

} // namespace velmora::comm

#pragma once

#include <string>
#include <utility>
#include <vector>

namespace velmora {
class Language;
}

namespace velmora::tables {

// Why an entry was refused: a message number, or 0 for the typed-text refusal (";" or a
// control character, which the table sections cannot store).
struct TableRefusal {
    TableRefusal() = default;
    explicit TableRefusal(int number, std::string joined = {})
        : message(number), arguments(std::move(joined)) {}
    int message = 0;
    std::string arguments; // the message's arguments, joined
    bool operator==(const TableRefusal&) const = default;
};

// The text shown for a refusal.
std::string refusalText(const Language& language, const TableRefusal& refusal);

// One accepted cell edit, kept for undo.
struct CellEdit {
    int row = 0;
    int column = 0;
    std::string before;
    std::string after;
    bool operator==(const CellEdit&) const = default;
};

// The outcome of committing a cell: accepted (the cell now holds `stored`; `changed` when it
// differs from before) or refused (the cell keeps what it held).
struct CellResult {
    bool accepted = false;
    bool changed = false;
    TableRefusal refusal;
    std::string stored;
};

// The accepted cell edits of an open window, newest last. Structural commands empty it.
class EditHistory {
public:
    void push(CellEdit edit) { edits_.push_back(std::move(edit)); }
    bool empty() const { return edits_.empty(); }
    void clear() { edits_.clear(); }
    CellEdit pop() {
        CellEdit e = edits_.back();
        edits_.pop_back();
        return e;
    }
    const std::vector<CellEdit>& edits() const { return edits_; }

private:
    std::vector<CellEdit> edits_;
};

} // namespace velmora::tables

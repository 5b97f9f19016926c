/*
 * Keeps the timers table in step with the ladder's timer first cells and turns it into
 * configuration lines. RegistraTemporizador and RetiraTemporizador edit single rows as cells come
 * and go, while RefazTabelaTemporizadores discards the table and rebuilds it from every logic of
 * the program. LinhasTemporizadores always rebuilds first, so its lines follow the program, not
 * earlier row edits. fillRow is the one place where a cell's fields become row columns, and
 * kTimerBases converts between field 3, base text and controller code in each direction.
 */
#include "core/comm/timers_table.h"

#include "core/ladder/model/cell.h"
#include "core/text/strings.h"

#include <algorithm>

namespace velmora::comm {

namespace {

// A first cell starts with the timer's three-letter code followed by the part character '1'. The
// other cells of the same element carry another part and are skipped.
bool isTimerFirstCell(std::string_view t) {
    const std::string_view head = t.substr(0, 4);
    return head == "TON1" || head == "TOF1" || head == "TPP1";
}

// Field 1 holds the operand, and dropping its first two characters leaves the number. For example,
// "%T12" gives "12". A field of two characters or fewer gives an empty number.
std::string timerNumber(std::string_view cellText) {
    const std::string op = ladder::cellField(cellText, 1).value_or("");
    return op.size() > 2 ? op.substr(2) : std::string();
}

// A row from a timer's first cell: number, kind, preset, base and whether it is sent (the
// row's first column is left as it is).
void fillRow(TimerRow& row, std::string_view cellText) {
    row.id = timerNumber(cellText);
    row.kind = std::string(timerKindText(ladder::CodigoCelula(cellText)));
    row.preset = ladder::cellField(cellText, 2).value_or("");
    // An unrecognized field 3 leaves the row's existing base text as it was instead of clearing
    // it.
    const std::string_view base = timerBaseText(ladder::cellField(cellText, 3).value_or(""));
    if (!base.empty()) {
        row.base = std::string(base);
    }
    // Only a field 4 of exactly "1" marks the row for sending. A missing field or any other value
    // gives false.
    row.send = ladder::cellField(cellText, 4).value_or("") == "1";
}

// The scan is linear and keeps the first spelling, so the list's order is the order of first
// appearance.
void addOnceIgnoreCase(std::vector<std::string>& list, const std::string& line) {
    for (const auto& l : list) {
        if (text::equalsIgnoreCaseAscii(l, line)) {
            return;
        }
    }
    list.push_back(line);
}

} // namespace

std::string_view timerBaseText(std::string_view field3) {
    for (const auto& b : kTimerBases) {
        if (b.field == field3) {
            return b.text;
        }
    }
    return {};
}

// The code indexes the table directly, which works because each entry's code equals its position
// (0 ... 3).
std::string_view timerBaseTextOfCode(unsigned code) {
    return code < kTimerBases.size() ? kTimerBases[code].text : std::string_view{};
}

const TimerBase* timerBaseOfText(std::string_view text) {
    for (const auto& b : kTimerBases) {
        if (b.text == text) {
            return &b;
        }
    }
    return nullptr;
}

std::string_view timerKindText(std::string_view code) {
    if (code == "TON") {
        return "TON";
    }
    if (code == "TOF") {
        return "TOFF";
    }
    if (code == "TPP") {
        return "TP";
    }
    return {};
}

void RegistraTemporizador(TimersTable& table, std::string_view cellText) {
    if (ladder::ParteCelula(cellText) != '1') {
        return;
    }
    const std::string n = timerNumber(cellText);
    auto it = std::find_if(table.rows.begin(), table.rows.end(),
                           [&](const TimerRow& r) { return r.id == n; });
    // A new timer reuses a trailing empty row if there is one. This way the placeholder row of an
    // empty table becomes the first data row instead of staying empty above it.
    if (it == table.rows.end()) {
        if (table.rows.empty() || !table.rows.back().empty()) {
            table.rows.emplace_back();
        }
        it = table.rows.end() - 1;
        it->send = false;
    }
    fillRow(*it, cellText);
}

// Only the first row holding that number is removed. Removing the last row puts back the single
// empty placeholder that TimersTable always keeps.
void RetiraTemporizador(TimersTable& table, std::string_view number) {
    const auto it = std::find_if(table.rows.begin(), table.rows.end(),
                                 [&](const TimerRow& r) { return r.id == number; });
    if (it != table.rows.end()) {
        table.rows.erase(it);
        if (table.rows.empty()) {
            table.rows.emplace_back();
        }
    }
}

void RefazTabelaTemporizadores(TimersTable& table, const ladder::TPrograma& program,
                               const SymbolLookup& symbol) {
    table.clear();
    // The first timer found fills the placeholder left by clear(), and each later one appends a
    // row. Within a logic the scan goes row by row, left to right inside each row.
    bool firstFilled = false;
    for (int i = 1; i <= program.count(); ++i) {
        const ladder::TLogica& logic = program.logic(i);
        for (int r = 0; r < ladder::kStorageRows; ++r) {
            for (int s = 0; s < ladder::kStorageColumns; ++s) {
                const std::string& t = logic.cell(s, r).text;
                if (!isTimerFirstCell(t)) {
                    continue;
                }
                if (firstFilled) {
                    table.rows.emplace_back();
                }
                firstFilled = true;
                TimerRow& row = table.rows.back();
                fillRow(row, t);
                const std::string op = "%T" + row.id;
                // Without a lookup, TAG is the operand text itself, for example "%T3".
                row.tag = symbol ? symbol(op) : op;
            }
        }
    }
}

TimerLines LinhasTemporizadores(TimersTable& table, const ladder::TPrograma& program,
                                int partialSend, const SymbolLookup& symbol) {
    RefazTabelaTemporizadores(table, program, symbol);
    TimerLines lines;
    // The lone empty placeholder means the program has no timers, so both lists stay empty.
    if (table.rows.size() == 1 && table.rows[0].kind.empty()) {
        return lines;
    }
    for (const auto& row : table.rows) {
        const std::string& n = row.id;
        if (row.kind == "TP") {
            lines.kinds.push_back("TIMER(" + n + ",TPP)");
        } else if (row.kind == "TON") {
            lines.kinds.push_back("TIMER(" + n + ",TON)");
        } else if (row.kind == "TOFF") {
            lines.kinds.push_back("TIMER(" + n + ",TOF)");
        }
        // Kind lines are made for every row before this filter. With partialSend 1 no preset or
        // base line is made, and with 2 only rows marked for sending get them.
        const bool send = partialSend == 0 || (partialSend == 2 && row.send);
        if (!send) {
            continue;
        }
        // A line equal to an earlier one when case is ignored is dropped, so two rows with the
        // same number and preset give one TIMERP line. A base text not in kTimerBases gives no
        // TIMERB line.
        addOnceIgnoreCase(lines.presets, "TIMERP(" + n + "," + row.preset + ")");
        if (const TimerBase* b = timerBaseOfText(row.base)) {
            addOnceIgnoreCase(lines.presets, "TIMERB(" + n + "," + std::to_string(b->code) + ")");
        }
    }
    return lines;
}

} // namespace velmora::comm

/*
 * Keeps the working tables of the timers and counters window in step with the ladder program, and
 * writes edited timer rows back into it. TimerWindow::ativa rebuilds both tables and empties the
 * changed list. Each edit method validates its value, stores it in timers_ and records the row
 * once through marca. ok copies the tables into the project and sets the pending flag.
 * tiqueAtualizacao then writes presets and bases into the monitoring value table and patches the
 * changed rows into the program's timer cells, the open logic's working copy included.
 */
#include "core/comm/timer_window.h"

#include "core/comm/monitoring.h"
#include "core/ladder/model/cell.h"
#include "core/project/projeto.h"
#include "core/tables/symbol_table.h"
#include "core/workspace.h"

#include <algorithm>
#include <optional>

namespace velmora::comm {

namespace {

bool isTimerCode(std::string_view code) {
    return code == "TON" || code == "TOF" || code == "TPP";
}

bool isCounterCode(std::string_view code) {
    return code == "CUP" || code == "CDO" || code == "CUD";
}

// The number of an element's first cell: field 1 without its two-character prefix.
std::string elementNumber(std::string_view cellText) {
    // E.g. a field 1 of "%T12" gives "12"; a field of two characters or fewer, or no field at all,
    // gives an empty number.
    const std::string op = ladder::cellField(cellText, 1).value_or("");
    return op.size() > 2 ? op.substr(2) : std::string();
}

// Only a timer part-1 cell whose field 1 is exactly "%T" plus the number matches, so number "1"
// does not match a cell holding "%T12".
bool isFirstCellOf(std::string_view cellText, const std::string& number) {
    return cellText.size() >= 4 && isTimerCode(cellText.substr(0, 3)) && cellText[3] == '1' &&
           ladder::cellField(cellText, 1).value_or("") == "%T" + number;
}

// The cell code of a TIPO text ("TON", "TOFF", "TP"); empty otherwise.
std::string_view codeOfKind(std::string_view kind) {
    if (kind == "TON") {
        return "TON";
    }
    if (kind == "TOFF") {
        return "TOF";
    }
    if (kind == "TP") {
        return "TPP";
    }
    return {};
}

struct Place {
    int column = 0;
    int row = 0;
};

// The scan goes row by row, each row column by column, and returns the first match; a later cell
// with the same number in this logic is never reached.
std::optional<Place> timerCellIn(const ladder::TLogica& logic, const std::string& number) {
    for (int r = 0; r < ladder::kStorageRows; ++r) {
        for (int s = 0; s < ladder::kStorageColumns; ++s) {
            if (isFirstCellOf(logic.cell(s, r).text, number)) {
                return Place{s, r};
            }
        }
    }
    return std::nullopt;
}

// The row's parameters into the timer's first cell at `at` and the code into its second cell.
bool patchTimer(ladder::TLogica& logic, Place at, const TimerRow& row) {
    ladder::TCelula& first = logic.cell(at.column, at.row);
    const std::string before = first.text;
    // When the row's base text names none of the known bases, field 3 keeps its old value.
    std::string t = ladder::TrocaCampo(first.text, 2, row.preset);
    if (const TimerBase* base = timerBaseOfText(row.base)) {
        t = ladder::TrocaCampo(t, 3, base->field);
    }
    const std::string_view code = codeOfKind(row.kind);
    if (!code.empty()) {
        // The first three characters are the cell code, so only the code is swapped and the part
        // digit and fields stay; e.g. a TOFF row turns "TON1..." into "TOF1...".
        t = std::string(code) + t.substr(3);
    }
    // TrocaCampo needs field 4 to exist before it can replace it, so a cell with only three fields
    // gets one appended, which the next line then overwrites.
    if (!ladder::cellField(t, 4)) {
        t += "#1";
    }
    t = ladder::TrocaCampo(t, 4, row.send ? "1" : "0");
    first.set(t);
    // The result is compared with the text from before the edit, so rewriting identical values
    // reports no change.
    bool changed = first.text != before;
    // The second cell is the one directly below, when it is a timer's part 2.
    if (!code.empty() && at.row + 1 < ladder::kStorageRows) {
        ladder::TCelula& second = logic.cell(at.column, at.row + 1);
        // The cell below is recoded only when it is a timer part 2 with a different code; when the
        // TIPO maps to no code, neither cell's code changes.
        if (second.text.size() >= 4 && isTimerCode(second.text.substr(0, 3)) &&
            second.text[3] == '2' && second.text.substr(0, 3) != code) {
            second.set(std::string(code) + second.text.substr(3));
            changed = true;
        }
    }
    return changed;
}

} // namespace

bool presetValido(std::string_view text) {
    if (text.empty() || text.size() > 5 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    // The digit check allows at most five digits, so stol cannot overflow here; "99999" passes
    // that check but fails the limit.
    return std::stol(std::string(text)) <= kPresetMaximo;
}

void AcompanhaTemporizador(TimersTable& timers, CountersTable& counters, std::string_view before,
                           std::string_view after) {
    const std::string code = ladder::CodigoCelula(after);
    // Only a cell that was a timer part 1 can lose its row. Its row is removed when its number
    // changed or when the cell is no longer a timer; e.g. renumbering "%T3" to "%T4" drops row 3
    // before row 4 is registered.
    if (isTimerCode(ladder::CodigoCelula(before)) && ladder::ParteCelula(before) == '1') {
        const std::string old = elementNumber(before);
        if (!old.empty() && (old != elementNumber(after) || !isTimerCode(code))) {
            RetiraTemporizador(timers, old);
        }
    }
    if (isTimerCode(code)) {
        RegistraTemporizador(timers, after);
    } else if (isCounterCode(code)) {
        RegistraContador(counters, after);
    }
}

void RefazTabelaContadores(CountersTable& table, const ladder::TPrograma& program) {
    table.clear();
    // After clear the table holds one empty row. The first counter fills that row and each later
    // one appends a new row.
    bool firstFilled = false;
    // Logics are numbered from 1 to count, and within each logic the walk goes row by row; this
    // walk sets the order of the table's rows.
    for (int i = 1; i <= program.count(); ++i) {
        const ladder::TLogica& logic = program.logic(i);
        for (int r = 0; r < ladder::kStorageRows; ++r) {
            for (int s = 0; s < ladder::kStorageColumns; ++s) {
                const std::string& t = logic.cell(s, r).text;
                if (t.size() < 4 || !isCounterCode(t.substr(0, 3)) || t[3] != '1') {
                    continue;
                }
                if (firstFilled) {
                    table.rows.emplace_back();
                }
                firstFilled = true;
                CounterRow& row = table.rows.back();
                row.id = elementNumber(t);
                row.kind = std::string(counterKindText(t.substr(0, 3)));
                row.preset = ladder::cellField(t, 2).value_or("");
            }
        }
    }
}

void TimerWindow::ativa(const ladder::TPrograma& program, int partialSend,
                        const SymbolLookup& symbol) {
    // Both tables are replaced and the changed list is emptied, so edits that were never confirmed
    // with OK are dropped.
    RefazTabelaContadores(counters_, program);
    changed_.clear();
    RefazTabelaTemporizadores(timers_, program, symbol);
    partialSend_ = partialSend;
}

void TimerWindow::marca(int row) {
    // Each row is kept once, in the order of its first change; AtualizaTemporizadores patches only
    // the rows in this list.
    if (std::find(changed_.begin(), changed_.end(), row) == changed_.end()) {
        changed_.push_back(row);
    }
}

bool TimerWindow::editaTipo(int row, std::string_view kind) {
    if (!valid(row) || std::find(kTiposTemporizador.begin(), kTiposTemporizador.end(), kind) ==
                           kTiposTemporizador.end()) {
        return false;
    }
    timers_.rows[static_cast<std::size_t>(row)].kind = std::string(kind);
    marca(row);
    return true;
}

bool TimerWindow::editaPreset(int row, std::string_view preset) {
    if (!valid(row) || !presetValido(preset)) {
        return false;
    }
    // Kept as the controller reads it: no leading zeros.
    timers_.rows[static_cast<std::size_t>(row)].preset =
        std::to_string(std::stol(std::string(preset)));
    marca(row);
    return true;
}

bool TimerWindow::editaBase(int row, std::string_view base) {
    if (!valid(row) || timerBaseOfText(base) == nullptr) {
        return false;
    }
    timers_.rows[static_cast<std::size_t>(row)].base = std::string(base);
    marca(row);
    return true;
}

bool TimerWindow::clicaEnviar(int row) {
    if (!valid(row)) {
        return false;
    }
    TimerRow& r = timers_.rows[static_cast<std::size_t>(row)];
    r.send = !r.send;
    marca(row);
    return true;
}

void TimerWindow::gravaLeitura(int row, std::uint16_t base, std::uint16_t preset) {
    if (!valid(row)) {
        return;
    }
    TimerRow& r = timers_.rows[static_cast<std::size_t>(row)];
    r.preset = std::to_string(preset);
    // Only the low byte selects the base text; an unknown code keeps the row's base, but the
    // preset is still stored and the row still marked.
    const std::string_view text = timerBaseTextOfCode(base & 0xFFu);
    if (!text.empty()) {
        r.base = std::string(text);
    }
    marca(row);
}

void TimerWindow::ok(project::Project& project) {
    // Only a different setting marks the record modified; the tables are copied in any case, and
    // the ladder stays untouched until the pending update's tick.
    if (project.record.config.envioParcial != partialSend_) {
        project.record.config.envioParcial = partialSend_;
        project.record.modified = true;
    }
    project.timers = timers_;
    project.counters = counters_;
    pending_ = true;
}

void TimerWindow::cancela() {
    pending_ = false;
}

bool TimerWindow::tiqueAtualizacao(Workspace& ws) {
    // The flag is cleared before the project check, so a closed project still ends the pending
    // update.
    pending_ = false;
    if (!ws.session.projectOpen) {
        return false;
    }
    GravaTabelaDeValores(ws.monitor, ws.operands.map, timers_);
    const bool changed = AtualizaTemporizadores(ws.ladder, timers_, changed_);
    if (changed) {
        ws.project.record.modified = true;
    }
    return changed;
}

void GravaTabelaDeValores(Monitoring& values, const MemoryMap& map, const TimersTable& table) {
    for (const auto& row : table.rows) {
        // Rows whose number is not one to five digits are skipped, which also keeps stol within
        // range.
        if (row.id.empty() || row.id.size() > 5 ||
            !std::all_of(row.id.begin(), row.id.end(),
                         [](char c) { return c >= '0' && c <= '9'; })) {
            continue;
        }
        const std::int64_t n = std::stol(row.id);
        if (presetValido(row.preset)) {
            // Each preset takes two address units and each base one: timer 3 writes its preset at
            // ADDTIMERPRESET + 6 and its base at ADDTIMERBASE + 3.
            values.gravaValor(map[MapKey::ADDTIMERPRESET] + 2 * n,
                              static_cast<std::uint16_t>(std::stol(row.preset)));
        }
        if (const TimerBase* base = timerBaseOfText(row.base)) {
            values.gravaValor(map[MapKey::ADDTIMERBASE] + n, base->code);
        }
    }
}

bool AtualizaTemporizadores(ladder::EditorSession& session, const TimersTable& table,
                            std::vector<int>& changedRows) {
    bool changed = false;
    // Rows are taken from the front and removed before they are checked, so out-of-range rows and
    // rows without a number still leave the list.
    while (!changedRows.empty()) {
        const int r = changedRows.front();
        changedRows.erase(changedRows.begin());
        if (r < 0 || r >= static_cast<int>(table.rows.size()) ||
            table.rows[static_cast<std::size_t>(r)].id.empty()) {
            continue;
        }
        const TimerRow& row = table.rows[static_cast<std::size_t>(r)];
        for (int i = 1; i <= session.program.count(); ++i) {
            ladder::TLogica& logic = session.program.logic(i);
            const auto at = timerCellIn(logic, row.id);
            if (!at) {
                continue;
            }
            // patchTimer is evaluated before the ||, so it runs even when an earlier row already
            // changed something.
            changed = patchTimer(logic, *at, row) || changed;
            // The open logic's working copy is patched as well, so the editor shows the new
            // values; that result does not count toward the return value.
            if (session.openLogic() == i) {
                if (const auto open = timerCellIn(session.workingCopy, row.id)) {
                    patchTimer(session.workingCopy, *open, row);
                }
            }
            // The search stops at the first logic that holds the timer; the same number in a later
            // logic is not patched.
            break;
        }
    }
    return changed;
}

} // namespace velmora::comm

/*
 * Rebuilds the timers and counters tables from the lines of uploaded code, then fills in the
 * values read afterwards. TabelasDoCodigo makes the rows, each identified by a number taken from a
 * function's argument. AplicaLinhasDeConfiguracao, GravaValoresTemporizador and
 * GravaPresetContador then write presets and bases only into rows whose id equals the given
 * number, so they must run after the rows exist.
 */
#include "core/comm/code_tables.h"

#include "core/compiler/expression_text.h"

#include <algorithm>
#include <string_view>

namespace velmora::comm {

namespace {

using compiler::ArgumentoExpressao;
using compiler::NomeFuncao;

// The number a line names: its k-th parameter when that is a run of digits, else nothing (a
// line with fewer parameters, as decoded code may hold, adds no row).
bool numberParameter(const std::string& line, int k, std::string& out) {
    // Accepts only 1 to 5 digits; a sign, a blank or any other character rejects the line.
    out = ArgumentoExpressao(line, k);
    return !out.empty() && out.size() <= 5 &&
           std::all_of(out.begin(), out.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Called only when no row was added, so a table with rows is left as built.
template <typename Table> void keepOneRow(Table& table) {
    if (table.rows.empty()) {
        table.clear();
    }
}

} // namespace

void TabelasDoCodigo(const std::vector<std::string>& lines, TimersTable& timers,
                     CountersTable& counters) {
    timers.rows.clear();
    counters.rows.clear();
    // The i + 1 bound skips the last line and keeps an empty list from underflowing; a number that
    // appears in two calls gets two rows.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::string name = NomeFuncao(line);
        std::string n;
        if (name == "COUNTERUP" || name == "COUNTERDO") {
            if (numberParameter(line, 3, n)) {
                counters.rows.push_back(
                    {n, name == "COUNTERUP" ? "Contador UP" : "Contador Down", "", ""});
            }
        } else if (name == "COUNTERUD") {
            if (numberParameter(line, 5, n)) {
                counters.rows.push_back({n, "Contador Up-Down", "", ""});
            }
        } else if ((name == "TIMERON" || name == "TIMEROFF" || name == "TIMERP") &&
                   numberParameter(line, 2, n)) {
            TimerRow row;
            row.id = n;
            row.kind = name == "TIMERON" ? "TON" : (name == "TIMEROFF" ? "TOFF" : "TP");
            row.send = true;
            timers.rows.push_back(row);
        }
    }
    keepOneRow(timers);
    keepOneRow(counters);
}

void GravaValoresTemporizador(TimersTable& timers, std::string_view number, std::uint16_t base,
                              std::uint16_t preset) {
    // %Tn.B is one byte: the high byte of the word is the next timer's base.
    const std::string_view text = timerBaseTextOfCode(base & 0xFFu);
    // Every row with that id is updated, duplicates included; an unknown base code keeps the row's
    // previous base.
    for (auto& row : timers.rows) {
        if (row.id == number) {
            if (!text.empty()) {
                row.base = std::string(text);
            }
            row.preset = std::to_string(preset);
        }
    }
}

void GravaPresetContador(CountersTable& counters, std::string_view number, std::uint16_t preset) {
    // Every row with that id gets the preset, duplicates included.
    for (auto& row : counters.rows) {
        if (row.id == number) {
            row.preset = std::to_string(preset);
        }
    }
}

void AplicaLinhasDeConfiguracao(const std::vector<std::string>& lines, TimersTable& timers,
                                CountersTable& counters) {
    for (const auto& line : lines) {
        const std::string name = NomeFuncao(line);
        // For "TIMERP(3,50)" the number is "3" and the value is "50", which becomes the preset
        // text unchanged.
        const std::string n = ArgumentoExpressao(line, 1);
        const std::string value = ArgumentoExpressao(line, 2);
        if (n.empty() || value.empty()) {
            continue;
        }
        if (name == "TIMERP" || name == "TIMERB") {
            for (auto& row : timers.rows) {
                if (row.id != n) {
                    continue;
                }
                if (name == "TIMERP") {
                    row.preset = value;
                } else if (value.size() == 1 && value[0] >= '0' && value[0] <= '9') {
                    const std::string_view text = timerBaseTextOfCode(value[0] - '0');
                    if (!text.empty()) {
                        row.base = std::string(text);
                    }
                }
            }
        } else if (name == "COUNTERP") {
            for (auto& row : counters.rows) {
                if (row.id == n) {
                    row.preset = value;
                }
            }
        }
    }
}

} // namespace velmora::comm

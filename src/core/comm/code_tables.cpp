#include "core/comm/code_tables.h"

#include "core/compiler/expression_text.h"

#include <array>
#include <string_view>

namespace velmora::comm {

namespace {

using compiler::ArgumentoExpressao;
using compiler::NomeFuncao;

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
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::string name = NomeFuncao(line);
        if (name == "COUNTERUP" || name == "COUNTERDO") {
            counters.rows.push_back({ArgumentoExpressao(line, 3),
                                     name == "COUNTERUP" ? "Contador UP" : "Contador Down", "",
                                     ""});
        } else if (name == "COUNTERUD") {
            counters.rows.push_back({ArgumentoExpressao(line, 5), "Contador Up-Down", "", ""});
        } else if (name == "TIMERON" || name == "TIMEROFF" || name == "TIMERP") {
            TimerRow row;
            row.id = ArgumentoExpressao(line, 2);
            row.kind = name == "TIMERON" ? "TON" : (name == "TIMEROFF" ? "TOFF" : "TP");
            row.send = true;
            timers.rows.push_back(row);
        }
    }
    keepOneRow(timers);
    keepOneRow(counters);
}

namespace {
constexpr std::array<std::string_view, 4> kBaseTexts{"1s", "0.1s", "0.01s", "0.001s"};
} // namespace

void GravaValoresTemporizador(TimersTable& timers, std::string_view number, std::uint16_t base,
                              std::uint16_t preset) {
    const unsigned code = base & 0xFFu;
    for (auto& row : timers.rows) {
        if (row.id == number) {
            row.base = code < kBaseTexts.size() ? std::string(kBaseTexts[code]) : std::string();
            row.preset = std::to_string(preset);
        }
    }
}

void GravaPresetContador(CountersTable& counters, std::string_view number, std::uint16_t preset) {
    for (auto& row : counters.rows) {
        if (row.id == number) {
            row.preset = std::to_string(preset);
        }
    }
}

void AplicaLinhasDeConfiguracao(const std::vector<std::string>& lines, TimersTable& timers,
                                CountersTable& counters) {
    static constexpr std::array<std::string_view, 4> kBases{"1s", "0.1s", "0.01s", "0.001s"};
    for (const auto& line : lines) {
        const std::string name = NomeFuncao(line);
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
                } else if (value.size() == 1 && value[0] >= '0' && value[0] <= '3') {
                    row.base = std::string(kBases[static_cast<std::size_t>(value[0] - '0')]);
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

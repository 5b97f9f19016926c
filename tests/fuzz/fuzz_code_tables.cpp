// The timers and counters tables rebuilt from arbitrary uploaded expression lines (one a line of
// the input), then filled by arbitrary configuration lines. Nothing may crash; each table keeps
// at least one row, and every row that names a timer or counter names it by a number.
#include "core/comm/code_tables.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            lines.emplace_back();
        } else {
            lines.back().push_back(static_cast<char>(data[i]));
        }
    }
    comm::TimersTable timers;
    comm::CountersTable counters;
    comm::TabelasDoCodigo(lines, timers, counters);
    comm::AplicaLinhasDeConfiguracao(lines, timers, counters);
    if (timers.rows.empty() || counters.rows.empty()) {
        std::abort();
    }
    auto number = [](const std::string& s) {
        return s.empty() ||
               std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    for (const auto& r : timers.rows) {
        if (!number(r.id)) {
            std::abort();
        }
    }
    for (const auto& r : counters.rows) {
        if (!number(r.id)) {
            std::abort();
        }
    }
    return 0;
}

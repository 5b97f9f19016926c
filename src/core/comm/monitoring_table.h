#pragma once

// The rows of the monitoring table window: each watched address once, in watch-list order,
// with the operand the drawing showed it for and its value once an answer has carried it.

#include "core/comm/monitoring.h"
#include "core/ladder/model/program.h"
#include "core/operands/memory_map.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora::comm {

struct LinhaTabMon {
    std::string operand; // as written in the first cell that shows it
    std::uint16_t address = 0;
    std::optional<std::uint16_t> value; // none until an answer carries it
    bool operator==(const LinhaTabMon&) const = default;
};

// The rows for the watch list `watched` of `program`: the operand is the first of the
// element's registered operands (at the entry's first place) whose address is the entry's;
// an entry whose place no longer shows it keeps the address alone as "$XXXX".
std::vector<LinhaTabMon> linhasTabMon(const Monitoring& monitor,
                                      const std::vector<Observado>& watched,
                                      const ladder::TPrograma& program, const MemoryMap& map);

// The value as the table shows it: decimal, or empty before any answer.
std::string textoValor(const std::optional<std::uint16_t>& value);

} // namespace velmora::comm

#pragma once

// The timers and counters tables rebuilt from uploaded code, and the configuration lines that
// give their presets and bases.

#include "core/comm/counters_table.h"
#include "core/comm/timers_table.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::comm {

// Both tables are emptied; then every line but the last adds one row by its function:
// COUNTERUP / COUNTERDO (third argument), COUNTERUD (fifth), TIMERON / TIMEROFF / TIMERP
// (second). Timer rows carry "SIM" in the send column; preset and base stay empty until the
// values are read back. A table that gets no row keeps its one empty row.
void TabelasDoCodigo(const std::vector<std::string>& lines, TimersTable& timers,
                     CountersTable& counters);

// Fills presets and bases from configuration lines "TIMERP(n,p)", "TIMERB(n,code)" (code 0
// ... 3 for "1s" ... "0.001s") and "COUNTERP(n,p)" into the rows of those numbers. Lines of
// other forms, numbers without a row and unknown base codes change nothing.
void AplicaLinhasDeConfiguracao(const std::vector<std::string>& lines, TimersTable& timers,
                                CountersTable& counters);

// The base and preset read back from the controller into the row of timer `number`: the base
// is the low byte of its word, 0 ... 3 for "1s" ... "0.001s" (as "TIMERB" writes it; another
// code leaves the base empty), the preset in decimal. Nothing without such a row.
void GravaValoresTemporizador(TimersTable& timers, std::string_view number, std::uint16_t base,
                              std::uint16_t preset);
// The preset read back into the row of counter `number`, in decimal.
void GravaPresetContador(CountersTable& counters, std::string_view number, std::uint16_t preset);

} // namespace velmora::comm

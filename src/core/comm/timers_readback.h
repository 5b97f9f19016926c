#pragma once

// Reading the timers' bases and presets back from the controller (the window's upload button):
// the mode "timer and counter upload" (11) asks with command 33 for the base and preset address
// of each timer of the window's table, at most 15 timers an exchange (the watch list holds 30
// addresses), one exchange after another, and applies each answer as it comes.

#include "core/comm/frame_parser.h"
#include "core/comm/timer_window.h"
#include "core/operands/memory_map.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace velmora {
struct Workspace;
}

namespace velmora::comm {

class Monitoring;

inline constexpr std::size_t kTemporizadoresPorTroca = 15;

// A timer asked for: its row of the window's table and the two addresses.
struct TemporizadorPedido {
    int row = 0;
    std::uint16_t base = 0;   // ADDTIMERBASE + n
    std::uint16_t preset = 0; // ADDTIMERPRESET + 2n
};

// The timers of the table in exchanges: rows holding a number, top to bottom, at most
// kTemporizadoresPorTroca each; a number whose addresses fall outside 16 bits is left out.
std::vector<std::vector<TemporizadorPedido>> trocasTemporizadores(const TimersTable& table,
                                                                  const MemoryMap& map);

// The watch list of one exchange: emptied, then each timer's base and preset address in order.
void registraTroca(Monitoring& watch, const std::vector<TemporizadorPedido>& troca);

// Applies an answer to the exchange `troca` asked with the watch list `asked`: only an answer
// 34 carrying 2 bytes for each address asked; each timer's base is the low byte of its value.
// False, and the window's table unchanged, otherwise.
bool DecodificaTemporizadores(std::uint8_t code, std::span<const std::uint8_t> data,
                              const std::vector<std::uint16_t>& asked,
                              const std::vector<TemporizadorPedido>& troca, TimerWindow& window);

// The upload button may start a read-back: mode idle with the link connected.
bool podePedirTemporizadores(const Workspace& ws);

// The upload button: starts the read-back of the window's table (ws.timerWindow). False when
// nothing started (not idle and connected, or no timer to ask for).
bool PedeTemporizadores(Workspace& ws);

} // namespace velmora::comm

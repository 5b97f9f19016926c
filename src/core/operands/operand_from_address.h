#pragma once

#include "core/operands/memory_map.h"

#include <cstdint>
#include <string>

namespace velmora {

// The operand text of a controller address: the inverse of resolveAddress. The map's areas
// are tried in a fixed order (inputs, outputs, analog, keys, LEDs, bit, byte and word memories,
// longs, timers, counters, system words, timer outputs, buffers and lines, then timer bases,
// fast counters, PID parameters and the word buffer, then the recipe area and the constants
// 0 and 1); the first area whose operand resolves back to this very address names it
// ("%I1.3", "%MW4", "%T2.V", "%TC.ENTER", "L7", "%RC1" ...). An address that no operand has
// (an odd offset into a word area, a long offset that is not a multiple of 4, a key offset
// without a key name, an address in no area) gives the empty text.
std::string OperandoDoEndereco(const MemoryMap& map, std::uint32_t address);

} // namespace velmora

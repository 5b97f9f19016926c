#pragma once

#include "core/operands/memory_map.h"

#include <cstdint>
#include <string>

namespace velmora {

// The operand text of a controller address, the inverse of EnderecoOperando over the areas
// the upload meets: the map's areas are tried in a fixed order and the first that holds the
// address decides ("%I1.3", "%MW4", "%T2.V", "%TC.ENTER", "L7", "%RC1" ...). The addresses 0
// and 1 outside every area give "0" and "1"; anything else the empty text.
std::string OperandoDoEndereco(const MemoryMap& map, std::uint32_t address);

} // namespace velmora

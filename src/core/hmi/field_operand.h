#pragma once

#include "core/operands/operand_limits.h"

#include <cstdint>
#include <string_view>

namespace velmora::hmi {

// The field operand check: whether `operand` may stand behind a field of TIPO `kind`
// (kFieldEdit ... kFieldBargraph). The class decides which kinds it serves, and its number
// must be inside the operand limit table. The number part must be a whole number and the
// field part must not be one (%MW10.3 is refused), except for the inputs and outputs, whose
// field part is the bit (below 8), and the panel keys, which take only the twenty key names.
bool fieldOperandAccepted(std::string_view operand, std::uint8_t kind, const OperandLimits& limits);

// True for the byte classes ("MB", "MBRR", "MBRE", "SB"): their limits stop at 255.
bool isByteOperandClass(std::string_view cls);

} // namespace velmora::hmi

#pragma once

// Uploaded code lines back into expression lines. The controller returns its program one
// instruction at a time, as the bytes the code generator wrote; the instruction table that
// wrote them (core/compiler/code_table.h) is read backwards here, so the two cannot drift.

#include "core/operands/memory_map.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velmora::comm {

// Why a code line was refused: a language table message and its arguments (";"-separated,
// see joinArguments).
struct DecodeProblem {
    int message = 0;
    std::string arguments;
    bool operator==(const DecodeProblem&) const = default;
};

struct DecodedLine {
    std::string line;                    // the expression line; empty when refused
    std::vector<DecodeProblem> problems; // empty when the line is sound
    bool ok() const { return problems.empty(); }
};

// Decodes one code line. The opcode (byte 0) and the length of the line pick the instruction
// (several instructions share an opcode; their lengths differ); its arguments are read at the
// positions of its layout, addresses turned into operands through `map`, numbers written in
// decimal (unsigned 16 bits; the long comparison constant signed 32 bits). Byte 1 of the
// layouts that hold a 0 there is not read. A line with any problem is refused whole: no line,
// the problems say why. An accepted line encodes back to the same bytes.
DecodedLine decodeCodeLine(std::span<const std::uint8_t> bytes, const MemoryMap& map);

// The expression line of a code line, or the empty text when it is refused.
std::string DecodificaLinha(std::span<const std::uint8_t> bytes, const MemoryMap& map);

} // namespace velmora::comm

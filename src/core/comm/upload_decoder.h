#pragma once

// Uploaded code lines back into expression lines. The controller returns its program one
// instruction at a time, as the bytes the code generator wrote; the instruction table that
// wrote them (core/compiler/code_table.h) is read backwards here, so the two cannot drift.

#include "core/compiler/code_table.h"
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

// What a code line holds by the instruction table alone: the entry and form its opcode and
// length pick, and its raw arguments (argument 1 first): an address, or a number (16 bits
// unsigned; the long comparison constant signed 32 bits). The upload turns these into an
// expression line; the virtual controller executes them.
struct CodeLineReading {
    const compiler::CodeEntry* entry = nullptr;
    bool constant = false;               // the constant form of its entry
    std::vector<std::int64_t> arguments; // empty for the short layout
    std::vector<DecodeProblem> problems; // no entry: why
    bool ok() const { return entry != nullptr && problems.empty(); }
};
CodeLineReading readCodeLine(std::span<const std::uint8_t> bytes);

// The instruction entry and form of a line by its opcode and length; nullptr for none.
const compiler::OpcodeMatch* matchCodeLine(std::span<const std::uint8_t> bytes);

// Where each stored code line lies in the controller's program memory: the lines follow one
// another from `start` (the map's program start), each taking the bytes its instruction
// counts. The walk stops before the first line of no instruction (the positions after it
// cannot be trusted).
struct CodeLinePlace {
    std::size_t line = 0;      // index in the stored lines
    std::int64_t position = 0; // code position of its first byte
    const compiler::OpcodeMatch* match = nullptr;
};
std::vector<CodeLinePlace> layCodeLines(std::span<const std::vector<std::uint8_t>> lines,
                                        std::int64_t start);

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

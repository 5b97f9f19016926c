/*
 * Turns a code line read back from the controller into an expression line by reading the
 * instruction table backwards. readCodeLine picks the table entry from the opcode and the line's
 * length, then reads the raw arguments in the table's argument order. decodeCodeLine builds on
 * that reading: it turns addresses into operands through the map, checks operand fit and the PID
 * block, writes the text, and accepts it only if the code generator turns it back into the
 * received bytes. matchCodeLine and layCodeLines use the same opcode-and-length match without
 * reporting problems, to place lines in program memory.
 */
#include "core/comm/upload_decoder.h"

#include "core/compiler/code_generator.h"
#include "core/compiler/code_table.h"
#include "core/lang/language.h"
#include "core/lang/message_args.h"
#include "core/operands/operand_class.h"
#include "core/operands/operand_from_address.h"

#include <algorithm>
#include <cstdio>

namespace velmora::comm {

namespace {

using compiler::CodeEntry;
using compiler::Layout;

// Four uppercase hex digits, zero-padded (0x1A gives "001A"), for the problem messages; a 16-bit
// value never needs more than the 8-byte buffer.
std::string hexAddress(std::uint16_t address) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(address));
    return text;
}

// A problem carries one message number and its arguments joined into a single text.
DecodeProblem problem(int message, const std::vector<std::string>& arguments = {}) {
    return {message, joinArguments(arguments)};
}

// Low byte first: bytes 0x34, 0x12 give 0x1234. The caller keeps at + 1 inside the line, which the
// matched layout length ensures.
std::uint16_t wordAt(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// Four bytes, low first, read as unsigned and then reinterpreted as signed, so FF FF FF FF gives
// -1.
std::int32_t longAt(std::span<const std::uint8_t> bytes, std::size_t at) {
    const std::uint32_t v = static_cast<std::uint32_t>(bytes[at]) |
                            (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
                            (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
                            (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
    return static_cast<std::int32_t>(v);
}

// The entry of this opcode whose form has the line's length.
const compiler::OpcodeMatch* pickEntry(std::uint8_t opcode, std::size_t length,
                                       std::vector<DecodeProblem>& problems) {
    // Several entries can share one opcode; the first whose form length equals the line length is
    // chosen, and an opcode with no entry at all is its own problem.
    const auto matches = compiler::entriesWithOpcode(opcode);
    if (matches.empty()) {
        problems.push_back(problem(msg::kDecodeUnknownOpcode, {std::to_string(opcode)}));
        return nullptr;
    }
    // On no match, the form lengths are sorted and joined for the message: forms of 6 and 8 bytes
    // against a 7-byte line report "6, 8".
    std::vector<int> lengths;
    for (const auto& m : matches) {
        const int l = compiler::layoutLength(compiler::formLayout(*m.entry, m.constant));
        if (static_cast<std::size_t>(l) == length) {
            return &m;
        }
        lengths.push_back(l);
    }
    std::sort(lengths.begin(), lengths.end());
    std::string possible;
    for (const int l : lengths) {
        possible += (possible.empty() ? "" : ", ") + std::to_string(l);
    }
    problems.push_back(
        problem(msg::kDecodeLength, {std::to_string(opcode), std::to_string(length), possible}));
    return nullptr;
}

// The operand form of a function that also has a constant form must hold an operand where the
// constant would stand (of the function's own size for arithmetic); else the generator would
// write other bytes.
bool fitsOperandForm(const CodeEntry& e, const std::string& argument) {
    // A number literal never fits the operand form; for a ConstantOrSize choice the operand's size
    // class must also equal the entry's.
    if (ClasseOperando(argument) == "N") {
        return false;
    }
    return e.choice != compiler::Choice::ConstantOrSize || TamanhoOperando(argument) == e.sizeClass;
}

} // namespace

// The same opcode-and-length rule as pickEntry, but silent; an empty line matches nothing.
const compiler::OpcodeMatch* matchCodeLine(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return nullptr;
    }
    for (const auto& m : compiler::entriesWithOpcode(bytes[0])) {
        if (static_cast<std::size_t>(compiler::layoutLength(
                compiler::formLayout(*m.entry, m.constant))) == bytes.size()) {
            return &m;
        }
    }
    return nullptr;
}

// Positions advance by the entry's counted size: from start 0x1000, a first line counting 6 puts
// the second at 0x1006. Each place keeps its index into `lines`, so a shorter result still points
// to the right stored line.
std::vector<CodeLinePlace> layCodeLines(std::span<const std::vector<std::uint8_t>> lines,
                                        std::int64_t start) {
    std::vector<CodeLinePlace> out;
    out.reserve(lines.size());
    std::int64_t position = start;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const compiler::OpcodeMatch* m = matchCodeLine(lines[i]);
        if (m == nullptr) {
            break;
        }
        out.push_back({i, position, m});
        position += m->entry->counted;
    }
    return out;
}

// An empty line cannot even supply an opcode, so it is refused before any lookup.
CodeLineReading readCodeLine(std::span<const std::uint8_t> bytes) {
    CodeLineReading result;
    if (bytes.empty()) {
        result.problems.push_back(problem(msg::kDecodeEmptyLine));
        return result;
    }
    const compiler::OpcodeMatch* match = pickEntry(bytes[0], bytes.size(), result.problems);
    if (match == nullptr) {
        return result;
    }
    result.entry = match->entry;
    result.constant = match->constant;
    const CodeEntry& e = *match->entry;
    const Layout layout = compiler::formLayout(e, match->constant);
    // The short layout has no arguments, so the reading ends with the entry and an empty argument
    // list.
    if (layout == Layout::Short) {
        return result;
    }
    const std::string_view kinds = compiler::formKinds(e, match->constant);
    result.arguments.assign(kinds.size(), 0);
    // Arguments start after the layout's header bytes.
    std::size_t at = static_cast<std::size_t>(compiler::headerLength(layout));
    for (int position = 0; position < static_cast<int>(kinds.size()); ++position) {
        // Bytes come in storage order, but argumentAtPosition gives the 1-based argument number
        // each position holds, so the values are stored by argument number.
        const int k = compiler::argumentAtPosition(e, position);
        const char kind = kinds[static_cast<std::size_t>(k - 1)];
        // A long argument takes 4 bytes and is read signed; every other kind takes 2 bytes,
        // unsigned.
        if (kind == compiler::kLongArgument) {
            result.arguments[static_cast<std::size_t>(k - 1)] = longAt(bytes, at);
            at += 4;
            continue;
        }
        result.arguments[static_cast<std::size_t>(k - 1)] = wordAt(bytes, at);
        at += 2;
    }
    return result;
}

DecodedLine decodeCodeLine(std::span<const std::uint8_t> bytes, const MemoryMap& map) {
    DecodedLine result;
    const CodeLineReading reading = readCodeLine(bytes);
    if (reading.entry == nullptr) {
        result.problems = reading.problems;
        return result;
    }
    // The opcode is kept because the PID layout carries its block number in it.
    const std::uint8_t opcode = bytes[0];
    const CodeEntry& e = *reading.entry;
    const Layout layout = compiler::formLayout(e, reading.constant);
    if (layout == Layout::Short) {
        result.line = std::string(e.shortLine);
        return result;
    }
    const std::string_view kinds = compiler::formKinds(e, reading.constant);
    std::vector<std::string> arguments(kinds.size());
    // `at` follows the byte offset only so that problems can name where the bad argument lies.
    std::size_t at = static_cast<std::size_t>(compiler::headerLength(layout));
    for (int position = 0; position < static_cast<int>(kinds.size()); ++position) {
        const int k = compiler::argumentAtPosition(e, position);
        const char kind = kinds[static_cast<std::size_t>(k - 1)];
        const std::int64_t value = reading.arguments[static_cast<std::size_t>(k - 1)];
        std::string& text = arguments[static_cast<std::size_t>(k - 1)];
        if (kind == compiler::kLongArgument) {
            text = std::to_string(value);
            at += 4;
            continue;
        }
        // Every non-long argument is cut back to its 16 bits before it is written as text.
        const auto w = static_cast<std::uint16_t>(value);
        if (kind == compiler::kNumberArgument) {
            text = std::to_string(w);
        } else {
            text = OperandoDoEndereco(map, w);
            // An address the map names no operand for is reported with its hex address and byte
            // offset.
            if (text.empty()) {
                result.problems.push_back(
                    problem(msg::kDecodeNoOperand, {hexAddress(w), std::to_string(at)}));
            } else if (e.choice != compiler::Choice::None && !reading.constant &&
                       k == e.choiceArgument && !fitsOperandForm(e, text)) {
                result.problems.push_back(problem(msg::kDecodeOperandMisfit,
                                                  {text, std::to_string(at), std::string(e.name)}));
            }
        }
        at += 2;
    }
    if (layout == Layout::Pid) {
        // The opcode carries the block (argument 3): both must tell the same block.
        const std::string& block = arguments[2];
        // The block is the opcode minus the entry's base opcode: with base E and received opcode
        // E+2, argument 3 must read "2".
        if (block != std::to_string(opcode - e.opcode)) {
            result.problems.push_back(
                problem(msg::kDecodePidBlock, {block, std::to_string(opcode)}));
        }
    }
    // A single problem refuses the whole line before any text is built.
    if (!result.problems.empty()) {
        return result;
    }
    // The text is NAME(a1,a2,...) in argument-number order.
    std::string line = std::string(e.name) + "(";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        line += (i == 0 ? "" : ",") + arguments[i];
    }
    line += ")";
    // Whatever the checks above missed: the line must give back the bytes it came from.
    std::vector<std::uint8_t> again = compiler::GeraCodigo(line, map);
    std::vector<std::uint8_t> received(bytes.begin(), bytes.end());
    // For two-byte headers, byte 1 is copied from the received bytes so that the comparison
    // ignores it.
    if (compiler::headerLength(layout) == 2 && again.size() > 1) {
        again[1] = received[1];
    }
    // Any difference left over refuses the line, quoting the rebuilt text.
    if (again != received) {
        result.problems.push_back(problem(msg::kDecodeNotBack, {line}));
        return result;
    }
    result.line = std::move(line);
    return result;
}

// The problems are dropped here; a refused line gives the empty text.
std::string DecodificaLinha(std::span<const std::uint8_t> bytes, const MemoryMap& map) {
    return decodeCodeLine(bytes, map).line;
}

} // namespace velmora::comm

/*
 * Defines the constant table that maps each function name to its opcode, byte layout, argument
 * kinds and counted size, together with the lookups by name and by opcode. Small constexpr
 * builders fill in the defaults for each family of entries, and patched adds the forcing columns
 * afterwards. findCode searches the table by name. entriesWithOpcode goes the other way through a
 * lazily built index, in which one opcode can list several entries. layoutLength and headerLength
 * give the fixed size of each layout: the header plus two bytes per address or number argument and
 * four per long constant.
 */
#include "core/compiler/code_table.h"

#include "core/operands/operand_limits.h"

#include <array>
#include <vector>

namespace velmora::compiler {

namespace {

using L = Layout;
using C = Choice;

// The PID's words: A1 ... A9, then A13, A14, A15, then A10, A11, A12.
constexpr std::array<std::uint8_t, 15> kPidOrder = {1, 2,  3,  4,  5,  6,  7, 8,
                                                    9, 13, 14, 15, 10, 11, 12};

// An entry with a single form: no constant opcode, no choice, a constant layout equal to the
// normal one, sizeClass -1, and no reordering or line text.
constexpr CodeEntry plain(std::string_view name, Layout layout, std::uint8_t opcode,
                          std::uint8_t counted, std::string_view kinds) {
    return {name, layout, opcode, std::nullopt, C::None, 0, layout, counted,
            -1,   kinds,  {},     {},           {},      0, 0};
}
// A short instruction: no argument in its bytes; `line` is the line it stands for.
constexpr CodeEntry bare(std::string_view name, std::uint8_t opcode, std::string_view line) {
    // The kinds string is empty, so encoding writes only the opcode and its zero pad.
    return {name, L::Short, opcode, std::nullopt, C::None, 0, L::Short, 1,
            -1,   {},       {},     {},           line,    0, 0};
}
// Comparisons and moves of bytes and words: argument 2 is an operand or a constant.
constexpr CodeEntry chosen(std::string_view name, std::uint8_t op, std::uint8_t constant) {
    // Operand form uses op with kinds AAA. A constant in argument 2 selects the constant opcode
    // with kinds AKA in the same 8-byte layout, and Choice::Constant makes no size check.
    return {name,  L::ThreeAddress, op, constant, C::Constant, 2, L::ThreeAddress, 8, -1,
            "AAA", "AKA",           {}, {},       0,           0};
}
// Long comparisons: the constant is written as 32 bits, signed.
constexpr CodeEntry longCompare(std::string_view name, std::uint8_t op, std::uint8_t constant) {
    // The constant form switches to the 10-byte LongConstant layout: 2 header bytes, 2 for
    // argument 1, 4 for the constant and 2 for argument 3.
    return {name,  L::ThreeAddress, op, constant, C::Constant, 2, L::LongConstant, 8, -1,
            "AAA", "ALA",           {}, {},       0,           0};
}
// Arithmetic: argument 3 is an operand or a constant (16 bits, even for the long functions).
constexpr CodeEntry arithmetic(std::string_view name, std::uint8_t op, std::uint8_t constant,
                               int sizeClass) {
    // ConstantOrSize requires an operand in argument 3 to have size sizeClass (1 for B, 2 for W, 4
    // for L). A constant there skips the check and takes the constant opcode with kinds AAKA.
    return {name,
            L::FourAddress,
            op,
            constant,
            C::ConstantOrSize,
            3,
            L::FourAddress,
            10,
            sizeClass,
            "AAAA",
            "AAKA",
            {},
            {},
            0,
            0};
}
// The 15 kinds are indexed by argument number, while kPidOrder sets the byte order. One header
// byte plus 15 words gives the 31 bytes of the Pid layout.
constexpr CodeEntry pid() {
    // PV (argument 1), CV (2) and the outputs 10 and 13 are operands; the block (3) and the
    // dialog's number fields are numbers.
    return {"PID",  L::Pid, 41, std::nullopt,      C::None, 0,
            L::Pid, 31,     -1, "AAKKKKKKKAKKAKK", {},      kPidOrder,
            {},     0,      0};
}

// The forcing columns: the written operand the controller keeps at its forced value, and its
// offset within the instruction.
constexpr CodeEntry patched(CodeEntry e, int argument, int offset) {
    e.patchedArgument = argument;
    e.patchOffset = offset;
    return e;
}

// findCode returns the first entry with a name, so names are kept distinct. Opcodes are not
// distinct: CALL and the constant form of MAIOR_B both use 40, which is why the reverse index
// keeps a list per opcode.
constexpr std::array kTable = {
    patched(plain("NOT", L::TwoAddress, 1, 6, "AA"), 2, 3),
    patched(plain("AND", L::ThreeAddress, 2, 8, "AAA"), 3, 5),
    patched(plain("OR", L::ThreeAddress, 3, 8, "AAA"), 3, 5),
    patched(plain("ANDS", L::ThreeAddress, 5, 8, "AAA"), 3, 5),
    patched(plain("ORS", L::ThreeAddress, 6, 8, "AAA"), 3, 5),
    patched(plain("ANDR", L::ThreeAddress, 8, 8, "AAA"), 3, 5),
    patched(plain("ORR", L::ThreeAddress, 9, 8, "AAA"), 3, 5),
    plain("BP", L::ThreeAddress, 16, 8, "AAA"),
    plain("BN", L::ThreeAddress, 17, 8, "AAA"),
    plain("TIMERON", L::ThreeAddress, 10, 7, "AKA"),
    plain("TIMEROFF", L::ThreeAddress, 11, 7, "AKA"),
    plain("TIMERP", L::ThreeAddress, 12, 7, "AKA"),
    plain("COUNTERUP", L::FourAddress, 13, 9, "AAKA"),
    plain("COUNTERDO", L::FourAddress, 14, 9, "AAKA"),
    plain("COUNTERUD", L::Packed8, 15, 15, "AAAAKAAA"),
    plain("BO", L::Packed1, 26, 3, "A"),
    bare("EO", 27, "EO(1)"),
    plain("JUMP", L::TwoAddress, 39, 5, "AK"),
    plain("CALL", L::TwoAddress, 40, 5, "AK"),
    patched(chosen("MBB", 62, 64), 3, 5),
    patched(chosen("MWW", 63, 65), 3, 5),
    patched(plain("MBW", L::ThreeAddress, 66, 8, "AAA"), 3, 5),
    patched(plain("MWB", L::ThreeAddress, 68, 8, "AAA"), 3, 5),
    patched(plain("MP1", L::ThreeAddress, 74, 8, "AAA"), 3, 5),
    patched(plain("MP2", L::ThreeAddress, 72, 8, "AAA"), 3, 5),
    patched(plain("MP3", L::ThreeAddress, 75, 8, "AAA"), 3, 5),
    patched(plain("MP4", L::ThreeAddress, 73, 8, "AAA"), 3, 5),
    // Panel event and alarm lines count what they occupy, like every other instruction.
    plain("EVENTO", L::ThreeAddress, 80, 8, "KAA"),
    plain("ALARME", L::ThreeAddress, 81, 8, "KAA"),
    plain("CR", L::FastCounter, 82, 7, "AAKA"),
    // A PRP block occupies its 17 bytes; counting them keeps later code positions right.
    plain("PRP", L::Packed8, 0, 17, "AAAKKKAA"),
    pid(),
    bare("ECR", 253, "ECR"),
    bare("ESR", 254, "ESR"),
    bare("EP", 255, "EP"),
    chosen("MAIOR_B", 38, 40),
    chosen("MAIORIGUAL_B", 42, 44),
    chosen("MENOR_B", 46, 48),
    chosen("MENORIGUAL_B", 50, 52),
    chosen("IGUAL_B", 54, 56),
    chosen("DIFERENTE_B", 58, 60),
    chosen("MAIOR_W", 39, 41),
    chosen("MAIORIGUAL_W", 43, 45),
    chosen("MENOR_W", 47, 49),
    chosen("MENORIGUAL_W", 51, 53),
    chosen("IGUAL_W", 55, 57),
    chosen("DIFERENTE_W", 59, 61),
    longCompare("MAIOR_L", 108, 109),
    longCompare("MAIORIGUAL_L", 110, 111),
    longCompare("MENOR_L", 112, 113),
    longCompare("MENORIGUAL_L", 114, 115),
    longCompare("IGUAL_L", 116, 117),
    longCompare("DIFERENTE_L", 118, 119),
    patched(arithmetic("SMB", 22, 24, 1), 4, 7),
    patched(arithmetic("SBB", 26, 28, 1), 4, 7),
    patched(arithmetic("DVB", 30, 32, 1), 4, 7),
    patched(arithmetic("MLB", 34, 36, 1), 4, 7),
    patched(arithmetic("SMW", 23, 25, 2), 4, 7),
    patched(arithmetic("SBW", 27, 29, 2), 4, 7),
    patched(arithmetic("DVW", 31, 33, 2), 4, 7),
    patched(arithmetic("MLW", 35, 37, 2), 4, 7),
    arithmetic("SML", 92, 93, 4),
    arithmetic("SBL", 94, 95, 4),
    arithmetic("DVL", 96, 97, 4),
    arithmetic("MLL", 98, 99, 4),
};

// For each opcode value, this lists the entries it can stand for, flagged true when it is the
// entry's constant form.
struct ReverseIndex {
    std::array<std::vector<OpcodeMatch>, 256> byOpcode;
    ReverseIndex() {
        for (const auto& e : kTable) {
            // A PID opcode is its base plus the block, so every block from 0 to kMaxPidBlock is
            // registered; block 2 appears under 43.
            if (e.layout == L::Pid) {
                for (int block = 0; block <= kMaxPidBlock; ++block) {
                    byOpcode[e.opcode + block].push_back({&e, false});
                }
                continue;
            }
            // An entry with a constant form is listed under both opcodes: MBB under 62, and under
            // 64 flagged as constant.
            byOpcode[e.opcode].push_back({&e, false});
            if (e.constantOpcode) {
                byOpcode[*e.constantOpcode].push_back({&e, true});
            }
        }
    }
};

} // namespace

std::span<const CodeEntry> codeTable() {
    return kTable;
}

// Searches by exact name; the pointer refers into the static table and stays valid for the
// program's whole run.
const CodeEntry* findCode(std::string_view name) {
    for (const auto& e : kTable) {
        if (e.name == name) {
            return &e;
        }
    }
    return nullptr;
}

// Total bytes of an instruction in each layout. ThreeAddress is a 2-byte header and three words,
// 8; Packed8 is 1 + 8 × 2 = 17. A value outside the enumeration gives 0.
int layoutLength(Layout layout) {
    switch (layout) {
    case L::Short:
        return 2;
    case L::TwoAddress:
        return 6;
    case L::ThreeAddress:
        return 8;
    case L::FourAddress:
    case L::FastCounter:
    case L::LongConstant:
        return 10;
    case L::Packed1:
        return 3;
    case L::Packed8:
        return 17;
    case L::Pid:
        return 31;
    }
    return 0;
}

// Pid and packed layouts have only the opcode byte; the others add a zero byte after it. A value
// outside the enumeration falls back to 2.
int headerLength(Layout layout) {
    switch (layout) {
    case L::Packed1:
    case L::Packed8:
    case L::Pid:
        return 1;
    case L::Short:
    case L::TwoAddress:
    case L::ThreeAddress:
    case L::FourAddress:
    case L::FastCounter:
    case L::LongConstant:
        return 2;
    }
    return 2;
}

// For plain entries both forms have the same layout, so the flag only matters for entries with a
// choice.
Layout formLayout(const CodeEntry& entry, bool constant) {
    return constant ? entry.constantLayout : entry.layout;
}

// Plain entries have empty constant kinds, so asking them for the constant form gives no
// arguments.
std::string_view formKinds(const CodeEntry& entry, bool constant) {
    return constant ? entry.constantKinds : entry.kinds;
}

// Without an order the position is the argument minus one: position 0 is argument 1. With the PID
// order, position 9 is argument 13.
int argumentAtPosition(const CodeEntry& entry, int position) {
    if (!entry.order.empty()) {
        return entry.order[static_cast<std::size_t>(position)];
    }
    return position + 1;
}

// The index is built on the first call, in a function-local static whose initialization C++ makes
// thread-safe. The returned span can hold several matches or none.
std::span<const OpcodeMatch> entriesWithOpcode(std::uint8_t opcode) {
    static const ReverseIndex index; // built once from the constant table; never changes
    return index.byOpcode[opcode];
}

} // namespace velmora::compiler

#pragma once

// The instruction table: for every function of the expression language, its byte layout,
// its opcode (and the opcode used when the deciding argument is a constant) and the bytes
// it counts in the controller's program memory. The code generator reads it forwards; the
// upload decoder reads it backwards (opcode and layout to function), so both share this one
// table and cannot drift apart.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace velmora::compiler {

enum class Layout : std::uint8_t {
    Short,        // opcode, 0
    TwoAddress,   // opcode, 0, A1, A2
    ThreeAddress, // opcode, 0, A1, A2, A3
    FourAddress,  // opcode, 0, A1, A2, A3, A4
    Packed1,      // opcode, A1
    Packed8,      // opcode, A1 ... A8
    FastCounter,  // opcode, 0, A1, A2, K (argument 3 as a 16-bit integer), A4
    Pid,          // opcode, A1 ... A9, A13, A14, A15, A10, A11, A12
    LongConstant, // opcode, 0, A1, argument 2 as a 32-bit integer, A3
};

// What decides between the operand and the constant opcode.
enum class Choice : std::uint8_t {
    None,
    Constant,       // the chosen argument is a decimal number
    ConstantOrSize, // arithmetic: a number, or else an operand of the function's own size
};

// The kind of every argument position, one letter per argument (argument 1 first), as the
// upload reads it back:
//   'A' an address, turned back into an operand through the memory map
//   'K' a number written as it stands, 16 bits, read back unsigned (0 ... 65535)
//   'L' a number written as it stands, 32 bits, read back signed (the long constants)
inline constexpr char kAddressArgument = 'A';
inline constexpr char kNumberArgument = 'K';
inline constexpr char kLongArgument = 'L';

struct CodeEntry {
    std::string_view name;
    Layout layout;
    std::uint8_t opcode;                        // operand form (PID: the base; PRP: 0)
    std::optional<std::uint8_t> constantOpcode; // constant form, when there is a choice
    Choice choice;
    int choiceArgument;             // 1-based; 0 with Choice::None
    Layout constantLayout;          // the layout of the constant form (long comparisons differ)
    std::uint8_t counted;           // bytes counted in program memory
    int sizeClass;                  // arithmetic: the operand size class of its own width; else -1
    std::string_view kinds;         // the argument kinds of the operand form (see above)
    std::string_view constantKinds; // the argument kinds of the constant form; empty without one
    // The arguments in the order their words follow the opcode; empty when it is 1 ... n.
    std::span<const std::uint8_t> order;
    // Short layout: the line the code stands for ("EP", "EO(1)"); the bytes carry no argument.
    std::string_view shortLine;
    // Forcing: the argument (1-based) the controller holds at its forced value in this
    // instruction, 0 when none, and where its address lies from the instruction's first byte.
    int patchedArgument;
    int patchOffset;
};

// Every function that produces code, in the order the generator documents them.
std::span<const CodeEntry> codeTable();

// The entry of a function name; nullptr when the function produces no code.
const CodeEntry* findCode(std::string_view name);

// Bytes of an instruction of this layout (Pid and the others are fixed lengths).
int layoutLength(Layout layout);

// Bytes before the first argument word: the opcode, and the 0 byte where the layout has one.
int headerLength(Layout layout);

// The layout and the argument kinds of the operand form, or of the constant form.
Layout formLayout(const CodeEntry& entry, bool constant);
std::string_view formKinds(const CodeEntry& entry, bool constant);

// The argument (1-based) whose word comes `position`-th (0-based) after the header.
int argumentAtPosition(const CodeEntry& entry, int position);

// Upload: the entries whose operand or constant opcode is `opcode` (several functions share
// some values: 0, 26, 27, 39 ... 44). A PID's first byte is its opcode + its block (0 ... 3),
// so the PID is listed under each of those four values. The length of the line tells the
// entries of one value apart: no two of them have forms of the same length.
struct OpcodeMatch {
    const CodeEntry* entry;
    bool constant; // the opcode is the constant form
};
std::span<const OpcodeMatch> entriesWithOpcode(std::uint8_t opcode);

} // namespace velmora::compiler

/*
 * Turns one function line of the expression list into controller bytes, and sizes and checksums
 * whole lists of lines. GeraCodigo builds an Encoder for the line. The Encoder looks up the
 * function name in the code table, picks the operand or constant form, and writes the opcode, its
 * header and then one field per argument in the entry's order. Operand addresses come from the
 * memory map. An operand that fails to resolve or parse is reported to the optional diagnostics
 * list and written as 0, and encoding goes on. TamanhoCodigo adds up the table's counted sizes
 * without encoding, while ChecksumCodigo encodes every line.
 */
#include "core/compiler/code_generator.h"

#include "core/compiler/code_table.h"
#include "core/compiler/expression_text.h"
#include "core/operands/operand_address.h"
#include "core/operands/operand_class.h"

namespace velmora::compiler {

namespace {

// bytes_ is never cleared, so calling encode() a second time on the same Encoder would append to
// the first result.
class Encoder {
public:
    Encoder(std::string_view line, const MemoryMap& map, CodeDiagnostics* diagnostics)
        : line_(line), map_(map), diagnostics_(diagnostics) {}

    // Each diagnostic carries the whole line, a 0 second field, the offending argument text and
    // the message.
    void problem(std::string operand, std::string text) {
        ok_ = false;
        if (diagnostics_ != nullptr) {
            diagnostics_->push_back({std::string(line_), 0, std::move(operand), std::move(text)});
        }
    }

    // Resolves argument k (counted from 1) through the map; every failure gives address 0.
    std::uint16_t address(int k) {
        const std::string arg = ArgumentoExpressao(line_, k);
        const AddressResult r = resolveAddress(map_, arg);
        switch (r.status) {
        case AddressResult::Status::Ok:
            return r.address;
        case AddressResult::Status::OutOfRange:
            problem(arg, r.text);
            return 0;
        case AddressResult::Status::NoAddress:
            problem(arg, "operand without an address");
            return 0;
        case AddressResult::Status::NotAnOperand:
            // An empty argument text is not reported and still encodes as 0.
            if (!arg.empty()) {
                problem(arg, "not an operand");
            }
            return 0;
        }
        return 0;
    }

    // On a parse failure this reports the argument and returns an empty optional, which the
    // callers turn into 0.
    std::optional<std::int32_t> number(int k) {
        const std::string arg = ArgumentoExpressao(line_, k);
        const auto n = toInt32(arg);
        if (!n) {
            problem(arg, "not a number");
        }
        return n;
    }

    void byte(std::uint8_t b) { bytes_.push_back(b); }
    // Writes little-endian: 0x1234 goes out as 0x34, then 0x12.
    void word(std::uint16_t w) {
        byte(static_cast<std::uint8_t>(w & 0xFF));
        byte(static_cast<std::uint8_t>(w >> 8));
    }
    std::vector<std::uint8_t> encode() {
        const std::string name = NomeFuncao(line_);
        const CodeEntry* e = findCode(name);
        // An unknown name yields no bytes and no diagnostic here; only countedBytes reports it.
        if (e == nullptr) {
            return {};
        }
        std::uint8_t opcode = e->opcode;
        bool constant = false;
        // A constant (class "N") in the choice argument switches to the constant opcode, layout
        // and kinds; MBB with a constant second argument is written with opcode 64 instead of 62.
        // Otherwise, a ConstantOrSize operand whose size differs from sizeClass aborts the line
        // with no bytes at all.
        if (e->choice != Choice::None) {
            const std::string arg = ArgumentoExpressao(line_, e->choiceArgument);
            if (ClasseOperando(arg) == "N") {
                opcode = *e->constantOpcode;
                constant = true;
            } else if (e->choice == Choice::ConstantOrSize &&
                       TamanhoOperando(arg) != e->sizeClass) {
                problem(arg, "operand of another size than the function's");
                return {};
            }
        }
        const Layout layout = formLayout(*e, constant);
        // A PID's opcode carries its block, argument 3.
        std::uint16_t block = 0;
        // The block is added modulo 256: PID opcode 41 with block 3 gives 44. The block is also
        // written again as the argument-3 word.
        if (layout == Layout::Pid) {
            block = address(3);
            byte(static_cast<std::uint8_t>((opcode + block) % 256));
        } else {
            byte(opcode);
        }
        // A two-byte header pads the opcode with a zero byte.
        if (headerLength(layout) == 2) {
            byte(0);
        }
        const std::string_view kinds = formKinds(*e, constant);
        // kinds is indexed by argument number, not by position, so the PID's reordered arguments
        // keep their own kinds.
        for (int position = 0; position < static_cast<int>(kinds.size()); ++position) {
            const int k = argumentAtPosition(*e, position);
            const char kind = kinds[static_cast<std::size_t>(k - 1)];
            if (layout == Layout::Pid && k == 3) {
                word(block);
            } else if (kind == kLongArgument) {
                // Written low byte first, so -1 becomes FF FF FF FF and an unparsable value
                // becomes four zero bytes.
                const auto v = static_cast<std::uint32_t>(number(k).value_or(0));
                for (int i = 0; i < 4; ++i) {
                    byte(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
                }
            } else if (kind == kNumberArgument && layout == Layout::FastCounter) {
                // The fast counter's preset must be a number; the other number positions
                // take what the line holds through the map, a number passing as it stands.
                word(static_cast<std::uint16_t>(number(k).value_or(0)));
            } else {
                word(address(k));
            }
        }
        return bytes_;
    }

private:
    std::string_view line_;
    const MemoryMap& map_;
    CodeDiagnostics* diagnostics_;
    std::vector<std::uint8_t> bytes_;
    bool ok_ = true;
};

} // namespace

std::vector<std::uint8_t> GeraCodigo(std::string_view line, const MemoryMap& map,
                                     CodeDiagnostics* diagnostics) {
    Encoder e(line, map, diagnostics);
    return e.encode();
}

// Takes the size from the table's counted column without encoding; an unknown name is reported as
// not found and counts 0.
int countedBytes(std::string_view line, CodeDiagnostics* diagnostics) {
    const CodeEntry* e = findCode(NomeFuncao(line));
    if (e == nullptr) {
        if (diagnostics != nullptr) {
            diagnostics->push_back({std::string(line), 0, {}, std::string(kComponenteNaoAchado)});
        }
        return 0;
    }
    return e->counted;
}

std::int32_t TamanhoCodigo(const std::vector<std::string>& lines, CodeDiagnostics* diagnostics) {
    std::int32_t total = 0;
    for (const auto& l : lines) {
        total += countedBytes(l, diagnostics);
    }
    return total;
}

// XOR of every encoded byte, with no diagnostics. Lines that encode to nothing add nothing; bytes
// 02 00 10 00 give 0x12.
std::uint8_t ChecksumCodigo(const std::vector<std::string>& lines, const MemoryMap& map) {
    std::uint8_t sum = 0;
    for (const auto& l : lines) {
        for (std::uint8_t b : GeraCodigo(l, map)) {
            sum ^= b;
        }
    }
    return sum;
}

} // namespace velmora::compiler

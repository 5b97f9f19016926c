/*
 * Holds the operand values of the virtual controller in the 64 KiB memory it shares with the
 * transfer commands. Each operand's width comes from its size class in TamanhoOperando. set stores
 * a value by operand name at the address resolveAddress gives for the current map. read looks up
 * the operand at an address, with OperandoDoEndereco, to choose between one byte and a low-first
 * word. parseSetting splits an "OPERAND=VALUE" text into the name and value that set takes.
 */
#include "plcsim/value_memory.h"

#include "core/operands/operand_address.h"
#include "core/operands/operand_class.h"
#include "core/operands/operand_from_address.h"

#include <charconv>

namespace velmora::plcsim {

namespace {

// Bytes an operand's value takes in the memory.
int bytesOf(std::string_view operand) {
    // Size classes 0 and 1 take one byte, 4 takes four, and any other class takes two.
    switch (TamanhoOperando(operand)) {
    case 0:
    case 1:
        return 1;
    case 4:
        return 4;
    default:
        return 2;
    }
}

} // namespace

int ValueMemory::width(std::string_view operand) {
    return bytesOf(operand);
}

int ValueMemory::widthAt(std::uint16_t address) const {
    const std::string operand = OperandoDoEndereco(map_, address);
    return operand.empty() ? 2 : bytesOf(operand);
}

bool ValueMemory::set(std::string_view operand, std::int64_t value) {
    const AddressResult r = resolveAddress(map_, operand);
    if (r.status != AddressResult::Status::Ok) {
        return false;
    }
    const int n = bytesOf(operand);
    // Bytes go low first, and the address wraps at 0xFFFF. A long 0x12345678 at FFFE stores 78 at
    // FFFE, 56 at FFFF, 34 at 0000 and 12 at 0001. A value of -1 for a word stores FF FF.
    for (int i = 0; i < n; ++i) {
        bytes_[(r.address + i) & 0xFFFF] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
    }
    return true;
}

std::uint16_t ValueMemory::read(std::uint16_t address) const {
    const std::string operand = OperandoDoEndereco(map_, address);
    const std::uint8_t low = bytes_[address];
    // A one-byte operand answers its byte alone. Every other address answers the word there, so a
    // long gives only its low two bytes, and an address with no operand gives two bytes.
    if (!operand.empty() && bytesOf(operand) == 1) {
        return low;
    }
    return static_cast<std::uint16_t>(low | (bytes_[(address + 1) & 0xFFFF] << 8));
}

std::optional<std::pair<std::string, std::int64_t>> parseSetting(std::string_view text) {
    const auto eq = text.find('=');
    if (eq == std::string_view::npos || eq == 0) {
        return std::nullopt;
    }
    const std::string_view number = text.substr(eq + 1);
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The range covers both signed and unsigned 32-bit values, from -2147483648 to 4294967295. An
    // empty number, as in "X=", fails from_chars.
    if (ec != std::errc{} || end != number.data() + number.size() || value < -2147483648LL ||
        value > 4294967295LL) {
        return std::nullopt;
    }
    std::string operand(text.substr(0, eq));
    // Only the operand is upper-cased, so "m10=5" and "M10=5" give the same setting.
    for (auto& c : operand) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return std::make_pair(operand, value);
}

} // namespace velmora::plcsim

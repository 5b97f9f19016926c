#pragma once

// The virtual controller's operand values as command 33 reads them. Each address's value
// follows the size of the map area it lies in: one byte for the areas of one byte per point
// or per byte, the 16-bit word (low byte first) for two-byte areas, the low word for longs.
// Values are set by operand (--set on the command line, or a test's setter).

#include "core/operands/memory_map.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::plcsim {

class ValueMemory {
public:
    // `bytes` is the controller's 64 KiB memory, shared with the transfer commands.
    explicit ValueMemory(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

    void setMap(const MemoryMap& map) { map_ = map; }
    const MemoryMap& map() const { return map_; }

    // Stores the value at the operand's address in the operand's size (bits and bytes one
    // byte, words two, longs four, low byte first). False for an operand with no address.
    bool set(std::string_view operand, std::int64_t value);
    // Bytes an operand's value takes (bits and bytes 1, longs 4, the rest 2), and the bytes
    // the value at an address takes by the map area it lies in (2 for no operand).
    static int width(std::string_view operand);
    int widthAt(std::uint16_t address) const;
    // The value command 33 answers for an address.
    std::uint16_t read(std::uint16_t address) const;

private:
    MemoryMap map_;
    std::vector<std::uint8_t>& bytes_;
};

// "OPERAND=VALUE" (a decimal value, maybe negative): the operand and its value.
std::optional<std::pair<std::string, std::int64_t>> parseSetting(std::string_view text);

} // namespace velmora::plcsim

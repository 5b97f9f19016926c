/*
 * Builds the forced view over the controller's byte memory and fixes how raw bytes read as
 * numbers.
 */
#include "plcsim/scan_values.h"

#include "plcsim/value_memory.h"

namespace velmora::plcsim {

ScanValues::ScanValues(std::vector<std::uint8_t>& bytes)
    : bytes_(bytes), held_(65536, false), heldValue_(65536, 0) {
    // Addresses 0 and 1 stay held at 0 and 1, since the force handling below never releases them.
    held_[0] = held_[1] = true;
    heldValue_[1] = 1;
}

std::int64_t ScanValues::number(std::uint32_t raw, int width) {
    // Longs are sign-extended from 32 bits, e.g. raw 0xFFFFFFFF reads -1; narrower widths stay
    // unsigned.
    if (width >= 4) {
        return static_cast<std::int32_t>(raw);
    }
    return raw;
}

void ScanValues::applyForces(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& forces,
                             const ValueMemory& values) {
    // An unchanged list is skipped, but the first call always applies.
    if (!first_ && forces == applied_) {
        return;
    }
    first_ = false;
    // Previous forces are released over four bytes each, the widest width a force can hold.
    for (const auto& [address, value] : applied_) {
        for (int i = 0; i < 4; ++i) {
            const auto a = static_cast<std::uint16_t>(address + i);
            if (a > 1) {
                held_[a] = false;
            }
        }
    }
    for (const auto& [address, value] : forces) {
        const int width = values.widthAt(address);
        // The forced value is a signed 16-bit number.
        const auto full =
            static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(value)));
        // e.g. value 0xFFFF in a four-byte area holds bytes FF FF FF FF, read as -1.
        for (int i = 0; i < width; ++i) {
            const auto a = static_cast<std::uint16_t>(address + i);
            if (a > 1) {
                held_[a] = true;
                heldValue_[a] = static_cast<std::uint8_t>((full >> (8 * i)) & 0xFF);
            }
        }
    }
    applied_ = forces;
}

} // namespace velmora::plcsim

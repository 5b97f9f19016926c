#pragma once

// The controller's memory as the scan sees it: bits as bytes holding 0 or 1, words and longs
// low byte first, the addresses 0 and 1 always holding 0 and 1 (the constants false and
// true), and the forced addresses holding their forced values. A write to any of these is
// dropped; the memory underneath keeps what it held, so a released force shows the program's
// (or the set input's) own value again.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace velmora::plcsim {

class ValueMemory;

class ScanValues {
public:
    explicit ScanValues(std::vector<std::uint8_t>& bytes);

    // How a value of `width` bytes is read as a number, the one place that decides it: bytes
    // and words unsigned (0 ... 65535, as the code carries word constants and as timers and
    // counters count), longs signed 32 bits (as the code carries the long constants).
    static std::int64_t number(std::uint32_t raw, int width);

    // Takes the force list (address, value) when it changed: each forced address holds its
    // value in the width of the map area it lies in (a long's value sign-extended).
    void applyForces(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& forces,
                     const ValueMemory& values);

    std::uint8_t byte(std::uint16_t address) const {
        return held_[address] ? heldValue_[address] : bytes_[address];
    }
    bool bit(std::uint16_t address) const { return byte(address) != 0; }
    std::uint32_t word(std::uint16_t address) const { return raw(address, 2); }
    // `width` bytes from `address` on, low byte first (addresses wrap at 64 KiB).
    std::uint32_t raw(std::uint16_t address, int width) const {
        std::uint32_t v = 0;
        for (int i = 0; i < width; ++i) {
            v |= static_cast<std::uint32_t>(byte(static_cast<std::uint16_t>(address + i)))
                 << (8 * i);
        }
        return v;
    }

    void setByte(std::uint16_t address, std::uint8_t value) {
        if (!held_[address]) {
            bytes_[address] = value;
        }
    }
    void setBit(std::uint16_t address, bool on) { setByte(address, on ? 1 : 0); }
    void setWord(std::uint16_t address, std::uint32_t value) { setRaw(address, 2, value); }
    void setRaw(std::uint16_t address, int width, std::uint32_t value) {
        for (int i = 0; i < width; ++i) {
            setByte(static_cast<std::uint16_t>(address + i),
                    static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
        }
    }

private:
    std::vector<std::uint8_t>& bytes_;
    std::vector<bool> held_;
    std::vector<std::uint8_t> heldValue_;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> applied_;
    bool first_ = true;
};

} // namespace velmora::plcsim

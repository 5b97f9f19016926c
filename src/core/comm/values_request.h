#pragma once

// Command 33, read values: the controller answers (34) the 16-bit value at each address asked
// for, in the same order. One builder for everyone who reads values (monitoring's watch list,
// the timer and counter read-backs), each passing its own list.

#include "core/seams/link.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace velmora::comm {

inline constexpr std::uint8_t kCmdLeValores = 33;
inline constexpr std::uint8_t kRespLeValores = 34;
// The most addresses one frame asks for.
inline constexpr std::size_t kMaxEnderecosPorQuadro = 30;

// The frame asking for `addresses` (each 2 bytes, low byte first); an empty list gives the
// frame with no data at all (length 1). At most kMaxEnderecosPorQuadro addresses.
Bytes QuadroLeValores(std::span<const std::uint16_t> addresses);

// The list in frames of at most kMaxEnderecosPorQuadro addresses, in order; an empty list
// gives one empty frame.
std::vector<Bytes> QuadrosLeValores(std::span<const std::uint16_t> addresses);

// The values of an answer 34 to a request for `count` addresses: nothing unless the code is
// 34 and the data hold exactly 2 bytes per address (low byte first).
bool RespostaLeValores(std::uint8_t code, std::span<const std::uint8_t> data, std::size_t count,
                       std::vector<std::uint16_t>& values);

} // namespace velmora::comm

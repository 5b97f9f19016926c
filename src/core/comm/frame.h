#pragma once

// The frame every exchange with the controller travels in:
//   0x63, 0x00, 0x01, length high, length low, code, data..., checksum, 0x15
// where the length counts the code and the data bytes and the checksum is the exclusive OR of
// the code and the data.

#include "core/seams/link.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velmora::comm {

inline constexpr std::uint8_t kStartByte = 0x63;
inline constexpr std::uint8_t kEndByte = 0x15;
// A frame never exceeds 255 bytes, which bounds the length field at 248.
inline constexpr std::size_t kMaxFrameSize = 255;
inline constexpr std::size_t kMaxFrameLength = kMaxFrameSize - 7;
// Bytes of a frame besides its code and data.
inline constexpr std::size_t kFrameOverhead = 7;

// The exclusive OR of the bytes (the code and data of a frame).
std::uint8_t XorQuadro(std::span<const std::uint8_t> bytes);

// The frame of a command with its data; a bare command (no data) carries one 0 byte.
// Nothing when the data do not fit a frame (more than 247 bytes).
std::optional<Bytes> MontaQuadro(std::uint8_t code, std::span<const std::uint8_t> data = {});

// "63 00 01 ..." (upper-case hex pairs, one blank between them).
std::string hexPairs(std::span<const std::uint8_t> bytes);

// Bytes written as hex pairs, with or without blanks between the pairs (either letter case).
// Nothing when a character is neither a hex digit nor a blank, or a pair is cut by a blank or
// left unfinished.
std::optional<Bytes> parseHexPairs(std::string_view text);

} // namespace velmora::comm

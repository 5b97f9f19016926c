#pragma once

// The program header a download sends first (command 39) and keeps as the current header:
// when the image was made, where each region of the controller's memory starts, how long it
// is and, for code and pages, its checksum, with the passwords and the serial-channel settings.
// It is built by compiler::MontaCabecalho.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace velmora::comm {

inline constexpr std::uint32_t kProgramStart = 0x1000;
inline constexpr std::uint32_t kHmiStart = 0x5000;
inline constexpr std::uint32_t kStringsStart = 0x9000;
inline constexpr std::uint32_t kSharingStart = 0xA000;
inline constexpr std::uint32_t kRecipeHeaderStart = 0xB000;
inline constexpr std::uint32_t kRecipeDataStart = 0xC000;
inline constexpr std::uint32_t kRecipeDataSize = 4096;
inline constexpr std::uint16_t kHeaderVersion = 2;
inline constexpr std::size_t kPasswordLength = 4; // characters a password keeps

struct TCabecalho {
    std::uint16_t seconds = 0, minutes = 0, hours = 0;
    std::uint8_t dayOfWeek = 1; // 1 Sunday ... 7 Saturday
    std::uint8_t day = 1;
    std::uint16_t month = 1, year = 2000;
    std::uint32_t programStart = kProgramStart, programSize = 0;
    std::uint8_t programChecksum = 0;
    std::uint32_t hmiStart = kHmiStart, hmiSize = 0;
    std::uint8_t hmiChecksum = 0;
    std::uint32_t stringsStart = kStringsStart, stringsSize = 0;
    std::uint8_t stringsChecksum = 0;
    std::uint32_t sharingStart = kSharingStart, sharingSize = 0;
    std::uint8_t sharingChecksum = 0;
    std::uint32_t recipeHeaderStart = kRecipeHeaderStart, recipeHeaderSize = 0;
    std::uint8_t recipeHeaderChecksum = 0;
    std::uint32_t recipeCount = 0;
    std::uint32_t recipeDataStart = kRecipeDataStart, recipeDataSize = kRecipeDataSize;
    std::uint8_t recipeDataChecksum = 0;
    std::array<std::string, 3> passwords; // at most 4 characters each
    std::uint16_t reserved1 = 0, reserved2 = 0;
    std::uint8_t rs232Address = 1, rs232Protocol = 1, rs232Speed = 1;
    std::uint8_t rs485Address = 1, rs485Protocol = 1, rs485Speed = 1;
    std::uint8_t reserved3 = 0, reserved4 = 0;
    std::uint32_t initialPage = 1;
    std::uint16_t version = kHeaderVersion, reserved5 = 0;

    bool operator==(const TCabecalho&) const = default;
};

// The 64 data bytes of the header frame (command 39).
std::array<std::uint8_t, 64> DadosCabecalho(const TCabecalho& header);

// The header a controller announces (answer 36 to command 35), read from the whole frame by
// the offsets of the header frame, with the controller's own forms: the panel start (program
// start + size) goes to hmiStart; a password is the decimal values of four 4-bit groups (low
// then high half of byte 47, low then high half of byte 46) cut to 4 characters; the two
// reserved 16-bit fields come high byte first; the reserved 8-bit fields, the version and the
// last reserved field are 0. Nothing unless the frame holds a length of 65 and all its bytes.
std::optional<TCabecalho> LeCabecalho(std::span<const std::uint8_t> frame);

// Each field with its name, in the header's order (passwords as text, the rest in decimal).
std::vector<std::pair<std::string, std::string>> headerFields(const TCabecalho& header);

// The value a password is sent as: its digits as a number, 0xFFFF when empty; nothing when it
// is not a run of decimal digits.
std::optional<std::uint16_t> passwordNumber(const std::string& password);

} // namespace velmora::comm

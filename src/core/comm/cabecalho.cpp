/*
 * Converts the controller's program header between its struct form and the bytes of the header
 * frames, and lists it for display. DadosCabecalho writes the 64 data bytes of the frame a
 * download sends, and LeCabecalho reads the fields back from a whole announced frame at the same
 * offsets. passwordNumber gives the 16-bit value each password is written as. Both directions use
 * one offset scheme, where frame offset o is data byte o - 6. 16-bit values go low byte first,
 * except the two reserved words read back.
 */
#include "core/comm/cabecalho.h"

#include <algorithm>

namespace velmora::comm {

// A password keeps at most 4 decimal digits, so the largest value, "9999", fits in 16 bits and n
// cannot overflow; for example "0042" gives 42, while "12a" and "12345" give nothing.
std::optional<std::uint16_t> passwordNumber(const std::string& password) {
    if (password.empty()) {
        return 0xFFFF;
    }
    if (password.size() > kPasswordLength) {
        return std::nullopt;
    }
    std::uint32_t n = 0;
    for (const char c : password) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        n = n * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return static_cast<std::uint16_t>(n);
}

// Data offsets run from frame offset 6 to 69, so index 0 ... 63; offsets 58 to 60, 63, 66 and 67
// are never written and stay 0 from the value-initialised array.
std::array<std::uint8_t, 64> DadosCabecalho(const TCabecalho& h) {
    std::array<std::uint8_t, 64> d{};
    // Frame offset o is data index o - 6.
    auto put8 = [&](int offset, std::uint32_t v) {
        d[static_cast<std::size_t>(offset - 6)] = static_cast<std::uint8_t>(v & 0xFF);
    };
    // Low byte first: programStart 0x1000 at offset 14 puts 0x00 in data byte 8 and 0x10 in data
    // byte 9.
    auto put16 = [&](int offset, std::uint32_t v) {
        put8(offset, v);
        put8(offset + 1, v >> 8);
    };
    put8(6, h.seconds);
    put8(7, h.minutes);
    put8(8, h.hours);
    put8(9, h.dayOfWeek);
    put8(10, h.day);
    put8(11, h.month);
    put16(12, h.year);
    put16(14, h.programStart);
    put16(16, h.programSize);
    put8(18, h.programChecksum);
    put16(19, h.programStart + h.programSize); // the pages follow the code
    put16(21, h.hmiSize);
    put8(23, h.hmiChecksum);
    put16(24, h.stringsStart);
    put16(26, h.stringsSize);
    put8(28, h.stringsChecksum);
    put16(29, h.sharingStart);
    put16(31, h.sharingSize);
    put8(33, h.sharingChecksum);
    put16(34, h.recipeHeaderStart);
    put16(36, h.recipeHeaderSize);
    put8(38, h.recipeHeaderChecksum);
    put16(39, h.recipeCount);
    put16(41, h.recipeDataStart);
    put16(43, h.recipeDataSize);
    put8(45, h.recipeDataChecksum);
    // A password that passwordNumber rejects is sent as 0xFFFF, the same value as an empty one.
    for (int i = 0; i < 3; ++i) {
        put16(46 + 2 * i,
              passwordNumber(h.passwords[static_cast<std::size_t>(i)]).value_or(0xFFFF));
    }
    put16(52, h.reserved1);
    put16(54, h.reserved2);
    put8(56, h.rs232Address);
    put8(57, h.rs485Address);
    // Only the low byte of initialPage is sent.
    put8(61, h.initialPage);
    put8(62, h.version);
    put8(64, h.rs232Protocol);
    put8(65, h.rs485Protocol);
    put8(68, h.rs232Speed);
    put8(69, h.rs485Speed);
    return d;
}

// The frame must hold at least 72 bytes (the 65 its length byte declares plus 7), and byte 3 must
// be 0; any shorter or other frame gives nothing. Fields are read at the frame offsets
// DadosCabecalho writes to, so the same offset names the same field both ways.
std::optional<TCabecalho> LeCabecalho(std::span<const std::uint8_t> frame) {
    constexpr std::size_t kLength = 65;
    if (frame.size() < kLength + 7 || frame[3] != 0 || frame[4] != kLength) {
        return std::nullopt;
    }
    auto b = [&](int offset) -> std::uint32_t { return frame[static_cast<std::size_t>(offset)]; };
    auto le16 = [&](int offset) { return b(offset) | (b(offset + 1) << 8); };
    TCabecalho h;
    h.seconds = static_cast<std::uint16_t>(b(6));
    h.minutes = static_cast<std::uint16_t>(b(7));
    h.hours = static_cast<std::uint16_t>(b(8));
    h.dayOfWeek = static_cast<std::uint8_t>(b(9));
    h.day = static_cast<std::uint8_t>(b(10));
    h.month = static_cast<std::uint16_t>(b(11));
    h.year = static_cast<std::uint16_t>(le16(12));
    h.programStart = le16(14);
    h.programSize = le16(16);
    h.programChecksum = static_cast<std::uint8_t>(b(18));
    h.hmiStart = le16(19);
    h.hmiSize = le16(21);
    h.hmiChecksum = static_cast<std::uint8_t>(b(23));
    h.stringsStart = le16(24);
    h.stringsSize = le16(26);
    h.stringsChecksum = static_cast<std::uint8_t>(b(28));
    h.sharingStart = le16(29);
    h.sharingSize = le16(31);
    h.sharingChecksum = static_cast<std::uint8_t>(b(33));
    h.recipeHeaderStart = le16(34);
    h.recipeHeaderSize = le16(36);
    h.recipeHeaderChecksum = static_cast<std::uint8_t>(b(38));
    h.recipeCount = le16(39);
    h.recipeDataStart = le16(41);
    h.recipeDataSize = le16(43);
    h.recipeDataChecksum = static_cast<std::uint8_t>(b(45));
    for (int i = 0; i < 3; ++i) {
        const int at = 46 + 2 * i;
        // Each 4-bit group becomes its decimal text, so a group of 10 ... 15 gives two characters
        // and the resize keeps only the first four; for example bytes 46 = 0x21 and 47 = 0x43 give
        // "3412".
        std::string text = std::to_string(b(at + 1) & 0x0F) + std::to_string(b(at + 1) >> 4) +
                           std::to_string(b(at) & 0x0F) + std::to_string(b(at) >> 4);
        text.resize(std::min(text.size(), kPasswordLength));
        h.passwords[static_cast<std::size_t>(i)] = text;
    }
    // These two words are read high byte first, unlike every other 16-bit field here.
    h.reserved1 = static_cast<std::uint16_t>((b(52) << 8) | b(53));
    h.reserved2 = static_cast<std::uint16_t>((b(54) << 8) | b(55));
    h.rs232Address = static_cast<std::uint8_t>(b(56));
    h.rs485Address = static_cast<std::uint8_t>(b(57));
    h.initialPage = b(61);
    h.version = 0;
    h.rs232Protocol = static_cast<std::uint8_t>(b(64));
    h.rs485Protocol = static_cast<std::uint8_t>(b(65));
    h.rs232Speed = static_cast<std::uint8_t>(b(68));
    h.rs485Speed = static_cast<std::uint8_t>(b(69));
    h.reserved3 = 0;
    h.reserved4 = 0;
    h.reserved5 = 0;
    return h;
}

// Every number is widened to 64 bits for std::to_string, so fields of any width print in unsigned
// decimal; the order follows the struct's members.
std::vector<std::pair<std::string, std::string>> headerFields(const TCabecalho& h) {
    auto n = [](std::uint64_t v) { return std::to_string(v); };
    return {
        {"seconds", n(h.seconds)},
        {"minutes", n(h.minutes)},
        {"hours", n(h.hours)},
        {"day_of_week", n(h.dayOfWeek)},
        {"day", n(h.day)},
        {"month", n(h.month)},
        {"year", n(h.year)},
        {"program_start", n(h.programStart)},
        {"program_size", n(h.programSize)},
        {"program_checksum", n(h.programChecksum)},
        {"hmi_start", n(h.hmiStart)},
        {"hmi_size", n(h.hmiSize)},
        {"hmi_checksum", n(h.hmiChecksum)},
        {"strings_start", n(h.stringsStart)},
        {"strings_size", n(h.stringsSize)},
        {"strings_checksum", n(h.stringsChecksum)},
        {"sharing_start", n(h.sharingStart)},
        {"sharing_size", n(h.sharingSize)},
        {"sharing_checksum", n(h.sharingChecksum)},
        {"recipe_header_start", n(h.recipeHeaderStart)},
        {"recipe_header_size", n(h.recipeHeaderSize)},
        {"recipe_header_checksum", n(h.recipeHeaderChecksum)},
        {"recipe_count", n(h.recipeCount)},
        {"recipe_data_start", n(h.recipeDataStart)},
        {"recipe_data_size", n(h.recipeDataSize)},
        {"recipe_data_checksum", n(h.recipeDataChecksum)},
        {"password1", h.passwords[0]},
        {"password2", h.passwords[1]},
        {"password3", h.passwords[2]},
        {"reserved1", n(h.reserved1)},
        {"reserved2", n(h.reserved2)},
        {"rs232_address", n(h.rs232Address)},
        {"rs232_protocol", n(h.rs232Protocol)},
        {"rs232_speed", n(h.rs232Speed)},
        {"rs485_address", n(h.rs485Address)},
        {"rs485_protocol", n(h.rs485Protocol)},
        {"rs485_speed", n(h.rs485Speed)},
        {"reserved3", n(h.reserved3)},
        {"reserved4", n(h.reserved4)},
        {"initial_page", n(h.initialPage)},
        {"version", n(h.version)},
        {"reserved5", n(h.reserved5)},
    };
}

} // namespace velmora::comm

/*
 * Builds and checks the frames exchanged with the controller and converts bytes to and from
 * hex-pair text. MontaQuadro writes the header, the code and the data, then the XOR checksum and
 * the end byte. hexPairs and parseHexPairs are inverses for the text form.
 */
#include "core/comm/frame.h"

namespace velmora::comm {

std::uint8_t XorQuadro(std::span<const std::uint8_t> bytes) {
    std::uint8_t x = 0;
    for (const std::uint8_t b : bytes) {
        x ^= b;
    }
    return x;
}

std::optional<Bytes> MontaQuadro(std::uint8_t code, std::span<const std::uint8_t> data) {
    // Bare command: MontaQuadro(93, {}) gives 63 00 01 00 02 5D 00 5D 15, with a length of 2 and a
    // checksum of 0x5D ^ 0x00.
    static constexpr std::uint8_t kBare[] = {0};
    if (data.empty()) {
        data = kBare;
    }
    // The length counts the code too, so 247 data bytes is the most allowed (length 248, frame
    // 255).
    if (data.size() + 1 > kMaxFrameLength) {
        return std::nullopt;
    }
    const std::size_t length = data.size() + 1;
    Bytes frame;
    frame.reserve(length + kFrameOverhead);
    frame.insert(frame.end(), {kStartByte, 0x00, 0x01, static_cast<std::uint8_t>(length >> 8),
                               static_cast<std::uint8_t>(length & 0xFF), code});
    frame.insert(frame.end(), data.begin(), data.end());
    // Offset 5 skips the start byte, the two fixed bytes and the length, so only the code and the
    // data are XORed.
    frame.push_back(XorQuadro(std::span(frame).subspan(5)));
    frame.push_back(kEndByte);
    return frame;
}

std::string hexPairs(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string s;
    s.reserve(bytes.size() * 3);
    for (const std::uint8_t b : bytes) {
        // Pairs are joined by single blanks: {0x63, 0x0A} gives "63 0A".
        if (!s.empty()) {
            s += ' ';
        }
        s += kDigits[b >> 4];
        s += kDigits[b & 0x0F];
    }
    return s;
}

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

std::optional<Bytes> parseHexPairs(std::string_view text) {
    Bytes out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (isBlank(text[i])) {
            ++i;
            continue;
        }
        // A lone final digit fails: "63 0" is refused.
        if (i + 1 >= text.size()) {
            return std::nullopt;
        }
        const int hi = hexDigit(text[i]);
        // A blank inside a pair gives -1 here, so "6 3" is refused.
        const int lo = hexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) {
            return std::nullopt;
        }
        out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
        i += 2;
    }
    return out;
}

} // namespace velmora::comm

#include "core/comm/values_request.h"

#include "core/comm/frame.h"

#include <algorithm>

namespace velmora::comm {

Bytes QuadroLeValores(std::span<const std::uint16_t> addresses) {
    const std::size_t n = std::min(addresses.size(), kMaxEnderecosPorQuadro);
    Bytes data;
    data.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        data.push_back(static_cast<std::uint8_t>(addresses[i] & 0xFF));
        data.push_back(static_cast<std::uint8_t>(addresses[i] >> 8));
    }
    if (data.empty()) {
        // No data byte at all: the controller is asked for nothing.
        return Bytes{kStartByte, 0x00, 0x01, 0x00, 0x01, kCmdLeValores, kCmdLeValores, kEndByte};
    }
    return *MontaQuadro(kCmdLeValores, data);
}

std::vector<Bytes> QuadrosLeValores(std::span<const std::uint16_t> addresses) {
    std::vector<Bytes> out;
    for (std::size_t at = 0; at < addresses.size(); at += kMaxEnderecosPorQuadro) {
        out.push_back(QuadroLeValores(
            addresses.subspan(at, std::min(kMaxEnderecosPorQuadro, addresses.size() - at))));
    }
    if (out.empty()) {
        out.push_back(QuadroLeValores({}));
    }
    return out;
}

bool RespostaLeValores(std::uint8_t code, std::span<const std::uint8_t> data, std::size_t count,
                       std::vector<std::uint16_t>& values) {
    // Asked for nothing, the controller may answer with no data or with the one 0 byte of a
    // bare answer.
    const bool fits = count == 0 ? data.size() <= 1 : data.size() == 2 * count;
    if (code != kRespLeValores || !fits) {
        return false;
    }
    values.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        values[i] = static_cast<std::uint16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    }
    return true;
}

} // namespace velmora::comm

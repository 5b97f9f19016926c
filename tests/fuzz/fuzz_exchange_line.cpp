// The exchange-file reader over any file content: no crash, one byte per two characters of
// the first line, and a line written back reads as the same bytes.
#include "core/comm/file_exchange_link.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const velmora::Bytes bytes = velmora::comm::decodeExchangeLine(text);
    const std::size_t line = std::min(text.find_first_of("\r\n"), text.size());
    if (bytes.size() != line / 2) {
        std::abort();
    }
    if (velmora::comm::decodeExchangeLine(velmora::comm::encodeExchangeLine(bytes)) != bytes) {
        std::abort();
    }
    return 0;
}

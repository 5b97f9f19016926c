// The print dialog's range text on arbitrary bytes: it never crashes, a refusal names a part
// of the text, and what it reads agrees with its parts.
#include "core/print/range_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string bad;
    const auto range = print::NoIntervalo::parse(text, &bad);
    if (!range) {
        if (text.find(bad) == std::string_view::npos) {
            std::abort(); // the refusal names a part of the text itself
        }
        return 0;
    }
    for (const auto& part : range->parts()) {
        if (part.first < 0 || part.last < 0) {
            std::abort();
        }
        if (part.first <= part.last &&
            (!range->contains(part.first) || !range->contains(part.last))) {
            std::abort();
        }
    }
    if (range->contains(-1)) {
        std::abort();
    }
    return 0;
}

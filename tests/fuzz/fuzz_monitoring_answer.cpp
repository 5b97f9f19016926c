// Monitoring's answer decoding: an arbitrary watch list (first byte: its length, then two bytes
// per address) and arbitrary received bytes (the rest), cut into frames by the receive side.
// Nothing may crash; an answer is taken only as code 34 with two bytes per entry, and then each
// sent address holds its value; no other address ever gets a value; a place is repainted when
// a taken answer brings its address's first value or a changed one.
#include "core/comm/frame_parser.h"
#include "core/comm/monitoring.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    if (size < 1) {
        return 0;
    }
    const std::size_t n = std::min<std::size_t>(data[0] % 41, (size - 1) / 2);
    std::vector<comm::Observado> sent;
    std::set<std::uint16_t> addresses;
    for (std::size_t i = 0; i < n; ++i) {
        const auto a = static_cast<std::uint16_t>(data[1 + 2 * i] | (data[2 + 2 * i] << 8));
        if (a != 0 && addresses.insert(a).second) {
            sent.push_back({a, {{1, static_cast<int>(i), 0}}});
        }
    }
    static const MemoryMap map;
    comm::Monitoring m(map);
    std::size_t repaints = 0;
    m.view.repaint = [&](const comm::LugarObservado&) { ++repaints; };
    comm::FrameParser parser;
    const std::size_t rest = 1 + 2 * n;
    std::size_t taken = 0, newOrChanged = 0;
    for (const auto& e : parser.feed(std::span(data + rest, size - rest))) {
        std::vector<std::optional<std::uint16_t>> before;
        for (const auto& o : sent) {
            before.push_back(m.valueAt(o.address));
        }
        const bool ok = m.LeValores(e, sent);
        const Bytes d = e.data();
        const bool expected = e.kind == comm::FrameEvent::Kind::Frame && e.code() == 34 &&
                              !sent.empty() && d.size() == 2 * sent.size();
        if (ok != expected) {
            std::abort();
        }
        if (!ok) {
            continue;
        }
        ++taken;
        // The last answer for an address wins; the list has each address once.
        for (std::size_t i = 0; i < sent.size(); ++i) {
            const auto value = static_cast<std::uint16_t>(d[2 * i] | (d[2 * i + 1] << 8));
            if (m.valueAt(sent[i].address) != value) {
                std::abort();
            }
            newOrChanged += before[i] != value ? 1 : 0;
        }
    }
    if (repaints != newOrChanged) {
        std::abort();
    }
    for (std::uint32_t a = 0; a < 65536; a += 257) {
        const auto v = m.valueAt(static_cast<std::uint16_t>(a));
        if (v && (taken == 0 || addresses.count(static_cast<std::uint16_t>(a)) == 0)) {
            std::abort();
        }
    }
    return 0;
}

// The receive parser over any bytes cut into any chunks: no crash, no frame over 255 bytes,
// every frame well formed, and the same events whether the bytes come whole, one at a time or
// in the chunks the first input byte chooses.
#include "core/comm/frame_parser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

using velmora::comm::FrameEvent;
using velmora::comm::FrameParser;

std::vector<FrameEvent> parseAll(std::span<const std::uint8_t> bytes, std::size_t step,
                                 std::size_t* pending) {
    FrameParser parser;
    std::vector<FrameEvent> events;
    while (!bytes.empty()) {
        const std::size_t n = step == 0 ? bytes.size() : std::min(step, bytes.size());
        for (auto& e : parser.feed(bytes.first(n))) {
            events.push_back(std::move(e));
        }
        bytes = bytes.subspan(n);
        if (parser.pending() > velmora::comm::kMaxFrameSize) {
            std::abort();
        }
    }
    *pending = parser.pending();
    for (auto& e : parser.finish()) {
        events.push_back(std::move(e));
    }
    return events;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t step = data[0] % 17 + 1;
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);

    std::size_t pendingWhole = 0, pendingOne = 0, pendingStep = 0;
    const auto whole = parseAll(bytes, 0, &pendingWhole);
    const auto single = parseAll(bytes, 1, &pendingOne);
    const auto stepped = parseAll(bytes, step, &pendingStep);
    if (whole != single || whole != stepped || pendingWhole != pendingOne ||
        pendingWhole != pendingStep) {
        std::abort();
    }
    std::size_t accounted = pendingWhole;
    for (const auto& e : whole) {
        if (e.frame.size() > velmora::comm::kMaxFrameSize) {
            std::abort();
        }
        switch (e.kind) {
        case FrameEvent::Kind::Frame:
            if (e.frame.front() != 0x63 || e.frame.back() != 0x15 ||
                e.data().size() + 8 != e.frame.size()) {
                std::abort();
            }
            accounted += e.frame.size();
            break;
        case FrameEvent::Kind::ChecksumError:
        case FrameEvent::Kind::EndByteError:
            accounted += e.frame.size();
            break;
        case FrameEvent::Kind::BadLength:
            if (e.count >= 1 && e.count <= velmora::comm::kMaxFrameLength) {
                std::abort();
            }
            accounted += 1;
            break;
        case FrameEvent::Kind::Skipped:
            accounted += e.count;
            break;
        }
    }
    // Every byte is a frame's, a dropped start byte, skipped or still pending.
    if (accounted != bytes.size()) {
        std::abort();
    }
    return 0;
}

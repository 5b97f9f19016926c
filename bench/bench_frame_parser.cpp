// Receive parser throughput: a stream of answer frames of every size, with some garbage and
// bad frames between them, fed in chunks of the sizes a serial port reports.
#include "core/comm/frame.h"
#include "core/comm/frame_parser.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <span>

namespace {

velmora::Bytes sampleStream() {
    velmora::Bytes stream;
    for (int i = 0; stream.size() < (1u << 20); ++i) {
        const velmora::Bytes data(static_cast<std::size_t>(i % 247 + 1),
                                  static_cast<std::uint8_t>(i * 7));
        auto frame = *velmora::comm::MontaQuadro(static_cast<std::uint8_t>(i), data);
        if (i % 50 == 0) {
            frame[frame.size() - 2] ^= 0xFF; // a checksum error now and then
        }
        if (i % 70 == 0) {
            stream.insert(stream.end(), {0x01, 0x02, 0x03});
        }
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    return stream;
}

} // namespace

static void BM_FrameParserThroughput(benchmark::State& state) {
    const velmora::Bytes stream = sampleStream();
    const auto chunk = static_cast<std::size_t>(state.range(0));
    std::size_t events = 0;
    for (auto _ : state) {
        velmora::comm::FrameParser parser;
        std::span<const std::uint8_t> rest(stream);
        while (!rest.empty()) {
            const std::size_t n = std::min(chunk, rest.size());
            events += parser.feed(rest.first(n)).size();
            rest = rest.subspan(n);
        }
        benchmark::DoNotOptimize(events);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_FrameParserThroughput)->Arg(1)->Arg(32)->Arg(4096);

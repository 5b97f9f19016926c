// velmora-cli frame CODE [BYTE...] and frames CHUNK...: building and parsing link frames.
#include "cli/commands.h"

#include "core/comm/frame.h"
#include "core/comm/frame_parser.h"

#include <charconv>
#include <optional>
#include <ostream>

namespace velmora::cli {

namespace {

// The whole text must be a decimal number from 0 to 255. "256", "12a", "-1" and "+1" are refused,
// because std::from_chars accepts no sign for unsigned types and the end pointer must reach the
// end of the text.
std::optional<std::uint8_t> decimalByte(const std::string& text) {
    unsigned value = 0;
    const auto* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || p != end || value > 255) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(value);
}

// One BYTE argument: one or two hex digits, or several hex pairs.
std::optional<Bytes> hexArgument(const std::string& text) {
    // A single digit gets a leading zero, so "A" becomes "0A". Longer texts go to parseHexPairs
    // unchanged.
    return comm::parseHexPairs(text.size() == 1 ? "0" + text : text);
}

} // namespace

// The code is decimal and the data bytes are hex, each argument appended in order. An argument
// that yields no bytes is refused. When MontaQuadro refuses the data, the message gives its size,
// and the empty result is still returned.
std::optional<Bytes> commandFrame(Context& ctx, const char* usage) {
    if (ctx.args.empty()) {
        *ctx.err << "usage: " << usage << "\n";
        return std::nullopt;
    }
    const auto code = decimalByte(ctx.args[0]);
    if (!code) {
        *ctx.err << "velmora-cli: '" << ctx.args[0] << "' is not a command code (0 ... 255)\n";
        return std::nullopt;
    }
    Bytes data;
    for (std::size_t i = 1; i < ctx.args.size(); ++i) {
        const auto bytes = hexArgument(ctx.args[i]);
        if (!bytes || bytes->empty()) {
            *ctx.err << "velmora-cli: '" << ctx.args[i] << "' is not a byte in hex\n";
            return std::nullopt;
        }
        data.insert(data.end(), bytes->begin(), bytes->end());
    }
    auto frame = comm::MontaQuadro(*code, data);
    if (!frame) {
        *ctx.err << "velmora-cli: " << data.size()
                 << " data bytes do not fit a frame (at most 247)\n";
    }
    return frame;
}

int runFrame(Context& ctx) {
    const auto frame = commandFrame(ctx, "velmora-cli frame CODE [BYTE...]");
    if (!frame) {
        return 2;
    }
    *ctx.out << comm::hexPairs(*frame) << "\n";
    return 0;
}

// All chunks are parsed before any output, so one bad chunk ends with exit 2 and prints nothing.
// The chunks are then fed in order to a single parser, so its state carries from one chunk to the
// next.
int runFrames(Context& ctx) {
    std::vector<Bytes> chunks;
    for (const auto& arg : ctx.args) {
        auto bytes = comm::parseHexPairs(arg);
        if (!bytes) {
            *ctx.err << "velmora-cli: '" << arg << "' is not a chunk of hex pairs\n";
            return 2;
        }
        chunks.push_back(std::move(*bytes));
    }
    comm::FrameParser parser;
    bool onlyFrames = true;
    auto print = [&](const std::vector<comm::FrameEvent>& events) {
        for (const auto& e : events) {
            onlyFrames = onlyFrames && e.kind == comm::FrameEvent::Kind::Frame;
            *ctx.out << comm::eventLine(e) << "\n";
        }
    };
    for (const auto& chunk : chunks) {
        print(parser.feed(chunk));
    }
    // finish() reports whatever the parser still holds after the last chunk.
    print(parser.finish());
    // Bytes still pending after finish count against success, just as an event that is not a frame
    // does.
    if (parser.pending() > 0) {
        onlyFrames = false;
        *ctx.out << "pending\t" << parser.pending() << "\n";
    }
    // Exit 0 requires that every event was a frame and nothing is pending. With no chunks at all,
    // the result depends only on what finish() reports.
    return onlyFrames ? 0 : 1;
}

} // namespace velmora::cli

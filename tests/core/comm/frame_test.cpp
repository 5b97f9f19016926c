/*
 * Tests the frame builder MontaQuadro, the hex text helpers and the streaming FrameParser. The
 * frames here are laid out as start byte 0x63, then 00 01, then a big-endian length counting the
 * code and data, then the code, the data, an XOR checksum over code and data, and end byte 0x15.
 * Each parser case is run three ways: as one whole feed, split at every position, and byte by
 * byte. All three must give the same event lines and pending count, so results cannot depend on
 * chunking. The cases call feed(), then read pending(), then call finish(); reset(), append() and
 * the capacity cap are tested on their own.
 */
#include "core/comm/frame.h"
#include "core/comm/frame_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::comm {
namespace {

// Fails the current test on bad text but returns an empty buffer so the test can run on.
Bytes hex(std::string_view text) {
    auto b = parseHexPairs(text);
    EXPECT_TRUE(b.has_value()) << text;
    return b.value_or(Bytes{});
}

struct BuildCase {
    const char* name;
    std::uint8_t code;
    Bytes data;
    std::string frame; // empty: refused
};

TEST(MontaQuadro, BuildsFramesAndRefusesOversizedData) {
    // Empty data is sent as a single zero byte, so "connect" and "explicit zero byte" both carry
    // length 2. For 0F 12 34 FF the length is 4 and the checksum is 0F^12^34^FF = D6.
    const std::vector<BuildCase> cases = {
        {"connect", 1, {}, "63 00 01 00 02 01 00 01 15"},
        {"explicit zero byte", 3, {0}, "63 00 01 00 02 03 00 03 15"},
        {"three data bytes", 15, {0x12, 0x34, 0xFF}, "63 00 01 00 04 0F 12 34 FF D6 15"},
        {"largest", 7, Bytes(247, 0x01), ""},
        {"one byte too many", 7, Bytes(248, 0x01), ""},
    };
    for (const auto& c : cases) {
        const auto frame = MontaQuadro(c.code, c.data);
        // The "largest" entry has an empty expected frame but must succeed, so it is picked out by
        // name before the empty-means-refused branch and its bytes are checked by position instead
        // of as text.
        if (std::string(c.name) == "largest") {
            ASSERT_TRUE(frame.has_value()) << c.name;
            // 255 = 5 header bytes + 248 (code plus 247 data) + checksum + end byte.
            EXPECT_EQ(frame->size(), 255u) << c.name;
            EXPECT_EQ((*frame)[3], 0) << c.name;
            EXPECT_EQ((*frame)[4], 248) << c.name;
            EXPECT_EQ((*frame)[253], 7 ^ 1) << c.name; // 247 ones cancel to 1, then the code
            EXPECT_EQ((*frame)[254], kEndByte) << c.name;
        } else if (c.frame.empty()) {
            EXPECT_FALSE(frame.has_value()) << c.name;
        } else {
            ASSERT_TRUE(frame.has_value()) << c.name;
            EXPECT_EQ(hexPairs(*frame), c.frame) << c.name;
        }
    }
}

TEST(HexPairs, ReadsPairsWithOrWithoutBlanksAndRefusesTheRest) {
    EXPECT_EQ(parseHexPairs("63000100020100"), hex("63 00 01 00 02 01 00"));
    EXPECT_EQ(parseHexPairs(" aB  0f\t10 "), (Bytes{0xAB, 0x0F, 0x10}));
    EXPECT_EQ(parseHexPairs(""), Bytes{});
    // Refused inputs are an odd digit count, a pair split by a blank, a non-hex digit and a
    // trailing lone digit; blanks, tabs and either letter case are allowed between pairs.
    EXPECT_FALSE(parseHexPairs("6"));
    EXPECT_FALSE(parseHexPairs("6 3"));
    EXPECT_FALSE(parseHexPairs("6G"));
    EXPECT_FALSE(parseHexPairs("63 0"));
    // Output is upper case with single blanks between pairs.
    EXPECT_EQ(hexPairs(Bytes{0x00, 0xAB, 0x15}), "00 AB 15");
}

// A received stream and the event lines it must give, and what is left incomplete.
struct ParseCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
    // Bytes the parser still holds after the last feed, read before finish().
    std::size_t pending = 0;
};

// Lets gtest name a failing parameter by its case name.
std::ostream& operator<<(std::ostream& os, const ParseCase& c) {
    return os << c.name;
}

const std::vector<ParseCase>& parseCases() {
    // A bad length is reported and the scan resumes after the start byte, so the four header bytes
    // after it show up as skipped; after a checksum error the scan continues past the whole
    // declared frame, with no skip line. In "start byte inside a bad header", 63 00 01 63 63 gives
    // length 0x6363 = 25443, then 00 01 are skipped, and the start byte at offset 3 reads its
    // length from 01 00 as 256 before the real frame follows.
    static const std::vector<ParseCase> cases = {
        {"connect answer", "63 00 01 00 02 02 00 02 15", {"frame\t2\t00"}},
        {"garbage before the start byte",
         "01 02 FF 63 00 01 00 02 02 00 02 15",
         {"skipped\t3", "frame\t2\t00"}},
        {"false start discarded by its checksum",
         "10 63 20 30 00 01 05 00 00 63 00 01 00 02 04 AA AE 15",
         {"skipped\t1", "error\t281", "frame\t4\tAA"}},
        {"bad checksum once, next frame accepted",
         "63 00 01 00 02 02 00 03 15 63 00 01 00 02 02 00 02 15",
         {"error\t281", "frame\t2\t00"}},
        {"bad end byte", "63 00 01 00 02 02 00 02 16", {"error\t282"}},
        {"length 0 resumes after the start byte",
         "63 00 01 00 00 63 00 01 00 02 02 00 02 15",
         {"error\tlength 0", "skipped\t4", "frame\t2\t00"}},
        {"length 249",
         "63 00 01 00 F9 63 00 01 00 02 04 00 04 15",
         {"error\tlength 249", "skipped\t4", "frame\t4\t00"}},
        {"length 65535", "63 00 01 FF FF", {"error\tlength 65535", "skipped\t4"}},
        {"start byte inside a bad header",
         "63 00 01 63 63 00 01 00 02 02 00 02 15",
         {"error\tlength 25443", "skipped\t2", "error\tlength 256", "frame\t2\t00"}},
        {"two frames in one stream",
         "63 00 01 00 02 02 00 02 15 63 00 01 00 02 5C 41 1D 15",
         {"frame\t2\t00", "frame\t92\t41"}},
        {"incomplete frame at the end", "63 00 01 00 02 02 00", {}, 7},
        {"incomplete header at the end", "07 63 00", {"skipped\t1"}, 2},
        {"trailing garbage", "63 00 01 00 02 02 00 02 15 01 02", {"frame\t2\t00", "skipped\t2"}},
        {"nothing", "", {}},
    };
    return cases;
}

// Turns events into eventLine text so cases compare readable lines such as "frame\t2\t00" (code,
// then data in hex).
std::vector<std::string> linesOf(const std::vector<FrameEvent>& events) {
    std::vector<std::string> lines;
    for (const auto& e : events) {
        lines.push_back(eventLine(e));
    }
    return lines;
}

// Feeds the bytes cut at the given positions and returns every event line.
std::vector<std::string> parseInChunks(const Bytes& bytes, const std::vector<std::size_t>& cuts,
                                       std::size_t* pending = nullptr) {
    FrameParser parser;
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
        // Cuts must rise and stay within the size, since each chunk runs from the previous cut to
        // this one; a repeated cut gives an empty feed.
        for (auto& l : linesOf(parser.feed(std::span(bytes).subspan(from, cut - from)))) {
            lines.push_back(l);
        }
        from = cut;
    }
    for (auto& l : linesOf(parser.feed(std::span(bytes).subspan(from)))) {
        lines.push_back(l);
    }
    // Read before finish(); in "incomplete frame at the end" the seven held bytes give no line
    // even after finish().
    if (pending != nullptr) {
        *pending = parser.pending();
    }
    for (auto& l : linesOf(parser.finish())) {
        lines.push_back(l);
    }
    return lines;
}

class FrameParserCases : public testing::TestWithParam<ParseCase> {};

TEST_P(FrameParserCases, WholeStream) {
    const auto& c = GetParam();
    std::size_t pending = 0;
    EXPECT_EQ(parseInChunks(hex(c.bytes), {}, &pending), c.lines);
    EXPECT_EQ(pending, c.pending);
}

TEST_P(FrameParserCases, SplitAtEveryPosition) {
    const auto& c = GetParam();
    const Bytes bytes = hex(c.bytes);
    // Cuts 0 and size put an empty chunk first or last.
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        std::size_t pending = 0;
        EXPECT_EQ(parseInChunks(bytes, {cut}, &pending), c.lines) << "cut at " << cut;
        EXPECT_EQ(pending, c.pending) << "cut at " << cut;
    }
}

TEST_P(FrameParserCases, OneBytePerChunk) {
    const auto& c = GetParam();
    const Bytes bytes = hex(c.bytes);
    std::vector<std::size_t> cuts;
    // For n bytes, the n-1 cuts give n one-byte feeds; an empty stream gets one empty feed.
    for (std::size_t i = 1; i < bytes.size(); ++i) {
        cuts.push_back(i);
    }
    std::size_t pending = 0;
    EXPECT_EQ(parseInChunks(bytes, cuts, &pending), c.lines);
    EXPECT_EQ(pending, c.pending);
}

INSTANTIATE_TEST_SUITE_P(Streams, FrameParserCases, testing::ValuesIn(parseCases()),
                         [](const auto& info) {
                             // gtest parameter names allow only letters, digits and underscores,
                             // so every other character becomes '_'.
                             std::string n;
                             for (char ch : std::string(info.param.name)) {
                                 n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             }
                             return n;
                         });

TEST(FrameParser, FrameEventsCarryCodeDataAndTheWholeFrame) {
    FrameParser parser;
    // The event keeps the whole frame as well as the code and data split out of it.
    const Bytes frame = *MontaQuadro(92, hex("5A 54 36 34 30"));
    const auto events = parser.feed(frame);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, FrameEvent::Kind::Frame);
    EXPECT_EQ(events[0].frame, frame);
    EXPECT_EQ(events[0].code(), 92);
    EXPECT_EQ(events[0].data(), hex("5A 54 36 34 30"));
}

TEST(FrameParser, TheLargestFrameIsAccepted) {
    FrameParser parser;
    // The data is all start bytes, so the declared length, not a scan for 0x63, must decide where
    // the frame ends.
    const Bytes frame = *MontaQuadro(40, Bytes(247, 0x63));
    const auto events = parser.feed(frame);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, FrameEvent::Kind::Frame);
    EXPECT_EQ(events[0].data().size(), 247u);
}

TEST(FrameParser, AResetDiscardsAPendingDuplicate) {
    const Bytes answer = hex("63 00 01 00 02 02 00 02 15");
    FrameParser parser;
    EXPECT_EQ(linesOf(parser.feed(answer)), std::vector<std::string>{"frame\t2\t00"});
    // The same answer again, half arrived when the next command goes out.
    parser.feed(std::span(answer).first(5));
    EXPECT_EQ(parser.pending(), 5u);
    parser.reset();
    EXPECT_EQ(parser.pending(), 0u);
    const Bytes next = hex("63 00 01 00 02 04 00 04 15");
    EXPECT_EQ(linesOf(parser.feed(next)), std::vector<std::string>{"frame\t4\t00"});
    // Bytes appended but never parsed are discarded too, without a report.
    parser.append(hex("01 02 03"));
    parser.reset();
    EXPECT_TRUE(parser.finish().empty());
}

TEST(FrameParser, PastTheCapTheOldestBytesAreDroppedAndTheScanResynchronises) {
    FrameParser parser(300);
    EXPECT_EQ(parser.capacity(), 300u);
    const Bytes a = hex("63 00 01 00 02 02 00 02 15");
    const Bytes b = hex("63 00 01 00 02 04 00 04 15");
    parser.append(a);
    // 9 + 295 = 304 bytes against a cap of 300.
    parser.append(Bytes(295, 0x01)); // 304 bytes: the first four of a are lost
    EXPECT_EQ(parser.pending(), 300u);
    parser.append(b);
    // The skipped count covers all 304 bytes before b, both those dropped at the cap and those
    // scanned.
    EXPECT_EQ(linesOf(parser.finish()), (std::vector<std::string>{"skipped\t304", "frame\t4\t00"}));

    // A single chunk over the cap keeps its newest bytes.
    Bytes big(400, 0x02);
    big.insert(big.end(), a.begin(), a.end());
    // finish() left the parser reusable with a fresh count: of these 409 bytes the newest 300 (291
    // twos plus a) are kept, yet all 400 twos are reported as skipped.
    parser.append(big);
    EXPECT_EQ(parser.pending(), 300u);
    EXPECT_EQ(linesOf(parser.finish()), (std::vector<std::string>{"skipped\t400", "frame\t2\t00"}));
}

TEST(FrameParser, FeedingAChunkLargerThanTheCapLosesNothing) {
    FrameParser parser(256);
    Bytes stream;
    for (int i = 0; i < 100; ++i) {
        // Each frame is 28 bytes (5 header, length 21, checksum, end), 2800 in all, over ten times
        // the cap. Even so, feed() returns all 100 frames in order, unlike append(), which drops
        // the oldest bytes past the cap.
        const Bytes f = *MontaQuadro(static_cast<std::uint8_t>(i), Bytes(20, 0x55));
        stream.insert(stream.end(), f.begin(), f.end());
    }
    const auto events = parser.feed(stream);
    ASSERT_EQ(events.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(events[static_cast<std::size_t>(i)].kind, FrameEvent::Kind::Frame);
        EXPECT_EQ(events[static_cast<std::size_t>(i)].code(), i);
    }
}

} // namespace
} // namespace velmora::comm

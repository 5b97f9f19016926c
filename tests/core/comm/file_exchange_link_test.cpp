// The exchange-file link in a temporary folder, with timers driven by hand.
#include "core/comm/file_exchange_link.h"
#include "core/comm/frame.h"
#include "core/comm/frame_parser.h"

#include "support/manual_timers.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace velmora::comm {
namespace {

namespace fs = std::filesystem;

// Opens in binary mode so the CR LF that the link writes reaches the comparison unchanged; the
// whole content comes back as one string.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Binary mode keeps "\r\n" exactly as given. The temporary stream is closed at the end of the
// statement, so the file is complete before the next line of the test runs.
void writeFile(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Each pair of characters is one byte. An odd character left at the end is dropped, so 18
// characters give 9 bytes and 17 give 8. CR or LF ends the line wherever it appears. Characters
// that are not hex digits count as 0, so "G1zz" decodes to 0x01, 0x00.
TEST(ExchangeLine, DecodesPairsAndIgnoresAnOddLastCharacter) {
    struct Case {
        std::string text;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"630001000201000115", {0x63, 0, 1, 0, 2, 1, 0, 1, 0x15}}, // 18 characters: 9 bytes
        {"63000100020100011", {0x63, 0, 1, 0, 2, 1, 0, 1}},        // 17: 8
        {"6300ab\r\n", {0x63, 0x00, 0xAB}},                        // lower case, CR LF
        {"6300AB\rFF", {0x63, 0x00, 0xAB}},                        // CR alone ends the line
        {"6300AB\nFF", {0x63, 0x00, 0xAB}},                        // LF alone
        {"G1zz", {0x01, 0x00}},                                    // other characters count 0
        {"", {}},
    };
    // The input text is streamed with any failure so the failing case can be told apart.
    for (const auto& c : cases) {
        EXPECT_EQ(decodeExchangeLine(c.text), c.bytes) << c.text;
    }
    // Encoding writes upper-case digits, two for each byte (0x0A becomes "0A"), and ends the line
    // with CR LF.
    EXPECT_EQ(encodeExchangeLine({0x63, 0x0A, 0xFF}), "630AFF\r\n");
}

// Members are built in declaration order, so the folder and the timers exist before the link is
// built over them. The callbacks gather the sent count, the failure texts and all received bytes
// for the tests to check.
struct Folder {
    test::TempFolder dir{"velmora-exchange"};
    test::ManualTimers timers;
    FileExchangeLink link{dir.path(), timers};
    int sent = 0;
    std::vector<std::string> failures;
    Bytes received;

    // The handlers are set before open(), so no callback fired from a later turn is lost.
    Folder() {
        link.onSent([this] { ++sent; });
        link.onFailed([this](const std::string& why) { failures.push_back(why); });
        link.onReceive(
            [this](const Bytes& b) { received.insert(received.end(), b.begin(), b.end()); });
        EXPECT_TRUE(link.open());
    }
    // This is the file this side writes. The reading side is expected to remove it before the next
    // line can go out.
    fs::path out() const { return dir.path() / "VMTOGS.txt"; }
    // This is the file this side polls and deletes after taking its first line.
    fs::path in() const { return dir.path() / "GSTOVM.txt"; }
};

// write() only queues the line. The file appears, and onSent fires, only when the due timer runs
// at advance(0).
TEST(FileExchangeLink, WritesOneLineOnTheNextTurnAndLeavesNoTemporaryFile) {
    Folder f;
    const Bytes frame = *MontaQuadro(1);
    ASSERT_TRUE(f.link.write(frame));
    EXPECT_FALSE(fs::exists(f.out()));
    EXPECT_EQ(f.sent, 0);
    f.timers.advance(0);
    EXPECT_EQ(readFile(f.out()), "630001000201000115\r\n");
    EXPECT_EQ(f.sent, 1);
    // One entry in the folder shows that the write left nothing else behind, such as a temporary
    // file.
    EXPECT_EQ(std::distance(fs::directory_iterator(f.dir.path()), fs::directory_iterator{}), 1);
}

// A file the reader has not taken blocks the write. The link retries every 500 ms, leaves the old
// content untouched, and after the fourth attempt reports one failure naming the file and drops
// the line.
TEST(FileExchangeLink, AnUnreadFileIsTriedFourTimesThenGivenUp) {
    Folder f;
    writeFile(f.out(), "unread\r\n");
    f.link.write(*MontaQuadro(1));
    // 1499 ms covers the attempts at 0, 500 and 1000 ms but not the one at 1500.
    f.timers.advance(1499); // attempts at 0, 500 and 1000 ms
    EXPECT_TRUE(f.failures.empty());
    EXPECT_EQ(readFile(f.out()), "unread\r\n");
    f.timers.advance(1); // the fourth
    ASSERT_EQ(f.failures.size(), 1u);
    EXPECT_NE(f.failures[0].find("VMTOGS.txt"), std::string::npos);
    EXPECT_EQ(readFile(f.out()), "unread\r\n");
    EXPECT_EQ(f.sent, 0);
    // Another 5000 ms brings no further failure, so the dropped line is not retried.
    f.timers.advance(5000);
    EXPECT_EQ(f.failures.size(), 1u);
}

// The second write waits in a queue behind the first. Removing the blocking file at 700 ms lets
// the attempt at 1000 ms through, and the next line goes at 1500 ms once that file is removed too.
TEST(FileExchangeLink, AFileReadMeanwhileLetsTheNextAttemptThrough) {
    Folder f;
    writeFile(f.out(), "unread\r\n");
    f.link.write(*MontaQuadro(1));
    f.link.write(*MontaQuadro(3)); // waits behind the first
    f.timers.advance(700);
    fs::remove(f.out()); // the simulator took it
    // 700 + 300 = 1000 ms, which is the third attempt.
    f.timers.advance(300);
    EXPECT_EQ(f.sent, 1);
    EXPECT_EQ(readFile(f.out()), "630001000201000115\r\n");
    fs::remove(f.out());
    // 1000 + 500 = 1500 ms, the next attempt slot for the queued second line.
    f.timers.advance(500);
    EXPECT_EQ(f.sent, 2);
    EXPECT_EQ(readFile(f.out()), "630001000203000315\r\n");
    EXPECT_TRUE(f.failures.empty());
}

// The incoming file is polled every 100 ms. The first line's 17 characters give 8 bytes (the odd
// last '1' is dropped), and the file is deleted once it has been read. The ".tmp" file of another
// writer is neither read nor removed.
TEST(FileExchangeLink, PollsTheIncomingFileTakesItsFirstLineAndDeletesIt) {
    Folder f;
    writeFile(f.in(), "63000100020200021\r\n");
    writeFile(f.dir.path() / "GSTOVM.txt.tmp", "6300"); // another writer's half line
    f.timers.advance(99);
    EXPECT_TRUE(f.received.empty());
    f.timers.advance(1);
    EXPECT_EQ(f.received, (Bytes{0x63, 0, 1, 0, 2, 2, 0, 2}));
    EXPECT_FALSE(fs::exists(f.in()));
    // Only the first line is taken: its 19 characters give 9 bytes, and the "63" after CR LF is
    // ignored. 8 + 9 = 17 bytes received in all.
    writeFile(f.in(), "6300010002020002 15\r\n63");
    f.timers.advance(100);
    EXPECT_EQ(f.received.size(), 17u); // 19 characters: the blank counts as a digit 0
    EXPECT_TRUE(fs::exists(f.dir.path() / "GSTOVM.txt.tmp"));
}

// Two links share one folder, so the PC side's incoming file is the controller side's outgoing
// one. Each chunk handed to the PC must parse as exactly one whole frame with nothing left pending
// in the parser.
TEST(FileExchangeLink, APcAndAControllerSideNeverSeeAHalfLine) {
    test::TempFolder dir("velmora-exchange");
    test::ManualTimers pcTimers, plcTimers;
    FileExchangeLink pc(dir.path(), pcTimers);
    FileExchangeLink plc(dir.path(), plcTimers, FileExchangeLink::Side::Controller, 10);
    ASSERT_TRUE(pc.open());
    ASSERT_TRUE(plc.open());
    FrameParser parser;
    std::vector<FrameEvent::Kind> kinds;
    int chunks = 0;
    pc.onReceive([&](const Bytes& b) {
        ++chunks;
        for (const auto& e : parser.feed(b)) {
            kinds.push_back(e.kind);
        }
        EXPECT_EQ(parser.pending(), 0u); // every line is a whole frame
    });
    for (int i = 0; i < 30; ++i) {
        // Frame i carries i*8 bytes of 0x63, so the lines grow up to 232 data bytes for i = 29.
        plc.write(*MontaQuadro(static_cast<std::uint8_t>(i),
                               Bytes(static_cast<std::size_t>(i * 8), 0x63)));
    }
    int failures = 0;
    // Registering this after the writes is enough, because the queued lines go out only when the
    // timers advance.
    plc.onFailed([&](const std::string&) { ++failures; });
    // Each line waits for the reader to take the one before (500 ms between attempts).
    for (int t = 0; t < 2000; ++t) {
        // Each step advances the writer's clock before the reader's, 2000 steps of 10 ms for each,
        // which gives the 30 spaced-out lines time to pass.
        plcTimers.advance(10);
        pcTimers.advance(10);
    }
    EXPECT_EQ(chunks, 30);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(kinds, std::vector<FrameEvent::Kind>(30, FrameEvent::Kind::Frame));
}

// Opening a missing folder fails with an error text that names it. A write on a link that was
// never opened returns false.
TEST(FileExchangeLink, RefusesAMissingFolderAndWritesWhenClosed) {
    test::ManualTimers timers;
    FileExchangeLink link("/nonexistent/velmora-exchange", timers);
    EXPECT_FALSE(link.open());
    EXPECT_NE(link.lastError().find("velmora-exchange"), std::string::npos);
    EXPECT_FALSE(link.write({1}));
}

} // namespace
} // namespace velmora::comm

// The virtual controller's side of the transfers: what each download command stores, what the
// upload commands read back from their cursors, and the answer held for the wire time.
#include "plcsim/virtual_controller.h"

#include "core/comm/cabecalho.h"
#include "core/comm/frame.h"
#include "core/comm/frame_parser.h"
#include "core/comm/in_process_link.h"
#include "core/hmi/hmi_image.h"

#include "support/manual_timers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::plcsim {
namespace {

struct Wire {
    test::ManualTimers pcTimers, plcTimers, simTimers;
    comm::InProcessLink pc{pcTimers}, plc{plcTimers};
    VirtualController sim{plc, simTimers};
    comm::FrameParser parser;
    std::vector<comm::FrameEvent> answers;

    Wire() {
        pc.connectTo(plc);
        EXPECT_TRUE(pc.open());
        EXPECT_TRUE(plc.open());
        pc.onReceive([this](const Bytes& b) {
            for (auto& e : parser.feed(b)) {
                answers.push_back(std::move(e));
            }
        });
    }
    void settle() {
        for (int i = 0; i < 50; ++i) {
            pcTimers.advance(0);
            plcTimers.advance(0);
        }
    }
    // The answer's code and data hex, or "none".
    std::string send(std::uint8_t code, const Bytes& data = {}) {
        answers.clear();
        pc.write(*comm::MontaQuadro(code, data));
        settle();
        if (answers.empty()) {
            return "none";
        }
        EXPECT_EQ(answers.size(), 1u);
        return std::to_string(answers[0].code()) + " " + comm::hexPairs(answers[0].data());
    }
};

struct Exchange {
    std::uint8_t code;
    Bytes data;
    std::string answer; // code and data hex as Wire::send gives it
};

struct ScriptCase {
    const char* name;
    std::vector<Exchange> script;
};
void PrintTo(const ScriptCase& c, std::ostream* os) {
    *os << c.name;
}

class TransferAnswers : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(TransferAnswers, InOrder) {
    Wire w;
    int i = 0;
    for (const auto& e : GetParam().script) {
        SCOPED_TRACE(i++);
        EXPECT_EQ(w.send(e.code, e.data), e.answer);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, TransferAnswers,
    ::testing::Values(
        ScriptCase{"bare answers",
                   {{9, {}, "10 00"},
                    {41, {}, "42 00"},
                    {45, {}, "46 00"},
                    {47, {}, "48 00"},
                    {53, {}, "54 00"},
                    {57, {}, "58 00"},
                    {65, {}, "66 00"},
                    {69, {}, "70 00"}}},
        ScriptCase{"writes and reads words",
                   {{23, {2, 0x10, 0x02, 0x34, 0x12}, "24 00"},
                    {23, {1, 0x12, 0x02, 0x07}, "24 00"},
                    {33, {0x10, 0x02, 0x12, 0x02, 0x00, 0x00}, "34 34 12 07 00 00 00"},
                    {23, {3, 0x10, 0x02, 1, 2, 3}, "none"}, // no size 3
                    {23, {2, 0x10, 0x02, 1}, "none"}}},     // value byte missing
        ScriptCase{"code lines read back from a cursor",
                   {{5, {}, "6 00"},
                    {7, {0x01, 0x02, 0x03}, "8 00"},
                    {7, {0xFF, 0x00}, "8 00"},
                    {11, {}, "12 00"},
                    {13, {}, "14 01 02 03"},
                    {13, {}, "14 01 02 03"}, // asking again gives the same line
                    {15, {}, "16 00"},
                    {13, {}, "14 FF 00"},
                    {15, {}, "16 01"},
                    {11, {}, "12 00"},
                    {13, {}, "14 01 02 03"}}},
        ScriptCase{"recipes stored and read back",
                   {{53, {}, "54 00"},
                    {101, {}, "102 00"}, // no columns: no data
                    {55, {0x10, 0x02, 0x11, 0x02}, "56 00"},
                    {65, {}, "66 00"},
                    {67, {1, 0, 2, 0}, "68 00"},
                    {67, {3, 0, 4, 0}, "68 00"},
                    {101, {}, "102 10 02 11 02"},
                    {75, {}, "76 00"},
                    {77, {}, "78 01 00 02 00"},
                    {79, {}, "80 00"},
                    {77, {}, "78 03 00 04 00"},
                    {79, {}, "80 01"}}},
        ScriptCase{"sharing entries take ten bytes",
                   {{47, {}, "48 00"}, {49, Bytes(10, 7), "50 00"}, {49, Bytes(9, 7), "none"}}}));

TEST(ControllerTransfers, PagesAreReadBackWhole) {
    Wire w;
    EXPECT_EQ(w.send(25), "26 00");
    for (std::uint8_t fill : {0x11, 0x22}) {
        EXPECT_EQ(w.send(27, Bytes(hmi::kRecordSize, fill)), "28 00");
    }
    EXPECT_EQ(w.send(59), "60 00");
    for (std::uint8_t fill : {0x11, 0x22}) {
        w.answers.clear();
        w.pc.write(*comm::MontaQuadro(61));
        w.settle();
        ASSERT_EQ(w.answers.size(), 1u);
        EXPECT_EQ(w.answers[0].code(), 62);
        EXPECT_EQ(w.answers[0].data(), Bytes(hmi::kRecordSize, fill));
        EXPECT_EQ(w.send(63), fill == 0x11 ? "64 00" : "64 01");
    }
}

// Strings go out up to ten at a time, only as far as the header's string size reaches.
TEST(ControllerTransfers, StringsWithinTheHeadersSize) {
    Wire w;
    Bytes table;
    for (int i = 0; i < 12; ++i) {
        table.push_back(static_cast<std::uint8_t>('A' + i));
        table.push_back(0);
    }
    comm::TCabecalho h;
    h.stringsSize = 11 * 2; // the twelfth string lies beyond it
    const auto head = comm::DadosCabecalho(h);
    EXPECT_EQ(w.send(39, Bytes(head.begin(), head.end())), "40 00");
    EXPECT_EQ(w.send(41), "42 00");
    EXPECT_EQ(w.send(43, Bytes(table.begin(), table.begin() + 10)), "44 00");
    EXPECT_EQ(w.send(43, Bytes(table.begin() + 10, table.end())), "44 00");
    EXPECT_EQ(w.sim.state().strings, table);
    EXPECT_EQ(w.send(81), "82 00");
    EXPECT_EQ(w.send(83), "84 " + comm::hexPairs(Bytes(table.begin(), table.begin() + 20)));
    EXPECT_EQ(w.send(85), "86 00");
    EXPECT_EQ(w.send(83), "84 " + comm::hexPairs(Bytes(table.begin() + 20, table.begin() + 22)));
    EXPECT_EQ(w.send(85), "86 01");
    EXPECT_EQ(w.send(83), "84 00"); // nothing left: no data
}

TEST(ControllerTransfers, TheDumpNamesWhatTheTransfersStored) {
    Wire w;
    w.send(23, {2, 0x10, 0x02, 0x34, 0x12});
    w.send(43, {'O', 'K', 0});
    w.send(49, Bytes(10, 1));
    w.send(55, {0x10, 0x02});
    w.send(67, {0x05, 0x00});
    const std::string dump = dumpState(w.sim.state());
    for (const char* line :
         {"mem\t0210\t34\n", "mem\t0211\t12\n", "strings\t4F 4B 00\n",
          "share\t01 01 01 01 01 01 01 01 01 01\n", "recipe\t10 02\n", "row\t05 00\n"}) {
        EXPECT_NE(dump.find(line), std::string::npos) << line;
    }
}

// With a line speed the answer waits until request and answer would have crossed the line,
// counted from the request's first byte: a request that came in slowly has spent part of it.
TEST(ControllerTransfers, AnswersWaitForTheWireTime) {
    const Bytes request = *comm::MontaQuadro(9); // 9 bytes in, 9 out: 180 bits, 1,563 us
    const struct {
        const char* name;
        std::int64_t spentUs; // between the request's first byte and its last
        int heldMs;           // -1: answered at once
    } cases[] = {{"AtOnce", 0, 2}, {"Paced", 1000, 1}, {"SlowerThanTheLine", 2000, -1}};
    for (const auto& c : cases) {
        Wire w;
        std::int64_t now = 5000;
        w.sim.lineClock = [&now] { return now; };
        w.sim.setBaud(115200);
        w.pc.write(Bytes(request.begin(), request.begin() + 3));
        w.settle();
        now += c.spentUs;
        w.pc.write(Bytes(request.begin() + 3, request.end()));
        w.settle();
        for (int ms = 0; ms < c.heldMs; ++ms) {
            EXPECT_TRUE(w.answers.empty()) << c.name << " at " << ms << " ms";
            w.simTimers.advance(1);
            w.settle();
        }
        ASSERT_EQ(w.answers.size(), 1u) << c.name;
        EXPECT_EQ(w.answers[0].code(), 10) << c.name;
    }
}

} // namespace
} // namespace velmora::plcsim

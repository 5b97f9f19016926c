// What the virtual controller keeps: run state, clock, header, code lines and pages, changed
// by the commands of the procedures and left alone by the frames it does not carry out.
#include "plcsim/virtual_controller.h"

#include "core/comm/frame.h"
#include "core/comm/frame_parser.h"
#include "core/comm/in_process_link.h"
#include "core/hmi/hmi_image.h"

#include "support/manual_timers.h"

#include <gtest/gtest.h>

namespace velmora::plcsim {
namespace {

// Drives the controller without Comunicacao: raw frames go out on the pc end, and the test's own
// FrameParser turns whatever comes back into events.
struct Wire {
    test::ManualTimers pcTimers, plcTimers, simTimers;
    comm::InProcessLink pc{pcTimers}, plc{plcTimers};
    VirtualController sim{plc, simTimers};
    comm::FrameParser parser;
    std::vector<comm::FrameEvent> answers;
    int changes = 0;

    Wire() {
        pc.connectTo(plc);
        EXPECT_TRUE(pc.open());
        EXPECT_TRUE(plc.open());
        pc.onReceive([this](const Bytes& b) {
            // One incoming piece may yield no event or several; all are kept.
            for (auto& e : parser.feed(b)) {
                answers.push_back(std::move(e));
            }
        });
        // Counts each state change the controller reports.
        sim.changed = [this](const ControllerState&) { ++changes; };
    }
    // The answer's code and data to one command, or "none".
    std::string send(std::uint8_t code, const Bytes& data = {}) {
        // Cleared first so the result names only this command's answer.
        answers.clear();
        pc.write(*comm::MontaQuadro(code, data));
        for (int i = 0; i < 50; ++i) {
            pcTimers.advance(0);
            plcTimers.advance(0);
        }
        if (answers.empty()) {
            return "none";
        }
        // A second answer fails the expectation, but the first is still returned.
        EXPECT_EQ(answers.size(), 1u);
        return std::to_string(answers[0].code()) + " " + comm::hexPairs(answers[0].data());
    }
};

// One page record of kRecordSize bytes, all set to fill.
Bytes page(std::uint8_t fill) {
    return Bytes(hmi::kRecordSize, fill);
}

TEST(ControllerState, AFreshControllerHoldsTheEndLineAndTheDefaultPage) {
    Wire w;
    const auto& s = w.sim.state();
    // A fresh controller is stopped, has no clock, a zero header, the single line FF 00 and the
    // default page; command 35 reads the zero header back as 64 bytes.
    EXPECT_FALSE(s.running);
    EXPECT_FALSE(s.clock);
    EXPECT_EQ(s.header, (std::array<std::uint8_t, 64>{}));
    EXPECT_EQ(s.lines, (std::vector<Bytes>{{0xFF, 0x00}}));
    const auto& d = hmi::defaultPageRecord();
    EXPECT_EQ(s.pages, (std::vector<Bytes>{Bytes(d.begin(), d.end())}));
    EXPECT_EQ(w.send(35), "36 " + comm::hexPairs(std::array<std::uint8_t, 64>{}));
}

TEST(ControllerState, RunStopAndClock) {
    Wire w;
    EXPECT_EQ(w.send(17), "18 00");
    EXPECT_TRUE(w.sim.state().running);
    EXPECT_EQ(w.send(19), "20 00");
    EXPECT_FALSE(w.sim.state().running);
    // Eight clock bytes; command 37 stores them as sent and answers 38 00.
    const Bytes clock = {0x3A, 0x3B, 0x17, 0x05, 0x1F, 0x0C, 0x07, 0xD9};
    EXPECT_EQ(w.send(37, clock), "38 00");
    ASSERT_TRUE(w.sim.state().clock);
    EXPECT_EQ(Bytes(w.sim.state().clock->begin(), w.sim.state().clock->end()), clock);
    EXPECT_EQ(w.send(37, Bytes{1, 2, 3}), "none"); // not a clock: kept as it was
    EXPECT_EQ(Bytes(w.sim.state().clock->begin(), w.sim.state().clock->end()), clock);
    // Three changes: run, stop and the clock; the refused three-byte clock reports none.
    EXPECT_EQ(w.changes, 3);
}

TEST(ControllerState, TheErasePathReplacesTheImage) {
    Wire w;
    w.send(17);
    Bytes header(64);
    for (std::size_t i = 0; i < header.size(); ++i) {
        header[i] = static_cast<std::uint8_t>(i + 1);
    }
    // The erase path: 5 clears, 39 stores the 64-byte header, each 7 adds a line, 25 comes before
    // the pages, each 27 adds a page and 29 comes after them.
    const std::vector<std::pair<std::uint8_t, Bytes>> steps = {
        {5, {}},  {39, header},     {7, {0xFF, 0x00}}, {7, {0x10, 0x20, 0x30}},
        {25, {}}, {27, page(0xAA)}, {27, page(0xBB)},  {29, {}},
    };
    for (const auto& [code, data] : steps) {
        // Every step is answered with its code plus one and the single data byte 00.
        EXPECT_EQ(w.send(code, data), std::to_string(code + 1) + " 00") << int(code);
        // After 5 the controller is stopped and holds no line and no page, although 17 ran it
        // before.
        if (code == 5) {
            EXPECT_FALSE(w.sim.state().running);
            EXPECT_TRUE(w.sim.state().lines.empty());
            EXPECT_TRUE(w.sim.state().pages.empty());
        }
    }
    const auto& s = w.sim.state();
    EXPECT_EQ(Bytes(s.header.begin(), s.header.end()), header);
    EXPECT_EQ(s.lines, (std::vector<Bytes>{{0xFF, 0x00}, {0x10, 0x20, 0x30}}));
    EXPECT_EQ(s.pages, (std::vector<Bytes>{page(0xAA), page(0xBB)}));
    EXPECT_EQ(w.send(35), "36 " + comm::hexPairs(header));
    // A frame of the wrong size is not carried out.
    EXPECT_EQ(w.send(39, Bytes(63)), "none");
    EXPECT_EQ(w.send(27, Bytes(151)), "none");
    // s is a reference, so it shows the state as left after the two refused frames.
    EXPECT_EQ(s.pages.size(), 2u);
    EXPECT_EQ(Bytes(s.header.begin(), s.header.end()), header);
}

TEST(ControllerState, SilenceLeavesTheStateAloneALostAnswerDoesNot) {
    Wire w;
    // Both faults hit command 17: the first occurrence is silenced, the second (@2) loses its
    // answer; silence runs nothing, while a lost answer runs the command and drops only the
    // answer.
    w.sim.addFault(*parseFault("silence:17"));
    w.sim.addFault(*parseFault("lost-answer:17@2"));
    EXPECT_EQ(w.send(17), "none");
    EXPECT_FALSE(w.sim.state().running);
    EXPECT_EQ(w.send(17), "none");
    EXPECT_TRUE(w.sim.state().running);
}

TEST(ControllerState, DumpListsEveryPart) {
    // Built by hand with no controller; dumpState writes one tab-separated line per part in the
    // order run, clock, header, each line, each page, then end.
    ControllerState s;
    s.lines = {{0xFF, 0x00}};
    s.pages = {{0x01, 0x02}};
    s.running = true;
    s.clock = std::array<std::uint8_t, 8>{1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(dumpState(s), "run\tRun\nclock\t01 02 03 04 05 06 07 08\nheader\t" +
                                comm::hexPairs(std::array<std::uint8_t, 64>{}) +
                                "\nline\tFF 00\npage\t01 02\nend\n");
}

} // namespace
} // namespace velmora::plcsim

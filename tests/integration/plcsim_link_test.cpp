// The link layer against the virtual controller over the in-process link pair: its answers and
// each of its faults as the environment sees them.
#include "plcsim/virtual_controller.h"

#include "core/comm/comunicacao.h"
#include "core/comm/frame.h"
#include "core/comm/in_process_link.h"

#include "support/manual_timers.h"

#include <gtest/gtest.h>

namespace velmora::plcsim {
namespace {

// Four manual timer sets drive the comm layer, each end of the link pair and the simulator
// separately, so a test can move one clock without the others; the simulator sits on the plc end
// and Comunicacao on the pc end.
struct Bench {
    test::ManualTimers commTimers, pcTimers, plcTimers, simTimers;
    comm::InProcessLink pc{pcTimers}, plc{plcTimers};
    comm::Comunicacao comm;
    VirtualController sim{plc, simTimers};
    std::vector<std::string> pcTrace;
    std::vector<std::string> events;
    // Counts every write on the controller's end, so an answer sent in pieces counts once per
    // piece (nine for chunks) and a dropped answer counts zero.
    int writes = 0;

    Bench() {
        // Pairs the two ends, then opens both; a failed open only fails an expectation and the
        // bench is still built.
        pc.connectTo(plc);
        EXPECT_TRUE(pc.open());
        EXPECT_TRUE(plc.open());
        plc.onSent([this] { ++writes; });
        comm.setTimers(&commTimers);
        comm.setLink(&pc);
        comm.hooks.trace = [this](const std::string& l) { pcTrace.push_back(l); };
        comm.hooks.answer = [this](const comm::FrameEvent& e) {
            // Each answer becomes "answer <code> <hex data>", so the tests compare whole sequences
            // of hook calls as plain strings.
            events.push_back("answer " + std::to_string(e.code()) + " " + comm::hexPairs(e.data()));
        };
        comm.hooks.frameError = [this](int m) { events.push_back("box " + std::to_string(m)); };
        comm.hooks.resend = [this] { events.push_back("resend"); };
        comm.hooks.abandon = [this] { events.push_back("abandon"); };
    }
    // Zero-time rounds on both link ends pass queued bytes back and forth without moving any
    // clock, so no time-out or delayed answer can fire here; fifty rounds bound the hops of one
    // exchange.
    void turn() {
        for (int i = 0; i < 50; ++i) {
            pcTimers.advance(0);
            plcTimers.advance(0);
        }
    }
    void send(std::uint8_t code) {
        // MontaQuadro gives an optional frame that is dereferenced unchecked, so only codes it can
        // build belong here.
        comm.EnviaQuadro(*comm::MontaQuadro(code));
        turn();
    }
};

TEST(VirtualController, AnswersConnectRunAndModel) {
    Bench b;
    b.send(1);
    b.send(3);
    b.send(91);
    b.send(200); // unknown: no answer
    // Each known command is answered with its code plus one: 1 gives 2, 3 gives 4, 91 gives 92
    // with the model text, and 200 adds nothing.
    EXPECT_EQ(b.events, (std::vector<std::string>{
                            "answer 2 00", "answer 4 00",
                            "answer 92 5A 54 36 34 30 20 20 20 20 20 20 20 20 20 20 20"}));
    // Only the comm clock moves, 2000 ms past the unanswered 200, and only the last event is
    // checked, so a resend before the abandon does not matter.
    b.commTimers.advance(2000);
    EXPECT_EQ(b.events.back(), "abandon");
}

TEST(VirtualController, EachFaultIsSeenOnTheWire) {
    // writes defaults to one answer written; the two silent faults expect zero and chunks nine.
    struct Case {
        const char* fault;
        std::vector<std::string> events;
        std::vector<std::string> pcErrors; // the "! " lines of the environment's trace
        int writes = 1;
    };
    const std::vector<Case> cases = {
        {"silence", {"resend", "abandon"}, {"! time-out 1", "! time-out 2"}, 0},
        {"lost-answer", {"resend", "abandon"}, {"! time-out 1", "! time-out 2"}, 0},
        {"bad-checksum",
         {"box 281", "resend", "abandon"},
         {"! error\t281", "! time-out 1", "! time-out 2"}},
        {"bad-end",
         {"box 282", "resend", "abandon"},
         {"! error\t282", "! time-out 1", "! time-out 2"}},
        {"wrong-code", {"answer 5 00"}, {}},
        {"chunks", {"answer 2 00"}, {}, 9},
        {"garbage", {"answer 2 00"}, {"! skipped\t3"}},
        {"twice", {"answer 2 00", "answer 2 00"}, {}},
        {"oversize", {"answer 2 00"}, {"! error\tlength 300", "! skipped\t4"}},
        {"late=1200", {"resend", "answer 2 00"}, {"! time-out 1"}},
    };
    // A fresh bench per case, so one case's fault and counters never reach the next.
    for (const auto& c : cases) {
        Bench b;
        const auto fault = parseFault(c.fault);
        ASSERT_TRUE(fault) << c.fault;
        b.sim.addFault(*fault);
        b.send(1);
        // Thirty steps of 100 ms, 3 s in all, move the comm and simulator clocks together with a
        // turn after each, so time-outs, resends and delayed answers all get to cross; for
        // late=1200 the events show the resend and then one answer.
        for (int ms = 0; ms < 3000; ms += 100) {
            b.commTimers.advance(100);
            b.simTimers.advance(100);
            b.turn();
        }
        EXPECT_EQ(b.events, c.events) << c.fault;
        std::vector<std::string> errors;
        for (const auto& l : b.pcTrace) {
            // A prefix test: only lines starting with "! " are the environment's errors.
            if (l.rfind("! ", 0) == 0) {
                errors.push_back(l);
            }
        }
        EXPECT_EQ(errors, c.pcErrors) << c.fault;
        EXPECT_EQ(b.writes, c.writes) << c.fault;
    }
}

TEST(VirtualController, FaultsFollowTheirCommandOccurrenceAndCount) {
    Bench b;
    // Command 3, from its second occurrence, for two occurrences: the sends of 3 are occurrences 1
    // to 4, so the 2nd and 3rd lose their answer, and with no clock moving no resend appears.
    b.sim.addFault(*parseFault("lost-answer:3@2*2"));
    for (int i = 0; i < 4; ++i) {
        b.send(3);
        b.send(1);
    }
    // The second and third 3 go unanswered; every 1 is answered.
    EXPECT_EQ(b.events, (std::vector<std::string>{"answer 4 00", "answer 2 00", "answer 2 00",
                                                  "answer 2 00", "answer 4 00", "answer 2 00"}));
}

TEST(VirtualController, FaultTexts) {
    // The defaults are what a text without that part parses to: any command, from 1, count 1, 1500
    // ms.
    struct Case {
        const char* text;
        bool ok;
        Fault::Kind kind = Fault::Kind::Silence;
        std::optional<int> command;
        int from = 1, count = 1, lateMs = 1500;
    };
    using K = Fault::Kind;
    const auto none = std::optional<int>{};
    // As the cases show, a text reads kind[=ms][:command][@from][*count]: late=20:91@3*0 gives
    // Late, 20 ms, command 91, from 3, count 0; an unknown kind, command 300, from 0, a count that
    // is no number and an empty ms are refused.
    const std::vector<Case> cases = {
        {"silence", true, K::Silence, none, 1, 1, 1500},
        {"late", true, K::Late, none, 1, 1, 1500},
        {"late=20:91@3*0", true, K::Late, 91, 3, 0, 20},
        {"twice:1", true, K::Twice, 1, 1, 1, 1500},
        {"bad-end*4", true, K::BadEnd, none, 1, 4, 1500},
        {"loud", false, K::Silence, none, 1, 1, 1500},
        {"silence:300", false, K::Silence, none, 1, 1, 1500},
        {"silence@0", false, K::Silence, none, 1, 1, 1500},
        {"silence*x", false, K::Silence, none, 1, 1, 1500},
        {"late=", false, K::Silence, none, 1, 1, 1500},
    };
    for (const auto& c : cases) {
        const auto f = parseFault(c.text);
        // ASSERT ends the test at the first text parsed against expectation; fields are compared
        // only for texts that parsed.
        ASSERT_EQ(f.has_value(), c.ok) << c.text;
        if (f) {
            EXPECT_EQ(f->kind, c.kind) << c.text;
            EXPECT_EQ(f->command, c.command) << c.text;
            EXPECT_EQ(f->from, c.from) << c.text;
            EXPECT_EQ(f->count, c.count) << c.text;
            EXPECT_EQ(f->lateMs, c.lateMs) << c.text;
        }
    }
}

} // namespace
} // namespace velmora::plcsim

// The link layer: sending, the answer path, time-out supervision and the re-entry guard, over
// the in-process link pair with timers driven by hand.
#include "core/comm/comunicacao.h"
#include "core/comm/frame.h"
#include "core/comm/in_process_link.h"

#include "support/manual_timers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::comm {
namespace {

// Builds a whole frame for a code; the result of MontaQuadro is dereferenced without a check.
Bytes frameOf(std::uint8_t code, Bytes data = {}) {
    return *MontaQuadro(code, data);
}

// A PC end wired to Comunicacao and a controller end the test answers from.
struct Rig {
    // Separate timer sets let the test drive the link deliveries (pcTimers, plcTimers) apart from
    // the Comunicacao time-out (commTimers).
    test::ManualTimers commTimers, pcTimers, plcTimers;
    InProcessLink pc{pcTimers}, plc{plcTimers};
    Comunicacao comm;
    // Everything the controller end has read, joined across deliveries.
    Bytes plcReceived;
    std::vector<std::string> calls; // hooks, in order
    // Frames handed to the answer hook, whole.
    std::vector<Bytes> answers;

    Rig() {
        pc.connectTo(plc);
        EXPECT_TRUE(pc.open());
        EXPECT_TRUE(plc.open());
        // The controller end only records what it reads; replies are written by hand through
        // answer().
        plc.onReceive(
            [this](const Bytes& b) { plcReceived.insert(plcReceived.end(), b.begin(), b.end()); });
        comm.setTimers(&commTimers);
        comm.setLink(&pc);
        // Each hook logs a tag in calls, so tests can compare the exact order of hook calls.
        comm.hooks.answer = [this](const FrameEvent& e) {
            calls.push_back("answer " + std::to_string(e.code()));
            answers.push_back(e.frame);
        };
        comm.hooks.resend = [this] { calls.push_back("resend"); };
        comm.hooks.abandon = [this] { calls.push_back("abandon"); };
        comm.hooks.sendFailed = [this](const std::string&) { calls.push_back("failed"); };
        comm.hooks.frameError = [this](int m) { calls.push_back("error " + std::to_string(m)); };
    }
    // One turn of the loop for both ends, until nothing moves.
    void turn() {
        // Each advance(0) runs what is due on one end. Four passes let a delivery that triggers
        // another write, such as a resend sent from a hook, also arrive and be reported.
        for (int i = 0; i < 4; ++i) {
            pcTimers.advance(0);
            plcTimers.advance(0);
        }
    }
    void answer(const Bytes& bytes) {
        plc.write(bytes);
        turn();
    }
};

TEST(Comunicacao, TheTimeOutStartsWhenTheLastByteHasGone) {
    Rig rig;
    // EnviaQuadro returns true once the write is accepted; the frame reaches the controller only
    // on the next turn.
    EXPECT_TRUE(rig.comm.EnviaQuadro(frameOf(1)));
    EXPECT_TRUE(rig.comm.awaitingAnswer());
    EXPECT_FALSE(rig.comm.timeOutRunning()); // still being written
    EXPECT_TRUE(rig.plcReceived.empty());    // never inside write
    rig.turn();
    EXPECT_EQ(rig.plcReceived, frameOf(1));
    // The time-out is started by the link's report that the write is done, not by EnviaQuadro
    // itself.
    EXPECT_TRUE(rig.comm.timeOutRunning());
    EXPECT_EQ(rig.comm.lastSent(), frameOf(1));
}

TEST(Comunicacao, FirstExpiryResendsOnceSecondAbandons) {
    Rig rig;
    rig.comm.hooks.resend = [&] {
        rig.calls.push_back("resend");
        rig.comm.EnviaQuadro(rig.comm.lastSent());
    };
    rig.comm.EnviaQuadro(frameOf(1));
    rig.turn();
    // The interval is 1000: advancing 999 fires nothing, and the next unit fires the first expiry.
    rig.commTimers.advance(999);
    EXPECT_TRUE(rig.calls.empty());
    rig.commTimers.advance(1);
    EXPECT_EQ(rig.calls, std::vector<std::string>{"resend"});
    // After the first expiry the tag is 1, which marks that one resend has been asked for.
    EXPECT_EQ(rig.comm.tag(), 1);
    rig.turn(); // the resend has gone: a full interval again
    rig.commTimers.advance(999);
    EXPECT_EQ(rig.calls.size(), 1u);
    rig.commTimers.advance(1);
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"resend", "abandon"}));
    EXPECT_FALSE(rig.comm.timeOutRunning());
    EXPECT_FALSE(rig.comm.awaitingAnswer());
    // After abandoning, no timer is left, so further time calls no hook.
    rig.commTimers.advance(5000);
    EXPECT_EQ(rig.calls.size(), 2u);
    // Two copies arrived: the original frame and the resend sent from the hook.
    EXPECT_EQ(rig.plcReceived.size(), 2 * frameOf(1).size());
}

TEST(Comunicacao, WithoutAResendTheNextExpiryAbandons) {
    Rig rig;
    rig.comm.EnviaQuadro(frameOf(1));
    rig.turn();
    // The default resend hook only logs, yet supervision keeps going after the first expiry, so
    // advancing 2000 covers both expiries.
    rig.commTimers.advance(2000);
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"resend", "abandon"}));
    // Abandoning clears the tag back to 0.
    EXPECT_EQ(rig.comm.tag(), 0);
}

TEST(Comunicacao, AValidFrameResetsTheTagAndStopsTheTimeOut) {
    Rig rig;
    rig.comm.EnviaQuadro(frameOf(1));
    rig.turn();
    rig.commTimers.advance(1000);
    EXPECT_EQ(rig.comm.tag(), 1);
    // The reply comes after one expiry; an accepted frame ends the exchange whatever the tag is.
    rig.answer(frameOf(2));
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"resend", "answer 2"}));
    EXPECT_EQ(rig.comm.tag(), 0);
    EXPECT_FALSE(rig.comm.timeOutRunning());
    EXPECT_EQ(rig.comm.lastAnswer(), frameOf(2));
    // The monitor logs each received frame once, and funcao shows the code as two digits.
    ASSERT_EQ(rig.comm.monitor.received.rows().size(), 1u);
    EXPECT_EQ(rig.comm.monitor.received.rows()[0].funcao, "02");
    // Only the first send is logged, because the logging resend hook sent nothing.
    EXPECT_EQ(rig.comm.monitor.sent.rows().size(), 1u);
}

TEST(Comunicacao, AnAnswerTheProcedureDoesNotTakeLeavesTheSupervisionRunning) {
    Rig rig;
    // accepts decides which answers end the exchange; answers it rejects still reach the answer
    // hook.
    rig.comm.hooks.accepts = [](const FrameEvent& e) { return e.code() == 2; };
    rig.comm.EnviaQuadro(frameOf(1));
    rig.turn();
    rig.commTimers.advance(1000);
    rig.answer(frameOf(5)); // handed over, not taken
    EXPECT_EQ(rig.comm.tag(), 1);
    EXPECT_TRUE(rig.comm.timeOutRunning());
    EXPECT_TRUE(rig.comm.awaitingAnswer());
    EXPECT_EQ(rig.comm.lastAnswer(), frameOf(5));
    rig.commTimers.advance(1000);
    // The untaken answer neither reset the tag nor stopped the timer, so the next expiry abandons.
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"resend", "answer 5", "abandon"}));

    rig.calls.clear();
    rig.comm.EnviaQuadro(frameOf(1));
    rig.turn();
    rig.answer(frameOf(5));
    // An untaken answer is followed by a taken one: only the second stops supervision, and 3000
    // later nothing fires.
    rig.answer(frameOf(2));
    EXPECT_EQ(rig.comm.tag(), 0);
    EXPECT_FALSE(rig.comm.timeOutRunning());
    rig.commTimers.advance(3000);
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"answer 5", "answer 2"}));
}

TEST(Comunicacao, AFailedOrImpossibleSendEndsTheExchangeAtOnce) {
    {
        Rig rig;
        // The write is accepted but reported as failed on delivery, so the failure comes on the
        // turn, not inside EnviaQuadro.
        rig.pc.failWrites = true;
        EXPECT_TRUE(rig.comm.EnviaQuadro(frameOf(1)));
        rig.turn();
        // A failed send ends the exchange: no time-out starts and no answer is awaited.
        EXPECT_EQ(rig.calls, std::vector<std::string>{"failed"});
        EXPECT_FALSE(rig.comm.timeOutRunning());
        EXPECT_FALSE(rig.comm.awaitingAnswer());
        rig.commTimers.advance(5000);
        EXPECT_EQ(rig.calls.size(), 1u);
    }
    {
        Rig rig;
        rig.pc.close();
        // A closed link refuses at once. EnviaQuadro returns false and calls sendFailed itself,
        // and nothing is logged as sent.
        EXPECT_FALSE(rig.comm.EnviaQuadro(frameOf(1)));
        EXPECT_EQ(rig.calls, std::vector<std::string>{"failed"});
        EXPECT_TRUE(rig.comm.monitor.sent.rows().empty()); // nothing went out
        EXPECT_FALSE(rig.comm.timeOutRunning());
    }
}

// A link whose write ends only when the test says so.
class HeldLink : public Link {
public:
    bool open() override { return true; }
    void close() override {}
    bool isOpen() const override { return true; }
    // Accepts every write and reports nothing; the test calls sent, failed and deliver itself,
    // which the using lines make public.
    bool write(const Bytes&) override { return true; }
    std::string lastError() const override { return {}; }
    using Link::deliver;
    using Link::failed;
    using Link::sent;
};

TEST(Comunicacao, AnOnSentAfterTheAnswerStartsNothing) {
    test::ManualTimers timers;
    HeldLink link;
    Comunicacao comm;
    comm.setTimers(&timers);
    comm.setLink(&link);
    int answers = 0;
    comm.hooks.answer = [&](const FrameEvent&) { ++answers; };
    comm.EnviaQuadro(frameOf(1));
    // The answer arrives before the write is reported done.
    link.deliver(frameOf(2));
    EXPECT_EQ(answers, 1);
    link.sent();
    // That late sent report must not start a time-out for an exchange that is already over.
    EXPECT_FALSE(comm.timeOutRunning());
    // Nor does the end of an older frame start the time-out of a newer one.
    comm.EnviaQuadro(frameOf(3));
    comm.EnviaQuadro(frameOf(3));
    // Two writes are pending, and the first sent report belongs to the older one.
    link.sent();
    EXPECT_FALSE(comm.timeOutRunning());
    link.sent();
    EXPECT_TRUE(comm.timeOutRunning());
    // A failure of an older write is not this frame's.
    int failures = 0;
    comm.hooks.sendFailed = [&](const std::string&) { ++failures; };
    comm.EnviaQuadro(frameOf(5));
    comm.EnviaQuadro(frameOf(5));
    // Two writes are pending again, so a failure reported for the first is ignored.
    link.failed("old");
    EXPECT_EQ(failures, 0);
    link.failed("this one");
    // Only the report that matches the latest write reaches sendFailed.
    EXPECT_EQ(failures, 1);
}

TEST(Comunicacao, ASendDiscardsEverythingReceivedBeforeIt) {
    Rig rig;
    std::vector<std::string> trace;
    rig.comm.hooks.trace = [&](const std::string& l) { trace.push_back(l); };
    rig.comm.EnviaQuadro(frameOf(1));
    rig.turn();
    // A duplicated answer: the first is taken, the second is half there when the next frame goes.
    const Bytes two = frameOf(2);
    // One chunk holds a whole frame 2 followed by the first 4 bytes of a second copy.
    Bytes chunk = two;
    chunk.insert(chunk.end(), two.begin(), two.begin() + 4);
    rig.answer(chunk);
    EXPECT_EQ(rig.calls, std::vector<std::string>{"answer 2"});
    // Sending clears what was received before, so the 4 leftover bytes are gone.
    rig.comm.EnviaQuadro(frameOf(3));
    rig.turn();
    rig.answer(Bytes(two.begin() + 4, two.end())); // the duplicate's rest
    rig.answer(frameOf(4));
    // The 5 leftover bytes of the duplicate are skipped, as the trace shows, and frame 4 is then
    // read cleanly.
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"answer 2", "answer 4"}));
    // Trace lines show frames in hex: > for each frame sent, < for each frame taken, and ! for
    // discarded bytes, with their count after a tab.
    EXPECT_EQ(trace, (std::vector<std::string>{"> 63 00 01 00 02 01 00 01 15",
                                               "< 63 00 01 00 02 02 00 02 15",
                                               "> 63 00 01 00 02 03 00 03 15", "! skipped\t5",
                                               "< 63 00 01 00 02 04 00 04 15"}));
}

TEST(Comunicacao, AFrameSentFromTheAnswerHookDropsTheRestOfTheChunk) {
    Rig rig;
    rig.comm.hooks.answer = [&](const FrameEvent& e) {
        rig.calls.push_back("answer " + std::to_string(e.code()));
        // Sending from within the answer hook ends the processing of the chunk that held the
        // answer.
        if (e.code() == 2) {
            rig.comm.EnviaQuadro(frameOf(3));
        }
    };
    rig.comm.EnviaQuadro(frameOf(1));
    rig.turn();
    Bytes both = frameOf(2);
    const Bytes late = frameOf(9);
    // Frame 9 rides in the same chunk after frame 2, and it is dropped unseen once frame 3 goes
    // out.
    both.insert(both.end(), late.begin(), late.end());
    rig.answer(both);
    EXPECT_EQ(rig.calls, std::vector<std::string>{"answer 2"});
    rig.answer(frameOf(4));
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"answer 2", "answer 4"}));
}

TEST(Comunicacao, ABoxOpenedFromTheReceivePathHoldsTheHandlersUntilItCloses) {
    Rig rig;
    std::vector<std::string> order;
    rig.comm.hooks.answer = [&](const FrameEvent& e) {
        order.push_back("answer " + std::to_string(e.code()));
    };
    rig.comm.hooks.resend = [&] { order.push_back("resend"); };
    // The hook acts like a modal box: the loop keeps turning inside it while the receive path is
    // held.
    rig.comm.hooks.frameError = [&](int m) {
        order.push_back("box " + std::to_string(m) + " opens");
        // While the box is up, the loop turns: the time-out falls due and the answer arrives.
        rig.commTimers.advance(1000);
        rig.plc.write(frameOf(2));
        rig.turn();
        order.push_back("box closes");
    };
    rig.comm.EnviaQuadro(frameOf(1));
    rig.turn();
    Bytes bad = frameOf(2);
    // Flipping one bit in the byte before the last spoils the frame, so it goes to frameError with
    // message 281 instead of to the answer hook.
    bad[bad.size() - 2] ^= 1;
    rig.answer(bad);
    // The answer is handled after the box; the expiry then finds nothing awaiting.
    EXPECT_EQ(order, (std::vector<std::string>{"box 281 opens", "box closes", "answer 2"}));
    // The held expiry ran after the answer was taken, so it neither resent nor abandoned, and the
    // tag is 0.
    EXPECT_EQ(rig.comm.tag(), 0);
}

TEST(Comunicacao, AHoldFromOutsideDefersTheExpiryToo) {
    Rig rig;
    rig.comm.EnviaQuadro(frameOf(1));
    rig.turn();
    {
        // Hold defers the time-out handlers while it lives; an expiry that falls due inside its
        // scope runs when the Hold is destroyed.
        Comunicacao::Hold hold(rig.comm);
        rig.commTimers.advance(1000);
        EXPECT_TRUE(rig.calls.empty());
    }
    EXPECT_EQ(rig.calls, std::vector<std::string>{"resend"});
}

TEST(Comunicacao, SendingTheHeaderFrameWritesTheHeaderLines) {
    Rig rig;
    test::FixedClock clock;
    // The clock supplies the time line, while the date line comes from the header.
    clock.time = DateTime{2026, 12, 12, 9, 8, 7, 6};
    rig.comm.clock = &clock;
    // A code-39 send with no current header writes no header lines.
    rig.comm.EnviaQuadro(frameOf(39, Bytes(64, 0)));
    EXPECT_TRUE(rig.comm.monitor.headerLines.empty()); // no current header yet
    TCabecalho h;
    h.day = 3;
    h.month = 4;
    h.year = 2025;
    h.programSize = 10;
    rig.comm.header = h;
    rig.comm.EnviaQuadro(frameOf(1));
    EXPECT_TRUE(rig.comm.monitor.headerLines.empty()); // not a header frame
    // Once header is set, a code-39 send writes 13 lines built from the header and the clock.
    rig.comm.EnviaQuadro(frameOf(39, Bytes(64, 0)));
    ASSERT_EQ(rig.comm.monitor.headerLines.size(), 13u);
    EXPECT_EQ(rig.comm.monitor.headerLines[0], "Data     : 03/04/2025");
    EXPECT_EQ(rig.comm.monitor.headerLines[1], "Tempo    : 09:08:07");
    EXPECT_EQ(rig.comm.monitor.headerLines[11], "In.IHM  .: 4106");
}

TEST(InProcessLink, DeliversOnTheNextTurnInOrderAndReportsEachWrite) {
    test::ManualTimers ta, tb;
    InProcessLink a(ta), b(tb);
    a.connectTo(b);
    // write on a link that is not open returns false.
    EXPECT_FALSE(a.write({1})); // closed
    ASSERT_TRUE(a.open());
    ASSERT_TRUE(b.open());
    Bytes got;
    int sent = 0;
    b.onReceive([&](const Bytes& x) { got.insert(got.end(), x.begin(), x.end()); });
    a.onSent([&] { ++sent; });
    EXPECT_TRUE(a.write({1, 2}));
    EXPECT_TRUE(a.write({3}));
    // Writes are queued, not delivered inside write.
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(sent, 0);
    // One advance on the writer's timers delivers both writes in order and reports each one, so
    // sent becomes 2.
    ta.advance(0);
    EXPECT_EQ(got, (Bytes{1, 2, 3}));
    EXPECT_EQ(sent, 2);
    // failOpen makes the next open fail and leaves a message in lastError.
    a.failOpen = true;
    a.close();
    EXPECT_FALSE(a.open());
    EXPECT_FALSE(a.lastError().empty());
}

} // namespace
} // namespace velmora::comm

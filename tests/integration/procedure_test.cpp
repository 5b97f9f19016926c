// The communication mode and the procedure in progress against the virtual controller: connect,
// a two-step procedure (header read, then run) that resends on the first time-out, one that
// waits, and every fault of the controller on each of its answers.
#include "plcsim/virtual_controller.h"

#include "core/comm/frame.h"
#include "core/comm/in_process_link.h"
#include "core/comm/procedimento.h"

#include "support/manual_timers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::plcsim {
namespace {

using comm::EstadoLink;
using comm::FrameEvent;
using comm::Modo;

// Reads the header (35 -> 36 of length 65), then runs (17 -> 18).
class ReadThenRun final : public comm::Procedimento {
public:
    // finished points into the bench, which reads it after the link has dropped the procedure.
    explicit ReadThenRun(bool resend, int* finished) : resend_(resend), finished_(finished) {}
    Modo modo() const override { return Modo::Run; }
    bool aceita(const FrameEvent& e) const override {
        // At step 1 only a 36 of 72 bytes, one carrying 64 data bytes, is taken, so a short 36 is
        // not accepted; after that only an 18 is.
        return step_ == 1 ? e.code() == 36 && e.frame.size() == 72 : e.code() == 18;
    }
    void avanca(const FrameEvent&, comm::ControleLink& link) override {
        // The header answer moves past step 1 and sends run; the value 4 matters only as being not
        // 1.
        if (step_ == 1) {
            step_ = 4;
            link.envia(*comm::MontaQuadro(17));
            return;
        }
        // The run answer counts one finish and ends the procedure through the link.
        ++*finished_;
        link.termina();
    }
    // Whether the link resends the unanswered frame on the first time-out or only waits.
    bool reenvia() const override { return resend_; }
    void abandona() override { ++abandoned; }
    int abandoned = 0;

private:
    bool resend_;
    int* finished_;
    int step_ = 1;
};

struct Bench {
    test::ManualTimers commTimers, pcTimers, plcTimers, simTimers;
    comm::InProcessLink pc{pcTimers}, plc{plcTimers};
    comm::Comunicacao comm;
    VirtualController sim{plc, simTimers};
    // ControleLink runs connecting and procedures on top of comm.
    comm::ControleLink link{comm};
    std::vector<int> boxes;
    std::vector<std::string> received; // frames the controller took in, by code
    int finished = 0;

    Bench() {
        pc.connectTo(plc);
        EXPECT_TRUE(pc.open());
        EXPECT_TRUE(plc.open());
        comm.setTimers(&commTimers);
        comm.setLink(&pc);
        // The message numbers the link reports, kept in order.
        link.erro = [this](int m) { boxes.push_back(m); };
        sim.trace = [this](const std::string& l) {
            // Keeps the code of each frame the controller takes in: after "< " each byte takes
            // three characters, so characters 17 and 18 are the sixth byte, the code (01 for
            // connect, 23 for 35, 11 for 17).
            if (l.rfind("< ", 0) == 0 && l.size() > 18) {
                received.push_back(l.substr(17, 2));
            }
        };
    }
    // Simulated time passing for every end, 10 ms at a time.
    void wait(int ms) {
        // t runs from 0 to ms inclusive, so wait(50) is six steps, 60 ms; in each, four zero-time
        // rounds pass pending bytes, then every clock moves 10 ms.
        for (int t = 0; t <= ms; t += 10) {
            for (int i = 0; i < 4; ++i) {
                pcTimers.advance(0);
                plcTimers.advance(0);
                simTimers.advance(0);
            }
            commTimers.advance(10);
            pcTimers.advance(10);
            plcTimers.advance(10);
            simTimers.advance(10);
        }
    }
    void connect() {
        ASSERT_TRUE(link.conecta());
        // The connect frame is sent and answered within these steps.
        wait(50);
        ASSERT_EQ(link.estado(), EstadoLink::Conectado);
        // The connect frame is dropped from received so tests see only their own frames.
        received.clear();
    }
};

TEST(ControleLink, ConnectOnceAnswerTwoGoesOnline) {
    Bench b;
    EXPECT_FALSE(b.link.online());
    ASSERT_TRUE(b.link.conecta());
    EXPECT_EQ(b.link.estado(), EstadoLink::Conectando);
    b.wait(50);
    EXPECT_EQ(b.link.estado(), EstadoLink::Conectado);
    EXPECT_TRUE(b.link.online());
    EXPECT_FALSE(b.link.conecta()); // already connected: nothing sent
    // Three more seconds bring no other frame: once connected, nothing is sent unasked.
    b.wait(3000);
    EXPECT_EQ(b.received, (std::vector<std::string>{"01"}));
    EXPECT_TRUE(b.boxes.empty());
}

TEST(ControleLink, ASilentConnectWaitsThenEndsNotConnected) {
    Bench b;
    // Count 0 here makes every occurrence of 1 silent, the second connect included.
    b.sim.addFault(*parseFault("silence:1*0"));
    ASSERT_TRUE(b.link.conecta());
    // After 1.5 s the first connect is still waiting, with no resend.
    b.wait(1500);
    EXPECT_EQ(b.received, (std::vector<std::string>{"01"})); // connect waits, no resend
    EXPECT_TRUE(b.link.conecta());                           // connecting again sends 1 again
    // The second connect also goes unanswered and ends with the no-answer message, not connected
    // and idle.
    b.wait(2100);
    EXPECT_EQ(b.received, (std::vector<std::string>{"01", "01"}));
    EXPECT_EQ(b.boxes, (std::vector<int>{comm::kMsgNoAnswer}));
    EXPECT_EQ(b.link.estado(), EstadoLink::NaoConectado);
    EXPECT_EQ(b.link.modo(), Modo::Ocioso);
}

TEST(ControleLink, AConnectAnswerOfAnotherCodeIsNotTaken) {
    Bench b;
    // An answer of the wrong code to 1 counts as none: the same no-answer end.
    b.sim.addFault(*parseFault("wrong-code:1*0"));
    ASSERT_TRUE(b.link.conecta());
    b.wait(2100);
    EXPECT_EQ(b.link.estado(), EstadoLink::NaoConectado);
    EXPECT_FALSE(b.link.online());
    EXPECT_EQ(b.boxes, (std::vector<int>{comm::kMsgNoAnswer}));
}

TEST(ControleLink, OnlyInIdleAProcedureStarts) {
    Bench b;
    b.connect();
    auto p = std::make_unique<ReadThenRun>(true, &b.finished);
    // inicia takes the procedure and sends its first frame; while one is in progress a second is
    // refused.
    ASSERT_TRUE(b.link.inicia(std::move(p), *comm::MontaQuadro(35)));
    EXPECT_EQ(b.link.modo(), Modo::Run);
    EXPECT_FALSE(
        b.link.inicia(std::make_unique<ReadThenRun>(true, &b.finished), *comm::MontaQuadro(35)));
    b.wait(100);
    EXPECT_EQ(b.finished, 1);
    EXPECT_EQ(b.link.modo(), Modo::Ocioso);
    EXPECT_EQ(b.link.estado(), EstadoLink::Conectado);
    EXPECT_TRUE(b.sim.state().running);
    // The frames taken in, in hex: 35 and 17.
    EXPECT_EQ(b.received, (std::vector<std::string>{"23", "11"}));
}

TEST(ControleLink, AFailedSendEndsTheProcedureAtOnce) {
    Bench b;
    b.connect();
    // The pc end fails every write, so the procedure's first frame cannot go out.
    b.pc.failWrites = true;
    auto p = std::make_unique<ReadThenRun>(true, &b.finished);
    b.link.inicia(std::move(p), *comm::MontaQuadro(35));
    b.wait(50);
    EXPECT_EQ(b.boxes, (std::vector<int>{comm::kMsgSendFailed}));
    EXPECT_EQ(b.link.modo(), Modo::Ocioso);
    EXPECT_EQ(b.link.estado(), EstadoLink::NaoConectado);
    EXPECT_FALSE(b.link.online());
}

// Every fault on each answer: idle within 3 s after it; success exactly when the controller
// runs; a failure says 267 and leaves the link not connected and offline.
TEST(ControleLink, EveryFaultOnEachAnswer) {
    const char* kinds[] = {"silence", "lost-answer", "bad-checksum", "bad-end",  "wrong-code",
                           "chunks",  "garbage",     "twice",        "oversize", "late"};
    for (const char* kind : kinds) {
        for (const char* command : {"35", "17"}) {
            for (const char* count : {"1", "0"}) {
                for (const bool resend : {true, false}) {
                    // For example silence:35*1 faults only the first header request, silence:17*0
                    // every run request.
                    const std::string fault = std::string(kind) + ":" + command + "*" + count;
                    SCOPED_TRACE(fault + (resend ? " resend" : " wait"));
                    Bench b;
                    b.sim.addFault(*parseFault(fault));
                    b.connect();
                    auto p = std::make_unique<ReadThenRun>(resend, &b.finished);
                    auto* proc = p.get();
                    ASSERT_TRUE(b.link.inicia(std::move(p), *comm::MontaQuadro(35)));
                    // 3.1 s is past both time-outs, so every procedure has ended by now.
                    b.wait(3100);
                    EXPECT_EQ(b.link.modo(), Modo::Ocioso);
                    EXPECT_EQ(b.link.procedimento(), nullptr);
                    if (b.finished == 1) {
                        EXPECT_TRUE(b.sim.state().running);
                        EXPECT_TRUE(b.boxes.empty());
                        EXPECT_EQ(b.link.estado(), EstadoLink::Conectado);
                        EXPECT_TRUE(b.link.online());
                    } else {
                        EXPECT_EQ(b.finished, 0);
                        EXPECT_EQ(b.boxes, (std::vector<int>{comm::kMsgNoAnswer}));
                        EXPECT_EQ(b.link.estado(), EstadoLink::NaoConectado);
                        EXPECT_FALSE(b.link.online());
                        (void)proc;
                    }
                    // Faults that only delay or wrap the answer never stop the procedure.
                    const std::string k = kind;
                    // These only delay, split, repeat or surround the answer, so it is still
                    // taken.
                    const bool harmless = k == "chunks" || k == "garbage" || k == "twice" ||
                                          k == "oversize" || k == "late";
                    // With count 1 the resend meets an unfaulted occurrence, so a resending
                    // procedure finishes.
                    if (harmless || (resend && std::string(count) == "1")) {
                        EXPECT_EQ(b.finished, 1);
                    }
                    // With count 0 every occurrence is hit and no answer is ever taken.
                    if (!harmless && std::string(count) == "0") {
                        EXPECT_EQ(b.finished, 0);
                    }
                }
            }
        }
    }
}

TEST(ControleLink, ResendIsTheUnansweredFrameByteForByte) {
    Bench b;
    // Only the first 17 is silent, so its resend is answered.
    b.sim.addFault(*parseFault("silence:17"));
    b.connect();
    std::vector<std::string> wire;
    b.comm.hooks.trace = [&](const std::string& l) {
        if (l.rfind("> ", 0) == 0) {
            wire.push_back(l);
        }
    };
    ASSERT_TRUE(
        b.link.inicia(std::make_unique<ReadThenRun>(true, &b.finished), *comm::MontaQuadro(35)));
    // Long enough for the first time-out, the resend and its answer.
    b.wait(1500);
    EXPECT_EQ(b.finished, 1);
    const std::string run = "> " + comm::hexPairs(*comm::MontaQuadro(17));
    // On the wire: the header request, the run request, then the same run request again.
    EXPECT_EQ(wire,
              (std::vector<std::string>{"> " + comm::hexPairs(*comm::MontaQuadro(35)), run, run}));
}

} // namespace
} // namespace velmora::plcsim

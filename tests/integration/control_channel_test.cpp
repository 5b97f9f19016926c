// The virtual controller's control channel, without a socket: a downloaded program driven by
// text commands, each answered with one line, and every refusal answered "error" and why.
#include "plcsim/control_channel.h"

#include "transfer_bench.h"

#include "core/comm/download_preparation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

class FixedDate final : public Clock {
public:
    DateTime now() const override { return {2026, 12, 13, 2, 0, 0}; }
};

// A controller holding the sample project (a series rung %I0.4 AND NOT %I0.5 to %Q0.2, a
// parallel rung %I0.6 OR %I0.7 to %Q0.3), fed the download's frames.
struct Controller {
    ManualTimers timers;
    comm::InProcessLink link{timers};
    plcsim::VirtualController sim{link, timers};
    MemoryMap map = shippedMap();
    plcsim::ControlChannel channel{sim.machine};

    Controller() {
        sim.values.setMap(map);
        SampleProject sample(false);
        FixedDate date;
        const auto image = comm::PreparaDownload(sample.project, {nullptr, map, date});
        EXPECT_TRUE(image.sendable());
        for (const auto& f : image.frames) {
            comm::FrameEvent e;
            e.frame = f.frame;
            EXPECT_TRUE(sim.answerTo(e));
        }
    }
};

struct Exchange {
    std::string command;
    std::optional<std::string> answer;
};

TEST(ControlChannel, DrivesInputsReadsOutputsAndMovesTime) {
    Controller c;
    const std::vector<Exchange> session = {
        {"status", "Stop 0 0"},
        {"step 1", "error the controller is in Stop"},
        {"run", "ok"},
        {"set %I0.4 1", "ok"},
        {"get %Q0.2", "0"}, // no scan yet
        {"step 1", "ok 10 1"},
        {"get %Q0.2", "1"},
        {"set\t%I0.5  1\r", "ok"}, // tabs, runs of blanks and a CR line end
        {"step 2", "ok 30 3"},
        {"get %Q0.2", "0"},
        {"set %I0.7 1", "ok"},
        {"advance 25", "ok 55 6"}, // two scans of 10 ms and one of 5
        {"get %Q0.3", "1"},
        {"set %MW10 275", "ok"},
        {"get %MW10", "275"},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"stop", "ok"},
        {"status", "Stop 55 6"},
        {"advance 10", "error the controller is in Stop"},
        {"get %Q0.3", "1"}, // the memory keeps its values
        {"run", "ok"},
        {"status", "Run 0 0"},
    };
    for (const auto& [command, answer] : session) {
        EXPECT_EQ(c.channel.answer(command), answer) << command;
    }
}

TEST(ControlChannel, RefusalsSayWhy) {
    Controller c;
    ASSERT_EQ(c.channel.answer("run"), "ok");
    const std::vector<Exchange> refusals = {
        {"set %I0.4", "error usage: set OPERAND VALUE"},
        {"set %I0.4 1 2", "error usage: set OPERAND VALUE"},
        {"set %I0.4 one", "error not a number: one"},
        {"set %I0.4 1.5", "error not a number: 1.5"},
        {"set %X9 1", "error no address for %X9"},
        {"get", "error usage: get OPERAND"},
        {"get %Q99.99", "error no address for %Q99.99"},
        {"step", "error usage: step N"},
        {"step 0", "error not a number from 1 to 1000000: 0"},
        {"step 1000001", "error not a number from 1 to 1000000: 1000001"},
        {"advance -5", "error not a number from 1 to 86400000: -5"},
        {"advance 1s", "error not a number from 1 to 86400000: 1s"},
        {"run now", "error usage: run"},
        {"stop 1", "error usage: stop"},
        {"jump 3", "error unknown command: jump"},
    };
    for (const auto& [command, answer] : refusals) {
        EXPECT_EQ(c.channel.answer(command), answer) << command;
    }
    EXPECT_EQ(c.channel.answer("status"), "Run 0 0"); // nothing moved
}

TEST(ControlChannel, ARunThatIsRefusedSaysWhyAndStaysInStop) {
    Controller c;
    // A code line of no instruction.
    comm::FrameEvent e;
    e.frame = *comm::MontaQuadro(5);
    ASSERT_TRUE(c.sim.answerTo(e));
    e.frame = *comm::MontaQuadro(7, Bytes{0xEE, 0xEE, 0xEE});
    ASSERT_TRUE(c.sim.answerTo(e));
    const auto answer = c.channel.answer("run");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->rfind("error run refused: message 85", 0), 0u) << *answer;
    EXPECT_EQ(c.channel.answer("status"), "Stop 0 0");
}

} // namespace
} // namespace velmora::test

// The read-back's requests and the reading of its answers.
#include "core/comm/timers_readback.h"

#include "core/comm/frame.h"
#include "core/comm/monitoring.h"
#include "core/comm/values_request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::comm {
namespace {

// Bases from 0x1000 and presets from 0x2000, the addresses that the requests below ask for.
MemoryMap mapForTimers() {
    MemoryMap map;
    map[MapKey::ADDTIMERBASE] = 0x1000;
    map[MapKey::ADDTIMERPRESET] = 0x2000;
    return map;
}

// Puts count TON cells in logic 1, ten per row. Timer i + 1 goes to column 2 × (i % 10) + 1 and
// row 2 × (i / 10), so %T13 sits at column 5, row 2. Each has preset 10 and field 3 = 1.
ladder::TPrograma timers(int count) {
    ladder::TPrograma p;
    for (int i = 0; i < count; ++i) {
        p.logic(1)
            .cell(2 * (i % 10) + 1, 2 * (i / 10))
            .set("TON1001000#%T" + std::to_string(i + 1) + "#10#1#1");
    }
    return p;
}

// Three timers fit one exchange and one frame of 20 bytes. Byte 4 is 13: one command byte plus six
// two-byte addresses. The addresses go low byte first, base before preset for each timer: 0x1001,
// 0x2002, 0x1002, 0x2004, 0x1003, 0x2006.
TEST(TimersReadBack, ThreeTimersAskSixAddressesBaseBeforePreset) {
    const MemoryMap map = mapForTimers();
    TimerWindow w;
    w.ativa(timers(3), 0, {});
    const auto trocas = trocasTemporizadores(w.timers(), map);
    ASSERT_EQ(trocas.size(), 1u);
    Monitoring watch(map);
    registraTroca(watch, trocas[0]);
    const auto frames = watch.EnviaObservados();
    ASSERT_EQ(frames.size(), 1u);
    const Bytes& f = frames[0];
    ASSERT_EQ(f.size(), 3u + 2u + 13u + 2u);
    EXPECT_EQ(f[3], 0);
    EXPECT_EQ(f[4], 13); // length: the code and six addresses
    EXPECT_EQ(f[5], kCmdLeValores);
    const std::vector<std::uint8_t> addresses(f.begin() + 6, f.begin() + 18);
    EXPECT_EQ(addresses, (std::vector<std::uint8_t>{0x01, 0x10, 0x02, 0x20, 0x02, 0x10, 0x04, 0x20,
                                                    0x03, 0x10, 0x06, 0x20}));
}

// An exchange holds at most 15 timers, so 31 timers give exchanges of 15, 15 and 1. No timers give
// no exchange. Row numbers run on from one exchange to the next.
TEST(TimersReadBack, MoreThanFifteenTimersGoInExchangesInTableOrder) {
    struct Case {
        int timers;
        std::vector<std::size_t> sizes;
    };
    const std::vector<Case> cases = {{0, {}},       {1, {1}},      {15, {15}},
                                     {16, {15, 1}}, {20, {15, 5}}, {31, {15, 15, 1}}};
    for (const auto& c : cases) {
        TimerWindow w;
        w.ativa(timers(c.timers), 0, {});
        const auto trocas = trocasTemporizadores(w.timers(), mapForTimers());
        std::vector<std::size_t> sizes;
        int row = 0;
        for (const auto& t : trocas) {
            sizes.push_back(t.size());
            for (const auto& p : t) {
                EXPECT_EQ(p.row, row++);
            }
        }
        EXPECT_EQ(sizes, c.sizes) << c.timers;
    }
}

struct AnswerCase {
    const char* name;
    std::uint8_t code;
    std::vector<std::uint8_t> data;
    bool accepted;
    std::vector<std::string> presets; // after the answer
    std::vector<std::string> bases;
};

// Two timers, each with preset 10 at 0.1s. A command 34 answer of exactly 8 bytes is read as a
// 16-bit base and preset per timer, low byte first, in the order asked: 0x0003 gives 0.001s,
// 0x03E8 gives 1000, 0x0000 gives 1s and 0xFFFF gives 65535. A base code above 3 leaves the base
// as it was, but its preset is still written. Any other length or command changes nothing and
// marks no row.
TEST(TimersReadBack, OnlyAnAnswer34OfFourBytesPerTimerIsRead) {
    const std::vector<AnswerCase> cases = {
        {"good",
         34,
         {0x03, 0x00, 0xE8, 0x03, 0x00, 0x02, 0xFF, 0xFF},
         true,
         {"1000", "65535"},
         {"0.001s", "1s"}},
        {"unknown base keeps the cell",
         34,
         {0x07, 0x00, 0x05, 0x00, 0x01, 0x00, 0x06, 0x00},
         true,
         {"5", "6"},
         {"0.1s", "0.1s"}},
        {"short", 34, {0x03, 0x00, 0xE8, 0x03, 0x00, 0x02}, false, {"10", "10"}, {"0.1s", "0.1s"}},
        {"long", 34, std::vector<std::uint8_t>(10, 0), false, {"10", "10"}, {"0.1s", "0.1s"}},
        {"wrong code",
         36,
         {0x03, 0x00, 0xE8, 0x03, 0x00, 0x02, 0xFF, 0xFF},
         false,
         {"10", "10"},
         {"0.1s", "0.1s"}},
        {"empty", 34, {}, false, {"10", "10"}, {"0.1s", "0.1s"}},
    };
    for (const auto& c : cases) {
        ladder::TPrograma p;
        p.logic(1).cell(1, 0).set("TON1001000#%T1#10#2#1");
        p.logic(1).cell(3, 0).set("TON1001000#%T2#10#2#1");
        TimerWindow w;
        w.ativa(p, 0, {});
        const auto trocas = trocasTemporizadores(w.timers(), mapForTimers());
        ASSERT_EQ(trocas.size(), 1u);
        const std::vector<std::uint16_t> asked{0x1001, 0x2002, 0x1002, 0x2004};
        EXPECT_EQ(DecodificaTemporizadores(c.code, c.data, asked, trocas[0], w), c.accepted)
            << c.name;
        EXPECT_EQ((std::vector<std::string>{w.timers().rows[0].preset, w.timers().rows[1].preset}),
                  c.presets)
            << c.name;
        EXPECT_EQ((std::vector<std::string>{w.timers().rows[0].base, w.timers().rows[1].base}),
                  c.bases)
            << c.name;
        EXPECT_EQ(w.changedRows().size(), c.accepted ? 2u : 0u) << c.name;
    }
}

} // namespace
} // namespace velmora::comm

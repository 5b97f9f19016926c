// Timers and counters through the whole chain: generated rungs of a network feeding a timer or
// a counter are compiled, downloaded frame by frame into a fresh virtual controller and run on
// hand-driven time. A model of each block, written from the controller's semantics and fed
// the network's value scan by scan, says when the output must rise and fall and what the
// count must be; the machine must agree at every scan.
//
// Time in the model is the machine's own: `now()` after the scan. A timer's preset and base
// reach the controller as the download's preset frames, so they are the cell's own fields.

#include "running_program.h"

#include "support/ladder_networks.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <sstream>

namespace velmora::test {
namespace {

using compiler::test::LogicBuilder;

// The milliseconds of one unit of the base written in a timer cell's third field.
int baseMs(int field) {
    static constexpr std::array<int, 5> ms = {0, 1000, 100, 10, 1};
    return ms.at(static_cast<std::size_t>(field));
}

// What a timer's output is at each scan, from its input's value in that scan.
struct TimerModel {
    std::string kind; // TON, TOF, TPP
    std::int64_t duration = 0;
    bool lastIn = false;
    bool timing = false; // TOF: the delay runs; TPP: the pulse runs
    std::int64_t since = 0;

    std::int64_t unit = 1;
    std::int64_t value = 0; // %Tn.V: whole units of the time run, at most the preset
    bool pulsed = false;    // TOF: the input fell once; TPP: a pulse ran

    bool scan(std::int64_t now, bool in) {
        bool q = false;
        const std::int64_t full = duration / unit;
        auto run = [&] { return std::min(now - since, duration) / unit; };
        if (kind == "TON") {
            if (in && !lastIn) {
                since = now;
            }
            q = in && now - since >= duration;
            value = in ? run() : 0;
        } else if (kind == "TOF") {
            if (!in && lastIn) {
                timing = true;
                pulsed = true;
                since = now;
            }
            if (in) {
                timing = false;
            }
            // The value stays at the preset after the delay, until the input comes back.
            value = in || !pulsed ? 0 : run();
            timing = timing && now - since < duration;
            q = in || timing;
        } else {
            // The input is sampled once a scan, so a rise seen in the scan whose time ends
            // the pulse happened while the pulse still ran: it is ignored like any other.
            if (in && !lastIn && !timing) {
                timing = true;
                since = now;
            }
            const bool ran = timing;
            timing = timing && now - since < duration;
            q = timing;
            pulsed = pulsed || ran;
            // The value stays at the preset while the input stays on after the pulse, and is
            // 0 once input and output are both 0.
            value = q || (ran && in) ? run() : in && pulsed ? full : 0;
        }
        lastIn = in;
        return q;
    }
};

void setInputs(plcsim::ScanMachine& m, int inputs, unsigned bits) {
    for (int i = 0; i < inputs; ++i) {
        ASSERT_TRUE(m.set(inputName(i), (bits >> i) & 1u)) << inputName(i);
    }
}

struct TimerCase {
    const char* kind;
    int base; // the cell's field: 1 s, 0.1 s, 0.01 s, 0.001 s
};

class TimerOracle : public ::testing::TestWithParam<TimerCase> {};

// Rungs of a generated network, a timer of a random preset and the coil: the input is held at
// random combinations for random times around the preset, and the coil must follow the
// timer's model at every scan.
TEST_P(TimerOracle, OutputRisesAndFallsAtTheSimulatedTimes) {
    const auto& c = GetParam();
    std::mt19937 rng(static_cast<unsigned>(c.base * 131 + c.kind[2]));
    const int unit = baseMs(c.base);
    // Ten scans a unit for the coarse bases, one a millisecond for the finest.
    const int period = unit >= 10 ? unit / 10 : 1;
    int compared = 0;
    int rises = 0;
    int falls = 0;
    for (int attempt = 0; compared < 8 && attempt < 200; ++attempt) {
        const int inputs = 2 + static_cast<int>(rng() % 3);
        const auto before = generate(rng, static_cast<int>(rng() % 3), inputs);
        LogicBuilder b;
        const Size s = layout(*before, b, 0, 0);
        if (s.w > 5 || s.h > 8) {
            continue;
        }
        const int preset = 1 + static_cast<int>(rng() % (unit == 1 ? 30 : 5));
        b.vertical(s.w, 0, c.kind, {"%T4", std::to_string(preset), std::to_string(c.base), "1"});
        b.wires(s.w + 1, 8, 0).coil(0, "%Q0.0");
        auto project = projectOf({b.logic});
        RunningProgram program;
        ASSERT_EQ(program.load(project), "") << gridText(b.logic);
        auto& m = program.machine();
        m.setPeriod(period);
        TimerModel model{c.kind, static_cast<std::int64_t>(preset) * unit};
        model.unit = unit;
        bool last = false;
        std::ostringstream history;
        for (int segment = 0; segment < 16; ++segment) {
            const unsigned bits = static_cast<unsigned>(rng()) & ((1u << inputs) - 1u);
            const bool in = evaluate(*before, Inputs{bits});
            const std::int64_t hold = model.duration * (1 + rng() % 20) / 10;
            const int scans = static_cast<int>(std::max<std::int64_t>(1, hold / period));
            history << "[" << m.now() << " ms: input " << in << " for " << scans << " scans] ";
            setInputs(m, inputs, bits);
            for (int k = 0; k < scans; ++k) {
                m.step(1);
                const bool expected = model.scan(m.now(), in);
                const bool got = m.get("%Q0.0").value_or(-1) != 0;
                ASSERT_EQ(m.get("%T4.V"), model.value)
                    << c.kind << " value, preset " << preset << " x " << unit << " ms, at "
                    << m.now() << " ms\n"
                    << history.str();
                ASSERT_EQ(got, expected) << c.kind << " preset " << preset << " x " << unit
                                         << " ms, at " << m.now() << " ms\n"
                                         << history.str() << "\n"
                                         << gridText(b.logic) << linesText(program.image.codeLines);
                rises += expected && !last ? 1 : 0;
                falls += !expected && last ? 1 : 0;
                last = expected;
            }
        }
        ++compared;
    }
    EXPECT_EQ(compared, 8);
    EXPECT_GE(rises, 8);
    EXPECT_GE(falls, 8);
}

INSTANTIATE_TEST_SUITE_P(
    KindsAndBases, TimerOracle,
    ::testing::Values(TimerCase{"TON", 1}, TimerCase{"TON", 2}, TimerCase{"TON", 3},
                      TimerCase{"TON", 4}, TimerCase{"TOF", 1}, TimerCase{"TOF", 2},
                      TimerCase{"TOF", 3}, TimerCase{"TOF", 4}, TimerCase{"TPP", 1},
                      TimerCase{"TPP", 2}, TimerCase{"TPP", 3}, TimerCase{"TPP", 4}),
    [](const auto& info) {
        return std::string(info.param.kind) + "_base" + std::to_string(info.param.base);
    });

// What a counter holds at each scan, from its inputs' values in that scan: reset (or set, the
// preset loaded) wins over counting; each rising edge of the up or down input counts one;
// the count stays within 0 ... 65535 and a count past either end raises the overflow flag
// until the next reset or set. Q is the count at or past the preset (an up-down counter too),
// a down counter's Q its count at zero; D is the count at zero and F the overflow.
struct CounterModel {
    std::int64_t preset = 0;
    std::int64_t value = 0;
    bool overflow = false;
    bool lastUp = false, lastDown = false;

    void scan(bool up, bool down, bool reset, bool load) {
        if (reset) {
            value = 0;
            overflow = false;
        } else if (load) {
            value = preset;
            overflow = false;
        } else {
            if (up && !lastUp) {
                overflow = overflow || value == 0xFFFF;
                value = std::min<std::int64_t>(value + 1, 0xFFFF);
            }
            if (down && !lastDown) {
                overflow = overflow || value == 0;
                value = std::max<std::int64_t>(value - 1, 0);
            }
        }
        lastUp = up;
        lastDown = down;
    }
};

// A counter input drawn on one row: one to `most` contacts in series.
std::unique_ptr<Node> seriesRow(std::mt19937& rng, int inputs, int most) {
    auto row = std::make_unique<Node>();
    row->kind = Node::Series;
    const int contacts = 1 + static_cast<int>(rng() % static_cast<unsigned>(most));
    for (int i = 0; i < contacts; ++i) {
        row->parts.push_back(generate(rng, 0, inputs));
    }
    return row;
}

struct CounterCase {
    const char* kind; // CUP, CDO, CUD
};

class CounterOracle : public ::testing::TestWithParam<CounterCase> {};

// Rungs of generated networks into each input of a counter and coils on its outputs; the
// inputs change at random every one or two scans. The count (%Cn.V) and every output must
// follow the counter's model at every scan.
TEST_P(CounterOracle, CountsAndOutputsFollowTheInputs) {
    const std::string kind = GetParam().kind;
    std::mt19937 rng(static_cast<unsigned>(kind[1] * 977 + kind[2]));
    const int rows = kind == "CUD" ? 4 : 2;
    int compared = 0;
    int qRises = 0;
    int overflows = 0;
    int resets = 0;
    for (int attempt = 0; compared < 25 && attempt < 2000; ++attempt) {
        const int inputs = 3 + static_cast<int>(rng() % 3);
        // One row each, except the second input of an up or down counter: a whole network
        // below the first row.
        std::vector<std::unique_ptr<Node>> drawn;
        LogicBuilder b;
        Size first = layout(*(drawn.emplace_back(seriesRow(rng, inputs, 3))), b, 0, 0);
        int width = first.w;
        bool fits = true;
        for (int r = 1; r < rows && fits; ++r) {
            drawn.push_back(rows == 2 ? generate(rng, static_cast<int>(rng() % 3), inputs)
                                      : seriesRow(rng, inputs, 2));
            const Size s = layout(*drawn.back(), b, 0, r);
            fits = s.w <= width && r + s.h <= 8 && (rows == 2 || s.h == 1);
            // The rows meet the counter on their own row: wires fill the gap.
            if (fits && s.w < width) {
                b.wires(s.w, width - 1, r);
            }
        }
        if (!fits || width > 6) {
            continue;
        }
        const std::int64_t preset = 1 + rng() % 6;
        b.vertical(width, 0, kind, {"%C2", std::to_string(preset)}, rows);
        const int outputs = kind == "CUD" ? 3 : 1;
        for (int r = 0; r < outputs; ++r) {
            b.wires(width + 1, 8, r).coil(r, coilName(r));
        }
        auto project = projectOf({b.logic});
        RunningProgram program;
        ASSERT_EQ(program.load(project), "") << gridText(b.logic);
        auto& m = program.machine();
        CounterModel model{preset};
        std::ostringstream history;
        bool lastQ = false;
        for (int step = 0; step < 80; ++step) {
            const unsigned bits = static_cast<unsigned>(rng()) & ((1u << inputs) - 1u);
            std::array<bool, 4> in{};
            for (int r = 0; r < rows; ++r) {
                in[static_cast<std::size_t>(r)] =
                    evaluate(*drawn[static_cast<std::size_t>(r)], Inputs{bits});
            }
            history << "[" << in[0] << in[1] << in[2] << in[3] << "]";
            setInputs(m, inputs, bits);
            const int scans = 1 + static_cast<int>(rng() % 2);
            for (int k = 0; k < scans; ++k) {
                m.step(1);
                if (kind == "CUP") {
                    model.scan(in[0], false, in[1], false);
                } else if (kind == "CDO") {
                    model.scan(false, in[0], false, in[1]);
                } else {
                    model.scan(in[2], in[3], in[0], in[1]);
                }
                const bool q = kind == "CDO" ? model.value == 0 : model.value >= preset;
                const std::string where = kind + " preset " + std::to_string(preset) + ", scan " +
                                          std::to_string(m.scans()) + ", inputs " + history.str() +
                                          "\n" + gridText(b.logic) +
                                          linesText(program.image.codeLines);
                ASSERT_EQ(m.get("%C2.V"), model.value) << where;
                ASSERT_EQ(m.get("%Q0.0").value_or(-1) != 0, q) << where;
                if (kind == "CUD") {
                    ASSERT_EQ(m.get("%Q0.1").value_or(-1) != 0, model.value == 0) << where;
                    ASSERT_EQ(m.get("%Q0.2").value_or(-1) != 0, model.overflow) << where;
                }
                qRises += q && !lastQ ? 1 : 0;
                lastQ = q;
                overflows += model.overflow ? 1 : 0;
                resets += (kind == "CDO" ? in[1] : in[0]) ? 1 : 0;
            }
        }
        ++compared;
    }
    EXPECT_EQ(compared, 25);
    EXPECT_GE(qRises, 25);
    EXPECT_GE(resets, 100);
    if (kind != "CUP") {
        EXPECT_GE(overflows, 10);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, CounterOracle,
                         ::testing::Values(CounterCase{"CUP"}, CounterCase{"CDO"},
                                           CounterCase{"CUD"}),
                         [](const auto& info) { return std::string(info.param.kind); });

} // namespace
} // namespace velmora::test

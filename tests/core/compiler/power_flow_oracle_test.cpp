// An oracle independent of the translation's own walk: generated logics are evaluated for
// every input combination (or a sample of them) three ways: by power flow over the cell
// grid, by the generating tree, and by running the compiled expression lines over bit and
// word memory. All must agree.
//
// A generated logic holds one to three rungs stacked one below the other. A rung is a network
// of contacts and word comparisons, optionally a timer (preset 0, so it passes its input
// through) followed by a second network, and ends in a coil group (plain, negated, set and
// reset coils linked one below the other) or in a move or add box. Elements stand on the rail
// when a rung's first network is left out, and coil groups of consecutive rungs touch
// without being linked.

#include "core/compiler/compile_driver.h"
#include "core/compiler/expression_text.h"

#include "support/ladder_networks.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <random>

namespace velmora::compiler {
namespace {

using test::LogicBuilder;
using velmora::test::evaluate;
using velmora::test::generate;
using velmora::test::gridText;
using velmora::test::inputCombinations;
using velmora::test::Inputs;
using velmora::test::layout;
using velmora::test::layoutRung;
using velmora::test::linesText;
using velmora::test::Node;
using velmora::test::Outputs;
using velmora::test::powerFlow;
using velmora::test::run;
using velmora::test::Rung;
using velmora::test::Size;
using velmora::test::treeOutputs;

// One logic as the main program. The memory map is empty: addresses do not matter to the
// comparison.
ProgramCompile compiled(const ladder::TLogica& logic) {
    project::TProjeto p;
    p.program(1).logic(1) = logic;
    return CompilaPrograma(p, MemoryMap{});
}

// The translation's own errors, one a line.
std::string compileErrors(const ProgramCompile& r) {
    std::string text;
    for (const auto& d : r.diagnostics) {
        if (d.kind == DiagnosticKind::Compile) {
            text += d.detail + "\n";
        }
    }
    return text;
}

TEST(PowerFlowOracle, CompiledNetworksAgreeWithPowerFlow) {
    std::mt19937 rng(20261211);
    int compared = 0;
    int attempts = 0;
    while (compared < 600 && attempts < 20000) {
        ++attempts;
        const int inputs = 4 + static_cast<int>(rng() % 5);
        const auto tree = generate(rng, 1 + static_cast<int>(rng() % 4), inputs);
        LogicBuilder b;
        const Size s = layout(*tree, b, 0, 0);
        if (s.w > 8 || s.h > 8) {
            continue;
        }
        b.wires(s.w, 8, 0).coil(0, "%Q0.0");
        const bool second = s.h < 8 && b.logic.element(8, 1).empty() && rng() % 3 == 0;
        if (second) {
            b.coil(1, "%Q0.1", rng() % 2 ? "BOB" : "BON").leftLink(9, 0);
        }
        const ProgramCompile r = compiled(b.logic);
        ASSERT_EQ(compileErrors(r), "") << "network " << attempts;
        for (const Inputs& in : inputCombinations(inputs, false, rng)) {
            const Outputs expected = powerFlow(b.logic, in);
            // The oracle's own two views must agree too.
            ASSERT_EQ(expected.coils.at("%Q0.0"), evaluate(*tree, in));
            ASSERT_EQ(run(r.lines, in, expected), expected)
                << "network " << attempts << " inputs " << in.bits << "\n"
                << linesText(r.lines);
        }
        ++compared;
    }
    EXPECT_GE(compared, 500);
}

// Logics of one to three rungs with comparisons, timers (some on the rail), coil groups of
// every coil kind, boxes, and coil groups of consecutive rungs that touch without a link.
TEST(PowerFlowOracle, RungsAgreeWithPowerFlow) {
    std::mt19937 rng(1612);
    static const std::array<const char*, 3> kTimers = {"TON", "TOF", "TPP"};
    int compared = 0;
    int attempts = 0;
    int onRail = 0;
    int touching = 0;
    int twoTimers = 0;
    while (compared < 400 && attempts < 20000) {
        ++attempts;
        const int inputs = 2 + static_cast<int>(rng() % 4);
        std::vector<Rung> rungs(1 + rng() % 3);
        // Up to two timers a logic: the translation makes room for each by moving the
        // columns after it one to the right in every row, so the second move works on what
        // the first one left.
        const std::size_t timed = rng() % (rungs.size() + 1);
        const std::size_t timedToo = rng() % (rungs.size() + 1);
        for (auto& rung : rungs) {
            const auto i = static_cast<std::size_t>(&rung - rungs.data());
            rung.timer = i == timed || i == timedToo ? kTimers[rng() % 3] : nullptr;
            if (rung.timer == nullptr || rng() % 4 != 0) {
                rung.before = generate(rng, static_cast<int>(rng() % 3), inputs, true);
            }
            if (rung.timer != nullptr && rng() % 3 != 0) {
                rung.after = generate(rng, static_cast<int>(rng() % 2), inputs, true);
            }
            rung.coils = static_cast<int>(rng() % 4);
        }
        LogicBuilder b;
        int row = 0;
        int nextCoil = 0;
        bool fits = true;
        bool rail = false;
        bool touch = false;
        int lastCoilRow = -2;
        for (std::size_t i = 0; i < rungs.size() && fits; ++i) {
            const int rows = layoutRung(rungs[i], static_cast<int>(i) + 1, b, row, rng, nextCoil);
            fits = rows > 0;
            rail = rail || (rungs[i].before == nullptr && rungs[i].timer != nullptr);
            if (rungs[i].coils > 0) {
                touch = touch || lastCoilRow == row - 1;
                lastCoilRow = row + rungs[i].coils - 1;
            }
            row += rows;
        }
        if (!fits) {
            continue;
        }
        const ProgramCompile r = compiled(b.logic);
        ASSERT_EQ(compileErrors(r), "") << "logic " << attempts << "\n" << gridText(b.logic);
        for (const Inputs& in : inputCombinations(inputs, true, rng)) {
            const Outputs expected = powerFlow(b.logic, in);
            // The oracle's own two views must agree too.
            ASSERT_EQ(treeOutputs(rungs, in), expected) << gridText(b.logic);
            ASSERT_EQ(run(r.lines, in, expected), expected)
                << "logic " << attempts << " inputs " << in.bits << " words " << in.words[1] << ","
                << in.words[2] << "," << in.words[3] << " before " << in.before << "\n"
                << gridText(b.logic) << linesText(r.lines);
        }
        onRail += rail ? 1 : 0;
        touching += touch ? 1 : 0;
        twoTimers += timed != timedToo && timedToo < rungs.size() && timed < rungs.size() ? 1 : 0;
        ++compared;
    }
    EXPECT_GE(compared, 400);
    // What the generator is for: elements on the rail, coil groups that touch, two timers.
    EXPECT_GE(onRail, 50);
    EXPECT_GE(touching, 50);
    EXPECT_GE(twoTimers, 50);
}

// A timer between two generated networks: the input network's result must reach the
// timer's input and the timer's output must go through the output network.
TEST(PowerFlowOracle, TimersBetweenNetworksAgreeWithPowerFlow) {
    std::mt19937 rng(1211);
    const std::array<const char*, 3> kinds = {"TON", "TOF", "TPP"};
    int compared = 0;
    int attempts = 0;
    while (compared < 300 && attempts < 20000) {
        ++attempts;
        const int inputs = 3 + static_cast<int>(rng() % 4);
        const auto before = generate(rng, static_cast<int>(rng() % 3), inputs);
        const auto after = generate(rng, static_cast<int>(rng() % 3), inputs);
        LogicBuilder b;
        const Size s1 = layout(*before, b, 0, 0);
        if (s1.w > 5 || s1.h > 8) {
            continue;
        }
        b.vertical(s1.w, 0, kinds[rng() % 3], {"%T1", "0", "1", "1"});
        const Size s2 = layout(*after, b, s1.w + 1, 0);
        // The timer moves one column right: a clear column must remain before the coil.
        if (s1.w + 1 + s2.w > 7 || s2.h > 8) {
            continue;
        }
        b.wires(s1.w + 1 + s2.w, 8, 0).coil(0, "%Q0.0");
        const ProgramCompile r = compiled(b.logic);
        ASSERT_EQ(compileErrors(r), "") << "network " << attempts;
        for (const Inputs& in : inputCombinations(inputs, false, rng)) {
            const bool expected = evaluate(*before, in) && evaluate(*after, in);
            const Outputs flow = powerFlow(b.logic, in);
            ASSERT_EQ(flow.coils.at("%Q0.0"), expected);
            ASSERT_EQ(run(r.lines, in, flow).coils.at("%Q0.0"), expected)
                << "network " << attempts << " inputs " << in.bits << "\n"
                << linesText(r.lines);
        }
        ++compared;
    }
    EXPECT_GE(compared, 300);
}

// An up counter whose count, reset and output rungs are generated networks: each must
// reach its own place in the merged counter line.
TEST(PowerFlowOracle, CounterRungsReachTheirInputs) {
    std::mt19937 rng(3107);
    int compared = 0;
    int attempts = 0;
    while (compared < 300 && attempts < 20000) {
        ++attempts;
        const int inputs = 3 + static_cast<int>(rng() % 4);
        // The count rung is one row (the reset row lies right below it).
        Node count;
        count.kind = Node::Series;
        const int contacts = 1 + static_cast<int>(rng() % 3);
        for (int i = 0; i < contacts; ++i) {
            count.parts.push_back(generate(rng, 0, inputs));
        }
        const auto reset = generate(rng, static_cast<int>(rng() % 3), inputs);
        const auto after = generate(rng, static_cast<int>(rng() % 2), inputs);
        LogicBuilder b;
        const Size sc = layout(count, b, 0, 0);
        const Size sr = layout(*reset, b, 0, 1);
        if (sr.w > sc.w || sr.h > 7) {
            continue;
        }
        b.wires(sr.w, sc.w - 1, 1);
        // A line after the counter keeps the output network's links off the reset row.
        b.vertical(sc.w, 0, "CUP", {"%C1", "5"}).wire(sc.w + 1, 0);
        const Size sa = layout(*after, b, sc.w + 2, 0);
        if (sc.w + 2 + sa.w > 9 || sa.h > 8) {
            continue;
        }
        b.wires(sc.w + 2 + sa.w, 8, 0).coil(0, "%Q0.0");
        const ProgramCompile r = compiled(b.logic);
        ASSERT_EQ(compileErrors(r), "") << "network " << attempts << "\n" << gridText(b.logic);
        Outputs layoutOnly;
        layoutOnly.coils["%Q0.0"] = false;
        for (const Inputs& in : inputCombinations(inputs, false, rng)) {
            const bool q = evaluate(count, in) && !evaluate(*reset, in);
            const bool expected = q && evaluate(*after, in);
            ASSERT_EQ(run(r.lines, in, layoutOnly).coils.at("%Q0.0"), expected)
                << "network " << attempts << " inputs " << in.bits << "\n"
                << linesText(r.lines);
        }
        ++compared;
    }
    EXPECT_GE(compared, 300);
}

} // namespace
} // namespace velmora::compiler

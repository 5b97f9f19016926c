// The whole chain against the drawn logic: generated ladder networks are compiled as the
// download compiles them, their frames handed to a fresh virtual controller, the controller
// put in Run, and for every input combination (or a sample) the machine's coils and box
// results after a scan must equal the power flow over the cell grid.
//
// Edge contacts compare an input with its value in the scan before, so a combination with
// edges takes two scans: the first with the previous input values (it leaves them in the edge
// memories), the second with the current ones; only the second is compared. Set and reset
// coils keep their value when not powered, so they and the box results are given their value
// "before" right ahead of the compared scan.

#include "running_program.h"

#include "support/ladder_networks.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace velmora::test {
namespace {

using compiler::test::LogicBuilder;

bool hasEdge(const Node& n) {
    if (n.kind == Node::Contact) {
        return n.edge != 0;
    }
    for (const auto& p : n.parts) {
        if (hasEdge(*p)) {
            return true;
        }
    }
    return false;
}

// Words as the machine holds them: 16 bits.
Outputs asStored(Outputs o) {
    for (auto& [k, v] : o.words) {
        v &= 0xFFFF;
    }
    return o;
}

void setInputs(plcsim::ScanMachine& m, int inputs, unsigned bits) {
    for (int i = 0; i < inputs; ++i) {
        ASSERT_TRUE(m.set(inputName(i), (bits >> i) & 1u)) << inputName(i);
    }
}

// Sets the inputs, words and bytes of `in`, scans (twice with edges) and reads back every
// coil and word that `expected` names.
Outputs scanWith(plcsim::ScanMachine& m, const Inputs& in, const Outputs& expected, int inputs,
                 bool edges) {
    for (int w = 1; w <= kWords; ++w) {
        EXPECT_TRUE(m.set(wordName(w), in.words[static_cast<std::size_t>(w)]));
        EXPECT_TRUE(m.set(byteName(w), in.bytes[static_cast<std::size_t>(w)]));
    }
    if (edges) {
        setInputs(m, inputs, in.previous);
        m.step(1);
    }
    setInputs(m, inputs, in.bits);
    for (const auto& [coil, v] : expected.coils) {
        EXPECT_TRUE(m.set(coil, in.before ? 1 : 0)) << coil;
    }
    for (const auto& [word, v] : expected.words) {
        EXPECT_TRUE(m.set(word, 0xFFFF)) << word;
    }
    m.step(1);
    Outputs got;
    for (const auto& [coil, v] : expected.coils) {
        got.coils[coil] = m.get(coil).value_or(-1) != 0;
    }
    for (const auto& [word, v] : expected.words) {
        got.words[word] = static_cast<int>(m.get(word).value_or(-1) & 0xFFFF);
    }
    return got;
}

std::string inputsText(const Inputs& in) {
    std::ostringstream os;
    os << "inputs " << in.bits << " previous " << in.previous << " words " << in.words[1] << ","
       << in.words[2] << "," << in.words[3] << " before " << in.before;
    return os.str();
}

// A single network of contacts (normally open and closed, rising and falling edges) in
// series, parallel, nested and bypassing branches, ending in one coil and sometimes a second
// plain or negated coil linked below it.
TEST(ScanOracle, GeneratedNetworksRunAsDrawn) {
    std::mt19937 rng(3613);
    NetworkOptions options;
    options.edges = true;
    int compared = 0;
    int attempts = 0;
    int withEdges = 0;
    while (compared < 320 && attempts < 20000) {
        ++attempts;
        const int inputs = 3 + static_cast<int>(rng() % 6);
        const auto tree = generate(rng, 1 + static_cast<int>(rng() % 4), inputs, false, options);
        LogicBuilder b;
        const Size s = layout(*tree, b, 0, 0);
        if (s.w > 8 || s.h > 8) {
            continue;
        }
        b.wires(s.w, 8, 0).coil(0, "%Q0.0");
        if (s.h < 8 && b.logic.element(8, 1).empty() && rng() % 3 == 0) {
            b.coil(1, "%Q0.1", rng() % 2 ? "BOB" : "BON").leftLink(9, 0);
        }
        auto project = projectOf({b.logic});
        RunningProgram program;
        ASSERT_EQ(program.load(project), "") << gridText(b.logic);
        const bool edges = hasEdge(*tree);
        withEdges += edges ? 1 : 0;
        for (const Inputs& in : inputCombinations(inputs, false, rng, edges)) {
            const Outputs expected = powerFlow(b.logic, in);
            // The oracle's own two views agree first.
            ASSERT_EQ(expected.coils.at("%Q0.0"), evaluate(*tree, in));
            ASSERT_EQ(scanWith(program.machine(), in, expected, inputs, edges), expected)
                << "network " << attempts << " " << inputsText(in) << "\n"
                << gridText(b.logic) << linesText(program.image.codeLines);
        }
        ++compared;
    }
    EXPECT_GE(compared, 300);
    EXPECT_GE(withEdges, 60);
}

// Programs of one to three logics, each of one to three rungs: contacts with edges, word
// comparisons, coil groups of every coil kind (plain, negated, set, reset), move and add
// boxes. The coils and boxes of every logic are compared after one scan of the program.
TEST(ScanOracle, GeneratedProgramsRunAsDrawn) {
    std::mt19937 rng(1312);
    NetworkOptions options;
    options.edges = true;
    int compared = 0;
    int attempts = 0;
    int boxes = 0;
    int kinds[4] = {};
    while (compared < 150 && attempts < 20000) {
        ++attempts;
        const int inputs = 2 + static_cast<int>(rng() % 4);
        const int logicCount = 1 + static_cast<int>(rng() % 3);
        std::vector<ladder::TLogica> logics;
        std::vector<std::vector<Rung>> programRungs;
        int nextCoil = 0;
        int number = 0;
        bool fits = true;
        bool edges = false;
        for (int l = 0; l < logicCount && fits; ++l) {
            std::vector<Rung> rungs(1 + rng() % 3);
            LogicBuilder b;
            int row = 0;
            for (auto& rung : rungs) {
                rung.before = generate(rng, static_cast<int>(rng() % 3), inputs, true, options);
                edges = edges || hasEdge(*rung.before);
                rung.coils = static_cast<int>(rng() % 4);
                const int rows = layoutRung(rung, ++number, b, row, rng, nextCoil, options);
                if (rows == 0) {
                    fits = false;
                    break;
                }
                row += rows;
            }
            logics.push_back(b.logic);
            programRungs.push_back(std::move(rungs));
        }
        if (!fits) {
            continue;
        }
        auto project = projectOf(logics);
        RunningProgram program;
        ASSERT_EQ(program.load(project), "") << gridText(logics[0]);
        std::string drawn;
        for (const auto& g : logics) {
            drawn += gridText(g) + "--\n";
        }
        for (const Inputs& in : inputCombinations(inputs, true, rng, edges)) {
            Outputs expected;
            for (std::size_t l = 0; l < logics.size(); ++l) {
                powerFlow(logics[l], in, expected);
            }
            // The oracle's own two views agree first.
            Outputs fromTrees;
            for (const auto& rungs : programRungs) {
                const Outputs o = treeOutputs(rungs, in);
                fromTrees.coils.insert(o.coils.begin(), o.coils.end());
                fromTrees.words.insert(o.words.begin(), o.words.end());
            }
            ASSERT_EQ(fromTrees, expected) << drawn;
            ASSERT_EQ(scanWith(program.machine(), in, expected, inputs, edges), asStored(expected))
                << "program " << attempts << " " << inputsText(in) << "\n"
                << drawn << linesText(program.image.codeLines);
        }
        for (const auto& rungs : programRungs) {
            for (const auto& rung : rungs) {
                boxes += rung.coils == 0 ? 1 : 0;
                for (const auto& [code, op] : rung.laidCoils) {
                    const std::string all = "BOBBONBOSBOR";
                    ++kinds[all.find(code) / 3];
                }
            }
        }
        ++compared;
    }
    EXPECT_GE(compared, 150);
    EXPECT_GE(boxes, 40);
    for (int k : kinds) {
        EXPECT_GE(k, 40);
    }
}

} // namespace
} // namespace velmora::test

// The upload's round trip over generated programs: a program is compiled, its lines turned
// into instruction bytes and decoded back as an upload reads them, and the ladder is rebuilt
// from what was decoded. For every program:
//   (a) the decoded lines are the compiled ones (numbers compared modulo 65536);
//   (b) compiling the rebuilt program gives the same lines, up to a renaming of the bit
//       buffers B and edge memories L, and the same configuration lines;
//   (c) power flow gives the rebuilt logics the same coil and box values as the originals,
//       for every input combination (or a sample of them);
//   (d) rebuilding the rebuilt program's code gives it back cell for cell.
// The generated programs hold one to four logics: rungs of contacts (normally open and
// closed, rising and falling edges), byte and word comparisons, series, parallel and nested
// networks with bypasses, timers with networks after them, coil groups of every coil kind,
// every move and byte or word arithmetic box, and up and down counters with one-row inputs
// and an output coil.

#include "core/comm/code_tables.h"
#include "core/comm/upload_decoder.h"
#include "core/compiler/code_generator.h"
#include "core/compiler/compile_driver.h"
#include "core/compiler/expression_text.h"
#include "core/compiler/reconstruction.h"
#include "core/operands/memory_map.h"
#include "core/project/projeto.h"

#include "support/ladder_networks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>

namespace velmora::compiler {
namespace {

namespace net = velmora::test;
using test::LogicBuilder;

const MemoryMap& shippedMap() {
    static const MemoryMap map = [] {
        MemoryMap m;
        const auto r = LeMapaMemoria(m, std::filesystem::path(VELMORA_DATA_DIR) / "Enderecos.txt");
        EXPECT_TRUE(r.ok);
        return m;
    }();
    return map;
}

// Left out: bypass wires (the compile folds a parallel that holds a wire into the constant 1
// and drops the elements beside it) and parallels of more than two branches (the compile pads
// every narrower branch with lines, the rebuild only the narrower of each pair it joins, and a
// line after an element compiles to AND(x,1,y)). Both come back behaving the same but compile
// to other lines: the fixtures below.
const net::NetworkOptions kEverything{true, true, true, false, false};

// Numbers that keep every timer, counter, coil and box result of a program its own.
struct Numbering {
    int rung = 0;
    int coil = 0;
    int counter = 0;
};

// A logic of one to three stacked rungs; false when it does not fit.
bool rungsLogic(std::mt19937& rng, LogicBuilder& b, Numbering& n) {
    static const std::array<const char*, 3> kTimers = {"TON", "TOF", "TPP"};
    const int inputs = 2 + static_cast<int>(rng() % 4);
    std::vector<net::Rung> rungs(1 + rng() % 3);
    for (auto& rung : rungs) {
        // A timer stands alone in its logic: the compile makes room for it by moving the
        // columns after it right in every row, so other rungs of its logic would compile to
        // other (equivalent) lines than the same rungs in logics of their own.
        rung.timer = rungs.size() == 1 && rng() % 3 == 0 ? kTimers[rng() % 3] : nullptr;
        if (rung.timer == nullptr || rng() % 4 != 0) {
            rung.before =
                net::generate(rng, static_cast<int>(rng() % 4), inputs, true, kEverything);
        }
        if (rung.timer != nullptr && rng() % 3 != 0) {
            rung.after = net::generate(rng, static_cast<int>(rng() % 2), inputs, true, kEverything);
        }
        rung.coils = static_cast<int>(rng() % 4);
        // A timer's rung ends in coils: a box right after a timer's network is another form
        // (the enable is written to %Tn.E), outside what an upload draws.
        if (rung.timer != nullptr && rung.coils == 0) {
            rung.coils = 1;
        }
    }
    int row = 0;
    for (auto& rung : rungs) {
        const int rows = net::layoutRung(rung, ++n.rung, b, row, rng, n.coil, kEverything);
        if (rows == 0) {
            return false;
        }
        row += rows;
    }
    return true;
}

// An up or down counter fed by two rows of contacts in series, its output into a coil.
bool counterLogic(std::mt19937& rng, LogicBuilder& b, Numbering& n) {
    static const std::array<const char*, 4> kCoils = {"BOB", "BON", "BOS", "BOR"};
    const int inputs = 2 + static_cast<int>(rng() % 5);
    auto row = [&](int contacts) {
        auto node = std::make_unique<net::Node>();
        node->kind = net::Node::Series;
        for (int i = 0; i < contacts; ++i) {
            node->parts.push_back(net::generate(rng, 0, inputs, false, kEverything));
        }
        return node;
    };
    const auto count = row(1 + static_cast<int>(rng() % 3));
    const auto reset = row(1 + static_cast<int>(rng() % 3));
    const net::Size sc = net::layout(*count, b, 0, 0);
    const net::Size sr = net::layout(*reset, b, 0, 1);
    if (sr.w > sc.w) {
        return false;
    }
    b.wires(sr.w, sc.w - 1, 1);
    const std::string counter = "%C" + std::to_string(++n.counter);
    b.vertical(sc.w, 0, rng() % 2 ? "CUP" : "CDO", {counter, std::to_string(rng() % 200)});
    b.wires(sc.w + 1, 8, 0).coil(0, net::coilName(n.coil++), kCoils[rng() % 4]);
    return true;
}

ladder::TPrograma generateProgram(std::mt19937& rng) {
    for (;;) {
        ladder::TPrograma program;
        Numbering n;
        const int logics = 1 + static_cast<int>(rng() % 4);
        ladder::setLogicCount(program, logics);
        bool fits = true;
        for (int i = 1; i <= logics && fits; ++i) {
            LogicBuilder b;
            fits = rng() % 4 == 0 ? counterLogic(rng, b, n) : rungsLogic(rng, b, n);
            b.logic.number = i;
            program.logic(i) = b.logic;
        }
        if (fits) {
            return program;
        }
    }
}

ProgramCompile compileProgram(const ladder::TPrograma& program) {
    project::TProjeto p;
    p.program(1) = program;
    return CompilaPrograma(p, shippedMap());
}

std::string compileErrors(const ProgramCompile& r) {
    std::string text;
    for (const auto& d : r.diagnostics) {
        if (d.kind == DiagnosticKind::Compile) {
            text += d.detail + "\n";
        }
    }
    return text;
}

// The lines an upload reads back: each line's instruction bytes, decoded.
std::vector<std::string> throughCode(const std::vector<std::string>& lines) {
    std::vector<std::string> decoded;
    for (const auto& line : lines) {
        const auto bytes = GeraCodigo(line, shippedMap());
        EXPECT_FALSE(bytes.empty()) << line;
        decoded.push_back(comm::DecodificaLinha(bytes, shippedMap()));
    }
    return decoded;
}

RebuildResult rebuildFrom(const std::vector<std::string>& lines,
                          const std::vector<std::string>& presets) {
    RebuildInput in;
    in.lines = lines;
    comm::TabelasDoCodigo(lines, in.timers, in.counters);
    comm::AplicaLinhasDeConfiguracao(presets, in.timers, in.counters);
    in.presetLines = presets;
    in.map = &shippedMap();
    return ReconstroiPrograma(in);
}

bool isNumber(const std::string& s) {
    return !s.empty() && s.find_first_not_of("-0123456789") == std::string::npos &&
           s.find('-', 1) == std::string::npos && s != "-";
}

// Lines equal argument by argument; numbers modulo 65536.
bool sameLine(const std::string& a, const std::string& b) {
    if (expressionName(a) != expressionName(b)) {
        return false;
    }
    const auto x = expressionArguments(a);
    const auto y = expressionArguments(b);
    if (x.size() != y.size()) {
        return false;
    }
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (x[i] == y[i]) {
            continue;
        }
        if (!isNumber(x[i]) || !isNumber(y[i]) ||
            ((std::stoll(x[i]) - std::stoll(y[i])) % 65536) != 0) {
            return false;
        }
    }
    return true;
}

bool internalName(const std::string& s, char kind) {
    return s.size() > 1 && s[0] == kind &&
           s.find_first_not_of("0123456789", 1) == std::string::npos;
}

// The lines with every bit buffer renamed by the value it holds: a buffer written by a line
// (its last argument) gets the next number, a buffer read gets the number of its last write;
// edge memories are numbered in the order met.
std::vector<std::string> canonical(const std::vector<std::string>& lines) {
    std::map<std::string, int> current;
    std::map<std::string, int> edges;
    int written = 0;
    std::vector<std::string> out;
    for (const auto& line : lines) {
        auto args = expressionArguments(line);
        std::string text = expressionName(line) + "(";
        for (std::size_t k = 0; k < args.size(); ++k) {
            std::string a = args[k];
            if (internalName(a, 'B')) {
                const bool write = k + 1 == args.size();
                if (write) {
                    current[a] = ++written;
                }
                const auto it = current.find(a);
                a = it == current.end() ? "B?" + a : "B#" + std::to_string(it->second);
            } else if (internalName(a, 'L')) {
                a = "L#" +
                    std::to_string(edges.emplace(a, static_cast<int>(edges.size())).first->second);
            }
            text += (k == 0 ? "" : ",") + a;
        }
        out.push_back(text + ")");
    }
    return out;
}

// Lines equal up to a renaming of B and L; the first difference otherwise.
std::string renamingDifference(const std::vector<std::string>& a,
                               const std::vector<std::string>& b) {
    if (a.size() != b.size()) {
        return "line counts " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    }
    const auto x = canonical(a);
    const auto y = canonical(b);
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (x[i] != y[i]) {
            return "line " + std::to_string(i + 1) + ": " + a[i] + " / " + b[i];
        }
    }
    return {};
}

net::Outputs programFlow(const ladder::TPrograma& program, const net::Inputs& in) {
    net::Outputs out;
    for (int i = 1; i <= program.count(); ++i) {
        net::powerFlow(program.logic(i), in, out);
    }
    return out;
}

std::string programText(const ladder::TPrograma& program) {
    std::string text;
    for (int i = 1; i <= program.count(); ++i) {
        text += "logic " + std::to_string(i) + "\n" + net::gridText(program.logic(i));
    }
    return text;
}

std::string problemsText(const RebuildResult& r) {
    std::string text;
    for (const auto& p : r.problems) {
        text += "line " + std::to_string(p.line) + ": " + p.text + " (" +
                std::to_string(p.message) + " " + p.arguments + ")\n";
    }
    return text;
}

// One program through compile, code, decode and rebuild, with checks (a), (c) and (d); the
// lines of both compiles are kept for (b).
struct Trip {
    ProgramCompile compiled;
    RebuildResult rebuilt;
    ProgramCompile again;
};

void roundTripOf(const ladder::TPrograma& original, std::mt19937& rng, Trip& t,
                 std::map<std::string, int>* seen = nullptr, bool fixpoint = true) {
    t.compiled = compileProgram(original);
    ASSERT_EQ(compileErrors(t.compiled), "") << programText(original);
    const std::string context = programText(original) + net::linesText(t.compiled.lines);

    // (a)
    const std::vector<std::string> decoded = throughCode(t.compiled.lines);
    ASSERT_EQ(decoded.size(), t.compiled.lines.size());
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        ASSERT_TRUE(sameLine(decoded[i], t.compiled.lines[i]))
            << decoded[i] << " / " << t.compiled.lines[i] << "\n"
            << context;
        if (seen != nullptr) {
            ++(*seen)[expressionName(decoded[i])];
        }
    }

    t.rebuilt = rebuildFrom(decoded, t.compiled.presetLines);
    ASSERT_EQ(problemsText(t.rebuilt), "") << context;
    t.again = compileProgram(t.rebuilt.program);
    ASSERT_EQ(compileErrors(t.again), "") << programText(t.rebuilt.program) << context;
    ASSERT_EQ(t.again.presetLines, t.compiled.presetLines) << context;

    // (c)
    for (const net::Inputs& in : net::inputCombinations(5, true, rng, true)) {
        const net::Outputs expected = programFlow(original, in);
        ASSERT_EQ(programFlow(t.rebuilt.program, in), expected)
            << "inputs " << in.bits << " previous " << in.previous << "\n"
            << programText(t.rebuilt.program) << context;
    }

    // (d)
    if (!fixpoint) {
        return;
    }
    const RebuildResult twice = rebuildFrom(throughCode(t.again.lines), t.again.presetLines);
    ASSERT_EQ(problemsText(twice), "");
    ASSERT_EQ(twice.program.count(), t.rebuilt.program.count()) << context;
    for (int i = 1; i <= t.rebuilt.program.count(); ++i) {
        for (int s = 0; s < ladder::kStorageColumns; ++s) {
            for (int r = 0; r < ladder::kStorageRows; ++r) {
                ASSERT_EQ(twice.program.logic(i).cell(s, r).text,
                          t.rebuilt.program.logic(i).cell(s, r).text)
                    << "logic " << i << " cell " << s << "," << r << "\n"
                    << programText(t.rebuilt.program);
            }
        }
    }
}

TEST(RebuildRoundTrip, GeneratedProgramsComeBackTheSame) {
    std::mt19937 rng(3007);
    int checked = 0;
    int attempts = 0;
    std::map<std::string, int> seen; // line names met, to show what the programs covered
    while (checked < 500 && attempts < 5000) {
        ++attempts;
        const ladder::TPrograma original = generateProgram(rng);
        if (!compileErrors(compileProgram(original)).empty()) {
            continue; // a layout the editor refuses
        }
        Trip t;
        roundTripOf(original, rng, t, &seen);
        if (HasFatalFailure()) {
            return;
        }
        // (b)
        ASSERT_EQ(renamingDifference(t.compiled.lines, t.again.lines), "")
            << programText(t.rebuilt.program) << net::linesText(t.again.lines)
            << programText(original) << net::linesText(t.compiled.lines);
        ++checked;
    }
    EXPECT_GE(checked, 500);
    // What the programs are for: every form of the subset was met.
    for (const char* name :
         {"AND", "OR",  "NOT", "ANDS",    "ANDR",     "BP",     "BN",        "MAIOR_B",  "IGUAL_W",
          "MBB", "MWW", "MBW", "MWB",     "MP1",      "MP2",    "MP3",       "MP4",      "SMB",
          "DVB", "SMW", "MLW", "TIMERON", "TIMEROFF", "TIMERP", "COUNTERUP", "COUNTERDO"}) {
        EXPECT_GT(seen[name], 0) << name;
    }
}

ladder::TPrograma oneLogic(const LogicBuilder& b) {
    ladder::TPrograma program;
    ladder::setLogicCount(program, 1);
    program.logic(1) = b.logic;
    return program;
}

// Counterexample of (b) and (d): a bypass line beside an edge contact and a contact. The
// compile folds the parallel into the constant 1 and keeps only the contact after the line
// (OR(1,%I0.1,..)); the edge contact leaves no line. The rebuild draws the constant as a line
// over the contact, which behaves the same, but compiles to AND(1,1,..), whose rebuild is the
// line alone.
TEST(RebuildRoundTrip, BypassFoldsToAConstant) {
    LogicBuilder b;
    b.contact(0, 0, "%I0.1", "CBN").wire(0, 1).contact(0, 2, "%I0.1").link(0, 0).link(0, 1);
    b.wires(1, 8, 0).coil(0, "%Q0.0");
    std::mt19937 rng(1);
    Trip t;
    roundTripOf(oneLogic(b), rng, t, nullptr, false);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(t.compiled.lines, (std::vector<std::string>{"OR(1,%I0.1,%Q0.0)", "EP"}));
    EXPECT_EQ(t.again.lines, (std::vector<std::string>{"AND(1,1,%Q0.0)", "EP"}));
    const RebuildResult twice = rebuildFrom(t.again.lines, {});
    EXPECT_TRUE(twice.program.logic(1).element(0, 1).empty());
}

// Counterexample of (b): three branches of unequal width. The editor's layout pads each
// narrower branch with a line, so the comparison's line compiles to AND(B6,1,B7); the rebuild
// joins the branches in pairs and pads only the narrower of each pair, here the pair of the
// comparison and the edge contact, which gets no line of its own. Both behave the same.
TEST(RebuildRoundTrip, ThreeBranchesOfUnequalWidth) {
    LogicBuilder b;
    b.contact(0, 0, "%I0.2", "CNF").contact(1, 0, "%I0.3", "CNF").contact(1, 1, "%I0.2", "CNF");
    b.leftLink(1, 0);
    b.vertical(0, 2, "CM8", {"%MW3", "0"}).wire(1, 2);
    b.contact(0, 4, "%I0.0", "CBP").wire(1, 4);
    for (int r = 0; r < 4; ++r) {
        b.link(1, r);
    }
    b.wires(2, 8, 0).coil(0, "%Q0.0");
    std::mt19937 rng(2);
    Trip t;
    roundTripOf(oneLogic(b), rng, t);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(t.compiled.lines.size(), t.again.lines.size() + 1)
        << net::linesText(t.compiled.lines) << net::linesText(t.again.lines);
    EXPECT_NE(std::find(t.compiled.lines.begin(), t.compiled.lines.end(), "AND(B6,1,B7)"),
              t.compiled.lines.end())
        << net::linesText(t.compiled.lines);
}

} // namespace
} // namespace velmora::compiler

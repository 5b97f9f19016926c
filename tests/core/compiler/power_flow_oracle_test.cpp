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

#include "ladder_builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <random>

namespace velmora::compiler {
namespace {

using test::LogicBuilder;

constexpr int kWords = 3; // %MW1 ... %MW3, read by comparisons and boxes

// The inputs of one evaluation: input bits, word values and the value every coil and box
// result holds before the scan.
struct Inputs {
    unsigned bits = 0;
    std::array<int, kWords + 1> words{}; // index 0 unused
    bool before = false;
};

std::string inputName(int i) {
    return "%I" + std::to_string(i / 8) + "." + std::to_string(i % 8);
}

std::string wordName(int w) {
    return "%MW" + std::to_string(w);
}

// The comparison cells of words, their third character and what they test.
struct Comparison {
    char code;
    std::function<bool(int, int)> test;
};
const std::array<Comparison, 6>& comparisons() {
    static const std::array<Comparison, 6> table = {
        Comparison{'7', [](int a, int b) { return a > b; }},
        Comparison{'8', [](int a, int b) { return a < b; }},
        Comparison{'9', [](int a, int b) { return a >= b; }},
        Comparison{'A', [](int a, int b) { return a <= b; }},
        Comparison{'B', [](int a, int b) { return a == b; }},
        Comparison{'C', [](int a, int b) { return a != b; }},
    };
    return table;
}
bool compare(char code, int a, int b) {
    for (const auto& c : comparisons()) {
        if (c.code == code) {
            return c.test(a, b);
        }
    }
    ADD_FAILURE() << "comparison " << code;
    return false;
}

// A word operand or a small constant.
int operandValue(const std::string& op, const Inputs& in) {
    if (op.rfind("%MW", 0) == 0) {
        return in.words[static_cast<std::size_t>(std::stoi(op.substr(3)))];
    }
    return std::stoi(op);
}

struct Node {
    enum Kind { Contact, Compare, Wire, Series, Parallel } kind;
    int input = 0;       // contacts: %I0.input (0 ... 7) or %I1.(input - 8)
    bool closed = false; // normally closed contact
    char op = 'B';       // comparisons: %MW(word) op right
    int word = 1;
    std::string right;
    std::vector<std::unique_ptr<Node>> parts;
};

std::unique_ptr<Node> leaf(std::mt19937& rng, int inputs, bool comparisons) {
    std::uniform_int_distribution<int> pick(0, 9);
    auto node = std::make_unique<Node>();
    if (comparisons && pick(rng) < 2) {
        node->kind = Node::Compare;
        node->op = compiler::comparisons()[rng() % 6].code;
        node->word = 1 + static_cast<int>(rng() % kWords);
        node->right =
            rng() % 2 ? wordName(1 + static_cast<int>(rng() % kWords)) : std::to_string(rng() % 4);
        return node;
    }
    node->kind = Node::Contact;
    node->input = std::uniform_int_distribution<int>(0, inputs - 1)(rng);
    node->closed = pick(rng) < 3;
    return node;
}

std::unique_ptr<Node> generate(std::mt19937& rng, int depth, int inputs, bool comparisons = false) {
    std::uniform_int_distribution<int> pick(0, 9);
    const int p = depth <= 0 ? 0 : pick(rng);
    if (p < 4) {
        return leaf(rng, inputs, comparisons);
    }
    auto node = std::make_unique<Node>();
    node->kind = p < 7 ? Node::Series : Node::Parallel;
    const int n = 2 + (pick(rng) < 2 ? 1 : 0);
    for (int i = 0; i < n; ++i) {
        if (node->kind == Node::Parallel && i > 0 && pick(rng) == 0) {
            auto wire = std::make_unique<Node>();
            wire->kind = Node::Wire; // a bypass branch
            node->parts.push_back(std::move(wire));
        } else {
            node->parts.push_back(generate(rng, depth - 1, inputs, comparisons));
        }
    }
    return node;
}

struct Size {
    int w = 0, h = 0;
};

constexpr Size kTooBig{100, 100};

// Lays the node out with its top-left element at (col, row); every block's input and
// output are on its top row. Returns its size, or w > 9 / h > 8 when it does not fit.
Size layout(const Node& n, LogicBuilder& b, int col, int row) {
    if (col > 8 || row > 7) {
        return kTooBig;
    }
    switch (n.kind) {
    case Node::Contact:
        b.contact(col, row, inputName(n.input), n.closed ? "CNF" : "CNA");
        return {1, 1};
    case Node::Compare:
        if (row > 6) {
            return kTooBig;
        }
        b.vertical(col, row, std::string("CM") + n.op, {wordName(n.word), n.right});
        return {1, 2};
    case Node::Wire:
        b.wire(col, row);
        return {1, 1};
    case Node::Series: {
        Size s;
        for (const auto& p : n.parts) {
            const Size ps = layout(*p, b, col + s.w, row);
            s.w += ps.w;
            s.h = std::max(s.h, ps.h);
        }
        return s;
    }
    case Node::Parallel: {
        std::vector<Size> sizes;
        std::vector<int> rows;
        Size s;
        for (const auto& p : n.parts) {
            rows.push_back(row + s.h);
            const Size ps = layout(*p, b, col, row + s.h);
            sizes.push_back(ps);
            s.h += ps.h;
            s.w = std::max(s.w, ps.w);
        }
        if (s.w + col > 9 || s.h + row > 8) {
            return kTooBig;
        }
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            b.wires(col + sizes[i].w, col + s.w - 1, rows[i]);
        }
        // The buses on both sides reach the last branch's top row.
        for (int r = row; r < rows.back(); ++r) {
            if (col > 0) {
                b.leftLink(col, r);
            }
            b.link(col + s.w - 1, r);
        }
        return s;
    }
    }
    return {};
}

bool evaluate(const Node& n, const Inputs& in) {
    switch (n.kind) {
    case Node::Contact: {
        const bool v = (in.bits >> n.input) & 1u;
        return n.closed ? !v : v;
    }
    case Node::Compare:
        return compare(n.op, in.words[static_cast<std::size_t>(n.word)], operandValue(n.right, in));
    case Node::Wire:
        return true;
    case Node::Series:
        for (const auto& p : n.parts) {
            if (!evaluate(*p, in)) {
                return false;
            }
        }
        return true;
    case Node::Parallel:
        for (const auto& p : n.parts) {
            if (evaluate(*p, in)) {
                return true;
            }
        }
        return false;
    }
    return false;
}

// What a scan leaves behind: coils and box results.
struct Outputs {
    std::map<std::string, bool> coils;
    std::map<std::string, int> words;
    bool operator==(const Outputs&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Outputs& o) {
    for (const auto& [k, v] : o.coils) {
        os << k << "=" << v << " ";
    }
    for (const auto& [k, v] : o.words) {
        os << k << "=" << v << " ";
    }
    return os;
}

// The value a coil or box leaves, given the power at its input.
void applyCoil(const std::string& code, const std::string& op, bool power, const Inputs& in,
               Outputs& out) {
    if (code == "BOB") {
        out.coils[op] = power;
    } else if (code == "BON") {
        out.coils[op] = !power;
    } else if (code == "BOS" || code == "BOR") {
        out.coils[op] = power ? code == "BOS" : in.before;
    } else {
        ADD_FAILURE() << "coil " << code;
    }
}

int boxResult(const std::string& code, const std::vector<std::string>& f, const Inputs& in) {
    return code == "SMW" ? operandValue(f[0], in) + operandValue(f[1], in) : operandValue(f[0], in);
}

// Power flow over the grid: nodes are (link column, row); the left rail powers column 0;
// conducting element cells join their two sides, vertical links join a row to the next.
Outputs powerFlow(const ladder::TLogica& g, const Inputs& in) {
    constexpr int kRows = ladder::kEditedRows;
    std::vector<int> parent(11 * kRows);
    for (std::size_t i = 0; i < parent.size(); ++i) {
        parent[i] = static_cast<int>(i);
    }
    auto id = [](int x, int r) { return (x / 2) * kRows + r; };
    std::function<int(int)> root = [&](int a) {
        return parent[static_cast<std::size_t>(a)] == a
                   ? a
                   : parent[static_cast<std::size_t>(a)] =
                         root(parent[static_cast<std::size_t>(a)]);
    };
    auto join = [&](int a, int b) { parent[static_cast<std::size_t>(root(a))] = root(b); };
    for (int r = 1; r < kRows; ++r) {
        join(id(0, r), id(0, 0));
    }
    for (int c = 0; c < 9; ++c) {
        for (int r = 0; r < kRows; ++r) {
            const std::string& t = g.element(c, r).text;
            if (t.empty()) {
                continue;
            }
            const std::string code = t.substr(0, 3);
            // The first cell of a timer with preset 0 conducts like a line, left to right; in
            // these networks nothing on its right reaches the rail another way.
            bool conducts = code == "CRT" || t.substr(0, 4) == "TON1" || t.substr(0, 4) == "TOF1" ||
                            t.substr(0, 4) == "TPP1";
            if (code == "CNA" || code == "CNF") {
                const std::string op = ladder::cellField(t, 1).value_or("");
                const int i = (op[2] - '0') * 8 + (op[4] - '0');
                const bool v = (in.bits >> i) & 1u;
                conducts = code == "CNA" ? v : !v;
            } else if (code[0] == 'C' && code[1] == 'M' && t[3] == '1') {
                conducts = compare(code[2], operandValue(ladder::cellField(t, 1).value_or("0"), in),
                                   operandValue(ladder::cellField(t, 2).value_or("0"), in));
            }
            if (conducts) {
                join(id(2 * c, r), id(2 * c + 2, r));
            }
        }
    }
    for (int x = 2; x <= 18; x += 2) {
        for (int r = 0; r + 1 < kRows; ++r) {
            if (g.cell(x, r).text == ladder::kLinkDown) {
                join(id(x, r), id(x, r + 1));
            }
        }
    }
    const int rail = root(id(0, 0));
    Outputs out;
    for (int r = 0; r < kRows; ++r) {
        const std::string& coil = g.element(9, r).text;
        if (!coil.empty()) {
            applyCoil(coil.substr(0, 3), ladder::cellField(coil, 1).value_or(""),
                      root(id(18, r)) == rail, in, out);
        }
        const std::string& box = g.element(8, r).text;
        if (box.size() > 3 && (box.substr(0, 3) == "MWW" || box.substr(0, 3) == "SMW") &&
            box[3] == '1') {
            const std::string code = box.substr(0, 3);
            std::vector<std::string> f;
            for (int k = 1; ladder::cellField(box, k); ++k) {
                f.push_back(*ladder::cellField(box, k));
            }
            out.words[f.back()] = root(id(16, r)) == rail ? boxResult(code, f, in) : -1;
        }
    }
    return out;
}

// Runs expression lines over bit and word memory.
Outputs run(const std::vector<std::string>& lines, const Inputs& in, const Outputs& layout) {
    std::map<std::string, bool> bits;
    std::map<std::string, int> words;
    for (const auto& [k, v] : layout.coils) {
        bits[k] = in.before;
    }
    for (const auto& [k, v] : layout.words) {
        words[k] = -1;
    }
    auto value = [&](const std::string& a) {
        if (a == "0" || a == "1") {
            return a == "1";
        }
        if (a.rfind("%I", 0) == 0) {
            return ((in.bits >> ((a[2] - '0') * 8 + (a[4] - '0'))) & 1u) != 0;
        }
        return bits[a];
    };
    auto word = [&](const std::string& a) {
        const auto it = words.find(a);
        return it != words.end() ? it->second : operandValue(a, in);
    };
    static const std::map<std::string, char> compareNames = {
        {"MAIOR_W", '7'},      {"MENOR_W", '8'}, {"MAIORIGUAL_W", '9'},
        {"MENORIGUAL_W", 'A'}, {"IGUAL_W", 'B'}, {"DIFERENTE_W", 'C'}};
    for (const auto& l : lines) {
        const std::string name = expressionName(l);
        const auto a = expressionArguments(l);
        if (name == "AND" || name == "OR") {
            const bool v = name == "AND" ? value(a[0]) && value(a[1]) : value(a[0]) || value(a[1]);
            bits[a[2]] = v;
        } else if (name == "NOT") {
            bits[a[1]] = !value(a[0]);
        } else if (name == "ANDS" || name == "ANDR" || name == "ORS" || name == "ORR") {
            // Set and reset coils: written only when the result is on.
            const bool on =
                name[0] == 'A' ? value(a[0]) && value(a[1]) : value(a[0]) || value(a[1]);
            if (on) {
                bits[a[2]] = name.back() == 'S';
            }
        } else if (const auto c = compareNames.find(name); c != compareNames.end()) {
            bits[a[2]] = compare(c->second, word(a[0]), word(a[1]));
        } else if (name == "MWW") {
            if (value(a[0])) {
                words[a[2]] = word(a[1]);
            }
        } else if (name == "SMW") {
            if (value(a[0])) {
                words[a[3]] = word(a[1]) + word(a[2]);
            }
        } else if (name == "COUNTERUP") {
            // A stand-in for the counter that shows which inputs reached it: Q = CU and not R.
            if (a[3] != "0") {
                bits[a[3]] = value(a[0]) && !value(a[1]);
            }
        } else if (name == "TIMERON" || name == "TIMEROFF" || name == "TIMERP") {
            // A timer with preset 0 passes its input straight through.
            if (a[2] != "0") {
                bits[a[2]] = value(a[0]);
            }
        } else if (name != "EP") {
            ADD_FAILURE() << "unexpected line " << l;
        }
    }
    Outputs out;
    for (const auto& [k, v] : bits) {
        if (k.rfind("%Q", 0) == 0) {
            out.coils[k] = v;
        }
    }
    for (const auto& [k, v] : layout.words) {
        out.words[k] = words[k];
    }
    return out;
}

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

// The cells of a logic, for failure messages.
std::string gridText(const ladder::TLogica& g) {
    std::string text;
    for (int r = 0; r < ladder::kEditedRows; ++r) {
        for (int s = 0; s < ladder::kStorageColumns; ++s) {
            const std::string& t = g.cell(s, r).text;
            text += t.empty() ? (s % 2 ? " .   " : " ") : (s % 2 ? " " + t.substr(0, 4) : "|");
        }
        text += "\n";
    }
    return text;
}

std::string linesText(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) {
        text += l + "\n";
    }
    return text;
}

// Every combination of `inputs` bits, word values 0 ... 3 and the value before the scan when
// there are at most 256 of them, else 128 drawn at random.
std::vector<Inputs> inputCombinations(int inputs, bool withWords, std::mt19937& rng) {
    const int wordBits = withWords ? 2 * kWords : 0;
    const int total = inputs + wordBits + 1;
    auto decode = [&](unsigned v) {
        Inputs in;
        in.bits = v & ((1u << inputs) - 1u);
        for (int w = 0; w < kWords && withWords; ++w) {
            in.words[static_cast<std::size_t>(w + 1)] =
                static_cast<int>((v >> (inputs + 2 * w)) & 3u);
        }
        in.before = ((v >> (inputs + wordBits)) & 1u) != 0;
        return in;
    };
    std::vector<Inputs> all;
    if (total <= 8) {
        for (unsigned v = 0; v < (1u << total); ++v) {
            all.push_back(decode(v));
        }
    } else {
        for (int i = 0; i < 128; ++i) {
            all.push_back(decode(static_cast<unsigned>(rng()) & ((1u << total) - 1u)));
        }
    }
    return all;
}

// One rung of a generated logic, with what the generating tree says its power is.
struct Rung {
    std::unique_ptr<Node> before; // null: what follows stands on the rail
    const char* timer = nullptr;  // TON, TOF, TPP or none
    std::unique_ptr<Node> after;  // after the timer
    int coils = 0;                // 0: a box ends the rung
    // Laid out: the coils' codes and operands, or the box's code and fields.
    std::vector<std::pair<std::string, std::string>> laidCoils;
    std::string box;
    std::vector<std::string> boxFields;

    bool power(const Inputs& in) const {
        return (before == nullptr || evaluate(*before, in)) &&
               (after == nullptr || evaluate(*after, in));
    }
};

std::string coilName(int k) {
    return "%Q" + std::to_string(k / 8) + "." + std::to_string(k % 8);
}

// Lays one rung out from `row` on; returns the rows it takes, or 0 when it does not fit.
// Coil and box operands are numbered across the logic so that each has its own.
int layoutRung(Rung& rung, int number, LogicBuilder& b, int row, std::mt19937& rng, int& nextCoil) {
    static const std::array<const char*, 4> kCoils = {"BOB", "BON", "BOS", "BOR"};
    if (row > 7) {
        return 0;
    }
    Size s1;
    if (rung.before) {
        s1 = layout(*rung.before, b, 0, row);
    }
    int col = s1.w;
    int height = s1.h;
    if (rung.timer != nullptr) {
        if (row > 6 || col > 5) {
            return 0;
        }
        b.vertical(col, row, rung.timer, {"%T" + std::to_string(number), "0", "1", "1"});
        height = std::max(height, 2);
        ++col;
        if (rung.after) {
            const Size s2 = layout(*rung.after, b, col, row);
            col += s2.w;
            height = std::max(height, s2.h);
        }
        // The timer moves one column right: a clear column must remain before the end.
        if (col > 7) {
            return 0;
        }
    }
    if (col > 8 || row + height > 8) {
        return 0;
    }
    if (rung.coils == 0) {
        if (col > 7 || row > 6) {
            return 0;
        }
        b.wires(col, 7, row);
        const std::string source = wordName(1 + static_cast<int>(rng() % kWords));
        const std::string dest = wordName(10 + number);
        rung.box = rng() % 2 ? "MWW" : "SMW";
        rung.boxFields = rung.box == "MWW"
                             ? std::vector<std::string>{source, dest}
                             : std::vector<std::string>{source, std::to_string(rng() % 4), dest};
        b.vertical(8, row, rung.box, rung.boxFields);
        return std::max(height, 2);
    }
    b.wires(col, 8, row);
    if (row + rung.coils > 8) {
        return 0;
    }
    for (int k = 0; k < rung.coils; ++k) {
        rung.laidCoils.emplace_back(kCoils[rng() % 4], coilName(nextCoil++));
        b.coil(row + k, rung.laidCoils.back().second, rung.laidCoils.back().first);
        if (k > 0) {
            b.leftLink(9, row + k - 1);
        }
    }
    return std::max(height, rung.coils);
}

// The outputs the generating trees give: each rung's power through its coils or box.
Outputs treeOutputs(const std::vector<Rung>& rungs, const Inputs& in) {
    Outputs out;
    for (const auto& rung : rungs) {
        const bool power = rung.power(in);
        for (const auto& [code, op] : rung.laidCoils) {
            applyCoil(code, op, power, in, out);
        }
        if (!rung.box.empty()) {
            out.words[rung.boxFields.back()] = power ? boxResult(rung.box, rung.boxFields, in) : -1;
        }
    }
    return out;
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

/*
 * Generates random ladder networks as trees of contacts, comparisons, bypass wires, series and
 * parallel blocks, draws them onto a logic grid through LogicBuilder, and works out the expected
 * scan outputs in three independent ways. The first evaluates the trees (evaluate, Rung::power,
 * treeOutputs), the second runs union-find power flow over the drawn grid (powerFlow), and the
 * third interprets expression lines (run). layoutRung must run before treeOutputs, since it fills
 * the coils and box fields that treeOutputs reads. One random engine is drawn in a fixed order
 * throughout, so a seed reproduces the same networks and layouts.
 */
#include "support/ladder_networks.h"

#include "core/compiler/expression_text.h"
#include "core/ladder/model/cell.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace velmora::test {

using compiler::test::LogicBuilder;

// Eight bits per input word: i = 10 gives "%I1.2", the numbering that inputBit reads back and that
// evaluate uses as a bit index.
std::string inputName(int i) {
    return "%I" + std::to_string(i / 8) + "." + std::to_string(i % 8);
}

std::string wordName(int w) {
    return "%MW" + std::to_string(w);
}

std::string byteName(int b) {
    return "%MB" + std::to_string(b);
}

std::string coilName(int k) {
    return "%Q" + std::to_string(k / 8) + "." + std::to_string(k % 8);
}

namespace {

// The comparison cells of words, their third character and what they test; the byte cells
// '1' ... '6' test the same in the same order.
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

// A word code's byte twin is '1' plus its table position: 'B' sits at index 4 and gives '5'. A
// code not in the table, such as a byte code, comes back unchanged.
char byteCode(char wordCode) {
    for (std::size_t i = 0; i < comparisons().size(); ++i) {
        if (comparisons()[i].code == wordCode) {
            return static_cast<char>('1' + i);
        }
    }
    return wordCode;
}

// Reads characters 2 and 4 of an operand shaped "%Ia.b", each a single digit: "%I1.2" selects bit
// 1 * 8 + 2 = 10 of the mask.
bool inputBit(unsigned bits, const std::string& op) {
    return ((bits >> ((op[2] - '0') * 8 + (op[4] - '0'))) & 1u) != 0;
}

// About one leaf in five is a comparison when comparisons are allowed.
std::unique_ptr<Node> leaf(std::mt19937& rng, int inputs, bool comparisons,
                           const NetworkOptions& options) {
    std::uniform_int_distribution<int> pick(0, 9);
    auto node = std::make_unique<Node>();
    if (comparisons && pick(rng) < 2) {
        node->kind = Node::Compare;
        // These are raw engine draws in a fixed order; the right operand is a word or a constant 0
        // ... 3.
        node->op = test::comparisons()[rng() % 6].code;
        node->word = 1 + static_cast<int>(rng() % kWords);
        node->right =
            rng() % 2 ? wordName(1 + static_cast<int>(rng() % kWords)) : std::to_string(rng() % 4);
        // The short-circuit takes the extra draw only with byteCompare on, so the draw sequence is
        // unchanged when it is off.
        if (options.byteCompare && rng() % 2 == 0) {
            node->byte = true;
            node->op = byteCode(node->op);
            // A word right operand becomes the byte of the same number; constants stay as they
            // are.
            if (node->right.rfind("%MW", 0) == 0) {
                node->right = byteName(std::stoi(node->right.substr(3)));
            }
        }
        return node;
    }
    node->kind = Node::Contact;
    node->input = std::uniform_int_distribution<int>(0, inputs - 1)(rng);
    // Three contacts in ten are normally closed; with edges on, one in ten is rising and one
    // falling, and an edge overrides closed.
    node->closed = pick(rng) < 3;
    if (options.edges) {
        const int e = pick(rng);
        node->edge = e == 0 ? 'P' : e == 1 ? 'N' : 0;
    }
    return node;
}

// Beyond every limit (w > 9, h > 8), so it survives the sums and maxima of enclosing blocks and
// fails each fit check.
constexpr Size kTooBig{100, 100};

// The value a coil leaves, given the power at its input.
void applyCoil(const std::string& code, const std::string& op, bool power, const Inputs& in,
               Outputs& out) {
    // BOB copies the power and BON inverts it; BOS and BOR set or reset only when powered and
    // otherwise leave in.before. An unknown code records a test failure and writes nothing.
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

const std::set<std::string>& boxCodes() {
    static const std::set<std::string> codes = {"MBB", "MWW", "MBW", "MWB", "MP1", "MP2",
                                                "MP3", "MP4", "SMB", "SBB", "MLB", "DVB",
                                                "SMW", "SBW", "MLW", "DVW"};
    return codes;
}

// Where a box leaves its result: the destination, or for a move through a pointer at the
// destination the memory the pointer names.
std::string boxKey(const std::string& code, const std::vector<std::string>& f) {
    // The "*" keeps a write through a pointer apart from a plain write to the same destination
    // operand.
    if (code == "MP1" || code == "MP3") {
        return "*" + f.back();
    }
    return f.back();
}

// Moves give their first operand, and SMW with %MW1 = 2 and "3" gives 5. Division by 0 gives -2,
// which stays apart from the -1 that marks an unpowered box.
int boxResult(const std::string& code, const std::vector<std::string>& f, const Inputs& in) {
    const int a = operandValue(f[0], in);
    if (code == "MP2" || code == "MP4") {
        return 1000 + a; // what the pointer's memory holds
    }
    if (code[0] == 'S' && code[1] == 'M') {
        return a + operandValue(f[1], in);
    }
    if (code[0] == 'S' && code[1] == 'B') {
        return a - operandValue(f[1], in);
    }
    if (code[0] == 'M' && code[1] == 'L') {
        return a * operandValue(f[1], in);
    }
    if (code[0] == 'D' && code[1] == 'V') {
        const int b = operandValue(f[1], in);
        return b == 0 ? -2 : a / b;
    }
    return a; // the moves
}

} // namespace

// Accepts a word code or its byte twin, so 'B' and '5' both test equality. Any other code fails
// the test and gives false.
bool compare(char code, int a, int b) {
    for (const auto& c : comparisons()) {
        if (c.code == code || byteCode(c.code) == code) {
            return c.test(a, b);
        }
    }
    ADD_FAILURE() << "comparison " << code;
    return false;
}

// Numbers above kWords read as 0, so box results from %MW10 on never act as inputs. Anything else
// goes to std::stoi, which throws on non-numeric text.
int operandValue(const std::string& op, const Inputs& in) {
    if (op.rfind("%MW", 0) == 0) {
        const int w = std::stoi(op.substr(3));
        return w <= kWords ? in.words[static_cast<std::size_t>(w)] : 0;
    }
    if (op.rfind("%MB", 0) == 0) {
        const int b = std::stoi(op.substr(3));
        return b <= kWords ? in.bytes[static_cast<std::size_t>(b)] : 0;
    }
    return std::stoi(op);
}

// At depth 0 or below this is always a leaf; otherwise four in ten are leaves, three series and
// three parallels, with three parts one time in five.
std::unique_ptr<Node> generate(std::mt19937& rng, int depth, int inputs, bool comparisons,
                               const NetworkOptions& options) {
    std::uniform_int_distribution<int> pick(0, 9);
    const int p = depth <= 0 ? 0 : pick(rng);
    if (p < 4) {
        return leaf(rng, inputs, comparisons, options);
    }
    auto node = std::make_unique<Node>();
    node->kind = p < 7 ? Node::Series : Node::Parallel;
    const int n = 2 + (pick(rng) < 2 ? 1 : 0);
    // Without manyBranches a parallel stops after two parts; series blocks always take all n.
    for (int i = 0;
         i < n && (options.manyBranches || node->kind == Node::Series || node->parts.size() < 2);
         ++i) {
        // The pick is drawn before the bypasses flag is tested, so turning bypasses off does not
        // shift later draws.
        if (node->kind == Node::Parallel && i > 0 && pick(rng) == 0 && options.bypasses) {
            auto wire = std::make_unique<Node>();
            wire->kind = Node::Wire; // a bypass branch
            node->parts.push_back(std::move(wire));
        } else {
            node->parts.push_back(generate(rng, depth - 1, inputs, comparisons, options));
            // Children were flattened the same way, so the kept first branch is never a parallel;
            // the dropped branches' draws have still been taken.
            if (node->kind == Node::Parallel && !options.manyBranches &&
                node->parts.back()->kind == Node::Parallel) {
                // The inner parallel gives way to its first branch.
                auto first = std::move(node->parts.back()->parts.front());
                node->parts.back() = std::move(first);
            }
        }
    }
    return node;
}

// Network elements use columns 0 ... 8 and rows 0 ... 7; an origin outside them is rejected before
// anything is drawn.
Size layout(const Node& n, LogicBuilder& b, int col, int row) {
    if (col > 8 || row > 7) {
        return kTooBig;
    }
    switch (n.kind) {
    case Node::Contact: {
        const char* code = n.edge == 'P' ? "CBP" : n.edge == 'N' ? "CBN" : n.closed ? "CNF" : "CNA";
        b.contact(col, row, inputName(n.input), code);
        return {1, 1};
    }
    case Node::Compare:
        // A comparison takes two rows, so it cannot start on the last one.
        if (row > 6) {
            return kTooBig;
        }
        b.vertical(col, row, std::string("CM") + n.op,
                   {n.byte ? byteName(n.word) : wordName(n.word), n.right});
        return {1, 2};
    case Node::Wire:
        b.wire(col, row);
        return {1, 1};
    case Node::Series: {
        // Parts follow each other left to right: a contact then a comparison give w = 2, h = 2.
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
            // Branches stack, each below the total height of those above it: a contact over a
            // comparison at row 0 take rows 0 and 1 and give w = 1, h = 3.
            rows.push_back(row + s.h);
            const Size ps = layout(*p, b, col, row + s.h);
            sizes.push_back(ps);
            s.h += ps.h;
            s.w = std::max(s.w, ps.w);
        }
        // Checked after the branches are drawn, so a rejected block may already have put cells
        // into b.
        if (s.w + col > 9 || s.h + row > 8) {
            return kTooBig;
        }
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            // Pads each narrower branch to the block's width: a width-1 branch in a width-3 block
            // at column 0 gets wires in columns 1 and 2.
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

// Series needs every part and parallel needs any, so an empty series is true and an empty parallel
// false.
bool evaluate(const Node& n, const Inputs& in) {
    switch (n.kind) {
    case Node::Contact: {
        const bool v = (in.bits >> n.input) & 1u;
        const bool was = (in.previous >> n.input) & 1u;
        if (n.edge != 0) {
            // Rising holds only on a 0 to 1 change from previous to bits, falling only on a 1 to 0
            // change.
            return n.edge == 'P' ? v && !was : !v && was;
        }
        return n.closed ? !v : v;
    }
    case Node::Compare:
        return compare(n.op,
                       n.byte ? in.bytes[static_cast<std::size_t>(n.word)]
                              : in.words[static_cast<std::size_t>(n.word)],
                       operandValue(n.right, in));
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

std::ostream& operator<<(std::ostream& os, const Outputs& o) {
    for (const auto& [k, v] : o.coils) {
        os << k << "=" << v << " ";
    }
    for (const auto& [k, v] : o.words) {
        os << k << "=" << v << " ";
    }
    return os;
}

Outputs powerFlow(const ladder::TLogica& g, const Inputs& in) {
    Outputs out;
    powerFlow(g, in, out);
    return out;
}

// Union-find over link nodes: element column c lies between link columns 2c and 2c + 2, and id
// packs link column x / 2 (0 ... 10) with the row. Node (0, 0) stands for the left rail.
void powerFlow(const ladder::TLogica& g, const Inputs& in, Outputs& out) {
    constexpr int kRows = ladder::kEditedRows;
    std::vector<int> parent(11 * kRows);
    for (std::size_t i = 0; i < parent.size(); ++i) {
        parent[i] = static_cast<int>(i);
    }
    auto id = [](int x, int r) { return (x / 2) * kRows + r; };
    // Find with path compression: every node visited is pointed straight at the root.
    std::function<int(int)> root = [&](int a) {
        return parent[static_cast<std::size_t>(a)] == a
                   ? a
                   : parent[static_cast<std::size_t>(a)] =
                         root(parent[static_cast<std::size_t>(a)]);
    };
    auto join = [&](int a, int b) { parent[static_cast<std::size_t>(root(a))] = root(b); };
    // Each row's link column 0 touches the left rail.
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
            // CRT always conducts; cells matching no case below, such as timers, counters and
            // boxes, do not conduct here.
            bool conducts = code == "CRT";
            if (code == "CNA" || code == "CNF" || code == "CBP" || code == "CBN") {
                const std::string op = ladder::cellField(t, 1).value_or("");
                const bool v = inputBit(in.bits, op);
                const bool was = inputBit(in.previous, op);
                conducts = code == "CNA"   ? v
                           : code == "CNF" ? !v
                           : code == "CBP" ? v && !was
                                           : !v && was;
            } else if (code[0] == 'C' && code[1] == 'M' && t[3] == '1') {
                conducts = compare(code[2], operandValue(ladder::cellField(t, 1).value_or("0"), in),
                                   operandValue(ladder::cellField(t, 2).value_or("0"), in));
            }
            if (conducts) {
                join(id(2 * c, r), id(2 * c + 2, r));
            }
        }
    }
    // Vertical links sit in even storage columns 2 ... 18; a kLinkDown cell joins its node on row
    // r to the one on row r + 1.
    for (int x = 2; x <= 18; x += 2) {
        for (int r = 0; r + 1 < kRows; ++r) {
            if (g.cell(x, r).text == ladder::kLinkDown) {
                join(id(x, r), id(x, r + 1));
            }
        }
    }
    // Timers and counters pass power one way only: their right side is powered when their
    // inputs say so. In these networks nothing right of them reaches back to their inputs.
    auto powered = [&](int x, int r) { return root(id(x, r)) == root(id(0, 0)); };
    // Repeats to a fixed point, because the joins are undirected: powering one output can reach
    // the input of a timer or counter already passed in this pass. Joins only add connections, and
    // an output already powered is skipped, so the loop ends once a pass adds nothing.
    for (bool changed = true; changed;) {
        changed = false;
        for (int c = 0; c < 9; ++c) {
            for (int r = 0; r < kRows; ++r) {
                const std::string& t = g.element(c, r).text;
                if (t.size() < 4 || t[3] != '1') {
                    continue;
                }
                const std::string code = t.substr(0, 3);
                bool on = false;
                if (code == "TON" || code == "TOF" || code == "TPP") {
                    on = powered(2 * c, r);
                } else if (code == "CUP" || code == "CDO") {
                    // The second input is the row below: count powered and row below unpowered
                    // gives on, while both powered gives off.
                    on = powered(2 * c, r) && !(r + 1 < kRows && powered(2 * c, r + 1));
                } else {
                    continue;
                }
                if (on && !powered(2 * c + 2, r)) {
                    join(id(2 * c + 2, r), id(0, 0));
                    changed = true;
                }
            }
        }
    }
    for (int r = 0; r < kRows; ++r) {
        const std::string& coil = g.element(9, r).text;
        if (!coil.empty()) {
            // A coil in element column 9 takes the power at link column 18, its left side.
            applyCoil(coil.substr(0, 3), ladder::cellField(coil, 1).value_or(""), powered(18, r),
                      in, out);
        }
        for (int c = 0; c < 9; ++c) {
            const std::string& box = g.element(c, r).text;
            if (box.size() > 3 && boxCodes().count(box.substr(0, 3)) != 0 && box[3] == '1') {
                const std::string code = box.substr(0, 3);
                std::vector<std::string> f;
                // Box fields are gathered from 1 up to the first one that cellField does not find.
                for (int k = 1; ladder::cellField(box, k); ++k) {
                    f.push_back(*ladder::cellField(box, k));
                }
                // An unpowered box records -1, as run and treeOutputs also do.
                out.words[boxKey(code, f)] = powered(2 * c, r) ? boxResult(code, f, in) : -1;
            }
        }
    }
}

// Bit memory for every coil in layout starts at in.before, which set and reset coils keep when
// unpowered. Word memory for every box key starts at -1, the unpowered box result.
Outputs run(const std::vector<std::string>& lines, const Inputs& in, const Outputs& layout) {
    std::map<std::string, bool> bits;
    std::map<std::string, int> words;
    for (const auto& [k, v] : layout.coils) {
        bits[k] = in.before;
    }
    for (const auto& [k, v] : layout.words) {
        words[k] = -1;
    }
    // Literal "0" and "1" are read as such and input operands go through inputBit; anything else
    // reads bit memory, where an unwritten name reads false.
    auto value = [&](const std::string& a) {
        if (a == "0" || a == "1") {
            return a == "1";
        }
        if (a.rfind("%I", 0) == 0) {
            return inputBit(in.bits, a);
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
        const std::string name = compiler::expressionName(l);
        const auto a = compiler::expressionArguments(l);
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
            // Argument 0 enables the move; with it off, the destination keeps -1.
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
    // Only %Q names become coils; intermediate bits are dropped.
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

std::vector<Inputs> inputCombinations(int inputs, bool withWords, std::mt19937& rng,
                                      bool withPrevious) {
    // Bits of each value v, from the lowest: the inputs, two per word, one for before, two per
    // byte (only with words and previous), then the previous inputs.
    const int wordBits = withWords ? 2 * kWords : 0;
    const int byteBits = withWords && withPrevious ? 2 * kWords : 0;
    const int previousBits = withPrevious ? inputs : 0;
    // With inputs = 2 and only withPrevious, total is 5, and v = 22 (10110) decodes to bits = 2,
    // before = 1, previous = 2.
    const int total = inputs + wordBits + 1 + byteBits + previousBits;
    auto decode = [&](unsigned v) {
        Inputs in;
        in.bits = v & ((1u << inputs) - 1u);
        for (int w = 0; w < kWords && withWords; ++w) {
            in.words[static_cast<std::size_t>(w + 1)] =
                static_cast<int>((v >> (inputs + 2 * w)) & 3u);
        }
        in.before = ((v >> (inputs + wordBits)) & 1u) != 0;
        int next = inputs + wordBits + 1;
        for (int b = 0; b < kWords && byteBits > 0; ++b) {
            in.bytes[static_cast<std::size_t>(b + 1)] =
                static_cast<int>((v >> (next + 2 * b)) & 3u);
        }
        next += byteBits;
        in.previous = (v >> next) & ((1u << previousBits) - 1u);
        return in;
    };
    std::vector<Inputs> all;
    // At most 8 bits means every value, up to 256 of them; otherwise 128 random values are masked
    // to total bits and may repeat.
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

// A missing network counts as powered, and the timer between the two passes its input through, so
// power is the AND of both parts.
bool Rung::power(const Inputs& in) const {
    return (before == nullptr || evaluate(*before, in)) &&
           (after == nullptr || evaluate(*after, in));
}

namespace {

// The box that ends a rung, when every kind may be drawn: its code and fields, the result
// numbered by `number`.
void drawBox(Rung& rung, int number, std::mt19937& rng) {
    static const std::array<const char*, 16> kBoxes = {"MBB", "MWW", "MBW", "MWB", "MP1", "MP2",
                                                       "MP3", "MP4", "SMB", "SBB", "MLB", "DVB",
                                                       "SMW", "SBW", "MLW", "DVW"};
    const std::string code = kBoxes[rng() % kBoxes.size()];
    // Sources come from 1 ... kWords and results go to operand 10 + number, which operandValue
    // reads as 0 rather than as an input.
    const int source = 1 + static_cast<int>(rng() % kWords);
    const std::string word = wordName(source);
    const std::string byte = byteName(source);
    const std::string wordOut = wordName(10 + number);
    const std::string byteOut = byteName(10 + number);
    rung.box = code;
    if (code == "MBB") {
        rung.boxFields = {byte, byteOut};
    } else if (code == "MWW") {
        rung.boxFields = {word, wordOut};
    } else if (code == "MBW") {
        rung.boxFields = {byte, wordOut};
    } else if (code == "MWB") {
        rung.boxFields = {word, byteOut};
    } else if (code == "MP1") {
        rung.boxFields = {byte, wordOut};
    } else if (code == "MP2") {
        rung.boxFields = {word, byteOut};
    } else if (code == "MP3" || code == "MP4") {
        rung.boxFields = {word, wordOut};
    } else {
        // In the arithmetic boxes a final B picks byte operands, and the second operand is a
        // constant 0 ... 3 or another operand of the same width.
        const bool bytes = code.back() == 'B';
        const int other = 1 + static_cast<int>(rng() % kWords);
        const std::string second = rng() % 2 ? std::to_string(rng() % 4)
                                   : bytes   ? byteName(other)
                                             : wordName(other);
        rung.boxFields = {bytes ? byte : word, second, bytes ? byteOut : wordOut};
    }
}

} // namespace

int layoutRung(Rung& rung, int number, LogicBuilder& b, int row, std::mt19937& rng, int& nextCoil,
               const NetworkOptions& options) {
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
        // The timer block takes two rows and needs room to its right.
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
        if (options.allBoxes) {
            drawBox(rung, number, rng);
        } else {
            // With allBoxes off, the draws are the source word, then the box kind, then a constant
            // only for SMW.
            const std::string source = wordName(1 + static_cast<int>(rng() % kWords));
            const std::string dest = wordName(10 + number);
            rung.box = rng() % 2 ? "MWW" : "SMW";
            rung.boxFields =
                rung.box == "MWW"
                    ? std::vector<std::string>{source, dest}
                    : std::vector<std::string>{source, std::to_string(rng() % 4), dest};
        }
        // The oracle's own networks draw every box with two cells.
        const bool arithmetic = options.allBoxes && (rung.box[0] == 'S' || rung.box[0] == 'D' ||
                                                     rung.box.rfind("ML", 0) == 0);
        const int parts = arithmetic ? 3 : 2;
        if (row + parts > 8) {
            return 0;
        }
        b.vertical(8, row, rung.box, rung.boxFields, parts);
        return std::max(height, parts);
    }
    // Wires are drawn before the coil-count check, so a rejected rung may leave them in b.
    b.wires(col, 8, row);
    if (row + rung.coils > 8) {
        return 0;
    }
    for (int k = 0; k < rung.coils; ++k) {
        // nextCoil advances per coil, so every coil across rungs gets its own %Q operand.
        rung.laidCoils.emplace_back(kCoils[rng() % 4], coilName(nextCoil++));
        b.coil(row + k, rung.laidCoils.back().second, rung.laidCoils.back().first);
        if (k > 0) {
            // Each coil after the first is linked down from the one above in column 9, so it
            // shares the rung's power.
            b.leftLink(9, row + k - 1);
        }
    }
    return std::max(height, rung.coils);
}

// Needs rungs laid out first, as it reads laidCoils and the box fields; tree power is applied the
// way powerFlow applies grid power.
Outputs treeOutputs(const std::vector<Rung>& rungs, const Inputs& in) {
    Outputs out;
    for (const auto& rung : rungs) {
        const bool power = rung.power(in);
        for (const auto& [code, op] : rung.laidCoils) {
            applyCoil(code, op, power, in, out);
        }
        if (!rung.box.empty()) {
            out.words[boxKey(rung.box, rung.boxFields)] =
                power ? boxResult(rung.box, rung.boxFields, in) : -1;
        }
    }
    return out;
}

// Odd storage columns hold elements, shown by up to four characters or " .   " when empty; even
// ones hold links, shown as "|" or a space.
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

} // namespace velmora::test

#pragma once

// Generated ladder networks and two evaluators independent of the compiler's own walk: power
// flow over the cell grid, and a run of expression lines over bit and word memory. Used by the
// compiler's power-flow oracle and by the rebuild's round trip.
//
// A rung is a network of contacts and comparisons, optionally a timer (preset 0, so it passes
// its input through) followed by a second network, and ends in a coil group (plain, negated,
// set and reset coils linked one below the other) or in a move or arithmetic box.

#include "support/ladder_builder.h"

#include "core/ladder/model/program.h"

#include <array>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace velmora::test {

inline constexpr int kWords = 3; // %MW1 ... %MW3 and %MB1 ... %MB3, read by comparisons and boxes

// What the generator may use beyond contacts, comparisons of words and the MWW and SMW boxes.
// With every option off it draws exactly what it always drew from the same seed.
struct NetworkOptions {
    bool edges = false;       // rising and falling edge contacts
    bool byteCompare = false; // byte comparisons beside the word ones
    bool allBoxes = false;    // every move and byte or word arithmetic box
    bool bypasses = true;     // wires in parallel with other branches
    bool manyBranches = true; // parallels of three branches, or a parallel in a parallel
};

// The inputs of one evaluation: input bits, their values in the scan before (edge contacts),
// word and byte values and the value every coil and box result holds before the scan.
struct Inputs {
    unsigned bits = 0;
    unsigned previous = 0;
    std::array<int, kWords + 1> words{}; // index 0 unused
    std::array<int, kWords + 1> bytes{}; // index 0 unused
    bool before = false;
};

std::string inputName(int i);
std::string wordName(int w);
std::string byteName(int b);
std::string coilName(int k);

// Whether comparison code digit `code` ('1' ... '6' bytes, '7' ... 'C' words) holds for a, b.
bool compare(char code, int a, int b);
// A word or byte operand or a small constant.
int operandValue(const std::string& op, const Inputs& in);

struct Node {
    enum Kind { Contact, Compare, Wire, Series, Parallel } kind;
    int input = 0;       // contacts: %I0.input (0 ... 7) or %I1.(input - 8)
    bool closed = false; // normally closed contact
    char edge = 0;       // 'P' rising, 'N' falling, 0 none
    char op = 'B';       // comparisons: code digit; left operand `word` (or byte), then right
    int word = 1;
    bool byte = false;
    std::string right;
    std::vector<std::unique_ptr<Node>> parts;
};

std::unique_ptr<Node> generate(std::mt19937& rng, int depth, int inputs, bool comparisons = false,
                               const NetworkOptions& options = {});

struct Size {
    int w = 0, h = 0;
};

// Lays the node out with its top-left element at (col, row); every block's input and output
// are on its top row. Returns its size, or w > 9 / h > 8 when it does not fit.
Size layout(const Node& n, compiler::test::LogicBuilder& b, int col, int row);

bool evaluate(const Node& n, const Inputs& in);

// What a scan leaves behind: coils and box results.
struct Outputs {
    std::map<std::string, bool> coils;
    std::map<std::string, int> words;
    bool operator==(const Outputs&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Outputs& o);

// Power flow over the grid: nodes are (link column, row); the left rail powers column 0;
// conducting element cells join their two sides, vertical links join a row to the next. The
// first cell of a timer passes power from its left to its right (preset 0), an up or down
// counter's output is its count input and not its second input (a stand-in that shows which
// input reached it). Coils and boxes add to `out`.
Outputs powerFlow(const ladder::TLogica& g, const Inputs& in);
void powerFlow(const ladder::TLogica& g, const Inputs& in, Outputs& out);

// Runs expression lines over bit and word memory (the forms the oracle's networks compile to).
Outputs run(const std::vector<std::string>& lines, const Inputs& in, const Outputs& layout);

// Every combination of `inputs` bits, word values 0 ... 3 and the value before the scan when
// there are at most 256 of them, else 128 drawn at random. `withPrevious` also varies the
// previous input bits and the byte values.
std::vector<Inputs> inputCombinations(int inputs, bool withWords, std::mt19937& rng,
                                      bool withPrevious = false);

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

    bool power(const Inputs& in) const;
};

// Lays one rung out from `row` on; returns the rows it takes, or 0 when it does not fit.
// Timers and box results are numbered by `number`, coils by `nextCoil`, so that each has its
// own operand.
int layoutRung(Rung& rung, int number, compiler::test::LogicBuilder& b, int row, std::mt19937& rng,
               int& nextCoil, const NetworkOptions& options = {});

// The outputs the generating trees give: each rung's power through its coils or box.
Outputs treeOutputs(const std::vector<Rung>& rungs, const Inputs& in);

// The cells of a logic and lines of text, for failure messages.
std::string gridText(const ladder::TLogica& g);
std::string linesText(const std::vector<std::string>& lines);

} // namespace velmora::test

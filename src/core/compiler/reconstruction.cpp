/*
 * Rebuilds ladder diagrams from the instruction lines of a compile. Reconstrucao walks the lines
 * in order and turns each recognised instruction into a small TLogica diagram. When the line's
 * destination is a buffer, the diagram is kept in the numbered store for later lines; otherwise
 * the line finishes a rung with a coil or box. Partial diagrams are joined by LigaSerie (side by
 * side) and LigaParalelo (stacked), which also place the link cells between branches; both read
 * lastRow and lastElementColumn, so AtualizaExtremos is rerun after each edit. The first failure
 * inside a rung is remembered and, when the rung closes, every line of that rung is reported
 * against it; run gathers the finished rungs into a program and returns the problems sorted by
 * line.
 */
#include "core/compiler/reconstruction.h"

#include "core/compiler/expression_text.h"
#include "core/lang/message_args.h"
#include "core/operands/operand_address.h"
#include "core/operands/operand_class.h"

#include <algorithm>
#include <array>
#include <utility>

namespace velmora::compiler {

using ladder::TLogica;

namespace {

// Cell texts for a plain horizontal line; the column-0 variant differs in the same place as the
// texts ColocaContato writes for column 0 and for other columns.
constexpr std::string_view kLine = "CRT1001000";
constexpr std::string_view kLineFirstColumn = "CRT1001010";
// Text of a link cell; LigaSerie, LigaParalelo and coilGroup write it on row k of a storage column
// to join that row to a branch below.
constexpr std::string_view kLink = "I000";

// Operand classes come from ClasseOperando: "B" marks a buffer whose number indexes the stored
// diagrams, "N" a numeric constant.
bool isBuffer(std::string_view arg) {
    return ClasseOperando(arg) == "B";
}
bool isNumber(std::string_view arg) {
    return ClasseOperando(arg) == "N";
}
// A missing argument counts as the constant 0.
std::string argument(std::string_view line, int k) {
    std::string a = ArgumentoExpressao(line, k);
    return a.empty() ? std::string("0") : a;
}

bool elementEmpty(const TLogica& d, int col, int row) {
    return d.element(col, row).empty();
}

// The part digit of a cell: its fourth character.
char partDigit(const ladder::TCelula& c) {
    return c.text.size() > 3 ? c.text[3] : '\0';
}

// One row of the lookup in builderOf; kind holds a Kind value.
struct Builder {
    std::string_view name;
    int kind;
};
// Kinds start at 1 so that builderOf can return 0 for a name it does not know; build and
// closesRung switch on these values.
enum Kind { kAndOr = 1, kNot, kEdge, kCompare, kMove, kArith, kTimer, kCounter, kCounterUD, kFast };

// Searches the table linearly, then checks the counter names kept outside it; an unknown name,
// including an empty one, gives 0, which ReconstroiLogica reports unless the line is EVENTO,
// ALARME or EP.
int builderOf(std::string_view name) {
    static constexpr std::array<Builder, 46> table{{
        {"AND", kAndOr},
        {"ANDR", kAndOr},
        {"ANDS", kAndOr},
        {"OR", kAndOr},
        {"ORR", kAndOr},
        {"ORS", kAndOr},
        {"NOT", kNot},
        {"BP", kEdge},
        {"BN", kEdge},
        {"MAIOR_B", kCompare},
        {"MENOR_B", kCompare},
        {"MAIORIGUAL_B", kCompare},
        {"MENORIGUAL_B", kCompare},
        {"IGUAL_B", kCompare},
        {"DIFERENTE_B", kCompare},
        {"MAIOR_W", kCompare},
        {"MENOR_W", kCompare},
        {"MAIORIGUAL_W", kCompare},
        {"MENORIGUAL_W", kCompare},
        {"IGUAL_W", kCompare},
        {"DIFERENTE_W", kCompare},
        {"MAIOR_L", kCompare},
        {"MENOR_L", kCompare},
        {"MAIORIGUAL_L", kCompare},
        {"MENORIGUAL_L", kCompare},
        {"IGUAL_L", kCompare},
        {"DIFERENTE_L", kCompare},
        {"MBB", kMove},
        {"MWW", kMove},
        {"MBW", kMove},
        {"MWB", kMove},
        {"MP1", kMove},
        {"MP2", kMove},
        {"MP3", kMove},
        {"MP4", kMove},
        {"SMB", kArith},
        {"SBB", kArith},
        {"MLB", kArith},
        {"DVB", kArith},
        {"SMW", kArith},
        {"SBW", kArith},
        {"MLW", kArith},
        {"DVW", kArith},
        {"TIMERON", kTimer},
        {"TIMEROFF", kTimer},
        {"TIMERP", kTimer},
    }};
    for (const auto& b : table) {
        if (b.name == name) {
            return b.kind;
        }
    }
    if (name == "COUNTERUP" || name == "COUNTERDO") {
        return kCounter;
    }
    if (name == "COUNTERUD") {
        return kCounterUD;
    }
    if (name == "CR") {
        return kFast;
    }
    return 0;
}

// Gives the box code of a comparison name, e.g. MAIORIGUAL_W gives CM9; an unknown name gives an
// empty view, though build calls this only for names builderOf classed as kCompare, all of which
// are listed.
std::string_view compareCode(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 18> codes{{
        {"MAIOR_B", "CM1"},
        {"MENOR_B", "CM2"},
        {"MAIORIGUAL_B", "CM3"},
        {"MENORIGUAL_B", "CM4"},
        {"IGUAL_B", "CM5"},
        {"DIFERENTE_B", "CM6"},
        {"MAIOR_W", "CM7"},
        {"MENOR_W", "CM8"},
        {"MAIORIGUAL_W", "CM9"},
        {"MENORIGUAL_W", "CMA"},
        {"IGUAL_W", "CMB"},
        {"DIFERENTE_W", "CMC"},
        {"MAIOR_L", "CMD"},
        {"MENOR_L", "CME"},
        {"MAIORIGUAL_L", "CMF"},
        {"MENORIGUAL_L", "CMG"},
        {"IGUAL_L", "CMH"},
        {"DIFERENTE_L", "CMI"},
    }};
    for (const auto& [n, c] : codes) {
        if (n == name) {
            return c;
        }
    }
    return {};
}

// ANDS and ORS give BOS, ANDR and ORR give BOR, and any other name, plain AND and OR included,
// gives BOB.
std::string_view coilCode(std::string_view name) {
    if (name == "ANDS" || name == "ORS") {
        return "BOS";
    }
    if (name == "ANDR" || name == "ORR") {
        return "BOR";
    }
    return "BOB";
}

} // namespace

// True when at least one problem was recorded with drawn false; problems recorded as drawn, such
// as a timer or counter missing from its table, do not count.
bool RebuildResult::incomplete() const {
    return std::any_of(problems.begin(), problems.end(),
                       [](const RebuildProblem& p) { return !p.drawn; });
}

// Sets lastRow from the rows in use and lastElementColumn to the rightmost column holding an
// element in rows 0..lastRow. When no element is found lastElementColumn keeps its previous value.
void AtualizaExtremos(TLogica& d) {
    d.lastRow = ladder::LinhasUsadas(d) - 1;
    // Scanning from the right and returning on the first hit gives the widest column: elements at
    // (1,0) and (3,2) give 3.
    for (int col = ladder::kLastElementColumn; col >= 0; --col) {
        for (int row = d.lastRow; row >= 0; --row) {
            if (!elementEmpty(d, col, row)) {
                d.lastElementColumn = col;
                return;
            }
        }
    }
}

// Writes a contact as code, position digits, '#' and operand. A position outside the edited grid
// is ignored without notice, so callers that must know check columns first.
void ColocaContato(TLogica& d, std::string_view code, std::string_view operand, int col, int row) {
    if (col < 0 || col > ladder::kLastElementColumn || row < 0 || row >= ladder::kEditedRows) {
        return;
    }
    std::string text(code);
    text += col == 0 ? "1001010#" : "1001000#";
    text += operand;
    d.element(col, row).set(text);
}

// Writes a coil in the last element column of row; col is where the coil's line begins. It fails
// only for an out-of-range position or when that last cell is already taken.
bool ColocaBobina(TLogica& d, std::string_view code, std::string_view operand, int col, int row) {
    if (col < 0 || col > ladder::kLastElementColumn || row < 0 || row >= ladder::kEditedRows ||
        !elementEmpty(d, ladder::kLastElementColumn, row)) {
        return false;
    }
    // The line cells from col up to the column before the last are drawn only if all of them are
    // empty; if any is taken the coil is still written and true is returned.
    bool free = true;
    for (int c = col; c < ladder::kLastElementColumn; ++c) {
        free = free && elementEmpty(d, c, row);
    }
    if (free) {
        for (int c = col; c < ladder::kLastElementColumn; ++c) {
            d.element(c, row).set(kLine);
        }
    }
    d.element(ladder::kLastElementColumn, row)
        .set(std::string(code) + "1001010#" + std::string(operand));
    return true;
}

// Decides whether the link at storage column s on row k is needed: it is when some row below k,
// down to lastRow, has a non-empty cell in the storage column just left or right of s with part
// digit '1', which is the digit boxes write on their first row (compare boxes write 2 on the
// next). Rows past kEditedRows and cells outside the grid are skipped.
bool PrecisaLigacao(const TLogica& d, int s, int k) {
    for (int i = k; i <= d.lastRow && i < ladder::kEditedRows; ++i) {
        for (const int col : {s - 1, s + 1}) {
            if (!ladder::inGrid(col, i + 1)) {
                continue;
            }
            const auto& c = d.cell(col, i + 1);
            if (!c.empty() && partDigit(c) == '1') {
                return true;
            }
        }
    }
    return false;
}

// Joins b to the right of a, or gives nullopt when the result would not fit. Extremes are measured
// on copies so the inputs stay untouched. Example: a ending at column 2 and b ending at column 3
// place b in columns 3..6, which needs 6 <= kLastElementColumn.
std::optional<TLogica> LigaSerie(const TLogica& a, const TLogica& b) {
    TLogica ca = a;
    TLogica cb = b;
    AtualizaExtremos(ca);
    AtualizaExtremos(cb);
    const int colA = ca.lastElementColumn;
    const int rowA = ca.lastRow;
    const int colB = cb.lastElementColumn;
    const int rowB = cb.lastRow;
    if (colA + 1 + colB > ladder::kLastElementColumn || rowA >= ladder::kEditedRows ||
        rowB >= ladder::kEditedRows) {
        return std::nullopt;
    }
    // b keeps its own rows, starting at row 0 beside a; each element is copied together with the
    // cell at its even storage column 2*j.
    TLogica r = a;
    for (int j = 0; j <= colB; ++j) {
        for (int k = 0; k <= rowB; ++k) {
            r.element(colA + 1 + j, k) = b.element(j, k);
            r.cell(2 * (colA + 1 + j), k) = b.cell(2 * j, k);
        }
    }
    AtualizaExtremos(r);
    // s is the storage column at the seam between a and b, s2 the one right of b's last column:
    // colA 2 and colB 3 give s 6 and s2 14. A link is set on an upper row where PrecisaLigacao
    // finds something starting below next to that column.
    const int s = 2 * (colA + 1);
    for (int k = 0; k < rowA; ++k) {
        if (PrecisaLigacao(r, s, k)) {
            r.cell(s, k).set(kLink);
        }
    }
    for (int k = 0; k < rowB; ++k) {
        if (PrecisaLigacao(r, s, k)) {
            r.cell(s, k).set(kLink);
        }
    }
    const int s2 = 2 * (colA + colB + 2);
    // The bound check skips s2 when it lies at or past kStorageColumns.
    for (int k = 0; k < rowB && s2 < ladder::kStorageColumns; ++k) {
        if (PrecisaLigacao(r, s2, k)) {
            r.cell(s2, k).set(kLink);
        }
    }
    return r;
}

// Stacks b below a, or gives nullopt when the rows would not fit or the width passes the last
// column. Example: a with lastRow 0 and b with lastRow 1 put b on rows 1 and 2, which needs 2 <
// kEditedRows.
std::optional<TLogica> LigaParalelo(const TLogica& a, const TLogica& b) {
    TLogica pa = a;
    TLogica pb = b;
    AtualizaExtremos(pa);
    AtualizaExtremos(pb);
    const int ra = pa.lastRow;
    const int rb = pb.lastRow;
    if (ra + 1 + rb >= ladder::kEditedRows) {
        return std::nullopt;
    }
    const int w = std::max(pa.lastElementColumn, pb.lastElementColumn);
    if (w > ladder::kLastElementColumn) {
        return std::nullopt;
    }
    // The narrower input gets line cells on its first row up to w so that both branches end in the
    // same column; when both are equally wide pb is picked and nothing is added.
    TLogica& narrow = pa.lastElementColumn < w ? pa : pb;
    for (int c = narrow.lastElementColumn + 1; c <= w; ++c) {
        narrow.element(c, 0).set(kLine);
    }
    narrow.lastElementColumn = w;
    TLogica r = pa;
    for (int j = 0; j <= w; ++j) {
        for (int k = 0; k <= rb; ++k) {
            r.element(j, ra + 1 + k) = pb.element(j, k);
            r.cell(2 * j, ra + 1 + k) = pb.cell(2 * j, k);
        }
    }
    AtualizaExtremos(r);
    // s is the storage column right of column w. Links are first set on every row but the last,
    // then removed from the bottom up until the row below holds at column w an element with part
    // digit '1', so the vertical link stops at the lowest branch that reaches w. With two one-row
    // inputs, row 1 at w holds b's first-row element or the line cell added for it, and the link
    // on row 0 stays.
    const int s = 2 * (w + 1);
    // A negative w returns the stacked diagram without any link.
    if (w < 0) {
        return r;
    }
    for (int k = 0; k < r.lastRow; ++k) {
        r.cell(s, k).set(kLink);
    }
    for (int k = r.lastRow - 1; k >= 0; --k) {
        const auto& below = r.element(w, k + 1);
        if (!below.empty() && partDigit(below) == '1') {
            break;
        }
        r.cell(s, k).clear();
    }
    AtualizaExtremos(r);
    return r;
}

// Gives the cell text of a coil that the line next can add beside the coil drawn for line, or
// empty. line's first argument must be a buffer that next also takes first, and next must be
// NOT(buffer,out) or AND/ANDS/ANDR(buffer,1,out) with out a plain operand. Example: after
// AND(B1,x,y), the line ANDS(B1,1,z) gives BOS1001010#z.
std::string BobinaSeguinte(std::string_view line, std::string_view next) {
    if (NomeFuncao(next) == "EP" || next == "EP") {
        return {};
    }
    const std::string first = ArgumentoExpressao(line, 1);
    if (!isBuffer(first) || ArgumentoExpressao(next, 1) != first) {
        return {};
    }
    const std::string name = NomeFuncao(next);
    std::string out;
    std::string code;
    if (name == "NOT") {
        out = ArgumentoExpressao(next, 2);
        code = "BON";
    } else if (name == "AND" || name == "ANDS" || name == "ANDR") {
        // An AND with the constant 1 leaves the buffer's value as it is; any other second argument
        // is a further condition and cannot be drawn as a plain extra coil.
        if (ArgumentoExpressao(next, 2) != "1") {
            return {};
        }
        out = ArgumentoExpressao(next, 3);
        code = std::string(coilCode(name));
    } else {
        return {};
    }
    if (out.empty() || isBuffer(out) || isNumber(out) || !isOperandClass(ClasseOperando(out))) {
        return {};
    }
    // The operand starts after 11 characters (3 of code, 7 digits and '#'), which coilGroup relies
    // on when it takes substr(11).
    return code + "1001010#" + out;
}

namespace {
// Any base that is not listed, an empty one included, gives 1.
std::string_view baseDigit(std::string_view base) {
    if (base == "0.1s") {
        return "2";
    }
    if (base == "0.01s") {
        return "3";
    }
    if (base == "0.001s") {
        return "4";
    }
    return "1";
}
} // namespace

// Builds the first cell of a timer box from the first row whose id is n and whose preset is all
// digits, with found true. Example: code TON, n 3, preset 50, base 0.1s and send set give
// TON1001010#%T3#50#2#1. Without such a row the preset is a space and found is false, so the box
// can still be drawn.
TableText TextoTemporizador(const comm::TimersTable& timers, std::string_view code,
                            std::string_view n) {
    for (const auto& row : timers.rows) {
        if (!row.id.empty() && row.id == n && SoDigitos(row.preset)) {
            return {std::string(code) + "1001010#%T" + std::string(n) + "#" + row.preset + "#" +
                        std::string(baseDigit(row.base)) + "#" + (row.send ? "1" : "0"),
                    true};
        }
    }
    return {std::string(code) + "1001010#%T" + std::string(n) + "# #1#1", false};
}

// Same lookup for counters; the cell carries only the preset, e.g. CUP1001010#%C4#10 for n 4 and
// preset 10, and a space when no row matches.
TableText TextoContador(const comm::CountersTable& counters, std::string_view code,
                        std::string_view n) {
    for (const auto& row : counters.rows) {
        if (!row.id.empty() && row.id == n && SoDigitos(row.preset)) {
            return {std::string(code) + "1001010#%C" + std::string(n) + "#" + row.preset, true};
        }
    }
    return {std::string(code) + "1001010#%C" + std::string(n) + "# ", false};
}

// Uses the first CRPP line whose first argument is n; its second argument counts as the preset
// only if toInt32 accepts it.
TableText PresetContadorRapido(const std::vector<std::string>& presetLines, std::string_view n) {
    for (const auto& line : presetLines) {
        if (NomeFuncao(line) == "CRPP" && ArgumentoExpressao(line, 1) == n) {
            // Only a number is a preset; anything else would break the cell's fields.
            std::string preset = ArgumentoExpressao(line, 2);
            if (toInt32(preset)) {
                return {preset, true};
            }
            // The search stops at the first matching line, so a later CRPP line for the same n is
            // never read.
            break;
        }
    }
    return {" ", false};
}

// --- The rebuild ------------------------------------------------------------------------------

struct Reconstrucao::Outcome {
    std::optional<TLogica> logic; // a completed logic
};

// Works on its own copy of the lines and makes sure the last one is EP, so ReconstroiLogica and
// coilGroup can treat it as an end marker that is never a rung line.
Reconstrucao::Reconstrucao(const RebuildInput& input) : in_(input), lines_(input.lines) {
    if (lines_.empty() || lines_.back() != "EP") {
        lines_.emplace_back("EP");
    }
}

// Records a problem with a 1-based line number and that line's text; index must be a valid
// position in lines_.
void Reconstrucao::problem(std::size_t index, int message, std::string arguments, bool drawn) {
    problems_.push_back(RebuildProblem{static_cast<int>(index) + 1, lines_[index], message,
                                       std::move(arguments), drawn});
}

// Keeps only the first failure of the rung being read, with the line that caused it;
// ReconstroiLogica resets failMessage_ after reporting, which opens the slot for the next rung.
void Reconstrucao::fail(int message, std::string arguments) {
    if (failMessage_ == 0) {
        failMessage_ = message;
        failArguments_ = std::move(arguments);
        failLine_ = current_;
    }
}

// Reads the number after the first character of a buffer operand, e.g. B7 gives 7, and accepts it
// only in 0..kRebuildBuffers-1; anything else fails the rung with the operand as argument.
bool Reconstrucao::bufferIndex(const std::string& arg, int& n) {
    const auto number = toInt32(std::string_view(arg).substr(1));
    if (!number || *number < 0 || *number >= kRebuildBuffers) {
        fail(msg::kRebuildBufferRange, arg);
        return false;
    }
    n = *number;
    return true;
}

namespace {
// An operand that can stand in a contact or coil: a valid class other than buffer, number, D, L or
// O, which must also resolve to an address when a memory map is given. With no map every other
// valid class is accepted.
bool resolves(const MemoryMap* map, const std::string& operand) {
    if (!isOperandClass(ClasseOperando(operand)) || isBuffer(operand) || isNumber(operand)) {
        return false;
    }
    if (ClasseOperando(operand) == "D" || ClasseOperando(operand) == "L" ||
        ClasseOperando(operand) == "O") {
        return false;
    }
    return map == nullptr || resolveAddress(*map, operand).status == AddressResult::Status::Ok;
}
} // namespace

// Turns an argument into a diagram: a buffer gives a copy of the diagram stored under it, a number
// an empty diagram, and an operand a CNA contact at the top left. On failure it records the
// reason, sets ok to false and returns nullopt; it never sets ok back to true, so several calls
// can share one flag.
std::optional<TLogica> Reconstrucao::argumentDiagram(const std::string& arg, bool& ok) {
    if (isBuffer(arg)) {
        int n = 0;
        if (!bufferIndex(arg, n)) {
            ok = false;
            return std::nullopt;
        }
        // A buffer that was never stored, or whose line failed and left nullopt, is reported as
        // unset.
        if (!store_[static_cast<std::size_t>(n)]) {
            fail(msg::kRebuildBufferUnset, arg);
            ok = false;
            return std::nullopt;
        }
        return store_[static_cast<std::size_t>(n)];
    }
    TLogica d = ladder::NovaLogica();
    if (isNumber(arg)) {
        return d;
    }
    if (!resolves(in_.map, arg)) {
        fail(msg::kRebuildNotOperand, arg);
        ok = false;
        return std::nullopt;
    }
    ColocaContato(d, "CNA", arg, 0, 0);
    return d;
}

// A line closes its rung when its destination is not a buffer; argument turns a missing
// destination into 0, so that closes too. Edge and compare lines with a non-buffer destination
// also close, and build then fails them; kMove, kArith, kFast and kCounterUD lines always close.
bool Reconstrucao::closesRung(std::size_t index) const {
    const std::string& line = lines_[index];
    const int kind = builderOf(NomeFuncao(line));
    switch (kind) {
    case kAndOr:
        return !isBuffer(argument(line, 3));
    case kNot:
        return !isBuffer(argument(line, 2));
    case kEdge:
    case kCompare:
        return !isBuffer(argument(line, 3));
    case kTimer:
        return !isBuffer(argument(line, 3));
    case kCounter:
        return !isBuffer(argument(line, 4));
    default:
        return kind != 0;
    }
}

// After a coil on row 0, draws each following line that BobinaSeguinte accepts as one more coil on
// rows 1, 2 and so on, and moves index past it so ReconstroiLogica does not read it again. It
// stops at the first line that does not qualify or does not resolve, at a row whose last cell is
// taken, before the final EP, or when the rows run out.
bool Reconstrucao::coilGroup(TLogica& r, std::size_t& index) {
    const std::string own = lines_[current_];
    for (int k = 1; index + 1 < lines_.size() - 1 && k < ladder::kEditedRows; ++k) {
        const std::string t = BobinaSeguinte(own, lines_[index + 1]);
        if (t.empty() || !resolves(in_.map, t.substr(11)) ||
            !elementEmpty(r, ladder::kLastElementColumn, k)) {
            break;
        }
        r.element(ladder::kLastElementColumn, k).set(t);
        // The link on row k-1 in the coil column's storage column joins the new coil to the one
        // above it.
        r.cell(2 * ladder::kLastElementColumn, k - 1).set(kLink);
        ++index;
        rungLines_.push_back(index);
    }
    AtualizaExtremos(r);
    return true;
}

// Builds the diagram of the line at index. A line with a buffer destination stores its diagram and
// returns no logic; a closing line returns the finished logic, or no logic after recording a
// failure. coilGroup can move index forward.
Reconstrucao::Outcome Reconstrucao::build(std::size_t& index) {
    const std::string line = lines_[index];
    const std::string name = NomeFuncao(line);
    const int kind = builderOf(name);
    bool ok = true;
    // Stores a diagram (or the lack of one) as buffer `dest`.
    auto storeAs = [&](const std::string& dest, std::optional<TLogica> d) {
        int n = 0;
        if (bufferIndex(dest, n)) {
            // A failed line stores nullopt instead of leaving an earlier diagram under that
            // buffer, so a later use reports the buffer as unset.
            store_[static_cast<std::size_t>(n)] = ok ? std::move(d) : std::nullopt;
        }
        return Outcome{};
    };
    // Places a coil for out after the diagram, at column col on the given row; each refusal
    // records its own failure.
    auto coil = [&](TLogica& d, std::string_view code, const std::string& out, int col, int row) {
        if (!resolves(in_.map, out)) {
            fail(msg::kRebuildNotOperand, out);
            return false;
        }
        if (col > ladder::kLastElementColumn) {
            fail(msg::kRebuildColumns);
            return false;
        }
        if (!ColocaBobina(d, code, out, col, row)) {
            fail(msg::kRebuildCoilTaken, out);
            return false;
        }
        return true;
    };
    // A failed join records kRebuildColumns for a series join and kRebuildRows for a parallel one.
    auto joined = [&](std::optional<TLogica> r, bool series) -> std::optional<TLogica> {
        if (!r) {
            fail(series ? msg::kRebuildColumns : msg::kRebuildRows);
            ok = false;
        }
        return r;
    };
    // An input other than the last must be one row high.
    auto oneRow = [&](const std::optional<TLogica>& d, const std::string& arg) {
        if (d) {
            TLogica c = *d;
            AtualizaExtremos(c);
            if (c.lastRow > 0) {
                fail(msg::kRebuildInputRows, arg);
                ok = false;
            }
        }
    };
    switch (kind) {
    case kAndOr: {
        const std::string a = argument(line, 1);
        const std::string b = argument(line, 2);
        const std::string d = argument(line, 3);
        // AND, ANDR and ANDS join in series; OR, ORR and ORS join in parallel.
        const bool series = name.starts_with("AND");
        auto da = argumentDiagram(a, ok);
        // After a failure the second argument is not read, and db stays empty and unused.
        auto db = ok ? argumentDiagram(b, ok) : std::nullopt;
        // A constant 1 in parallel is a branch that always conducts (the compile writes it for
        // a bypass line): drawn as a line. Left out, a first argument 1 would vanish under the
        // other branch and the rung would conduct only through that one.
        if (!series && ok) {
            if (isNumber(a) && a != "0") {
                da->element(0, 0).set(kLineFirstColumn);
                AtualizaExtremos(*da);
            }
            if (isNumber(b) && b != "0") {
                db->element(0, 0).set(kLineFirstColumn);
                AtualizaExtremos(*db);
            }
        }
        std::optional<TLogica> r;
        if (ok) {
            r = joined(series ? LigaSerie(*da, *db) : LigaParalelo(*da, *db), series);
        }
        if (isBuffer(d)) {
            return storeAs(d, r);
        }
        if (!ok) {
            return {};
        }
        // The coil goes one column right of the joined diagram on row 0, and ColocaBobina fills
        // the gap to the last column with line cells.
        if (!coil(*r, coilCode(name), d, r->lastElementColumn + 1, 0)) {
            return {};
        }
        coilGroup(*r, index);
        return Outcome{r};
    }
    case kNot: {
        const std::string a = argument(line, 1);
        const std::string d = argument(line, 2);
        std::optional<TLogica> r;
        bool negated = false;
        // A buffer input keeps its diagram and the negation is carried by the BON coil, so a
        // buffer destination, which has no coil, is refused.
        if (isBuffer(a)) {
            if (isBuffer(d)) {
                fail(msg::kRebuildNotBufferToBuffer);
                ok = false;
            } else {
                r = argumentDiagram(a, ok);
            }
        } else if (isNumber(a)) {
            // A constant gives an empty diagram; with a non-buffer destination only the BON coil
            // is drawn.
            r = ladder::NovaLogica();
        } else if (resolves(in_.map, a)) {
            r = ladder::NovaLogica();
            ColocaContato(*r, "CNF", a, 0, 0);
            negated = true;
        } else {
            fail(msg::kRebuildNotOperand, a);
            ok = false;
        }
        if (isBuffer(d)) {
            return storeAs(d, r);
        }
        if (!ok) {
            return {};
        }
        AtualizaExtremos(*r);
        // The closed contact already negates: the coil is a plain one.
        if (!coil(*r, negated ? "BOB" : "BON", d, r->lastElementColumn + 1, 0)) {
            return {};
        }
        coilGroup(*r, index);
        return Outcome{r};
    }
    case kEdge:
    case kCompare: {
        const std::string d = argument(line, 3);
        // Edges and comparisons are drawn only as inputs of later lines, so their destination must
        // be a buffer.
        if (!isBuffer(d)) {
            fail(msg::kRebuildNotBufferDestination, d);
            return {};
        }
        TLogica r = ladder::NovaLogica();
        const std::string a = argument(line, 1);
        if (kind == kEdge) {
            if (!resolves(in_.map, a)) {
                fail(msg::kRebuildNotOperand, a);
                ok = false;
            }
            // BP gives a CBP contact and BN a CBN one; with an unresolved operand the diagram is
            // still built, but storeAs keeps nullopt.
            ColocaContato(r, name == "BP" ? "CBP" : "CBN", a, 0, 0);
        } else {
            const std::string b = argument(line, 2);
            for (const auto& x : {a, b}) {
                if (!isNumber(x) && !resolves(in_.map, x)) {
                    fail(msg::kRebuildNotOperand, x);
                    ok = false;
                }
            }
            const std::string code(compareCode(name));
            // A comparison is a two-row box whose first row carries both operands: MAIOR_W over a
            // and b gives CM71001000#a#b above CM72001000.
            r.element(0, 0).set(code + "1001000#" + a + "#" + b);
            r.element(0, 1).set(code + "2001000");
        }
        AtualizaExtremos(r);
        return storeAs(d, r);
    }
    case kMove:
    case kArith: {
        const std::string e = argument(line, 1);
        std::optional<TLogica> en;
        if (isBuffer(e) || isNumber(e)) {
            en = argumentDiagram(e, ok);
        } else if (resolves(in_.map, e)) {
            en = ladder::NovaLogica();
            // An operand enable gets its own position digits, not the ones ColocaContato writes.
            en->element(0, 0).set("CNA1002020#" + e);
        } else {
            fail(msg::kRebuildNotOperand, e);
            ok = false;
        }
        // Moves take two operands and make a two-row box; arithmetic takes three and makes three
        // rows. Arguments are read raw, so a missing one is empty and is reported by its position.
        // Example: MWW with e, x, y gives MWW1001000#x#y above MWW2001000.
        const int count = kind == kMove ? 2 : 3;
        std::string first = name + "1001000";
        for (int k = 2; k <= count + 1; ++k) {
            const std::string x = ArgumentoExpressao(line, k);
            if (!isNumber(x) && !resolves(in_.map, x)) {
                fail(msg::kRebuildNotOperand, x.empty() ? std::to_string(k) : x);
                ok = false;
            }
            first += "#" + x;
        }
        if (!ok) {
            return {};
        }
        TLogica box = ladder::NovaLogica();
        box.element(0, 0).set(first);
        box.element(0, 1).set(name + "2001000");
        if (kind == kArith) {
            box.element(0, 2).set(name + "3001000");
        }
        // The box is joined to the right of the enable; these lines draw no coil and always close
        // the rung.
        auto r = joined(LigaSerie(*en, box), true);
        if (!r) {
            return {};
        }
        return Outcome{r};
    }
    case kTimer: {
        const std::string x = argument(line, 1);
        const std::string n = ArgumentoExpressao(line, 2);
        const std::string y = argument(line, 3);
        auto r = argumentDiagram(x, ok);
        // The timer number is read raw and must be all digits.
        if (ok && !SoDigitos(n)) {
            fail(msg::kRebuildNotOperand, n);
            ok = false;
        }
        if (ok) {
            AtualizaExtremos(*r);
            const int col = r->lastElementColumn + 1;
            if (col > ladder::kLastElementColumn) {
                fail(msg::kRebuildColumns);
                ok = false;
            } else {
                const std::string_view code =
                    name == "TIMERON" ? "TON" : (name == "TIMEROFF" ? "TOF" : "TPP");
                const TableText t = TextoTemporizador(in_.timers, code, n);
                if (!t.found) {
                    // A timer missing from the table is recorded with drawn true, because the box
                    // is still drawn with the placeholder text.
                    problem(current_, msg::kRebuildNoTimer, n, true);
                }
                r->element(col, 0).set(t.text);
                r->element(col, 1).set(std::string(code) + "2001010");
                AtualizaExtremos(*r);
            }
        }
        if (isBuffer(y)) {
            return storeAs(y, r);
        }
        if (!ok) {
            return {};
        }
        // A numeric output leaves the timer box without a coil.
        if (!isNumber(y) && !coil(*r, "BOB", y, r->lastElementColumn + 1, 0)) {
            return {};
        }
        return Outcome{r};
    }
    case kCounter:
    case kFast:
    case kCounterUD: {
        const bool ud = kind == kCounterUD;
        const bool fast = kind == kFast;
        // COUNTERUD takes inputs from arguments 1 to 4 and its number from 5; CR takes inputs 1, 2
        // and 4 with its number in 3; COUNTERUP and COUNTERDO take inputs 1 and 2 with the number
        // in 3.
        const int inputs = ud ? 4 : (fast ? 3 : 2);
        const std::string n = ArgumentoExpressao(line, ud ? 5 : 3);
        std::vector<int> argIndex =
            ud ? std::vector<int>{1, 2, 3, 4}
               : (fast ? std::vector<int>{1, 2, 4} : std::vector<int>{1, 2});
        std::optional<TLogica> z;
        // Each input is stacked below the previous one, so input i starts on box row i; every
        // input but the last must be one row high to keep that alignment.
        for (int i = 0; i < inputs && ok; ++i) {
            const std::string arg = argument(line, argIndex[static_cast<std::size_t>(i)]);
            auto d = argumentDiagram(arg, ok);
            if (!ok) {
                break;
            }
            if (i + 1 < inputs) {
                oneRow(d, arg);
            }
            if (!ok) {
                break;
            }
            z = i == 0 ? d : joined(LigaParalelo(*z, *d), false);
            if (!ok) {
                break;
            }
            AtualizaExtremos(*z);
            // s is the storage column right of the stacked inputs, where LigaParalelo set links
            // that would merge them. The clearing below removes rows 0..i-1 for COUNTERUD, row 0
            // after the second input of a two-input counter, and rows 0 and 1 after the third
            // input of CR.
            const int s = 2 * (z->lastElementColumn + 1);
            if (ud && i > 0) {
                // Each input reaches the box on its own row.
                for (int k = 0; k < i && k < ladder::kStorageRows; ++k) {
                    z->cell(s, k).clear();
                }
            } else if (!ud && !fast && i == 1) {
                z->cell(s, 0).clear();
            } else if (fast && i == 2) {
                z->cell(s, 0).clear();
                z->cell(s, 1).clear();
            }
        }
        if (ok && !SoDigitos(n)) {
            // A missing number is shown as 0 in the message.
            fail(msg::kRebuildNotOperand, n.empty() ? std::string("0") : n);
            ok = false;
        }
        if (ok) {
            AtualizaExtremos(*z);
            const int col = z->lastElementColumn + 1;
            const int boxRows = ud ? 4 : (fast ? 3 : 2);
            if (col > ladder::kLastElementColumn) {
                fail(msg::kRebuildColumns);
                ok = false;
            } else if (fast) {
                const TableText p = PresetContadorRapido(in_.presetLines, n);
                if (!p.found) {
                    problem(current_, msg::kRebuildNoFastPreset, n, true);
                }
                // The preset comes from the CRPP lines: n 2 with preset 500 gives
                // CRP1001000#%CR2#500, with CRP2001000 and CRP3001000 below.
                z->element(col, 0).set("CRP1001000#%CR" + n + "#" + p.text);
                for (int k = 1; k < boxRows; ++k) {
                    z->element(col, k).set("CRP" + std::to_string(k + 1) + "001000");
                }
            } else {
                const std::string code = ud ? "CUD" : (name == "COUNTERUP" ? "CUP" : "CDO");
                const TableText t = TextoContador(in_.counters, code, n);
                if (!t.found) {
                    problem(current_, msg::kRebuildNoCounter, n, true);
                }
                z->element(col, 0).set(t.text);
                for (int k = 1; k < boxRows; ++k) {
                    // Lower box rows are numbered from 2, e.g. CUD2001010 to CUD4001010 for the
                    // four rows of COUNTERUD.
                    z->element(col, k).set(code + std::to_string(k + 1) + "001010");
                }
            }
            if (ok) {
                AtualizaExtremos(*z);
            }
        }
        // A CR box closes the rung without any coil.
        if (fast) {
            return ok ? Outcome{z} : Outcome{};
        }
        if (!ud) {
            const std::string y = argument(line, 4);
            if (isBuffer(y)) {
                return storeAs(y, z);
            }
            if (!ok) {
                return {};
            }
            // A numeric output becomes a coil on the counter's own bit: n 2 gives %C2.Q.
            const std::string out = isNumber(y) ? "%C" + n + ".Q" : y;
            if (!coil(*z, "BOB", out, z->lastElementColumn + 1, 0)) {
                return {};
            }
            return Outcome{z};
        }
        if (!ok) {
            return {};
        }
        // COUNTERUD coils go right of the box, one for each of arguments 6, 7 and 8 on rows 0, 1
        // and 2; a buffer or numeric output leaves its row empty, but at least one coil is
        // required.
        const int col = z->lastElementColumn;
        bool any = false;
        for (int k = 0; k < 3; ++k) {
            const std::string out = argument(line, 6 + k);
            if (isBuffer(out) || isNumber(out)) {
                continue;
            }
            if (!coil(*z, "BOB", out, col + 1, k)) {
                return {};
            }
            any = true;
        }
        if (!any) {
            fail(msg::kRebuildNoOutput);
            return {};
        }
        return Outcome{z};
    }
    default:
        return {};
    }
}

std::optional<TLogica> Reconstrucao::ReconstroiLogica(std::size_t& index) {
    const std::size_t end = lines_.size() - 1; // the final "EP" is never a rung line
    // Lines without a builder close nothing: EVENTO, ALARME and EP pass silently, and any other is
    // reported as having no ladder form, by its name or by the whole line when no name is read.
    while (index < end) {
        const std::string name = NomeFuncao(lines_[index]);
        if (builderOf(name) == 0) {
            if (name != "EVENTO" && name != "ALARME" && lines_[index] != "EP") {
                problem(index, msg::kRebuildNoLadderForm, name.empty() ? lines_[index] : name);
            }
            ++index;
            continue;
        }
        // current_ is the line build and fail refer to; closes is read before build because
        // coilGroup can move index past the lines that follow.
        current_ = index;
        rungLines_.push_back(index);
        const bool closes = closesRung(index);
        Outcome out = build(index);
        // A line with a buffer destination only extends the rung: its diagram waits in store_ and
        // its index stays in rungLines_ until a later line closes the rung.
        ++index;
        if (!closes) {
            continue;
        }
        // A rung fails when any of its lines failed or the closing line gave no logic; with no
        // recorded reason kRebuildColumns is used. Each line of the rung is then reported, the
        // failing one with its reason and the others with the failing line's 1-based number, and
        // reading goes on with the next rung.
        if (failMessage_ != 0 || !out.logic) {
            if (failMessage_ == 0) {
                failMessage_ = msg::kRebuildColumns;
                failLine_ = current_;
            }
            for (const std::size_t i : rungLines_) {
                if (i == failLine_) {
                    problem(i, failMessage_, failArguments_);
                } else {
                    problem(i, msg::kRebuildRefusedRung, std::to_string(failLine_ + 1));
                }
            }
            rungLines_.clear();
            failMessage_ = 0;
            failArguments_.clear();
            continue;
        }
        rungLines_.clear();
        // Rebuilt logics carry no title or comment.
        out.logic->title.clear();
        out.logic->comment.clear();
        return out.logic;
    }
    return std::nullopt;
}

// Takes rungs from ReconstroiLogica until none is left, numbering each count()+1 as it is added.
// Once kMaxLogics logics exist, the next rung is reported at the line where its search began and
// no further line is read.
RebuildResult Reconstrucao::run() {
    RebuildResult result;
    // logics starts with one entry before any rebuilt logic is added.
    result.program.logics.resize(1);
    std::size_t index = 0;
    while (index + 1 < lines_.size()) {
        const std::size_t start = index;
        auto logic = ReconstroiLogica(index);
        if (!logic) {
            break;
        }
        if (result.program.count() >= ladder::kMaxLogics) {
            problem(start, msg::kRebuildTooManyLogics, std::to_string(ladder::kMaxLogics));
            rungLines_.clear();
            index = lines_.size();
            break;
        }
        logic->number = result.program.count() + 1;
        result.program.logics.push_back(std::move(*logic));
    }
    // Lines read after the last completed logic close no rung.
    for (const std::size_t i : rungLines_) {
        // A failure on a trailing line keeps its own message; the other trailing lines are
        // reported as closing no rung.
        if (failMessage_ != 0 && i == failLine_) {
            problem(i, failMessage_, failArguments_);
        } else {
            problem(i, msg::kRebuildClosesNoRung);
        }
    }
    rungLines_.clear();
    if (result.program.count() == 0) {
        result.program.logics.resize(2);
        result.program.logics[1].number = 1;
        problems_.push_back(RebuildProblem{0, {}, msg::kRebuildNothing, {}, true});
    }
    // stable_sort orders problems by line and keeps the recording order of problems on the same
    // line.
    std::stable_sort(
        problems_.begin(), problems_.end(),
        [](const RebuildProblem& a, const RebuildProblem& b) { return a.line < b.line; });
    // problems_ is emptied after the move, so the object keeps no reported problems.
    result.problems = std::move(problems_);
    problems_.clear();
    return result;
}

// Runs a single rebuild over the input; each call has its own buffers, problems and failure state.
RebuildResult ReconstroiPrograma(const RebuildInput& input) {
    Reconstrucao rebuild(input);
    return rebuild.run();
}

} // namespace velmora::compiler

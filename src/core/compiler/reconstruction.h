#pragma once

// Ladder logics rebuilt from expression lines (what an upload reads back). The walk builds a
// small diagram for every intermediate result a line leaves in a bit buffer (B0 ... B15), joins
// diagrams in series or in parallel, and closes a logic when a line writes a real output.
// Every line that is not drawn is named in the problem list with the reason.

#include "core/comm/counters_table.h"
#include "core/comm/timers_table.h"
#include "core/ladder/model/program.h"
#include "core/operands/memory_map.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::compiler {

inline constexpr int kRebuildBuffers = 16;

// One line that was not drawn (or drawn with placeholders, `drawn` true): its number
// (1-based), the line, and the reason as a language table message with ";"-separated
// arguments.
struct RebuildProblem {
    int line = 0;
    std::string text;
    int message = 0;
    std::string arguments;
    bool drawn = false;
    bool operator==(const RebuildProblem&) const = default;
};

struct RebuildResult {
    ladder::TPrograma program; // at least one logic, at most kMaxLogics
    std::vector<RebuildProblem> problems;
    // True when some line was not drawn.
    bool incomplete() const;
};

struct RebuildInput {
    std::vector<std::string> lines; // "EP" is appended when the last line is not "EP"
    comm::TimersTable timers;
    comm::CountersTable counters;
    std::vector<std::string> presetLines; // configuration lines ("CRPP(n,p)" ...)
    const MemoryMap* map = nullptr;       // operands drawn into cells must resolve in it
};

// --- The diagram operations (exposed for tests) --------------------------------------------

// Last row := LinhasUsadas - 1; last element column := the rightmost non-empty element cell
// (kept when there is none).
void AtualizaExtremos(ladder::TLogica& diagram);

// One single-cell element: code + "1001010#" + operand in column 0, else code + "1001000#" +
// operand.
void ColocaContato(ladder::TLogica& diagram, std::string_view code, std::string_view operand,
                   int col, int row);

// A coil in element column 9 of `row`, with horizontal lines from `col` when columns col ... 8
// are free. False (nothing written) when col is past 9 or the coil cell is taken.
[[nodiscard]] bool ColocaBobina(ladder::TLogica& diagram, std::string_view code,
                                std::string_view operand, int col, int row);

// b right of a; nullopt when together they need more than 10 element columns or 8 rows.
std::optional<ladder::TLogica> LigaSerie(const ladder::TLogica& a, const ladder::TLogica& b);
// b below a; nullopt when together they need more than 8 rows.
std::optional<ladder::TLogica> LigaParalelo(const ladder::TLogica& a, const ladder::TLogica& b);

// Whether a vertical link is needed at link column s, row k.
bool PrecisaLigacao(const ladder::TLogica& diagram, int s, int k);

// The coil text the next line adds to the coil group of `line`, or empty.
std::string BobinaSeguinte(std::string_view line, std::string_view next);

// A first-cell text and whether the table held the number with a preset (placeholders
// otherwise: preset " ", base "1", send flag "1").
struct TableText {
    std::string text;
    bool found = false;
};
TableText TextoTemporizador(const comm::TimersTable& timers, std::string_view code,
                            std::string_view n);
TableText TextoContador(const comm::CountersTable& counters, std::string_view code,
                        std::string_view n);
// The preset of fast counter n from "CRPP(n,p)" lines (first argument compared exactly).
TableText PresetContadorRapido(const std::vector<std::string>& presetLines, std::string_view n);

// --- The rebuild ------------------------------------------------------------------------------

// One rebuild: its own buffer store and problem list.
class Reconstrucao {
public:
    explicit Reconstrucao(const RebuildInput& input);

    // Builds the logic starting at line `index`; on return `index` points after the last line
    // used. nullopt when the lines run out first.
    std::optional<ladder::TLogica> ReconstroiLogica(std::size_t& index);

    RebuildResult run();

private:
    struct Outcome;
    Outcome build(std::size_t& index);
    std::optional<ladder::TLogica> argumentDiagram(const std::string& arg, bool& ok);
    bool bufferIndex(const std::string& arg, int& n);
    void problem(std::size_t index, int message, std::string arguments = {}, bool drawn = false);
    void fail(int message, std::string arguments = {});
    bool closesRung(std::size_t index) const;
    bool coilGroup(ladder::TLogica& r, std::size_t& index);

    const RebuildInput& in_;
    std::vector<std::string> lines_;
    std::array<std::optional<ladder::TLogica>, kRebuildBuffers> store_{};
    std::vector<RebuildProblem> problems_;
    // The refusal of the rung being read: message and arguments (message 0 while it is sound).
    int failMessage_ = 0;
    std::string failArguments_;
    std::size_t failLine_ = 0;
    std::size_t current_ = 0;
    std::vector<std::size_t> rungLines_;
};

// Rebuilds a program from expression lines.
RebuildResult ReconstroiPrograma(const RebuildInput& input);

} // namespace velmora::compiler

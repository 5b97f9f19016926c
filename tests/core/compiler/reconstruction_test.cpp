// The ladder rebuilt from expression lines: the documented cases, one table, and a fixture
// for every refusal.
#include "core/compiler/reconstruction.h"

#include "core/lang/message_args.h"
#include "core/operands/memory_map.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace velmora::compiler {
namespace {

using ladder::TLogica;
using Cells = std::map<std::pair<int, int>, std::string>; // (storage column, row) -> text

// Loads the address map from the data directory once, on first call, and every later rebuild
// reuses that instance. A failed load is reported as a non-fatal failure inside whichever test
// calls this first; that test and the rest still run, against whatever the map holds.
const MemoryMap& shippedMap() {
    static const MemoryMap map = [] {
        MemoryMap m;
        const auto r = LeMapaMemoria(m, std::filesystem::path(VELMORA_DATA_DIR) / "Enderecos.txt");
        EXPECT_TRUE(r.ok);
        return m;
    }();
    return map;
}

// Copies only the non-empty cells of every storage column and row into an ordered map, so two
// logics compare equal exactly when they occupy the same cells with the same text.
Cells cellsOf(const TLogica& logic) {
    Cells cells;
    for (int s = 0; s < ladder::kStorageColumns; ++s) {
        for (int r = 0; r < ladder::kStorageRows; ++r) {
            if (!logic.cell(s, r).empty()) {
                cells[{s, r}] = logic.cell(s, r).text;
            }
        }
    }
    return cells;
}

// Element cell (column c, row r).
std::pair<std::pair<int, int>, std::string> E(int c, int r, std::string t) {
    // Element columns sit at odd storage columns, with link columns between them. Element column
    // 9, the coil column, becomes storage column 19 (2·9+1).
    return {{2 * c + 1, r}, std::move(t)};
}
// Link cell (link column s, row r).
std::pair<std::pair<int, int>, std::string> L(int s, int r) {
    // Takes a storage column directly. L(2, r) lies between element columns 0 and 1, and L(18, r)
    // between element columns 8 and 9, where coil rows are joined.
    return {{s, r}, "I000"};
}
// Horizontal lines in element columns from ... to of a row.
void lines(Cells& c, int from, int to, int row) {
    // The range is inclusive and overwrites whatever is already in those cells. lines(c, 2, 8, 0)
    // fills the seven cells between a contact in element column 1 and a coil in column 9.
    for (int k = from; k <= to; ++k) {
        c[{2 * k + 1, row}] = "CRT1001000";
    }
}

// Timer 3 is deliberately not the last row, so a lookup has to compare every row rather than only
// the final one.
comm::TimersTable timers() {
    comm::TimersTable t;
    t.rows = {{"3", "%T3", "TON", "100", "0.1s", true}, {"5", "%T5", "TP", "7", "1s", false}};
    return t;
}
// Counters 2 and 4 carry presets 10 and 3, which the counter cases expect to see copied into the
// block cell.
comm::CountersTable counters() {
    comm::CountersTable t;
    t.rows = {{"2", "Contador UP", "10", ""}, {"4", "Contador Down", "3", ""}};
    return t;
}

// Each call builds a fresh input with the same tables and the shipped map, so buffer contents
// stored by one call are never visible to another.
RebuildResult rebuild(std::vector<std::string> lines, std::vector<std::string> presets = {}) {
    RebuildInput in;
    in.lines = std::move(lines);
    in.timers = timers();
    in.counters = counters();
    in.presetLines = std::move(presets);
    in.map = &shippedMap();
    return ReconstroiPrograma(in);
}

// A case is named for its test suffix and lists the expected logics in program order, one cell map
// per logic.
struct DocumentedCase {
    const char* name;
    std::vector<std::string> lines;
    std::vector<Cells> logics;
};

Cells andCase() {
    // Two contacts in series, then horizontal lines over element columns 2 to 8 so the rung
    // reaches the coil in column 9.
    Cells c{E(0, 0, "CNA1001010#%I0.0"), E(1, 0, "CNA1001010#%I0.1"), E(9, 0, "BOB1001010#%Q0.0")};
    lines(c, 2, 8, 0);
    return c;
}
Cells orCase() {
    // Both contacts share element column 0 on rows 0 and 1. The link at storage column 2, row 0,
    // closes the parallel branch, and only row 0 continues to the coil.
    Cells c{E(0, 0, "CNA1001010#%I0.0"), E(0, 1, "CNA1001010#%I0.1"), L(2, 0),
            E(9, 0, "BOB1001010#%Q0.0")};
    lines(c, 1, 8, 0);
    return c;
}
Cells coilGroupCase() {
    // Three coils share one rung. The links at storage column 18 on rows 0 and 1 tie coil rows 1
    // and 2 back to row 0, and the NOT line becomes the negated coil on row 2.
    Cells c{E(0, 0, "CNA1001010#%I0.0"),
            E(9, 0, "BOB1001010#%Q0.0"),
            E(9, 1, "BOB1001010#%Q0.1"),
            E(9, 2, "BON1001010#%Q0.2"),
            L(18, 0),
            L(18, 1)};
    lines(c, 1, 8, 0);
    return c;
}
Cells moveCase() {
    // A move is a two-row block in element column 1 with no coil and no horizontal lines after it.
    return {E(0, 0, "CNA1002020#%I0.0"), E(1, 0, "MBB1001000#%MB1#%MB2"), E(1, 1, "MBB2001000")};
}
Cells timerCase(bool coil) {
    // The timer block takes element column 1, rows 0 and 1. Its head cell carries the preset
    // fields taken from timer 3's table row. The coil and its lines are drawn only when the line
    // names an output.
    Cells c{E(0, 0, "CNA1001010#%I0.0"), E(1, 0, "TON1001010#%T3#100#2#1"), E(1, 1, "TON2001010")};
    if (coil) {
        lines(c, 2, 8, 0);
        c[{19, 0}] = "BOB1001010#%Q0.0";
    }
    return c;
}
Cells counterCase(const std::string& code, const std::string& n, const std::string& preset) {
    // The two inputs stack in column 0 beside the two-row block. The coil on the counter's .Q bit
    // is expected even though the source line's destination is 0, and the preset comes from the
    // counters table.
    Cells c{E(0, 0, "CNA1001010#%I0.0"), E(0, 1, "CNA1001010#%I0.1"),
            E(1, 0, code + "1001010#%C" + n + "#" + preset), E(1, 1, code + "2001010"),
            E(9, 0, "BOB1001010#%C" + n + ".Q")};
    lines(c, 2, 8, 0);
    return c;
}
Cells groupThenMoveFirst() {
    // The two coils that read B0 form the first logic. The MBB that also reads B0 ends that group
    // instead of joining it.
    Cells c{E(0, 0, "CNA1001010#%I0.0"), E(9, 0, "BOB1001010#%Q0.0"), E(9, 1, "BOB1001010#%Q0.1"),
            L(18, 0)};
    lines(c, 1, 8, 0);
    return c;
}
Cells groupThenMoveSecond() {
    // The move starts a second logic whose input is B0's stored contact, %I0.0, drawn again rather
    // than left as a buffer.
    return {E(0, 0, "CNA1001010#%I0.0"), E(1, 0, "MBB1001000#%MB1#%MB2"), E(1, 1, "MBB2001000")};
}

class DocumentedCases : public ::testing::TestWithParam<DocumentedCase> {};

// Logics must be numbered 1 upward, have empty titles and match cell for cell. None of the
// documented cases may leave the result incomplete.
TEST_P(DocumentedCases, DrawTheLogicsCellForCell) {
    const auto& c = GetParam();
    const RebuildResult r = rebuild(c.lines);
    // ASSERT stops the test here so the loop never indexes past the expected logics.
    ASSERT_EQ(r.program.count(), static_cast<int>(c.logics.size()));
    for (int i = 1; i <= r.program.count(); ++i) {
        EXPECT_EQ(r.program.logic(i).number, i);
        EXPECT_TRUE(r.program.logic(i).title.empty());
        EXPECT_EQ(cellsOf(r.program.logic(i)), c.logics[static_cast<std::size_t>(i - 1)])
            << "logic " << i;
    }
    EXPECT_FALSE(r.incomplete());
}

// SeriesAndCoil and Parallel show that a trailing EP is optional. An EVENTO line adds no logic,
// and the coil-group cases show which following lines join or end a group.
INSTANTIATE_TEST_SUITE_P(
    Rebuild, DocumentedCases,
    ::testing::Values(
        DocumentedCase{"SeriesAndCoil", {"AND(%I0.0,%I0.1,%Q0.0)", "EP"}, {andCase()}},
        DocumentedCase{"Parallel", {"OR(%I0.0,%I0.1,%Q0.0)"}, {orCase()}},
        DocumentedCase{
            "CoilGroup",
            {"AND(%I0.0,1,B0)", "AND(B0,1,%Q0.0)", "AND(B0,1,%Q0.1)", "NOT(B0,%Q0.2)", "EP"},
            {coilGroupCase()}},
        DocumentedCase{"Move", {"MBB(%I0.0,%MB1,%MB2)", "EP"}, {moveCase()}},
        DocumentedCase{"TimerFromTable", {"TIMERON(%I0.0,3,%Q0.0)", "EP"}, {timerCase(true)}},
        DocumentedCase{"CounterUnusedOutput",
                       {"COUNTERUP(%I0.0,%I0.1,2,0)", "COUNTERDO(%I0.0,%I0.1,4,0)", "EP"},
                       {counterCase("CUP", "2", "10"), counterCase("CDO", "4", "3")}},
        DocumentedCase{"TimerWithoutCoil", {"TIMERON(%I0.0,3,0)", "EP"}, {timerCase(false)}},
        DocumentedCase{"TrailingLineAddsNoLogic",
                       {"AND(%I0.0,%I0.1,%Q0.0)", "EVENTO(1,%M0)", "EP"},
                       {andCase()}},
        DocumentedCase{
            "CoilGroupEndsAtMove",
            {"AND(%I0.0,1,B0)", "AND(B0,1,%Q0.0)", "AND(B0,1,%Q0.1)", "MBB(B0,%MB1,%MB2)", "EP"},
            {groupThenMoveFirst(), groupThenMoveSecond()}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Refusals: what is not drawn is named, with its line and reason --------------------------

struct RefusalCase {
    const char* name;
    std::vector<std::string> lines;
    // Expected program count is max(1, logics), since a rebuild that draws nothing still yields
    // one blank logic.
    int logics;                                // logics drawn
    std::vector<std::pair<int, int>> problems; // (line, message) of every problem
};

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, AreListedAndNothingOfThemIsDrawn) {
    const auto& c = GetParam();
    const RebuildResult r = rebuild(c.lines);
    std::vector<std::pair<int, int>> got;
    for (const auto& p : r.problems) {
        got.emplace_back(p.line, p.message);
        if (p.line > 0) {
            EXPECT_EQ(p.text, c.lines[static_cast<std::size_t>(p.line - 1)]);
        }
    }
    EXPECT_EQ(got, c.problems);
    // Rows from kEditedRows up to kStorageRows exist in storage but not in the editor, so every
    // one of them must stay empty in each logic.
    EXPECT_EQ(r.program.count(), std::max(1, c.logics));
    // Nothing is ever drawn outside the editor's grid.
    for (int i = 1; i <= r.program.count(); ++i) {
        const TLogica& l = r.program.logic(i);
        for (int s = 0; s < ladder::kStorageColumns; ++s) {
            for (int row = ladder::kEditedRows; row < ladder::kStorageRows; ++row) {
                EXPECT_TRUE(l.cell(s, row).empty());
            }
        }
    }
}

// Yields contacts+1 lines: the first stores %I0.0 in B0, the next contacts−1 add %M1.. in series,
// and the last draws the coil. series(9) is nine contacts plus a coil, ten columns.
std::vector<std::string> series(int contacts) {
    std::vector<std::string> out{"AND(%I0.0,1,B0)"};
    for (int i = 1; i < contacts; ++i) {
        out.push_back("AND(B0,%M" + std::to_string(i) + ",B0)");
    }
    out.push_back("AND(B0,1,%Q0.0)");
    return out;
}
// The same shape with OR, so each extra contact adds a row. parallel(9) asks for nine rows.
std::vector<std::string> parallel(int contacts) {
    std::vector<std::string> out{"AND(%I0.0,1,B0)"};
    for (int i = 1; i < contacts; ++i) {
        out.push_back("OR(B0,%M" + std::to_string(i) + ",B0)");
    }
    out.push_back("AND(B0,1,%Q0.0)");
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Rebuild, Refusals,
    ::testing::Values(RefusalCase{"BufferNotStoredInThisRebuild",
                                  {"AND(B0,1,%Q0.0)"},
                                  0,
                                  {{0, msg::kRebuildNothing}, {1, msg::kRebuildBufferUnset}}},
                      RefusalCase{"SecondArgumentOfNextLineIsNotDropped",
                                  {"AND(%I0.0,1,B2)", "AND(B2,1,%M20)", "AND(B2,%M21,%M22)"},
                                  2,
                                  {}},
                      RefusalCase{"TenColumnsFit", series(9), 1, {}},
                      RefusalCase{"ElevenColumnsAreRefused",
                                  series(10),
                                  0,
                                  {{0, msg::kRebuildNothing},
                                   {1, msg::kRebuildRefusedRung},
                                   {2, msg::kRebuildRefusedRung},
                                   {3, msg::kRebuildRefusedRung},
                                   {4, msg::kRebuildRefusedRung},
                                   {5, msg::kRebuildRefusedRung},
                                   {6, msg::kRebuildRefusedRung},
                                   {7, msg::kRebuildRefusedRung},
                                   {8, msg::kRebuildRefusedRung},
                                   {9, msg::kRebuildRefusedRung},
                                   {10, msg::kRebuildRefusedRung},
                                   {11, msg::kRebuildColumns}}},
                      RefusalCase{"NineRowsAreRefused",
                                  parallel(9),
                                  0,
                                  {{0, msg::kRebuildNothing},
                                   {1, msg::kRebuildRefusedRung},
                                   {2, msg::kRebuildRefusedRung},
                                   {3, msg::kRebuildRefusedRung},
                                   {4, msg::kRebuildRefusedRung},
                                   {5, msg::kRebuildRefusedRung},
                                   {6, msg::kRebuildRefusedRung},
                                   {7, msg::kRebuildRefusedRung},
                                   {8, msg::kRebuildRefusedRung},
                                   {9, msg::kRebuildRows},
                                   {10, msg::kRebuildRefusedRung}}},
                      RefusalCase{"RefusedRungDoesNotStopTheWalk",
                                  {"AND(%I0.0,1,B16)", "AND(B16,1,%Q0.0)", "AND(%I0.1,1,%Q0.1)"},
                                  1,
                                  {{1, msg::kRebuildBufferRange}, {2, msg::kRebuildRefusedRung}}},
                      RefusalCase{"NotOfBufferIntoBuffer",
                                  {"AND(%I0.0,1,B0)", "NOT(B0,B1)", "AND(B1,1,%Q0.0)"},
                                  0,
                                  {{0, msg::kRebuildNothing},
                                   {1, msg::kRebuildRefusedRung},
                                   {2, msg::kRebuildNotBufferToBuffer},
                                   {3, msg::kRebuildRefusedRung}}},
                      RefusalCase{"CounterInputOfTwoRows",
                                  {"OR(%I0.0,%I0.1,B0)", "COUNTERUP(B0,%I0.2,2,0)"},
                                  0,
                                  {{0, msg::kRebuildNothing},
                                   {1, msg::kRebuildRefusedRung},
                                   {2, msg::kRebuildInputRows}}},
                      RefusalCase{"FunctionsWithoutLadderAreListed",
                                  {"CALL(2)", "AND(%I0.0,1,%Q0.0)", "ALARME(1,%M0)", "PID(1)"},
                                  1,
                                  {{1, msg::kRebuildNoLadderForm}, {4, msg::kRebuildNoLadderForm}}},
                      RefusalCase{"MissingDestinationIsNotACoil",
                                  {"AND(%I0.0,%I0.1)"},
                                  0,
                                  {{0, msg::kRebuildNothing}, {1, msg::kRebuildNotOperand}}},
                      RefusalCase{"UnusableArgumentIsNotAContact",
                                  {"AND(%XYZ,%I0.1,%Q0.0)"},
                                  0,
                                  {{0, msg::kRebuildNothing}, {1, msg::kRebuildNotOperand}}},
                      RefusalCase{
                          "EdgeIntoAnOutput",
                          {"BP(%I0.0,%M9,%Q0.0)"},
                          0,
                          {{0, msg::kRebuildNothing}, {1, msg::kRebuildNotBufferDestination}}},
                      RefusalCase{"UpDownCounterWithoutOutput",
                                  {"COUNTERUD(%I0.0,%I0.1,%I0.2,%I0.3,4,B0,0,0)"},
                                  0,
                                  {{0, msg::kRebuildNothing}, {1, msg::kRebuildNoOutput}}},
                      RefusalCase{"BufferLineWithoutCoil",
                                  {"AND(%I0.0,%I0.1,%Q0.0)", "AND(%I0.2,1,B0)"},
                                  1,
                                  {{2, msg::kRebuildClosesNoRung}}},
                      RefusalCase{"NothingToRebuild", {"EP"}, 0, {{0, msg::kRebuildNothing}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The third line's second argument is %M21, not 1, so it is no coil of B2's group. It becomes a
// new rung that expands B2 back to %I0.0 and puts %M21 after it in series. at() throws if a cell
// is missing.
TEST(Rebuild, NextLineWithOtherSecondArgumentStartsItsOwnRung) {
    const RebuildResult r = rebuild({"AND(%I0.0,1,B2)", "AND(B2,1,%M20)", "AND(B2,%M21,%M22)"});
    ASSERT_EQ(r.program.count(), 2);
    const Cells second = cellsOf(r.program.logic(2));
    EXPECT_EQ(second.at({1, 0}), "CNA1001010#%I0.0");
    EXPECT_EQ(second.at({3, 0}), "CNA1001010#%M21");
    EXPECT_EQ(second.at({19, 0}), "BOB1001010#%M22");
}

// A constant 1 in parallel (the compile's form of a bypass line) is a line that always
// conducts, in either place; left out as a first argument, the rung would conduct only
// through the contact.
TEST(Rebuild, ConstantOneInParallelIsALine) {
    // The constant's position picks the row. As the first argument the line sits on row 0 and the
    // contact on row 1; as the second it is the reverse.
    const std::vector<std::pair<std::string, int>> cases = {{"OR(1,%I0.1,%Q0.0)", 1},
                                                            {"OR(%I0.1,1,%Q0.0)", 0}};
    for (const auto& [line, contactRow] : cases) {
        const RebuildResult r = rebuild({line});
        ASSERT_EQ(r.program.count(), 1) << line;
        Cells want{E(0, 1 - contactRow, "CRT1001010"), E(0, contactRow, "CNA1001010#%I0.1"),
                   L(2, 0), E(9, 0, "BOB1001010#%Q0.0")};
        lines(want, 1, 8, 0);
        EXPECT_EQ(cellsOf(r.program.logic(1)), want) << line;
        EXPECT_TRUE(r.problems.empty()) << line;
    }
}

TEST(Rebuild, NotOfAnOperandNegatesOnce) {
    const RebuildResult r = rebuild({"NOT(%I0.0,%Q0.0)"});
    ASSERT_EQ(r.program.count(), 1);
    // NOT on an operand yields one negated contact type with an ordinary coil, not a negated coil.
    Cells want{E(0, 0, "CNF1001010#%I0.0"), E(9, 0, "BOB1001010#%Q0.0")};
    lines(want, 1, 8, 0);
    EXPECT_EQ(cellsOf(r.program.logic(1)), want);
    EXPECT_TRUE(r.problems.empty());
}

// B0 is stored only by the first call. The second rebuild therefore finds it unset, reports itself
// incomplete and leaves its single logic blank.
TEST(Rebuild, StoreBelongsToOneRebuild) {
    const RebuildResult first = rebuild({"AND(%I0.0,1,B0)", "AND(B0,1,%Q0.0)"});
    ASSERT_EQ(first.program.count(), 1);
    const RebuildResult second = rebuild({"AND(B0,1,%Q0.1)"});
    EXPECT_TRUE(second.incomplete());
    EXPECT_EQ(cellsOf(second.program.logic(1)), Cells{});
}

// Every line is a full rung, so logic kMaxLogics+1 is the first refused. The first problem names
// that line, and the count stops at the limit.
TEST(Rebuild, StopsAtTheMostLogicsAProgramHolds) {
    std::vector<std::string> many(ladder::kMaxLogics + 2, "AND(%I0.0,%I0.1,%Q0.0)");
    const RebuildResult r = rebuild(many);
    EXPECT_EQ(r.program.count(), ladder::kMaxLogics);
    ASSERT_FALSE(r.problems.empty());
    EXPECT_EQ(r.problems.front().message, msg::kRebuildTooManyLogics);
    EXPECT_EQ(r.problems.front().line, ladder::kMaxLogics + 1);
}

// Timer 9 and counter 8 are absent from the tables, so their cells get a blank preset field. They
// are reported as problems, yet the result is not marked incomplete.
TEST(Rebuild, UnknownTimerAndCounterGetPlaceholders) {
    const RebuildResult r = rebuild({"TIMEROFF(%I0.0,9,%Q0.0)", "COUNTERDO(%I0.0,%I0.1,8,0)"});
    ASSERT_EQ(r.program.count(), 2);
    EXPECT_EQ(r.program.logic(1).element(1, 0).text, "TOF1001010#%T9# #1#1");
    EXPECT_EQ(r.program.logic(1).element(1, 1).text, "TOF2001010");
    EXPECT_EQ(r.program.logic(2).element(1, 0).text, "CDO1001010#%C8# ");
    ASSERT_EQ(r.problems.size(), 2U);
    EXPECT_EQ(r.problems[0].message, msg::kRebuildNoTimer);
    EXPECT_EQ(r.problems[1].message, msg::kRebuildNoCounter);
    EXPECT_FALSE(r.incomplete());
}

// The code in the cell follows the requested code, so timer 5 becomes TOF although its row says
// TP. A number absent from the table reports found as false.
TEST(Rebuild, TimerCodeFollowsTheLineAndEveryRowIsCompared) {
    // Timer 3 is not the last row; timer 5 is, and is a TP in the table.
    EXPECT_EQ(TextoTemporizador(timers(), "TON", "3").text, "TON1001010#%T3#100#2#1");
    EXPECT_EQ(TextoTemporizador(timers(), "TOF", "5").text, "TOF1001010#%T5#7#1#0");
    EXPECT_FALSE(TextoTemporizador(timers(), "TON", "4").found);
    // A row made from the code whose values were never read back has no preset yet.
    comm::TimersTable unread;
    unread.rows = {{"6", "", "TON", "", "", true}};
    // A row with an empty preset still yields placeholder text but counts as not found.
    EXPECT_EQ(TextoTemporizador(unread, "TON", "6").text, "TON1001010#%T6# #1#1");
    EXPECT_FALSE(TextoTemporizador(unread, "TON", "6").found);
    EXPECT_EQ(TextoContador(counters(), "CUP", "2").text, "CUP1001010#%C2#10");
    EXPECT_FALSE(TextoContador(counters(), "CUP", "7").found);
}

// Lookup compares the counter number exactly, so "1" does not match "12".
TEST(Rebuild, FastCounterPresetComparesTheNumberExactly) {
    const std::vector<std::string> presets{"CRPP(12,500)", "CRPP(1,70)"};
    EXPECT_EQ(PresetContadorRapido(presets, "1").text, "70");
    EXPECT_EQ(PresetContadorRapido(presets, "12").text, "500");
    EXPECT_FALSE(PresetContadorRapido(presets, "2").found);
    // A preset that is not a number would add fields to the cell.
    EXPECT_EQ(PresetContadorRapido({"CRPP(3,5#9)"}, "3").text, " ");
    comm::TimersTable odd;
    odd.rows = {{"6", "", "TON", "1#2", "1s", true}};
    EXPECT_FALSE(TextoTemporizador(odd, "TON", "6").found);
    // The preset lines describe counter 12 only, so fast counter 1 gets the blank preset and a
    // kRebuildNoFastPreset problem.
    const RebuildResult r = rebuild({"CR(%I0.0,0,1)"}, {"CRPP(12,500)"});
    ASSERT_EQ(r.program.count(), 1);
    EXPECT_EQ(r.program.logic(1).element(1, 0).text, "CRP1001000#%CR1# ");
    ASSERT_EQ(r.problems.size(), 1U);
    EXPECT_EQ(r.problems[0].message, msg::kRebuildNoFastPreset);
}

struct NextCoilCase {
    const char* line;
    const char* next;
    const char* coil;
};

class NextCoil : public ::testing::TestWithParam<NextCoilCase> {};

// The next line joins as a coil only when it is AND, ANDS or ANDR with 1 as its second argument,
// or NOT. It must read the same buffer as the current line and write an operand, not a buffer or
// 0. The joined coil type follows that next line's form.
TEST_P(NextCoil, JoinsOnlyOneInputCoils) {
    EXPECT_EQ(BobinaSeguinte(GetParam().line, GetParam().next), GetParam().coil);
}

INSTANTIATE_TEST_SUITE_P(
    Rebuild, NextCoil,
    ::testing::Values(NextCoilCase{"AND(B0,1,%Q0.0)", "AND(B0,1,%Q0.1)", "BOB1001010#%Q0.1"},
                      NextCoilCase{"AND(B0,1,%Q0.0)", "ANDS(B0,1,%Q0.1)", "BOS1001010#%Q0.1"},
                      NextCoilCase{"AND(B0,1,%Q0.0)", "ANDR(B0,1,%Q0.1)", "BOR1001010#%Q0.1"},
                      NextCoilCase{"AND(B0,1,%Q0.0)", "NOT(B0,%Q0.1)", "BON1001010#%Q0.1"},
                      NextCoilCase{"AND(B0,1,%Q0.0)", "AND(B0,%M1,%Q0.1)", ""},
                      NextCoilCase{"AND(B0,1,%Q0.0)", "OR(B0,1,%Q0.1)", ""},
                      NextCoilCase{"AND(B0,1,%Q0.0)", "AND(B0,1,B1)", ""},
                      NextCoilCase{"AND(B0,1,%Q0.0)", "AND(B0,1,0)", ""},
                      NextCoilCase{"AND(B0,1,%Q0.0)", "AND(B1,1,%Q0.1)", ""},
                      NextCoilCase{"AND(%I0.0,1,%Q0.0)", "AND(%I0.0,1,%Q0.1)", ""},
                      NextCoilCase{"AND(B0,1,%Q0.0)", "EP", ""}));

// The coil column is occupied, so both placements must fail. Comparing with the copy shows a
// refusal leaves no partial writes.
TEST(Rebuild, CoilColumnTakenWritesNothing) {
    TLogica d = ladder::NovaLogica();
    d.element(9, 0).set("TON2001010");
    const TLogica before = d;
    EXPECT_FALSE(ColocaBobina(d, "BOB", "%Q0.0", 3, 0));
    EXPECT_FALSE(ColocaBobina(d, "BOB", "%Q0.0", 10, 1));
    EXPECT_TRUE(ladder::LogicasIguais(d, before));
}

TEST(Rebuild, JoinsRefuseWhatDoesNotFit) {
    TLogica wide = ladder::NovaLogica();
    for (int c = 0; c < 6; ++c) {
        ColocaContato(wide, "CNA", "%I0.0", c, 0);
    }
    // Six series contacts joined in series with themselves would need twelve columns, beyond the
    // ten that fit.
    EXPECT_FALSE(LigaSerie(wide, wide).has_value());
    TLogica tall = ladder::NovaLogica();
    for (int r = 0; r < 4; ++r) {
        ColocaContato(tall, "CNA", "%I0.0", 0, r);
    }
    // Four rows in parallel with four gives eight, which fits. Adding a five-row logic to those
    // eight asks for thirteen rows and is refused.
    EXPECT_TRUE(LigaParalelo(tall, tall).has_value());
    auto eight = *LigaParalelo(tall, tall);
    ColocaContato(tall, "CNA", "%I0.0", 0, 4);
    EXPECT_FALSE(LigaParalelo(eight, tall).has_value());
}

} // namespace
} // namespace velmora::compiler

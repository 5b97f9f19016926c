/*
 * Tests the symbol table editor, which edits address, symbol and comment rows in a SymbolTable it
 * is handed and keeps a history of cell edits. The tests also cover the shared symbol rule,
 * inserting every operand a ladder program uses, sorting, undo and close cleanup. Commit tests are
 * table driven: each case names a cell and the typed text, then the expected refusal or
 * acceptance, the stored cell and whether the history grew. The sample table ends with an empty
 * row, and that row is where new entries are typed.
 */
#include "core/table_editors/symbol_editor.h"

#include "core/ladder/model/cell.h"
#include "core/operands/operand_class.h"
#include "core/operands/operand_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace velmora::tables {
namespace {

// Every area at 0x100, 0x2000 bytes long: only the limit table decides.
OperandLimits roomyLimits() {
    MemoryMap map;
    for (std::size_t i = 0; i < kMapKeyCount; ++i) {
        const auto key = static_cast<MapKey>(i);
        map[key] = mapKeyName(key).substr(0, 3) == "TAM" ? 0x2000 : 0x100;
    }
    return LimitesOperandos(map);
}

const OperandLimits& limits() {
    // Built on the first call and shared by every test.
    static const OperandLimits l = roomyLimits();
    return l;
}

SymbolTable sample() {
    SymbolTable t;
    // Rows 0 and 1 hold entries, and row 2 is the empty row the cases type into.
    t.rows = {{"%M10", "MOTOR", "motor principal"}, {"%I0.1", "PARTIDA", ""}, {}};
    return t;
}

struct CommitCase {
    const char* name;
    int row;
    int column;
    const char* typed;
    std::optional<int> refusal; // nullopt: accepted
    const char* stored;         // the cell afterwards
    bool changed;
};

class SymbolCommit : public ::testing::TestWithParam<CommitCase> {};

TEST_P(SymbolCommit, AppliesTheCellRules) {
    const CommitCase& c = GetParam();
    SymbolTable table = sample();
    // Reads the cell through a throwaway editor before the real one exists, so the expected
    // history entry can name the old text.
    const std::string before = SymbolTableEditor(table, limits()).cell(c.row, c.column);
    SymbolTableEditor editor(table, limits());
    const CellResult r = editor.commit(c.row, c.column, c.typed);
    EXPECT_EQ(r.accepted, !c.refusal.has_value());
    if (c.refusal) {
        EXPECT_EQ(r.refusal.message, *c.refusal);
        // A refused commit records nothing in the history.
        EXPECT_TRUE(editor.history().empty());
    }
    EXPECT_EQ(editor.cell(c.row, c.column), c.stored);
    EXPECT_EQ(r.changed, c.changed);
    if (c.changed) {
        ASSERT_EQ(editor.history().edits().size(), 1u);
        EXPECT_EQ(editor.history().edits()[0], (CellEdit{c.row, c.column, before, c.stored}));
    }
}

// Addresses are trimmed, upper-cased and given '%'; a bad one gets 268 and one already in another
// row gets 456, and either way the old text stays. Symbols are cut to nine characters and
// upper-cased. A symbol that reads as an operand or is all digits gets 257, one with '%' gets 258,
// and a duplicate gets 250. Control characters and ';' get 0 in any column. Retyping the value a
// cell already holds is accepted but is no change.
INSTANTIATE_TEST_SUITE_P(
    Cases, SymbolCommit,
    ::testing::Values(
        CommitCase{"LowerAddressGetsPercent", 2, 0, "m11", std::nullopt, "%M11", true},
        CommitCase{"AddressTrimmed", 2, 0, "  %q0.2 ", std::nullopt, "%Q0.2", true},
        CommitCase{"DuplicateAddress", 2, 0, "%m10", 456, "", false},
        CommitCase{"BadAddressKeepsOld", 0, 0, "%X99", 268, "%M10", false},
        CommitCase{"TypoOverAddressKeepsIt", 0, 0, "%M10x", 268, "%M10", false},
        CommitCase{"ClearingAddressIsNoDuplicate", 1, 0, "", std::nullopt, "", true},
        CommitCase{"SameAddressAgain", 0, 0, "m10", std::nullopt, "%M10", false},
        CommitCase{"SymbolCut", 2, 1, "motor_principal", std::nullopt, "MOTOR_PRI", true},
        CommitCase{"SymbolReadsAsOperand", 2, 1, "M10", 257, "", false},
        CommitCase{"SymbolDigitsOnly", 2, 1, "100", 257, "", false},
        CommitCase{"SymbolPercent", 2, 1, "%X", 258, "", false},
        CommitCase{"SymbolDuplicate", 2, 1, "motor", 250, "", false},
        CommitCase{"RefusedSymbolKeepsOld", 1, 1, "%X", 258, "PARTIDA", false},
        CommitCase{"OwnSymbolAgain", 0, 1, "motor", std::nullopt, "MOTOR", false},
        CommitCase{"ClearingSymbolIsNoDuplicate", 0, 1, "", std::nullopt, "", true},
        CommitCase{"SemicolonInComment", 0, 2, "a;b", 0, "motor principal", false},
        CommitCase{"ControlCharInSymbol", 2, 1, "A\tB", 0, "", false},
        CommitCase{"LineBreakInAddress", 2, 0, "%M1\n", 0, "", false},
        CommitCase{"CommentFree", 1, 2, "botao verde, painel 2", std::nullopt,
                   "botao verde, painel 2", true}),
    [](const auto& info) { return std::string(info.param.name); });

// symbolRefusalFor, used outside the grid, must refuse exactly what a grid commit refuses. The
// grid commit goes into the row holding that address, or else into empty row 2.
TEST(SymbolRule, PopUpAndGridAnswerAlike) {
    const SymbolTable table = sample();
    struct Case {
        const char* address;
        const char* typed;
        std::optional<int> refusal;
    };
    const Case cases[] = {
        {"%M20", "M10", 257},       {"%M20", "%X", 258},
        {"%M20", "motor", 250},     {"%M10", "motor", std::nullopt}, // its own symbol
        {"%M20", "", std::nullopt}, {"%M20", "a;b", 0},
        {"%M20", "123", 257},       {"%M20", "BOMBA", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.address) + " " + c.typed);
        const auto r = symbolRefusalFor(table, limits(), c.address, c.typed);
        ASSERT_EQ(r.has_value(), c.refusal.has_value());
        if (r) {
            EXPECT_EQ(r->message, *c.refusal);
        }
        // The grid, typing the same symbol into the row of that address (or the empty row).
        SymbolTable copy = table;
        SymbolTableEditor editor(copy, limits());
        int row = 2;
        for (int i = 0; i < editor.rowCount(); ++i) {
            if (editor.cell(i, 0) == c.address) {
                row = i;
            }
        }
        EXPECT_EQ(editor.commit(row, 1, c.typed).accepted, !c.refusal.has_value());
    }
}

TEST(SymbolEditor, DeleteRow) {
    SymbolTable table = sample();
    SymbolTableEditor editor(table, limits());
    ASSERT_TRUE(editor.commit(2, 0, "m5").changed);
    // Deleting row 0 shifts the other rows up and clears the edit history.
    EXPECT_TRUE(editor.deleteRow(0));
    EXPECT_EQ(table.rows, (std::vector<SymbolRow>{{"%I0.1", "PARTIDA", ""}, {"%M5", "", ""}}));
    EXPECT_TRUE(editor.history().empty());

    SymbolTable one;
    one.rows = {{"%M1", "A", "c"}};
    SymbolTableEditor single(one, limits());
    EXPECT_TRUE(single.deleteRow(0));
    // The only row is emptied, not removed, and emptying it again changes nothing and returns
    // false.
    EXPECT_EQ(one.rows, std::vector<SymbolRow>{SymbolRow{}});
    EXPECT_FALSE(single.deleteRow(0)); // nothing left to change
    EXPECT_EQ(one.rows.size(), 1u);
}

// Places each text in the first empty cell of its logic, scanning row by row over columns 0 to 9,
// so a logic's cells fill row 0 in list order.
ladder::TPrograma programWith(const std::vector<std::pair<int, const char*>>& cells, int logics) {
    ladder::TPrograma p;
    ladder::setLogicCount(p, logics);
    for (const auto& [logic, text] : cells) {
        // Row by row in element columns, one cell each.
        auto& l = p.logic(logic);
        for (int r = 0; r < ladder::kStorageRows; ++r) {
            for (int c = 0; c < 10; ++c) {
                if (l.element(c, r).empty()) {
                    l.element(c, r).set(text);
                    // goto leaves both loops at once after a single placement.
                    goto placed;
                }
            }
        }
    placed:;
    }
    return p;
}

TEST(SymbolEditor, InsertAllAddsEachOperandOnce) {
    const auto program = programWith({{1, "CNA1001010#%I0.1"},
                                      {1, "BOB1001000#%Q0.1"},
                                      {2, "CNA1001010#%I0.1"},
                                      {2, "CNF1001010#%Q0.1"},
                                      {2, "CRT0001000"},
                                      {2, "CNA1001010# "},        // placeholder
                                      {2, "OPR1001000#A+B#%MW3"}, // a formula is no operand
                                      {2, "CMP1001000#%MW1#%MW2"}},
                                     2);
    SymbolTable table;
    SymbolTableEditor editor(table, limits());
    ASSERT_TRUE(editor.commit(0, 0, "%MW1").accepted);
    // %MW1 was already present, so four addresses are added, each once and in program order:
    // %I0.1, %Q0.1, %MW3 and %MW2. CRT carries no operand, and the blank placeholder and the
    // formula A+B are skipped.
    EXPECT_EQ(editor.insertAll(program), 4);
    EXPECT_EQ(writeSymbolSection(table),
              (std::vector<std::string>{"%MW1;;", "%I0.1;;", "%Q0.1;;", "%MW3;;", "%MW2;;"}));
    // The table still ends with an empty row after the insert.
    EXPECT_TRUE(table.rows.back().empty());
    // A second insert finds nothing new, and inserting records no history.
    EXPECT_EQ(editor.insertAll(program), 0);
    EXPECT_TRUE(editor.history().empty());
}

TEST(SymbolEditor, InsertAllAfterASortKeepsEveryRow) {
    SymbolTable table;
    table.rows = {{"%M20", "B", ""}, {"%M10", "A", ""}, {}};
    SymbolTableEditor editor(table, limits());
    // Sorting by column 0 drops the trailing empty row and sets mode 'E'; insertAll afterwards
    // must add after both rows and keep them.
    EXPECT_TRUE(editor.sort(0));
    EXPECT_EQ(editor.sortMode(), 'E');
    ASSERT_EQ(table.rows.size(), 2u); // the trailing empty row went
    EXPECT_EQ(editor.insertAll(programWith({{1, "BOB1001000#%Q0.4"}}, 1)), 1);
    EXPECT_EQ(writeSymbolSection(table),
              (std::vector<std::string>{"%M10;A;", "%M20;B;", "%Q0.4;;"}));
}

TEST(SymbolEditor, SortsStablyAndReportsAChangedOrder) {
    SymbolTable table;
    table.rows = {
        {"%MW2", "", "x"}, {"%I0.1", "ZETA", ""}, {"%M3", "", "y"}, {"%M10", "ALFA", ""}, {}};
    SymbolTableEditor editor(table, limits());
    // Sorting by symbol keeps the rows with empty symbols first, in their old order, then ALFA
    // before ZETA, and sets mode 'S'.
    EXPECT_TRUE(editor.sort(1));
    EXPECT_EQ(editor.sortMode(), 'S');
    EXPECT_EQ(writeSymbolSection(table),
              (std::vector<std::string>{"%MW2;;x", "%M3;;y", "%M10;ALFA;", "%I0.1;ZETA;"}));
    EXPECT_TRUE(editor.sort(0));
    const auto byAddress = writeSymbolSection(table);
    EXPECT_EQ(byAddress.front(), "%I0.1;ZETA;");
    EXPECT_FALSE(editor.sort(0)); // already in that order
    EXPECT_FALSE(editor.sort(2)); // the comment column does not sort
}

TEST(SymbolEditor, UndoRestoresNewestFirstAndCloseRemovesEmptyRows) {
    SymbolTable table = sample();
    SymbolTableEditor editor(table, limits());
    editor.commit(2, 0, "m30");
    editor.commit(2, 1, "bomba");
    editor.appendRow();
    editor.appendRow();
    // Two appended rows take the count from three to five.
    EXPECT_EQ(editor.rowCount(), 5);
    auto e = editor.undo();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->after, "BOMBA");
    EXPECT_EQ(editor.cell(2, 1), "");
    // Undo returns edits newest first, so the address edit comes back after the symbol edit.
    EXPECT_EQ(editor.undo()->after, "%M30");
    EXPECT_EQ(editor.cell(2, 0), "");
    EXPECT_FALSE(editor.undo());
    // Every empty row goes, including the two appended ones, which leaves the two filled sample
    // rows.
    editor.closeCleanup();
    EXPECT_EQ(table.rows.size(), 2u);
    SymbolTable empty;
    SymbolTableEditor e2(empty, limits());
    e2.closeCleanup();
    EXPECT_EQ(empty.rows.size(), 1u); // the first row stays
}

TEST(SymbolEditor, UnknownAddressReadsAsItself) {
    const SymbolTable table = sample();
    // An address with no row reads back as itself.
    EXPECT_EQ(SimboloDoEndereco(table, "%M77"), "%M77");
}

} // namespace
} // namespace velmora::tables

namespace velmora::tables {
namespace {

TEST(SymbolEditor, AddressSortIsTheStableOperandOrder) {
    // Mixed operands, duplicates, empty and non-operand addresses; the index kept in each comment
    // shows any reordering of equal addresses.
    const std::vector<std::string> addresses = {"%MW10", "%M2",  "",       "%I0.7", "%Q1.0", "%M10",
                                                "%I0.1", "%MW2", "%TM.F1", "%Q0.3", "%M2",   "%KW4",
                                                "%M1",   "",     "%I1.0",  "%MB3",  "%MW10", "X"};
    SymbolTable table;
    table.rows.clear();
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        table.rows.push_back({addresses[i], "", std::to_string(i)});
    }
    table.rows.push_back({"%M9", "", "last"}); // not empty: stays in the sort
    std::vector<SymbolRow> expected = table.rows;
    // The expected order is a stable sort by operandLess, so equal addresses such as the two %M2
    // keep their input order.
    std::stable_sort(expected.begin(), expected.end(), [](const SymbolRow& a, const SymbolRow& b) {
        return operandLess(a.address, b.address);
    });
    SymbolTableEditor editor(table, limits());
    editor.sort(0);
    EXPECT_EQ(table.rows, expected);
}

} // namespace
} // namespace velmora::tables

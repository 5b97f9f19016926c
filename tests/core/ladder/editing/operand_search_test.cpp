/*
 * Tests operand search and the undo history: matching a field inside a cell's text, replacing such
 * fields, the scan order of CellPlace positions, BuscaOperando, and changes attached to a history
 * step. A cell text is a header followed by '#'-separated fields. CellPlace holds a logic number,
 * a storage column and a row. nextPlace walks rows 0 to 7 of a column, then storage columns 0 to
 * 19, then moves to the next logic. Each search starts at the place it is given, so a scan resumes
 * from the place after its last hit.
 */
#include "core/ladder/editing/edit_history.h"
#include "core/ladder/editing/operand_search.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora::ladder {
namespace {

struct HoldCase {
    const char* text;
    const char* operand;
    bool held;
};

class CellHoldsOperand : public ::testing::TestWithParam<HoldCase> {};

TEST_P(CellHoldsOperand, ComparesWholeFields) {
    const HoldCase& c = GetParam();
    EXPECT_EQ(cellHoldsOperand(c.text, c.operand), c.held) << c.text << " / " << c.operand;
}

// The cases expect a match only on a whole field after the header. %M1 never matches inside %M10,
// and neither a header nor a prefix such as %T counts as a field. A preset such as 100 is a field
// like any other. A trailing '#' does not hide the field before it, and an empty operand or an
// empty text matches nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, CellHoldsOperand,
    ::testing::Values(HoldCase{"CNA1001010#%M1", "%M1", true},
                      HoldCase{"CNA1001010#%M10", "%M1", false},
                      HoldCase{"CNA1001010#%M1", "%M10", false},
                      // A longer operand first, the searched one after it: still found.
                      HoldCase{"MBB1001000#%MB15#%MB1", "%MB1", true},
                      HoldCase{"MBB1001000#%MB15#%MB16", "%MB1", false},
                      HoldCase{"CMB1001000#%MW3#%MW30", "%MW30", true},
                      // The header is no field, and neither is a piece of one.
                      HoldCase{"CNA1001010", "CNA1001010", false},
                      HoldCase{"TON1001000#%T3#100#1#1", "%T", false},
                      HoldCase{"TON1001000#%T3#100#1#1", "100", true},
                      HoldCase{"CNA1001010#%M1#", "%M1", true},
                      HoldCase{"CNA1001010#%M1", "", false}, HoldCase{"", "%M1", false}));

TEST(ReplaceOperandFields, ReplacesEveryEqualFieldAndNothingElse) {
    // Both equal fields change, while the longer %MB15 between them stays as it is.
    EXPECT_EQ(replaceOperandFields("SMB1001000#%MB1#%MB15#%MB1", "%MB1", "%MB7"),
              "SMB1001000#%MB7#%MB15#%MB7");
    EXPECT_EQ(replaceOperandFields("CNA1001010#%M10", "%M1", "%M2"), "CNA1001010#%M10");
    EXPECT_EQ(replaceOperandFields("CNA1001010", "CNA1001010", "X"), "CNA1001010");
    // A trailing '#' with nothing after it is kept as it was.
    EXPECT_EQ(replaceOperandFields("CNA1001010#%M1#", "%M1", "%M2"), "CNA1001010#%M2#");
}

TEST(NextPlace, FollowsTheScanOrder) {
    EXPECT_EQ(nextPlace({1, 3, 0}), (CellPlace{1, 3, 1}));
    // Row 7 ends a column, so the next place is row 0 of the next storage column. After column 19,
    // the scan moves to column 0 of the next logic.
    EXPECT_EQ(nextPlace({1, 3, 7}), (CellPlace{1, 4, 0}));
    EXPECT_EQ(nextPlace({1, 19, 7}), (CellPlace{2, 0, 0}));
}

TPrograma scanProgram() {
    TPrograma p;
    setLogicCount(p, 4);
    // Logic 1: the longer operand only, then the operand itself in the same column below.
    p.logic(1).cell(3, 0).set("CNA1001000#%M10");
    p.logic(1).cell(3, 2).set("CNA1001000#%M1");
    // Column 1 comes before column 3 whatever the rows.
    p.logic(2).cell(5, 0).set("CNA1001000#%M1");
    p.logic(2).cell(1, 6).set("CNF1001010#%M1");
    // Rows 8 ... 10 are not scanned.
    p.logic(3).cell(1, 9).set("CNA1001010#%M1");
    p.logic(4).cell(19, 7).set("BOB1001000#%M1");
    return p;
}

TEST(BuscaOperando, ScansColumnByColumnThenLogicByLogic) {
    const TPrograma p = scanProgram();
    std::vector<CellPlace> found;
    CellPlace from{1, 0, 0};
    // The start place itself is searched, so each later search begins at nextPlace of the last hit
    // to avoid finding it again.
    while (const auto hit = BuscaOperando(p, "%M1", from)) {
        found.push_back(*hit);
        from = nextPlace(*hit);
    }
    // Logic 1's %M10 is skipped. In logic 2, column 1 comes before column 5 even though its row is
    // lower. Logic 3's row 9 is never reached.
    const std::vector<CellPlace> expected = {{1, 3, 2}, {2, 1, 6}, {2, 5, 0}, {4, 19, 7}};
    EXPECT_EQ(found, expected);
}

TEST(BuscaOperando, NextContinuesInTheSameStorageColumn) {
    TPrograma p;
    p.logic(1).cell(3, 0).set("CNA1001000#%M10");
    p.logic(1).cell(3, 1).set("CNA1001000#%M1");
    p.logic(1).cell(3, 2).set("CNA1001000#%M1");
    const auto first = BuscaOperando(p, "%M1", {1, 0, 0});
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, (CellPlace{1, 3, 1}));
    const auto second = BuscaOperando(p, "%M1", nextPlace(*first));
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, (CellPlace{1, 3, 2}));
    EXPECT_FALSE(BuscaOperando(p, "%M1", nextPlace(*second)));
}

TEST(BuscaOperando, EndOfProgramAndBadStartsFindNothing) {
    const TPrograma p = scanProgram();
    // Logic 5 is past the four logics and logic 0 is below the first one, so both find nothing; so
    // do an empty operand and one that is absent.
    EXPECT_FALSE(BuscaOperando(p, "%M1", {5, 0, 0}));
    EXPECT_FALSE(BuscaOperando(p, "%M1", {0, 0, 0}));
    EXPECT_FALSE(BuscaOperando(p, "", {1, 0, 0}));
    EXPECT_FALSE(BuscaOperando(p, "%M2", {1, 0, 0}));
    // A start in the middle of a column skips the rows above it.
    EXPECT_EQ(BuscaOperando(p, "%M1", {2, 1, 7}), (CellPlace{2, 5, 0}));
}

TEST(EditHistoryAttach, RunsAttachedChangesWithTheStep) {
    EditorSession session;
    EditorState state;
    EditHistory history;
    int table = 1;
    // The step's body changes no logic, so the attached pair alone makes the step undoable.
    history.run(session, state, [&] {
        table = 2;
        history.attach([&] { table = 1; }, [&] { table = 2; });
    });
    ASSERT_TRUE(history.canUndo()); // recorded though no logic changed
    history.undo(session, state);
    EXPECT_EQ(table, 1);
    history.redo(session, state);
    EXPECT_EQ(table, 2);
    // Outside a step, attach records nothing.
    history.attach([&] { table = 9; }, [&] { table = 9; });
    // This undo runs the step's recorded undo again and restores 1, which shows that the pair
    // attached outside the step was not kept.
    history.undo(session, state);
    EXPECT_EQ(table, 1);
}

} // namespace
} // namespace velmora::ladder

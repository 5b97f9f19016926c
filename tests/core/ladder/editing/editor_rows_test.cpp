/*
 * Checks row and column insertion in the ladder editor on a small logic that holds a two-row
 * timer, a coil on the right and one link. Each test aims `state.last` at a place and calls
 * `insertRow` or `insertColumn` through the fixture's context. It then reads the working copy back
 * by element column with `at` and `code`, and by storage column with `link`. The link to the right
 * of element column c sits in storage column 2c + 2. Refusals are checked by comparing the whole
 * logic with a copy taken before the call, and by the prompt texts shown.
 */
#include "core/ladder/editing/editor_support.h"

namespace velmora::ladder {
namespace {

class Rows : public ::testing::Test, public fixtures::EditorFixture {
protected:
    // contact, TON in column 1, a contact after it and a coil:
    //   row 0: CNA TON CNA .. BOB     row 1: CNA TON(2)
    void SetUp() override {
        put(1, 0, 0);
        // The timer fills column 1 of rows 0 and 1, so any row insert at row 1 would cut it in
        // two.
        put(9, 1, 0);
        put(2, 2, 0);
        // The coil sits in column 9, which leaves columns 3 to 8 of row 0 empty for the column
        // tests to shift into.
        put(5, 9, 0);
        put(1, 0, 1);
        logic().cell(2, 0).set("I000"); // joins rows 0 and 1 right of column 0
    }
    EditResult row(int r) {
        // Row inserts are aimed with column 0 of state.last, and column inserts below use row 0.
        state.last = {0, r};
        return insertRow(ctx);
    }
    EditResult column(int c) {
        state.last = {c, 0};
        return insertColumn(ctx);
    }
};

TEST_F(Rows, InsertRowAboveTheTimerMovesItDown) {
    const EditResult r = row(0);
    EXPECT_TRUE(r.changed);
    EXPECT_TRUE(r.layout);
    for (int c = 0; c < kElementColumns; ++c) {
        EXPECT_EQ(at(c, 0), "") << c;
    }
    // Both halves of the timer move down together, from rows 0 and 1 to rows 1 and 2.
    EXPECT_EQ(code(1, 1), "TON");
    EXPECT_EQ(code(1, 2), "TON");
    EXPECT_EQ(code(9, 1), "BOB");
    // The link moves with its row, so the new row 0 has no link at storage column 2.
    EXPECT_EQ(link(2, 1), "I000");
    EXPECT_EQ(link(2, 0), "");
}

TEST_F(Rows, InsertRowContinuesLinksAcrossTheNewRow) {
    put(1, 0, 2);
    logic().cell(2, 1).set("I000"); // rows 0 ... 2 joined right of column 0
    logic().element(1, 1).clear();  // make row 1 free of the timer
    logic().element(1, 0).clear();
    // With the timer gone, row 1 can be split. The new row 1 gets a link at storage column 2
    // because the rows above and below it were joined there, so rows 0 to 3 stay joined.
    ASSERT_TRUE(row(1).changed);
    EXPECT_EQ(link(2, 0), "I000");
    EXPECT_EQ(link(2, 1), "I000");
    EXPECT_EQ(link(2, 2), "I000");
    EXPECT_EQ(at(0, 1), "");
    EXPECT_EQ(code(0, 2), "CNA");
    EXPECT_EQ(code(0, 3), "CNA");
}

TEST_F(Rows, InsertRowThroughTheTimerIsRefused) {
    const TLogica before = logic();
    const EditResult r = row(1);
    EXPECT_FALSE(r.changed);
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{kTextoDividiriaElemento});
    EXPECT_TRUE(LogicasIguais(before, logic()));
}

TEST_F(Rows, InsertRowOnlyInUsedRowsOfANotFullLogic) {
    // Row 2 lies below the two used rows, so nothing happens there, and no prompt is shown either,
    // as the final check confirms.
    EXPECT_FALSE(row(2).changed);
    // Filling column 5 of every remaining row uses all kEditedRows rows, so no row is left to add.
    for (int r = 2; r < kEditedRows; ++r) {
        logic().element(5, r).set("CRT1001000");
    }
    const TLogica full = logic();
    EXPECT_FALSE(row(0).changed);
    EXPECT_TRUE(LogicasIguais(full, logic()));
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(Rows, InsertRowDoesNotPushTheRailOutOfTheLogic) {
    // The test expects content in row 7, here a link in storage column 20, to block a row insert
    // at row 0, since the shift leaves it no room.
    logic().cell(20, 7).set("N000");
    const TLogica before = logic();
    EXPECT_FALSE(row(0).changed);
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{kTextoSemEspaco});
    EXPECT_TRUE(LogicasIguais(before, logic()));
}

TEST_F(Rows, InsertColumnBeforeTheTimerShiftsUpToTheFirstEmptyColumn) {
    logic().cell(4, 0).set("I000"); // right of the timer's column
    // The first empty column of row 0 is 3. Columns 1 and 2 move one place right into it, and the
    // coil in column 9 stays where it is.
    const EditResult r = column(1);
    ASSERT_TRUE(r.changed);
    EXPECT_TRUE(r.layout);
    EXPECT_EQ(at(1, 0), "CRT1001000"); // both neighbours occupied
    EXPECT_EQ(at(1, 1), "CRT1001000");
    EXPECT_EQ(at(2, 0), "TON1001000#T # #1#1");
    EXPECT_EQ(at(2, 1), "TON2001000");
    EXPECT_EQ(code(3, 0), "CNF");
    EXPECT_EQ(code(9, 0), "BOB");
    EXPECT_EQ(link(2, 0), "I000"); // the link left of the given column stays
    EXPECT_EQ(link(4, 0), "");
    // The link that was right of the timer moves with it, from storage column 4 to 6.
    EXPECT_EQ(link(6, 0), "I000");
}

TEST_F(Rows, InsertColumnAtTheRailRewritesTheHeaders) {
    // The test expects the new piece in column 0, and the contacts moved to column 1, to carry
    // header texts that differ from the ones placed in SetUp.
    ASSERT_TRUE(column(0).changed);
    EXPECT_EQ(at(0, 0), "CRT1001010");
    EXPECT_EQ(at(1, 0), "CNA1001000#% ");
    EXPECT_EQ(at(1, 1), "CNA1001000#% ");
    EXPECT_EQ(code(2, 0), "TON");
}

TEST_F(Rows, InsertColumnOnAnEmptyColumnChangesNothing) {
    const TLogica before = logic();
    // Column 4 is empty in every row, so there is nothing to shift and the logic stays as it was.
    EXPECT_FALSE(column(4).changed);
    EXPECT_TRUE(LogicasIguais(before, logic()));
}

TEST_F(Rows, InsertColumnWithoutRoomIsRefused) {
    // With columns 3 to 8 filled, row 0 runs from column 0 to the coil in column 9 with no empty
    // column to take the shift.
    for (int c = 3; c <= 8; ++c) {
        logic().element(c, 0).set("CRT1001000");
    }
    const TLogica before = logic();
    EXPECT_FALSE(column(1).changed);
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{kTextoSemEspaco});
    EXPECT_TRUE(LogicasIguais(before, logic()));
}

TEST_F(Rows, InsertColumnThroughAWideElementIsRefused) {
    put(35, 4, 3); // CAL in columns 4 and 5
    const TLogica before = logic();
    // Column 5 is the right half of the CAL, so an insert there would split it. An insert at
    // column 4, its left edge, moves the whole block right.
    EXPECT_FALSE(column(5).changed);
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{kTextoDividiriaElemento});
    EXPECT_TRUE(LogicasIguais(before, logic()));
    EXPECT_TRUE(column(4).changed);
    EXPECT_EQ(code(5, 3), "CAL");
    EXPECT_EQ(code(6, 3), "CAL");
}

TEST_F(Rows, InsertColumnKeepsALinkRightOfTheEmptyColumn) {
    logic().cell(8, 3).set("I000"); // right of column 3, the first empty one
    const TLogica before = logic();
    // Column 3 is still the first empty column, but the link to its right in row 3 would also have
    // to move. The test expects a refusal with kTextoSemEspaco instead.
    EXPECT_FALSE(column(1).changed);
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{kTextoSemEspaco});
    EXPECT_TRUE(LogicasIguais(before, logic()));
}

} // namespace
} // namespace velmora::ladder

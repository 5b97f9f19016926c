/*
 * Covers ApagaElemento and pressDelete. ApagaElemento removes every cell of the element under the
 * cursor, from whichever of its cells the cursor is on. A cell whose text does not form a complete
 * element is cleared on its own, and an empty cell yields no change. pressDelete picks area
 * deletion, element deletion or plain line removal, with answers queued on the fixture's prompts
 * before each call and the shown texts checked after.
 */
#include "core/ladder/editing/editor_support.h"

namespace velmora::ladder {
namespace {

using Answer = Prompts::Answer;

class Deleting : public ::testing::Test, public fixtures::EditorFixture {};

// The cursor (c, r) may point at any cell of the element put at (ec, er); for example, the PID at
// (2,0) is reached from (2,3).
struct DeleteCase {
    const char* name;
    int tool; // element put at (ec, er)
    int ec, er;
    int c, r; // cursor
};

// Failure messages name the case.
void PrintTo(const DeleteCase& c, std::ostream* os) {
    *os << c.name;
}

class DeleteWholeElement : public Deleting, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteWholeElement, FromAnyOfItsCells) {
    const DeleteCase& k = GetParam();
    put(k.tool, k.ec, k.er);
    put(1, 0, 7); // a neighbour that stays
    state.cursor = {k.c, k.r};
    EXPECT_TRUE(ApagaElemento(ctx).changed);
    // Rows 0 to 6 of every column must be empty, while row 7 keeps the contact put at column 0.
    for (int c = 0; c < kElementColumns; ++c) {
        for (int r = 0; r < 7; ++r) {
            EXPECT_EQ(at(c, r), "") << c << "," << r;
        }
    }
    EXPECT_EQ(code(0, 7), "CNA");
    // state.last records the cursor position the deletion started from.
    EXPECT_EQ(state.last, (CellPosition{k.c, k.r}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, DeleteWholeElement,
                         ::testing::Values(DeleteCase{"TimerSecondCell", 9, 3, 1, 3, 2},
                                           DeleteCase{"PidLastCell", 42, 2, 0, 2, 3},
                                           DeleteCase{"OprMiddle", 28, 4, 5, 5, 5},
                                           DeleteCase{"JumpFirst", 34, 7, 6, 7, 6},
                                           DeleteCase{"Contact", 4, 8, 2, 8, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Deleting, EmptyCellStaysAndNothingElseIsTouched) {
    put(9, 3, 1);
    // A copy of the whole logic, compared afterwards to show nothing moved.
    const TLogica before = logic();
    state.cursor = {4, 1};
    EXPECT_FALSE(ApagaElemento(ctx).changed);
    EXPECT_TRUE(LogicasIguais(before, logic()));
}

struct DamagedCase {
    const char* name;
    const char* text;
    int c, r;
};

// Failure messages name the case.
void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

class DeleteDamaged : public Deleting, public ::testing::WithParamInterface<DamagedCase> {};

// The expected logic is the surrounding logic with only the damaged cell cleared, so the timer at
// (0,0) and the contact at (1,0) must survive.
TEST_P(DeleteDamaged, EmptiesTheCellAlone) {
    const DamagedCase& k = GetParam();
    put(9, 0, 0);
    put(1, 1, 0);
    logic().element(k.c, k.r).set(k.text);
    TLogica expected = logic();
    expected.element(k.c, k.r).clear();
    state.cursor = {k.c, k.r};
    EXPECT_TRUE(ApagaElemento(ctx).changed);
    EXPECT_TRUE(LogicasIguais(expected, logic()));
}

INSTANTIATE_TEST_SUITE_P(
    DamagedCells, DeleteDamaged,
    ::testing::Values(DamagedCase{"PartAboveTheGrid", "TON5001000", 2, 0},
                      DamagedCase{"PartLeftOfTheGrid", "CAL2001000", 0, 3},
                      DamagedCase{"PartBeyondTheKind", "TON7001000", 3, 6},
                      DamagedCase{"UnknownCode", "XYZ1001000#A", 4, 4},
                      DamagedCase{"ShortText", "CN", 5, 5},
                      DamagedCase{"PartDigitMissing", "TONx", 6, 6},
                      // The timer's second cell below a contact: the contact is not the timer.
                      DamagedCase{"FirstCellIsAnother", "TON2001000", 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A No to M230 keeps the CNF contact but still resets the chosen tool to kToolNone; a later Yes
// deletes it.
TEST_F(Deleting, DeleteKeyAsksForAnElement) {
    put(2, 3, 3);
    state.cursor = {3, 3};
    state.tool = 5;
    prompts.queueAnswer(Answer::No);
    EXPECT_FALSE(pressDelete(ctx).changed);
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"M230"});
    EXPECT_EQ(code(3, 3), "CNF");
    EXPECT_EQ(state.tool, kToolNone);

    prompts.queueAnswer(Answer::Yes);
    EXPECT_TRUE(pressDelete(ctx).changed);
    EXPECT_EQ(at(3, 3), "");
}

// The CRT line goes without a prompt, and a second press on the emptied cell changes nothing and
// asks nothing.
TEST_F(Deleting, DeleteKeyRemovesALineWithoutAskingAndAnEmptyCellSilently) {
    logic().element(3, 3).set("CRT1001000");
    state.cursor = {3, 3};
    EXPECT_TRUE(pressDelete(ctx).changed);
    EXPECT_EQ(at(3, 3), "");
    EXPECT_FALSE(pressDelete(ctx).changed);
    EXPECT_TRUE(prompts.shown.empty());
}

// The marked area takes precedence over the cursor. M229 is asked once, and the timer, the contact
// at (3,1) and the link left of column 3 go, while the contact at (5,1) outside stays.
TEST_F(Deleting, DeleteKeyWithAnAreaAsksAndDeletesTheArea) {
    put(9, 2, 1);
    put(1, 3, 1);
    put(1, 5, 1);
    logic().cell(storageColumn(3) - 1, 1).set("I000");
    state.area = MarkedArea{2, 1, 3, 2, true};
    prompts.queueAnswer(Answer::Yes);
    EXPECT_TRUE(pressDelete(ctx).changed);
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"M229"});
    EXPECT_EQ(at(2, 1), "");
    EXPECT_EQ(at(2, 2), "");
    EXPECT_EQ(at(3, 1), "");
    EXPECT_EQ(link(storageColumn(3) - 1, 1), "");
    EXPECT_EQ(code(5, 1), "CNA");
}

// A one-cell area counts as no area: it is unmarked and M230 is asked. The element at the cursor
// (5,1) is deleted, while the contact in the area cell (6,6) stays.
TEST_F(Deleting, DeleteKeyWithASingleCellAreaDeletesAtTheCursor) {
    put(1, 5, 1);
    put(1, 6, 6);
    state.area = MarkedArea{6, 6, 6, 6, true};
    state.cursor = {5, 1};
    prompts.queueAnswer(Answer::Yes);
    EXPECT_TRUE(pressDelete(ctx).changed);
    EXPECT_FALSE(state.area.marked);
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"M230"});
    EXPECT_EQ(at(5, 1), "");
    EXPECT_EQ(code(6, 6), "CNA");
}

TEST_F(Deleting, AreaDeletionDeclinedKeepsEverything) {
    put(9, 2, 1);
    state.area = MarkedArea{2, 1, 3, 2, true};
    const TLogica before = logic();
    prompts.queueAnswer(Answer::No);
    EXPECT_FALSE(pressDelete(ctx).changed);
    EXPECT_TRUE(LogicasIguais(before, logic()));
}

} // namespace
} // namespace velmora::ladder

/*
 * Checks AlargaArea and ApagaArea. AlargaArea puts the corners of a marked rectangle in order,
 * clamps it to the grid and widens it until no multi-cell element crosses its edge, then returns
 * it with the marked flag set. ApagaArea clears the elements and left-hand links inside such an
 * area. MarkedArea values read as first column, first row, last column, last row, marked flag.
 */
#include "core/ladder/editing/editor_support.h"

namespace velmora::ladder {
namespace {

class Area : public ::testing::Test, public fixtures::EditorFixture {};

// One widening case: an element of kind tool put at (ec, er), the area handed in and the area
// expected back.
struct WidenCase {
    const char* name;
    int tool; // element put at (ec, er)
    int ec, er;
    MarkedArea given;
    MarkedArea widened;
};

// Failure messages name the case.
void PrintTo(const WidenCase& c, std::ostream* os) {
    *os << c.name;
}

class AreaWidening : public Area, public ::testing::WithParamInterface<WidenCase> {};

TEST_P(AreaWidening, GrowsToWholeElements) {
    const WidenCase& k = GetParam();
    put(k.tool, k.ec, k.er);
    EXPECT_EQ(AlargaArea(logic(), k.given), k.widened);
}

INSTANTIATE_TEST_SUITE_P(
    Elements, AreaWidening,
    ::testing::Values(
        WidenCase{"TopCutsTimer", 9, 2, 1, {1, 2, 3, 3, false}, {1, 1, 3, 3, true}},
        WidenCase{"BottomCutsTimer", 9, 2, 1, {0, 0, 2, 1, false}, {0, 0, 2, 2, true}},
        WidenCase{"TopCutsPidTwice", 42, 4, 2, {4, 4, 4, 4, false}, {4, 2, 4, 5, true}},
        WidenCase{"LeftCutsCall", 35, 4, 0, {5, 0, 6, 1, false}, {4, 0, 6, 1, true}},
        WidenCase{"RightCutsOpr", 28, 3, 6, {0, 6, 3, 7, false}, {0, 6, 5, 7, true}},
        WidenCase{"CornersReversed", 9, 2, 1, {3, 3, 1, 2, false}, {1, 1, 3, 3, true}},
        WidenCase{"NothingCut", 9, 2, 1, {0, 0, 5, 2, false}, {0, 0, 5, 2, true}}),
    [](const auto& info) { return std::string(info.param.name); });

// Trace: {2,2,3,2} first takes row 1 for the TON at column 2. It then takes column 5 for the OPR,
// which reaches the TON at column 5 and so row 0, giving {2,0,5,2}.
TEST_F(Area, WideningOverSeveralElementsRepeatsUntilNoneIsCut) {
    put(9, 2, 1);  // TON rows 1-2
    put(28, 3, 2); // OPR columns 3-5 in row 2
    put(9, 5, 0);  // TON rows 0-1, reached only once the OPR is taken in
    EXPECT_EQ(AlargaArea(logic(), {2, 2, 3, 2, false}), (MarkedArea{2, 0, 5, 2, true}));
}

// Each text names a later part whose first cell would lie outside the grid; widening must leave
// that cell as it is and still return.
TEST_F(Area, DamagedCellsAtTheEdgesDoNotLoop) {
    logic().element(3, 0).set("TON2001000");
    logic().element(0, 4).set("CAL3001000");
    logic().element(9, 7).set("OPR2001000");
    EXPECT_EQ(AlargaArea(logic(), {3, 0, 3, 0, false}), (MarkedArea{3, 0, 3, 0, true}));
    EXPECT_EQ(AlargaArea(logic(), {0, 4, 1, 4, false}), (MarkedArea{0, 4, 1, 4, true}));
    EXPECT_EQ(AlargaArea(logic(), {8, 7, 9, 7, false}), (MarkedArea{8, 7, 9, 7, true}));
}

// Corners beyond every side are pulled back to columns 0-9 and rows 0-7.
TEST_F(Area, WideningClampsToTheGrid) {
    EXPECT_EQ(AlargaArea(logic(), {-3, 9, 12, -1, false}), (MarkedArea{0, 0, 9, 7, true}));
}

// Storage columns 4 and 6 hold the links left of area columns 2 and 3 and are cleared. Storage
// column 10 lies right of the area and stays, as does the contact at column 4.
TEST_F(Area, ApagaAreaDeletesElementsAndLeftLinks) {
    put(9, 2, 1);
    put(1, 4, 1);
    logic().cell(4, 1).set("I000");  // left of column 2
    logic().cell(6, 2).set("I000");  // left of column 3
    logic().cell(10, 1).set("I000"); // right of the area: stays
    state.cursor = {2, 1};
    const EditResult r = ApagaArea(ctx, {2, 1, 3, 2, true});
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(at(2, 1), "");
    EXPECT_EQ(at(2, 2), "");
    EXPECT_EQ(link(4, 1), "");
    EXPECT_EQ(link(6, 2), "");
    EXPECT_EQ(link(10, 1), "I000");
    EXPECT_EQ(code(4, 1), "CNA");
}

} // namespace
} // namespace velmora::ladder

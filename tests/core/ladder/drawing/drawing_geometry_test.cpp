/*
 * Checks the ladder geometry's fixed base metrics for each operand display mode, and how
 * AjustaGeometria rescales them to an available width. Whole geometries are compared with
 * operator==, so a refused fit is shown to leave every field alone except bitmapHeight. Heights of
 * closed logics are checked through AlturaLogica on logics built with NovaLogica, and frac is
 * checked to truncate toward zero.
 */
#include "core/ladder/drawing/ladder_geometry.h"
#include "core/ladder/model/cell.h"
#include "core/ladder/model/program.h"

#include <gtest/gtest.h>

namespace velmora::ladder {
namespace {

TEST(LadderGeometry, BaseValuesAndDerivedSizes) {
    const LadderGeometry g = baseGeometry(OperandDisplay::Endereco);
    EXPECT_EQ(g.rowHeight, 39);
    EXPECT_EQ(g.drawingWidth(), 760);
    // The result is eight rows of 39 with seven 5-pixel gaps between them, plus 50 and 10: 312 +
    // 35 + 60 = 407. The same 407 appears as the open logic's height in the layout tests.
    EXPECT_EQ(g.openLogicHeight(), 8 * 39 + 7 * 5 + 50 + 10);
    // 912 is static_cast<int>(1.2 * 760), the same relation the fitting test asserts after every
    // fit.
    EXPECT_EQ(g.bitmapWidth, 912);
    // Symbol-and-address rows are taller (51). rowHeight is always addressBand + symbolBand, as
    // the fitting test checks.
    EXPECT_EQ(baseGeometry(OperandDisplay::SimboloEndereco).rowHeight, 51);
    EXPECT_EQ(baseGeometry(OperandDisplay::Simbolo).rowHeight, 39);

    // Element column 2, row 1 of a logic at y 100.
    EXPECT_EQ(g.cellRect(2, 1, 100), (Rect{165, 194, 235, 233}));
    // 10 is the base wireOffset, which the fitting cases halve to 5 and double to 20.
    EXPECT_EQ(g.wireY(1, 100), 194 + 17 + 10);
    // 237 lies two pixels right of column 2's right edge 235, inside the 5-pixel gap before column
    // 3 starts at 240.
    EXPECT_EQ(g.gapMiddleRight(2), 237);
}

TEST(LadderGeometry, ImageOf765KeepsTheBaseValues) {
    LadderGeometry g = baseGeometry(OperandDisplay::Endereco);
    // An available width equal to the base drawingWidth 760 gives a scale of 1, so only
    // bitmapHeight takes the new value.
    ASSERT_TRUE(AjustaGeometria(g, 765 - 5, 600));
    LadderGeometry expected = baseGeometry(OperandDisplay::Endereco);
    expected.bitmapHeight = 600;
    EXPECT_EQ(g, expected);
    // Applied again to the current metrics (as every layout pass does) nothing moves.
    ASSERT_TRUE(AjustaGeometria(g, 760, 600));
    EXPECT_EQ(g, expected);
}

// Each case gives the width handed to AjustaGeometria and the metrics it must produce from the
// Endereco base.
struct FitCase {
    int available;
    int columnWidth, columnGap, leftMargin, headerHeight, rowHeight, wireOffset, fontSize;
};

// Failure messages name the case.
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.available << " pixels available";
}

class LadderFitting : public ::testing::TestWithParam<FitCase> {};

TEST_P(LadderFitting, ScalesAndTruncatesEveryMetric) {
    const FitCase& c = GetParam();
    LadderGeometry g = baseGeometry(OperandDisplay::Endereco);
    ASSERT_TRUE(AjustaGeometria(g, c.available, 480));
    EXPECT_EQ(g.columnWidth, c.columnWidth);
    EXPECT_EQ(g.columnGap, c.columnGap);
    EXPECT_EQ(g.leftMargin, c.leftMargin);
    EXPECT_EQ(g.headerHeight, c.headerHeight);
    EXPECT_EQ(g.rowHeight, c.rowHeight);
    EXPECT_EQ(g.wireOffset, c.wireOffset);
    EXPECT_EQ(g.fontSize, c.fontSize);
    EXPECT_GE(g.lineWidth, 1);
    EXPECT_EQ(g.rowHeight, g.addressBand + g.symbolBand);
    // After every fit the bitmap stays 1.2 times the drawing width, truncated, and the drawing
    // never exceeds the width offered.
    EXPECT_EQ(g.bitmapWidth, static_cast<int>(1.2 * g.drawingWidth()));
    EXPECT_EQ(g.bitmapHeight, 480);
    EXPECT_LE(g.drawingWidth(), c.available);
}

// The scale is available / 760: 380 gives 0.5 and 1520 gives 2. At 0.5 the column 70 gives 35, the
// gap 5 gives 2.5 truncated to 2, and the margin 15 gives 7.5 truncated to 7. At 2 the font grows
// to 24.
INSTANTIATE_TEST_SUITE_P(TwoWidths, LadderFitting,
                         ::testing::Values(
                             // Half as wide: e = 0.5; the font stays at 12.
                             FitCase{380, 35, 2, 7, 25, 8 + 11, 5, 12},
                             // Twice as wide: e = 2.
                             FitCase{1520, 140, 10, 30, 100, 34 + 44, 20, 24}));

TEST(LadderFitting, TooNarrowKeepsTheLastGeometryAndEveryMetricPositive) {
    // The widths cover negative, zero, one and the width just below the accepted minimum, and each
    // one must be refused.
    for (int width : {-40, 0, 1, kMinAvailableWidth - 1}) {
        LadderGeometry g = baseGeometry(OperandDisplay::Endereco);
        const LadderGeometry before = g;
        EXPECT_FALSE(AjustaGeometria(g, width, 0)) << width;
        LadderGeometry expected = before;
        // Even a refused fit records the height, with 0 stored as 1.
        expected.bitmapHeight = 1;
        EXPECT_EQ(g, expected) << width;
    }
    // The narrowest accepted width still leaves every metric at 1 at least.
    LadderGeometry g = baseGeometry(OperandDisplay::Endereco);
    ASSERT_TRUE(AjustaGeometria(g, kMinAvailableWidth, 100));
    for (int metric :
         {g.leftMargin, g.headerHeight, g.bottomMargin, g.rowGap, g.columnGap, g.columnWidth,
          g.addressBand, g.symbolBand, g.wireOffset, g.lineWidth, g.smallOffset}) {
        EXPECT_GE(metric, 1);
    }
    // At the narrowest width the font does not shrink below 12.
    EXPECT_EQ(g.fontSize, 12);
}

// A closed logic is 50 + 10 plus its used rows with 5-pixel gaps. One row gives 99, an empty logic
// counts as one row, two rows give 50 + 39 + 5 + 39 + 10 = 143, a 51-pixel row gives 111, and all
// eight rows give 407.
TEST(LadderGeometry, ClosedHeightsByRowsUsed) {
    struct Case {
        OperandDisplay mode;
        int lastRow; // -1: empty logic
        int height;
    };
    for (const Case& c : std::vector<Case>{{OperandDisplay::Endereco, 0, 99},
                                           {OperandDisplay::Endereco, -1, 99},
                                           {OperandDisplay::Endereco, 1, 143},
                                           {OperandDisplay::SimboloEndereco, 0, 111},
                                           {OperandDisplay::Simbolo, 7, 407}}) {
        TLogica logic = NovaLogica();
        if (c.lastRow >= 0) {
            // A contact in column 0 of lastRow makes rows 0 through lastRow count as used.
            logic.element(0, c.lastRow).set("CNA1001010#%I0.0");
        }
        EXPECT_EQ(AlturaLogica(baseGeometry(c.mode), logic), c.height) << c.lastRow;
    }
}

TEST(LadderGeometry, FractionsTruncateTowardZero) {
    // Each value is f × n with the fraction dropped: 0.142 × 70 = 9.94 gives 9, and 0.828 × 70 =
    // 57.96 gives 57.
    EXPECT_EQ(frac(0.142, 70), 9);
    EXPECT_EQ(frac(0.828, 70), 57);
    EXPECT_EQ(frac(0.6, 70), 42);
    EXPECT_EQ(frac(0.0714, 70), 4);
    EXPECT_EQ(frac(0.9, 66), 59);
    // -0.5 × 5 = -2.5 gives -2, not -3, so the rounding is toward zero rather than down.
    EXPECT_EQ(frac(-0.5, 5), -2);
}

} // namespace
} // namespace velmora::ladder

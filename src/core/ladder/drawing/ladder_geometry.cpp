/*
 * Computes the pixel geometry of the ladder page. Drawing width, row and column pitch, cell
 * rectangles and wire positions are all combined from the metric fields. AjustaGeometria scales
 * every metric by the ratio of available width to current drawing width. baseGeometry and
 * AjustaGeometria both finish by deriving the row height and bitmap width from the other metrics,
 * so the two derivations must stay the same.
 */
#include "core/ladder/drawing/ladder_geometry.h"

#include <algorithm>

namespace velmora::ladder {

int frac(double fraction, int length) {
    const double product = fraction * length;
    // The product is nudged away from zero before truncation, so a product such as 41.9999999
    // becomes 42 rather than 41, and -3.5 truncates to -3.
    return static_cast<int>(product < 0 ? product - 1e-9 : product + 1e-9);
}

int LadderGeometry::drawingWidth() const {
    return kElementColumns * columnWidth + (kElementColumns - 1) * columnGap + leftMargin +
           rightExtra;
}

int LadderGeometry::openLogicHeight() const {
    return kEditedRows * rowHeight + (kEditedRows - 1) * rowGap + headerHeight + bottomMargin;
}

int LadderGeometry::closedHeight(int rows) const {
    // Zero or negative row counts still get the height of one row.
    const int h = std::max(1, rows);
    return (h - 1) * rowGap + h * rowHeight + headerHeight + bottomMargin;
}

Rect LadderGeometry::cellRect(int c, int r, int top) const {
    const int left = c * columnPitch() + leftMargin;
    const int y = r * rowPitch() + headerHeight + top;
    return {left, y, left + columnWidth, y + rowHeight};
}

int LadderGeometry::wireY(int r, int top) const {
    return r * rowPitch() + headerHeight + top + addressBand + wireOffset;
}

int LadderGeometry::gapMiddleRight(int c) const {
    return c * columnPitch() + leftMargin + columnWidth + columnGap / 2;
}

LadderGeometry baseGeometry(OperandDisplay mode) {
    LadderGeometry g;
    if (mode == OperandDisplay::SimboloEndereco) {
        g.addressBand = 29;
    }
    // Row height is derived, not a base value: 17 + 22 = 39 by default, 29 + 22 = 51 when symbol
    // and address are both shown.
    g.rowHeight = g.addressBand + g.symbolBand;
    g.bitmapWidth = static_cast<int>(1.2 * g.drawingWidth());
    return g;
}

bool AjustaGeometria(LadderGeometry& g, int availableWidth, int availableHeight) {
    // The height follows the window even when the width is refused below.
    g.bitmapHeight = std::max(1, availableHeight);
    if (availableWidth < kMinAvailableWidth) {
        return false;
    }
    // Ratio of wanted to current width, e.g. available 380 over a drawing width of 760 gives 0.5:
    // column width 70 becomes 35 and font 12 becomes 6, lifted back to kMinFontSize.
    const double e = static_cast<double>(availableWidth) / g.drawingWidth();
    const auto scale = [e](int& metric, int floor) { metric = std::max(floor, frac(e, metric)); };
    scale(g.leftMargin, 1);
    scale(g.rightExtra, 0);
    scale(g.headerHeight, 1);
    scale(g.bottomMargin, 1);
    scale(g.rowGap, 1);
    scale(g.columnGap, 1);
    scale(g.columnWidth, 1);
    scale(g.addressBand, 1);
    scale(g.symbolBand, 1);
    scale(g.wireOffset, 1);
    scale(g.fontSize, kMinFontSize);
    scale(g.lineWidth, 1);
    scale(g.smallOffset, 1);
    // Row height is rebuilt from the two scaled bands instead of being scaled itself, so it stays
    // exactly their sum after truncation.
    g.rowHeight = g.addressBand + g.symbolBand;
    g.bitmapWidth = static_cast<int>(1.2 * g.drawingWidth());
    return true;
}

int AlturaLogica(const LadderGeometry& geometry, const TLogica& logic) {
    return geometry.closedHeight(LinhasUsadas(logic));
}

} // namespace velmora::ladder

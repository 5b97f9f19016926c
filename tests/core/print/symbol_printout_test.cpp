/*
 * Tests ImprimeTabelaSimbolos, which prints symbol rows as a table of three boxed columns, 43 rows
 * per sheet, under a heading, with alternate rows filled and a "Pag. n de total" footer. rowsOf
 * makes n rows with operand %Mi, symbol Si and a comment containing ";". rowBoxes separates the
 * data-row rectangles from the heading boxes by their top edge.
 */
#include "core/print/symbol_printout.h"
#include "print_test_support.h"

#include <gtest/gtest.h>

namespace velmora::print {
namespace {

using fixtures::findText;
using fixtures::Op;

constexpr int kW = 2000;
constexpr int kH = 3000;

std::vector<tables::SymbolRow> rowsOf(int n) {
    std::vector<tables::SymbolRow> rows;
    for (int i = 0; i < n; ++i) {
        rows.push_back(
            {"%M" + std::to_string(i), "S" + std::to_string(i), "c;" + std::to_string(i)});
    }
    return rows;
}

// The data-row boxes of a sheet: rectangles below the heading boxes.
std::vector<const fixtures::Call*> rowBoxes(const test::RecordingCanvas& page) {
    std::vector<const fixtures::Call*> boxes;
    for (const auto* c : page.callsOf(Op::Rectangle)) {
        // 20 is the sheet margin and 345 = round(0.115 x 3000); the heading boxes lie above this
        // line.
        if (c->rect.top >= 20 + 345) {
            boxes.push_back(c);
        }
    }
    return boxes;
}

TEST(SymbolPrintout, SheetCountsAndRowFills) {
    const Language language = fixtures::testLanguage();
    struct Case {
        int rows;
        std::vector<int> rowsPerSheet;
    };
    const std::vector<Case> cases = {
        {0, {0}}, {1, {1}}, {43, {43}}, {44, {43, 1}}, {87, {43, 43, 1}}};
    for (const Case& c : cases) {
        test::RecordingPrintDevice device(kW, kH);
        const SymbolPrintout job{rowsOf(c.rows), "Proj", "03/04/2026", language};
        const PrintOutcome out = ImprimeTabelaSimbolos(device, job);
        ASSERT_TRUE(out.ok);
        const auto& doc = device.documents.at(0);
        EXPECT_EQ(doc.title, "Drumvale - Impress\xE3o da tabela de s\xEDmbolos");
        ASSERT_EQ(doc.pages.size(), c.rowsPerSheet.size()) << c.rows;
        const int total = static_cast<int>(c.rowsPerSheet.size());
        for (int s = 0; s < total; ++s) {
            const auto& page = doc.pages[static_cast<std::size_t>(s)];
            const auto boxes = rowBoxes(page);
            // Three boxes per row, one for each column.
            EXPECT_EQ(boxes.size(), 3u * c.rowsPerSheet[static_cast<std::size_t>(s)]) << c.rows;
            for (std::size_t b = 0; b < boxes.size(); ++b) {
                const bool even = (b / 3) % 2 == 1; // row i = b / 3 + 1
                EXPECT_EQ(boxes[b]->brush.color, even ? (Color{235, 235, 235}) : colors::white);
            }
            const std::string footer =
                "Pag. " + std::to_string(s + 1) + " de " + std::to_string(total);
            ASSERT_NE(findText(page, footer), nullptr) << footer;
            // 39 = round(0.013 x 3000) above the bottom edge.
            EXPECT_EQ(findText(page, footer)->points[0], (Point{100, 3000 - 39}));
            EXPECT_NE(findText(page, "TABELA DE SIMBOLOS"), nullptr);
        }
    }
}

TEST(SymbolPrintout, HeadingAndRowPositions) {
    const Language language = fixtures::testLanguage();
    test::RecordingPrintDevice device(kW, kH);
    const SymbolPrintout job{rowsOf(2), "Proj", "03/04/2026", language};
    ASSERT_TRUE(ImprimeTabelaSimbolos(device, job).ok);
    const auto& page = device.documents[0].pages[0];
    const auto* title = findText(page, "TABELA DE SIMBOLOS");
    EXPECT_EQ(title->points[0], (Point{600, 126}));
    EXPECT_EQ(title->font.family, "Verdana");
    EXPECT_TRUE(title->font.bold);
    EXPECT_EQ(title->font.pixelHeight, 90);
    // Messages 46 and 420 are column headings, drawn bold at 300 below the margin.
    EXPECT_EQ(findText(page, "M46")->points[0], (Point{20 + 80, 20 + 300}));
    EXPECT_TRUE(findText(page, "M46")->font.bold);
    EXPECT_EQ(findText(page, "M420")->points[0], (Point{20 + 1070, 20 + 300}));
    // Row 2: its top at m + round(0.115 H) + round(0.02 H); a ";" in a comment prints as typed.
    const int top2 = 20 + 345 + 60;
    EXPECT_EQ(findText(page, "%M1")->points[0], (Point{20 + 88, top2 + 15}));
    EXPECT_EQ(findText(page, "S1")->points[0], (Point{20 + 276, top2 + 15}));
    EXPECT_EQ(findText(page, "c;1")->points[0], (Point{20 + 720, top2 + 15}));
    EXPECT_EQ(findText(page, "c;1")->brush.style, Brush::Style::Clear);
    const auto boxes = rowBoxes(page);
    ASSERT_EQ(boxes.size(), 6u);
    EXPECT_EQ(boxes[3]->rect, (Rect{20, top2, 20 + 260, top2 + 60}));
    // The last column's box runs to the right edge, kW.
    EXPECT_EQ(boxes[5]->rect, (Rect{20 + 698, top2, kW, top2 + 60}));
    // The thick top line.
    const auto lines = page.callsOf(Op::Line);
    EXPECT_EQ(lines[0]->points[0], (Point{20, 20}));
    EXPECT_EQ(lines[0]->points[1], (Point{kW, 20}));
    EXPECT_EQ(lines[0]->pen.width, 4);
}

} // namespace
} // namespace velmora::print

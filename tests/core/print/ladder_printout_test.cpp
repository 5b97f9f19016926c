/*
 * Tests fitLadderToPage, which scales the ladder geometry to a page width, and ImprimeLadder,
 * which prints a program's logics onto framed sheets. programOf builds programs of identical
 * one-element logics, printLadder wraps a job whose project name, operand display and date are
 * fixed, and headersOn counts logic headers on a sheet. Because the logics are identical, each has
 * the same height, which lets the page-break test choose a page height that holds exactly three.
 * Expected coordinates are rounded fractions of kW and of each test's height.
 */
#include "core/ladder/drawing/ladder_drawing.h"
#include "core/print/ladder_printout.h"
#include "core/print/print_choices.h"
#include "print_test_support.h"

#include <gtest/gtest.h>

namespace velmora::print {
namespace {

using fixtures::countText;
using fixtures::findText;
using ladder::OperandDisplay;

constexpr int kW = 2375; // the first fitting leaves the drawing exactly 0.96 W wide

// Each logic j gets the same element text at cell (0, 0) and the title "T<j>", so every logic
// draws with the same height and each header stays distinct.
ladder::TPrograma programOf(int logics, const std::string& name) {
    ladder::TPrograma p;
    ladder::setLogicCount(p, logics);
    for (int j = 1; j <= logics; ++j) {
        p.logic(j).element(0, 0).set("CNA1001000#%I0.0");
        p.logic(j).setTitle("T" + std::to_string(j));
    }
    p.setName(name);
    return p;
}

struct Printed {
    Language language = fixtures::testLanguage();
    tables::SymbolTable symbols;
};

PrintOutcome printLadder(test::RecordingPrintDevice& device, const ladder::TPrograma& program,
                         std::function<bool(int)> selected, bool thick = false) {
    // The language and the empty symbol table are built on the first call and reused by all later
    // calls.
    static Printed shared;
    const LadderPrintout job{program, "Proj",       std::move(selected), OperandDisplay::Endereco,
                             thick,   "12/12/2026", shared.symbols,      shared.language};
    return ImprimeLadder(device, job);
}

// Counts the headers of all of the program's logics found on one sheet, so a result of 3 means
// three logics were drawn there.
int headersOn(const test::RecordingCanvas& page, const Language& language,
              const ladder::TPrograma& program) {
    int n = 0;
    for (int j = 1; j <= program.count(); ++j) {
        n += countText(page, ladder::headerText(language, program.logic(j)));
    }
    return n;
}

TEST(LadderFitting, AFirstRoundingExactlyAt96PercentGoesOnInOnePercentSteps) {
    // f = 0.96 x 2375 / 760 = 3 gives exactly 2280 = 0.96 W; f = 2.97 gives 2260.
    const auto g = fitLadderToPage(OperandDisplay::Endereco, kW);
    ASSERT_TRUE(g.has_value());
    // round(70 x 2.97) = round(207.9) = 208.
    EXPECT_EQ(g->columnWidth, 208);
    EXPECT_EQ(g->columnGap, 15);
    EXPECT_EQ(g->leftMargin, 45);
    EXPECT_EQ(g->drawingWidth(), 2260);
    EXPECT_EQ(g->rowHeight, g->addressBand + g->symbolBand);
    EXPECT_EQ(g->fontSize, 36); // round(12 x 2.97)
}

TEST(LadderFitting, NormalPagesFitAtOnceAndTinyPagesAreRefused) {
    const auto a4 = fitLadderToPage(OperandDisplay::SimboloEndereco, 4961);
    ASSERT_TRUE(a4.has_value());
    EXPECT_LT(a4->drawingWidth(), 0.96 * 4961);
    // f = 0.96 x 4961 / 760 rounds the drawing up to 4763 > 4762.56: one 1 % step.
    EXPECT_EQ(a4->columnWidth, 434); // round(70 x 0.99 f)
    EXPECT_EQ(a4->addressBand, 180); // both texts: the wider address band, round(29 x 0.99 f)
    for (const int w : {0, -5, 1, 20}) {
        // None of these widths leaves room for the drawing, so fitting returns empty.
        EXPECT_FALSE(fitLadderToPage(OperandDisplay::Endereco, w).has_value()) << w;
    }
}

TEST(LadderPrintout, ATinyPageIsRefusedBeforeAnythingIsPrinted) {
    test::RecordingPrintDevice device(20, 30);
    const auto program = programOf(2, "P");
    // The 20-pixel width fails the fitting, so the outcome carries message 873 and the device
    // never begins a document.
    const PrintOutcome out = printLadder(device, program, [](int) { return true; });
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.message, 873);
    EXPECT_TRUE(device.documents.empty());
}

TEST(LadderPrintout, FrameHeaderAndFooterOfTheFirstPage) {
    const int H = 3200;
    const auto X = [](double f) { return rnd(f * kW); };
    const auto Y = [](double f) { return rnd(f * H); };
    test::RecordingPrintDevice device(kW, H);
    const auto program = programOf(1, "Main");
    const PrintOutcome out = printLadder(
        device, program, [](int) { return true; }, true);
    ASSERT_TRUE(out.ok);
    ASSERT_EQ(device.documents.size(), 1u);
    const auto& doc = device.documents[0];
    EXPECT_EQ(doc.title, "Impress\xE3o do Ladder");
    EXPECT_TRUE(doc.ended);
    ASSERT_EQ(doc.pages.size(), 1u);
    const auto& page = doc.pages[0];

    const auto* title = findText(page, "DIAGRAMA LADDER");
    ASSERT_NE(title, nullptr);
    // 224 = round(0.07 x 3200); the heading lines below sit at 336 = round(0.105 x 3200).
    EXPECT_EQ(title->points[0], (Point{879, 224}));
    EXPECT_EQ(title->font.family, "Arial");
    EXPECT_TRUE(title->font.bold);
    EXPECT_EQ(title->font.pixelHeight, 86); // round(0.027 x 3200)
    const auto* projeto = findText(page, "Projeto : Proj");
    ASSERT_NE(projeto, nullptr);
    EXPECT_EQ(projeto->points[0], (Point{119, 336}));
    EXPECT_EQ(projeto->font.pixelHeight, 48);
    EXPECT_FALSE(projeto->font.bold);
    const auto* programa = findText(page, "Programa : Main");
    ASSERT_NE(programa, nullptr);
    EXPECT_EQ(programa->points[0], (Point{X(0.7), 336}));
    const auto* pag = findText(page, "Pag. 1");
    ASSERT_NE(pag, nullptr);
    EXPECT_EQ(pag->points[0], (Point{119, 3158})); // H - round(0.013 H)
    EXPECT_EQ(pag->font.pixelHeight, 42);
    ASSERT_NE(findText(page, "12/12/2026"), nullptr);
    EXPECT_EQ(findText(page, "12/12/2026")->points[0], (Point{X(0.45), 3158}));
    EXPECT_EQ(findText(page, "DRUMVALE Automation LTDA")->points[0], (Point{X(0.72), 3158}));

    // The two frame lines and the footer line, black and 3 wide, margin to margin.
    const int left = X(0.02);
    const int right = kW - X(0.02);
    const auto lines = page.callsOf(fixtures::Op::Line);
    ASSERT_GE(lines.size(), 3u);
    // The frame lines lie at the top margin, 160 = round(0.05 x 3200), and 282 below it; the
    // footer line lies at 3136 = 3200 - round(0.02 x 3200).
    const std::vector<std::pair<Point, Point>> expected = {{{left, 160}, {right, 160}},
                                                           {{left, 160 + 282}, {right, 442}},
                                                           {{left, 3136}, {right, 3136}}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(lines[i]->points[0], expected[i].first) << i;
        EXPECT_EQ(lines[i]->points[1], expected[i].second) << i;
        EXPECT_EQ(lines[i]->pen.width, 3) << i;
        EXPECT_EQ(lines[i]->pen.color, colors::black) << i;
    }
    // The first logic therefore starts at 160 + 320 = 480, which is the y passed to wireY below.
    EXPECT_EQ(Y(0.1), 320);
    // The logic starts at top + round(0.1 H) and its wires use the thick pen.
    const auto g = *fitLadderToPage(OperandDisplay::Endereco, kW);
    EXPECT_EQ(countText(page, ladder::headerText(fixtures::testLanguage(), program.logic(1))), 1);
    bool thickWire = false;
    for (const auto* l : lines) {
        // Looks for a line at the wire height of the logic at y 480 that is drawn with the
        // geometry's line width; the next check makes sure that width differs from a thin 1.
        thickWire = thickWire || (l->points[0].y == g.wireY(0, 480) && l->pen.width == g.lineWidth);
    }
    EXPECT_GT(g.lineWidth, 1);
    EXPECT_TRUE(thickWire);
}

// The page height at which the body (bottom margin - first logic y) is `body` pixels.
int heightWithBody(int body) {
    // Scans heights upward and returns the first one whose body equals `body`. Because of
    // rounding, not every body is reachable, and 0 means none was found below 20000. For example,
    // H = 3200 gives top 160, first logic 480, bottom 3040 and a body of 2560.
    for (int H = 200; H < 20000; ++H) {
        const int top = rnd(0.05 * H);
        const int bottom = H - rnd(0.05 * H);
        if (bottom - (top + rnd(0.1 * H)) == body) {
            return H;
        }
    }
    return 0;
}

TEST(LadderPrintout, ALogicReachingTheBottomMarginStaysOnePixelMoreStartsPageTwo) {
    const auto g = *fitLadderToPage(OperandDisplay::Endereco, kW);
    const auto program = programOf(3, "Main");
    // All the logics are alike, so logic 1's height stands for each of them.
    const int h = ladder::AlturaLogica(g, program.logic(1));
    const Language language = fixtures::testLanguage();
    for (const int extra : {0, 1}) {
        // extra 0 makes the body exactly three logics tall and all three fit; extra 1 leaves it
        // one pixel short, so the third logic moves to sheet 2.
        const int H = heightWithBody(3 * h - extra);
        ASSERT_NE(H, 0) << extra;
        test::RecordingPrintDevice device(kW, H);
        const PrintOutcome out = printLadder(device, program, [](int) { return true; });
        ASSERT_TRUE(out.ok);
        const auto& pages = device.documents.at(0).pages;
        if (extra == 0) {
            EXPECT_EQ(out.pages, 1);
            ASSERT_EQ(pages.size(), 1u);
            EXPECT_EQ(headersOn(pages[0], language, program), 3);
        } else {
            EXPECT_EQ(out.pages, 2);
            ASSERT_EQ(pages.size(), 2u);
            EXPECT_EQ(headersOn(pages[0], language, program), 2);
            EXPECT_EQ(headersOn(pages[1], language, program), 1);
            // Sheet 2 repeats the title and carries its own number, but not the project and
            // program line.
            EXPECT_NE(findText(pages[0], "Programa : Main"), nullptr);
            EXPECT_EQ(findText(pages[1], "Programa : Main"), nullptr);
            EXPECT_NE(findText(pages[1], "DIAGRAMA LADDER"), nullptr);
            EXPECT_NE(findText(pages[1], "Pag. 2"), nullptr);
            EXPECT_EQ(findText(pages[1], "Pag. 1"), nullptr);
        }
    }
}

TEST(LadderPrintout, SelectionDrawsOnlyTheChosenLogicsAndAlwaysOneFramedPage) {
    const auto program = programOf(4, "Main");
    const Language language = fixtures::testLanguage();
    struct Case {
        std::function<bool(int)> selected;
        std::vector<int> drawn;
    };
    // The parsed range is copied into the lambda below, so it outlives this scope.
    const auto range = NoIntervalo::parse("2;4");
    const std::vector<Case> cases = {
        {[](int) { return true; }, {1, 2, 3, 4}},
        {[](int) { return false; }, {}},
        {[range](int j) { return range->contains(j); }, {2, 4}},
    };
    for (const Case& c : cases) {
        test::RecordingPrintDevice device(kW, 3300);
        // Even with no logic selected, one framed sheet is printed.
        ASSERT_TRUE(printLadder(device, program, c.selected).ok);
        const auto& pages = device.documents.at(0).pages;
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_NE(findText(pages[0], "DIAGRAMA LADDER"), nullptr);
        for (int j = 1; j <= 4; ++j) {
            const bool wanted = std::find(c.drawn.begin(), c.drawn.end(), j) != c.drawn.end();
            EXPECT_EQ(countText(pages[0], ladder::headerText(language, program.logic(j))),
                      wanted ? 1 : 0)
                << j;
        }
    }
}

TEST(LadderPrintout, AFailingDeviceIsReportedAndTheDocumentAborted) {
    // Sixty logics on a 3300-high sheet run past one page, so the failure on sheet 2 is reached.
    const auto program = programOf(60, "Main");
    test::RecordingPrintDevice refusing(kW, 3300);
    refusing.refuseBegin = true;
    PrintOutcome out = printLadder(refusing, program, [](int) { return true; });
    EXPECT_FALSE(out.ok);
    // A refused begin gives message 870; a failure after begin gives 871 and aborts the document,
    // which is never ended.
    EXPECT_EQ(out.message, 870);

    test::RecordingPrintDevice failing(kW, 3300);
    failing.failAtPage = 2;
    out = printLadder(failing, program, [](int) { return true; });
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.message, 871);
    ASSERT_EQ(failing.documents.size(), 1u);
    EXPECT_TRUE(failing.documents[0].aborted);
    EXPECT_FALSE(failing.documents[0].ended);
}

} // namespace
} // namespace velmora::print

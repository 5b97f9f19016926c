/*
 * Tests the HMI panel printout. Panel builds an HMI program with a navigation group and an event
 * group and adds pages with generated fields. HmiRun wraps a recording print device, builds a
 * HmiPrintout job, calls ImprimeIHM and reads back what was drawn. Each test builds a Panel,
 * prints it through a fresh HmiRun and inspects the recorded text, rectangle and line calls.
 * numbers() recovers the printed page numbers so tests can check which pages were chosen and in
 * what order. The expected coordinates are rounded fractions of the kW by kH sheet.
 */
#include "core/print/hmi_printout.h"
#include "print_test_support.h"

#include <gtest/gtest.h>

#include <chrono>

namespace velmora::print {
namespace {

using fixtures::countText;
using fixtures::findText;

// Sheet size in device pixels; every expected coordinate below, including the 0.23 W column of the
// long-table test, is computed from these two values.
constexpr int kW = 2000;
constexpr int kH = 3000;

// Holds the program being printed. The two group pointers are what appendGroup returned for that
// program, and page() passes one of them back to add a page to that group.
struct Panel {
    hmi::tprog_ihm program;
    hmi::tgrupo* nav = nullptr;
    hmi::tgrupo* events = nullptr;
    Panel() {
        nav = hmi::appendGroup(program, hmi::GroupList::Navigation, "NAV");
        events = hmi::appendGroup(program, hmi::GroupList::Event, "EVT");
    }
    // Adds the page, then `fields` fields. Field i starts at i % 64, is 3 wide, has operand
    // "%MWi", format "###", minimum i and maximum 100; for example, fields = 2 gives %MW0 at 0 and
    // %MW1 at 1.
    hmi::tpagina* page(hmi::tgrupo* g, int id, const std::string& name, int fields = 0) {
        hmi::tpagina* p = hmi::appendPage(program, *g, id, name);
        for (int i = 0; i < fields; ++i) {
            hmi::tcampo* f = hmi::appendField(program, *p);
            f->INICIO = i % 64;
            f->TAMANHO = 3;
            f->setEndereco("%MW" + std::to_string(i));
            f->setFormato("###");
            f->VALMIN = static_cast<std::uint16_t>(i);
            f->VALMAX = 100;
        }
        return p;
    }
};

// One print run: the device records the documents, and out keeps the outcome of the last print()
// call.
struct HmiRun {
    Language language = fixtures::testLanguage();
    tables::SymbolTable symbols;
    test::RecordingPrintDevice device{kW, kH};
    PrintOutcome out;

    // Every job argument other than selection, current page, range and address ordering is fixed,
    // so tests vary only those.
    void print(const hmi::tprog_ihm& program, PageSelection selection,
               const hmi::tpagina* current = nullptr, std::optional<NoIntervalo> range = {},
               bool byAddress = false) {
        const HmiPrintout job{program,   "Proj", "Main", selection,    range,   current,
                              byAddress, false,  1,      "01/02/2026", symbols, language};
        out = ImprimeIHM(device, job);
    }
    // The first recorded document's sheets; each run begins at most one document here.
    const auto& pages() const { return device.documents.at(0).pages; }
    std::vector<std::string> numbers() const {
        std::vector<std::string> found;
        for (const auto& page : pages()) {
            for (const auto* c : page.callsOf(fixtures::Op::Text)) {
                // rfind(prefix, 0) == 0 is a starts-with test, and substr(6) drops the six
                // characters of "N.o : ", so "N.o : 12" yields "12".
                if (c->text.rfind("N.o : ", 0) == 0) {
                    found.push_back(c->text.substr(6));
                }
            }
        }
        return found;
    }
};

TEST(HmiPrintout, PagesNumberedOneTwoAndFiveAllPrintInOrder) {
    // Pages are added as 5, 1 and then 2 in another group, but they print in number order across
    // groups: 1, 2, 5. All of them fit on one sheet.
    Panel panel;
    panel.page(panel.nav, 5, "five");
    panel.page(panel.nav, 1, "one");
    panel.page(panel.events, 2, "two");
    HmiRun run;
    run.print(panel.program, PageSelection::Todas);
    ASSERT_TRUE(run.out.ok);
    EXPECT_EQ(run.device.documents[0].title, "Velmora - Impress\xE3o de IHM");
    EXPECT_EQ(run.numbers(), (std::vector<std::string>{"1", "2", "5"}));
    EXPECT_EQ(run.out.pages, 1);
    EXPECT_NE(findText(run.pages()[0], "Grupo : EVT"), nullptr);
    // With the test language, message 424 reads "M424", so its presence shows that the event
    // page's label was printed.
    EXPECT_NE(findText(run.pages()[0], "M424"), nullptr); // an event page
}

TEST(HmiPrintout, SelectionsPickTheirPages) {
    Panel panel;
    panel.page(panel.nav, 1, "one");
    panel.page(panel.events, 2, "two");
    hmi::tpagina* recipeA = panel.page(panel.nav, 3, "rec3");
    // The final check looks for messages 427 and 426, the labels of these two TIPO values.
    recipeA->TIPO = 3;
    hmi::tpagina* recipeB = panel.page(panel.nav, 4, "rec4");
    recipeB->TIPO = 4;
    hmi::tgrupo* alarms = hmi::appendGroup(panel.program, hmi::GroupList::Alarm, "ALA");
    panel.page(alarms, 6, "six");
    struct Case {
        PageSelection selection;
        const hmi::tpagina* current;
        const char* range;
        std::vector<std::string> numbers;
    };
    // Navegacao yields only 1, although 3 and 4 also sit in the navigation group, so recipe-type
    // pages are left out of it. The range "2-4;9" keeps 2, 3 and 4, 9 matches no page, and 6 falls
    // outside the range.
    const std::vector<Case> cases = {
        {PageSelection::Todas, nullptr, nullptr, {"1", "2", "3", "4", "6"}},
        {PageSelection::Navegacao, nullptr, nullptr, {"1"}},
        {PageSelection::Evento, nullptr, nullptr, {"2"}},
        {PageSelection::Alarme, nullptr, nullptr, {"6"}},
        {PageSelection::TelaAtual, recipeA, nullptr, {"3"}},
        {PageSelection::TelaAtual, nullptr, nullptr, {}},
        {PageSelection::Intervalo, nullptr, "2-4;9", {"2", "3", "4"}},
    };
    for (const Case& c : cases) {
        // A fresh run for each case, so the device and the outcome start empty.
        HmiRun run;
        std::optional<NoIntervalo> range;
        if (c.range != nullptr) {
            range = NoIntervalo::parse(c.range);
        }
        run.print(panel.program, c.selection, c.current, range);
        ASSERT_TRUE(run.out.ok);
        EXPECT_EQ(run.numbers(), c.numbers) << static_cast<int>(c.selection);
        // Every selection yields exactly one sheet, even TelaAtual with no current page, which
        // prints no page at all.
        ASSERT_EQ(run.pages().size(), 1u);
        // Header and the footer of sheet 1, whatever is chosen.
        EXPECT_NE(findText(run.pages()[0], "TELAS DA IHM"), nullptr);
        EXPECT_NE(findText(run.pages()[0], "Pag. 1"), nullptr);
    }
    // Recipe-file pages are labelled with the names they carry.
    HmiRun run;
    run.print(panel.program, PageSelection::Todas);
    EXPECT_NE(findText(run.pages()[0], "M427"), nullptr);
    EXPECT_NE(findText(run.pages()[0], "M426"), nullptr);
}

TEST(HmiPrintout, DisplayPictureAndFieldTableCoordinates) {
    Panel panel;
    hmi::tpagina* p = panel.page(panel.nav, 1, "one", 2);
    p->fields[2]->TIPO = hmi::kFieldBargraph;
    p->fields[2]->INICIO = 20; // row 1, column 4
    p->fields[2]->TAMANHO = 4;
    p->TEXTO = "ABC"; // shorter than the display, as a file may give it
    HmiRun run;
    // Giving %MW0 a symbol makes its row show SPEED, while %MW1, which has no symbol, shows its
    // operand.
    run.symbols.rows = {{"%MW0", "SPEED", ""}};
    run.print(panel.program, PageSelection::Todas);
    ASSERT_TRUE(run.out.ok);
    const auto& page = run.pages()[0];
    const int y0 = 150 + 264 + 30; // top + header + round(0.01 H)
    // The display frame and a field box.
    const auto rects = page.callsOf(fixtures::Op::Rectangle);
    ASSERT_GE(rects.size(), 4u);
    // The display frame runs from x 396 to 1004 and is 372 high, starting at y0 = 444.
    EXPECT_EQ(rects[0]->rect, (Rect{396, y0, 1004, y0 + 372}));
    const int g = y0 + 6;
    // The grey bargraph box lies in row 1, which spans g + 90 to g + 180; row 0's text sits at g +
    // 30, so rows are 90 pixels apart.
    EXPECT_EQ(rects[2]->rect, (Rect{550, g + 90, 700, g + 180}));
    EXPECT_EQ(rects[2]->brush.color, (Color{230, 230, 230}));
    // 64 characters drawn one by one, the missing ones as blanks.
    EXPECT_EQ(countText(page, " "), 61);
    const auto* a = findText(page, "A");
    ASSERT_NE(a, nullptr);
    // The first cell's text sits 8 pixels inside the frame's left edge of 396.
    EXPECT_EQ(a->points[0], (Point{404, g + 30}));
    EXPECT_EQ(a->font.family, "Arial Narrow");
    EXPECT_EQ(a->font.pixelHeight, 45);
    // Page data.
    EXPECT_EQ(findText(page, "Pagina : one")->points[0], (Point{1050, y0 + 75}));
    EXPECT_EQ(findText(page, "Link OP1 : ---")->points[0], (Point{1350, y0 + 15}));
    // The field table: by symbol, a field without one shows its operand; a bargraph has no
    // format.
    EXPECT_NE(findText(page, "SPEED"), nullptr);
    EXPECT_NE(findText(page, "%MW1"), nullptr);
    EXPECT_EQ(countText(page, "###"), 1);
    EXPECT_NE(findText(page, "BarGraph"), nullptr);
    const auto* campo = findText(page, "CAMPO");
    ASSERT_NE(campo, nullptr);
    const int t = y0 + 366 + 15 + 6; // below the picture (the taller part) + round(0.005 H)
    EXPECT_EQ(campo->points[0], (Point{420, t + 15}));
    // The heading row is 60 high, so the first data row's text lies at t + 60 + 15.
    EXPECT_EQ(findText(page, "Edi\xE7\xE3o")->points[0], (Point{580, t + 60 + 15}));
}

TEST(HmiPrintout, APageWithoutFieldsHasNoTable) {
    Panel panel;
    panel.page(panel.nav, 1, "one");
    HmiRun run;
    run.print(panel.program, PageSelection::Todas);
    // With no fields there is no CAMPO heading, but the page data block still prints.
    EXPECT_EQ(findText(run.pages()[0], "CAMPO"), nullptr);
    EXPECT_NE(findText(run.pages()[0], "Pagina : one"), nullptr);
}

TEST(HmiPrintout, AHugePageNumberPrintsAtOnce) {
    Panel panel;
    // A page id of 2000000000 must not make printing step through every number up to it; the
    // five-second limit fails such a run, and both pages still print in ascending order.
    panel.page(panel.nav, 2000000000, "far");
    panel.page(panel.nav, 1, "near");
    HmiRun run;
    const auto start = std::chrono::steady_clock::now();
    run.print(panel.program, PageSelection::Todas);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(run.numbers(), (std::vector<std::string>{"1", "2000000000"}));
}

TEST(HmiPrintout, AFieldTableLongerThanASheetGoesOnUnderItsHeadingRow) {
    Panel panel;
    panel.page(panel.nav, 1, "one", 1);
    panel.page(panel.nav, 2, "many", 130);
    HmiRun run;
    run.print(panel.program, PageSelection::Todas);
    ASSERT_TRUE(run.out.ok);
    const auto& pages = run.pages();
    // Sheet 1 holds page "one" and its single row, and the 130 rows of "many" need more than one
    // further sheet.
    ASSERT_GE(pages.size(), 3u);
    // The reported sheet count must match the sheets the device recorded.
    EXPECT_EQ(run.out.pages, static_cast<int>(pages.size()));
    std::vector<int> rowsPrinted;
    for (std::size_t s = 0; s < pages.size(); ++s) {
        // Every sheet holds a block or a part of one, a heading and its own number.
        EXPECT_GE(countText(pages[s], "CAMPO"), 1) << s;
        EXPECT_NE(findText(pages[s], "Pag. " + std::to_string(s + 1)), nullptr) << s;
        for (const auto* c : pages[s].callsOf(fixtures::Op::Text)) {
            // The column at x = round(0.23 x 2000) = 460 holds each data row's number. It restarts
            // at 1 for every page, which gives 1 and then 1 to 130.
            if (c->points[0].x == rnd(0.23 * kW)) {
                rowsPrinted.push_back(std::stoi(c->text));
            }
            // Nothing below the footer line but the footer.
            if (c->text.rfind("Pag. ", 0) != 0 && c->text != "01/02/2026" &&
                c->text != "DRUMVALE Automation LTDA") {
                EXPECT_LT(c->points[0].y, rnd(0.98 * kH)) << c->text;
            }
        }
    }
    std::vector<int> expected = {1};
    for (int i = 1; i <= 130; ++i) {
        expected.push_back(i);
    }
    EXPECT_EQ(rowsPrinted, expected);
    // The page of one field went on the first sheet, the long one started a sheet of its own.
    EXPECT_EQ(countText(pages[0], "CAMPO"), 1);
}

TEST(HmiPrintout, AFailingDeviceIsReported) {
    Panel panel;
    panel.page(panel.nav, 1, "one", 130);
    HmiRun run;
    // 130 rows run past sheet 1, so the failure on sheet 2 is reached mid-print; the outcome
    // carries message 871 and the document is aborted.
    run.device.failAtPage = 2;
    run.print(panel.program, PageSelection::Todas);
    EXPECT_FALSE(run.out.ok);
    EXPECT_EQ(run.out.message, 871);
    EXPECT_TRUE(run.device.documents[0].aborted);
}

} // namespace
} // namespace velmora::print

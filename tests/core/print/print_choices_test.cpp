/*
 * Tests the layer between the print dialog and the printouts. documentsOf turns PrintChoices into
 * an ordered document list, displayChoice and checkRanges read the dialog's settings, and
 * symbolRowsFor filters and sorts symbol rows. printDocuments then prints the list through a
 * device. Session builds a record of three programs of three logics each, plus an edited copy of
 * slot 2 with a fourth, unsaved logic, and sources() bundles them as PrintSources. samePrograms
 * compares programs field by field, so tests can show that printing left both the record and the
 * copy unchanged.
 */
#include "core/ladder/drawing/ladder_drawing.h"
#include "core/print/print_choices.h"
#include "print_test_support.h"

#include <gtest/gtest.h>

namespace velmora::print {
namespace {

using fixtures::countText;
using fixtures::findText;

// Besides cells, titles and numbers, it compares topY and bottomY, so a layout position written
// while printing also counts as a difference.
bool samePrograms(const ladder::TPrograma& a, const ladder::TPrograma& b) {
    if (a.count() != b.count() || a.name != b.name || a.slot != b.slot) {
        return false;
    }
    for (int j = 1; j <= a.count(); ++j) {
        const auto& x = a.logic(j);
        const auto& y = b.logic(j);
        if (x.cells != y.cells || x.title != y.title || x.number != y.number || x.topY != y.topY ||
            x.bottomY != y.bottomY) {
            return false;
        }
    }
    return true;
}

struct Session {
    Language language = fixtures::testLanguage();
    project::Project project;
    ladder::TPrograma edited;

    Session() {
        // The record is reset before the three slots are filled.
        project::resetProject(project.record);
        project.record.name = "Proj";
        project.record.programCount = 3;
        for (int slot = 1; slot <= 3; ++slot) {
            auto& p = project.record.program(slot);
            ladder::setLogicCount(p, 3);
            p.setName("P" + std::to_string(slot));
            p.slot = slot;
            for (int j = 1; j <= 3; ++j) {
                p.logic(j).setTitle("s" + std::to_string(slot) + "l" + std::to_string(j));
            }
        }
        // The edited program is slot 2 with changes not yet stored in the record.
        edited = project.record.program(2);
        ladder::setLogicCount(edited, 4);
        edited.logic(4).setTitle("s2l4-unsaved");
    }
    // openLogic 0 leaves no logic open, and the current-logic test then prints no logic.
    PrintSources sources(int openLogic = 0) const {
        return PrintSources{project, edited,   openLogic,
                            nullptr, language, ladder::OperandDisplay::Endereco,
                            false,   "d"};
    }
    int headers(const test::RecordingPrintDevice::Document& doc, const std::string& title) const {
        int n = 0;
        for (const auto& page : doc.pages) {
            for (const auto* c : page.callsOf(fixtures::Op::Text)) {
                // Counts a text only when ": " + title occurs in it and ends it, so "s1l3" matches
                // no header with a longer title; each match adds 1.
                n += c->text.find(": " + title) != std::string::npos &&
                     c->text.size() == c->text.find(": " + title) + 2 + title.size();
            }
        }
        return n;
    }
};

TEST(PrintChoices, DocumentsInOrderOnePerSlotThenPanelThenSymbols) {
    Session s;
    PrintChoices c;
    // With no printout chosen, the list is empty.
    EXPECT_TRUE(documentsOf(c, s.sources()).empty());
    c.ladder = c.hmi = c.symbols = true;
    // One ladder document per slot in slot order, then the panel, then the symbol table; the last
    // two carry slot 0.
    EXPECT_EQ(documentsOf(c, s.sources()),
              (std::vector<PrintDocument>{{DocumentKind::Ladder, 1},
                                          {DocumentKind::Ladder, 2},
                                          {DocumentKind::Ladder, 3},
                                          {DocumentKind::Hmi, 0},
                                          {DocumentKind::Symbols, 0}}));
    c.logics = LogicSelection::Atual;
    // Atual keeps only the ladder of the edited program's slot, 2.
    EXPECT_EQ(documentsOf(c, s.sources()),
              (std::vector<PrintDocument>{
                  {DocumentKind::Ladder, 2}, {DocumentKind::Hmi, 0}, {DocumentKind::Symbols, 0}}));
}

TEST(PrintChoices, DisplayModeFromTheTwoBoxes) {
    struct Case {
        bool symbol, address;
        std::optional<ladder::OperandDisplay> mode;
    };
    const std::vector<Case> cases = {
        {true, true, ladder::OperandDisplay::SimboloEndereco},
        {true, false, ladder::OperandDisplay::Simbolo},
        {false, true, ladder::OperandDisplay::Endereco},
        {false, false, std::nullopt},
    };
    for (const Case& k : cases) {
        PrintChoices c;
        c.showSymbol = k.symbol;
        c.showAddress = k.address;
        EXPECT_EQ(displayChoice(c), k.mode);
    }
}

TEST(PrintChoices, OnlyTheRangesInUseAreChecked) {
    PrintChoices c;
    c.logicRange = "1-x";
    c.pageRange = "y";
    // The bad texts are ignored until a printout that uses them and its Intervalo selection are
    // both chosen.
    EXPECT_FALSE(checkRanges(c).has_value()); // nothing chosen to print
    c.ladder = true;
    EXPECT_FALSE(checkRanges(c).has_value()); // "Todas"
    c.logics = LogicSelection::Intervalo;
    auto problem = checkRanges(c);
    ASSERT_TRUE(problem.has_value());
    EXPECT_TRUE(problem->logicRange);
    EXPECT_EQ(problem->badPart, "1-x");
    c.logicRange = "1-2";
    c.hmi = true;
    c.pages = PageSelection::Intervalo;
    problem = checkRanges(c);
    ASSERT_TRUE(problem.has_value());
    // Once the logic range is fixed, the page range is reported, with logicRange false.
    EXPECT_FALSE(problem->logicRange);
    EXPECT_EQ(problem->badPart, "y");
}

TEST(PrintChoices, PrintingReadsTheProgramsAndChangesNone) {
    Session s;
    // `before` refers to s.project itself, so the copies taken below are what make the comparison
    // meaningful.
    const project::Project& before = s.project;
    std::vector<ladder::TPrograma> recordBefore;
    for (int slot = 1; slot <= 3; ++slot) {
        recordBefore.push_back(before.record.program(slot));
    }
    const ladder::TPrograma editedBefore = s.edited;

    PrintChoices c;
    c.ladder = true;
    test::RecordingPrintDevice device(2000, 3000);
    const PrintRun run = printDocuments(device, documentsOf(c, s.sources()), c, s.sources());
    ASSERT_TRUE(run.ok);
    ASSERT_EQ(device.documents.size(), 3u);
    ASSERT_EQ(run.printed.size(), 3u);
    EXPECT_EQ(run.printed[1].title, "Impress\xE3o do Ladder");
    // Each slot's three logics fit on one sheet.
    EXPECT_EQ(run.printed[1].pages, 1);
    // Slot 2 prints from the edited program, its unsaved logic included; the others from the
    // record.
    EXPECT_NE(findText(device.documents[1].pages[0], "Programa : P2"), nullptr);
    EXPECT_EQ(s.headers(device.documents[1], "s2l4-unsaved"), 1);
    EXPECT_EQ(s.headers(device.documents[0], "s1l3"), 1);
    EXPECT_EQ(s.headers(device.documents[2], "s3l1"), 1);

    EXPECT_TRUE(samePrograms(s.edited, editedBefore));
    for (int slot = 1; slot <= 3; ++slot) {
        EXPECT_TRUE(samePrograms(s.project.record.program(slot), recordBefore[slot - 1])) << slot;
    }
}

TEST(PrintChoices, CurrentLogicPrintsTheOpenLogicOfTheEditedProgramOnly) {
    Session s;
    PrintChoices c;
    c.ladder = true;
    c.logics = LogicSelection::Atual;
    for (const int open : {0, 3}) {
        test::RecordingPrintDevice device(2000, 3000);
        const auto docs = documentsOf(c, s.sources(open));
        ASSERT_TRUE(printDocuments(device, docs, c, s.sources(open)).ok);
        ASSERT_EQ(device.documents.size(), 1u);
        const auto& doc = device.documents[0];
        ASSERT_EQ(doc.pages.size(), 1u);
        EXPECT_NE(findText(doc.pages[0], "DIAGRAMA LADDER"), nullptr);
        EXPECT_NE(findText(doc.pages[0], "Programa : P2"), nullptr);
        // With open 0 the sheet is framed but empty; with open 3, only logic 3 of the edited
        // program is drawn.
        EXPECT_EQ(s.headers(doc, "s2l3"), open == 3 ? 1 : 0);
        EXPECT_EQ(s.headers(doc, "s2l1"), 0);
    }
}

TEST(PrintChoices, SymbolRowsFilteredByClassAndOrdered) {
    tables::SymbolTable table;
    table.rows = {{"%Q0.1", "B", ""}, {"%I0.2", "Z", "x"}, {},
                  {"%I0.1", "C", ""}, {"%MW3", "A", ""},   {"%IA1", "D", ""}};
    PrintChoices c;
    auto symbolsOf = [](const std::vector<tables::SymbolRow>& rows) {
        std::string s;
        for (const auto& r : rows) {
            s += r.symbol;
        }
        return s;
    };
    EXPECT_EQ(symbolsOf(symbolRowsFor(c, table)), "ABCDZ");
    c.orderByAddress = true;
    // Address order is not plain text order: %Q0.1 comes before %IA1 and %MW3.
    EXPECT_EQ(symbolsOf(symbolRowsFor(c, table)), "CZBDA");
    c.oneClass = true;
    c.symbolClass = SymbolClass::I;
    EXPECT_EQ(symbolsOf(symbolRowsFor(c, table)), "CZ");
    c.symbolClass = SymbolClass::IA;
    EXPECT_EQ(symbolsOf(symbolRowsFor(c, table)), "D");
}

TEST(PrintChoices, OneFileDeviceJoinsDocumentsIntoOne) {
    Session s;
    PrintChoices c;
    c.ladder = c.hmi = c.symbols = true;
    test::RecordingPrintDevice inner(2000, 3000);
    OneFileDevice one(inner);
    const PrintRun run = printDocuments(one, documentsOf(c, s.sources()), c, s.sources());
    ASSERT_TRUE(run.ok);
    // The joining device keeps the inner document open until finish(), which ends it.
    EXPECT_FALSE(inner.documents.at(0).ended);
    EXPECT_TRUE(one.finish());
    ASSERT_EQ(inner.documents.size(), 1u);
    EXPECT_TRUE(inner.documents[0].ended);
    int pages = 0;
    for (const auto& p : run.printed) {
        pages += p.pages;
    }
    EXPECT_EQ(static_cast<int>(inner.documents[0].pages.size()), pages);
    // Three ladder sheets, one panel sheet and one symbol sheet.
    EXPECT_EQ(pages, 5);
}

} // namespace
} // namespace velmora::print

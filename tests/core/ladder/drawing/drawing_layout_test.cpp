/*
 * Runs whole ladder page passes through Desenha on a small program and checks the top and bottom
 * written back into each logic, the LadderLayout returned, the text recorded on a RecordingCanvas
 * and the operands handed to the monitor. LadderPageState carries the scroll position and geometry
 * from one pass to the next, so tests set it before a pass and read it after. RolaParaLogica and
 * logicAtY are checked against the positions an earlier Desenha left in the program.
 */
#include "core/ladder/drawing/ladder_layout.h"

#include "core/ladder/drawing/drawing_support.h"

#include <gtest/gtest.h>

namespace velmora::ladder {
namespace {

using namespace drawing_test;

// Logics using 1, 0 and 2 rows: closed heights 99, 99, 143.
TPrograma threeLogics() {
    TPrograma p;
    InsereLogica(p, NovaLogica(), 2);
    InsereLogica(p, NovaLogica(), 3);
    p.logic(1).element(0, 0).set("CNA1001010#%I0.0");
    p.logic(3).element(0, 1).set("CNA1001010#%I0.1");
    // The coil in column 9 sits on row 0, so logic 3 still uses only rows 0 and 1.
    p.logic(3).element(9, 0).set("BOB1001000#%Q0.0");
    return p;
}

// Page bundles every source Desenha reads, so a test changes one field and redraws.
struct Page {
    TPrograma program = threeLogics();
    TLogica workingCopy = [] {
        TLogica l = NovaLogica();
        // With number -1 the working copy matches no logic, so every logic draws closed. The
        // open-logic test opens logic 2 by copying it in.
        l.number = -1;
        return l;
    }();
    tables::SymbolTable symbols;
    Language language = headerLanguage();
    NoMonitoring monitor;
    LadderPageState state;
    test::RecordingCanvas canvas;

    // The recorded calls are cleared first, so the finders see only this pass. 765 is the image
    // width that keeps the base geometry. 800 is the width the AbrirCom position is measured from,
    // which gives 800 - 70 in the open-logic test.
    LadderLayout draw(int height = 600) {
        LadderPageSources src{program, workingCopy, symbols, language, monitor};
        canvas.calls.clear();
        return Desenha(state, src, canvas, {765, height}, 800);
    }
};

TEST(LadderLayoutPass, TopAndBottomOfEveryLogic) {
    Page page;
    const LadderLayout out = page.draw();
    // Logics stack from the 5-pixel top margin with closed heights 99, 99 and 143, each logic's
    // bottom being the next one's top.
    EXPECT_EQ(page.program.logic(1).topY, 5);
    EXPECT_EQ(page.program.logic(1).bottomY, 104);
    EXPECT_EQ(page.program.logic(2).topY, 104);
    EXPECT_EQ(page.program.logic(2).bottomY, 203);
    EXPECT_EQ(page.program.logic(3).topY, 203);
    EXPECT_EQ(page.program.logic(3).bottomY, 346);
    EXPECT_EQ(out.firstDrawn, 1);
    EXPECT_EQ(out.lastDrawn, 3);
    // The scroll range is static_cast<int>(1.2 * 407 * 3) + 7: 1465 + 7 = 1472.
    EXPECT_EQ(out.scrollBoxRange, static_cast<int>(1.2 * 407 * 3) + 7);
    // 5 + 341 + 60 = 406 fits in 600: no scroll bar.
    EXPECT_EQ(out.scrollBarMaximum, 0);
    EXPECT_FALSE(out.scrollBarVisible);
    // With no logic open, insertion is enabled, compiling is disabled and the AbrirCom control is
    // hidden.
    EXPECT_TRUE(out.insereLogicaEnabled);
    EXPECT_FALSE(out.compilaEnabled);
    EXPECT_FALSE(out.abrirComVisible);
    // The header is message 11 of headerLanguage with its placeholder replaced by the logic number
    // padded to three digits.
    EXPECT_NE(findText(page.canvas, "L\xF3gica 003: "), nullptr);
}

TEST(LadderLayoutPass, RolaParaLogicaBringsALogicToTheTop) {
    Page page;
    page.draw();
    // The result is the sum of the closed heights above the logic: logic 1 gives 0 and logic 3
    // gives 198. Any number past the count gives the last logic's position.
    EXPECT_EQ(RolaParaLogica(page.state, page.program, -1, false, 1), 0);
    EXPECT_EQ(RolaParaLogica(page.state, page.program, -1, false, 3), 99 + 99);
    EXPECT_EQ(RolaParaLogica(page.state, page.program, -1, false, 99), 99 + 99);

    // A short image: the scroll bar appears and logic 3 comes to the top margin.
    page.state.scrollPosition = RolaParaLogica(page.state, page.program, -1, false, 3);
    const LadderLayout out = page.draw(150);
    // The maximum is the content height 406, minus the image height 150, plus 100, which gives
    // 356.
    EXPECT_EQ(out.scrollBarMaximum, 406 - 150 + 100);
    EXPECT_TRUE(out.scrollBarVisible);
    // 198 is below the maximum of 356, so it is kept as set.
    EXPECT_EQ(out.scrollBarPosition, 198);
    EXPECT_EQ(page.program.logic(3).topY, 5);
    // Every logic moves up by the same 198 pixels.
    EXPECT_EQ(page.program.logic(1).topY, 5 - 198);
    // Only the logics that intersect the image are drawn.
    EXPECT_EQ(out.firstDrawn, 2);
    EXPECT_EQ(out.lastDrawn, 3);
    EXPECT_EQ(findText(page.canvas, "L\xF3gica 001: "), nullptr);
}

TEST(LadderLayoutPass, OpenLogicIsDrawnFromTheWorkingCopyWithAllRows) {
    Page page;
    page.workingCopy = page.program.logic(2);
    page.workingCopy.element(3, 4).set("CNF1001000#%I0.5");
    const LadderLayout out = page.draw();
    // The open logic takes the full eight-row height 407 whatever rows it uses, and the logics
    // after it move down by the difference.
    EXPECT_EQ(page.program.logic(2).bottomY - page.program.logic(2).topY, 407);
    EXPECT_EQ(page.program.logic(3).topY, 104 + 407);
    EXPECT_EQ(page.workingCopy.topY, 104);
    EXPECT_EQ(page.workingCopy.bottomY, 511);
    EXPECT_TRUE(page.program.logic(2).element(3, 4).empty()); // cells are left alone
    EXPECT_TRUE(out.abrirComVisible);
    // The control sits 10 pixels below the open logic's top of 104.
    EXPECT_EQ(out.abrirComPosition, (Point{800 - 70, 114}));
    EXPECT_EQ(out.openLogicTop, 104);
    EXPECT_FALSE(out.insereLogicaEnabled);
    EXPECT_TRUE(out.compilaEnabled);
    // The contact added only to the working copy is drawn, so the open logic's cells come from the
    // working copy.
    EXPECT_NE(findText(page.canvas, "  %I0.5"), nullptr);
    // With logic 2 open, its 407 replaces 99 in the sum above logic 3.
    EXPECT_EQ(RolaParaLogica(page.state, page.program, 2, false, 3), 99 + 407);
}

// Desenha clamps the position and writes the clamped value back into the page state.
TEST(LadderLayoutPass, ScrollPositionBeyondTheMaximumIsClamped) {
    Page page;
    page.state.scrollPosition = 100000;
    const LadderLayout out = page.draw(150);
    EXPECT_EQ(out.scrollBarPosition, out.scrollBarMaximum);
    EXPECT_EQ(page.state.scrollPosition, out.scrollBarMaximum);
    EXPECT_EQ(page.program.logic(1).topY, 5 - out.scrollBarMaximum);
}

TEST(LadderLayoutPass, LaterPassesClearTheMonitoringRegistry) {
    TPrograma program = threeLogics();
    TLogica workingCopy = NovaLogica();
    workingCopy.number = -1;
    tables::SymbolTable symbols;
    Language language = headerLanguage();
    ScriptedMonitor monitor;
    LadderPageState state;
    test::RecordingCanvas canvas;
    LadderPageSources src{program, workingCopy, symbols, language, monitor};
    Desenha(state, src, canvas, {765, 600}, 800);
    EXPECT_EQ(monitor.clears, 0);
    // On the first pass nothing is cleared, and operands register in drawing order: logic 1's
    // contact, then logic 3's contact and coil.
    EXPECT_EQ(monitor.registered, (std::vector<std::string>{"%I0.0", "%I0.1", "%Q0.0"}));
    Desenha(state, src, canvas, {765, 600}, 800);
    // The second pass clears once before registering again, so the list holds three entries, not
    // six.
    EXPECT_EQ(monitor.clears, 1);
    EXPECT_EQ(monitor.registered.size(), 3u);
}

TEST(LadderLayoutPass, OnlyElementsInsideTheImageRegister) {
    // Logic 1 holds a contact on row 0 and a timer on rows 5 and 6; the image ends between.
    TPrograma program;
    setLogicCount(program, 1);
    TLogica& logic = program.logic(1);
    logic.element(0, 0).set("CNA1001000#%I0.0");
    logic.element(1, 5).set("TON1001000#%T1#100#1#1");
    logic.element(1, 6).set("TON2001000");
    TLogica workingCopy = NovaLogica();
    workingCopy.number = -1;
    tables::SymbolTable symbols;
    Language language = headerLanguage();
    LadderPageState state;
    test::RecordingCanvas canvas;
    // Row 5's top: 5 (top margin) + 50 (header) + 5 x 44 = 275.
    struct Case {
        int imageHeight;
        std::vector<std::string> registered;
    };
    // With a height of 275 the image covers y 0 to 274, so the timer row that starts at 275 lies
    // just outside it.
    const Case cases[] = {
        {275, {"%I0.0"}},        // the timer starts on the image's last line plus one
        {276, {"%I0.0", "%T1"}}, // one line of it is inside
        {600, {"%I0.0", "%T1"}}, //
    };
    for (const Case& c : cases) {
        ScriptedMonitor monitor;
        LadderPageSources src{program, workingCopy, symbols, language, monitor};
        Desenha(state, src, canvas, {765, c.imageHeight}, 800);
        EXPECT_EQ(monitor.registered, c.registered) << c.imageHeight;
    }
    // Scrolled so that the contact's row lies above the image: the timer alone.
    ScriptedMonitor monitor;
    LadderPageSources src{program, workingCopy, symbols, language, monitor};
    // The scroll of 94 moves row 0, which spans 55 to 94, to -39 to 0, just above the image.
    state.scrollPosition = 5 + 50 + 39;
    Desenha(state, src, canvas, {765, 300}, 800);
    // 94 is within the scroll maximum for a 300-pixel image, so no clamping moves the rows.
    ASSERT_EQ(state.scrollPosition, 5 + 50 + 39);
    EXPECT_EQ(monitor.registered, std::vector<std::string>{"%T1"});
}

TEST(LadderLayoutPass, DisplayModeChangeRefitsTheBaseGeometry) {
    Page page;
    // setDisplay refits the base geometry of the new mode to the given size at once, before any
    // pass.
    page.state.setDisplay(OperandDisplay::SimboloEndereco, 765, 600);
    EXPECT_EQ(page.state.geometry.rowHeight, 51);
    page.draw();
    EXPECT_EQ(page.program.logic(1).bottomY - page.program.logic(1).topY, 111);
    // A minimised window keeps the geometry.
    page.state.resize(0, 0);
    EXPECT_EQ(page.state.geometry.rowHeight, 51);
    page.draw(1);
    EXPECT_EQ(page.program.logic(1).bottomY - page.program.logic(1).topY, 111);
}

// The setting's "none chosen yet" draws by address.
TEST(LadderLayoutPass, NoDisplayChosenDrawsByAddress) {
    Page page;
    page.state.setDisplay(OperandDisplay::SimboloEndereco, 765, 600);
    // None is stored as Endereco, and the geometry goes back to that mode's base.
    page.state.setDisplay(OperandDisplay::None, 765, 600);
    EXPECT_EQ(page.state.display, OperandDisplay::Endereco);
    EXPECT_EQ(page.state.geometry.rowHeight, baseGeometry(OperandDisplay::Endereco).rowHeight);
    // A mode other than None is drawn as it is.
    EXPECT_EQ(drawnDisplay(OperandDisplay::Simbolo), OperandDisplay::Simbolo);
}

TEST(LadderLayoutPass, LogicAtY) {
    Page page;
    page.draw();
    // Each logic covers y from its top, inclusive, to its bottom, exclusive. 4 lies above all
    // logics and 346 is logic 3's bottom, and both give 0.
    EXPECT_EQ(logicAtY(page.program, 4), 0);
    EXPECT_EQ(logicAtY(page.program, 5), 1);
    EXPECT_EQ(logicAtY(page.program, 104), 2);
    EXPECT_EQ(logicAtY(page.program, 345), 3);
    EXPECT_EQ(logicAtY(page.program, 346), 0);
}

} // namespace
} // namespace velmora::ladder

/*
 * Exercises the pointer, key and menu handling of the ladder input controller. It covers hit
 * testing of points against logics, cells and header bands, pointer shape and status text, area
 * marking by press and release, arrow keys, key preview, delete, and committing or discarding the
 * open logic. It also covers the typed command that shows the monitor, context menus, and the menu
 * items that recode elements, set presets, rename symbols and open parameter fields. Each test
 * builds an InputRig, drives the controller with events, and checks the returned InputResult
 * against the prompts, areas, cell texts and counters the rig records.
 */
#include "core/ladder/input/input_support.h"

#include <gtest/gtest.h>

namespace velmora::ladder {
namespace {

using fixtures::InputRig;

// A point given relative to logic 2's drawing, with the logic, cell and header flag hitTest must
// report for it.
struct HitCase {
    const char* name;
    int dx, dy; // offset from logic 2's top-left corner of the drawing
    int logic;
    bool hasCell;
    CellPosition cell;
    bool header;
};

// Failure messages name the case.
void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.name;
}

class PointerHitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(PointerHitTest, FindsLogicCellAndHeader) {
    // Worked numbers with the geometry below: dx 80 is past one column pitch of 75, so column 1,
    // and dy 50 + 2 * 44 + 1 is 89 past the 50 header, so row 2. dy 20 lies inside the header band
    // and gives no cell, while dx -5 is left of the margin and gives the logic but no cell.
    const auto& c = GetParam();
    InputRig rig(3, 2);
    const auto& g = rig.geometry;
    const int top = rig.session.program.logic(2).topY;
    // The 1 passed in is the logic held before the point is checked. A point above every logic
    // reports it back unchanged.
    const PointerHit hit = hitTest(g, rig.session.program, 1, g.leftMargin + c.dx, top + c.dy);
    EXPECT_EQ(hit.logic, c.logic);
    EXPECT_EQ(hit.cell.has_value(), c.hasCell);
    // The cell is compared only when both sides have one, so a missing cell fails on the has_value
    // check alone.
    if (hit.cell && c.hasCell) {
        EXPECT_EQ(*hit.cell, c.cell);
    }
    EXPECT_EQ(hit.headerBand, c.header);
}

// Geometry of the address display: header 50, row pitch 44, column pitch 75.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointerHitTest,
    ::testing::Values(HitCase{"FirstCell", 1, 51, 2, true, {0, 0}, false},
                      HitCase{"SecondColumnThirdRow", 80, 50 + 2 * 44 + 1, 2, true, {1, 2}, false},
                      HitCase{"RowLimitedToSeven", 1, 50 + 7 * 44 + 43, 2, true, {0, 7}, false},
                      HitCase{"HeaderBand", 1, 20, 2, false, {}, true},
                      HitCase{"LeftOfTheMargin", -5, 60, 2, false, {}, false},
                      HitCase{"AboveEveryLogicKeepsThePrevious", 1, -100, 1, false, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputEvents, PointerShapeAndStatusFollowThePointer) {
    InputRig rig(2, 1);
    auto [x, y] = rig.pointAt(1, 4, 3);
    // Over a cell of logic 1, the open logic, the pointer takes the tool shape, and the status
    // names row 3 before column 4.
    rig.input->mouseMove(rig.geometry, x, y);
    EXPECT_EQ(rig.input->pointerShape(), PointerShape::Tool);
    EXPECT_EQ(rig.input->pointerStatus(), "Linha : 3 ; Col :4");
    std::tie(x, y) = rig.pointAt(2, 0, 0);
    // A cell of logic 2, which is not open, shows the arrow. Its header band, 10 below its top,
    // shows the hand.
    rig.input->mouseMove(rig.geometry, x, y);
    EXPECT_EQ(rig.input->pointerShape(), PointerShape::Arrow);
    rig.input->mouseMove(rig.geometry, x, rig.session.program.logic(2).topY + 10);
    EXPECT_EQ(rig.input->pointerShape(), PointerShape::Hand);
}

TEST(InputEvents, PressAndReleaseMarkAnArea) {
    InputRig rig;
    rig.tool = -2;
    // With the tool at -2, the press at (1,1) moves the cursor there, and the release at (3,2)
    // reports one marked area.
    rig.click(1, 1);
    EXPECT_EQ(rig.cursor, (CellPosition{1, 1}));
    const auto [x, y] = rig.pointAt(1, 3, 2);
    rig.input->mouseUp(rig.geometry, x, y);
    ASSERT_EQ(rig.areas.size(), 1u);
    EXPECT_EQ(rig.areas[0], (MarkedArea{1, 1, 3, 2, true}));
    // The same area is kept in rig.state, and canCopyArea accepts that state.
    EXPECT_EQ(rig.state.area, rig.areas[0]);
    EXPECT_TRUE(canCopyArea(rig.state));
}

TEST(InputEvents, AreaDraggedUpwardsIsNormalisedAndWidenedOverWholeElements) {
    InputRig rig;
    // A timer in column 2, rows 1 and 2: an area touching its second cell takes both.
    rig.session.workingCopy.element(2, 1).set("TON1001000#%T1#10#1#1");
    rig.session.workingCopy.element(2, 2).set("TON2001000");
    rig.tool = -2;
    // The press at (3,2) and the release at (1,2) run right to left. The area comes out as columns
    // 1 to 3, and its top moves from row 2 to row 1, where the timer's first cell lies.
    rig.click(3, 2);
    const auto [x, y] = rig.pointAt(1, 1, 2);
    rig.input->mouseUp(rig.geometry, x, y);
    ASSERT_EQ(rig.areas.size(), 1u);
    EXPECT_EQ(rig.areas[0], (MarkedArea{1, 1, 3, 2, true}));
    // canCopyArea is false for a default EditorState.
    EXPECT_FALSE(canCopyArea(EditorState{}));
}

TEST(InputEvents, PressOnAnotherCellWhileTheMemoIsShownHidesBothAndIsHandledOnce) {
    InputRig rig;
    rig.session.workingCopy.element(0, 0).set("CNA1001010#%I0.4");
    rig.cursor = {0, 0};
    // editAtCursor opens the entry on (0,0) with its current text.
    rig.input->editAtCursor();
    rig.tool = -2;
    // The same cell: nothing happens.
    auto r = rig.click(0, 0, MouseButton::Left, true);
    EXPECT_FALSE(r.hideMemo);
    EXPECT_TRUE(rig.input->entry().visible);
    // Another cell: the entry and the memo hide and the cursor goes there, once.
    r = rig.click(2, 3, MouseButton::Left, true);
    EXPECT_TRUE(r.hideMemo);
    EXPECT_TRUE(r.entryChanged);
    EXPECT_FALSE(rig.input->entry().visible);
    EXPECT_EQ(rig.cursor, (CellPosition{2, 3}));
    // Leaving through another cell writes nothing back to (0,0).
    EXPECT_EQ(rig.cellText(0, 0), "CNA1001010#%I0.4");
    // With only the memo visible the same holds.
    r = rig.click(4, 4, MouseButton::Left, true);
    EXPECT_TRUE(r.hideMemo);
    EXPECT_EQ(rig.cursor, (CellPosition{4, 4}));
}

TEST(InputEvents, ArrowKeysStayInTheGrid) {
    InputRig rig;
    struct Step {
        Key key;
        CellPosition after;
    } steps[] = {{Key::Left, {0, 0}},
                 {Key::Up, {0, 0}},
                 {Key::Right, {1, 0}},
                 {Key::Down, {1, 1}},
                 {Key::Down, {1, 2}}};
    // Every arrow key is consumed. Moves past column 0 or row 0 leave the cursor where it is.
    for (const auto& s : steps) {
        const auto r = rig.input->keyDown(s.key);
        EXPECT_TRUE(r.consumed);
        EXPECT_EQ(rig.cursor, s.after);
    }
    // (9,7) is the last column and row, so Right and Down change nothing there.
    rig.cursor = {9, 7};
    rig.input->keyDown(Key::Right);
    rig.input->keyDown(Key::Down);
    EXPECT_EQ(rig.cursor, (CellPosition{9, 7}));
}

TEST(InputEvents, KeyPreviewNeedsAnOpenLogicOnTheLadderPageWithTheEntryHidden) {
    InputRig rig;
    // Key preview needs the ladder page, an open logic and no visible entry; removing any one of
    // these turns it off.
    EXPECT_TRUE(rig.input->keyPreview());
    rig.ladderPageShown = false; // the HMI page, say
    EXPECT_FALSE(rig.input->keyPreview());
    rig.ladderPageShown = true;
    rig.place(9, 1, 0); // the entry field opens for the timer's operand
    EXPECT_FALSE(rig.input->keyPreview());

    // A rig built with 0 as its second argument has no open logic, so key preview is off.
    InputRig closed(1, 0);
    EXPECT_FALSE(closed.input->keyPreview());
}

TEST(InputEvents, DeleteAsksOnlyForAnElement) {
    InputRig rig;
    rig.session.workingCopy.element(2, 1).set("CNA1001000#%I0.0");
    rig.cursor = {4, 4};
    // Delete on an empty cell asks nothing and shows no prompt.
    rig.input->keyDown(Key::Delete);
    EXPECT_TRUE(rig.prompts.shown.empty());
    rig.cursor = {2, 1};
    // The Yes answer is queued before the key so the M230 confirmation returns it. The cell is
    // then cleared and the open logic redrawn.
    rig.prompts.queueAnswer(Prompts::Answer::Yes);
    const auto r = rig.input->keyDown(Key::Delete);
    EXPECT_EQ(rig.prompts.texts(), std::vector<std::string>{"M230"});
    EXPECT_TRUE(rig.cellText(2, 1).empty());
    EXPECT_TRUE(r.view.redrawOpenLogic);
}

TEST(InputEvents, EnterCommitsAndEscapeDiscards) {
    InputRig rig(2, 1);
    rig.session.workingCopy.element(0, 0).set("CNA1001010#%I0.0");
    // Enter validates once, copies the working copy into logic 1, resets the tool to 0 and closes
    // the logic, asking for a new layout.
    auto r = rig.input->keyDown(Key::Enter);
    EXPECT_EQ(rig.validations, 1);
    EXPECT_EQ(rig.session.program.logic(1).element(0, 0).text, "CNA1001010#%I0.0");
    EXPECT_EQ(rig.tool, 0);
    EXPECT_FALSE(rig.session.isOpen());
    EXPECT_TRUE(r.view.layout);

    rig.session.AbreLogica(2);
    rig.session.workingCopy.element(0, 0).set("CNF1001010#%I0.1");
    // Escape closes logic 2 without copying, so its cell stays empty in the program.
    r = rig.input->keyDown(Key::Escape);
    EXPECT_FALSE(rig.session.isOpen());
    EXPECT_TRUE(rig.session.program.logic(2).element(0, 0).empty());
    // No logic open: keys go to the scroll bar; F4 switches the page on any page.
    r = rig.input->keyDown(Key::Down);
    EXPECT_TRUE(r.focusScrollBar);
    EXPECT_FALSE(r.consumed);
    // F4 toggles the page even with false as the second argument.
    EXPECT_TRUE(rig.input->keyDown(Key::F4, false).togglePage);
}

TEST(InputEvents, DoubleClickOnAnotherLogicCommitsAndOpensIt) {
    InputRig rig(3, 1);
    rig.session.workingCopy.element(0, 0).set("CNA1001010#%I0.0");
    const auto [x, y] = rig.pointAt(3, 0, 0);
    // A double click on logic 3 first commits the open logic 1. It then opens logic 3, scrolls to
    // it and sets the tool to -2 with key preview on.
    const auto r = rig.input->doubleClick(rig.geometry, x, y);
    EXPECT_EQ(rig.session.openLogic(), 3);
    EXPECT_EQ(rig.session.program.logic(1).element(0, 0).text, "CNA1001010#%I0.0");
    EXPECT_EQ(r.view.scrollTo, 3);
    EXPECT_EQ(rig.tool, -2);
    EXPECT_EQ(r.view.keyPreview, ViewUpdate::KeyPreview::On);
}

TEST(InputEvents, TypedCommandShowsTheMonitorInAnyCaseAndEnterStartsOver) {
    InputRig rig;
    // typeText reports whether any single key press set showMonitor.
    auto typeText = [&](const std::string& s) {
        bool shown = false;
        for (char ch : s) {
            shown = rig.input->keyPress(ch).showMonitor || shown;
        }
        return shown;
    };
    // The phrase matches in either case, but only from the start of the buffer: a carriage return
    // inside it or an extra leading x spoils the match. Each '\r' sent here starts the buffer
    // over.
    EXPECT_TRUE(typeText("zunderak plovige"));
    rig.input->keyPress('\r');
    EXPECT_FALSE(typeText("zunderak\rplovige"));
    rig.input->keyPress('\r');
    EXPECT_FALSE(typeText("xzunderak plovige"));
    rig.input->keyPress('\r');
    EXPECT_TRUE(typeText("ZUNDERAK PLOVIGE"));
    // A long run of typing keeps the buffer small.
    EXPECT_FALSE(typeText(std::string(1000, 'A')));
    // After 1000 presses the buffer holds at most one character more than kComandoMonitor.
    EXPECT_LE(rig.input->typedCommand().size(), kComandoMonitor.size() + 1);
}

// Cell text at (2,1), the key or right button used, and the menu request expected, nullopt for
// none.
struct MenuCase {
    const char* name;
    const char* cell; // text at (2, 1), empty for none
    Key key;          // Key::Other: the right button
    std::optional<MenuRequest> expected;
};

// Failure messages name the case.
void PrintTo(const MenuCase& c, std::ostream* os) {
    *os << c.name;
}

class ContextMenu : public ::testing::TestWithParam<MenuCase> {};

TEST_P(ContextMenu, OpensWithItsHiddenItems) {
    const auto& c = GetParam();
    InputRig rig;
    // An empty name leaves (2,1) empty.
    if (*c.cell != '\0') {
        rig.session.workingCopy.element(2, 1).set(c.cell);
    }
    InputResult r;
    // Key::Other stands for the right button, clicked with the tool at -2; the other keys act on
    // the cursor cell.
    if (c.key == Key::Other) {
        rig.tool = -2;
        r = rig.click(2, 1, MouseButton::Right);
    } else {
        rig.cursor = {2, 1};
        r = rig.input->keyDown(c.key);
    }
    // Each right-button menu lists one hidden item and ends with false, and each function-key menu
    // ends with true. F5 on an empty cell hides its symbol and address items. Neither a move nor
    // an empty cell has a right-button menu.
    EXPECT_EQ(r.menu, c.expected);
}

const std::vector<std::string> kNoHidden;

INSTANTIATE_TEST_SUITE_P(
    Cases, ContextMenu,
    ::testing::Values(
        MenuCase{"Contact", "CNF1001000#%I0.1", Key::Other,
                 MenuRequest{"PopupEntradas", {"miContantoNormalmenteFechado"}, "", false}},
        MenuCase{"Coil", "BOS1001000#%Q0.1", Key::Other,
                 MenuRequest{"PopupSaidas", {"miBobinaSet"}, "", false}},
        MenuCase{"Comparison", "CM51001000#%MB1#2", Key::Other,
                 MenuRequest{"PopupComp", {"MIigual"}, "", false}},
        MenuCase{"MoveHasNoRightButtonMenu", "MBB1001000#1#%MB1", Key::Other, std::nullopt},
        MenuCase{"EmptyCellHasNone", "", Key::Other, std::nullopt},
        MenuCase{
            "F5OnEmptyHidesParameterItems", "", Key::F5,
            MenuRequest{
                "PopupEntradas", {"miAlteraSimboloContato", "miAlterarEnderecoContato"}, "", true}},
        MenuCase{
            "F6OnAContact", "CNA1001000#%I0.1", Key::F6,
            MenuRequest{
                "PopupSaidas", {"miAlterarSimboloSaidas", "miAlterarEnderecoSaidas"}, "", true}},
        MenuCase{"F11OnAMove", "MBB1001000#1#%MB1", Key::F11,
                 MenuRequest{"PopupAvancadas", {}, "", true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputMenus, ContactItemChangesOnlyTheCode) {
    InputRig rig;
    rig.session.workingCopy.element(0, 0).set("CNA1001010#%I0.1");
    rig.last = {0, 0};
    // The contact item swaps only the three-letter code, CNA to CBN; the digits after the code and
    // the operand stay.
    rig.input->menuItem("miContatoporBordaNegativa");
    EXPECT_EQ(rig.cellText(0, 0), "CBN1001010#%I0.1");
}

TEST(InputMenus, ContactItemOnAnEmptyCellPlacesAndAsksForTheOperand) {
    InputRig rig;
    rig.session.workingCopy.element(0, 0).set("CNA1001010#%I0.0");
    rig.last = {3, 2};
    // On the empty cell at the last position (3,2), the item places a new contact with the "% "
    // placeholder and opens its entry.
    rig.input->menuItem("miContatoNormalmenteAberto");
    EXPECT_EQ(rig.cellText(3, 2), "CNA1001000#% ");
    EXPECT_TRUE(rig.input->entry().visible);
}

TEST(InputMenus, CounterUpDownBecomesUpAndLosesItsLastCells) {
    InputRig rig;
    const ElementKind* cud = findElement("CUD");
    // writeElement lays out the up-down counter down column 2 before its first cell gets its text.
    ASSERT_TRUE(writeElement(rig.session.workingCopy, *cud, 2, 0));
    rig.session.workingCopy.element(2, 0).set("CUD1001000#%C1#5");
    // The last position is one of the counter's lower cells, (2,2), yet the item acts on the whole
    // element, starting from its first cell.
    rig.last = {2, 2};
    rig.input->menuItem("miContadorUP");
    EXPECT_EQ(rig.cellText(2, 0), "CUP1001000#%C1#5");
    EXPECT_EQ(rig.cellText(2, 1), "CUP2001000");
    // The up counter uses two cells, so rows 2 and 3 are cleared, and timersChanged counts one
    // change.
    EXPECT_TRUE(rig.cellText(2, 2).empty());
    EXPECT_TRUE(rig.cellText(2, 3).empty());
    EXPECT_EQ(rig.timersChanged, 1);
}

// An element's first-cell text, the menu item applied at (1,1), the first-cell text expected
// afterwards, and whether M470 is shown.
struct RecodeCase {
    const char* name;
    const char* before;
    const char* item;
    const char* after;
    bool message;
};

// Failure messages name the case.
void PrintTo(const RecodeCase& c, std::ostream* os) {
    *os << c.name;
}

class Recode : public ::testing::TestWithParam<RecodeCase> {};

TEST_P(Recode, RevalidatesTheOperands) {
    const auto& c = GetParam();
    InputRig rig;
    const ElementKind* kind = elementOfCell(c.before);
    ASSERT_TRUE(writeElement(rig.session.workingCopy, *kind, 1, 0));
    rig.session.workingCopy.element(1, 0).set(c.before);
    rig.last = {1, 1};
    rig.input->menuItem(c.item);
    EXPECT_EQ(rig.cellText(1, 0), c.after);
    // The second cell takes the new three-letter code followed by 2, for example DVB2 after
    // DVB1001000.
    EXPECT_EQ(rig.cellText(1, 1).substr(0, 4), std::string(c.after).substr(0, 3) + "2");
    EXPECT_EQ(rig.prompts.texts(),
              c.message ? std::vector<std::string>{"M470"} : std::vector<std::string>{});
}

// Moving a word element to a byte code blanks its %MW operands, keeps constants such as 200 and
// shows M470 once. Byte to byte keeps every operand, a word item on a byte element changes
// nothing, and "% " placeholders stay without a message.
INSTANTIATE_TEST_SUITE_P(
    Cases, Recode,
    ::testing::Values(RecodeCase{"WordSumToByteClearsWordOperands", "SMW1001000#%MW1#200#%MW3",
                                 "MISoma_B", "SMB1001000# #200# ", true},
                      RecodeCase{"ByteToByteKeepsThem", "SMB1001000#%MB1#2#%MB3", "MIDivisao_B",
                                 "DVB1001000#%MB1#2#%MB3", false},
                      RecodeCase{"WordItemsDoNothing", "SMB1001000#%MB1#2#%MB3", "MISoma_W",
                                 "SMB1001000#%MB1#2#%MB3", false},
                      RecodeCase{"WordComparisonToByte", "CM71001000#%MW1#%MB2", "MiMenor",
                                 "CM21001000# #%MB2", true},
                      RecodeCase{"PlaceholdersStay", "CMB1001000#% #% ", "Midiferente",
                                 "CM61001000#% #% ", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The answer to the preset prompt, nullopt when cancelled, with the preset expected in field 2 and
// whether M277 is shown.
struct PresetCase {
    const char* name;
    std::optional<std::string> answer;
    const char* preset; // field 2 afterwards
    bool refused;
};

// Failure messages name the case.
void PrintTo(const PresetCase& c, std::ostream* os) {
    *os << c.name;
}

class PresetItem : public ::testing::TestWithParam<PresetCase> {};

TEST_P(PresetItem, AppliesThePresetRule) {
    const auto& c = GetParam();
    InputRig rig;
    rig.session.workingCopy.element(1, 0).set("TON1001000#%T1#100#1#1");
    rig.session.workingCopy.element(1, 1).set("TON2001000");
    rig.last = {1, 0};
    // The answer is queued before the item so the input prompt, defaulting to the current preset
    // 100, returns it.
    rig.prompts.queueInput(c.answer);
    rig.input->menuItem("miPresetTimer");
    ASSERT_EQ(rig.prompts.inputs.size(), 1u);
    EXPECT_EQ(rig.prompts.inputs[0].caption, "Velmora");
    EXPECT_EQ(rig.prompts.inputs[0].prompt, "M396");
    EXPECT_EQ(rig.prompts.inputs[0].defaultValue, "100");
    EXPECT_EQ(cellField(rig.cellText(1, 0), 2).value_or(""), c.preset);
    EXPECT_EQ(rig.prompts.texts(),
              c.refused ? std::vector<std::string>{"M277"} : std::vector<std::string>{});
    // Only an accepted answer reaches timersChanged; a refused or cancelled one leaves preset 100
    // and no change.
    EXPECT_EQ(rig.timersChanged, c.refused || !c.answer ? 0 : 1);
}

// Answers are trimmed, so " 7 " gives 7. 65535 is the highest accepted value, and 65536, letters
// or a '#' bring M277.
INSTANTIATE_TEST_SUITE_P(Cases, PresetItem,
                         ::testing::Values(PresetCase{"Number", "250", "250", false},
                                           PresetCase{"Trimmed", " 7 ", "7", false},
                                           PresetCase{"Highest", "65535", "65535", false},
                                           PresetCase{"TooHigh", "65536", "100", true},
                                           PresetCase{"Letters", "1a", "100", true},
                                           PresetCase{"Hash", "1#2", "100", true},
                                           PresetCase{"Cancelled", std::nullopt, "100", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InputMenus, SymbolEditNamesTheOperandUnlessAnotherHasThatName) {
    InputRig rig;
    rig.session.workingCopy.element(0, 0).set("CNA1001010#%I0.1");
    tables::DefineSimbolo(rig.symbols, "%I0.2", "PARADA");
    rig.last = {0, 0};
    // PARADA already names %I0.2, so "parada" for %I0.1 is upper-cased, found taken and refused
    // with M250, and %I0.1 keeps its address as its symbol.
    rig.prompts.queueInput(std::string("parada"));
    rig.input->menuItem("miAlteraSimboloContato");
    EXPECT_EQ(rig.prompts.inputs[0].prompt, "M404%I0.1");
    EXPECT_EQ(rig.prompts.texts(), std::vector<std::string>{"M250"});
    EXPECT_EQ(tables::SimboloDoEndereco(rig.symbols, "%I0.1"), "%I0.1");

    rig.prompts.queueInput(std::string("partida do motor"));
    // "partida do motor" becomes "PARTIDA D": upper-cased and cut to its first nine characters,
    // with the inner space kept.
    rig.input->menuItem("miAlteraSimboloContato");
    EXPECT_EQ(tables::SimboloDoEndereco(rig.symbols, "%I0.1"), "PARTIDA D");
    // Its own symbol again is no clash.
    rig.prompts.queueInput(std::string("PARTIDA D"));
    rig.input->menuItem("miAlteraSimboloContato");
    // The third prompt offers the current symbol as its default and adds no message.
    EXPECT_EQ(rig.prompts.inputs[2].defaultValue, "PARTIDA D");
    EXPECT_EQ(rig.prompts.texts().size(), 1u);
}

TEST(InputMenus, SymbolEditUsesTheTableRuleAndMarksModified) {
    InputRig rig;
    rig.session.workingCopy.element(0, 0).set("CNA1001010#%I0.1");
    rig.last = {0, 0};
    struct Case {
        const char* typed;
        const char* shown; // empty: accepted
        const char* symbol;
    };
    // M10 and 42 bring M257 and %x brings M258, each leaving the address as the symbol; bomba is
    // accepted and stored upper-cased.
    const Case cases[] = {{"M10", "M257", "%I0.1"},
                          {"%x", "M258", "%I0.1"},
                          {"42", "M257", "%I0.1"},
                          {"bomba", "", "BOMBA"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        rig.prompts.shown.clear();
        rig.prompts.queueInput(std::string(c.typed));
        const InputResult r = rig.input->menuItem("miAlteraSimboloContato");
        EXPECT_EQ(rig.prompts.texts(),
                  *c.shown ? std::vector<std::string>{c.shown} : std::vector<std::string>{});
        EXPECT_EQ(tables::SimboloDoEndereco(rig.symbols, "%I0.1"), c.symbol);
        // modified is set only when a new symbol was accepted.
        EXPECT_EQ(r.view.modified, *c.shown == '\0');
    }
    // The same name again changes nothing.
    rig.prompts.queueInput(std::string("BOMBA"));
    EXPECT_FALSE(rig.input->menuItem("miAlteraSimboloContato").view.modified);
}

TEST(InputMenus, ParameterItemsOpenTheirField) {
    InputRig rig;
    rig.session.workingCopy.element(1, 0).set("SMW1001000#%MW1#%MW2#%MW3");
    rig.session.workingCopy.element(1, 1).set("SMW2001000");
    rig.session.workingCopy.element(1, 2).set("SMW3001000");
    rig.last = {1, 0};
    // miAltOp3 opens field 3 of the element at the last position, (1,0), with the "OPR3:=" mask.
    rig.input->menuItem("miAltOp3");
    ASSERT_TRUE(rig.input->entry().visible);
    EXPECT_EQ(rig.input->entry().field, 3);
    EXPECT_EQ(rig.input->entry().mask.prefix, "OPR3:=");
    // The typed prefix is matched against the mask, and MW7 gets its %.
    rig.type("OPR3:=MW7");
    EXPECT_EQ(rig.cellText(1, 0), "SMW1001000#%MW1#%MW2#%MW7");
    EXPECT_FALSE(rig.input->entry().visible);
}

} // namespace
} // namespace velmora::ladder

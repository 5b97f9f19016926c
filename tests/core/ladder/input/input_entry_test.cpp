/*
 * Exercises the operand entry field of the ladder input controller through the InputRig fixture.
 * Placing or editing an element opens the entry on one field with a mask, and typed text is
 * normalised, checked and written into the cell's '#'-separated fields. After that the entry moves
 * to the next field, closes, or stays open after a refusal. The tests also check what the rig
 * records along the way: prompts shown, timer notifications with before and after text, cursor
 * moves, key preview and the menu state for the last position. Each parameterised suite drives one
 * operand or one cell kind per case.
 */
#include "core/ladder/input/input_support.h"

#include <gtest/gtest.h>

namespace velmora::ladder {
namespace {

using fixtures::InputRig;

TEST(InputEntry, TimerPlacedByClickAsksNumberThenPresetAndTakesItsBaseFromTheMenu) {
    InputRig rig;
    // Placing with tool 9 at column 1, row 0 lays a timer over (1,0) and (1,1) and opens field 1
    // with a two-digit mask behind the fixed "%T". Key preview stays off while the entry is
    // visible.
    const auto placed = rig.place(9, 1, 0);
    EXPECT_TRUE(placed.entryChanged);
    const EntryView& e = rig.input->entry();
    ASSERT_TRUE(e.visible);
    EXPECT_EQ(e.field, 1);
    EXPECT_EQ(e.mask, (EntryMask{"%T", EntryMask::Body::Digits, 2, false}));
    EXPECT_FALSE(rig.input->keyPreview());
    const Rect numberRect = e.rect;

    // The mask leaves blanks where nothing was typed.
    auto r = rig.type("%T5 ");
    // The typed prefix is matched against the mask, so "%T5 " stores only 5. The untouched preset
    // stays as the blank "# #" placeholder, and the entry moves to field 2, one row pitch lower,
    // with the cursor on the timer's second cell (1,1).
    EXPECT_FALSE(r.entryRefused);
    EXPECT_EQ(rig.cellText(1, 0), "TON1001000#%T5# #1#1");
    ASSERT_TRUE(rig.input->entry().visible);
    EXPECT_EQ(rig.input->entry().field, 2);
    EXPECT_EQ(rig.input->entry().mask.prefix, "P:=");
    EXPECT_EQ(rig.input->entry().text, "");
    EXPECT_EQ(rig.input->entry().rect.top, numberRect.top + rig.geometry.rowPitch());
    EXPECT_EQ(rig.cursor, (CellPosition{1, 1}));
    // No timer notification yet: the element is still being filled.
    EXPECT_EQ(rig.timersChanged, 0);

    // Spaces after the "P:=" prefix are dropped, so the stored preset is 150. Finishing the last
    // field closes the entry and turns key preview back on.
    r = rig.type("P:=  150");
    EXPECT_EQ(rig.cellText(1, 0), "TON1001000#%T5#150#1#1");
    // One call for the whole placement: its "before" is the cell before the number went in.
    ASSERT_EQ(rig.timerChanges.size(), 1u);
    // The before text lacks %T5 because it is the cell as placed, before field 1 was written.
    EXPECT_EQ(rig.timerChanges[0].first.find("%T5"), std::string::npos);
    EXPECT_EQ(rig.timerChanges[0].second, "TON1001000#%T5#150#1#1");
    EXPECT_FALSE(rig.input->entry().visible);
    EXPECT_TRUE(r.entryChanged);
    EXPECT_EQ(r.view.keyPreview, ViewUpdate::KeyPreview::On);
    EXPECT_TRUE(rig.input->keyPreview());
    EXPECT_EQ(rig.timersChanged, 1);

    // The menu for the last position is the timer menu, with the TON item hidden and the current
    // base item checked.
    const auto menu = rig.input->menuForLastPosition();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->menu, "PopupMenuTemp");
    EXPECT_EQ(menu->hidden, std::vector<std::string>{"miTON"});
    EXPECT_EQ(menu->checked, "miBase1s");
    // Choosing another base rewrites only field 3 of the first cell, from 1 to 2. The second cell
    // and the earlier fields keep their text, and no prompt is shown during the whole sequence.
    rig.input->menuItem("miBase01s");
    EXPECT_EQ(rig.cellText(1, 0), "TON1001000#%T5#150#2#1");
    EXPECT_EQ(rig.cellText(1, 1), "TON2001000");
    EXPECT_EQ(rig.input->menuForLastPosition()->checked, "miBase01s");
    EXPECT_TRUE(rig.prompts.shown.empty());
}

TEST(InputEntry, CoilUsedElsewhereIsRefusedWith215AndTheFieldStaysForCorrection) {
    InputRig rig(2, 1);
    // Logic 2 of the program already holds a coil on %Q0.0 at (9,0).
    rig.session.program.logic(2).element(9, 0).set("BOB1001000#%Q0.0");
    // The coil placed with tool 5 at column 3 ends up in column 9 of the working copy, and its
    // operand field opens with no mask.
    rig.place(5, 3, 0);
    ASSERT_TRUE(rig.input->entry().visible);
    EXPECT_TRUE(rig.input->entry().mask.unmasked());

    const auto r = rig.type("q0.0");
    // Lower-case "q0.0" is normalised to %Q0.0 and found in use. The error prompt reads M215
    // followed by 2, matching logic 2. The entry stays open and field 1 keeps the "% "
    // placeholder.
    EXPECT_TRUE(r.entryRefused);
    EXPECT_EQ(rig.prompts.texts(), std::vector<std::string>{"M215 2"});
    EXPECT_EQ(rig.prompts.shown[0].kind, Prompts::Kind::Error);
    EXPECT_TRUE(rig.input->entry().visible);
    EXPECT_EQ(rig.cellText(9, 0), "BOB1001000#% ");

    // Surrounding spaces are trimmed before the check, and an address not used elsewhere closes
    // the entry.
    rig.type(" q0.1 ");
    EXPECT_EQ(rig.cellText(9, 0), "BOB1001000#%Q0.1");
    EXPECT_FALSE(rig.input->entry().visible);
}

// One contact operand typed into field 1, together with what the entry must do with it.
struct OperandCase {
    const char* name;
    const char* typed;
    bool accepted;
    const char* stored; // field 1 afterwards
    int boxes;          // boxes shown
};

// Failure messages name the case.
void PrintTo(const OperandCase& c, std::ostream* os) {
    *os << c.name;
}

class ContactOperand : public ::testing::TestWithParam<OperandCase> {};

TEST_P(ContactOperand, IsNormalisedAndChecked) {
    const auto& c = GetParam();
    InputRig rig;
    // %I0.3 gets the symbol PARTIDA so that a typed symbol name can resolve to its address. Tool 1
    // then places the contact at (0,0).
    tables::DefineSimbolo(rig.symbols, "%I0.3", "PARTIDA");
    rig.place(1, 0, 0);
    const auto r = rig.type(c.typed);
    EXPECT_EQ(r.entryRefused, !c.accepted);
    EXPECT_EQ(rig.input->entry().visible, !c.accepted);
    // value_or("?") turns a missing field 1 into a text no case expects, so the comparison fails
    // instead of reading an empty optional.
    EXPECT_EQ(cellField(rig.cellText(0, 0), 1).value_or("?"), c.stored);
    EXPECT_EQ(static_cast<int>(rig.prompts.shown.size()), c.boxes);
}

// Addresses are upper-cased and get a leading % when it is missing, and symbol names resolve to
// their address. Unknown words and out-of-range addresses are refused silently, while a '#', the
// byte 0xE9 or a control character is refused with one prompt box. Every refusal leaves the "% "
// placeholder in field 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContactOperand,
    ::testing::Values(OperandCase{"WithoutPercent", "I0.1", true, "%I0.1", 0},
                      OperandCase{"WithPercent", "%i0.2", true, "%I0.2", 0},
                      OperandCase{"Symbol", "partida", true, "%I0.3", 0},
                      OperandCase{"UnknownWordIsRefused", "MOTOR", false, "% ", 0},
                      OperandCase{"OutOfRange", "I9.9", false, "% ", 0},
                      OperandCase{"HashIsRefusedWithAMessage", "%I0.1#1", false, "% ", 1},
                      OperandCase{"AccentIsRefusedWithAMessage", "%I0.\xE9", false, "% ", 1},
                      OperandCase{"ControlCharacterIsRefused", "%I0.\x01", false, "% ", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputEntry, RefusedCharactersInFreeTextFieldsShowTheirMessage) {
    InputRig rig;
    rig.place(28, 0, 0); // OPR
    ASSERT_TRUE(rig.input->entry().visible);
    // A '#' in the free-text field of OPR is refused with M469, and the field keeps its blank
    // placeholder.
    rig.type("%M1 = 1 # 2");
    EXPECT_EQ(rig.prompts.texts(), std::vector<std::string>{"M469"});
    EXPECT_EQ(rig.cellText(0, 0), "OPR1001010# ");
    // Accepted free text is upper-cased but keeps its inner spaces: "%m1 = 1" is stored as "%M1 =
    // 1".
    rig.type("%m1 = 1");
    EXPECT_EQ(rig.cellText(0, 0), "OPR1001010#%M1 = 1");
}

TEST(InputEntry, EscapeDuringPresetEntryCancelsAndLeavesThePlaceholder) {
    InputRig rig;
    rig.place(9, 1, 0);
    // A bare 7 with no "%T" prefix still fills the number and advances to field 2.
    rig.type("7");
    ASSERT_EQ(rig.input->entry().field, 2);
    const auto r = rig.input->entryEscape();
    EXPECT_TRUE(r.entryChanged);
    EXPECT_FALSE(rig.input->entry().visible);
    EXPECT_EQ(r.view.keyPreview, ViewUpdate::KeyPreview::On);
    // Escape clears the rig's placing flag as well as closing the entry.
    EXPECT_FALSE(rig.placing);
    // Nothing was written into any field, the cursor's cell included.
    EXPECT_EQ(rig.cellText(1, 0), "TON1001000#%T7# #1#1");
    EXPECT_EQ(rig.cellText(1, 1), "TON2001000");
}

TEST(InputEntry, EscapeKeepsTheValueAnExistingFieldHad) {
    InputRig rig;
    rig.session.workingCopy.element(0, 0).set("CNA1001010#%I0.4");
    rig.cursor = {0, 0};
    // Editing an existing field fills the entry with that field's current text. Escape writes
    // nothing back, so the cell is unchanged.
    rig.input->editAtCursor();
    ASSERT_TRUE(rig.input->entry().visible);
    EXPECT_EQ(rig.input->entry().text, "%I0.4");
    rig.input->entryEscape();
    EXPECT_EQ(rig.cellText(0, 0), "CNA1001010#%I0.4");
}

TEST(InputEntry, CursorMovesOneRowDownButNotBeyondTheLastRow) {
    InputRig rig;
    rig.session.workingCopy.element(0, 7).set("CNA1001010#% ");
    rig.cursor = {0, 7};
    rig.input->editAtCursor();
    // Row 7 is the last row, so after the commit the cursor stays at (0,7) instead of moving one
    // row down.
    rig.type("I0.0");
    EXPECT_EQ(rig.cellText(0, 7), "CNA1001010#%I0.0");
    EXPECT_EQ(rig.cursor, (CellPosition{0, 7}));
}

// One element kind written at (2,1), the cell of it under the cursor, and the field, mask prefix
// and text the entry must open with.
struct EditCase {
    const char* name;
    const char* first; // first cell text at (2, 1)
    int part;          // the part under the cursor
    int field;
    const char* prefix;
    const char* text;
};

// Failure messages name the case.
void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.name;
}

class ParameterEditing : public ::testing::TestWithParam<EditCase> {};

TEST_P(ParameterEditing, OpensTheFieldOfTheCellUnderTheCursor) {
    const auto& c = GetParam();
    InputRig rig;
    const ElementKind* kind = elementOfCell(c.first);
    ASSERT_NE(kind, nullptr);
    ASSERT_TRUE(writeElement(rig.session.workingCopy, *kind, 2, 1));
    rig.session.workingCopy.element(2, 1).set(c.first);
    // part counts the element's cells from 1. Horizontal elements extend to the right and vertical
    // ones downwards, so part 2 of a timer puts the cursor at (2,2).
    rig.cursor = kind->shape == Shape::Horizontal ? CellPosition{2 + c.part - 1, 1}
                                                  : CellPosition{2, 1 + c.part - 1};
    rig.input->editAtCursor();
    const EntryView& e = rig.input->entry();
    ASSERT_TRUE(e.visible);
    EXPECT_EQ(e.field, c.field);
    EXPECT_EQ(e.mask.prefix, c.prefix);
    EXPECT_EQ(e.text, c.text);
    // Whichever cell is hit, the entry's origin is the element's first cell.
    EXPECT_EQ(e.origin, (CellPosition{2, 1}));
    EXPECT_FALSE(rig.placing);
}

// A "% " placeholder opens as "%" and a blank preset as empty text. The mask prefix is cut off the
// text, so timer number 12 shows as "12" under "%T". The jump's second cell still opens field 1,
// the only field its text has.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ParameterEditing,
    ::testing::Values(EditCase{"Contact", "CNA1001000#%I0.1", 1, 1, "", "%I0.1"},
                      EditCase{"ContactPlaceholder", "CNA1001000#% ", 1, 1, "", "%"},
                      EditCase{"TimerNumber", "TON1001000#%T12#100#1#1", 1, 1, "%T", "12"},
                      EditCase{"TimerPreset", "TON1001000#%T12#100#1#1", 2, 2, "P:=", "100"},
                      EditCase{"CounterNumber", "CUP1001000#%C3# ", 1, 1, "%C", "3"},
                      EditCase{"CounterPresetBlank", "CUP1001000#%C3# ", 2, 2, "P:=", ""},
                      EditCase{"FastCounter", "CRP1001000#%CR1#10", 1, 1, "%CR", "1"},
                      EditCase{"ComparisonSecond", "CM71001000#%MW1#10", 2, 2, "OPR2:=", "10"},
                      EditCase{"MoveFirst", "MWW1001000#%MW1#%MW2", 1, 1, "OPR1:=", "%MW1"},
                      EditCase{"ArithmeticThird", "SMW1001000#%MW1#%MW2#%MW3", 3, 3,
                               "OPR3:=", "%MW3"},
                      EditCase{"JumpSecondCell", "JMP1001000#4", 2, 1, "", "4"},
                      EditCase{"Call", "CAL1001000#SUB1", 1, 1, "", "SUB1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputEntry, DoubleClickOnTheTimersSecondCellEditsOnlyThePreset) {
    InputRig rig;
    rig.session.workingCopy.element(3, 0).set("TON1001000#%T2#10#1#1");
    rig.session.workingCopy.element(3, 1).set("TON2001000");
    // The rig starts in placing mode, so the double click must clear that as well as open the
    // field.
    rig.placing = true;
    const auto [x, y] = rig.pointAt(1, 3, 1);
    rig.input->mouseDown(rig.geometry, MouseButton::Left, x, y);
    // (3,1) is the timer's second cell, so the double click opens its preset, field 2, and not the
    // number.
    rig.input->doubleClick(rig.geometry, x, y);
    ASSERT_TRUE(rig.input->entry().visible);
    EXPECT_FALSE(rig.placing);
    EXPECT_EQ(rig.input->entry().field, 2);
    EXPECT_EQ(rig.input->entry().text, "10");
    // The trailing space after 2500 is trimmed before the value is stored.
    rig.type("P:=2500 ");
    EXPECT_EQ(rig.cellText(3, 0), "TON1001000#%T2#2500#1#1");
    EXPECT_FALSE(rig.input->entry().visible);
    EXPECT_EQ(rig.timersChanged, 1);
    // The tables follow with the text before the entry and after it.
    ASSERT_EQ(rig.timerChanges.size(), 1u);
    EXPECT_EQ(rig.timerChanges[0].first, "TON1001000#%T2#10#1#1");
    EXPECT_EQ(rig.timerChanges[0].second, "TON1001000#%T2#2500#1#1");
}

TEST(InputEntry, AnEntryLeftBeforeItsLastFieldStillTellsTheTables) {
    // Each way of leaving the entry after the number but before the preset runs once, with a fresh
    // rig.
    for (const bool escape : {true, false}) {
        InputRig rig;
        rig.place(9, 1, 0);
        rig.type("%T6 ");
        ASSERT_TRUE(rig.input->entry().visible);
        EXPECT_TRUE(rig.timerChanges.empty());
        if (escape) {
            rig.input->entryEscape();
        } else {
            // A press on another cell, (5,3) of logic 1, closes the entry just as escape does.
            const auto [x, y] = rig.pointAt(1, 5, 3);
            rig.input->mouseDown(rig.geometry, MouseButton::Left, x, y);
        }
        ASSERT_EQ(rig.timerChanges.size(), 1u) << escape;
        // The notification's after text is the cell as it now stands, holding %T6.
        EXPECT_EQ(rig.timerChanges[0].second, rig.cellText(1, 0)) << escape;
        EXPECT_NE(rig.timerChanges[0].second.find("#%T6#"), std::string::npos) << escape;
        // Nothing more when the entry is already gone.
        rig.input->entryEscape();
        EXPECT_EQ(rig.timerChanges.size(), 1u) << escape;
    }
}

TEST(InputEntry, PresetOverTheLimitIsRefused) {
    InputRig rig;
    rig.place(31, 1, 0);
    rig.type("4");
    // With tool 31 a counter is placed and 4 fills its number. 65536 is one past the limit, so the
    // entry stays open; 65535 is accepted and stored as typed.
    rig.type("P:=65536");
    EXPECT_TRUE(rig.input->entry().visible);
    rig.type("P:=65535");
    EXPECT_EQ(rig.cellText(1, 0), "CUP1001000#%C4#65535");
}

TEST(InputEntry, ArithmeticAsksForThreeOperandsWithTheResultPromptLast) {
    InputRig rig;
    tables::DefineSimbolo(rig.symbols, "%MW9", "TOTAL");
    rig.place(50, 1, 0);
    EXPECT_EQ(rig.input->entry().mask.prefix, "OPR1:=");
    // Word operands get their % from the entry, a constant such as 100 is stored as typed, and
    // under the RES prompt the symbol "total" resolves to %MW9.
    rig.type("OPR1:=MW1");
    EXPECT_EQ(rig.input->entry().mask.prefix, "OPR2:=");
    rig.type("OPR2:=100");
    EXPECT_EQ(rig.input->entry().mask.prefix, "RES:=");
    rig.type("RES:=total");
    EXPECT_EQ(rig.cellText(1, 0), "SMW1001000#%MW1#100#%MW9");
    EXPECT_FALSE(rig.input->entry().visible);
}

TEST(InputEntry, PidAsksItsNumberThenOpensTheDialog) {
    InputRig rig;
    std::string seen;
    CellPosition seenAt{-1, -1};
    InputHooks hooks;
    // The rig's own hooks stay; only the dialog is added through a second controller.
    hooks.click = rig.clickHook;
    // The dialog hook records the first cell's text and position and returns TrocaCampo(text, 2,
    // "5"). The cell's field 2 then ends up as 5.
    hooks.pidDialog = [&](const std::string& text, CellPosition at) -> std::optional<std::string> {
        seen = text;
        seenAt = at;
        return TrocaCampo(text, 2, "5");
    };
    // The second controller is built from the rig's session, cursor, tool and prompt state, so
    // rig.cellText sees what this controller writes.
    InputController input({rig.session, rig.cursor, rig.last, rig.tool, rig.placing, rig.symbols,
                           rig.operands, rig.prompts, rig.language, [](TLogica&) { return true; }},
                          hooks);
    input.setGeometry(rig.geometry);
    // Tool 42 places the PID element; the press at logic 1, column 2, row 0 opens its number entry
    // with the "%PID" mask.
    rig.tool = 42;
    const auto [x, y] = rig.pointAt(1, 2, 0);
    input.mouseDown(rig.geometry, MouseButton::Left, x, y);
    ASSERT_TRUE(input.entry().visible);
    EXPECT_EQ(input.entry().mask.prefix, "%PID");
    // entryEnter submits the whole text in one call. Committing the number hands over to the
    // dialog and closes the entry.
    input.entryEnter("%PID1");
    EXPECT_FALSE(input.entry().visible);
    EXPECT_EQ(cellField(seen, 1).value_or(""), "%PID1");
    EXPECT_EQ(seenAt, (CellPosition{2, 0})); // the element's first cell
    EXPECT_EQ(cellField(rig.cellText(2, 0), 2).value_or(""), "5");
}

} // namespace
} // namespace velmora::ladder

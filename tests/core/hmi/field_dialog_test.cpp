// The field dialog: its opening state, its events and what OK writes into the field.
#include "core/hmi/field_dialog.h"

#include "dialog_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velmora::hmi {
namespace {

using Strings = std::vector<std::string>;
using ladder::OperandDisplay;

// One navigation page numbered 1 in a fresh program, with the symbol table and operand limits
// taken from the shared dialog fixtures.
struct Page {
    tprog_ihm p;
    tgrupo* group = appendGroup(p, GroupList::Navigation, "N");
    tpagina* page = appendPage(p, *group, 1, "P");
    tables::SymbolTable symbols = test::symbols();
    OperandLimits limits = test::projectLimits();

    // Length, format and address default to zero and empty, so a call with only kind, row and
    // column makes a new, unconfigured field.
    tcampo& field(std::uint8_t kind, int row, int column, int length = 0, const char* formato = "",
                  const char* endereco = "") {
        tcampo* f = appendField(p, *page);
        f->TIPO = kind;
        // INICIO packs the cell as row times 16 plus column, e.g. row 1 column 12 gives 28.
        f->INICIO = row * 16 + column;
        f->TAMANHO = length;
        f->setFormato(formato);
        f->setEndereco(endereco);
        return *f;
    }
    // The display mode decides whether the dialog shows the field's address or its symbol.
    FieldDialog open(const tcampo& f, OperandDisplay display = OperandDisplay::Endereco) {
        return FieldDialog(*page, f, display, symbols, limits);
    }
};

// Position of an item in the dialog's format list, or the list size when absent; used as the index
// for formatChanged.
int indexOf(const FieldDialog& d, std::string_view item) {
    const auto& f = d.state().formats;
    return static_cast<int>(std::find(f.begin(), f.end(), item) - f.begin());
}

// ---- Free width and format lists ----

struct WidthCase {
    const char* name;
    std::uint8_t kind;
    int column;
    int length;
    int coveredColumn; // another field of length 1 there; -1: none
    // What freeWidth must return and the exact format list the dialog must then offer.
    int width;
    Strings formats;
};

class FieldFormatsTest : public ::testing::TestWithParam<WidthCase> {};

TEST_P(FieldFormatsTest, OffersWhatFitsTheFreeCells) {
    const WidthCase& c = GetParam();
    SCOPED_TRACE(c.name);
    Page x;
    // Beyond -1 for no covering field, -2 fills all of row 0 instead, which must leave row 1's
    // width untouched.
    if (c.coveredColumn >= 0) {
        x.field(kFieldView, 1, c.coveredColumn, 1, "#", "%MW1");
    }
    if (c.coveredColumn == -2) { // the row above is full: it must not count
        x.field(kFieldView, 0, 0, 16, "################", "%MW1");
    }
    const tcampo& f = x.field(c.kind, 1, c.column, c.length);
    // The width runs from the field's column to the next occupied cell or the row's end: column 12
    // with column 14 covered gives 2, column 13 with nothing after it gives 3.
    EXPECT_EQ(freeWidth(*x.page, f), c.width);
    EXPECT_EQ(x.open(f).state().formats, c.formats);
}

// Number formats grow with the width: 2 cells give # and ##, 3 add #.# and ###. Strings get the
// clock and date items at 8 cells but not at 3, the selector case gets none at 9, and the bargraph
// case offers only its 16-character format.
const WidthCase kWidths[] = {
    {"a new edit field at column 12, column 14 covered", kFieldEdit, 12, 0, 14, 2, {"#", "##"}},
    {"a new view field at column 13: the row ends",
     kFieldView,
     13,
     0,
     -1,
     3,
     {"#", "##", "#.#", "###"}},
    {"a field on a covered cell", kFieldEdit, 5, 0, 5, 0, {}},
    {"an existing field keeps at least its own length",
     kFieldEdit,
     0,
     4,
     4,
     4,
     {"#", "##", "#.#", "###", "##.#", "#.##", "####"}},
    {"another row's fields do not count", kFieldSelector, 14, 0, -2, 2, {"01-S", "02-SS"}},
    {"a string field with 8 cells gets the clock and the date",
     kFieldString,
     8,
     0,
     -1,
     8,
     {"01-S", "02-SS", "03-SSS", "04-SSSS", "05-SSSSS", "06-SSSSSS", "07-SSSSSSS", "08-SSSSSSSS",
      "HH:MM:SS", "DD/MM/AA"}},
    {"a string field with 3 cells gets no clock",
     kFieldString,
     13,
     0,
     -1,
     3,
     {"01-S", "02-SS", "03-SSS"}},
    {"a selector never gets the clock",
     kFieldSelector,
     7,
     0,
     -1,
     9,
     {"01-S", "02-SS", "03-SSS", "04-SSSS", "05-SSSSS", "06-SSSSSS", "07-SSSSSSS", "08-SSSSSSSS",
      "09-SSSSSSSSS"}},
    {"a bargraph has its one format", kFieldBargraph, 0, 0, -1, 16, {"################"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, FieldFormatsTest, ::testing::ValuesIn(kWidths));

TEST(FieldFormats, AWholeFreeRowOffersEveryNumberFormat) {
    // A whole row gives an edit field 15 number formats and a string field 18 items, the first 16
    // being letter formats, so index 15 is the 16-letter one.
    EXPECT_EQ(fieldFormats(kFieldEdit, 16).size(), 15u);
    EXPECT_EQ(fieldFormats(kFieldString, 16).size(), 18u);
    EXPECT_EQ(fieldFormats(kFieldString, 16)[15], "16-SSSSSSSSSSSSSSSS");
}

TEST(FieldFormats, LetterFormatsMapToTheirItems) {
    // A letter format maps to an item prefixed with its two-digit length and a dash; other formats
    // map to themselves, and formatOfItem reverses the mapping.
    EXPECT_EQ(formatItem("SSS"), "03-SSS");
    EXPECT_EQ(formatItem("SSSSSSSSSSSS"), "12-SSSSSSSSSSSS");
    EXPECT_EQ(formatItem("##.#"), "##.#");
    EXPECT_EQ(formatOfItem("03-SSS"), "SSS");
    EXPECT_EQ(formatOfItem("HH:MM:SS"), "HH:MM:SS");
}

// ---- Opening ----

TEST(FieldDialogOpen, AnExistingSelectorShowsItsFormatTextsAndOperand) {
    Page x;
    tcampo& f = x.field(kFieldSelector, 2, 3, 3, "SSS", "%MW8");
    // S holds the selector's texts, which the dialog shows as its grid rows.
    f.S = {"LIG", "DES"};
    const FieldDialog d = x.open(f);
    EXPECT_EQ(d.state().address, "%MW8");
    EXPECT_EQ(d.state().formats[static_cast<std::size_t>(d.state().selectedFormat)], "03-SSS");
    EXPECT_EQ(d.state().texts, (Strings{"LIG", "DES"}));
    EXPECT_TRUE(d.state().addressEnabled);
    EXPECT_TRUE(d.state().okEnabled());
}

TEST(FieldDialogOpen, TheSymbolModesShowTheSymbolAndANewModeShowsTheAddress) {
    Page x;
    const tcampo& f = x.field(kFieldEdit, 0, 0, 2, "##", "%MW8");
    // The symbol modes show the name the fixture table gives %MW8; Endereco and None show the
    // stored address.
    EXPECT_EQ(x.open(f, OperandDisplay::Simbolo).state().address, "VELOC");
    EXPECT_EQ(x.open(f, OperandDisplay::SimboloEndereco).state().address, "VELOC");
    EXPECT_EQ(x.open(f, OperandDisplay::Endereco).state().address, "%MW8");
    EXPECT_EQ(x.open(f, OperandDisplay::None).state().address, "%MW8");
}

TEST(FieldDialogOpen, ANewFieldHasNoFormatAndOneEmptyTextRow) {
    Page x;
    const FieldDialog d = x.open(x.field(kFieldString, 0, 0));
    // A new field selects no format, -1, which keeps OK disabled; the maximum starts at 65535.
    EXPECT_EQ(d.state().selectedFormat, -1);
    EXPECT_FALSE(d.state().okEnabled());
    EXPECT_EQ(d.state().texts, (Strings{""}));
    EXPECT_EQ(d.state().valMax, 65535);
}

TEST(FieldDialogOpen, AClockFieldOpensWithoutOperand) {
    Page x;
    tcampo& f = x.field(kFieldString, 0, 0, 8, "HH:MM:SS", "%MW1");
    const FieldDialog d = x.open(f);
    // The HH:MM:SS format disables address and texts, and the stored %MW1 is not shown.
    EXPECT_FALSE(d.state().addressEnabled);
    EXPECT_EQ(d.state().address, "");
    EXPECT_FALSE(d.state().textsEnabled);
}

TEST(FieldDialogOpen, ABargraphHasItsFormatSelectedAndFixed) {
    Page x;
    const FieldDialog d = x.open(x.field(kFieldBargraph, 3, 0));
    // The bargraph's single format is preselected and locked, so OK is enabled from the start.
    EXPECT_EQ(d.state().selectedFormat, 0);
    EXPECT_FALSE(d.state().formatEnabled);
    EXPECT_TRUE(d.state().okEnabled());
}

// ---- The maximum's bound (byte classes) and the minimum's (the maximum) ----

struct BoundCase {
    const char* typed;
    std::uint8_t kind;
    int bound;
};

class FieldMaximumTest : public ::testing::TestWithParam<BoundCase> {};

TEST_P(FieldMaximumTest, LeavingTheAddressBoundsTheMaximum) {
    const BoundCase& c = GetParam();
    SCOPED_TRACE(c.typed);
    Page x;
    FieldDialog d = x.open(x.field(c.kind, 0, 0));
    // Limits are set before the address so leaving it can pull both down: 60000 and 1000 become
    // 255 for a byte class and stay as they are for 65535.
    d.maximumChanged(60000);
    d.minimumChanged(1000);
    d.addressTyped(c.typed);
    d.addressLeft();
    EXPECT_EQ(d.state().valMaxBound, c.bound);
    EXPECT_EQ(d.state().valMax, std::min(60000, c.bound));
    EXPECT_EQ(d.state().valMin, std::min(1000, c.bound));
    // Once bounded, a larger maximum is clamped to the bound instead of kept.
    d.maximumChanged(70000);
    EXPECT_EQ(d.state().valMax, c.bound);
}

// The 255 bound holds for lower-case input and for BYTE3 as well; the other classes here bound at
// 65535.
const BoundCase kBounds[] = {
    {"%MB10", kFieldEdit, 255},      {"mb10", kFieldEdit, 255},       {"%MBRR4", kFieldEdit, 255},
    {"%MBRE4", kFieldBargraph, 255}, {"%SB9", kFieldBargraph, 255},   {"BYTE3", kFieldEdit, 255},
    {"%MW10", kFieldEdit, 65535},    {"%ML1", kFieldBargraph, 65535}, {"%M1", kFieldEdit, 65535},
};

INSTANTIATE_TEST_SUITE_P(Cases, FieldMaximumTest, ::testing::ValuesIn(kBounds));

TEST(FieldDialogLimits, AByteFieldFromAFileOpensWithItsBound) {
    Page x;
    tcampo& f = x.field(kFieldEdit, 0, 0, 3, "###", "%MBRR2");
    // The stored 1000 and 300 exceed the byte bound, so opening the dialog already clamps both to
    // 255.
    f.VALMAX = 1000;
    f.VALMIN = 300;
    const FieldDialog d = x.open(f);
    EXPECT_EQ(d.state().valMaxBound, 255);
    EXPECT_EQ(d.state().valMax, 255);
    EXPECT_EQ(d.state().valMin, 255);
}

TEST(FieldDialogLimits, TheMinimumNeverPassesTheMaximum) {
    Page x;
    FieldDialog d = x.open(x.field(kFieldEdit, 0, 0));
    // A minimum above the maximum is clamped to it, and lowering the maximum below the minimum
    // pulls the minimum down too: 80 then a maximum of 50 leaves both at 50.
    d.maximumChanged(100);
    d.minimumChanged(150);
    EXPECT_EQ(d.state().valMin, 100);
    d.minimumChanged(80);
    d.maximumChanged(50);
    EXPECT_EQ(d.state().valMax, 50);
    EXPECT_EQ(d.state().valMin, 50);
}

TEST(FieldDialogAddress, LeavingPutsThePercentBeforeAnOperandOnly) {
    Page x;
    FieldDialog d = x.open(x.field(kFieldEdit, 0, 0));
    // Typing upper-cases at once; the percent sign is added only on leaving and only to text that
    // reads as an operand, so VELOC stays bare.
    d.addressTyped("mw4");
    EXPECT_EQ(d.state().address, "MW4");
    d.addressLeft();
    EXPECT_EQ(d.state().address, "%MW4");
    d.addressTyped("veloc");
    d.addressLeft();
    EXPECT_EQ(d.state().address, "VELOC");
}

TEST(FieldDialogAddress, AClockFormatEmptiesTheAddressAndOtherFormatsEnableIt) {
    Page x;
    FieldDialog d = x.open(x.field(kFieldString, 0, 0));
    d.addressTyped("%MW1");
    // Picking the clock item clears the typed address; index 2 is a letter format, which enables
    // address and texts again.
    d.formatChanged(indexOf(d, "HH:MM:SS"));
    EXPECT_EQ(d.state().address, "");
    EXPECT_FALSE(d.state().addressEnabled);
    EXPECT_FALSE(d.state().textsEnabled);
    d.formatChanged(2);
    EXPECT_TRUE(d.state().addressEnabled);
    EXPECT_TRUE(d.state().textsEnabled);
}

// ---- Texts grid ----

TEST(FieldDialogTexts, ALongTextIsCutAndATextThatCannotBeStoredIsRefused) {
    Page x;
    FieldDialog d = x.open(x.field(kFieldSelector, 0, 0));
    // Seventeen characters are cut to sixteen with message 272; a semicolon or a tab is refused
    // with 612 and the row keeps its previous text.
    TextTyped t = d.textTyped(0, "ABCDEFGHIJKLMNOPQ");
    EXPECT_EQ(t.message, 272);
    EXPECT_EQ(t.text, "ABCDEFGHIJKLMNOP");
    t = d.textTyped(0, "A;B");
    EXPECT_EQ(t.message, 612);
    EXPECT_EQ(t.text, "ABCDEFGHIJKLMNOP");
    t = d.textTyped(0, "A\tB");
    EXPECT_EQ(t.message, 612);
    t = d.textTyped(0, "LIGADO");
    EXPECT_EQ(t.message, 0);
    EXPECT_EQ(d.state().texts, (Strings{"LIGADO"}));
}

TEST(FieldDialogTexts, RowsAreAddedDeletedAndBoundedAt301) {
    Page x;
    FieldDialog d = x.open(x.field(kFieldSelector, 0, 0));
    // Down on the last row appends an empty row and returns 0; on any other row it adds nothing.
    EXPECT_EQ(d.downOnRow(0), 0);
    EXPECT_EQ(d.state().texts.size(), 2u);
    EXPECT_EQ(d.downOnRow(0), 0); // not the last row
    EXPECT_EQ(d.state().texts.size(), 2u);
    (void)d.textTyped(0, "A");
    (void)d.textTyped(1, "B");
    // Deleting the only row leaves one empty row, so the grid is never empty.
    d.deleteRow(0);
    EXPECT_EQ(d.state().texts, (Strings{"B"}));
    d.deleteRow(0);
    EXPECT_EQ(d.state().texts, (Strings{""}));
    // Fills the grid to 301 rows; a 302nd, by insert or by down on the last row, returns 613 and
    // the size stays 301.
    while (d.state().texts.size() < 301) {
        ASSERT_EQ(d.insertRow(), 0);
    }
    EXPECT_EQ(d.insertRow(), 613);
    EXPECT_EQ(d.downOnRow(300), 613);
    EXPECT_EQ(d.state().texts.size(), 301u);
}

TEST(FieldDialogTexts, LeavingTheGridDropsAStringFieldsEmptyRowsAtTheEnd) {
    Page x;
    FieldDialog s = x.open(x.field(kFieldString, 0, 0));
    FieldDialog sel = x.open(x.field(kFieldSelector, 1, 0));
    // Each dialog ends with rows "", "X", "", "" before leaving the grid.
    for (FieldDialog* d : {&s, &sel}) {
        (void)d->insertRow();
        (void)d->insertRow();
        (void)d->textTyped(1, "X");
        (void)d->insertRow();
        d->textsLeft();
    }
    // The string field drops only the trailing empty rows while the selector keeps all four; a
    // string grid of nothing but empty rows still keeps one.
    EXPECT_EQ(s.state().texts, (Strings{"", "X"}));
    EXPECT_EQ(sel.state().texts, (Strings{"", "X", "", ""}));
    FieldDialog empty = x.open(x.field(kFieldString, 2, 0));
    (void)empty.insertRow();
    empty.textsLeft();
    EXPECT_EQ(empty.state().texts, (Strings{""}));
}

// ---- OK ----

struct OkCase {
    const char* name;
    std::uint8_t kind;
    const char* typed;    // nullptr: left as shown
    int format;           // index in the list
    int message;          // 0: written
    const char* endereco; // written
};

class FieldDialogOkTest : public ::testing::TestWithParam<OkCase> {};

TEST_P(FieldDialogOkTest, WritesAcceptedOperandsOnly) {
    const OkCase& c = GetParam();
    SCOPED_TRACE(c.name);
    Page x;
    tcampo& f = x.field(c.kind, 0, 0, 0, "", "%MW3");
    // The field holds %MW3 and opens in Simbolo mode, so the nullptr case submits the symbol the
    // table shows for %MW3.
    FieldDialog d = x.open(f, OperandDisplay::Simbolo);
    if (c.typed != nullptr) {
        d.addressTyped(c.typed);
        d.addressLeft();
    }
    d.formatChanged(c.format);
    EXPECT_EQ(d.ok(f), c.message);
    // A refused OK must leave ENDERECO at its old %MW3.
    EXPECT_EQ(f.ENDERECO, c.message == 0 ? c.endereco : "%MW3");
}

// A timer's value passes for a view field but not an edit field; VELOC is written as its address
// %MW8, and typing m10 still writes %MW3. An empty address returns 457 and no chosen format 614.
const OkCase kOkCases[] = {
    {"a view field on a timer's value", kFieldView, "%T3.V", 0, 0, "%T3.V"},
    {"an edit field on a timer's value", kFieldEdit, "%T3.V", 0, 268, ""},
    {"an operand typed without %", kFieldEdit, "ml2", 1, 0, "%ML2"},
    {"a symbol", kFieldEdit, "VELOC", 1, 0, "%MW8"},
    {"no address", kFieldEdit, "", 0, 457, ""},
    {"an unknown name", kFieldEdit, "NADA", 0, 268, ""},
    {"a bit of a word", kFieldView, "%MW10.3", 0, 268, ""},
    {"a symbol spelled like an operand, left as shown", kFieldEdit, nullptr, 0, 0, "%MW3"},
    {"the symbol retyped in lower case is still the field's operand", kFieldEdit, "m10", 0, 0,
     "%MW3"},
    {"no format chosen", kFieldEdit, "%MW1", -1, 614, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, FieldDialogOkTest, ::testing::ValuesIn(kOkCases));

TEST(FieldDialogOk, AnEditFieldGetsFormatLengthAndLimits) {
    Page x;
    tcampo& f = x.field(kFieldEdit, 1, 4);
    FieldDialog d = x.open(f);
    d.addressTyped("%MB10");
    d.addressLeft();
    // In a whole row's list index 4 is ##.#, so TAMANHO is written as 4; the 900 maximum is cut to
    // 255 by the %MB10 byte bound.
    d.formatChanged(4); // ##.#
    d.maximumChanged(900);
    d.minimumChanged(7);
    ASSERT_EQ(d.ok(f), 0);
    EXPECT_EQ(f.ENDERECO, "%MB10");
    EXPECT_EQ(f.FORMATO, "##.#");
    EXPECT_EQ(f.TAMANHO, 4);
    EXPECT_EQ(f.VALMAX, 255);
    EXPECT_EQ(f.VALMIN, 7);
}

TEST(FieldDialogOk, AViewFieldKeepsItsLimits) {
    Page x;
    tcampo& f = x.field(kFieldView, 0, 0);
    f.VALMAX = 40;
    f.VALMIN = 20;
    FieldDialog d = x.open(f);
    d.addressTyped("%MW1");
    d.formatChanged(0);
    // OK writes no limits for a view field, so the maximum changed here is dropped.
    d.maximumChanged(10);
    ASSERT_EQ(d.ok(f), 0);
    EXPECT_EQ(f.VALMAX, 40);
    EXPECT_EQ(f.VALMIN, 20);
}

TEST(FieldDialogOk, ASelectorStoresItsLetterFormatAndTexts) {
    Page x;
    tcampo& f = x.field(kFieldSelector, 0, 0);
    FieldDialog d = x.open(f);
    d.addressTyped("%MB2");
    // Row 1 is never typed; OK stores its empty text as a single space.
    d.formatChanged(2); // 03-SSS
    (void)d.textTyped(0, "LIG");
    (void)d.insertRow();
    (void)d.insertRow();
    (void)d.textTyped(2, "DES");
    ASSERT_EQ(d.ok(f), 0);
    EXPECT_EQ(f.FORMATO, "SSS");
    EXPECT_EQ(f.TAMANHO, 3);
    EXPECT_EQ(f.S, (Strings{"LIG", " ", "DES"}));
}

TEST(FieldDialogOk, AClockStringFieldKeepsNoOperandAndNoTexts) {
    Page x;
    tcampo& f = x.field(kFieldString, 0, 0, 0, "", "%MW1");
    f.S = {"OLD"};
    FieldDialog d = x.open(f);
    // With the clock item OK clears the operand and the old texts and sets TAMANHO to 8.
    d.formatChanged(indexOf(d, "HH:MM:SS"));
    ASSERT_EQ(d.ok(f), 0);
    EXPECT_EQ(f.ENDERECO, "");
    EXPECT_EQ(f.FORMATO, "HH:MM:SS");
    EXPECT_EQ(f.TAMANHO, 8);
    EXPECT_TRUE(f.S.empty());
}

TEST(FieldDialogOk, ARefusalKeepsTheAddressAsTyped) {
    Page x;
    tcampo& f = x.field(kFieldEdit, 0, 0);
    FieldDialog d = x.open(f);
    d.addressTyped("%T3.V");
    d.formatChanged(0);
    // A refusal leaves the typed text in the dialog and does not write the format into the field.
    EXPECT_EQ(d.ok(f), 268);
    EXPECT_EQ(d.state().address, "%T3.V");
    EXPECT_EQ(f.FORMATO, "");
}

TEST(FieldDialogCancel, RemovesANewFieldAndKeepsAnExistingOne) {
    Page x;
    tcampo& kept = x.field(kFieldEdit, 0, 0, 1, "#", "%MW1");
    tcampo& added = x.field(kFieldEdit, 1, 0);
    // The second argument marks a just-added field; only then is it removed from the page, after
    // which the kept field sits at fields index 1 with a user field count of 1.
    cancelFieldDialog(kept, false);
    EXPECT_EQ(x.page->userFieldCount(), 2u);
    cancelFieldDialog(added, true);
    ASSERT_EQ(x.page->userFieldCount(), 1u);
    EXPECT_EQ(x.page->fields[1].get(), &kept);
}

} // namespace
} // namespace velmora::hmi

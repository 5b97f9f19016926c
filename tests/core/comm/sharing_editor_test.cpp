// The sharing table window's rules: what a cell takes, the two tool buttons, leaving the grid,
// undo, and which operations change the table (every change marks the project modified).
#include "core/comm/sharing_editor.h"

#include "core/lang/language.h"
#include "core/lang/language_file.h"
#include "core/lang/message_args.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

namespace velmora::comm {
namespace {

// kA fills all six cells with valid values, while kB leaves columns 3 and 5 empty, so the tests
// have both a full row and a partly empty one.
const SharingRow kA = {"Read holding register", "1", "0010", "0020", "0005", "0001"};
const SharingRow kB = {"Force single coil", "3", "0001", "", "0002", ""};

// Loads the shipped language file so that message texts compare equal to what the editor shows. A
// failed load is reported, but the test goes on with whatever table was loaded.
Language shippedLanguage() {
    Language language;
    EXPECT_TRUE(
        CarregaIdiomas(std::string(VELMORA_DATA_DIR) + "/ConfigIdiomas.txt", language.table));
    return language;
}

TEST(SharingEditor, WhatEachColumnTakes) {
    struct Case {
        int column;
        const char* typed;
        std::optional<std::string> stored;
    };
    // Column 0 takes only exact function names, so case and a trailing blank both matter. Column 1
    // takes a decimal from 0 to 255, trimmed and stored without leading zeros ("007" becomes "7").
    // Columns 2 to 5 take up to four hex digits, trimmed and uppercased (" 1a " becomes "1A"). An
    // empty text is accepted in every column, and column 6 does not exist.
    const Case cases[] = {
        {0, "Read coil status", "Read coil status"},
        {0, "Preset single register", "Preset single register"},
        {0, "Force multiple coil", "Force multiple coil"}, // from a file, kept
        {0, "", ""},
        {0, "read coil status", {}},
        {0, "Read coil status ", {}},
        {0, "Write", {}},
        {1, "0", "0"},
        {1, "255", "255"},
        {1, " 17 ", "17"},
        {1, "007", "7"},
        {1, "", ""},
        {1, "256", {}},
        {1, "-5", {}},
        {1, "x", {}},
        {2, "00fe", "00FE"},
        {2, "ab", "AB"},
        {3, "FFFF", "FFFF"},
        {4, " 1a ", "1A"},
        {5, "", ""},
        {2, "1ABCD", {}},
        {3, "1G", {}},
        {4, "0x1", {}},
        {5, "-1", {}},
        {6, "1", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + ":" + c.typed);
        // An empty optional means the column refuses the text; otherwise the value is the
        // normalised text that would be stored.
        EXPECT_EQ(sharingCellValue(c.column, c.typed), c.stored);
    }
}

TEST(SharingEditor, CommitStoresOrRefusesWithTheColumnsMessage) {
    SharingTable t;
    t.rows = {kA};
    SharingTableEditor e(t);
    struct Case {
        int column;
        const char* typed;
        int refusal; // 0: accepted
        bool changed;
        const char* cell;
    };
    // The cases run in order on the same editor, so each one sees the cell the one before it left.
    // Repeating an identical commit is accepted but reported unchanged, and a refused commit
    // leaves the earlier value in place.
    const Case cases[] = {
        {0, "Read coil status", 0, true, "Read coil status"},
        {0, "Read coil status", 0, false, "Read coil status"},
        {0, "nothing", msg::kSharingFunctionRefused, false, "Read coil status"},
        {1, "300", msg::kSharingStationRefused, false, "1"},
        {1, "", 0, true, ""}, // emptying a cell is a change too
        {2, "00fe", 0, true, "00FE"},
        {3, "12345", msg::kSharingAddressRefused, false, "0020"},
        {5, "", 0, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + ":" + c.typed);
        const auto r = e.commit(0, c.column, c.typed);
        EXPECT_EQ(r.accepted, c.refusal == 0);
        // Each column has its own refusal message: the function column, the station column, and
        // one address message shared by columns 2 to 5.
        EXPECT_EQ(r.refusal.message, c.refusal);
        EXPECT_EQ(r.changed, c.changed);
        EXPECT_EQ(e.cell(0, c.column), c.cell);
        if (c.refusal != 0) {
            // The refusal carries the text exactly as typed as its only argument.
            EXPECT_EQ(splitArguments(r.refusal.arguments), std::vector<std::string>{c.typed});
        }
    }
    // Out of the table: nothing.
    EXPECT_FALSE(e.commit(1, 0, "Read coil status").accepted);
    EXPECT_FALSE(e.commit(0, -1, "").accepted);
}

TEST(SharingEditor, UndoRestoresTheNewestEditsAndStructureEmptiesTheList) {
    SharingTable t;
    t.rows = {kA};
    SharingTableEditor e(t);
    e.commit(0, 1, "9");
    e.commit(0, 2, "abc");
    // Undo works newest first: undoing the column 2 edit leaves the earlier "9" in column 1. The
    // second undo returns the row to kA, and a third has nothing left to undo.
    auto u = e.undo();
    ASSERT_TRUE(u);
    EXPECT_EQ(u->column, 2);
    EXPECT_EQ(t.rows[0], (SharingRow{kA[0], "9", "0010", "0020", "0005", "0001"}));
    ASSERT_TRUE(e.undo());
    EXPECT_EQ(t.rows[0], kA);
    EXPECT_FALSE(e.undo());

    e.commit(0, 1, "9");
    // Appending a row clears the undo list, so the "9" can no longer be undone and stays in the
    // cell.
    e.appendRow();
    EXPECT_FALSE(e.undo());
    EXPECT_EQ(t.rows[0][1], "9");
}

TEST(SharingEditor, ToolButtonOneAppendsAnEmptyRow) {
    SharingTable t;
    t.rows = {kA};
    SharingTableEditor e(t);
    EXPECT_TRUE(e.appendRow());
    ASSERT_EQ(e.rowCount(), 2);
    EXPECT_TRUE(sharingRowEmpty(t.rows[1]));
    // The appended row is wholly empty, so it is no entry, and the entry count stays at one.
    EXPECT_EQ(NumeroEntradasCompartilhamento(t), 1);
}

TEST(SharingEditor, ToolButtonTwoAsksAndDeletesTheRowLastClicked) {
    const Language language = shippedLanguage();
    struct Case {
        const char* name;
        std::vector<SharingRow> rows;
        std::optional<int> click;
        std::optional<Prompts::Answer> answer; // nothing: no question expected
        bool changed;
        std::vector<SharingRow> after;
    };
    // With no row clicked, nothing is asked and nothing changes. Deleting the only row empties it
    // instead of removing it, and an already empty only row is reported as no change.
    const std::vector<Case> cases = {
        {"no row clicked", {kA, kB}, {}, {}, false, {kA, kB}},
        {"No keeps it", {kA, kB}, 0, Prompts::Answer::No, false, {kA, kB}},
        {"Yes deletes the first", {kA, kB}, 0, Prompts::Answer::Yes, true, {kB}},
        {"Yes deletes the last", {kA, kB}, 1, Prompts::Answer::Yes, true, {kA}},
        {"the only row is emptied", {kA}, 0, Prompts::Answer::Yes, true, {SharingRow{}}},
        {"an empty only row stays", {SharingRow{}}, 0, Prompts::Answer::Yes, false, {SharingRow{}}},
        {"an empty row in the middle goes", {kA, {}, kB}, 1, Prompts::Answer::Yes, true, {kA, kB}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SharingTable t;
        t.rows = c.rows;
        SharingTableEditor e(t);
        test::ScriptedPrompts prompts;
        // An answer is queued only for the cases that expect the question, and unexpectedQuestions
        // is checked to stay at zero.
        if (c.answer) {
            prompts.queueAnswer(*c.answer);
        }
        if (c.click) {
            e.click(*c.click);
        }
        EXPECT_EQ(e.deleteClicked(prompts, language), c.changed);
        EXPECT_EQ(t.rows, c.after);
        EXPECT_EQ(prompts.unexpectedQuestions, 0);
        if (c.answer) {
            ASSERT_EQ(prompts.shown.size(), 1u);
            EXPECT_EQ(prompts.shown[0].text, language.text(kMsgSharingDeleteRow));
            EXPECT_EQ(prompts.shown[0].buttons, Prompts::Buttons::YesNo);
        } else {
            EXPECT_TRUE(prompts.shown.empty());
        }
    }
}

TEST(SharingEditor, LeavingTheGridDropsOnlyAWhollyEmptyLastRow) {
    const SharingRow onlyColumnFive = {"", "", "", "", "", "0005"};
    struct Case {
        const char* name;
        std::vector<SharingRow> rows;
        bool changed;
        std::vector<SharingRow> after;
    };
    // Only the last row is dropped, and only when all six cells are empty; one call drops one row.
    // A value in any cell keeps the row, and an empty middle row is never dropped.
    const std::vector<Case> cases = {
        {"empty last row goes", {kA, {}}, true, {kA}},
        {"one at a time", {kA, {}, {}}, true, {kA, {}}},
        {"a value in column 5 is kept", {kA, onlyColumnFive}, false, {kA, onlyColumnFive}},
        {"the only row stays", {SharingRow{}}, false, {SharingRow{}}},
        {"an empty middle row stays", {kA, {}, kB}, false, {kA, {}, kB}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SharingTable t;
        t.rows = c.rows;
        SharingTableEditor e(t);
        // Clicking first lets the check below show that leaving the grid forgets the clicked row.
        e.click(0);
        EXPECT_EQ(e.leaveGrid(), c.changed);
        EXPECT_EQ(t.rows, c.after);
        EXPECT_FALSE(e.clicked()); // the clicked row is forgotten
    }
}

TEST(SharingEditor, AFileWithoutRowsOpensAsOneEmptyRow) {
    SharingTable t;
    t.rows.clear();
    // A table with no rows is shown as one empty row. Reading a cell outside the table gives an
    // empty text, and a click past the shown row is not recorded.
    SharingTableEditor e(t);
    EXPECT_EQ(e.rowCount(), 1);
    EXPECT_EQ(e.cell(0, 0), "");
    EXPECT_EQ(e.cell(5, 9), "");
    e.click(3); // beyond the table: not a click on a row
    EXPECT_FALSE(e.clicked());
}

} // namespace
} // namespace velmora::comm

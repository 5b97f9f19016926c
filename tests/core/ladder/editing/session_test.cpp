/*
 * Tests how EditorSession moves edits between its working copy and the stored program. The paths
 * covered are opening a logic, committing it with the compile button, Enter or a double click on
 * another logic, and dropping it with Escape. Edits touch only workingCopy until a commit path
 * runs the supplied validator. On acceptance, the copy is written into program and the logic is
 * closed, or another logic is opened. Each path returns a ViewUpdate whose flags tell the view
 * what to redo, and a default ViewUpdate means nothing happened.
 */
#include "core/ladder/editing/editor_session.h"
#include "core/ladder/model/catalogue.h"
#include "core/ladder/model/cell.h"
#include "core/ladder/test_language.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

namespace velmora::ladder {
namespace {

using KeyPreview = ViewUpdate::KeyPreview;

const std::string kContact = "CNA1001010#%I0.0";

// A validator that records its calls and answers as told.
struct FakeValidator {
    bool accept = true;
    int calls = 0;
    LogicValidator fn() {
        // The returned function captures this object, so the FakeValidator must outlive every call
        // made through it.
        return [this](TLogica&) {
            ++calls;
            return accept;
        };
    }
};

// A session with `n` logics, each holding a contact, and logic `open` open (0: none).
EditorSession sessionOf(int n, int open = 0) {
    EditorSession s;
    setLogicCount(s.program, n);
    for (int i = 1; i <= n; ++i) {
        // Each logic's contact sits in storage column 1 of row 0, so every logic starts with one
        // used row. The title L plus its number tells logics apart after renumbering.
        s.program.logic(i).cell(1, 0).set(kContact);
        s.program.logic(i).setTitle("L" + std::to_string(i));
    }
    if (open != 0) {
        s.AbreLogica(open);
    }
    return s;
}

void putJump(TLogica& logic, int row, const std::string& target) {
    // A jump takes two cells of the given row. Only the first carries the target logic number, as
    // its field.
    logic.cell(3, row).set("JMP1001000#" + target);
    logic.cell(5, row).set("JMP2001000");
}

TEST(Session, StartsWithOneEmptyLogicAndNoneOpen) {
    EditorSession s;
    EXPECT_EQ(s.program.count(), 1);
    // A working copy number of -1 goes with isOpen being false.
    EXPECT_EQ(s.workingCopy.number, -1);
    EXPECT_FALSE(s.isOpen());
    // Only logic 1 exists, so opening logic 2 fails.
    EXPECT_FALSE(s.AbreLogica(2));
    EXPECT_TRUE(s.AbreLogica(1));
    EXPECT_EQ(s.openLogic(), 1);
}

TEST(Session, EditsChangeOnlyTheWorkingCopyUntilCommitted) {
    EditorSession s = sessionOf(2, 2);
    s.workingCopy.cell(3, 0).set("CRT1001000");
    EXPECT_TRUE(s.program.logic(2).cell(3, 0).empty());
    EXPECT_EQ(s.workingCopy.number, 2);
}

// --- The compile button ---

TEST(ConfirmaLogica, RejectedKeepsTheLogicOpenAndTheProgramUnchanged) {
    EditorSession s = sessionOf(2, 1);
    s.workingCopy.cell(3, 0).set("CRT1001000");
    FakeValidator v{false};
    // A refused commit returns a default ViewUpdate. Unlike a refused Enter, it does not even
    // report the edit as modified.
    EXPECT_EQ(s.ConfirmaLogica(v.fn()), ViewUpdate{});
    EXPECT_EQ(v.calls, 1);
    EXPECT_EQ(s.openLogic(), 1);
    EXPECT_TRUE(s.program.logic(1).cell(3, 0).empty());
}

TEST(ConfirmaLogica, AcceptedStoresClosesAndMarksModified) {
    EditorSession s = sessionOf(2, 1);
    s.workingCopy.cell(3, 0).set("CRT1001000");
    FakeValidator v;
    const ViewUpdate u = s.ConfirmaLogica(v.fn());
    EXPECT_TRUE(u.modified);
    EXPECT_TRUE(u.layout);
    EXPECT_EQ(u.keyPreview, KeyPreview::Off);
    EXPECT_FALSE(s.isOpen());
    EXPECT_EQ(s.program.logic(1).cell(3, 0).text, "CRT1001000");
    EXPECT_EQ(s.program.logic(1).number, 1);
}

TEST(ConfirmaLogica, UnchangedLogicDoesNotMarkModified) {
    EditorSession s = sessionOf(2, 1);
    FakeValidator v;
    const ViewUpdate u = s.ConfirmaLogica(v.fn());
    // The copy still equals the stored logic, so the logic closes without being marked modified.
    EXPECT_FALSE(u.modified);
    EXPECT_FALSE(s.isOpen());
}

TEST(ConfirmaLogica, NothingOpenDoesNothing) {
    EditorSession s = sessionOf(2);
    FakeValidator v;
    EXPECT_EQ(s.ConfirmaLogica(v.fn()), ViewUpdate{});
    // With no logic open, the validator is never consulted.
    EXPECT_EQ(v.calls, 0);
}

// --- Enter ---

TEST(Enter, EmptyLogicIsRemovedAndLaterJumpsFollow) {
    EditorSession s = sessionOf(4, 2);
    putJump(s.program.logic(4), 1, "4");
    putJump(s.program.logic(1), 1, "2");
    s.workingCopy = NovaLogica(); // the user emptied logic 2
    s.workingCopy.number = 2;
    velmora::test::ScriptedPrompts prompts;
    FakeValidator v;
    const ViewUpdate u = s.confirmByEnter(v.fn(), prompts);
    // An emptied logic among others is removed without validation, and the logics after it move
    // down by one.
    EXPECT_EQ(v.calls, 0);
    EXPECT_TRUE(u.modified);
    EXPECT_TRUE(u.layout);
    EXPECT_EQ(u.keyPreview, KeyPreview::Off);
    EXPECT_FALSE(s.isOpen());
    ASSERT_EQ(s.program.count(), 3);
    EXPECT_EQ(s.program.logic(2).title, "L3");
    // Logic 4's jump to itself becomes a jump to 3 after the shift. Logic 1's jump to the removed
    // logic 2 loses its target, which is left as a single space.
    EXPECT_EQ(s.program.logic(3).cell(3, 1).text, "JMP1001000#3");
    EXPECT_EQ(s.program.logic(1).cell(3, 1).text, "JMP1001000# ");
}

TEST(Enter, EmptySingleLogicIsValidatedAndStored) {
    EditorSession s;
    s.AbreLogica(1);
    velmora::test::ScriptedPrompts prompts;
    FakeValidator v{false}; // the validator refuses an empty logic
    const ViewUpdate u = s.confirmByEnter(v.fn(), prompts);
    // When the empty logic is the only one, it is not removed but validated like any other, and
    // the refusal keeps it open.
    EXPECT_EQ(v.calls, 1);
    EXPECT_EQ(s.program.count(), 1);
    EXPECT_EQ(s.openLogic(), 1);
    EXPECT_FALSE(u.layout);
}

TEST(Enter, OnTheLastLogicAppendsAndOpensANewOne) {
    EditorSession s = sessionOf(2, 2);
    s.workingCopy.cell(3, 0).set("CRT1001000");
    velmora::test::ScriptedPrompts prompts;
    FakeValidator v;
    const ViewUpdate u = s.confirmByEnter(v.fn(), prompts);
    EXPECT_TRUE(u.modified);
    EXPECT_TRUE(u.layout);
    // Enter on the last logic stores it, then appends logic 3 and opens it empty, with the cursor
    // sent home.
    EXPECT_EQ(u.scrollToTop, 2);
    EXPECT_TRUE(u.cursorHome);
    ASSERT_EQ(s.program.count(), 3);
    EXPECT_EQ(s.program.logic(2).cell(3, 0).text, "CRT1001000");
    EXPECT_EQ(s.program.logic(3).number, 3);
    EXPECT_EQ(s.openLogic(), 3);
    EXPECT_EQ(LinhasUsadas(s.workingCopy), 0);
}

TEST(Enter, OnAMiddleLogicStoresAndCloses) {
    EditorSession s = sessionOf(3, 2);
    velmora::test::ScriptedPrompts prompts;
    FakeValidator v;
    const ViewUpdate u = s.confirmByEnter(v.fn(), prompts);
    EXPECT_FALSE(u.modified); // nothing was edited
    EXPECT_EQ(u.keyPreview, KeyPreview::Off);
    EXPECT_EQ(s.program.count(), 3);
    // A middle logic closes on Enter instead of opening the next one.
    EXPECT_FALSE(s.isOpen());
}

TEST(Enter, RejectedStillReportsTheEditButStoresNothing) {
    EditorSession s = sessionOf(3, 3);
    s.workingCopy.cell(3, 0).set("CRT1001000");
    velmora::test::ScriptedPrompts prompts;
    FakeValidator v{false};
    const ViewUpdate u = s.confirmByEnter(v.fn(), prompts);
    // A refused Enter still reports the edit as modified, yet it stores nothing, redoes no layout
    // and leaves the logic open.
    EXPECT_TRUE(u.modified);
    EXPECT_FALSE(u.layout);
    EXPECT_EQ(s.openLogic(), 3);
    EXPECT_EQ(s.program.count(), 3);
    EXPECT_TRUE(s.program.logic(3).cell(3, 0).empty());
}

TEST(Enter, AtTheLogicLimitStoresClosesAndSaysSo) {
    EditorSession s = sessionOf(kMaxLogics, kMaxLogics);
    s.workingCopy.cell(3, 0).set("CRT1001000");
    velmora::test::ScriptedPrompts prompts;
    FakeValidator v;
    const ViewUpdate u = s.confirmByEnter(v.fn(), prompts);
    EXPECT_TRUE(u.modified);
    // At kMaxLogics no logic can be appended, so Enter stores and closes the last one and shows
    // one error box instead of opening a new logic.
    EXPECT_EQ(s.program.count(), kMaxLogics);
    EXPECT_FALSE(s.isOpen());
    EXPECT_EQ(s.program.logic(kMaxLogics).cell(3, 0).text, "CRT1001000");
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].kind, Prompts::Kind::Error);
    EXPECT_EQ(prompts.shown[0].text, kTextoLimiteLogicas);
}

// --- Double click on another logic ---

TEST(DoubleClick, RejectedKeepsTheOpenLogic) {
    EditorSession s = sessionOf(3, 1);
    s.workingCopy.cell(3, 0).set("CRT1001000");
    FakeValidator v{false};
    // The refusal keeps logic 1 open, leaves the stored logic unchanged and returns a default
    // ViewUpdate.
    EXPECT_EQ(s.openByDoubleClick(3, v.fn()), ViewUpdate{});
    EXPECT_EQ(s.openLogic(), 1);
    EXPECT_TRUE(s.program.logic(1).cell(3, 0).empty());
}

TEST(DoubleClick, CommitsThenOpensTheOtherAndMarksModified) {
    EditorSession s = sessionOf(3, 1);
    s.workingCopy.cell(3, 0).set("CRT1001000");
    FakeValidator v;
    const ViewUpdate u = s.openByDoubleClick(3, v.fn());
    EXPECT_TRUE(u.modified);
    EXPECT_TRUE(u.layout);
    // The other logic opens only after the open one was validated and stored, and scrollTo equals
    // the number of the newly opened logic.
    EXPECT_EQ(u.scrollTo, 3);
    EXPECT_EQ(s.openLogic(), 3);
    EXPECT_EQ(s.workingCopy.title, "L3");
    EXPECT_EQ(s.program.logic(1).cell(3, 0).text, "CRT1001000");
}

TEST(DoubleClick, EmptyWorkingCopyIsStoredWithoutValidation) {
    EditorSession s = sessionOf(3, 2);
    // Clearing the only contact leaves the working copy empty.
    s.workingCopy.cell(1, 0).clear();
    FakeValidator v{false};
    const ViewUpdate u = s.openByDoubleClick(1, v.fn());
    // An empty copy bypasses the refusing validator and is stored as an empty logic in its place.
    EXPECT_EQ(v.calls, 0);
    EXPECT_TRUE(u.modified);
    EXPECT_EQ(s.program.count(), 3); // not removed, unlike Enter
    EXPECT_EQ(LinhasUsadas(s.program.logic(2)), 0);
    EXPECT_EQ(s.openLogic(), 1);
}

TEST(DoubleClick, WithNothingOpenJustOpens) {
    EditorSession s = sessionOf(3);
    FakeValidator v;
    const ViewUpdate u = s.openByDoubleClick(2, v.fn());
    EXPECT_EQ(v.calls, 0);
    EXPECT_FALSE(u.modified);
    EXPECT_EQ(s.openLogic(), 2);
    // Double-clicking the logic already open, or a number past the three logics, returns a default
    // ViewUpdate.
    EXPECT_EQ(s.openByDoubleClick(2, v.fn()), ViewUpdate{}); // the open logic itself
    EXPECT_EQ(s.openByDoubleClick(9, v.fn()), ViewUpdate{});
}

// --- Escape ---

TEST(Escape, DropsTheEdits) {
    EditorSession s = sessionOf(2, 2);
    s.workingCopy.cell(3, 0).set("CRT1001000");
    // Escape runs no validator. It drops the working copy and leaves the stored logic with its old
    // cells, so modified stays false.
    const ViewUpdate u = s.DescartaLogica();
    EXPECT_FALSE(u.modified);
    EXPECT_TRUE(u.layout);
    EXPECT_EQ(u.keyPreview, KeyPreview::Off);
    EXPECT_FALSE(s.isOpen());
    EXPECT_TRUE(s.program.logic(2).cell(3, 0).empty());
}

} // namespace
} // namespace velmora::ladder

namespace velmora::ladder {
namespace {

TEST(Session, MissingValidatorStoresNothing) {
    EditorSession s;
    setLogicCount(s.program, 2);
    s.AbreLogica(2);
    s.workingCopy.cell(3, 0).set("CRT1001000");
    velmora::test::ScriptedPrompts prompts;
    // With an empty LogicValidator, ConfirmaLogica and openByDoubleClick return a default
    // ViewUpdate. None of the three paths writes logic 2 or closes it, and the result of
    // confirmByEnter is not checked.
    EXPECT_EQ(s.ConfirmaLogica(LogicValidator{}), ViewUpdate{});
    s.confirmByEnter(LogicValidator{}, prompts);
    EXPECT_EQ(s.openByDoubleClick(1, LogicValidator{}), ViewUpdate{});
    EXPECT_EQ(s.openLogic(), 2);
    EXPECT_TRUE(s.program.logic(2).cell(3, 0).empty());
}

} // namespace
} // namespace velmora::ladder

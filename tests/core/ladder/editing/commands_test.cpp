/*
 * Tests the logic-level editor commands: insert a logic by button or by menu, delete one, go to
 * one, and edit a title. Each test builds an EditorSession of numbered logics and uses a
 * ScriptedPrompts double, which records each input box and message box and hands back queued typed
 * text and answers. After one command runs, the test checks the returned ViewUpdate, the program's
 * logic count, the open logic and the message keys shown. The parameterised suites go through the
 * typed-value edge cases. Every refusal is expected to return an empty ViewUpdate and leave the
 * program as it was.
 */
#include "core/ladder/editing/logic_commands.h"
#include "core/ladder/test_language.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

namespace velmora::ladder {
namespace {

using Answer = Prompts::Answer;
using Kind = Prompts::Kind;
using velmora::test::ScriptedPrompts;

// Cell text put into every logic that sessionOf builds, so each stored logic has content; it is
// only ever compared as a whole string.
const std::string kContact = "CNA1001010#%I0.0";

// Builds n logics numbered from 1, each with kContact at cell (1, 0) and the title "L" plus its
// number, so tests can tell logics apart after renumbering (deleting 2 of 4 leaves "L3" at 2). A
// non-zero open is passed to AbreLogica, which makes that logic the open one.
EditorSession sessionOf(int n, int open = 0) {
    EditorSession s;
    setLogicCount(s.program, n);
    for (int i = 1; i <= n; ++i) {
        s.program.logic(i).cell(1, 0).set(kContact);
        s.program.logic(i).setTitle("L" + std::to_string(i));
    }
    if (open != 0) {
        s.AbreLogica(open);
    }
    return s;
}

// Fixture for every test here; prompts starts with nothing queued, so a command that asks for
// input or an answer gets none unless the test queues it.
class Commands : public ::testing::Test {
protected:
    Language language = fixtures::testLanguage();
    ScriptedPrompts prompts;
};

// --- Insert by button ---

TEST_F(Commands, ButtonInsertAppendsOpensAndMarksModified) {
    EditorSession s = sessionOf(3);
    const ViewUpdate u = insertLogicByButton(s, prompts, language);
    EXPECT_TRUE(u.modified);
    EXPECT_TRUE(u.layout);
    // Three logics plus one appended gives 4, and the view is asked to scroll there.
    EXPECT_EQ(u.scrollTo, 4);
    EXPECT_EQ(s.program.count(), 4);
    EXPECT_EQ(s.openLogic(), 4);
    // The button path asks nothing and shows nothing.
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(Commands, ButtonInsertStoresAnOpenLogicFirst) {
    EditorSession s = sessionOf(2, 1);
    // Logic 1 is open and this edit exists only in its working copy; finding it in stored logic 1
    // afterwards shows the insert commits the open logic before appending at 3.
    s.workingCopy.cell(3, 0).set("CRT1001000");
    insertLogicByButton(s, prompts, language);
    EXPECT_EQ(s.program.logic(1).cell(3, 0).text, "CRT1001000");
    EXPECT_EQ(s.openLogic(), 3);
}

TEST_F(Commands, ButtonInsertRefusedAtTheLogicLimit) {
    // A full program is refused with a single M466 box, and the count stays at kMaxLogics.
    EditorSession s = sessionOf(kMaxLogics);
    const ViewUpdate u = insertLogicByButton(s, prompts, language);
    EXPECT_EQ(u, ViewUpdate{});
    EXPECT_EQ(s.program.count(), kMaxLogics);
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"M466"});
}

// --- Insert by menu ---

struct MenuInsertCase {
    const char* name;
    // std::nullopt stands for the input box being cancelled.
    std::optional<std::string> typed;
    // Logics in the program before the command.
    int count;
    int insertedAt;                      // 0: nothing inserted
    std::vector<std::string> shownTexts; // boxes shown after the prompt
};

// Failure messages name the case.
void PrintTo(const MenuInsertCase& c, std::ostream* os) {
    *os << c.name;
}
// Inherits the fixture, so each case gets fresh prompts with nothing recorded.
class MenuInsert : public Commands, public ::testing::WithParamInterface<MenuInsertCase> {};
TEST_P(MenuInsert, InsertsWhereTypedOrRefuses) {
    const auto& c = GetParam();
    EditorSession s = sessionOf(c.count);
    prompts.queueInput(c.typed);
    const ViewUpdate u = insertLogicByMenu(s, prompts, language);
    // Exactly one input box, with caption M26, prompt M444 and the current count as its default
    // (e.g. "3" for three logics).
    ASSERT_EQ(prompts.inputs.size(), 1u);
    EXPECT_EQ(prompts.inputs[0].caption, "M26");
    EXPECT_EQ(prompts.inputs[0].prompt, "M444");
    EXPECT_EQ(prompts.inputs[0].defaultValue, std::to_string(c.count));
    EXPECT_EQ(prompts.texts(), c.shownTexts);
    // A refused or cancelled insert must not open any logic either.
    if (c.insertedAt == 0) {
        EXPECT_EQ(u, ViewUpdate{});
        EXPECT_EQ(s.program.count(), c.count);
        EXPECT_FALSE(s.isOpen());
        return;
    }
    EXPECT_TRUE(u.modified); // the menu insert marks the project modified, as the button does
    EXPECT_EQ(u.scrollTo, c.insertedAt);
    EXPECT_EQ(u.keyPreview, ViewUpdate::KeyPreview::On);
    EXPECT_EQ(s.program.count(), c.count + 1);
    EXPECT_EQ(s.openLogic(), c.insertedAt);
    // The new logic is blank: LinhasUsadas gives 0 for it, while every logic from sessionOf holds
    // kContact.
    EXPECT_EQ(LinhasUsadas(s.program.logic(c.insertedAt)), 0);
}
// "7" into three logics is not refused but appends at 4; zero, negative, trailing letters and
// empty text show M277; at kMaxLogics the number is still asked for before M466 is shown.
INSTANTIATE_TEST_SUITE_P(Cases, MenuInsert,
                         ::testing::Values(MenuInsertCase{"AtTwo", "2", 3, 2, {}},
                                           MenuInsertCase{"BeyondAppends", "7", 3, 4, {}},
                                           MenuInsertCase{"Cancelled", std::nullopt, 3, 0, {}},
                                           MenuInsertCase{"Zero", "0", 3, 0, {"M277"}},
                                           MenuInsertCase{"Negative", "-1", 3, 0, {"M277"}},
                                           MenuInsertCase{"Letters", "2a", 3, 0, {"M277"}},
                                           MenuInsertCase{"Empty", "", 3, 0, {"M277"}},
                                           MenuInsertCase{"AtLimit", "5", kMaxLogics, 0, {"M466"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// With a logic open, the menu insert refuses before any input box, showing one Information box
// M225.
TEST_F(Commands, MenuInsertWithALogicOpenRefusesWith225) {
    EditorSession s = sessionOf(2, 1);
    EXPECT_EQ(insertLogicByMenu(s, prompts, language), ViewUpdate{});
    EXPECT_TRUE(prompts.inputs.empty());
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].kind, Kind::Information);
    EXPECT_EQ(prompts.shown[0].text, "M225");
}

// Worked case: inserting at 2 moves logic 5 to 6; its jump to 2 becomes #3, while its jump to 1,
// before the insertion point, stays #1.
TEST_F(Commands, MenuInsertRenumbersJumps) {
    EditorSession s = sessionOf(5);
    s.program.logic(5).cell(3, 1).set("JMP1001000#2");
    s.program.logic(5).cell(3, 2).set("JMP1001000#1");
    prompts.queueInput("2");
    insertLogicByMenu(s, prompts, language);
    EXPECT_EQ(s.program.logic(6).cell(3, 1).text, "JMP1001000#3");
    EXPECT_EQ(s.program.logic(6).cell(3, 2).text, "JMP1001000#1");
}

// --- Delete ---

struct DeleteCase {
    const char* name;
    std::optional<std::string> typed;
    std::optional<Answer> confirmation; // queued answer to the confirmation, if one is asked
    // Whether the logic count drops from 4 to 3.
    bool removed;
    bool modified;
    std::vector<std::string> shownTexts;
};

// Failure messages name the case.
void PrintTo(const DeleteCase& c, std::ostream* os) {
    *os << c.name;
}
class Delete : public Commands, public ::testing::WithParamInterface<DeleteCase> {};
TEST_P(Delete, RemovesAfterConfirmationOrRefuses) {
    const auto& c = GetParam();
    // Logic 4 jumps to 2 and 3, so deleting 2 shows how jumps to the removed logic and to later
    // ones are rewritten.
    EditorSession s = sessionOf(4);
    s.program.logic(4).cell(3, 1).set("JMP1001000#2");
    s.program.logic(4).cell(3, 2).set("JMP1001000#3");
    prompts.queueInput(c.typed);
    if (c.confirmation) {
        prompts.queueAnswer(*c.confirmation);
    }
    const ViewUpdate u = deleteLogic(s, prompts, language);
    ASSERT_EQ(prompts.inputs.size(), 1u);
    EXPECT_EQ(prompts.inputs[0].caption, "M398");
    EXPECT_EQ(prompts.inputs[0].prompt, "M399");
    EXPECT_EQ(prompts.inputs[0].defaultValue, "4");
    EXPECT_EQ(prompts.texts(), c.shownTexts);
    // Counts confirmations asked with no queued answer; it must stay 0, so only the Yes and No
    // cases may ask.
    EXPECT_EQ(prompts.unexpectedQuestions, 0);
    EXPECT_EQ(u.modified, c.modified);
    // Only an actual removal asks for a new layout; answering No or being refused leaves modified
    // false too.
    EXPECT_EQ(u.layout, c.removed);
    if (c.removed) {
        ASSERT_EQ(s.program.count(), 3);
        // Old logic 3 ("L3") now sits at 2 and old logic 4 at 3; its jump to the deleted 2 becomes
        // "# " and its jump to 3 becomes #2.
        EXPECT_EQ(s.program.logic(2).title, "L3");
        EXPECT_EQ(s.program.logic(3).cell(3, 1).text, "JMP1001000# ");
        EXPECT_EQ(s.program.logic(3).cell(3, 2).text, "JMP1001000#2");
    } else {
        EXPECT_EQ(s.program.count(), 4);
        EXPECT_EQ(s.program.logic(4).cell(3, 1).text, "JMP1001000#2");
    }
}
// Only an in-range number brings the confirmation, shown as "M453 2" (key and number). Numbers
// past the count, including a 21-digit one, show "Logica Inexistente" rather than M277.
INSTANTIATE_TEST_SUITE_P(
    Cases, Delete,
    ::testing::Values(DeleteCase{"Yes", "2", Answer::Yes, true, true, {"M453 2"}},
                      DeleteCase{"No", "2", Answer::No, false, false, {"M453 2"}},
                      DeleteCase{"Cancelled", std::nullopt, std::nullopt, false, false, {}},
                      DeleteCase{"Zero", "0", std::nullopt, false, false, {"M277"}},
                      DeleteCase{"Letters", "x", std::nullopt, false, false, {"M277"}},
                      DeleteCase{
                          "BeyondCount", "5", std::nullopt, false, false, {"Logica Inexistente"}},
                      DeleteCase{"HugeNumber",
                                 "123456789012345678901",
                                 std::nullopt,
                                 false,
                                 false,
                                 {"Logica Inexistente"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A default session holds one logic. Confirming its deletion leaves the count at 1, yet the update
// still reports modified, with no layout.
TEST_F(Commands, DeleteTheOnlyLogicRemovesNothingButMarksModified) {
    EditorSession s;
    prompts.queueInput("1");
    prompts.queueAnswer(Answer::Yes);
    const ViewUpdate u = deleteLogic(s, prompts, language);
    EXPECT_TRUE(u.modified);
    EXPECT_FALSE(u.layout);
    EXPECT_EQ(s.program.count(), 1);
}

TEST_F(Commands, DeleteWithALogicOpenRefusesWith225) {
    // Logic 2 is open, so deleting is refused with M225 before any input is asked.
    EditorSession s = sessionOf(2, 2);
    EXPECT_EQ(deleteLogic(s, prompts, language), ViewUpdate{});
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"M225"});
    EXPECT_EQ(s.program.count(), 2);
}

// --- Go to ---

struct GoToCase {
    std::optional<std::string> typed;
    // 0 means no scroll was requested.
    int scrollTo;
    std::vector<std::string> shownTexts;
};

// Failure messages name the case.
void PrintTo(const GoToCase& c, std::ostream* os) {
    *os << "typed " << (c.typed ? "\"" + *c.typed + "\"" : std::string("(cancelled)"));
}
class GoTo : public Commands, public ::testing::WithParamInterface<GoToCase> {};
TEST_P(GoTo, ScrollsOrRefuses) {
    const auto& c = GetParam();
    EditorSession s = sessionOf(3);
    prompts.queueInput(c.typed);
    const ViewUpdate u = goToLogic(s, prompts, language);
    ASSERT_EQ(prompts.inputs.size(), 1u);
    // Unlike insert and delete, the box uses caption "Velmora" and an empty default.
    EXPECT_EQ(prompts.inputs[0].caption, "Velmora");
    EXPECT_EQ(prompts.inputs[0].prompt, "M443");
    EXPECT_EQ(prompts.inputs[0].defaultValue, "");
    EXPECT_EQ(u.scrollTo, c.scrollTo);
    EXPECT_FALSE(u.modified);
    EXPECT_EQ(prompts.texts(), c.shownTexts);
    // Refusals here are Error boxes, unlike the Information box M225.
    for (const auto& shown : prompts.shown) {
        EXPECT_EQ(shown.kind, Kind::Error);
    }
    // Going to a logic only scrolls; it never opens one.
    EXPECT_FALSE(s.isOpen());
}
// With three logics, "4" shows M280, "0" and "" show M277, and cancelling shows nothing; only "3"
// scrolls.
INSTANTIATE_TEST_SUITE_P(Cases, GoTo,
                         ::testing::Values(GoToCase{"3", 3, {}}, GoToCase{"4", 0, {"M280"}},
                                           GoToCase{"0", 0, {"M277"}}, GoToCase{"", 0, {"M277"}},
                                           GoToCase{std::nullopt, 0, {}}));

// --- Title ---

TEST_F(Commands, TitleWithNothingOpenGoesIntoTheLogicAndIsCut) {
    EditorSession s = sessionOf(3);
    // 60 characters are typed but 50 are stored; the box offered the current title "L2" as
    // default.
    prompts.queueInput(std::string(60, 'T'));
    const ViewUpdate u = editLogicTitle(s, 2, prompts, language);
    ASSERT_EQ(prompts.inputs.size(), 1u);
    EXPECT_EQ(prompts.inputs[0].caption, "M394");
    EXPECT_EQ(prompts.inputs[0].prompt, "M395");
    EXPECT_EQ(prompts.inputs[0].defaultValue, "L2");
    EXPECT_TRUE(u.modified);
    EXPECT_TRUE(u.layout);
    EXPECT_EQ(s.program.logic(2).title, std::string(50, 'T'));
}

TEST_F(Commands, TitleForAnotherLogicLeavesTheOpenOneAlone) {
    EditorSession s = sessionOf(3, 1);
    prompts.queueInput("novo");
    const ViewUpdate u = editLogicTitle(s, 3, prompts, language);
    EXPECT_TRUE(u.modified);
    // Logic 1 is open while 3 is retitled, so the open logic is asked to be redrawn.
    EXPECT_TRUE(u.redrawOpenLogic);
    EXPECT_EQ(s.program.logic(3).title, "novo");
    EXPECT_EQ(s.workingCopy.title, "L1");
    // Committing logic 1's working copy must not overwrite the new title stored in logic 3.
    s.ConfirmaLogica([](TLogica&) { return true; });
    EXPECT_EQ(s.program.logic(1).title, "L1");
    EXPECT_EQ(s.program.logic(3).title, "novo");
}

TEST_F(Commands, TitleForTheOpenLogicSurvivesItsCommit) {
    EditorSession s = sessionOf(3, 2);
    prompts.queueInput("novo");
    // Retitling the open logic writes into the working copy, so the commit that copies it back
    // keeps the title.
    editLogicTitle(s, 2, prompts, language);
    EXPECT_EQ(s.workingCopy.title, "novo");
    s.ConfirmaLogica([](TLogica&) { return true; });
    EXPECT_EQ(s.program.logic(2).title, "novo");
}

TEST_F(Commands, TitleCancelledChangesNothing) {
    EditorSession s = sessionOf(3);
    prompts.queueInput(std::nullopt);
    EXPECT_EQ(editLogicTitle(s, 2, prompts, language), ViewUpdate{});
    EXPECT_EQ(s.program.logic(2).title, "L2");
    // With three logics, logic 9 yields an empty update, and nothing is queued for this call.
    EXPECT_EQ(editLogicTitle(s, 9, prompts, language), ViewUpdate{});
}

} // namespace
} // namespace velmora::ladder

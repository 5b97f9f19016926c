/*
 * Checks that EditHistory's run, undo and redo restore the whole editor state around each editing
 * command. Rig wires a four-logic session, the editor state, a clipboard, the history and scripted
 * prompts into one EditorContext. Seen snapshots each stored logic's content, the working copy,
 * the open logic number, the cursor and the marked area, so states compare as wholes. The
 * parameterised test wraps one command in history.run, then expects undo to give the snapshot from
 * before and redo the one from after. Further tests show that refused or no-op commands record
 * nothing, that a new step drops the redo steps, and that a seeded random sequence undoes and
 * redoes back to its ends.
 */
#include "core/ladder/editing/clipboard.h"
#include "core/ladder/editing/edit_history.h"
#include "core/ladder/editing/logic_commands.h"
#include "core/ladder/model/catalogue.h"
#include "core/ladder/test_language.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace velmora::ladder {
namespace {

using Answer = Prompts::Answer;
using velmora::test::ScriptedPrompts;

// Everything a step restores, compared as a whole.
struct Seen {
    std::vector<std::string> logics; // every stored logic's content, in order
    std::string workingCopy;
    int open = 0;
    CellPosition cursor;
    MarkedArea area;
    bool operator==(const Seen&) const = default;
};

// Joins number, title, comment and each cell's text, column by column, with '|', so any difference
// anywhere in a logic makes the strings differ.
std::string contentOf(const TLogica& logic) {
    std::string out = std::to_string(logic.number) + "|" + logic.title + "|" + logic.comment;
    for (const auto& column : logic.cells) {
        for (const TCelula& cell : column) {
            out += "|" + cell.text;
        }
    }
    return out;
}

// Fields initialise in declaration order, so ctx must stay after session, state, prompts and
// language, the members it is built from.
struct Rig {
    Language language = fixtures::testLanguage();
    ScriptedPrompts prompts;
    EditorSession session;
    EditorState state;
    LadderClipboard clipboard;
    EditHistory history;
    EditorContext ctx{session, state, prompts, language, nullptr};

    // Each logic gets a different element at (0, 0) and its own title. Logic 4 also gets a jump to
    // 2 and a second JMP cell, so commands that renumber logics have jumps to rewrite.
    Rig() {
        setLogicCount(session.program, 4);
        for (int i = 1; i <= 4; ++i) {
            session.program.logic(i).element(0, 0).set("CNA1001010#%M" + std::to_string(i));
            session.program.logic(i).setTitle("L" + std::to_string(i));
        }
        session.program.logic(4).cell(3, 1).set("JMP1001000#2");
        session.program.logic(4).cell(5, 1).set("JMP2001000");
    }
    void open(int n) {
        session.AbreLogica(n);
        // Every case with an open logic starts with the cursor at (3, 0).
        state.cursor = {3, 0};
    }
    Seen seen() const {
        Seen s;
        // Logics are numbered from 1, so the loop runs 1..count inclusive.
        for (int i = 1; i <= session.program.count(); ++i) {
            s.logics.push_back(contentOf(session.program.logic(i)));
        }
        s.workingCopy = contentOf(session.workingCopy);
        s.open = session.openLogic();
        s.cursor = state.cursor;
        s.area = state.area;
        return s;
    }
    // Sets the tool and cursor that placeWithReplacing reads through ctx; the tool numbers are
    // passed through as they are.
    void placeWith(int tool, CellPosition at) {
        state.tool = tool;
        state.cursor = at;
        placeWithReplacing(ctx);
    }
};

// Validator that accepts every logic, for the commit paths that take one.
bool accept(TLogica&) {
    return true;
}

struct CommandCase {
    const char* name;
    int openLogic;                     // 0: none open
    std::function<void(Rig&)> prepare; // before the step (not recorded)
    std::function<void(Rig&)> command; // the step
};

// Failure messages name the case.
void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.name;
}

class EveryCommand : public ::testing::TestWithParam<CommandCase> {};
// The open and the prepare steps run outside history.run, so undo may only reach back to the state
// after them.
TEST_P(EveryCommand, UndoGivesTheStateBeforeAndRedoTheStateAfter) {
    const auto& c = GetParam();
    Rig rig;
    if (c.openLogic != 0) {
        rig.open(c.openLogic);
    }
    if (c.prepare) {
        c.prepare(rig);
    }
    const Seen before = rig.seen();
    rig.history.run(rig.session, rig.state, [&] { c.command(rig); });
    const Seen after = rig.seen();
    // A command that changes nothing would make the undo and redo checks pass trivially, so it
    // fails the case here.
    ASSERT_NE(before, after) << "the command changed nothing";
    ASSERT_TRUE(rig.history.canUndo());
    EXPECT_FALSE(rig.history.canRedo());
    const ViewUpdate undone = rig.history.undo(rig.session, rig.state);
    // Undo always reports the project modified and asks for a new layout.
    EXPECT_TRUE(undone.modified);
    EXPECT_TRUE(undone.layout);
    EXPECT_EQ(rig.seen(), before);
    EXPECT_TRUE(rig.history.canRedo());
    rig.history.redo(rig.session, rig.state);
    EXPECT_EQ(rig.seen(), after);
    EXPECT_FALSE(rig.history.canRedo());
}

// Queues each text as typed input, in order, so commands that ask for two numbers get them in
// sequence.
void queue(Rig& rig, std::initializer_list<const char*> typed) {
    for (const char* t : typed) {
        rig.prompts.queueInput(std::string(t));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EveryCommand,
    ::testing::Values(
        // Editing the open logic.
        CommandCase{"PlaceContact",
                    2,
                    {},
                    [](Rig& r) {
                        r.placeWith(1, {3, 0});
                    }},
        CommandCase{"PlaceCoil",
                    2,
                    {},
                    [](Rig& r) {
                        r.placeWith(5, {4, 0});
                    }},
        CommandCase{"ReplaceAfterYes",
                    2,
                    {},
                    [](Rig& r) {
                        // (0, 0) already holds Rig's element, so a Yes is queued for the
                        // confirmation that placing over it can ask.
                        r.prompts.queueAnswer(Answer::Yes);
                        r.placeWith(2, {0, 0});
                    }},
        CommandCase{"DeleteElement",
                    2,
                    {},
                    [](Rig& r) {
                        r.state.cursor = {0, 0};
                        ApagaElemento(r.ctx);
                    }},
        CommandCase{"InsertLink",
                    2,
                    {},
                    [](Rig& r) {
                        r.state.cursor = {0, 0};
                        InsereLigacao(r.ctx);
                    }},
        CommandCase{"HorizontalLine",
                    2,
                    {},
                    [](Rig& r) {
                        r.state.cursor = {2, 1};
                        TracoHorizontal(r.ctx);
                    }},
        CommandCase{"CompleteLine",
                    2,
                    {},
                    [](Rig& r) {
                        r.state.cursor = {1, 0};
                        CompletaTraco(r.ctx);
                    }},
        CommandCase{"DeleteArea",
                    2,
                    {},
                    [](Rig& r) {
                        r.state.area = MarkedArea{0, 0, 2, 0, true};
                        ApagaArea(r.ctx, r.state.area);
                    }},
        CommandCase{"InsertColumn",
                    2,
                    {},
                    [](Rig& r) {
                        r.state.last = {0, 0};
                        insertColumn(r.ctx);
                    }},
        CommandCase{"InsertRow",
                    2,
                    {},
                    [](Rig& r) {
                        r.state.last = {0, 0};
                        insertRow(r.ctx);
                    }},
        CommandCase{"CutArea",
                    2,
                    {},
                    [](Rig& r) {
                        r.state.area = MarkedArea{0, 0, 0, 0, true};
                        cutArea(r.ctx, r.clipboard);
                    }},
        CommandCase{"PasteArea", 2,
                    [](Rig& r) {
                        // Copying happens in prepare, so only the paste at (4, 2) is recorded.
                        r.state.area = MarkedArea{0, 0, 0, 0, true};
                        copyArea(r.ctx, r.clipboard);
                    },
                    [](Rig& r) {
                        r.state.cursor = {4, 2};
                        pasteArea(r.ctx, r.clipboard);
                    }},
        // The working copy and the stored logics.
        CommandCase{"Commit", 2,
                    [](Rig& r) { r.session.workingCopy.element(2, 0).set("CRT1001000"); },
                    [](Rig& r) { r.session.ConfirmaLogica(accept); }},
        CommandCase{"EnterOnTheLast",
                    4,
                    {},
                    [](Rig& r) { r.session.confirmByEnter(accept, r.prompts, r.language); }},
        CommandCase{"Escape", 2,
                    [](Rig& r) { r.session.workingCopy.element(2, 0).set("CRT1001000"); },
                    [](Rig& r) { r.session.DescartaLogica(); }},
        CommandCase{
            "DoubleClickOther", 2, {}, [](Rig& r) { r.session.openByDoubleClick(3, accept); }},
        CommandCase{"InsertLogicButton",
                    0,
                    {},
                    [](Rig& r) { insertLogicByButton(r.session, r.prompts, r.language); }},
        CommandCase{"InsertLogicMenu",
                    0,
                    {},
                    [](Rig& r) {
                        // Inserting at 1 shifts every logic, so undo must restore all four numbers
                        // and jumps.
                        queue(r, {"1"});
                        insertLogicByMenu(r.session, r.prompts, r.language);
                    }},
        CommandCase{"DeleteLogic",
                    0,
                    {},
                    [](Rig& r) {
                        queue(r, {"2"});
                        r.prompts.queueAnswer(Answer::Yes);
                        deleteLogic(r.session, r.prompts, r.language);
                    }},
        CommandCase{"Title",
                    0,
                    {},
                    [](Rig& r) {
                        queue(r, {"Novo"});
                        editLogicTitle(r.session, 3, r.prompts, r.language);
                    }},
        CommandCase{"CutLogic",
                    0,
                    {},
                    [](Rig& r) {
                        queue(r, {"2"});
                        r.prompts.queueAnswer(Answer::Yes);
                        cutLogic(r.session, r.clipboard, r.prompts, r.language);
                    }},
        CommandCase{"PasteLogic", 0,
                    [](Rig& r) {
                        // Fills the clipboard directly with a copy of logic 4 and sets its flag,
                        // so no copy command is recorded.
                        r.clipboard.logic = r.session.program.logic(4);
                        r.clipboard.logicCopied = true;
                    },
                    [](Rig& r) {
                        queue(r, {"1"});
                        pasteLogic(r.session, r.clipboard, r.prompts, r.language);
                    }},
        CommandCase{"CopyBlock",
                    0,
                    {},
                    [](Rig& r) {
                        // Nothing is queued, so this command takes all its values from the
                        // request.
                        copyBlockIntoProgram(r.session, CopyBlockRequest{2, 4, 1, false}, r.prompts,
                                             r.language);
                    }},
        CommandCase{"CutBlock",
                    0,
                    {},
                    [](Rig& r) {
                        queue(r, {"2", "3"});
                        cutBlock(r.session, r.clipboard, r.prompts, r.language);
                    }},
        CommandCase{"DeleteEveryLogic",
                    0,
                    {},
                    [](Rig& r) {
                        // "1" to "4" covers every logic in Rig.
                        queue(r, {"1", "4"});
                        deleteBlock(r.session, r.prompts, r.language);
                    }},
        CommandCase{"PasteBlock", 0,
                    [](Rig& r) {
                        // Fills the block clipboard directly from logics 3 and 4.
                        r.clipboard.block = blockOf(r.session.program, 3, 4);
                        r.clipboard.blockFilled = true;
                    },
                    [](Rig& r) {
                        queue(r, {"2"});
                        pasteBlockFromProgram(r.session, r.clipboard, r.prompts, r.language);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// None of these three steps may leave a step: cutLogic gets the invalid "x", this copy request
// changes nothing, and the third only moves the cursor (the open happens outside run). Undo with
// an empty history returns an empty update.
TEST(EditHistory, RefusedAndNoOpCommandsRecordNothing) {
    Rig rig;
    rig.history.run(rig.session, rig.state, [&] {
        rig.prompts.queueInput(std::string("x"));
        return cutLogic(rig.session, rig.clipboard, rig.prompts, rig.language);
    });
    rig.history.run(rig.session, rig.state, [&] {
        return copyBlockIntoProgram(rig.session, CopyBlockRequest{3, 2, 1, false}, rig.prompts,
                                    rig.language);
    });
    rig.open(2);
    rig.history.run(rig.session, rig.state, [&] { rig.state.cursor = {5, 5}; });
    EXPECT_FALSE(rig.history.canUndo());
    EXPECT_EQ(rig.history.size(), 0u);
    EXPECT_EQ(rig.history.undo(rig.session, rig.state), ViewUpdate{});
}

TEST(EditHistory, ANewStepDropsTheRedoSteps) {
    Rig rig;
    rig.open(1);
    rig.history.run(rig.session, rig.state, [&] { rig.placeWith(1, {3, 0}); });
    rig.history.run(rig.session, rig.state, [&] { rig.placeWith(1, {4, 0}); });
    rig.history.undo(rig.session, rig.state);
    ASSERT_TRUE(rig.history.canRedo());
    rig.history.run(rig.session, rig.state, [&] { rig.placeWith(1, {5, 0}); });
    EXPECT_FALSE(rig.history.canRedo());
    // Two steps remain: the first placement and the new one; the undone second one is gone.
    EXPECT_EQ(rig.history.size(), 2u);
    rig.history.clear();
    EXPECT_FALSE(rig.history.canUndo());
}

// A random sequence of commands; undoing every step gives the first state back, redoing every
// step the last.
TEST(EditHistoryProperty, UndoAllThenRedoAll) {
    // Fixed seed, so any failing round repeats the same way; round is streamed into each failure.
    std::mt19937 random(1721);
    for (int round = 0; round < 20; ++round) {
        Rig rig;
        const Seen first = rig.seen();
        for (int i = 0; i < 40; ++i) {
            rig.history.run(rig.session, rig.state, [&] {
                const int count = rig.session.program.count();
                auto any = [&](int n) {
                    // Gives 1..n; with n = 4 it is 1 + random() % 4, so 1 to 4, a valid logic
                    // number.
                    return 1 + static_cast<int>(random() % static_cast<unsigned>(n));
                };
                switch (random() % 8) {
                case 0:
                    // Opens only when nothing is open; otherwise the step changes nothing and
                    // should record nothing.
                    if (!rig.session.isOpen()) {
                        rig.open(any(count));
                    }
                    break;
                case 1:
                    rig.placeWith(1 + static_cast<int>(random() % 4),
                                  {static_cast<int>(random() % 9), static_cast<int>(random() % 4)});
                    break;
                case 2:
                    rig.session.ConfirmaLogica(accept);
                    break;
                case 3:
                    rig.session.DescartaLogica();
                    // Cases 3 to 5 discard any open logic first, so the logic-level commands run
                    // with nothing open.
                    insertLogicByButton(rig.session, rig.prompts, rig.language);
                    break;
                case 4:
                    rig.session.DescartaLogica();
                    // The cut runs from a random logic to the last one, count.
                    queue(rig, {std::to_string(any(count)).c_str(), std::to_string(count).c_str()});
                    cutBlock(rig.session, rig.clipboard, rig.prompts, rig.language);
                    break;
                case 5:
                    rig.session.DescartaLogica();
                    if (rig.clipboard.blockFilled) {
                        // count + 1 lets the paste land after the last logic as well.
                        queue(rig, {std::to_string(any(count + 1)).c_str()});
                        pasteBlockFromProgram(rig.session, rig.clipboard, rig.prompts,
                                              rig.language);
                    }
                    break;
                case 6:
                    // A Yes is queued in case the delete asks for confirmation.
                    rig.prompts.queueAnswer(Answer::Yes);
                    rig.state.cursor = {static_cast<int>(random() % 9), 0};
                    ApagaElemento(rig.ctx);
                    break;
                default:
                    queue(rig, {"T"});
                    editLogicTitle(rig.session, any(count), rig.prompts, rig.language);
                    break;
                }
            });
        }
        const Seen last = rig.seen();
        while (rig.history.canUndo()) {
            rig.history.undo(rig.session, rig.state);
        }
        // Only the logics and the working copy are compared against the ends of the sequence.
        EXPECT_EQ(rig.seen().logics, first.logics) << round;
        EXPECT_EQ(rig.seen().workingCopy, first.workingCopy) << round;
        while (rig.history.canRedo()) {
            rig.history.redo(rig.session, rig.state);
        }
        EXPECT_EQ(rig.seen().logics, last.logics) << round;
        EXPECT_EQ(rig.seen().workingCopy, last.workingCopy) << round;
    }
}

} // namespace
} // namespace velmora::ladder

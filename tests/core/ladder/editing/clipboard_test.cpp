/*
 * Exercises LadderClipboard in two ways. Area copy, cut and paste work inside the open logic of an
 * EditorFixture. The whole-logic and block commands work on an EditorSession and read their
 * numbers and confirmations from ScriptedPrompts, which hands out queued inputs and answers in
 * order and records each message shown. Most tests check either a refusal, which must leave cells,
 * program and working copy unchanged, or how jump targets are renumbered when logics move. A
 * seeded random property test closes the file by checking that cutting a block and pasting it back
 * restores the program.
 */
#include "core/ladder/editing/clipboard.h"
#include "core/ladder/model/cell.h"
#include "editor_support.h"

#include <gtest/gtest.h>

#include <random>

namespace velmora::ladder {
namespace {

using Answer = Prompts::Answer;
using velmora::test::ScriptedPrompts;

// These are tool numbers as put takes them. The timer's element spans two rows.
constexpr int kContactTool = 1;
constexpr int kCoilTool = 5;
constexpr int kTimerTool = 9;
constexpr int kJumpTool = 34;
constexpr int kMoveTool = 57;

// The text of a jump start whose target logic number follows the '#'. Its pair, JMP2001000, goes
// in the next element column.
std::string jumpTo(int target) {
    return "JMP1001000#" + std::to_string(target);
}

// A program of n logics: logic i holds a contact at column 0 with operand %M<i> and is titled
// "L<i>"; `jumps` lists (logic, target) pairs, each a jump in row 1 of that logic.
TPrograma programOf(int n, const std::vector<std::pair<int, int>>& jumps = {}) {
    TPrograma p;
    setLogicCount(p, n);
    for (int i = 1; i <= n; ++i) {
        p.logic(i).cell(1, 0).set("CNA1001010#%M" + std::to_string(i));
        p.logic(i).setTitle("L" + std::to_string(i));
    }
    for (const auto& [logic, target] : jumps) {
        p.logic(logic).cell(3, 1).set(jumpTo(target));
        p.logic(logic).cell(5, 1).set("JMP2001000");
    }
    return p;
}

std::vector<std::string> titles(const TPrograma& p) {
    std::vector<std::string> out;
    for (int i = 1; i <= p.count(); ++i) {
        out.push_back(p.logic(i).title);
    }
    return out;
}

std::string jumpIn(const TPrograma& p, int logic) {
    // Reads the cell where programOf writes a jump start, so the test sees the current target
    // after renumbering.
    return p.logic(logic).cell(3, 1).text;
}

// --- The marked area ---

class AreaClipboard : public ::testing::Test, public fixtures::EditorFixture {
protected:
    LadderClipboard clipboard;

    void mark(int left, int top, int right, int bottom) {
        // The final true sets the area as marked; copy and cut clear it again.
        state.area = MarkedArea{left, top, right, bottom, true};
    }
};

TEST_F(AreaClipboard, CopyTakesElementAndLinkCellsAndUnmarks) {
    put(kContactTool, 2, 1);
    put(kContactTool, 3, 2);
    // A link cell inside the rectangle, but not an element, is still copied.
    logic().cell(4, 1).set(std::string(kLinkDown));
    mark(2, 1, 3, 2);
    copyArea(ctx, clipboard);
    EXPECT_TRUE(clipboard.areaCopied);
    // copiedArea keeps the rectangle that was copied, while state.area is unmarked.
    EXPECT_EQ(clipboard.copiedArea, (MarkedArea{2, 1, 3, 2, true}));
    EXPECT_EQ(clipboard.area.element(2, 1).text, at(2, 1));
    EXPECT_EQ(clipboard.area.element(3, 2).text, at(3, 2));
    EXPECT_EQ(clipboard.area.cell(4, 1).text, kLinkDown);
    EXPECT_FALSE(state.area.marked);
    EXPECT_FALSE(at(2, 1).empty()); // a copy leaves the logic alone
}

TEST_F(AreaClipboard, CopyWidensOverAWholeElement) {
    put(kTimerTool, 3, 0); // two rows
    mark(3, 1, 3, 1);
    copyArea(ctx, clipboard);
    // Marking only row 1 of a timer placed on row 0 widens the copy to rows 0 and 1.
    EXPECT_EQ(clipboard.copiedArea, (MarkedArea{3, 0, 3, 1, true}));
}

TEST_F(AreaClipboard, CutEmptiesTheArea) {
    put(kContactTool, 2, 1);
    mark(2, 1, 2, 1);
    const EditResult r = cutArea(ctx, clipboard);
    EXPECT_TRUE(r.changed);
    EXPECT_TRUE(at(2, 1).empty());
    EXPECT_EQ(cellPart(clipboard.area.element(2, 1).text), 1);
}

TEST_F(AreaClipboard, NothingToPasteBeforeAnAreaWasCopied) {
    put(kContactTool, 0, 0);
    // A logic copied elsewhere never feeds the area paste.
    clipboard.logic = logic();
    clipboard.logicCopied = true;
    state.cursor = {4, 0};
    const auto before = logic().cells;
    const EditResult r = pasteArea(ctx, clipboard);
    EXPECT_FALSE(r.changed);
    EXPECT_EQ(logic().cells, before);
}

struct FitCase {
    const char* name;
    CellPosition cursor;
    bool pasted;
};

// Failure messages name the case.
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}
class AreaFit : public AreaClipboard, public ::testing::WithParamInterface<FitCase> {};
// Columns 2 ... 3, rows 1 ... 2 hold a jump (columns 2 ... 3 of row 1) and a contact.
TEST_P(AreaFit, PastesOnlyWhereTheRectangleLiesInTheGrid) {
    const auto& c = GetParam();
    logic().element(2, 1).set(jumpTo(1));
    logic().element(3, 1).set("JMP2001000");
    put(kContactTool, 2, 2);
    put(kContactTool, 8, 0);
    put(kCoilTool, 9, 0);
    mark(2, 1, 3, 2);
    copyArea(ctx, clipboard);
    state.cursor = c.cursor;
    const auto before = logic().cells;
    const EditResult r = pasteArea(ctx, clipboard);
    // A paste that does not fit is refused silently, with no prompt.
    EXPECT_TRUE(prompts.shown.empty());
    if (!c.pasted) {
        EXPECT_FALSE(r.changed);
        EXPECT_EQ(logic().cells, before);
        return;
    }
    ASSERT_TRUE(r.changed);
    EXPECT_EQ(at(c.cursor.column, c.cursor.row), jumpTo(1));
    EXPECT_EQ(at(c.cursor.column + 1, c.cursor.row), "JMP2001000");
    // The contact copied from row 2 lands one row below the cursor.
    EXPECT_EQ(code(c.cursor.column, c.cursor.row + 1), "CNA");
}
INSTANTIATE_TEST_SUITE_P(Cases, AreaFit,
                         ::testing::Values(FitCase{"Column9NeedsColumn10", {9, 0}, false},
                                           FitCase{"Row7NeedsRow8", {0, 7}, false},
                                           FitCase{"Column8ReplacesContactAndCoil", {8, 0}, true},
                                           FitCase{"Column5", {5, 0}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AreaClipboard, PasteAtColumn8ReplacesTheCoilAndCompactsRows) {
    logic().element(2, 3).set(jumpTo(4));
    logic().element(3, 3).set("JMP2001000");
    put(kContactTool, 0, 0);
    put(kContactTool, 8, 0);
    put(kCoilTool, 9, 0);
    mark(2, 3, 3, 3);
    // Cutting empties row 3. After the paste in row 0 only one row is in use.
    cutArea(ctx, clipboard);
    state.cursor = {8, 0};
    ASSERT_TRUE(pasteArea(ctx, clipboard).changed);
    EXPECT_EQ(at(8, 0), jumpTo(4));
    EXPECT_EQ(at(9, 0), "JMP2001000");
    EXPECT_EQ(code(0, 0), "CNA");
    EXPECT_EQ(LinhasUsadas(logic()), 1); // the emptied row 3 is gone
    EXPECT_EQ(slot.logic(1).number, 1);  // the program went back into its slot
}

struct RuleCase {
    const char* name;
    int copiedTool;   // placed at column 2, row 0, then copied alone
    int existingTool; // already in the logic (0: none) at existingAt
    CellPosition existingAt;
    CellPosition pasteAt;
    int message; // the refusal's message (0: the paste passes)
    std::string literal;
};

// Failure messages name the case.
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}
class AreaRules : public AreaClipboard, public ::testing::WithParamInterface<RuleCase> {};
// kind->rows() makes the mark cover the whole element, two rows for a timer, so the cut takes all
// of it.
TEST_P(AreaRules, APasteThatBreaksAPlacementRuleIsRefusedWhole) {
    const auto& c = GetParam();
    put(c.copiedTool, 2, 0);
    const auto origin = elementAt(logic(), 2, 0);
    ASSERT_TRUE(origin);
    const int rows = origin->kind->rows();
    mark(2, 0, 2, rows - 1);
    cutArea(ctx, clipboard);
    if (c.existingTool != 0) {
        put(c.existingTool, c.existingAt.column, c.existingAt.row);
    }
    state.cursor = c.pasteAt;
    const auto before = logic().cells;
    const EditResult r = pasteArea(ctx, clipboard);
    // A case passes the paste only when it names no message and no literal text.
    if (c.message == 0 && c.literal.empty()) {
        EXPECT_TRUE(r.changed);
        EXPECT_TRUE(prompts.shown.empty());
        return;
    }
    // A refusal changes no cell, shows exactly one prompt and reports the message in the result.
    EXPECT_FALSE(r.changed);
    EXPECT_EQ(logic().cells, before);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(r.message, c.message);
    if (!c.literal.empty()) {
        EXPECT_EQ(prompts.shown[0].text, c.literal);
    }
}
INSTANTIATE_TEST_SUITE_P(
    Cases, AreaRules,
    ::testing::Values(
        RuleCase{"SecondTimer", kTimerTool, kTimerTool, {5, 2}, {2, 4}, kMsgSecondTimer, {}},
        RuleCase{"ContactInColumn9", kContactTool, 0, {}, {9, 3}, kMsgPastedOutOfPlace, {}},
        RuleCase{
            "ContactRightOfATimer", kContactTool, kTimerTool, {3, 0}, {5, 0}, kMsgTimerColumn, {}},
        RuleCase{"MoveBesideACoil", kMoveTool, kCoilTool, {9, 0}, {3, 3}, kMsgMoveWithCoil, {}},
        RuleCase{"SecondDataBlock", kMoveTool, kMoveTool, {1, 4}, {5, 0}, kMsgSecondDataBlock, {}},
        RuleCase{"TimerAtTheRail", kTimerTool, 0, {}, {0, 2}, kMsgPastedOutOfPlace, {}},
        RuleCase{"ContactAnywhereElse", kContactTool, kContactTool, {0, 0}, {4, 0}, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A coil copied from column 9 and pasted at column 5 is refused with the out-of-place message, and
// the cells are unchanged.
TEST_F(AreaClipboard, ACoilOutsideColumn9IsRefused) {
    put(kContactTool, 0, 0);
    put(kCoilTool, 9, 0);
    mark(9, 0, 9, 0);
    copyArea(ctx, clipboard);
    state.cursor = {5, 2};
    const auto before = logic().cells;
    const EditResult r = pasteArea(ctx, clipboard);
    EXPECT_EQ(r.message, kMsgPastedOutOfPlace);
    EXPECT_EQ(logic().cells, before);
}

// --- Whole logics ---

class LogicClipboard : public ::testing::Test {
protected:
    Language language = fixtures::testLanguage();
    ScriptedPrompts prompts;
    EditorSession session;
    LadderClipboard clipboard;
};

struct NumberCase {
    const char* name;
    std::string typed;
    bool accepted;
};

// Failure messages name the case.
void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.name;
}
class CopyLogicNumbers : public LogicClipboard, public ::testing::WithParamInterface<NumberCase> {};
// Only a number from 1 to the count copies. "000" parses as zero. 4294967297 is 2^32 + 1 and would
// become 1 if cut to 32 bits, but it must be refused. Every refusal here, even an empty input,
// shows one information prompt.
TEST_P(CopyLogicNumbers, OnlyLogicsOneToCountAreCopied) {
    const auto& c = GetParam();
    session.program = programOf(5);
    prompts.queueInput(c.typed);
    copyLogic(session, clipboard, prompts, language);
    EXPECT_EQ(clipboard.logicCopied, c.accepted);
    if (c.accepted) {
        EXPECT_TRUE(prompts.shown.empty());
        EXPECT_EQ(clipboard.logic.title, "L" + c.typed);
    } else {
        ASSERT_EQ(prompts.shown.size(), 1u);
        EXPECT_EQ(prompts.shown[0].kind, Prompts::Kind::Information);
    }
}
INSTANTIATE_TEST_SUITE_P(
    Cases, CopyLogicNumbers,
    ::testing::Values(NumberCase{"First", "1", true}, NumberCase{"Last", "5", true},
                      NumberCase{"Zero", "0", false}, NumberCase{"ZeroRun", "000", false},
                      NumberCase{"PastCount", "6", false},
                      NumberCase{"PastThirtyTwoBits", "4294967297", false},
                      NumberCase{"VeryLong", std::string(40, '9'), false},
                      NumberCase{"Letters", "2a", false}, NumberCase{"Empty", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LogicClipboard, CopyLogicDefaultsToTheOpenLogicAndCopiesItAsStored) {
    session.program = programOf(3);
    session.AbreLogica(2);
    session.workingCopy.setTitle("edited");
    prompts.queueInput("2");
    copyLogic(session, clipboard, prompts, language);
    // The prompt suggests the open logic's number.
    EXPECT_EQ(prompts.inputs[0].defaultValue, "2");
    EXPECT_EQ(prompts.inputs[0].prompt, "M442");
    // The clipboard takes the program's stored logic, titled "L2", not the working copy retitled
    // "edited".
    EXPECT_EQ(clipboard.logic.title, "L2");
}

TEST_F(LogicClipboard, CutThreeOfFivePasteAtOneRenumbersJumps) {
    // Logic 1 jumps to 4, logic 3 (the one cut) jumps to 5, logic 5 jumps to 2.
    session.program = programOf(5, {{1, 4}, {3, 5}, {5, 2}});
    prompts.queueInput("3");
    prompts.queueAnswer(Answer::Yes);
    const ViewUpdate cut = cutLogic(session, clipboard, prompts, language);
    EXPECT_TRUE(cut.modified);
    // The confirmation text is the message followed by the logic number.
    EXPECT_EQ(prompts.shown[0].text, "M244 3");
    ASSERT_EQ(titles(session.program), (std::vector<std::string>{"L1", "L2", "L4", "L5"}));
    // Old logic 4 moved to 3, so logic 1's jump to 4 now reads 3.
    EXPECT_EQ(jumpIn(session.program, 1), jumpTo(3));      // still old logic 4
    // The cut logic's jump to old 5 already reads 4, its number after the cut.
    EXPECT_EQ(clipboard.logic.cell(3, 1).text, jumpTo(4)); // still old logic 5

    prompts.queueInput("1");
    const ViewUpdate paste = pasteLogic(session, clipboard, prompts, language);
    EXPECT_TRUE(paste.modified);
    EXPECT_EQ(paste.scrollTo, 1);
    // Pasting at 1 shifts the rest down by one. Each jump follows its target's new number: old 5
    // is at 5, old 4 is at 4, and old 2 is at 3.
    ASSERT_EQ(titles(session.program), (std::vector<std::string>{"L3", "L1", "L2", "L4", "L5"}));
    EXPECT_EQ(jumpIn(session.program, 1), jumpTo(5)); // old 3 -> old 5, now 5
    EXPECT_EQ(jumpIn(session.program, 2), jumpTo(4)); // old 1 -> old 4, now 4
    EXPECT_EQ(jumpIn(session.program, 5), jumpTo(3)); // old 5 -> old 2, now 3
}

TEST_F(LogicClipboard, CuttingTheOnlyLogicLeavesOneEmptyLogic) {
    session.program = programOf(1);
    prompts.queueInput("1");
    prompts.queueAnswer(Answer::Yes);
    cutLogic(session, clipboard, prompts, language);
    EXPECT_EQ(session.program.count(), 1);
    // The program never becomes empty; a new logic replaces the cut one.
    EXPECT_TRUE(LogicasIguais(session.program.logic(1), NovaLogica()));
    EXPECT_EQ(clipboard.logic.title, "L1");
}

struct RefusalCase {
    const char* name;
    // An empty optional queues a missing input, unlike an empty string.
    std::vector<std::optional<std::string>> typed;
    std::vector<Answer> answers;
    bool logicOpen;
    std::vector<std::string> shown;
};

ViewUpdate runCut(EditorSession& s, LadderClipboard& c, Prompts& p, const Language& l) {
    return cutLogic(s, c, p, l);
}
ViewUpdate runPaste(EditorSession& s, LadderClipboard& c, Prompts& p, const Language& l) {
    // The paste adapters fill the clipboard first, so any refusal comes from the prompts and the
    // session, not from an empty clipboard.
    c.logic = NovaLogica();
    c.logicCopied = true;
    return pasteLogic(s, c, p, l);
}
ViewUpdate runCutBlock(EditorSession& s, LadderClipboard& c, Prompts& p, const Language& l) {
    return cutBlock(s, c, p, l);
}
ViewUpdate runDeleteBlock(EditorSession& s, LadderClipboard&, Prompts& p, const Language& l) {
    return deleteBlock(s, p, l);
}
ViewUpdate runPasteBlock(EditorSession& s, LadderClipboard& c, Prompts& p, const Language& l) {
    c.block = programOf(2);
    c.blockFilled = true;
    return pasteBlockFromProgram(s, c, p, l);
}

using Command = ViewUpdate (*)(EditorSession&, LadderClipboard&, Prompts&, const Language&);
struct CommandRefusal {
    const char* name;
    Command command;
    RefusalCase c;
};

// Failure messages name the case.
void PrintTo(const CommandRefusal& c, std::ostream* os) {
    *os << c.name;
}
class Refusals : public LogicClipboard, public ::testing::WithParamInterface<CommandRefusal> {};
// An open logic with an uncommitted change must stay untouched, and a refused command returns a
// default ViewUpdate.
TEST_P(Refusals, ChangeNothing) {
    const auto& p = GetParam();
    session.program = programOf(5);
    if (p.c.logicOpen) {
        session.AbreLogica(2);
        session.workingCopy.cell(5, 3).set("CNA1001000#%I0.1"); // not committed
    }
    for (const auto& t : p.c.typed) {
        prompts.queueInput(t);
    }
    for (const Answer a : p.c.answers) {
        prompts.queueAnswer(a);
    }
    const TPrograma before = session.program;
    const TLogica workingBefore = session.workingCopy;
    const ViewUpdate u = p.command(session, clipboard, prompts, language);
    EXPECT_EQ(u, ViewUpdate{});
    EXPECT_EQ(titles(session.program), titles(before));
    EXPECT_TRUE(LogicasIguais(session.workingCopy, workingBefore));
    EXPECT_EQ(session.workingCopy.number, workingBefore.number);
    EXPECT_EQ(prompts.texts(), p.c.shown);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, Refusals,
    ::testing::Values(
        CommandRefusal{"CutLogicWhileOpen", runCut, {"", {}, {}, true, {"M225"}}},
        CommandRefusal{"CutLogicEmpty", runCut, {"", {""}, {}, false, {}}},
        CommandRefusal{"CutLogicZero", runCut, {"", {"0"}, {}, false, {"M277"}}},
        CommandRefusal{"CutLogicPastCount", runCut, {"", {"6"}, {}, false, {"Logica Inexistente"}}},
        CommandRefusal{"CutLogicNo", runCut, {"", {"2"}, {Answer::No}, false, {"M244 2"}}},
        CommandRefusal{"PasteLogicWhileOpen", runPaste, {"", {}, {}, true, {"M225"}}},
        CommandRefusal{"PasteLogicLetters", runPaste, {"", {"x"}, {}, false, {"M277"}}},
        CommandRefusal{"CutBlockWhileOpen", runCutBlock, {"", {}, {}, true, {"M225"}}},
        CommandRefusal{"CutBlockNotDigits", runCutBlock, {"", {"a"}, {}, false, {"M451"}}},
        CommandRefusal{"CutBlockFirstMissing", runCutBlock, {"", {"6"}, {}, false, {"M253"}}},
        CommandRefusal{"CutBlockLastMissing", runCutBlock, {"", {"2", "9"}, {}, false, {"M255"}}},
        CommandRefusal{
            "CutBlockLastBelowFirst", runCutBlock, {"", {"3", "2"}, {}, false, {"M254"}}},
        CommandRefusal{"CutBlockLastZero", runCutBlock, {"", {"3", "0"}, {}, false, {"M451"}}},
        CommandRefusal{"DeleteBlockWhileOpen", runDeleteBlock, {"", {}, {}, true, {"M225"}}},
        CommandRefusal{"DeleteBlockEmpty", runDeleteBlock, {"", {""}, {}, false, {}}},
        CommandRefusal{"DeleteBlockEmptyLast", runDeleteBlock, {"", {"2", ""}, {}, false, {}}},
        CommandRefusal{
            "DeleteBlockFirstNotDigits", runDeleteBlock, {"", {"-1"}, {}, false, {"M455"}}},
        CommandRefusal{
            "DeleteBlockLastNotDigits", runDeleteBlock, {"", {"2", "x"}, {}, false, {"M454"}}},
        CommandRefusal{"DeleteBlockFirstMissing",
                       runDeleteBlock,
                       {"", {"99999999999999999999"}, {}, false, {"M253"}}},
        CommandRefusal{
            "DeleteBlockLastBelowFirst", runDeleteBlock, {"", {"4", "1"}, {}, false, {"M254"}}},
        CommandRefusal{"PasteBlockWhileOpen", runPasteBlock, {"", {}, {}, true, {"M225"}}},
        CommandRefusal{"PasteBlockNotDigits", runPasteBlock, {"", {"0"}, {}, false, {"M451"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LogicClipboard, PasteLogicAtTheLimitIsRefused) {
    session.program = programOf(kMaxLogics);
    clipboard.logic = NovaLogica();
    clipboard.logicCopied = true;
    prompts.queueInput("1");
    const ViewUpdate u = pasteLogic(session, clipboard, prompts, language);
    EXPECT_EQ(u, ViewUpdate{});
    // A paste that would go past kMaxLogics is refused with M466, and the count stays unchanged.
    EXPECT_EQ(session.program.count(), kMaxLogics);
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"M466"});
}

TEST_F(LogicClipboard, PasteLogicRegistersWhatItPasted) {
    session.program = programOf(2);
    clipboard.logic = programOf(1).logic(1);
    clipboard.logicCopied = true;
    prompts.queueInput("9");
    std::vector<std::string> seen;
    pasteLogic(session, clipboard, prompts, language,
               [&](const TLogica& l) { seen.push_back(l.title); });
    EXPECT_EQ(titles(session.program), (std::vector<std::string>{"L1", "L2", "L1"}));
    EXPECT_EQ(seen, std::vector<std::string>{"L1"});
}

// --- Blocks ---

TEST(Blocks, CopyTwoToFourToPositionOneKeepsJumpsOnTheirLogics) {
    Language language = fixtures::testLanguage();
    ScriptedPrompts prompts;
    EditorSession session;
    session.program = programOf(5, {{4, 3}});
    const ViewUpdate u =
        copyBlockIntoProgram(session, CopyBlockRequest{2, 4, 1, false}, prompts, language);
    EXPECT_TRUE(u.modified);
    EXPECT_TRUE(u.layout);
    ASSERT_EQ(titles(session.program),
              (std::vector<std::string>{"L2", "L3", "L4", "L1", "L2", "L3", "L4", "L5"}));
    EXPECT_EQ(jumpIn(session.program, 3), jumpTo(6)); // the copy of old 4
    EXPECT_EQ(jumpIn(session.program, 7), jumpTo(6)); // old 4 itself
}

TEST(Blocks, InsereBlocoRefusesPastTheLimitWithNothingChanged) {
    TPrograma program = programOf(kMaxLogics - 2);
    const TPrograma block = programOf(3);
    // 3 more than kMaxLogics - 2 would exceed the limit, so the block is refused with the program
    // untouched. Exactly 2 more reaches the limit and is accepted.
    EXPECT_FALSE(InsereBloco(block, program, 1));
    EXPECT_EQ(program.count(), kMaxLogics - 2);
    EXPECT_EQ(program.logic(1).title, "L1");
    EXPECT_TRUE(InsereBloco(programOf(2), program, 1));
    EXPECT_EQ(program.count(), kMaxLogics);
}

TEST(Blocks, InsereBlocoLeavesTheBlockAlone) {
    TPrograma program = programOf(3);
    const TPrograma block = programOf(2, {{1, 2}});
    const TPrograma copy = block;
    ASSERT_TRUE(InsereBloco(block, program, 1));
    // The block given to InsereBloco keeps its own jump targets.
    EXPECT_EQ(jumpIn(block, 1), jumpIn(copy, 1));
}

struct WholeCase {
    const char* name;
    bool cut;
};

// Failure messages name the case.
void PrintTo(const WholeCase& c, std::ostream* os) {
    *os << c.name;
}
class EveryLogic : public LogicClipboard, public ::testing::WithParamInterface<WholeCase> {};
TEST_P(EveryLogic, LeavesOneEmptyLogic) {
    session.program = programOf(4, {{2, 3}});
    prompts.queueInput("1");
    prompts.queueInput("4");
    const ViewUpdate u = GetParam().cut ? cutBlock(session, clipboard, prompts, language)
                                        : deleteBlock(session, prompts, language);
    EXPECT_TRUE(u.modified);
    ASSERT_EQ(session.program.count(), 1);
    // Removing every logic leaves one new logic with no title.
    EXPECT_TRUE(LogicasIguais(session.program.logic(1), NovaLogica()));
    EXPECT_TRUE(session.program.logic(1).title.empty());
    if (GetParam().cut) {
        EXPECT_EQ(titles(clipboard.block), (std::vector<std::string>{"L1", "L2", "L3", "L4"}));
        // Pasted back, exactly the four logics (no duplicate of the last).
        prompts.queueInput("1");
        pasteBlockFromProgram(session, clipboard, prompts, language);
        // The four logics go back before the empty logic that the cut left.
        EXPECT_EQ(titles(session.program), (std::vector<std::string>{"L1", "L2", "L3", "L4", ""}));
    }
}
INSTANTIATE_TEST_SUITE_P(Cases, EveryLogic,
                         ::testing::Values(WholeCase{"Cut", true}, WholeCase{"Delete", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LogicClipboard, CutBlockKeepsJumpsToOtherLogicsAcrossCutAndPaste) {
    // 2 ... 3 cut; logic 3 jumps to 5, logic 5 jumps to 1, logic 1 to 4.
    session.program = programOf(5, {{3, 5}, {5, 1}, {1, 4}});
    prompts.queueInput("2");
    prompts.queueInput("3");
    cutBlock(session, clipboard, prompts, language);
    EXPECT_EQ(titles(session.program), (std::vector<std::string>{"L1", "L4", "L5"}));
    // Old logic 4 is now 2, so logic 1's jump follows it.
    EXPECT_EQ(jumpIn(session.program, 1), jumpTo(2));
    EXPECT_EQ(jumpIn(clipboard.block, 2), jumpTo(3)); // old 5, now 3
    prompts.queueInput("4");                          // after old 5
    pasteBlockFromProgram(session, clipboard, prompts, language);
    EXPECT_EQ(titles(session.program), (std::vector<std::string>{"L1", "L4", "L5", "L2", "L3"}));
    // The pasted old 3 still jumps to old 5, which is now 3, and old 5 still jumps to old 1.
    EXPECT_EQ(jumpIn(session.program, 5), jumpTo(3)); // old 3 -> old 5
    EXPECT_EQ(jumpIn(session.program, 3), jumpTo(1)); // old 5 -> old 1
}

// A generated program of n logics with random jumps, none targeting [avoidFirst, avoidLast].
TPrograma generated(std::mt19937& random, int n, int avoidFirst = 0, int avoidLast = -1) {
    TPrograma p = programOf(n);
    // Each logic has an even chance of a jump. Targets inside the avoided range are dropped, and
    // the default range 0 to -1 is empty.
    std::uniform_int_distribution<int> any(1, n);
    for (int i = 1; i <= n; ++i) {
        if (random() % 2 == 0) {
            continue;
        }
        int target = any(random);
        if (target >= avoidFirst && target <= avoidLast) {
            continue;
        }
        p.logic(i).cell(3, 1).set(jumpTo(target));
        p.logic(i).cell(5, 1).set("JMP2001000");
    }
    return p;
}

TEST(BlockProperties, CutBlockThenPasteAtTheSamePositionRestoresTheProgram) {
    // A fixed seed makes every round repeatable. n runs from 2 to 13, first from 1 to n, and last
    // from first to n.
    std::mt19937 random(21);
    Language language = fixtures::testLanguage();
    for (int round = 0; round < 60; ++round) {
        const int n = 2 + static_cast<int>(random() % 12);
        const int first = 1 + static_cast<int>(random() % static_cast<unsigned>(n));
        const int last = first + static_cast<int>(random() % static_cast<unsigned>(n - first + 1));
        EditorSession session;
        session.program = generated(random, n, first, last);
        const TPrograma before = session.program;
        LadderClipboard clipboard;
        ScriptedPrompts prompts;
        prompts.queueInput(std::to_string(first));
        prompts.queueInput(std::to_string(last));
        cutBlock(session, clipboard, prompts, language);
        prompts.queueInput(std::to_string(first));
        pasteBlockFromProgram(session, clipboard, prompts, language);
        if (first == 1 && last == n) {
            // The empty logic a cut of everything leaves stays after the block.
            ASSERT_EQ(session.program.count(), n + 1);
            session.program.logics.pop_back();
        }
        ASSERT_EQ(session.program.count(), n) << round;
        // Restoring means both the cell contents and the titles of each logic match the program
        // before the cut.
        for (int i = 1; i <= n; ++i) {
            EXPECT_TRUE(LogicasIguais(session.program.logic(i), before.logic(i)))
                << "round " << round << " logic " << i;
            EXPECT_EQ(session.program.logic(i).title, before.logic(i).title);
        }
    }
}

} // namespace
} // namespace velmora::ladder

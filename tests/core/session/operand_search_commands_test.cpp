/*
 * Exercises the ladder session's operand search and replace commands against a small three-logic
 * workspace built by the helpers below. Search tests feed typed answers through scripted prompts.
 * They then check which logic is opened, where the editor cursor lands, what view update is
 * returned and whether "next" may still continue. A validator lambda decides whether a logic that
 * is already open may be committed before the search. Replace tests either call replaceOperand
 * directly and read its report lines and refusal code, or go through replaceOperandCommand to
 * check the message shown, the modified flag and that the whole change is one undo step.
 */
#include "core/hmi/hmi_program.h"
#include "core/operands/operand_limits.h"
#include "core/session/operand_search_commands.h"
#include "core/workspace.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <memory>

namespace velmora {
namespace {

using ladder::CellPlace;
using ladder::TPrograma;
using test::ScriptedPrompts;
using Where = ReplaceChange::Where;
using Why = ReplaceChange::Why;

// Builds a message table in which the text for each number n is "M" followed by n, so tests can
// compare shown messages by number. Messages 570, 572 and 573 get three, two and one placeholders,
// so their arguments show after the number, as in "M572 %MB1 %MW9".
Language searchLanguage() {
    Language language;
    // A header row comes first, then one row per message, keyed by its number as text.
    language.table.rows.push_back({"#", "where", "Portugues"});
    for (int n = 1; n <= 600; ++n) {
        std::string text = "M" + std::to_string(n);
        if (n == 570) {
            text += " [0] [1] [2]";
        } else if (n == 572) {
            text += " [0] [1]";
        } else if (n == 573) {
            text += " [0]";
        }
        language.table.rows.push_back({std::to_string(n), "search", text});
    }
    return language;
}

// Every area starts at 0x100 and is 0x2000 bytes long, so only the limit table decides.
OperandTables roomyTables() {
    OperandTables t;
    for (std::size_t i = 0; i < kMapKeyCount; ++i) {
        const auto key = static_cast<MapKey>(i);
        t.map[key] = mapKeyName(key).substr(0, 3) == "TAM" ? 0x2000 : 0x100;
    }
    // The limits are derived from the finished map, so they can only be built after the loop has
    // filled every key.
    t.limits = LimitesOperandos(t.map);
    return t;
}

// Logic 1: a move of %MB15 to %MB1 and a contact %M10; logic 2: %Q0.3 in a coil and a
// contact; logic 3: %MB1 in an add block.
TPrograma sampleProgram() {
    TPrograma p;
    ladder::setLogicCount(p, 3);
    // The contact %M10 sits before %MB1 in the same logic, so a search for %M1 has a longer
    // operand starting with the same text to pass over.
    p.logic(1).element(0, 0).set("CNA1001010#%M10");
    p.logic(1).element(2, 0).set("MBB1001000#%MB15#%MB1");
    // Row 1 under the move block holds a code with no operands, so a search has to skip it.
    p.logic(1).element(2, 1).set("MBB2001000");
    p.logic(2).element(0, 1).set("CNA1001010#%Q0.3");
    p.logic(2).element(9, 0).set("BOB1001000#%Q0.3");
    // %MB1 appears twice in this one cell, so a replace must change both, yet the report lists the
    // cell only once.
    p.logic(3).element(4, 0).set("SMB1001000#%MB1#%MB2#%MB1");
    return p;
}

// Symbol row 1 maps %MB1 to LEVEL, which the replace tests expect to change when symbols are
// chosen; LAMP lets the search by symbol reach %Q0.3.
std::unique_ptr<Workspace> sampleWorkspace() {
    auto ws = std::make_unique<Workspace>();
    ws->language = searchLanguage();
    ws->operands = roomyTables();
    ws->ladder.program = sampleProgram();
    ws->project.symbols.rows = {{"%Q0.3", "LAMP", ""}, {"%MB1", "LEVEL", ""}, {}};
    return ws;
}

// Validators handed to the commands: accept lets an open logic be committed before searching, and
// refuse blocks that commit and so the search too.
const ladder::LogicValidator accept = [](ladder::TLogica&) { return true; };
const ladder::LogicValidator refuse = [](ladder::TLogica&) { return false; };

TEST(SearchOperand, NormalisesOpensTheLogicAndGoesOn) {
    auto ws = sampleWorkspace();
    ScriptedPrompts prompts;
    // A lower-case answer without '%' is normalised to %Q0.3 before the search, and that form is
    // what gets stored for "next".
    prompts.queueInput("q0.3");
    const auto view = searchOperand(*ws, prompts, accept);
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(ws->ladder.openLogic(), 2);
    // The first hit is the contact at column 0, row 1 of logic 2, and scrollTo names that logic.
    EXPECT_EQ(ws->ladderEditor.cursor, (ladder::CellPosition{0, 1}));
    EXPECT_EQ(view.scrollTo, 2);
    EXPECT_EQ(view.keyPreview, ladder::ViewUpdate::KeyPreview::On);
    EXPECT_EQ(ws->search.operand, "%Q0.3");
    EXPECT_TRUE(ws->search.canContinue);

    // Next continues after the cursor within the same logic and reaches the coil at column 9, row
    // 0.
    nextOperandSearch(*ws, prompts, accept);
    EXPECT_EQ(ws->ladder.openLogic(), 2);
    EXPECT_EQ(ws->ladderEditor.cursor, (ladder::CellPosition{9, 0}));

    // The end of the program: 236, and "next" may not go on.
    nextOperandSearch(*ws, prompts, accept);
    // This is the first message of the whole test: neither the first search nor the first "next"
    // showed anything.
    ASSERT_EQ(prompts.texts(), std::vector<std::string>{"M236"});
    EXPECT_FALSE(ws->search.canContinue);
}

TEST(SearchOperand, FindsTheOperandAfterALongerOneInTheSameCell) {
    auto ws = sampleWorkspace();
    ScriptedPrompts prompts;
    prompts.queueInput("%MB1");
    searchOperand(*ws, prompts, accept);
    EXPECT_EQ(ws->ladder.openLogic(), 1);
    // Logic 1 column 2 is found even though its first operand %MB15 only begins with the searched
    // text; the match comes from its second operand.
    EXPECT_EQ(ws->ladderEditor.cursor, (ladder::CellPosition{2, 0}));
    // %M1 is in no cell: %M10 does not hold it.
    prompts.queueInput("%M1");
    searchOperand(*ws, prompts, accept);
    // Only the end-of-program message is listed, because the first search showed nothing.
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"M236"});
}

TEST(SearchOperand, RefusesAnOperandOutOfRange) {
    auto ws = sampleWorkspace();
    ScriptedPrompts prompts;
    // %QX9 lies outside what the limits allow, so the command stops before scanning the program.
    prompts.queueInput("%QX9");
    searchOperand(*ws, prompts, accept);
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"M450"});
    EXPECT_FALSE(ws->ladder.isOpen());
}

TEST(SearchOperand, CommitsTheOpenLogicFirstAndSearchesWhatItHolds) {
    auto ws = sampleWorkspace();
    ScriptedPrompts prompts;
    ws->ladder.AbreLogica(3);
    // This edit exists only in the working copy of open logic 3; the program gets it only once the
    // logic is committed.
    ws->ladder.workingCopy.element(1, 0).set("CNA1001000#%I0.1");
    prompts.queueInput("%I0.1");
    const auto view = searchOperand(*ws, prompts, accept);
    EXPECT_TRUE(prompts.shown.empty());
    // The commit changed the program, and the returned view reports that as modified.
    EXPECT_TRUE(view.modified);
    EXPECT_EQ(ws->ladder.program.logic(3).element(1, 0).text, "CNA1001000#%I0.1");
    EXPECT_EQ(ws->ladder.openLogic(), 3);
    EXPECT_EQ(ws->ladderEditor.cursor, (ladder::CellPosition{1, 0}));

    // Validation refused: the logic stays open with its edits, nothing is searched.
    ws->ladder.workingCopy.element(5, 0).set("CNA1001000#%I0.2");
    prompts.queueInput("%Q0.3");
    searchOperand(*ws, prompts, refuse);
    EXPECT_EQ(ws->ladder.openLogic(), 3);
    EXPECT_EQ(ws->ladder.workingCopy.element(5, 0).text, "CNA1001000#%I0.2");
    EXPECT_TRUE(ws->ladder.program.logic(3).element(5, 0).empty());
}

TEST(SearchOperand, NextStopsWhenTheOperandLeftTheRange) {
    auto ws = sampleWorkspace();
    ScriptedPrompts prompts;
    prompts.queueInput("%Q0.3");
    searchOperand(*ws, prompts, accept);
    ws->operands.limits = OperandLimits{}; // another map: nothing is in range
    // Next checks the stored operand against the current limits again, so it refuses with the same
    // message as a fresh search and ends continuation.
    nextOperandSearch(*ws, prompts, accept);
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"M450"});
    EXPECT_FALSE(ws->search.canContinue);
}

TEST(SearchOperandBySymbol, UsesTheSymbolTable) {
    auto ws = sampleWorkspace();
    ScriptedPrompts prompts;
    // The lower-case answer "lamp" finds the LAMP row and searches its address %Q0.3.
    prompts.queueInput("lamp");
    searchOperandBySymbol(*ws, prompts, accept);
    EXPECT_EQ(ws->ladder.openLogic(), 2);
    EXPECT_EQ(ws->search.operand, "%Q0.3");
    prompts.queueInput("PUMP");
    searchOperandBySymbol(*ws, prompts, accept);
    // A symbol with no row gives message 452 instead of a search.
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"M452"});
}

// ---- Replace ----

std::unique_ptr<Workspace> replaceWorkspace() {
    // Adds an HMI navigation page 7 with fields %MB1 and %MB2, and an alarm page 9 whose alarm
    // address is %MB1. Row 0 of the recipe grid gets %MW1, %MB1 and %MB1. These are the tables a
    // replace may opt into.
    auto ws = sampleWorkspace();
    hmi::tprog_ihm& panel = ws->project.hmi;
    hmi::tgrupo* nav = hmi::appendGroup(panel, hmi::GroupList::Navigation, "N");
    hmi::tpagina* page = hmi::appendPage(panel, *nav, 7, "p");
    hmi::tcampo* f1 = hmi::appendField(panel, *page);
    f1->setEndereco("%MB1");
    hmi::tcampo* f2 = hmi::appendField(panel, *page);
    f2->setEndereco("%MB2");
    hmi::tgrupo* alarms = hmi::appendGroup(panel, hmi::GroupList::Alarm, "A");
    hmi::appendPage(panel, *alarms, 9, "a")->setEndAlarme("%MB1");
    ws->project.recipes.setColumns(3);
    ws->project.recipes.cell(0, 0) = "%MW1";
    ws->project.recipes.cell(1, 0) = "%MB1";
    ws->project.recipes.cell(2, 0) = "%MB1";
    return ws;
}

TEST(ReplaceOperand, ChangesTheRangeAndEachChosenTable) {
    struct Case {
        ReplaceRequest request;
        std::vector<std::string> lines;
    };
    // Each request gives the first logic, last logic, current and replacement addresses, then the
    // hmi, symbols and recipes switches in that order. Ladder report lines hold the logic, the
    // column, the row and the new text; symbol and recipe lines give a one-based row or column.
    const std::vector<Case> cases = {
        {{1, 3, "%MB1", "%MB9"},
         {"ladder\t1\t2\t0\tMBB1001000#%MB15#%MB9", "ladder\t3\t4\t0\tSMB1001000#%MB9#%MB2#%MB9"}},
        {{2, 3, "mb1", "mb9"}, {"ladder\t3\t4\t0\tSMB1001000#%MB9#%MB2#%MB9"}},
        {{1, 1, "%MB1", "%MB9", true},
         {"ladder\t1\t2\t0\tMBB1001000#%MB15#%MB9", "hmi\t7\t2", "hmi\t9\talarm"}},
        {{3, 3, "%MB1", "%MB9", false, true},
         {"ladder\t3\t4\t0\tSMB1001000#%MB9#%MB2#%MB9", "symbols\t2"}},
        {{3, 3, "%MB1", "%MB9", false, false, true},
         {"ladder\t3\t4\t0\tSMB1001000#%MB9#%MB2#%MB9", "recipes\t2", "recipes\t3"}},
    };
    // Each case starts from a fresh workspace, so the replacements of an earlier case do not carry
    // over.
    for (const Case& c : cases) {
        auto ws = replaceWorkspace();
        const ReplaceReport report =
            replaceOperand(ws->project, ws->ladder.program, ws->operands.limits, c.request);
        ASSERT_EQ(report.refusal, 0);
        std::vector<std::string> lines;
        for (const auto& change : report.changes) {
            lines.push_back(reportLine(change));
        }
        EXPECT_EQ(lines, c.lines) << c.request.first << "-" << c.request.last;
        // What was not chosen stays.
        EXPECT_EQ(ws->project.symbols.rows[1].address, c.request.symbols ? "%MB9" : "%MB1");
        EXPECT_EQ(ws->project.recipes.cell(1, 0), c.request.recipes ? "%MB9" : "%MB1");
        // Recipe column 0 holds %MW1, a different operand, so no request replaces it.
        EXPECT_EQ(ws->project.recipes.cell(0, 0), "%MW1");
        int hmiAddresses = 0;
        hmi::forEachField(ws->project.hmi, [&](const hmi::tcampo& f) {
            hmiAddresses += f.ENDERECO == "%MB9" ? 1 : 0;
        });
        // Only field f1 held %MB1; the alarm page address is not a field and is not counted here.
        EXPECT_EQ(hmiAddresses, c.request.hmi ? 1 : 0);
        // The contact %M10 is never touched.
        EXPECT_EQ(ws->ladder.program.logic(1).element(0, 0).text, "CNA1001010#%M10");
    }
}

TEST(ReplaceOperand, RefusesAddressesOutOfRangeOrOfAnotherKind) {
    struct Case {
        const char* current;
        const char* replacement;
        int refusal;
    };
    // 268 comes when either address is out of range. 572 comes when the two differ in kind or
    // size: byte to word, output bit to word, timer to counter, or %T5 to %T5.Q. Timer to timer
    // and bit to bit pass, and refusal 0 means accepted.
    for (const Case& c :
         {Case{"%MB1", "%QX9", 268}, Case{"%QX9", "%MB1", 268}, Case{"%MB1", "%MW1", 572},
          Case{"%Q0.3", "%MW2", 572}, Case{"%T5", "%C5", 572}, Case{"%T5", "%T5.Q", 572},
          Case{"%T5", "%T6", 0}, Case{"%Q0.3", "%M4", 0}}) {
        auto ws = replaceWorkspace();
        const TPrograma before = ws->ladder.program;
        const ReplaceReport report = replaceOperand(
            ws->project, ws->ladder.program, ws->operands.limits, {1, 3, c.current, c.replacement});
        EXPECT_EQ(report.refusal, c.refusal) << c.current << " -> " << c.replacement;
        // A refused request must report no changes and leave the program as it was; the coil in
        // logic 2 serves as the sample cell.
        if (c.refusal != 0) {
            EXPECT_TRUE(report.changes.empty());
            EXPECT_EQ(ws->ladder.program.logic(2).element(9, 0).text,
                      before.logic(2).element(9, 0).text);
        }
    }
}

TEST(ReplaceOperand, LeavesWhatWouldNotFitAndNamesIt) {
    auto ws = replaceWorkspace();
    // A cell 1 character short of full: %MB1 -> %MB100 adds 2.
    std::string text = "OPR1001000#%MB1#";
    // Worked: the padded text is kCellCapacity - 1 long, and %MB100 adds 2 characters, which gives
    // kCellCapacity + 1 and does not fit.
    text += std::string(ladder::kCellCapacity - text.size() - 1, 'X');
    ws->ladder.program.logic(2).element(3, 0).set(text);
    ASSERT_EQ(ws->ladder.program.logic(2).element(3, 0).text.size(), ladder::kCellCapacity - 1);
    const ReplaceReport report = replaceOperand(ws->project, ws->ladder.program,
                                                ws->operands.limits, {2, 2, "%MB1", "%MB100"});
    ASSERT_EQ(report.changes.size(), 1u);
    // The skipped cell is still listed, with TooLong as its reason, but made() counts only the
    // changes actually applied.
    EXPECT_EQ(report.changes[0].why, Why::TooLong);
    EXPECT_EQ(ws->ladder.program.logic(2).element(3, 0).text, text);
    EXPECT_EQ(report.made(), 0);
}

TEST(ReplaceOperand, KeepsSymbolAddressesUnique) {
    auto ws = replaceWorkspace();
    const ReplaceReport report = replaceOperand(
        ws->project, ws->ladder.program, ws->operands.limits, {1, 1, "%Q0.3", "%MB1", false, true});
    // Size classes differ: refused before anything.
    EXPECT_EQ(report.refusal, 572);
    // %MB1 now already has a row, so renaming %MB2 to %MB1 in the symbol table would give two rows
    // the same address.
    ws->project.symbols.rows = {{"%MB1", "LEVEL", ""}, {"%MB2", "FLOW", ""}, {}};
    const ReplaceReport kept = replaceOperand(ws->project, ws->ladder.program, ws->operands.limits,
                                              {3, 3, "%MB2", "%MB1", false, true});
    ASSERT_EQ(kept.changes.size(), 2u);
    EXPECT_EQ(kept.changes[0].where, Where::Ladder);
    EXPECT_EQ(kept.changes[1].where, Where::Symbols);
    EXPECT_EQ(kept.changes[1].why, Why::SymbolRowExists);
    // Row 2 is one-based: it is the %MB2 row, which keeps its address.
    EXPECT_EQ(kept.changes[1].row, 2);
    EXPECT_EQ(ws->project.symbols.rows[1].address, "%MB2");
    // The ladder cell still changes even though the symbol row was left: all three operands read
    // %MB1.
    EXPECT_EQ(ws->ladder.program.logic(3).element(4, 0).text, "SMB1001000#%MB1#%MB1#%MB1");
}

TEST(ReplaceOperandCommand, OneUndoStepTablesIncludedAndMarksModified) {
    auto ws = replaceWorkspace();
    ScriptedPrompts prompts;
    const TPrograma before = ws->ladder.program;
    const auto symbols = ws->project.symbols;
    const auto recipes = ws->project.recipes;
    const auto view = replaceOperandCommand(*ws, prompts, {1, 3, "%MB1", "%MB9", true, true, true});
    EXPECT_TRUE(view.modified);
    // Worked count of 7: two ladder cells, the HMI field and the alarm page, one symbol row and
    // two recipe columns.
    ASSERT_EQ(prompts.texts(), std::vector<std::string>{"M570 %MB1 %MB9 7"});
    EXPECT_EQ(ws->project.symbols.rows[1].address, "%MB9");
    ASSERT_TRUE(ws->history.canUndo());

    // One undo restores the ladder and every chosen table at once, and leaves nothing more to
    // undo.
    ws->history.undo(ws->ladder, ws->ladderEditor);
    EXPECT_FALSE(ws->history.canUndo());
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(ladder::LogicasIguais(ws->ladder.program.logic(i), before.logic(i)));
    }
    EXPECT_EQ(ws->project.symbols, symbols);
    EXPECT_EQ(ws->project.recipes, recipes);
    int restored = 0;
    hmi::forEachPage(ws->project.hmi, [&](const hmi::tpagina& page) {
        restored += page.ENDALARME == "%MB1" ? 1 : 0;
    });
    hmi::forEachField(ws->project.hmi,
                      [&](const hmi::tcampo& f) { restored += f.ENDERECO == "%MB1" ? 1 : 0; });
    // Two addresses come back: the alarm page and field f1.
    EXPECT_EQ(restored, 2);

    ws->history.redo(ws->ladder, ws->ladderEditor);
    EXPECT_EQ(ws->project.symbols.rows[1].address, "%MB9");
    EXPECT_EQ(ws->project.recipes.cell(2, 0), "%MB9");
}

TEST(ReplaceOperandCommand, RefusedWhileALogicIsOpen) {
    auto ws = replaceWorkspace();
    ScriptedPrompts prompts;
    ws->ladder.AbreLogica(1);
    ws->ladder.workingCopy.element(5, 0).set("CNA1001000#%I0.7");
    // A logic with uncommitted edits blocks replacing, and unlike search this command does not
    // commit it: the working copy and the program both stay as they were.
    const auto view = replaceOperandCommand(*ws, prompts, {1, 3, "%MB1", "%MB9"});
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"M225"});
    EXPECT_FALSE(view.modified);
    EXPECT_EQ(ws->ladder.openLogic(), 1);
    EXPECT_EQ(ws->ladder.workingCopy.element(5, 0).text, "CNA1001000#%I0.7");
    EXPECT_EQ(ws->ladder.program.logic(1).element(2, 0).text, "MBB1001000#%MB15#%MB1");
}

TEST(ReplaceOperandCommand, ReportsNothingFoundAndRefusalsWithoutAStep) {
    auto ws = replaceWorkspace();
    ScriptedPrompts prompts;
    // %MB7 is in no cell or table, which gives 573 with the operand; byte to word gives 572 with
    // both addresses. Neither call records an undo step.
    replaceOperandCommand(*ws, prompts, {1, 3, "%MB7", "%MB9"});
    replaceOperandCommand(*ws, prompts, {1, 3, "%MB1", "%MW9"});
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{"M573 %MB7", "M572 %MB1 %MW9"}));
    EXPECT_FALSE(ws->history.canUndo());
}

} // namespace
} // namespace velmora

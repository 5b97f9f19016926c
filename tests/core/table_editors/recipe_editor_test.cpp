/*
 * Tests the recipe table editor and recipeProblems over a RecipeGrid. In that grid, row 0 holds
 * one operand per column and every later row is a recipe. The editor works on a grid it is handed,
 * so tests check results both through the editor and by reading the grid directly. Results report
 * done, changed and a refusal message number. Limits come from a roomy map that is built once and
 * shared, and a numbered message table turns refusals into "M" plus number text.
 */
#include "core/table_editors/recipe_editor.h"

#include "core/lang/language.h"
#include "core/lang/message_args.h"
#include "core/operands/operand_tables.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <optional>

namespace velmora::tables {
namespace {

OperandLimits roomyLimits() {
    MemoryMap map;
    for (std::size_t i = 0; i < kMapKeyCount; ++i) {
        const auto key = static_cast<MapKey>(i);
        // Keys whose name begins with "TAM" get the length 0x2000 and all other keys the start
        // 0x100, so only the limit table restricts operands.
        map[key] = mapKeyName(key).substr(0, 3) == "TAM" ? 0x2000 : 0x100;
    }
    return LimitesOperandos(map);
}

const OperandLimits& limits() {
    // Built on the first call and reused by every test after that.
    static const OperandLimits l = roomyLimits();
    return l;
}

Language numberedLanguage() {
    Language language;
    language.table.rows.push_back({"#", "where", "Portugues"});
    for (int n = 1; n <= 749; ++n) {
        std::string text = "M" + std::to_string(n);
        // Only the no-more-fit message takes an argument, so refusalText shows its number followed
        // by the count.
        if (n == msg::kRecipeNoMoreFit) {
            text += " [0]";
        }
        language.table.rows.push_back({std::to_string(n), "tables", text});
    }
    return language;
}

// Worked: withColumns(2, 3) has four rows of "1", with row 0 then overwritten to %MW0 and %MW1,
// which leaves three recipes of ones.
RecipeGrid withColumns(int columns, int recipes) {
    RecipeGrid g;
    g.setColumns(columns);
    g.rows.assign(static_cast<std::size_t>(recipes + 1),
                  std::vector<std::string>(static_cast<std::size_t>(columns), "1"));
    for (int c = 0; c < columns; ++c) {
        g.cell(c, 0) = "%MW" + std::to_string(c);
    }
    return g;
}

struct OperandCase {
    const char* name;
    const char* answer;
    std::optional<int> refusal;
    const char* header; // the last column's operand afterwards
    int columns;
};

class RecipeAddOperand : public ::testing::TestWithParam<OperandCase> {};

TEST_P(RecipeAddOperand, OnANewTable) {
    const OperandCase& c = GetParam();
    RecipeGrid grid;
    RecipeTableEditor editor(grid, limits());
    const RecipeResult r = editor.addOperandText(c.answer);
    // An accepted operand always alters the grid here, so changed has to match done.
    EXPECT_EQ(r.done, !c.refusal.has_value());
    EXPECT_EQ(r.changed, r.done);
    if (c.refusal) {
        EXPECT_EQ(r.refusal.message, *c.refusal);
    }
    EXPECT_EQ(editor.columnCount(), c.columns);
    EXPECT_EQ(editor.operand(editor.columnCount() - 1), c.header);
}

// Only word operands are accepted, after trimming, upper-casing and adding '%'. Byte and bit
// operands give 276, and text that is no operand, or empty text, gives 438; a refusal leaves the
// single empty column.
INSTANTIATE_TEST_SUITE_P(Cases, RecipeAddOperand,
                         ::testing::Values(OperandCase{"LowerWithoutPercent", "mw5", std::nullopt,
                                                       "%MW5", 1},
                                           OperandCase{"Word", " %MW7 ", std::nullopt, "%MW7", 1},
                                           OperandCase{"Byte", "%MB5", 276, "", 1},
                                           OperandCase{"Bit", "%M5", 276, "", 1},
                                           OperandCase{"NotAnOperand", "motor", 438, "", 1},
                                           OperandCase{"Empty", "", 438, "", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecipeEditor, FigureFollowsTheColumns) {
    RecipeGrid grid;
    RecipeTableEditor editor(grid, limits());
    // fit reads as 2047 divided by the column count, rounded down, with an empty table counted as
    // one column: 2047/3 gives 682 and 2047/2 gives 1023.
    EXPECT_EQ(editor.fit(), 2047);
    for (const char* op : {"mw1", "mw2", "mw3"}) {
        ASSERT_TRUE(editor.addOperandText(op).done);
    }
    EXPECT_EQ(editor.columnCount(), 3);
    EXPECT_EQ(editor.fit(), 682);
    // Deleting column 1 shifts %MW3 from column 2 into its place.
    EXPECT_TRUE(editor.deleteColumn(1).changed);
    EXPECT_EQ(editor.operand(1), "%MW3");
    EXPECT_EQ(editor.fit(), 1023);
}

// Deleting the only column clears its operand and every value instead of removing it, and a second
// delete finds nothing to clear.
TEST(RecipeEditor, TheOnlyColumnIsEmptiedNotRemoved) {
    RecipeGrid grid = withColumns(1, 2);
    RecipeTableEditor editor(grid, limits());
    const RecipeResult r = editor.deleteColumn(0);
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(editor.columnCount(), 1);
    EXPECT_EQ(editor.fit(), 2047);
    EXPECT_EQ(grid.rows, (std::vector<std::vector<std::string>>(3, {""})));
    EXPECT_FALSE(editor.deleteColumn(0).changed);
}

TEST(RecipeEditor, RecipesAppendAndDelete) {
    RecipeGrid grid = withColumns(2, 2);
    RecipeTableEditor editor(grid, limits());
    // appendRecipe adds an empty row: recipeCount counts it, but QuantidadeReceitas does not until
    // the row holds a value.
    EXPECT_TRUE(editor.appendRecipe().changed);
    EXPECT_EQ(editor.recipeCount(), 3);
    EXPECT_EQ(QuantidadeReceitas(grid), 2); // a trailing empty row is no recipe
    ASSERT_TRUE(editor.commitValue(2, 1, "9").accepted);
    EXPECT_EQ(QuantidadeReceitas(grid), 3);
    EXPECT_TRUE(editor.deleteRecipe(0).changed);
    EXPECT_EQ(editor.recipeCount(), 2);
    EXPECT_EQ(editor.value(1, 1), "9");
    EXPECT_TRUE(editor.deleteRecipe(0).changed);
    EXPECT_TRUE(editor.deleteRecipe(0).changed); // the only recipe: emptied
    EXPECT_EQ(editor.recipeCount(), 1);
    EXPECT_EQ(editor.operand(0), "%MW0"); // the operands are never a recipe
    // An index past the recipes is refused.
    EXPECT_FALSE(editor.deleteRecipe(5).done);
}

TEST(RecipeEditor, RecipesAndColumnsAreLimitedToWhatFits) {
    // 1023 recipes at two columns is exactly the fit of 2047/2, so one more recipe or one more
    // column is refused.
    RecipeGrid full = withColumns(2, 1023);
    RecipeTableEditor editor(full, limits());
    const RecipeResult r = editor.appendRecipe();
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.refusal.message, msg::kRecipeNoMoreFit);
    // The refusal carries the limit 1023 as its argument.
    EXPECT_EQ(refusalText(numberedLanguage(), r.refusal), "M735 1023");
    EXPECT_EQ(editor.addOperandText("mw9").refusal.message, msg::kRecipeColumnWouldNotFit);
    EXPECT_EQ(editor.columnCount(), 2);

    // 122 columns plus one reach 123, the column cap, so the next column is refused no matter how
    // many recipes fit.
    RecipeGrid wide = withColumns(122, 1);
    RecipeTableEditor w(wide, limits());
    EXPECT_TRUE(w.addOperandText("mw200").done); // the 123rd
    EXPECT_EQ(w.addOperandText("mw201").refusal.message, msg::kRecipeTooManyColumns);
    EXPECT_EQ(w.columnCount(), 123);
}

struct ValueCase {
    const char* typed;
    std::optional<int> refusal;
    const char* stored;
};

TEST(RecipeEditor, ValuesAreZeroTo65535) {
    // Values are trimmed and lose their leading zeros, and an empty value is accepted. Anything
    // that is not a whole number from 0 to 65535 gets 734 and leaves the old "1".
    const ValueCase cases[] = {{"0", std::nullopt, "0"},
                               {"65535", std::nullopt, "65535"},
                               {" 12 ", std::nullopt, "12"},
                               {"007", std::nullopt, "7"},
                               {"", std::nullopt, ""},
                               {"65536", 734, "1"},
                               {"-1", 734, "1"},
                               {"1e3", 734, "1"},
                               {"999999999999", 734, "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        RecipeGrid grid = withColumns(1, 1);
        RecipeTableEditor editor(grid, limits());
        const CellResult r = editor.commitValue(0, 0, c.typed);
        EXPECT_EQ(r.accepted, !c.refusal.has_value());
        if (c.refusal) {
            EXPECT_EQ(r.refusal.message, *c.refusal);
        }
        EXPECT_EQ(editor.value(0, 0), c.stored);
    }
}

TEST(RecipeEditor, NoValueBeforeAnOperandAndUndo) {
    RecipeGrid grid;
    RecipeTableEditor editor(grid, limits());
    // With no operand column there is nowhere to put values, so value commits are refused.
    EXPECT_FALSE(editor.valuesEditable());
    EXPECT_EQ(editor.commitValue(0, 0, "5").refusal.message, msg::kRecipeNoOperandYet);
    ASSERT_TRUE(editor.addOperandText("mw1").done);
    ASSERT_TRUE(editor.commitValue(0, 0, "5").changed);
    ASSERT_TRUE(editor.commitValue(0, 0, "6").changed);
    // undo returns the edit it reverted, newest first, and its before field is the value put back.
    EXPECT_EQ(editor.undo()->before, "5");
    EXPECT_EQ(editor.value(0, 0), "5");
    EXPECT_EQ(editor.undo()->before, "");
    // Adding the operand is no entry in this history, so after two value undos nothing is left.
    EXPECT_FALSE(editor.undo());
}

TEST(RecipeEditor, AddOperandAsksThroughPrompts) {
    RecipeGrid grid;
    RecipeTableEditor editor(grid, limits());
    test::ScriptedPrompts prompts;
    const Language language = numberedLanguage();
    prompts.queueInput(std::string("mb5"));
    EXPECT_FALSE(editor.addOperand(prompts, language).done);
    ASSERT_EQ(prompts.inputs.size(), 1u);
    // Both the caption and the prompt of the input box come from the message table.
    EXPECT_EQ(prompts.inputs[0].caption, "Velmora - M51");
    EXPECT_EQ(prompts.inputs[0].prompt, "M418");
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"M276"});
    // A cancelled input, given as nullopt, changes nothing and shows no further message.
    prompts.queueInput(std::nullopt);
    EXPECT_FALSE(editor.addOperand(prompts, language).changed);
    EXPECT_EQ(prompts.texts().size(), 1u);
}

TEST(RecipeEditor, PutRecipeFillsAnEmptyLastRowElseAppends) {
    RecipeGrid grid = withColumns(3, 1);
    // A trailing row of three blanks, which putRecipe fills before it appends.
    grid.rows.emplace_back(3);
    RecipeTableEditor editor(grid, limits());
    // Missing values stay empty. recipe is the zero-based recipe index, so grid row 2 is recipe 1
    // and the next appended row is recipe 2.
    EXPECT_EQ(editor.putRecipe({"4", "5"}).recipe, 1);
    EXPECT_EQ(grid.rows.back(), (std::vector<std::string>{"4", "5", ""}));
    EXPECT_EQ(editor.putRecipe({"7"}).recipe, 2);
    // Too many values, or a value above 65535, is refused without adding a row, so the count stays
    // at 3.
    EXPECT_EQ(editor.putRecipe({"1", "2", "3", "4"}).refusal.message, msg::kRecipeTooManyValues);
    EXPECT_EQ(editor.putRecipe({"1", "70000"}).refusal.message, msg::kRecipeValueRange);
    EXPECT_EQ(editor.recipeCount(), 3);
}

TEST(RecipeProblems, ListsWhatADownloadCannotSend) {
    RecipeGrid grid = withColumns(3, 2);
    // Column 1 gets a byte operand and column 2 none, and both are reported; 70000 and "x" are bad
    // values, while an empty value is fine.
    grid.cell(1, 0) = "%MB5";
    grid.cell(2, 0) = "";
    grid.cell(0, 1) = "70000";
    grid.cell(2, 2) = "x";
    grid.cell(1, 2) = ""; // an empty value sends 0
    const auto problems = recipeProblems(grid, limits());
    // Each problem holds the zero-based grid row and column, a message and joined arguments.
    // Operand problems give the one-based column and the text; value problems give the recipe, the
    // one-based column and the value.
    const std::vector<RecipeProblem> expected = {
        {0, 1, msg::kRecipeProblemOperand, joinArguments({"2", "%MB5"})},
        {0, 2, msg::kRecipeProblemOperand, joinArguments({"3", ""})},
        {1, 0, msg::kRecipeProblemValue, joinArguments({"1", "1", "70000"})},
        {2, 2, msg::kRecipeProblemValue, joinArguments({"2", "3", "x"})},
    };
    EXPECT_EQ(problems, expected);

    // 1023 recipes at two columns fit; 1024 is one too many and is reported once.
    EXPECT_TRUE(recipeProblems(withColumns(2, 1023), limits()).empty());
    const auto tooMany = recipeProblems(withColumns(2, 1024), limits());
    ASSERT_EQ(tooMany.size(), 1u);
    EXPECT_EQ(tooMany[0].message, msg::kRecipeProblemCount);
    // 124 columns exceed the cap of 123.
    const auto wide = recipeProblems(withColumns(124, 1), limits());
    ASSERT_FALSE(wide.empty());
    EXPECT_EQ(wide[0].message, msg::kRecipeProblemColumns);

    RecipeGrid none; // no operand: nothing is sent
    none.cell(0, 1) = "junk";
    EXPECT_TRUE(recipeProblems(none, limits()).empty());
}

} // namespace
} // namespace velmora::tables

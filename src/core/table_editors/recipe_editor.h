#pragma once

// The editing rules of the recipe table window, over tables::RecipeGrid. The operands are the
// grid's row 0 and are shown as the view's header; recipe r (from 0) is grid row r + 1.
// Each operation says whether the table changed (the caller marks the project modified).

#include "core/operands/operand_limits.h"
#include "core/table_editors/table_edit.h"
#include "core/tables/recipe_grid.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {
class Prompts;
}

namespace velmora::tables {

inline constexpr int kMsgRecipeOperandCaption = 51;
inline constexpr int kMsgRecipeOperandPrompt = 418;
inline constexpr int kMsgRecipeOperandSize = 276;
inline constexpr int kMsgRecipeOperandInvalid = 438;

// The frames that carry a recipe hold two bytes per column in at most 248 bytes.
inline constexpr int kMaxRecipeColumns = 123;
inline constexpr int kMaxRecipeValue = 65535;

// The outcome of a command: done (changed or not) or refused with a message.
struct RecipeResult {
    bool done = false;
    bool changed = false;
    TableRefusal refusal;
    int column = -1; // add operand: the column written
    int recipe = -1; // add recipe: the recipe index used
};

class RecipeTableEditor {
public:
    RecipeTableEditor(RecipeGrid& grid, const OperandLimits& limits);

    int columnCount() const { return grid_.columns; }
    int recipeCount() const { return grid_.rowCount() - 1; } // the view's rows
    std::string operand(int column) const;
    std::string value(int recipe, int column) const;
    // Value cells are editable once column 0 has an operand.
    bool valuesEditable() const { return !operand(0).empty(); }
    // The recipes-that-fit figure.
    int fit() const { return receitasQueCabem(grid_); }

    // The add-operand command: asks for the operand, then addOperandText.
    RecipeResult addOperand(Prompts& prompts, const Language& language);
    // The add-operand rule on an answer: upper case, "%" in front when it then reads as an
    // operand; refused unless a word operand (438, 276), or when another column would not fit.
    RecipeResult addOperandText(std::string_view answer);
    // Deletes a column; the only column is emptied instead.
    RecipeResult deleteColumn(int column);
    // Appends an empty recipe; refused when the table already holds as many as fit.
    RecipeResult appendRecipe();
    // Deletes a recipe; the only recipe is emptied instead.
    RecipeResult deleteRecipe(int recipe);
    // Commits a typed value: empty or 0 ... 65535.
    CellResult commitValue(int recipe, int column, std::string_view typed);

    // Writes a whole recipe into the last one when all its cells are empty, else into a new
    // one; refused whole when a value is bad, there are more values than columns, or it would
    // not fit.
    RecipeResult putRecipe(const std::vector<std::string>& values);

    const EditHistory& history() const { return history_; }
    std::optional<CellEdit> undo();

private:
    RecipeGrid& grid_;
    const OperandLimits& limits_;
    EditHistory history_;
};

// Something a download cannot send. `row` 0 is the operand row, `row` r >= 1 recipe r;
// `column` from 0; -1 for the table as a whole.
struct RecipeProblem {
    int row = -1;
    int column = -1;
    int message = 0;
    std::string arguments; // the message's arguments, joined
    bool operator==(const RecipeProblem&) const = default;
};

// Every reason the recipe table cannot be sent: columns beyond kMaxRecipeColumns, more
// recipes than fit, an operand that is not a word operand passing the silent check, a value
// that is not a number 0 ... 65535 (an empty cell sends 0). A table without an operand is not
// sent and has no problem.
std::vector<RecipeProblem> recipeProblems(const RecipeGrid& grid, const OperandLimits& limits);

// A problem in the language table's words.
std::string recipeProblemText(const Language& language, const RecipeProblem& problem);

// A value as it is stored: nullopt unless empty or a number 0 ... 65535 (blanks around it
// allowed); the empty text for an empty one.
std::optional<std::string> recipeValue(std::string_view typed);

} // namespace velmora::tables

/*
 * Applies the recipe window's commands to a RecipeGrid held by reference, whose row 0 holds one
 * operand per column and whose later rows hold one recipe each. Commands return done or accepted,
 * changed and an optional refusal message, and only addOperand shows the message itself. Only
 * value commits enter the undo history; adding an operand and deleting a column or recipe drop it.
 * recipeProblems checks a finished grid for what a download cannot send.
 */
#include "core/table_editors/recipe_editor.h"

#include "core/lang/language.h"
#include "core/lang/message_args.h"
#include "core/operands/operand_class.h"
#include "core/seams/prompts.h"
#include "core/text/strings.h"

#include <algorithm>

namespace velmora::tables {

namespace {

// True for a row with no cells as well, since all_of over an empty range holds.
bool emptyRow(const std::vector<std::string>& row) {
    return std::all_of(row.begin(), row.end(), [](const std::string& c) { return c.empty(); });
}

bool wordOperand(const OperandLimits& limits, std::string_view operand) {
    return OperandoNaFaixa(limits, operand) && TamanhoOperando(operand) == 2;
}

RecipeResult refused(int message) {
    RecipeResult r;
    r.refusal = TableRefusal{message};
    return r;
}

} // namespace

// Trimmed first, so " 0042 " passes the digit test and comes back as "42"; the five-digit cap
// keeps stoi within int, and "-1" or "123456" give nullopt without parsing.
std::optional<std::string> recipeValue(std::string_view typed) {
    const std::string_view t = text::trimmed(typed);
    if (t.empty()) {
        return std::string();
    }
    if (t.size() > 5 ||
        !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const int v = std::stoi(std::string(t));
    // Five digits can still exceed the limit: "70000" parses and is refused here.
    if (v > kMaxRecipeValue) {
        return std::nullopt;
    }
    return std::to_string(v);
}

RecipeTableEditor::RecipeTableEditor(RecipeGrid& grid, const OperandLimits& limits)
    : grid_(grid), limits_(limits) {
    if (grid_.rows.empty()) {
        LimpaReceitas(grid_);
    }
    grid_.setColumns(grid_.columns);
}

std::string RecipeTableEditor::operand(int column) const {
    if (column < 0 || column >= grid_.columns) {
        return {};
    }
    return grid_.cell(column, 0);
}

std::string RecipeTableEditor::value(int recipe, int column) const {
    if (recipe < 0 || recipe >= recipeCount() || column < 0 || column >= grid_.columns) {
        return {};
    }
    return grid_.cell(column, recipe + 1);
}

RecipeResult RecipeTableEditor::addOperand(Prompts& prompts, const Language& language) {
    const auto answer = prompts.input("Velmora - " + language.text(kMsgRecipeOperandCaption),
                                      language.text(kMsgRecipeOperandPrompt), "");
    // A cancelled prompt returns a default result: not done, no refusal, and nothing is shown.
    if (!answer) {
        return {};
    }
    RecipeResult r = addOperandText(*answer);
    if (!r.done) {
        prompts.error(refusalText(language, r.refusal));
    }
    return r;
}

RecipeResult RecipeTableEditor::addOperandText(std::string_view answer) {
    std::string op = text::toUpperAscii(text::trimmed(answer));
    // Example: "dw10" becomes "DW10", and becomes "%DW10" only when that form is within the
    // limits; text already starting with "%" is left alone.
    if (!op.empty() && op.front() != '%' && OperandoNaFaixa(limits_, "%" + op)) {
        op.insert(op.begin(), '%');
    }
    if (!OperandoNaFaixa(limits_, op)) {
        return refused(kMsgRecipeOperandInvalid);
    }
    if (TamanhoOperando(op) != 2) {
        return refused(kMsgRecipeOperandSize);
    }
    // While column 0 still has no operand, the operand goes into the existing last column instead
    // of a new one; with one column that is column 0.
    const bool newColumn = !grid_.cell(0, 0).empty();
    if (newColumn) {
        if (grid_.columns >= kMaxRecipeColumns) {
            return refused(msg::kRecipeTooManyColumns);
        }
        // Checks that the current recipes still fit with one more column: with 3 columns the new
        // width is 4 and 4095 / 8 = 511, so more than 511 recipes refuse the operand.
        if (recipeCount() > 4095 / (2 * (grid_.columns + 1))) {
            return refused(msg::kRecipeColumnWouldNotFit);
        }
        grid_.setColumns(grid_.columns + 1);
    }
    RecipeResult r;
    r.done = true;
    r.changed = true;
    r.column = grid_.columns - 1;
    grid_.cell(r.column, 0) = op;
    // Every accepted operand drops the undo history, whether or not a column was added.
    history_.clear();
    return r;
}

RecipeResult RecipeTableEditor::deleteColumn(int column) {
    RecipeResult r;
    if (column < 0 || column >= grid_.columns) {
        return r;
    }
    r.done = true;
    history_.clear();
    // The last column is not removed: its cell in every row, the operand included, is emptied, and
    // changed says whether any held text.
    if (grid_.columns == 1) {
        for (auto& row : grid_.rows) {
            r.changed = r.changed || !row[0].empty();
            row[0].clear();
        }
        return r;
    }
    for (auto& row : grid_.rows) {
        row.erase(row.begin() + column);
    }
    --grid_.columns;
    r.changed = true;
    return r;
}

RecipeResult RecipeTableEditor::appendRecipe() {
    if (recipeCount() >= fit()) {
        RecipeResult r = refused(msg::kRecipeNoMoreFit);
        r.refusal.arguments = joinArguments({std::to_string(fit())});
        return r;
    }
    // The new row has one empty cell per column and becomes the last recipe, whose index is
    // returned.
    grid_.rows.emplace_back(static_cast<std::size_t>(grid_.columns));
    RecipeResult r;
    r.done = true;
    r.changed = true;
    r.recipe = recipeCount() - 1;
    return r;
}

RecipeResult RecipeTableEditor::deleteRecipe(int recipe) {
    RecipeResult r;
    if (recipe < 0 || recipe >= recipeCount()) {
        return r;
    }
    r.done = true;
    history_.clear();
    auto& row = grid_.rows[static_cast<std::size_t>(recipe + 1)];
    // The only recipe is blanked rather than erased, so one recipe row always remains; changed is
    // true only if a cell held text.
    if (recipeCount() == 1) {
        r.changed = !emptyRow(row);
        std::fill(row.begin(), row.end(), std::string());
        return r;
    }
    grid_.rows.erase(grid_.rows.begin() + recipe + 1);
    r.changed = true;
    return r;
}

CellResult RecipeTableEditor::commitValue(int recipe, int column, std::string_view typed) {
    CellResult result;
    if (recipe < 0 || recipe >= recipeCount() || column < 0 || column >= grid_.columns) {
        return result;
    }
    if (!valuesEditable()) {
        result.refusal = TableRefusal{msg::kRecipeNoOperandYet};
        return result;
    }
    const auto v = recipeValue(typed);
    if (!v) {
        result.refusal = TableRefusal{msg::kRecipeValueRange};
        return result;
    }
    std::string& target = grid_.cell(column, recipe + 1);
    result.accepted = true;
    result.stored = *v;
    // The normalised text is compared, so retyping "7" as "007" is accepted without a change or
    // history entry.
    if (target != *v) {
        history_.push(CellEdit{recipe, column, target, *v});
        target = *v;
        result.changed = true;
    }
    return result;
}

RecipeResult RecipeTableEditor::putRecipe(const std::vector<std::string>& values) {
    if (!valuesEditable()) {
        return refused(msg::kRecipeNoOperandYet);
    }
    // Every value is checked before anything is written, so a refusal leaves the grid untouched;
    // fewer values than columns leave the remaining cells as they were.
    if (static_cast<int>(values.size()) > grid_.columns) {
        return refused(msg::kRecipeTooManyValues);
    }
    std::vector<std::string> stored;
    for (const auto& v : values) {
        const auto s = recipeValue(v);
        if (!s) {
            return refused(msg::kRecipeValueRange);
        }
        stored.push_back(*s);
    }
    // The last recipe is reused only when each of its cells is empty; otherwise appendRecipe adds
    // one and its fit refusal is passed on.
    const bool reuse = recipeCount() > 0 && emptyRow(grid_.rows.back());
    int recipe = recipeCount() - 1;
    if (!reuse) {
        RecipeResult added = appendRecipe();
        if (!added.done) {
            return added;
        }
        recipe = added.recipe;
    }
    auto& row = grid_.rows[static_cast<std::size_t>(recipe + 1)];
    std::copy(stored.begin(), stored.end(), row.begin());
    RecipeResult r;
    r.done = true;
    r.changed = true;
    r.recipe = recipe;
    return r;
}

std::optional<CellEdit> RecipeTableEditor::undo() {
    while (!history_.empty()) {
        CellEdit e = history_.pop();
        // Entries are popped until one still names an existing recipe and column; the others are
        // discarded, so one call can shrink the history by more than one.
        if (e.row < recipeCount() && e.column < grid_.columns) {
            grid_.cell(e.column, e.row + 1) = e.before;
            return e;
        }
    }
    return std::nullopt;
}

std::vector<RecipeProblem> recipeProblems(const RecipeGrid& grid, const OperandLimits& limits) {
    std::vector<RecipeProblem> problems;
    if (grid.rows.empty() || grid.rows[0].empty() || grid.rows[0][0].empty()) {
        return problems;
    }
    if (grid.columns > kMaxRecipeColumns) {
        problems.push_back({-1, -1, msg::kRecipeProblemColumns, std::to_string(grid.columns)});
    }
    const int count = QuantidadeReceitas(grid);
    const int fit = receitasQueCabem(grid);
    if (count > fit) {
        problems.push_back({-1, -1, msg::kRecipeProblemCount,
                            joinArguments({std::to_string(count), std::to_string(fit)})});
    }
    for (int c = 0; c < grid.columns; ++c) {
        if (!wordOperand(limits, grid.cell(c, 0))) {
            problems.push_back({0, c, msg::kRecipeProblemOperand,
                                joinArguments({std::to_string(c + 1), grid.cell(c, 0)})});
        }
    }
    for (int r = 1; r <= count; ++r) {
        for (int c = 0; c < grid.columns; ++c) {
            const std::string& v = grid.cell(c, r);
            if (v.empty()) {
                continue;
            }
            const auto s = recipeValue(v);
            // Stricter than commitValue: a value with blanks around it is reported even though
            // recipeValue would accept it, while an empty cell is skipped.
            if (!s || text::trimmed(v) != v) {
                problems.push_back({r, c, msg::kRecipeProblemValue,
                                    joinArguments({std::to_string(r), std::to_string(c + 1), v})});
            }
        }
    }
    return problems;
}

std::string recipeProblemText(const Language& language, const RecipeProblem& problem) {
    return language.text(problem.message, problem.arguments);
}

} // namespace velmora::tables

// velmora-cli symbols / recipes: the symbol table and recipe table windows' rules applied to a
// project from the command line, then the resulting section lines printed (and the project
// saved with --out). Exit 1 when an entry was refused, 2 on a usage, load or save error.
#include "cli/commands.h"
#include "cli/shared.h"

#include "core/operands/operand_limits.h"
#include "core/table_editors/recipe_editor.h"
#include "core/table_editors/symbol_editor.h"
#include "core/text/cp1252.h"
#include "core/text/strings.h"

#include <ostream>

namespace velmora::cli {

namespace {

constexpr const char* kSymbolsUsage =
    "usage: velmora-cli symbols FILE.vlp [--row ADDRESS SYMBOL COMMENT]... [--insert-all] "
    "[--sort address|symbol] [--out OUT.vlp]\n";
constexpr const char* kRecipesUsage =
    "usage: velmora-cli recipes FILE.vlp [--operand OP]... [--recipe V[,V...]]... [--summary] "
    "[--out OUT.vlp]\n";

// One option of the command line in the order given.
struct Step {
    // The option exactly as typed, e.g. "--row".
    std::string option;
    // Holds exactly as many values as the option table passed to parse gives for this option.
    std::vector<std::string> values;
};

struct Parsed {
    std::string file;
    std::vector<Step> steps;
    std::optional<std::string> out;
    bool summary = false;
    // Set only when the whole argument list was consumed and a file was named. Every early return
    // leaves it false.
    bool ok = false;
};

// Options with the number of values each takes; anything else is a usage error.
Parsed parse(const std::vector<std::string>& args,
             const std::vector<std::pair<std::string, std::size_t>>& options) {
    Parsed p;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // "--out" and "--summary" are accepted by every command that uses parse. Each command
        // decides for itself whether "--summary" is allowed.
        if (a == "--out" || a == "--summary") {
            if (a == "--summary") {
                p.summary = true;
                continue;
            }
            // "--out" without a value, or given a second time, makes the whole command line a
            // usage error.
            if (i + 1 >= args.size() || p.out) {
                return p;
            }
            p.out = args[++i];
            continue;
        }
        bool known = false;
        for (const auto& [name, count] : options) {
            if (a == name) {
                // Too few values left is a usage error. For example, {"f.vlp", "--row", "A", "B"}
                // at i = 1 with count 3 gives 1 + 3 >= 4, so parse fails. The values are taken as
                // they stand, even when they begin with "--".
                if (i + count >= args.size()) {
                    return p;
                }
                Step s{a, {}};
                for (std::size_t k = 0; k < count; ++k) {
                    s.values.push_back(args[++i]);
                }
                p.steps.push_back(std::move(s));
                known = true;
                break;
            }
        }
        if (known) {
            continue;
        }
        // An unknown "--" option, or a second file argument, ends parsing with ok still false.
        if (a.starts_with("--") || !p.file.empty()) {
            return p;
        }
        p.file = a;
    }
    p.ok = !p.file.empty();
    return p;
}

struct Loaded {
    MemoryMap map;
    Language language;
    project::Project project;
    ladder::TPrograma edited;
};

// The map, the language table and the project; false after saying why not.
bool load(Context& ctx, const std::string& file, Loaded& l) {
    if (!loadMap(ctx, l.map)) {
        return false;
    }
    auto language = loadLanguage(ctx);
    if (!language) {
        return false;
    }
    l.language = std::move(*language);
    // ctx.args still holds the options here. A copy whose only argument is the file is handed to
    // loadProject.
    Context one = ctx;
    one.args = {file};
    return loadProject(one, l.project, l.edited);
}

void refusal(Context& ctx, const Language& language, const tables::TableRefusal& r) {
    *ctx.err << "velmora-cli: " << text::cp1252ToUtf8(tables::refusalText(language, r)) << "\n";
}

bool save(Context& ctx, Loaded& l, const std::string& out) {
    const auto saved = project::SalvaProjeto(out, l.project, l.edited);
    // Save notices are printed whether or not the save succeeded. Only saved.ok decides the
    // result.
    for (const auto& n : saved.notices) {
        *ctx.err << "velmora-cli: " << out << ": "
                 << text::cp1252ToUtf8(l.language.text(n.message, n.arguments)) << "\n";
    }
    return saved.ok;
}

} // namespace

int runSymbols(Context& ctx) {
    const Parsed p = parse(ctx.args, {{"--row", 3}, {"--insert-all", 0}, {"--sort", 1}});
    // Symbols rejects "--summary", which parse accepts for every command. A "--sort" value other
    // than address or symbol is rejected before anything is loaded.
    bool ok = p.ok && !p.summary;
    for (const auto& s : p.steps) {
        ok = ok && (s.option != "--sort" || s.values[0] == "address" || s.values[0] == "symbol");
    }
    if (!ok) {
        *ctx.err << kSymbolsUsage;
        return 2;
    }
    Loaded l;
    if (!load(ctx, p.file, l)) {
        return 2;
    }
    const OperandLimits limits = LimitesOperandos(l.map);
    tables::SymbolTable& table = l.project.symbols;
    tables::SymbolTableEditor editor(table, limits);
    bool refused = false;
    bool changed = false;
    for (const auto& s : p.steps) {
        if (s.option == "--row") {
            // Typed into a new row cell by cell; kept only when all three cells pass.
            const tables::SymbolTable before = table;
            // A trailing empty row is reused. Otherwise a new row is appended for the typed cells.
            if (!table.rows.back().empty()) {
                editor.appendRow();
            }
            const int row = editor.rowCount() - 1;
            bool rowOk = true;
            // All three cells are committed even after one is refused, so every refused cell is
            // reported in a single run.
            for (int c = 0; c < 3; ++c) {
                const auto r = editor.commit(row, c, text::utf8ToCp1252(s.values[c]));
                if (!r.accepted) {
                    refusal(ctx, l.language, r.refusal);
                    rowOk = false;
                }
            }
            if (rowOk) {
                // After an accepted row a new empty row is appended. The next "--row" then finds
                // an empty last row and reuses it.
                editor.appendRow();
                changed = true;
            } else {
                table = before;
                refused = true;
            }
        } else if (s.option == "--insert-all") {
            // Only a positive count of inserted symbols marks the table changed.
            changed = editor.insertAll(l.edited) > 0 || changed;
        } else {
            // Sort key 0 is address and 1 is symbol. The editor's boolean result marks the table
            // changed.
            changed = editor.sort(s.values[0] == "address" ? 0 : 1) || changed;
        }
    }
    // Cleanup is applied before the section is written, so the printed lines and any saved file
    // show the table after cleanup.
    editor.closeCleanup();
    for (const auto& line : tables::writeSymbolSection(table)) {
        *ctx.out << text::cp1252ToUtf8(line) << "\n";
    }
    if (p.out) {
        // The modified flag can only be raised here, never cleared.
        l.project.record.modified = l.project.record.modified || changed;
        if (!save(ctx, l, *p.out)) {
            return 2;
        }
    }
    // Refused rows give exit 1 even when the rest was printed and saved.
    return refused ? 1 : 0;
}

int runRecipes(Context& ctx) {
    const Parsed p = parse(ctx.args, {{"--operand", 1}, {"--recipe", 1}});
    if (!p.ok) {
        *ctx.err << kRecipesUsage;
        return 2;
    }
    Loaded l;
    if (!load(ctx, p.file, l)) {
        return 2;
    }
    const OperandLimits limits = LimitesOperandos(l.map);
    tables::RecipeGrid& grid = l.project.recipes;
    tables::RecipeTableEditor editor(grid, limits);
    bool refused = false;
    bool changed = false;
    for (const auto& s : p.steps) {
        tables::RecipeResult r;
        if (s.option == "--operand") {
            // The operand is typed as CP1252 text, as the window would receive it.
            r = editor.addOperandText(text::utf8ToCp1252(s.values[0]));
        } else {
            // "--recipe 1,2,3" gives three fields, split on commas.
            r = editor.putRecipe(text::splitFields(s.values[0], ','));
        }
        // A refused step is reported and processing goes on with the next step. Its changed flag
        // still counts.
        if (!r.done) {
            refusal(ctx, l.language, r.refusal);
            refused = true;
        }
        changed = changed || r.changed;
    }
    if (p.summary) {
        *ctx.out << "columns " << grid.columns << "\nrecipes " << tables::QuantidadeReceitas(grid)
                 << "\nfit " << tables::receitasQueCabem(grid) << "\n";
    } else {
        for (const auto& line : tables::writeRecipeSection(grid)) {
            *ctx.out << text::cp1252ToUtf8(line) << "\n";
        }
    }
    if (p.out) {
        l.project.record.modified = l.project.record.modified || changed;
        if (!save(ctx, l, *p.out)) {
            return 2;
        }
    }
    return refused ? 1 : 0;
}

} // namespace velmora::cli

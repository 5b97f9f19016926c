// velmora-cli find and replace: the operand search and the operand replace of the ladder
// editor on the main program of a project file. find prints every cell that holds the operand,
// in the search's order; replace prints every change and writes the result; xref prints every
// use of every operand (or of one) in the whole project.
#include "cli/commands.h"
#include "cli/shared.h"

#include "core/ladder/editing/operand_search.h"
#include "core/operands/operand_limits.h"
#include "core/project/project_file.h"
#include "core/session/operand_search_commands.h"
#include "core/tables/symbol_table.h"
#include "core/text/cp1252.h"
#include "core/xref/cross_reference.h"

#include <cctype>
#include <ostream>

namespace velmora::cli {

namespace {

// loadProject reads its file from args, so it gets a context copy holding only this file.
bool load(Context& ctx, const std::string& file, project::Project& project,
          ladder::TPrograma& edited) {
    Context one = ctx;
    one.args = {file};
    return loadProject(one, project, edited);
}

// The message's text in the chosen language, on stderr.
void tell(Context& ctx, int message, const std::string& arguments = {}) {
    // The language is loaded on every call. If it does not load, no message text is printed.
    const auto language = loadLanguage(ctx);
    if (language) {
        *ctx.err << "velmora-cli: " << text::cp1252ToUtf8(language->text(message, arguments))
                 << "\n";
    }
}

// Accepts 1 to 4 digits only, so the result is 0 to 9999. "0" is accepted.
std::optional<int> number(const std::string& text) {
    if (text.empty() || text.size() > 4) {
        return std::nullopt;
    }
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return std::nullopt;
        }
    }
    return std::stoi(text);
}

} // namespace

// Accepts exactly "FILE OPERAND" or "FILE --symbol NAME". Exit codes: 2 for usage, map, load or
// out-of-range operand, 1 for an unknown symbol or no hit, and 0 when anything is found.
int runFind(Context& ctx) {
    const char* usage = "usage: velmora-cli find FILE.vlp OPERAND | find FILE.vlp --symbol NAME\n";
    const std::vector<std::string>& a = ctx.args;
    const bool bySymbol = a.size() == 3 && a[1] == "--symbol";
    if (!(a.size() == 2 && a[1] != "--symbol") && !bySymbol) {
        *ctx.err << usage;
        return 2;
    }
    MemoryMap map;
    if (!loadMap(ctx, map)) {
        return 2;
    }
    project::Project project;
    ladder::TPrograma edited;
    if (!load(ctx, a[0], project, edited)) {
        return 2;
    }
    std::string typed = text::utf8ToCp1252(a.back());
    // The symbol is upper-cased before lookup, e.g. "pump" becomes "PUMP". An empty address means
    // the table has no such symbol.
    if (bySymbol) {
        std::string symbol = typed;
        for (char& c : symbol) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        typed = tables::EnderecoDoSimbolo(project.symbols, symbol);
        if (typed.empty()) {
            tell(ctx, kMsgSymbolNotFound);
            return 1;
        }
    }
    // The operand is normalised first and then checked against the limits taken from the memory
    // map.
    const std::string operand = normaliseOperand(typed);
    if (!OperandoNaFaixa(LimitesOperandos(map), operand)) {
        tell(ctx, kMsgInvalidOperand);
        return 2;
    }
    bool found = false;
    // The search starts at logic 1, column 0, row 0. Each hit's nextPlace becomes the next
    // starting point, and the loop ends when BuscaOperando finds nothing more.
    ladder::CellPlace from{1, 0, 0};
    while (const auto hit = ladder::BuscaOperando(edited, operand, from)) {
        found = true;
        *ctx.out << hit->logic << "\t" << ladder::elementColumn(hit->column | 1) << "\t" << hit->row
                 << "\t"
                 << text::cp1252ToUtf8(edited.logic(hit->logic).cell(hit->column, hit->row).text)
                 << "\n";
        from = ladder::nextPlace(*hit);
    }
    return found ? 0 : 1;
}

int runReplace(Context& ctx) {
    const char* usage = "usage: velmora-cli replace FILE.vlp CURRENT NEW --out OUT.vlp [--first N] "
                        "[--last M] [--hmi] [--symbols] [--recipes] [--plain]\n";
    std::vector<std::string> positional;
    std::optional<std::string> out;
    std::optional<int> first;
    std::optional<int> last;
    ReplaceRequest request;
    bool plain = false;
    const std::vector<std::string>& a = ctx.args;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::string& arg = a[i];
        if (arg == "--hmi") {
            request.hmi = true;
        } else if (arg == "--symbols") {
            request.symbols = true;
        } else if (arg == "--recipes") {
            request.recipes = true;
        } else if (arg == "--plain") {
            plain = true;
        } else if (arg == "--out" || arg == "--first" || arg == "--last") {
            if (i + 1 >= a.size()) {
                *ctx.err << usage;
                return 2;
            }
            const std::string& value = a[++i];
            if (arg == "--out") {
                out = value;
            } else {
                // Only digits are checked here, so --first 0 passes this parse.
                const auto n = number(value);
                if (!n) {
                    *ctx.err << "velmora-cli: " << arg << " is not a logic number: " << value
                             << "\n";
                    return 2;
                }
                (arg == "--first" ? first : last) = n;
            }
        } else {
            // Every argument that is not one of the listed options counts as positional, and
            // exactly three are required.
            positional.push_back(arg);
        }
    }
    if (positional.size() != 3 || !out) {
        *ctx.err << usage;
        return 2;
    }
    MemoryMap map;
    if (!loadMap(ctx, map)) {
        return 2;
    }
    project::Project project;
    ladder::TPrograma edited;
    if (!load(ctx, positional[0], project, edited)) {
        return 2;
    }
    // Without --first or --last, the range runs from logic 1 to the edited program's last logic.
    request.first = first.value_or(1);
    request.last = last.value_or(edited.count());
    request.current = text::utf8ToCp1252(positional[1]);
    request.replacement = text::utf8ToCp1252(positional[2]);
    const ReplaceReport report = replaceOperand(project, edited, LimitesOperandos(map), request);
    // A refusal prints its message and exits with 1 without saving anything.
    if (report.refusal != 0) {
        tell(ctx, report.refusal, report.refusalArgs);
        return 1;
    }
    // Changes that were made go to stdout. Those that were not go to stderr with their reason, and
    // for ladder changes the last tab-separated field of the report line is dropped.
    for (const ReplaceChange& change : report.changes) {
        if (change.made()) {
            *ctx.out << text::cp1252ToUtf8(reportLine(change)) << "\n";
        } else {
            std::string line = reportLine(change);
            if (change.where == ReplaceChange::Where::Ladder) {
                line = line.substr(0, line.rfind('\t'));
            }
            *ctx.err << "velmora-cli: not changed: " << text::cp1252ToUtf8(line) << " ("
                     << (change.why == ReplaceChange::Why::TooLong
                             ? "the text would not fit"
                             : "the new address already has a symbol row")
                     << ")\n";
        }
    }
    project::SaveOptions options;
    // The output is scrambled unless --plain is given.
    options.scrambled = !plain;
    const auto saved = project::SalvaProjeto(*out, project, edited, options);
    // Save notices are printed with their message number whether or not the save succeeded.
    for (const auto& n : saved.notices) {
        *ctx.err << "velmora-cli: " << *out << ": message " << n.message << ": "
                 << text::cp1252ToUtf8(n.arguments) << "\n";
    }
    return saved.ok ? 0 : 1;
}

// Exits with 1 only when an operand filter matches no use. An unfiltered listing exits with 0 even
// when it is empty.
int runXref(Context& ctx) {
    const std::vector<std::string>& a = ctx.args;
    if (a.empty() || a.size() > 2) {
        *ctx.err << "usage: velmora-cli xref FILE.vlp [OPERAND]\n";
        return 2;
    }
    project::Project project;
    ladder::TPrograma edited;
    if (!load(ctx, a[0], project, edited)) {
        return 2;
    }
    std::vector<OperandUse> uses = ReferenciaCruzada(project, edited);
    if (a.size() == 2) {
        uses = usesOf(uses, normaliseOperand(text::utf8ToCp1252(a[1])));
        if (uses.empty()) {
            return 1;
        }
    }
    for (const OperandUse& use : uses) {
        *ctx.out << text::cp1252ToUtf8(use.operand + "\t" + placeText(use)) << "\n";
    }
    return 0;
}

} // namespace velmora::cli

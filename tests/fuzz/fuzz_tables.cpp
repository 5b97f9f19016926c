// The symbol, recipe and sharing table sections read from arbitrary lines, then the table
// editors driven by arbitrary commands and typed text. Nothing may crash, what the writers
// produce must read back to the same section lines, and the sharing table's check agrees with
// what its entries send.
//
// Input: lines. "#TABSIMB", "#TABREC" and "#TABCOMP" start a section whose lines follow; a
// line "!" + command + two digit characters (row, column) + text runs an editor command.
#include "core/comm/sharing_editor.h"
#include "core/comm/sharing_table.h"
#include "core/ladder/model/program.h"
#include "core/operands/operand_limits.h"
#include "core/table_editors/recipe_editor.h"
#include "core/table_editors/symbol_editor.h"
#include "core/text/line_file.h"
#include "core/text/strings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace velmora;

const OperandLimits& limits() {
    static const OperandLimits l = [] {
        MemoryMap map;
        for (std::size_t i = 0; i < kMapKeyCount; ++i) {
            const auto key = static_cast<MapKey>(i);
            map[key] = mapKeyName(key).substr(0, 3) == "TAM" ? 0x40 : 0x100;
        }
        return LimitesOperandos(map);
    }();
    return l;
}

void check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

void symbolsRoundTrip(const tables::SymbolTable& t) {
    const auto written = tables::writeSymbolSection(t);
    tables::SymbolTable again;
    tables::readSymbolSection(again, written);
    check(tables::writeSymbolSection(again) == written);
}

void recipesRoundTrip(const tables::RecipeGrid& g) {
    const auto written = tables::writeRecipeSection(g);
    tables::RecipeGrid again;
    tables::readRecipeSection(again, written);
    check(tables::writeRecipeSection(again) == written);
}

// The one check agrees with what is sent: an entry has bytes exactly when no problem names its
// row, empty rows are neither entries nor problems, and the section reads back the same.
void sharingChecked(const comm::SharingTable& t) {
    const auto problems = comm::sharingProblems(t);
    int entries = 0;
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        const bool named = std::any_of(problems.begin(), problems.end(), [&](const auto& p) {
            return p.row == static_cast<int>(i + 1);
        });
        const bool empty = comm::sharingRowEmpty(t.rows[i]);
        check(!(empty && named));
        entries += empty ? 0 : 1;
        check(comm::EntradaCompartilhamento(t.rows[i]).has_value() == (!empty && !named));
    }
    check(comm::NumeroEntradasCompartilhamento(t) == entries);
    const auto lines = comm::EscreveTabComp(t);
    comm::SharingTable again;
    comm::LeTabComp(again, lines);
    check(comm::EscreveTabComp(again) == lines);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> sym, rec, comp, commands;
    std::vector<std::string>* section = nullptr;
    for (const auto& line : text::splitLines(bytes)) {
        if (line == "#TABSIMB") {
            section = &sym;
        } else if (line == "#TABREC") {
            section = &rec;
        } else if (line == "#TABCOMP") {
            section = &comp;
        } else if (line.size() >= 4 && line[0] == '!') {
            commands.push_back(line);
        } else if (section != nullptr) {
            section->push_back(line);
        }
    }
    tables::SymbolTable symbols;
    tables::readSymbolSection(symbols, sym);
    tables::RecipeGrid recipes;
    tables::readRecipeSection(recipes, rec);
    comm::SharingTable sharing;
    comm::LeTabComp(sharing, comp);
    const auto compLines = comm::EscreveTabComp(sharing);
    comm::SharingTable sharingAgain;
    comm::LeTabComp(sharingAgain, compLines);
    check(comm::EscreveTabComp(sharingAgain) == compLines);
    symbolsRoundTrip(symbols);
    recipesRoundTrip(recipes);
    (void)tables::recipeProblems(recipes, limits());

    ladder::TPrograma program;
    comm::SharingTableEditor she(sharing);
    tables::SymbolTableEditor se(symbols, limits());
    tables::RecipeTableEditor re(recipes, limits());
    const int maxColumns = std::max(tables::kMaxRecipeColumns, recipes.columns);
    for (const auto& c : commands) {
        const int a = static_cast<unsigned char>(c[2]);
        const int b = static_cast<unsigned char>(c[3]);
        const std::string typed = c.substr(4);
        const int row = a % (se.rowCount() + 1); // one beyond the end too
        switch (c[1]) {
        case 's':
            (void)se.commit(row, b % 4, typed);
            break;
        case 'a':
            se.appendRow();
            break;
        case 'd':
            (void)se.deleteRow(row);
            break;
        case 'c':
            program.logic(1).cell(a % ladder::kStorageColumns, b % ladder::kStorageRows).set(typed);
            break;
        case 'i':
            (void)se.insertAll(program);
            break;
        case 'o':
            (void)se.sort(b % 3);
            break;
        case 'u':
            (void)se.undo();
            break;
        case 'k':
            (void)se.closeCleanup();
            break;
        case 'p':
            (void)tables::symbolRefusalFor(symbols, limits(), typed.substr(0, 8), typed);
            break;
        case 'O':
            (void)re.addOperandText(typed);
            break;
        case 'D':
            (void)re.deleteColumn(b % (re.columnCount() + 1));
            break;
        case 'R':
            (void)re.appendRecipe();
            break;
        case 'X':
            (void)re.deleteRecipe(a % (re.recipeCount() + 1));
            break;
        case 'V':
            (void)re.commitValue(a % (re.recipeCount() + 1), b % (re.columnCount() + 1), typed);
            break;
        case 'P':
            (void)re.putRecipe(text::splitFields(typed, ','));
            break;
        case 'U':
            (void)re.undo();
            break;
        case 'm':
            (void)she.commit(a % (she.rowCount() + 1), b % (comm::kSharingColumns + 1), typed);
            break;
        case 'n':
            (void)she.appendRow();
            break;
        case 'q':
            (void)she.deleteRow(a % (she.rowCount() + 1));
            break;
        case 'w':
            she.click(a % (she.rowCount() + 1));
            break;
        case 'l':
            (void)she.leaveGrid();
            break;
        case 'y':
            (void)she.undo();
            break;
        default:
            break;
        }
        // The grid stays rectangular, keeps its operand row and a column, and the editor
        // never adds a column beyond what the transfer carries.
        check(recipes.columns >= 1 && recipes.columns <= maxColumns && !recipes.rows.empty());
        for (const auto& r : recipes.rows) {
            check(static_cast<int>(r.size()) == recipes.columns);
        }
        check(!symbols.rows.empty());
        check(she.rowCount() >= 1);
    }
    symbolsRoundTrip(symbols);
    recipesRoundTrip(recipes);
    (void)tables::recipeProblems(recipes, limits());
    sharingChecked(sharing);
    return 0;
}

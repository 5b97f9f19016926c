/*
 * Finds an operand in the ladder program and shows it, and replaces one operand with another
 * across the program and the project's tables. Each search command checks the operand and ends in
 * showOperandSearch, which commits the open logic, scans from a given place, opens the logic found
 * through showCell and keeps the next place in ws.search for the "next" command. The replace is
 * done by replaceOperand. replaceOperandCommand wraps it in one history step: it copies the symbol
 * table, the recipe grid and the panel addresses before the replace, compares them after it, and
 * attaches undo and redo for what differs.
 */
#include "core/session/operand_search_commands.h"

#include "core/hmi/hmi_program.h"
#include "core/lang/language.h"
#include "core/operands/operand_class.h"
#include "core/project/projeto.h"
#include "core/seams/prompts.h"
#include "core/tables/symbol_table.h"
#include "core/workspace.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace velmora {

namespace {

using ladder::CellPlace;
using ladder::ViewUpdate;

// Works byte by byte; each char is cast to unsigned char before std::toupper, because passing a
// negative char to it is undefined.
std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

// If the current operand has a size, the replacement must have the same size. If it has none
// (kNoSize), the replacement must also have none and be of the same class.
bool sameKind(std::string_view current, std::string_view replacement) {
    const int size = TamanhoOperando(current);
    if (size != kNoSize) {
        return size == TamanhoOperando(replacement);
    }
    return TamanhoOperando(replacement) == kNoSize &&
           ClasseOperando(current) == ClasseOperando(replacement);
}

// Where the replace changed the panel program: the page by its place among the user pages
// (in list order), the field by its ID (-1: the alarm address).
struct HmiEdit {
    // Counted in forEachPage order from 0. The snapshot, the comparison and applyHmiEdits all
    // count pages the same way, so an index means the same page in each.
    std::size_t pageIndex;
    int field;
    std::string before;
    std::string after;
};

// Undo writes `before` where the address still reads `after`, and redo does the reverse. An
// address that no longer holds the expected value is left alone, so a later hand edit is not
// overwritten.
void applyHmiEdits(hmi::tprog_ihm& program, const std::vector<HmiEdit>& edits, bool undo) {
    std::size_t index = 0;
    hmi::forEachPage(program, [&](hmi::tpagina& page) {
        for (const HmiEdit& e : edits) {
            if (e.pageIndex != index) {
                continue;
            }
            const std::string& from = undo ? e.after : e.before;
            const std::string& to = undo ? e.before : e.after;
            if (e.field < 0) {
                if (page.ENDALARME == from) {
                    page.setEndAlarme(to);
                }
                continue;
            }
            // Starts at field 1, as the replace and the snapshot do, so the same fields are
            // visited everywhere.
            for (std::size_t f = 1; f < page.fields.size(); ++f) {
                hmi::tcampo& field = *page.fields[f];
                if (field.ID == e.field && field.ENDERECO == from) {
                    field.setEndereco(to);
                }
            }
        }
        ++index;
    });
}

} // namespace

// Examples: "m10" gives "%M10", "%m10" gives "%M10", and an empty text stays empty with no "%"
// added.
std::string normaliseOperand(std::string_view typed) {
    std::string operand = upper(typed);
    if (!operand.empty() && operand.front() != '%') {
        operand.insert(operand.begin(), '%');
    }
    return operand;
}

// `shown` stays false, and the update is empty, when the logic number is outside 1 to count().
// Opening another logic while one is open goes through openByDoubleClick, which commits the open
// logic with `validate`. If that logic is still open afterwards, the validation refused and
// nothing else happens.
ViewUpdate showCell(Workspace& ws, const ladder::LogicValidator& validate, CellPlace place,
                    bool& shown) {
    ViewUpdate update;
    shown = false;
    ladder::EditorSession& session = ws.ladder;
    if (place.logic < 1 || place.logic > session.program.count()) {
        return update;
    }
    if (session.isOpen() && session.openLogic() != place.logic) {
        update = session.openByDoubleClick(place.logic, validate);
        if (session.openLogic() != place.logic) {
            return update; // the open logic's validation refused
        }
    } else if (!session.isOpen()) {
        session.AbreLogica(place.logic);
    }
    update.layout = true;
    update.scrollTo = place.logic;
    update.keyPreview = ViewUpdate::KeyPreview::On;
    // `| 1` takes an even column to the odd one after it (4 gives 5) and leaves an odd column as
    // it is; elementColumn then converts the result.
    ws.ladderEditor.cursor = {ladder::elementColumn(place.column | 1), place.row};
    ws.ladderEditor.last = ws.ladderEditor.cursor;
    shown = true;
    return update;
}

ViewUpdate showOperandSearch(Workspace& ws, Prompts& prompts,
                             const ladder::LogicValidator& validate, const std::string& operand,
                             CellPlace from) {
    ladder::EditorSession& session = ws.ladder;
    ViewUpdate update;
    // The open logic is committed before the scan, so the scan sees what the user sees.
    if (session.isOpen()) {
        const int open = session.openLogic();
        // An open logic with no used lines is not validated. A refusal returns before the scan, so
        // ws.search keeps its previous operand and next place.
        if (ladder::LinhasUsadas(session.workingCopy) != 0 && validate &&
            !validate(session.workingCopy)) {
            return update;
        }
        // The working copy is stored only when its cells, title or comment differ from the stored
        // logic. It takes the open logic's number, and only a real change marks the project
        // modified.
        if (!ladder::LogicasIguais(session.workingCopy, session.program.logic(open)) ||
            session.workingCopy.title != session.program.logic(open).title ||
            session.workingCopy.comment != session.program.logic(open).comment) {
            ladder::TLogica stored = session.workingCopy;
            stored.number = open;
            session.program.logic(open) = stored;
            update.modified = true;
        }
    }
    const auto found = ladder::BuscaOperando(session.program, operand, from);
    // Kept even when nothing is found. searchOperand offers it as the default answer the next time
    // the prompt opens.
    ws.search.operand = operand;
    if (!found) {
        ws.search.canContinue = false;
        prompts.information(ws.language.text(kMsgOperandNotFound));
        return update;
    }
    bool shown = false;
    // The open logic was stored just above: opening another drops nothing.
    const ladder::LogicValidator accept = [](ladder::TLogica&) { return true; };
    ViewUpdate view = showCell(ws, accept, *found, shown);
    // The view comes from showCell, so a commit made before the scan is merged in here; otherwise
    // it would be lost from the update.
    view.modified = view.modified || update.modified;
    // Resuming from the place after the hit keeps "next" from finding the same cell again.
    ws.search.next = ladder::nextPlace(*found);
    ws.search.canContinue = true;
    return view;
}

ViewUpdate searchOperand(Workspace& ws, Prompts& prompts, const ladder::LogicValidator& validate) {
    // Cancelling the prompt returns an empty update and leaves the search state as it was.
    const auto answer = prompts.input(ws.language.text(kMsgSearchCaption),
                                      ws.language.text(kMsgSearchPrompt), ws.search.operand);
    if (!answer) {
        return {};
    }
    const std::string operand = normaliseOperand(*answer);
    if (!OperandoNaFaixa(ws.operands.limits, operand)) {
        prompts.information(ws.language.text(kMsgInvalidOperand));
        return {};
    }
    // A new search always starts at logic 1, column 0, row 0.
    return showOperandSearch(ws, prompts, validate, operand, CellPlace{1, 0, 0});
}

ViewUpdate nextOperandSearch(Workspace& ws, Prompts& prompts,
                             const ladder::LogicValidator& validate) {
    // Returns silently when there is no search to continue.
    if (!ws.search.canContinue || ws.search.operand.empty()) {
        return {};
    }
    if (!OperandoNaFaixa(ws.operands.limits, ws.search.operand)) {
        // The map changed since the search (another model): this search cannot go on.
        ws.search.canContinue = false;
        prompts.information(ws.language.text(kMsgInvalidOperand));
        return {};
    }
    return showOperandSearch(ws, prompts, validate, ws.search.operand, ws.search.next);
}

ViewUpdate searchOperandBySymbol(Workspace& ws, Prompts& prompts,
                                 const ladder::LogicValidator& validate) {
    // The prompt starts empty here, not with the last operand.
    const auto answer = prompts.input(ws.language.text(kMsgSearchCaption),
                                      ws.language.text(kMsgSearchPrompt), std::string());
    if (!answer) {
        return {};
    }
    // The symbol is looked up in upper case. An empty address means the symbol was not found, and
    // the address found is then normalised and range-checked like a typed operand.
    const std::string address = tables::EnderecoDoSimbolo(ws.project.symbols, upper(*answer));
    if (address.empty()) {
        prompts.information(ws.language.text(kMsgSymbolNotFound));
        return {};
    }
    const std::string operand = normaliseOperand(address);
    if (!OperandoNaFaixa(ws.operands.limits, operand)) {
        prompts.information(ws.language.text(kMsgInvalidOperand));
        return {};
    }
    return showOperandSearch(ws, prompts, validate, operand, CellPlace{1, 0, 0});
}

// ---- Replace ----

int ReplaceReport::made() const {
    // Counts only the changes whose `why` is Made; refused places are not counted.
    return static_cast<int>(std::count_if(changes.begin(), changes.end(),
                                          [](const ReplaceChange& c) { return c.made(); }));
}

ReplaceReport checkReplace(const OperandLimits& limits, const ladder::TPrograma& program,
                           const ReplaceRequest& request) {
    ReplaceReport report;
    // Checks run in order and the first failure wins: range, then kind, then logic range. Only the
    // kind refusal carries arguments, "current;replacement". Example: first 3 and last 2 is
    // refused with kMsgInvalidAddress. The operands are not normalised here.
    if (!OperandoNaFaixa(limits, request.current) ||
        !OperandoNaFaixa(limits, request.replacement)) {
        report.refusal = kMsgInvalidAddress;
    } else if (!sameKind(request.current, request.replacement)) {
        report.refusal = kMsgReplaceKind;
        report.refusalArgs = request.current + ";" + request.replacement;
    } else if (request.first < 1 || request.last > program.count() ||
               request.first > request.last) {
        report.refusal = kMsgInvalidAddress;
    }
    return report;
}

ReplaceReport replaceOperand(project::Project& project, ladder::TPrograma& program,
                             const OperandLimits& limits, ReplaceRequest request) {
    // Normalised before the check, so an operand typed in lower case or without "%" still passes.
    request.current = normaliseOperand(request.current);
    request.replacement = normaliseOperand(request.replacement);
    ReplaceReport report = checkReplace(limits, program, request);
    if (report.refusal != 0) {
        return report;
    }
    const std::string& from = request.current;
    const std::string& to = request.replacement;
    using Where = ReplaceChange::Where;
    using Why = ReplaceChange::Why;

    // 1. The logics first ... last.
    CellPlace place{request.first, 0, 0};
    // The scan starts at logic `first` and moves each time to the place after the hit, so each
    // cell is met once. It stops when nothing more is found or the hit lies beyond `last`.
    while (const auto found = ladder::BuscaOperando(program, from, place)) {
        if (found->logic > request.last) {
            break;
        }
        ladder::TCelula& cell = program.logic(found->logic).cell(found->column, found->row);
        const std::string text = ladder::replaceOperandFields(cell.text, from, to);
        ReplaceChange change;
        change.where = Where::Ladder;
        change.logic = found->logic;
        change.column = ladder::elementColumn(found->column | 1);
        change.row = found->row;
        change.text = text;
        // A text longer than kCellCapacity leaves the cell as it was. The change is still reported
        // as TooLong, with its text set back to the old cell text.
        if (text.size() > ladder::kCellCapacity) {
            change.why = Why::TooLong;
            change.text = cell.text;
        } else {
            cell.text = text;
        }
        report.changes.push_back(std::move(change));
        place = ladder::nextPlace(*found);
    }

    // 2. The panel program: alarm addresses and field addresses, all three lists.
    if (request.hmi) {
        hmi::forEachPage(project.hmi, [&](hmi::tpagina& page) {
            // Every matching address is reported, including refused ones, and the address is
            // written only when the change was made. The capacity test looks only at `to`, so on
            // every page either all matches are changed or none are.
            auto note = [&](int field) {
                ReplaceChange change;
                change.where = Where::Hmi;
                change.page = page.ID_PAGINA;
                change.field = field;
                change.text = to;
                if (to.size() > hmi::kAddressCapacity) {
                    change.why = Why::TooLong;
                }
                report.changes.push_back(change);
                return change.made();
            };
            if (page.ENDALARME == from && note(-1)) {
                page.setEndAlarme(to);
            }
            for (std::size_t f = 1; f < page.fields.size(); ++f) {
                hmi::tcampo& field = *page.fields[f];
                if (field.ENDERECO == from && note(field.ID)) {
                    field.setEndereco(to);
                }
            }
        });
    }

    // 3. The symbol table: addresses stay unique, so a row is left when the new address has
    // a row of its own.
    if (request.symbols) {
        // Checked once, before the loop. If `to` already has a row, every row holding `from` is
        // refused with SymbolRowExists; otherwise every such row is rewritten.
        const bool taken = tables::ExisteEndereco(project.symbols, to);
        for (std::size_t r = 0; r < project.symbols.rows.size(); ++r) {
            tables::SymbolRow& row = project.symbols.rows[r];
            if (row.address != from) {
                continue;
            }
            ReplaceChange change;
            change.where = Where::Symbols;
            // Reported from 1, as reportLine numbers rows.
            change.row = static_cast<int>(r) + 1;
            change.text = to;
            if (taken) {
                change.why = Why::SymbolRowExists;
            } else {
                row.address = to;
            }
            report.changes.push_back(change);
        }
    }

    // 4. The recipe grid's header row.
    if (request.recipes && project.recipes.rowCount() > 0) {
        // Only the header row (row 0) is searched, and only when the grid has rows. There is no
        // capacity check, so every match is made. Columns are reported from 1.
        for (int c = 0; c < project.recipes.columns; ++c) {
            if (project.recipes.cell(c, 0) == from) {
                project.recipes.cell(c, 0) = to;
                ReplaceChange change;
                change.where = Where::Recipes;
                change.column = c + 1;
                change.text = to;
                report.changes.push_back(change);
            }
        }
    }
    return report;
}

// Fields are separated by tabs. Only ladder lines carry a text, and a `where` outside the four
// cases gives an empty line.
std::string reportLine(const ReplaceChange& c) {
    switch (c.where) {
    case ReplaceChange::Where::Ladder:
        return "ladder\t" + std::to_string(c.logic) + "\t" + std::to_string(c.column) + "\t" +
               std::to_string(c.row) + "\t" + c.text;
    case ReplaceChange::Where::Hmi:
        return "hmi\t" + std::to_string(c.page) + "\t" +
               (c.field < 0 ? std::string("alarm") : std::to_string(c.field));
    case ReplaceChange::Where::Symbols:
        return "symbols\t" + std::to_string(c.row);
    case ReplaceChange::Where::Recipes:
        return "recipes\t" + std::to_string(c.column);
    }
    return {};
}

ViewUpdate replaceOperandCommand(Workspace& ws, Prompts& prompts, const ReplaceRequest& request) {
    ViewUpdate update;
    // Refused while a logic is open, because the replace works on the stored logics.
    if (ws.ladder.isOpen()) {
        prompts.information(ws.language.text(kMsgReplaceLogicOpen));
        return update;
    }
    // The tables as they stand, to tell undo what the replace changed in them.
    const tables::SymbolTable symbolsBefore = ws.project.symbols;
    const tables::RecipeGrid recipesBefore = ws.project.recipes;
    // One entry per address in walk order: on each page the alarm address first (field -1), then
    // fields 1 onward. The comparison below reads the entries back in this same order.
    std::vector<HmiEdit> hmiBefore;
    {
        std::size_t index = 0;
        hmi::forEachPage(ws.project.hmi, [&](const hmi::tpagina& page) {
            hmiBefore.push_back(HmiEdit{index, -1, page.ENDALARME, {}});
            for (std::size_t f = 1; f < page.fields.size(); ++f) {
                hmiBefore.push_back(
                    HmiEdit{index, page.fields[f]->ID, page.fields[f]->ENDERECO, {}});
            }
            ++index;
        });
    }

    ReplaceReport report;
    // The replace runs inside the history step for the ladder program and editor. Table changes
    // reach the history only through the attach call below.
    ws.history.run(ws.ladder, ws.ladderEditor, [&] {
        report = replaceOperand(ws.project, ws.ladder.program, ws.operands.limits, request);
        // Nothing is attached when the replace was refused or made no change.
        if (report.refusal != 0 || report.made() == 0) {
            return;
        }
        // What changed in the tables, row by row, undone only where it still stands.
        struct TableEdits {
            std::vector<std::pair<std::size_t, std::pair<std::string, std::string>>> symbols;
            std::vector<std::pair<int, std::pair<std::string, std::string>>> recipes;
            std::vector<HmiEdit> hmi;
        };
        auto edits = std::make_shared<TableEdits>();
        // Rows and columns are compared by position, up to the shorter of the two lengths.
        for (std::size_t r = 0; r < ws.project.symbols.rows.size() && r < symbolsBefore.rows.size();
             ++r) {
            if (ws.project.symbols.rows[r].address != symbolsBefore.rows[r].address) {
                edits->symbols.push_back(
                    {r, {symbolsBefore.rows[r].address, ws.project.symbols.rows[r].address}});
            }
        }
        for (int c = 0; c < ws.project.recipes.columns && c < recipesBefore.columns; ++c) {
            if (ws.project.recipes.cell(c, 0) != recipesBefore.cell(c, 0)) {
                edits->recipes.push_back(
                    {c, {recipesBefore.cell(c, 0), ws.project.recipes.cell(c, 0)}});
            }
        }
        {
            // `k` walks hmiBefore in step with this walk. Example: on a page with alarm and fields
            // 1 and 2, entries k, k+1 and k+2 pair with them; this relies on the replace adding or
            // removing no pages or fields.
            std::size_t k = 0;
            hmi::forEachPage(ws.project.hmi, [&](const hmi::tpagina& page) {
                auto check = [&](int field, const std::string& now) {
                    if (k < hmiBefore.size() && hmiBefore[k].before != now) {
                        HmiEdit e = hmiBefore[k];
                        e.field = field;
                        e.after = now;
                        edits->hmi.push_back(e);
                    }
                    ++k;
                };
                check(-1, page.ENDALARME);
                for (std::size_t f = 1; f < page.fields.size(); ++f) {
                    check(page.fields[f]->ID, page.fields[f]->ENDERECO);
                }
            });
        }
        // A replace that changed only ladder cells attaches nothing.
        if (edits->symbols.empty() && edits->recipes.empty() && edits->hmi.empty()) {
            return;
        }
        Workspace* w = &ws;
        // `edits` is shared, so the undo and redo closures use one record. Each write is made only
        // where the value still equals the expected one.
        auto apply = [w, edits](bool undo) {
            for (const auto& [r, change] : edits->symbols) {
                const std::string& now = undo ? change.second : change.first;
                const std::string& then = undo ? change.first : change.second;
                if (r < w->project.symbols.rows.size() &&
                    w->project.symbols.rows[r].address == now) {
                    w->project.symbols.rows[r].address = then;
                }
            }
            for (const auto& [c, change] : edits->recipes) {
                const std::string& now = undo ? change.second : change.first;
                const std::string& then = undo ? change.first : change.second;
                if (c < w->project.recipes.columns && w->project.recipes.rowCount() > 0 &&
                    w->project.recipes.cell(c, 0) == now) {
                    w->project.recipes.cell(c, 0) = then;
                }
            }
            applyHmiEdits(w->project.hmi, edits->hmi, undo);
        };
        // The first callback undoes (apply(true)) and the second redoes (apply(false)).
        ws.history.attach([apply] { apply(true); }, [apply] { apply(false); });
    });

    if (report.refusal != 0) {
        // A refusal is shown with message() and its arguments, and the update is empty.
        prompts.message(ws.language.text(report.refusal, report.refusalArgs));
        return update;
    }
    const int made = report.made();
    if (report.changes.empty()) {
        prompts.information(ws.language.text(kMsgReplaceNothing, request.current));
        return update;
    }
    // Arguments joined by ";", for example "%M1;%M2;3" for three changes made.
    std::string text = ws.language.text(kMsgReplaceDone, normaliseOperand(request.current) + ";" +
                                                             normaliseOperand(request.replacement) +
                                                             ";" + std::to_string(made));
    std::string notMade;
    for (const ReplaceChange& c : report.changes) {
        if (c.made()) {
            continue;
        }
        std::string line = reportLine(c);
        // A ladder line drops the cell text, and tabs become spaces, so each not-made place reads
        // as one line followed by its reason.
        if (c.where == ReplaceChange::Where::Ladder) {
            line = "ladder\t" + std::to_string(c.logic) + "\t" + std::to_string(c.column) + "\t" +
                   std::to_string(c.row); // the cell text is not repeated
        }
        std::replace(line.begin(), line.end(), '\t', ' ');
        notMade += "\n" + line + ": " +
                   ws.language.text(c.why == ReplaceChange::Why::TooLong ? kMsgReplaceTooLong
                                                                         : kMsgReplaceSymbolRow);
    }
    if (!notMade.empty()) {
        text += "\n" + ws.language.text(kMsgReplaceNotMade) + notMade;
    }
    prompts.information(text);
    // When every change was refused, the project is not marked modified.
    if (made > 0) {
        update.modified = true;
        update.layout = true;
    }
    // The project slot follows the edited program.
    const int slot = ws.ladder.program.slot;
    // The edited program is copied back into its project slot when the slot number lies in 1 to
    // kProgramSlots.
    if (made > 0 && slot >= 1 && slot <= project::kProgramSlots) {
        ws.project.record.program(slot) = ws.ladder.program;
    }
    return update;
}

} // namespace velmora

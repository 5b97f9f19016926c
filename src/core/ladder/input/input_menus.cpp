// The context menus of the ladder editor: which menu an element opens, the items it hides and
// checks, and what each item does to the element at the last position.

#include "core/ladder/input/input_controller.h"
#include "core/ladder/model/cell.h"
#include "core/lang/message_args.h"
#include "core/table_editors/symbol_editor.h"
#include "core/text/strings.h"

#include <algorithm>
#include <array>

namespace velmora::ladder {

namespace {

// One context menu. Only the first familyCount entries of families count. kinds lists the items
// that recode an element, each with the code it gives. parameterItems are hidden when the menu is
// opened by key over a cell the menu does not edit.
struct MenuSpec {
    std::string_view menu;
    std::array<Family, 6> families; // element families whose parameters it edits
    int familyCount;
    // Items that give the element a kind, with the code they give.
    std::vector<std::pair<std::string_view, std::string_view>> kinds;
    std::vector<std::string_view> parameterItems;
};

// Built once on first use. specOf returns pointers into this vector, and they stay valid for the
// rest of the run. PopupAvancadas lists no kind items, so none of its items recodes an element.
const std::vector<MenuSpec>& menus() {
    static const std::vector<MenuSpec> kMenus = {
        {"PopupEntradas",
         {Family::Contact},
         1,
         {{"miContatoNormalmenteAberto", "CNA"},
          {"miContantoNormalmenteFechado", "CNF"},
          {"miContatoporBordaPositiva", "CBP"},
          {"miContatoporBordaNegativa", "CBN"}},
         {"miAlteraSimboloContato", "miAlterarEnderecoContato"}},
        {"PopupSaidas",
         {Family::Coil},
         1,
         {{"miSaidaSimples", "BOB"},
          {"miSaidaComplementar", "BON"},
          {"miBobinaSet", "BOS"},
          {"miBobinaReset", "BOR"}},
         {"miAlterarSimboloSaidas", "miAlterarEnderecoSaidas"}},
        {"PopupMenuTemp",
         {Family::Timer},
         1,
         {{"miTON", "TON"}, {"miTOFF", "TOF"}, {"miTP", "TPP"}},
         {"miIdentificadorTime", "miPresetTimer", "miBaseTimer"}},
        {"PopupCont",
         {Family::Counter},
         1,
         {{"miContadorUP", "CUP"}, {"miContadorDown", "CDO"}},
         {"miIdentificador", "miPreset"}},
        {"PopupOpMat",
         {Family::Arithmetic},
         1,
         {{"MISoma_B", "SMB"},
          {"MISubtracao_B", "SBB"},
          {"MIMultiplicacao_B", "MLB"},
          {"MIDivisao_B", "DVB"}},
         {"miAltOp1", "miAltOp2", "miAltOp3"}},
        {"PopupComp",
         {Family::Comparison},
         1,
         {{"MIigual", "CM5"},
          {"MiMaior", "CM1"},
          {"MiMaiorIgual", "CM3"},
          {"MiMenor", "CM2"},
          {"Mimenorigual", "CM4"},
          {"Midiferente", "CM6"}},
         {"MiAltOp1Comp", "MiAltOp2Comp"}},
        {"PopupAvancadas",
         {Family::Move, Family::FastCounter, Family::Operation, Family::Call, Family::Jump,
          Family::Pid},
         6,
         {},
         {"miAltOpr1", "miAltOpr2", "miEditar"}},
    };
    return kMenus;
}

// Linear search by exact name. nullptr means no menu has that name, and menuForLastPosition then
// opens nothing.
const MenuSpec* specOf(std::string_view menu) {
    for (const auto& m : menus()) {
        if (m.menu == menu) {
            return &m;
        }
    }
    return nullptr;
}

// Only the used prefix of families is searched. The unused trailing entries are value-initialised
// and would otherwise equal whichever family has the value zero.
bool editsFamily(const MenuSpec& m, Family f) {
    return std::find(m.families.begin(), m.families.begin() + m.familyCount, f) !=
           m.families.begin() + m.familyCount;
}

// The menu the right button opens for an element of family f.
std::string_view menuOfFamily(Family f) {
    // Only these six families have a right-button menu. Every other family gets an empty name, and
    // menuForLastPosition then opens nothing.
    switch (f) {
    case Family::Timer:
        return "PopupMenuTemp";
    case Family::Counter:
        return "PopupCont";
    case Family::Coil:
        return "PopupSaidas";
    case Family::Contact:
        return "PopupEntradas";
    case Family::Arithmetic:
        return "PopupOpMat";
    case Family::Comparison:
        return "PopupComp";
    default:
        return {};
    }
}

// Lowers only ASCII A to Z by adding 32. Every other byte passes unchanged, whatever the locale.
std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return out;
}

bool startsWith(std::string_view s, std::string_view p) {
    return s.substr(0, p.size()) == p;
}
bool contains(std::string_view s, std::string_view p) {
    return s.find(p) != std::string_view::npos;
}

// The trace items that every menu carries, by the words of their names.
enum class Trace { None, InsertLink, DeleteLink, Line, Fill };
// The match ignores case and looks for substrings, so it works for any menu's items. The vertical
// tests run first: a name that mentions both trace words counts as a link item. A name starting
// "miapaga" that mentions only a horizontal trace maps to None.
Trace traceOf(std::string_view item) {
    const std::string n = lower(item);
    const bool vertical = contains(n, "tracovertical");
    const bool horizontal = contains(n, "tracohorizontal");
    if (startsWith(n, "miinser") && vertical) {
        return Trace::InsertLink;
    }
    if (startsWith(n, "miapaga") && vertical) {
        return Trace::DeleteLink;
    }
    if (startsWith(n, "miinser") && horizontal) {
        return Trace::Line;
    }
    if (startsWith(n, "micompleta") && horizontal) {
        return Trace::Fill;
    }
    return Trace::None;
}

// The field a parameter item edits; 0 for items that are not field edits.
int fieldOfItem(std::string_view item) {
    // Whole names are compared and case matters, so "miIdentificador" never matches
    // "miIdentificadorTime". Field 1 is the first parameter of the element's first cell; 2 and 3
    // are the next ones.
    static const std::pair<std::string_view, int> kItems[] = {
        {"miAlterarEnderecoContato", 1},
        {"miAlterarEnderecoSaidas", 1},
        {"miIdentificadorTime", 1},
        {"miIdentificador", 1},
        {"miAltOp1", 1},
        {"miAltOp2", 2},
        {"miAltOp3", 3},
        {"MiAltOp1Comp", 1},
        {"MiAltOp2Comp", 2},
        {"miAltOpr1", 1},
        {"miAltOpr2", 2},
        {"miEditar", 1},
    };
    for (const auto& [name, field] : kItems) {
        if (name == item) {
            return field;
        }
    }
    return 0;
}

// Items of PopupAvancadas that place an element, with the tool.
int placingToolOfItem(std::string_view item) {
    // Both numbers are first tools of catalogue kinds. Any other item gives 0, meaning the item
    // places nothing.
    if (item == "miMove") {
        return 57; // MBB
    }
    if (item == "miCr1") {
        return 43; // fast counter
    }
    return 0;
}

// Timer time-base items, each with the text it stores in field 3 of the timer's first cell.
// menuForLastPosition checks the item whose text matches that field, and baseItem writes it.
constexpr std::pair<std::string_view, std::string_view> kBaseItems[] = {
    {"miBase1s", "1"}, {"miBase01s", "2"}, {"miBase001s", "3"}, {"miBase0001s", "4"}};

} // namespace

// Builds the menu request for the element at env_.last. An empty name (right button) picks the
// menu from the element's family and opens nothing on an empty cell. A given name (opened by key)
// opens that menu even over an empty cell or an element of another family.
std::optional<MenuRequest> InputController::menuForLastPosition(const std::string& menu) const {
    const TLogica& wc = env_.session.workingCopy;
    const auto at = elementAt(wc, env_.last.column, env_.last.row);
    const bool byKey = !menu.empty();
    std::string name = menu;
    if (!byKey) {
        if (!at) {
            return std::nullopt;
        }
        name = std::string(menuOfFamily(at->kind->family));
        if (name.empty()) {
            return std::nullopt;
        }
    }
    const MenuSpec* menuSpec = specOf(name);
    if (menuSpec == nullptr) {
        return std::nullopt;
    }
    MenuRequest request{name, {}, {}, byKey};
    const bool ofFamily = at && editsFamily(*menuSpec, at->kind->family);
    // Hides the item that would give the element the code it already has, e.g. a CNA contact hides
    // miContatoNormalmenteAberto. Over another family no code matches, so nothing is hidden here.
    for (const auto& [item, code] : menuSpec->kinds) {
        if (at && at->kind->code == code) {
            request.hidden.emplace_back(item);
        }
    }
    // Opened by key where the menu edits no element, the parameter items would have nothing to act
    // on, so they are hidden.
    if (byKey && !ofFamily) {
        for (auto item : menuSpec->parameterItems) {
            request.hidden.emplace_back(item);
        }
    }
    // Only a timer that this menu edits gets a checked base item. If field 3 is absent or matches
    // no item's text, nothing is checked.
    if (ofFamily && at->kind->family == Family::Timer) {
        const auto base = cellField(wc.element(at->column, at->row).text, 3).value_or("");
        for (const auto& [item, value] : kBaseItems) {
            if (base == value) {
                request.checked = std::string(item);
            }
        }
    }
    return request;
}

// Acts on the element at env_.last and does nothing while no logic is open. Order of tests: trace
// items by their words first, then exact names for symbol, preset, time base, field edits, placing
// items and finally recoding. An item that matches nothing returns an empty result.
InputResult InputController::menuItem(std::string_view item) {
    InputResult result;
    if (!env_.session.isOpen()) {
        return result;
    }
    // Trace and placing items act at the clicked cell, so the cursor moves to env_.last before the
    // hook runs. If the hook is missing, only the cursor moves.
    auto run = [&](const std::function<PlaceOutcome()>& hook) {
        env_.cursor = env_.last;
        if (hook) {
            applyPlacement(hook(), result);
        }
    };
    switch (traceOf(item)) {
    case Trace::InsertLink:
        run(hooks_.insertLink);
        return result;
    case Trace::DeleteLink:
        run(hooks_.deleteLink);
        return result;
    case Trace::Fill:
        run(hooks_.fillLine);
        return result;
    case Trace::Line:
        // Tool 26 is the first tool of the horizontal line kind CRT.
        if (hooks_.place) {
            run([&] { return hooks_.place(26); });
        }
        return result;
    case Trace::None:
        break;
    }
    if (item == "miAlteraSimboloContato" || item == "miAlterarSimboloSaidas") {
        return symbolItem();
    }
    if (item == "miPresetTimer" || item == "miPreset") {
        return presetItem();
    }
    for (const auto& [name, value] : kBaseItems) {
        if (name == item) {
            return baseItem(value);
        }
    }
    if (const int field = fieldOfItem(item); field != 0) {
        return editField(field);
    }
    if (const int tool = placingToolOfItem(item); tool != 0) {
        if (hooks_.place) {
            run([&] { return hooks_.place(tool); });
        }
        return result;
    }
    for (const auto& m : menus()) {
        for (const auto& [name, code] : m.kinds) {
            if (name == item) {
                return recode(code);
            }
        }
    }
    // The word arithmetic items and the pointer moves of older programs do nothing.
    return result;
}

// Gives the element at env_.last the kind with this code. Across families, or on an empty cell or
// a line, this becomes a placement with the kind's first tool. Within one family the codes are
// rewritten in place and the field values kept. An unknown code, or a kind whose first tool is 0,
// does nothing.
InputResult InputController::recode(std::string_view code) {
    InputResult result;
    const ElementKind* kind = findElement(code);
    if (kind == nullptr) {
        return result;
    }
    TLogica& wc = env_.session.workingCopy;
    const auto at = elementAt(wc, env_.last.column, env_.last.row);
    if (!at || at->kind->family == Family::Line || at->kind->family != kind->family) {
        // An empty cell, a line or another kind of element: a placement (which asks before
        // replacing what is there).
        env_.cursor = env_.last;
        if (hooks_.place && kind->tools[0] != 0) {
            applyPlacement(hooks_.place(kind->tools[0]), result);
        }
        return result;
    }
    // Already that kind: nothing changes and nothing is redrawn.
    if (at->kind == kind) {
        return result;
    }
    // The first cell's text before the change, passed to timersChanged with the text after it.
    const std::string before = wc.element(at->column, at->row).text;
    // The same family: the code of every cell changes; cells the new kind lacks are emptied.
    for (int p = 1; p <= at->kind->cellCount; ++p) {
        // Cells are walked by the old kind's shape and count. An up-down counter CUD (four cells)
        // recoded to CUP (two) keeps parts 1 and 2 with the new code and empties parts 3 and 4.
        TCelula& cell = at->kind->shape == Shape::Horizontal
                            ? wc.element(at->column + p - 1, at->row)
                            : wc.element(at->column, at->row + p - 1);
        if (p > kind->cellCount) {
            cell.clear();
        } else {
            // Only the three-letter code is replaced; the rest of the text stays. The min keeps
            // substr from throwing on a text shorter than three characters.
            cell.set(std::string(kind->code) +
                     cell.text.substr(std::min<std::size_t>(3, cell.text.size())));
        }
    }
    // A word element turned byte keeps no operand the byte element cannot take.
    if (kind->family == Family::Comparison || kind->family == Family::Arithmetic) {
        TCelula& first = wc.element(at->column, at->row);
        const EntryContext ctx{
            env_.operands, env_.session.program, env_.session.openLogic(), at->column,
            at->row,       env_.programNames};
        bool cleared = false;
        // AceitaCampo checks each field against the new kind's rules. Blank and "% " placeholders
        // are skipped. A refused value becomes the blank field, so the element keeps its place but
        // asks to be filled again.
        for (int k = 1; k <= static_cast<int>(kind->fieldSpecs.size()); ++k) {
            const auto value = cellField(first.text, k);
            if (!value || *value == kBlankField || *value == "% ") {
                continue;
            }
            if (!AceitaCampo(ctx, *kind, k, *value).accepted) {
                first.set(TrocaCampo(first.text, k, kBlankField));
                cleared = true;
            }
        }
        // Shows one message, however many fields were cleared.
        if (cleared) {
            env_.prompts.information(env_.language.text(msg::kOperandsCleared));
        }
    }
    // Timer and counter recodes report the first cell's old and new text, as preset and base edits
    // do, so timersChanged sees every change to these elements.
    if (kind->family == Family::Timer || kind->family == Family::Counter) {
        if (hooks_.timersChanged) {
            hooks_.timersChanged(before, wc.element(at->column, at->row).text);
        }
    }
    result.view.redrawOpenLogic = true;
    result.drawCursor = true;
    return result;
}

// Asks for a new preset for the timer or counter at env_.last and offers the current field 2, with
// the blank placeholder shown as empty. Cancelling changes nothing. A value the preset rule
// refuses shows a message and keeps the old preset.
InputResult InputController::presetItem() {
    InputResult result;
    TLogica& wc = env_.session.workingCopy;
    const auto at = elementAt(wc, env_.last.column, env_.last.row);
    if (!at || (at->kind->family != Family::Timer && at->kind->family != Family::Counter)) {
        return result;
    }
    TCelula& first = wc.element(at->column, at->row);
    std::string current = cellField(first.text, 2).value_or("");
    if (current == kBlankField) {
        current.clear();
    }
    const int prompt =
        at->kind->family == Family::Timer ? kMsgTimerPresetPrompt : kMsgCounterPresetPrompt;
    const auto answer = env_.prompts.input("Velmora", env_.language.text(prompt), current);
    if (!answer) {
        return result;
    }
    // Trimmed before the check, so blanks around a number are accepted.
    const std::string value(text::trimmed(*answer));
    const EntryContext ctx{
        env_.operands, env_.session.program, env_.session.openLogic(), at->column,
        at->row,       env_.programNames};
    // The preset rule applies here as in the entry field: decimal, 0 ... 65535.
    if (!AceitaCampo(ctx, *at->kind, 2, value).accepted) {
        env_.prompts.information(env_.language.text(kMsgPresetNotNumber));
        return result;
    }
    const std::string before = first.text;
    first.set(TrocaCampo(first.text, 2, value));
    if (hooks_.timersChanged) {
        hooks_.timersChanged(before, first.text);
    }
    result.view.redrawOpenLogic = true;
    result.drawCursor = true;
    return result;
}

// Writes the time base without asking, since the value comes from kBaseItems and not from the
// user. Only a timer takes it; any other element, or an empty cell, is left alone.
InputResult InputController::baseItem(std::string_view value) {
    InputResult result;
    TLogica& wc = env_.session.workingCopy;
    const auto at = elementAt(wc, env_.last.column, env_.last.row);
    if (!at || at->kind->family != Family::Timer) {
        return result;
    }
    TCelula& first = wc.element(at->column, at->row);
    const std::string before = first.text;
    first.set(TrocaCampo(first.text, 3, value));
    if (hooks_.timersChanged) {
        hooks_.timersChanged(before, first.text);
    }
    result.view.redrawOpenLogic = true;
    result.drawCursor = true;
    return result;
}

// Names the address in field 1 of a contact or coil through a prompt. It offers the current
// symbol, or nothing when SimboloDoEndereco gives back the address itself. symbolRefusalFor vets
// the answer before DefineSimbolo stores the normalised name.
InputResult InputController::symbolItem() {
    InputResult result;
    const TLogica& wc = env_.session.workingCopy;
    const auto at = elementAt(wc, env_.last.column, env_.last.row);
    if (!at || (at->kind->family != Family::Contact && at->kind->family != Family::Coil)) {
        return result;
    }
    const std::string operand = cellField(wc.element(at->column, at->row).text, 1).value_or("");
    // A placeholder is no address to name.
    if (!OperandoNaFaixa(env_.operands.limits, operand)) {
        return result;
    }
    std::string current = tables::SimboloDoEndereco(env_.symbols, operand);
    if (current == operand) {
        current.clear();
    }
    const auto answer =
        env_.prompts.input("Velmora", env_.language.text(kMsgSymbolPrompt) + operand, current);
    if (!answer) {
        return result;
    }
    // The symbol table window's own rule, so the two ways of naming an operand never differ.
    if (const auto refusal =
            tables::symbolRefusalFor(env_.symbols, env_.operands.limits, operand, *answer)) {
        env_.prompts.information(tables::refusalText(env_.language, *refusal));
        return result;
    }
    const std::string symbol = tables::normaliseSymbol(*answer);
    const std::string before = tables::SimboloDoEndereco(env_.symbols, operand);
    const bool had = tables::ExisteEndereco(env_.symbols, operand);
    tables::DefineSimbolo(env_.symbols, operand, symbol);
    // Marks the project modified only when the address had no entry or its symbol text changed.
    // Confirming the same name leaves the project unmodified.
    result.view.modified = !had || before != tables::SimboloDoEndereco(env_.symbols, operand);
    result.view.redrawOpenLogic = true;
    result.drawCursor = true;
    return result;
}

} // namespace velmora::ladder

/*
 * Answers questions about the force popup's items by name from one fixed table of three operands,
 * each with a force item and an exclude item, and reads the text of the ladder element under a
 * cell.
 */
#include "core/comm/force_popup.h"

#include "core/ladder/model/catalogue.h"
#include "core/ladder/model/program.h"

#include <utility>

namespace velmora::comm {

namespace {

struct Item {
    std::string_view name;
    std::string_view caption;
    int operand;
    bool forces;
};

// The operand field is the zero-based index returned by operandoDoItemForce; forces tells a force
// item from an exclude item.
constexpr Item kItems[] = {
    {"Forceopr01", "For\xE7\x61r operando 01", 0, true},
    {"Excluiopr01", "Excluir operando 01 da lista de force", 0, false},
    {"Forceopr02", "For\xE7\x61r operando 02", 1, true},
    {"Excluiopr02", "Excluir operando 02 da lista de force", 1, false},
    {"Forceopr03", "For\xE7\x61r operando 03", 2, true},
    {"Excluiopr03", "Excluir operando 03 da lista de force", 2, false},
};

// An unknown name gives nullptr, which the callers turn into an empty caption, -1 and false.
const Item* find(std::string_view name) {
    for (const Item& i : kItems) {
        if (i.name == name) {
            return &i;
        }
    }
    return nullptr;
}

} // namespace

std::string celulaDoForce(const ladder::TLogica& logic, int c, int r) {
    // The text is read at the column and row elementAt reports, not at c and r themselves; no
    // element gives an empty string.
    const auto at = ladder::elementAt(logic, c, r);
    if (!at) {
        return {};
    }
    return logic.element(at->column, at->row).text;
}

std::string_view legendaItemForce(std::string_view item) {
    const Item* i = find(item);
    return i != nullptr ? i->caption : std::string_view();
}

int operandoDoItemForce(std::string_view item) {
    const Item* i = find(item);
    return i != nullptr ? i->operand : -1;
}

bool itemForca(std::string_view item) {
    const Item* i = find(item);
    return i != nullptr && i->forces;
}

} // namespace velmora::comm

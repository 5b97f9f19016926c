#pragma once

// The cross reference of a project: every use of every operand in the edited program, the
// other program slots in use, the panel program, the symbol table and the recipe grid. Ladder
// operands are read from the operand fields of each element's first cell as the catalogue
// names them (never by searching the text); a coil's operand, a move's destination and an
// arithmetic result are written, every other operand is read.

#include "core/ladder/model/program.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmora {
namespace project {
struct Project;
}

struct OperandUse {
    enum class Place { Ladder, Hmi, Symbols, Recipes };
    std::string operand;
    Place place = Place::Ladder;
    // Ladder: program slot, logic, element column, row, element code, field number (from 1).
    int slot = 0;
    int logic = 0;
    int column = 0;
    int row = 0;
    std::string code;
    int field = 0;
    bool written = false;
    // Panel: the page's number and the field's ID (-1: the page's alarm address).
    int page = 0;
    int hmiField = -1;
    // Symbol table row (1 = first symbol) or recipe column (1 = first).
    int index = 0;

    bool operator==(const OperandUse&) const = default;
};

// Every use, sorted by operand (ComparaOperandos), then by place. `edited` stands for the
// slot it belongs to (edited.slot); the other slots 1 ... programCount come from the record.
std::vector<OperandUse> ReferenciaCruzada(const project::Project& project,
                                          const ladder::TPrograma& edited);

// True when `operand` is `filter`, or one of its fields when `filter` names a whole timer,
// counter, fast counter or PID block (%T5 lists %T5.Q, %T5.P ...).
bool usesOperand(std::string_view operand, std::string_view filter);

// The uses of `filter` (see usesOperand) among `uses`, in their order.
std::vector<OperandUse> usesOf(const std::vector<OperandUse>& uses, std::string_view filter);

// The place as tab-separated text: "ladder<TAB>slot<TAB>logic<TAB>column<TAB>row<TAB>code<TAB>
// field<TAB>written|read", "hmi<TAB>page<TAB>field ID|alarm", "symbols<TAB>row",
// "recipes<TAB>column".
std::string placeText(const OperandUse& use);

} // namespace velmora

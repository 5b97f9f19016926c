#pragma once

// The force pop-up over the drawing: which cell it is about and the fixed captions of its items.
// Which operands it offers and which items are enabled are EstadoPopupForce's (forcing.h).

#include <string>
#include <string_view>

namespace velmora::ladder {
struct TLogica;
}

namespace velmora::comm {

// The cell the pop-up is about when opened at element column c, row r of `logic`: the first
// cell of the element having a cell there (any of its cells offers its operands); empty over
// an empty cell.
std::string celulaDoForce(const ladder::TLogica& logic, int c, int r);

// The fixed captions of the pop-up's items ("Forçar operando 01" ...), by component name;
// empty for another name.
std::string_view legendaItemForce(std::string_view item);

// The operand index (0 ... 2) an item acts on, and whether it forces (else it releases);
// -1 for another name.
int operandoDoItemForce(std::string_view item);
bool itemForca(std::string_view item);

} // namespace velmora::comm

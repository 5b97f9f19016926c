#pragma once

// How operands are written on the drawing, one enum for the setting and the drawing.

namespace velmora::ladder {

// By address, by symbol, or both. None until the user chooses one; it is drawn by address.
enum class OperandDisplay { None, Endereco, Simbolo, SimboloEndereco };

// The display the drawing uses for `mode`.
constexpr OperandDisplay drawnDisplay(OperandDisplay mode) {
    return mode == OperandDisplay::None ? OperandDisplay::Endereco : mode;
}

} // namespace velmora::ladder

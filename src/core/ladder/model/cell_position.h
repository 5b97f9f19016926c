#pragma once

// A place in a logic's grid of elements, as the editor, the input and the drawing name it.

namespace velmora::ladder {

// Element column and row of the editing cursor.
struct CellPosition {
    int column = 0;
    int row = 0;
    bool operator==(const CellPosition&) const = default;
};

} // namespace velmora::ladder

/*
 * Holds the fixed table of ladder element kinds and the functions that look a kind up, lay it out
 * as cells, and find an element's first cell from any of its cells. Each entry gives a
 * three-letter code, a family, placing tools, a shape, a cell count, whether it sits in the coil
 * column, the field template that its first cell starts with, and its field specs. Placing runs
 * elementCells, then partText, then writeElement. Reading runs elementOfCell, then elementAt,
 * which uses the part number stored in a cell to walk back to the origin. All lookups return
 * pointers into the static table.
 */
#include "core/ladder/model/catalogue.h"

#include "core/ladder/model/cell.h"

#include <algorithm>

namespace velmora::ladder {

namespace {

using R = FieldRole;

// Field spec arrays shared by kinds with the same parameters. An array's length is the kind's
// number of fields, and for comparison and arithmetic kinds the width mask of its first spec sets
// ElementKind::width.
constexpr FieldSpec kBitFields[] = {{R::BitOperand}};
constexpr FieldSpec kTimerFields[] = {{R::Timer}, {R::Preset}, {R::TimeBase}, {R::SendParameters}};
constexpr FieldSpec kCounterFields[] = {{R::Counter}, {R::Preset}};
constexpr FieldSpec kFastCounterFields[] = {{R::FastCounter}, {R::Preset}};

// Both operands of a comparison carry the same width mask, so width() can read the element's width
// from field 1 alone.
constexpr FieldSpec kCompareB[] = {{R::FirstOperand, kWidthByte, false},
                                   {R::SecondOperand, kWidthByte, true}};
constexpr FieldSpec kCompareW[] = {{R::FirstOperand, kWidthWord, false},
                                   {R::SecondOperand, kWidthWord, true}};
constexpr FieldSpec kCompareL[] = {{R::FirstOperand, kWidthLong, false},
                                   {R::SecondOperand, kWidthLong, true}};

constexpr FieldSpec kMBBFields[] = {{R::Source, kWidthByte, true}, {R::Destination, kWidthByte}};
constexpr FieldSpec kMWWFields[] = {{R::Source, kWidthWord, true}, {R::Destination, kWidthWord}};
constexpr FieldSpec kMBWFields[] = {{R::Source, kWidthByte}, {R::Destination, kWidthWord}};
constexpr FieldSpec kMWBFields[] = {{R::Source, kWidthWord}, {R::Destination, kWidthByte}};
constexpr FieldSpec kMP1Fields[] = {{R::Source, kWidthByte}, {R::Pointer, kWidthWord}};
constexpr FieldSpec kMP2Fields[] = {{R::Pointer, kWidthWord}, {R::Destination, kWidthByte}};
// Widths are bit masks: the MP3 source accepts a bit, byte or word operand, so three bits are set
// together.
constexpr FieldSpec kMP3Fields[] = {{R::Source, kWidthBit | kWidthByte | kWidthWord},
                                    {R::Pointer, kWidthWord}};
constexpr FieldSpec kMP4Fields[] = {{R::Pointer, kWidthWord}, {R::Destination, kWidthWord}};

constexpr FieldSpec kArithmeticB[] = {{R::FirstOperand, kWidthByte, false},
                                      {R::SecondOperand, kWidthByte, true},
                                      {R::Result, kWidthByte, false}};
constexpr FieldSpec kArithmeticW[] = {{R::FirstOperand, kWidthWord, false},
                                      {R::SecondOperand, kWidthWord, true},
                                      {R::Result, kWidthWord, false}};
constexpr FieldSpec kArithmeticL[] = {{R::FirstOperand, kWidthLong, false},
                                      {R::SecondOperand, kWidthLong, true},
                                      {R::Result, kWidthLong, false}};

constexpr FieldSpec kOperationFields[] = {{R::Expression}};
constexpr FieldSpec kCallFields[] = {{R::ProgramName}};
constexpr FieldSpec kJumpFields[] = {{R::TargetLogic}};
// Thirteen specs, in the same order as the thirteen values in the PID kind's field template.
constexpr FieldSpec kPidFields[] = {
    {R::PidBlock},           {R::ProportionalGain},   {R::IntegralGain},    {R::DerivativeGain},
    {R::SetPoint},           {R::MinSetPoint},        {R::MaxSetPoint},     {R::ProcessVariable},
    {R::MinProcessVariable}, {R::MaxProcessVariable}, {R::ControlVariable}, {R::MinControlVariable},
    {R::MaxControlVariable}};
// Four specs, matching the four fields of the parameter block's template.
constexpr FieldSpec kParameterFields[] = {{R::Vx1}, {R::Vx2}, {R::Ve}, {R::Vo}};

// clang-format off
const ElementKind kCatalogue[] = {
    {"CNA", "contact, normally open", Family::Contact, {1, 0}, Shape::Single, 1, false, "#% ", kBitFields},
    {"CNF", "contact, normally closed", Family::Contact, {2, 0}, Shape::Single, 1, false, "#% ", kBitFields},
    {"CBP", "contact, rising edge", Family::Contact, {3, 0}, Shape::Single, 1, false, "#% ", kBitFields},
    {"CBN", "contact, falling edge", Family::Contact, {4, 0}, Shape::Single, 1, false, "#% ", kBitFields},
    {"BOB", "coil", Family::Coil, {5, 0}, Shape::Single, 1, true, "#% ", kBitFields},
    {"BON", "complementary coil", Family::Coil, {6, 0}, Shape::Single, 1, true, "#% ", kBitFields},
    {"BOS", "set coil", Family::Coil, {7, 0}, Shape::Single, 1, true, "#% ", kBitFields},
    {"BOR", "reset coil", Family::Coil, {8, 0}, Shape::Single, 1, true, "#% ", kBitFields},
    {"CRT", "horizontal line", Family::Line, {26, 27}, Shape::Single, 1, false, "", {}},
    {"TON", "on-delay timer", Family::Timer, {9, 0}, Shape::Vertical, 2, false, "#T # #1#1", kTimerFields},
    {"TOF", "off-delay timer", Family::Timer, {30, 0}, Shape::Vertical, 2, false, "#T # #1#1", kTimerFields},
    {"TPP", "pulse timer", Family::Timer, {29, 0}, Shape::Vertical, 2, false, "#T # #1#1", kTimerFields},
    {"CUP", "up counter", Family::Counter, {31, 0}, Shape::Vertical, 2, false, "#C # ", kCounterFields},
    {"CDO", "down counter", Family::Counter, {33, 0}, Shape::Vertical, 2, false, "#C # ", kCounterFields},
    {"CUD", "up-down counter", Family::Counter, {10, 0}, Shape::Vertical, 4, false, "#C # ", kCounterFields},
    {"CRP", "fast counter", Family::FastCounter, {43, 0}, Shape::Vertical, 3, false, "#CR # ", kFastCounterFields},
    {"CM1", "byte comparison, greater", Family::Comparison, {13, 0}, Shape::Vertical, 2, false, "#% #% ", kCompareB},
    {"CM2", "byte comparison, less", Family::Comparison, {15, 0}, Shape::Vertical, 2, false, "#% #% ", kCompareB},
    {"CM3", "byte comparison, greater or equal", Family::Comparison, {14, 0}, Shape::Vertical, 2, false, "#% #% ", kCompareB},
    {"CM4", "byte comparison, less or equal", Family::Comparison, {16, 0}, Shape::Vertical, 2, false, "#% #% ", kCompareB},
    {"CM5", "byte comparison, equal", Family::Comparison, {11, 0}, Shape::Vertical, 2, false, "#% #% ", kCompareB},
    {"CM6", "byte comparison, different", Family::Comparison, {12, 0}, Shape::Vertical, 2, false, "#% #% ", kCompareB},
    {"CM7", "word comparison, greater", Family::Comparison, {53, 0}, Shape::Vertical, 2, false, "#% #% ", kCompareW},
    {"CM8", "word comparison, less", Family::Comparison, {55, 0}, Shape::Vertical, 2, false, "#% #% ", kCompareW},
    {"CM9", "word comparison, greater or equal", Family::Comparison, {54, 0}, Shape::Vertical, 2, false, "#% #% ", kCompareW},
    {"CMA", "word comparison, less or equal", Family::Comparison, {56, 0}, Shape::Vertical, 2, false, "#% #% ", kCompareW},
    {"CMB", "word comparison, equal", Family::Comparison, {51, 0}, Shape::Vertical, 2, false, "#% #% ", kCompareW},
    {"CMC", "word comparison, different", Family::Comparison, {52, 0}, Shape::Vertical, 2, false, "#% #% ", kCompareW},
    {"CMD", "long comparison, greater", Family::Comparison, {63, 0}, Shape::Vertical, 2, false, "#% #% ", kCompareL},
    {"CME", "long comparison, less", Family::Comparison, {65, 0}, Shape::Vertical, 2, false, "#% #% ", kCompareL},
    {"CMF", "long comparison, greater or equal", Family::Comparison, {64, 0}, Shape::Vertical, 2, false, "#% #% ", kCompareL},
    {"CMG", "long comparison, less or equal", Family::Comparison, {66, 0}, Shape::Vertical, 2, false, "#% #% ", kCompareL},
    {"CMH", "long comparison, equal", Family::Comparison, {61, 0}, Shape::Vertical, 2, false, "#% #% ", kCompareL},
    {"CMI", "long comparison, different", Family::Comparison, {62, 0}, Shape::Vertical, 2, false, "#% #% ", kCompareL},
    {"MBB", "move byte to byte", Family::Move, {57, 0}, Shape::Vertical, 2, false, "# # ", kMBBFields},
    {"MWW", "move word to word", Family::Move, {58, 0}, Shape::Vertical, 2, false, "# # ", kMWWFields},
    {"MBW", "convert byte to word", Family::Move, {59, 0}, Shape::Vertical, 2, false, "# # ", kMBWFields},
    {"MWB", "convert word to byte", Family::Move, {60, 0}, Shape::Vertical, 2, false, "# # ", kMWBFields},
    {"MP1", "move byte, pointer at the destination", Family::Move, {46, 0}, Shape::Vertical, 2, false, "# # ", kMP1Fields},
    {"MP2", "move byte, pointer at the source", Family::Move, {45, 0}, Shape::Vertical, 2, false, "# # ", kMP2Fields},
    {"MP3", "move word, pointer at the destination", Family::Move, {72, 0}, Shape::Vertical, 2, false, "# # ", kMP3Fields},
    {"MP4", "move word, pointer at the source", Family::Move, {71, 0}, Shape::Vertical, 2, false, "# # ", kMP4Fields},
    {"SMB", "add bytes", Family::Arithmetic, {21, 0}, Shape::Vertical, 3, false, "# # # ", kArithmeticB},
    {"SBB", "subtract bytes", Family::Arithmetic, {20, 0}, Shape::Vertical, 3, false, "# # # ", kArithmeticB},
    {"MLB", "multiply bytes", Family::Arithmetic, {19, 0}, Shape::Vertical, 3, false, "# # # ", kArithmeticB},
    {"DVB", "divide bytes", Family::Arithmetic, {18, 0}, Shape::Vertical, 3, false, "# # # ", kArithmeticB},
    {"SMW", "add words", Family::Arithmetic, {50, 0}, Shape::Vertical, 3, false, "# # # ", kArithmeticW},
    {"SBW", "subtract words", Family::Arithmetic, {49, 0}, Shape::Vertical, 3, false, "# # # ", kArithmeticW},
    {"MLW", "multiply words", Family::Arithmetic, {48, 0}, Shape::Vertical, 3, false, "# # # ", kArithmeticW},
    {"DVW", "divide words", Family::Arithmetic, {47, 0}, Shape::Vertical, 3, false, "# # # ", kArithmeticW},
    {"SML", "add longs", Family::Arithmetic, {70, 0}, Shape::Vertical, 3, false, "# # # ", kArithmeticL},
    {"SBL", "subtract longs", Family::Arithmetic, {69, 0}, Shape::Vertical, 3, false, "# # # ", kArithmeticL},
    {"MLL", "multiply longs", Family::Arithmetic, {68, 0}, Shape::Vertical, 3, false, "# # # ", kArithmeticL},
    {"DVL", "divide longs", Family::Arithmetic, {67, 0}, Shape::Vertical, 3, false, "# # # ", kArithmeticL},
    {"OPR", "operation block", Family::Operation, {28, 0}, Shape::Horizontal, 3, false, "# ", kOperationFields},
    {"CAL", "call of a program", Family::Call, {35, 0}, Shape::Horizontal, 2, false, "# ", kCallFields},
    {"JMP", "jump to a logic", Family::Jump, {34, 0}, Shape::Horizontal, 2, false, "# ", kJumpFields},
    {"PID", "PID control block", Family::Pid, {42, 0}, Shape::Vertical, 4, false, "#PID #0#0#0#0#0#255#%#0#255#%#0#4095", kPidFields},
    {"PRP", "parameter block", Family::Parameters, {0, 0}, Shape::Vertical, 5, false, "# # # # ", kParameterFields},
};
// clang-format on

} // namespace

// Byte size of a comparison or arithmetic element, read from field 1's width mask: byte 1, word 2,
// long 4. Other families, a kind without specs, or a mask with several bits set give 0.
int ElementKind::width() const {
    if ((family != Family::Comparison && family != Family::Arithmetic) || fieldSpecs.empty()) {
        return 0;
    }
    switch (fieldSpecs[0].widths) {
    case kWidthByte:
        return 1;
    case kWidthWord:
        return 2;
    case kWidthLong:
        return 4;
    default:
        return 0;
    }
}

// A view over the whole table, in declaration order.
std::span<const ElementKind> catalogue() {
    return kCatalogue;
}

// Exact match on the three-letter code; nullptr for an unknown code. The codes in the table are
// all distinct, so the first match is the only one.
const ElementKind* findElement(std::string_view code) {
    const auto it = std::find_if(std::begin(kCatalogue), std::end(kCatalogue),
                                 [&](const ElementKind& k) { return k.code == code; });
    return it == std::end(kCatalogue) ? nullptr : &*it;
}

// The first kind, in table order, whose placedBy accepts the tool; nullptr when none does.
const ElementKind* elementOfTool(int tool) {
    const auto it = std::find_if(std::begin(kCatalogue), std::end(kCatalogue),
                                 [&](const ElementKind& k) { return k.placedBy(tool); });
    return it == std::end(kCatalogue) ? nullptr : &*it;
}

// A cell holds an element only when a three-letter code is followed by at least one more
// character, so an empty or short text gives nullptr.
const ElementKind* elementOfCell(std::string_view text) {
    return text.size() < 4 ? nullptr : findElement(text.substr(0, 3));
}

// Every part gets the header that CabecalhoCelula builds from the code, the part digit ('0' +
// part) and the column-zero flag. Only part 1 also carries the field template, so part 2 of TON
// holds just its header.
std::string partText(const ElementKind& kind, int part, bool inColumnZero) {
    std::string text = CabecalhoCelula(kind.code, static_cast<char>('0' + part), inColumnZero);
    if (part == 1) {
        text.append(kind.fields);
    }
    return text;
}

std::string firstCellText(const ElementKind& kind, bool inColumnZero) {
    return partText(kind, 1, inColumnZero);
}

// The cells of a kind whose first cell is at element column c, row r. Single and vertical kinds go
// down rows; horizontal kinds go across columns. Coil kinds are moved to the last element column
// whatever c was. An empty vector means the kind does not fit, e.g. a three-cell vertical element
// started at row kEditedRows - 2.
std::vector<PlacedCell> elementCells(const ElementKind& kind, int c, int r) {
    if (kind.coilColumn) {
        c = kLastElementColumn;
    }
    if (c < 0 || r < 0 || c + kind.columns() > kElementColumns || r + kind.rows() > kEditedRows) {
        return {};
    }
    std::vector<PlacedCell> cells;
    cells.reserve(static_cast<std::size_t>(kind.cellCount));
    for (int p = 1; p <= kind.cellCount; ++p) {
        const bool down = kind.shape == Shape::Vertical;
        const int col = down ? c : c + p - 1;
        const int row = down ? r + p - 1 : r;
        // Cells are given in storage columns. The column-zero flag is true for every part when the
        // element starts in element column 0, after the coil override.
        cells.push_back({storageColumn(col), row, partText(kind, p, c == 0)});
    }
    return cells;
}

// Overwrites whatever text the target cells held. Nothing is written when the element does not
// fit, and the result tells the two cases apart.
bool writeElement(TLogica& logic, const ElementKind& kind, int c, int r) {
    const auto cells = elementCells(kind, c, r);
    for (const auto& cell : cells) {
        logic.cell(cell.storageColumn, cell.row).set(cell.text);
    }
    return !cells.empty();
}

// The kind and first cell of the element covering element cell (c, r). The part number in the cell
// gives the offset back to part 1: part 3 of a horizontal OPR at column 5, row 2 gives origin
// column 3, row 2. Positions off the grid, texts with no kind, and part numbers outside 1 to
// cellCount give nothing.
std::optional<ElementOrigin> elementAt(const TLogica& logic, int c, int r) {
    if (c < 0 || c >= kElementColumns || r < 0 || r >= kEditedRows) {
        return std::nullopt;
    }
    const std::string& text = logic.element(c, r).text;
    const ElementKind* kind = elementOfCell(text);
    const int part = cellPart(text);
    if (kind == nullptr || part < 1 || part > kind->cellCount) {
        return std::nullopt;
    }
    // Single kinds take the vertical branch. With one cell their only valid part is 1, so the
    // origin is the cell itself.
    const bool down = kind->shape != Shape::Horizontal;
    const int col = down ? c : c - (part - 1);
    const int row = down ? r - (part - 1) : r;
    // A part number larger than the cell's distance from the grid edge would put the origin off
    // the grid, so such a cell is not read as an element.
    if (col < 0 || row < 0) {
        return std::nullopt;
    }
    return ElementOrigin{kind, col, row};
}

// True only for roles that hold an operand address, such as bit, timer, counter, source,
// destination, pointer, result, PID block, Ve and Vo. Presets, the time base, expressions, program
// names, target logics, Vx1, Vx2 and the other PID values give false.
bool isOperandRole(FieldRole role) {
    switch (role) {
    case FieldRole::BitOperand:
    case FieldRole::Timer:
    case FieldRole::Counter:
    case FieldRole::FastCounter:
    case FieldRole::FirstOperand:
    case FieldRole::SecondOperand:
    case FieldRole::Source:
    case FieldRole::Destination:
    case FieldRole::Pointer:
    case FieldRole::Result:
    case FieldRole::PidBlock:
    case FieldRole::Ve:
    case FieldRole::Vo:
        return true;
    default:
        return false;
    }
}

} // namespace velmora::ladder

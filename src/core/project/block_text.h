#pragma once

// The text a block of logics travels in through the system clipboard: the #LADDER lines of a
// program holding the block's logics (numbered 1 ... k, cells as they stand), then one empty
// logic and the doubled name line, every line ended by CR LF.

#include "core/ladder/model/program.h"
#include "core/project/ladder_section.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmora::project {

// The text of logics first ... last of `program` (both within 1 ... count, first <= last).
std::string blockClipboardText(const ladder::TPrograma& program, int first, int last);

struct BlockTextRead {
    ladder::TPrograma block;          // count 0 when nothing could be read
    std::vector<DroppedCell> dropped; // cells left out: a byte outside 32 ... 126
    int skippedLines = 0;
};

// Reads a text from the clipboard as #LADDER lines (CR LF, LF or CR between lines; every line
// read). Lines that do not parse are skipped, cells that could not be stored are emptied and
// listed, and the last logic is dropped when it is empty (the one that ends every copied
// block).
BlockTextRead readBlockText(std::string_view text);

} // namespace velmora::project

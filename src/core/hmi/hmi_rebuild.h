#pragma once

// The panel program read back from an uploaded image: the page table, the start page and the
// string table the controller returned. The data come from the controller and are not
// trusted: what cannot be placed is dropped and listed, never followed.

#include "core/hmi/hmi_program.h"
#include "core/operands/memory_map.h"
#include "core/tables/hmi_string_table.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::hmi {

struct RebuildResult {
    tprog_ihm program;
    std::vector<std::string> dropped; // what was left out, one line each
};

// Builds a new program from the records (152 bytes each; a shorter tail is ignored). The
// start page's chain becomes the master group, "navigationName - 1"; every other navigation
// record that no page leads to starts a group of its own; groups reached through OP1 and OP2
// are named "navigationName n"; event and alarm records go to "Eventos - n" and
// "Alarmes - n". Each record becomes at most one page.
RebuildResult ReconstroiIHM(std::span<const std::uint8_t> pageTable, int startPage,
                            const tables::HmiStringTable& strings, const MemoryMap& map,
                            std::string_view navigationName);

// Splits a string-table image (texts each ended by a byte 0) into its texts; a last text
// without its 0 is kept.
tables::HmiStringTable splitStringTable(std::span<const std::uint8_t> bytes);

} // namespace velmora::hmi

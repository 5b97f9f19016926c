#pragma once

// What the virtual controller's panel shows, free of any widget: the points of the map's input
// and output areas, a watch entry read as an operand, the run state and scan lines.

#include "core/lang/language.h"
#include "core/operands/memory_map.h"
#include "plcsim/scan_machine.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::plcsim {

// Every point of the map's digital input areas (words 0 and 1, then 2 and up), in address
// order: "%I0.0" ... ; the same for the outputs ("%Q0.0" ...).
std::vector<std::string> panelInputs(const MemoryMap& map);
std::vector<std::string> panelOutputs(const MemoryMap& map);

// A watch entry: the operand (blanks around it dropped, letters made upper case) when it has
// a controller address; else the message that says why not (arguments ";"-separated).
struct WatchEntry {
    std::string operand;
    int message = 0;
    std::string arguments;
    bool ok() const { return message == 0; }
};
WatchEntry readWatchEntry(const MemoryMap& map, std::string_view typed);

// "Run"; "Stop"; or "Stop: " and the text of the problem that stopped the machine.
std::string runStateText(const ScanMachine& machine, const Language& language);
// "Scan 10 ms, 1234 scans": the period and the scans since Run.
std::string scanText(const ScanMachine& machine);
// A watched operand's value as text; "?" when it has none.
std::string watchValueText(const ScanMachine& machine, const std::string& operand);

} // namespace velmora::plcsim

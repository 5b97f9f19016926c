/*
 * Derives what the panel shows from the memory map and the scan machine, with no widgets involved.
 * points() walks each input or output area of the map address by address and turns each address
 * into an operand, keeping only the first occurrence of each. readWatchEntry trims and upper-cases
 * what the user typed before resolving it against the map, so later duplicate checks compare
 * normalized text. The remaining functions format the machine's run state, scan count and watched
 * values as plain strings.
 */
#include "plcsim/panel/panel_rules.h"

#include "core/lang/message_args.h"
#include "core/operands/operand_address.h"
#include "core/operands/operand_from_address.h"

#include <algorithm>
#include <utility>

namespace velmora::plcsim {

namespace {

// Each pair names the map keys of an area's first address and its size. For example, start 0 and
// size 2 visit addresses 0 and 1, and the areas are walked in the order given.
std::vector<std::string> points(const MemoryMap& map,
                                std::initializer_list<std::pair<MapKey, MapKey>> areas) {
    std::vector<std::string> out;
    for (const auto& [start, size] : areas) {
        const std::int64_t first = map[start];
        // Addresses above 0xFFFF are never visited, whatever the area size. A zero or negative
        // size visits none.
        for (std::int64_t a = first; a < first + map[size] && a <= 0xFFFF; ++a) {
            // Only the addresses the point operands name (the area may be larger than the
            // words the operands reach).
            std::string operand = OperandoDoEndereco(map, static_cast<std::uint32_t>(a));
            // An empty operand means no point operand names that address. The linear find keeps
            // the output in order of first appearance.
            if (!operand.empty() && std::find(out.begin(), out.end(), operand) == out.end()) {
                out.push_back(std::move(operand));
            }
        }
    }
    return out;
}

// Only spaces and tabs are dropped, and only at the two ends. Input made only of blanks becomes
// empty.
std::string_view trimmed(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) {
        t.remove_prefix(1);
    }
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) {
        t.remove_suffix(1);
    }
    return t;
}

} // namespace

std::vector<std::string> panelInputs(const MemoryMap& map) {
    return points(map,
                  {{MapKey::ADDINPUT, MapKey::TAMINPUT}, {MapKey::ADDINPUT_2, MapKey::TAMINPUT_2}});
}

std::vector<std::string> panelOutputs(const MemoryMap& map) {
    return points(
        map, {{MapKey::ADDOUTPUT, MapKey::TAMOUTPUT}, {MapKey::ADDOUTPUT_2, MapKey::TAMOUTPUT_2}});
}

WatchEntry readWatchEntry(const MemoryMap& map, std::string_view typed) {
    WatchEntry e;
    const std::string_view t = trimmed(typed);
    e.operand.reserve(t.size());
    for (const char c : t) {
        // Only ASCII a–z are upper-cased, so "%mw10" becomes "%MW10".
        e.operand.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    const AddressResult r = resolveAddress(map, e.operand);
    // An out-of-range message carries the normalized operand and the resolver's text. Any other
    // failure carries the trimmed text as typed, in its original case. Ok leaves message at 0, so
    // ok() holds.
    if (r.status == AddressResult::Status::OutOfRange) {
        e.message = msg::kWatchOutOfRange;
        e.arguments = joinArguments({e.operand, r.text});
    } else if (r.status != AddressResult::Status::Ok) {
        e.message = msg::kWatchNoAddress;
        e.arguments = joinArguments({std::string(t)});
    }
    return e;
}

std::string runStateText(const ScanMachine& machine, const Language& language) {
    if (machine.running()) {
        return "Run";
    }
    if (const auto& p = machine.problem()) {
        return "Stop: " + language.text(p->message, p->arguments);
    }
    return "Stop";
}

std::string scanText(const ScanMachine& machine) {
    const auto n = machine.scans();
    // Only a count of exactly 1 takes the singular, e.g. "0 scans", "1 scan".
    return "Scan " + std::to_string(machine.period()) + " ms, " + std::to_string(n) +
           (n == 1 ? " scan" : " scans");
}

std::string watchValueText(const ScanMachine& machine, const std::string& operand) {
    const auto v = machine.get(operand);
    return v ? std::to_string(*v) : std::string("?");
}

} // namespace velmora::plcsim

/*
 * Builds the monitoring table rows. Each watched entry, in order, gets the operand text recovered
 * from the ladder cell at its first place, by resolving each of that cell's operands against the
 * memory map and keeping the first whose address matches. Otherwise it gets the address in hex.
 * The monitor supplies the current value.
 */
#include "core/comm/monitoring_table.h"

#include "core/operands/operand_address.h"

#include <cstdio>

namespace velmora::comm {

namespace {

std::string operandAt(const ladder::TPrograma& program, const MemoryMap& map,
                      const Observado& entry) {
    if (!entry.places.empty()) {
        const LugarObservado& p = entry.places.front();
        // Logics are numbered from 1, so the place is checked against both the logic count and the
        // grid before the cell is read.
        if (p.logic >= 1 && p.logic <= program.count() && ladder::inGrid(p.column, p.row)) {
            const std::string& text = program.logic(p.logic).cell(p.column, p.row).text;
            for (const std::string& operand : OperandosDoElemento(text)) {
                const AddressResult r = resolveAddress(map, operand);
                if (r.status == AddressResult::Status::Ok && r.address == entry.address) {
                    return operand;
                }
            }
        }
    }
    char hex[8];
    // Example: address 0x2A gives "$002A".
    std::snprintf(hex, sizeof hex, "$%04X", static_cast<unsigned>(entry.address));
    return hex;
}

} // namespace

std::vector<LinhaTabMon> linhasTabMon(const Monitoring& monitor,
                                      const std::vector<Observado>& watched,
                                      const ladder::TPrograma& program, const MemoryMap& map) {
    std::vector<LinhaTabMon> rows;
    rows.reserve(watched.size());
    for (const Observado& entry : watched) {
        // valueAt may hold no value yet; textoValor then shows an empty string.
        rows.push_back(
            {operandAt(program, map, entry), entry.address, monitor.valueAt(entry.address)});
    }
    return rows;
}

std::string textoValor(const std::optional<std::uint16_t>& value) {
    return value ? std::to_string(*value) : std::string();
}

} // namespace velmora::comm

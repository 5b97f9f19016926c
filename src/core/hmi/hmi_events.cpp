/*
 * Appends the event and alarm lines to a download's instruction list and gives each line the next
 * free edge memory.
 */
#include "core/hmi/hmi_events.h"

#include <algorithm>
#include <map>

namespace velmora::hmi {

EventLines InstrucoesEventos(std::vector<std::string> lines, int firstFreeEdge,
                             const tprog_ihm& program) {
    EventLines out;
    out.lines = std::move(lines);
    if (!out.lines.empty() && out.lines.back() == "EP") {
        out.lines.pop_back();
    }
    // The first page of each number, in the page table's order of search.
    std::map<std::int32_t, const tpagina*> byNumber;
    forEachPage(program, [&](const tpagina& p) { byNumber.emplace(p.ID_PAGINA, &p); });
    // Edge numbers below 1 start at L1. The map is ordered by number, so edges go out in ascending
    // page order. Once edge passes kEdgeMemoryCount it stops growing, so every later page gets the
    // diagnostic instead of a line.
    int edge = std::max(firstFreeEdge, 1);
    for (const auto& [n, p] : byNumber) {
        // Pages numbered below 1 get no line, and neither do pages whose TIPO is not 1 or 2.
        if (n < 1 || (p->TIPO != 1 && p->TIPO != 2)) {
            continue;
        }
        if (edge > kEdgeMemoryCount) {
            out.diagnostics.push_back({n, 0, kMsgNoEdgeMemory, {}});
            continue;
        }
        out.lines.push_back(std::string(p->TIPO == 1 ? "EVENTO(" : "ALARME(") + std::to_string(n) +
                            "," + p->ENDALARME + ",L" + std::to_string(edge) + ")");
        ++edge;
    }
    out.lines.emplace_back("EP");
    out.nextFreeEdge = edge;
    return out;
}

} // namespace velmora::hmi

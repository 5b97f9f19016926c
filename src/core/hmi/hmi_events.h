#pragma once

// The event and alarm instructions the panel adds to the instruction list of a download:
// one line per event or alarm page, in page-number order, just before the final "EP".

#include "core/hmi/hmi_image.h"
#include "core/hmi/hmi_program.h"

#include <string>
#include <vector>

namespace velmora::hmi {

inline constexpr int kEdgeMemoryCount = 256; // L1 ... L256

struct EventLines {
    std::vector<std::string> lines;           // the list, ending with "EP"
    std::vector<ImageDiagnostic> diagnostics; // message 279 for each page left without a line
    int nextFreeEdge = 1;                     // the first edge memory still free afterwards
    bool ok() const { return diagnostics.empty(); }
};

// Removes a final "EP" from `lines`, adds "EVENTO(n,ENDALARME,Lm)" for every event page and
// "ALARME(n,ENDALARME,Lm)" for every alarm page (n = 1 ... the highest page number, the first
// page of each number as the page table takes it; m the next free edge memory from
// `firstFreeEdge` on), then "EP". A page for which no edge memory is left gets no line and a
// blocking diagnostic with message 279 naming it.
EventLines InstrucoesEventos(std::vector<std::string> lines, int firstFreeEdge,
                             const tprog_ihm& program);

} // namespace velmora::hmi

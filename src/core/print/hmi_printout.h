#pragma once

// The operator-panel printout: one document; every selected page as a block of its display
// picture with the fields marked, its data, and a table of its fields, in ascending page
// number. The panel program and the editor are only read.

#include "core/hmi/hmi_program.h"
#include "core/lang/language.h"
#include "core/print/page_metrics.h"
#include "core/print/range_text.h"
#include "core/seams/print_device.h"
#include "core/tables/symbol_table.h"

#include <optional>
#include <string>

namespace velmora::print {

inline constexpr const char* kHmiTitle = "Velmora - Impress\xE3o de IHM";

enum class PageSelection { Todas, Navegacao, Evento, Alarme, TelaAtual, Intervalo };

struct HmiPrintout {
    const hmi::tprog_ihm& program;
    std::string projectName;
    std::string programName; // the edited ladder program's name
    PageSelection selection = PageSelection::Todas;
    std::optional<NoIntervalo> range;          // for Intervalo (nothing selects no page)
    const hmi::tpagina* currentPage = nullptr; // the panel editor's, for TelaAtual
    bool byAddress = false;                    // operands as written, else by symbol
    bool thickLines = false;
    int thickWidth = 1; // the outline width of the field boxes when thickLines is on
    std::string date;
    const tables::SymbolTable& symbols;
    const Language& language;
};

// The pages printed, first match per page number (navigation, event, alarm lists, each group
// and page in list order), in ascending number.
std::vector<const hmi::tpagina*> pagesInNumberOrder(const hmi::tprog_ihm& program);

PrintOutcome ImprimeIHM(PrintDevice& device, const HmiPrintout& job);

} // namespace velmora::print

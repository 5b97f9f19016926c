#pragma once

// The symbol table printout: 43 rows a sheet under a heading, "Pag. s de T" in the footer.

#include "core/lang/language.h"
#include "core/print/page_metrics.h"
#include "core/seams/print_device.h"
#include "core/tables/symbol_table.h"

#include <string>
#include <vector>

namespace velmora::print {

inline constexpr const char* kSymbolsTitle = "Drumvale - Impress\xE3o da tabela de s\xEDmbolos";
inline constexpr int kSymbolRowsPerSheet = 43;

struct SymbolPrintout {
    std::vector<tables::SymbolRow> rows; // as printed, in order (a ";" in a text is kept)
    std::string projectName;
    std::string date;
    const Language& language;
};

// Sheets for `rows` rows: at least one (an empty table prints its headings).
int symbolSheetCount(std::size_t rows);

PrintOutcome ImprimeTabelaSimbolos(PrintDevice& device, const SymbolPrintout& job);

// The rows of the symbol table window: every row whose three cells are not all empty.
std::vector<tables::SymbolRow> printableRows(const tables::SymbolTable& table);

} // namespace velmora::print

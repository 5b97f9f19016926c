#pragma once

// The ladder printout: one document per program, every selected logic drawn closed as on the
// screen, with a page frame. The program, its logics and the editor are only read.

#include "core/ladder/drawing/ladder_geometry.h"
#include "core/ladder/model/display_mode.h"
#include "core/ladder/model/program.h"
#include "core/lang/language.h"
#include "core/print/page_metrics.h"
#include "core/seams/print_device.h"
#include "core/tables/symbol_table.h"

#include <functional>
#include <optional>
#include <string>

namespace velmora::print {

inline constexpr const char* kLadderTitle = "Impress\xE3o do Ladder";

// Fitting steps tried before a page is called too small for the drawing.
inline constexpr int kMaxFittingSteps = 2000;

// The geometry of `display` fitted to a page `pageWidth` pixels wide: every metric scaled by f
// and rounded, f starting at 0.96 W / drawing width and shrinking by 1 % while the drawing is
// not narrower than 0.96 W. Nothing when the page is too small: no width, a metric that would
// vanish (a font, a column, a band), or no fit within kMaxFittingSteps.
std::optional<ladder::LadderGeometry> fitLadderToPage(ladder::OperandDisplay display,
                                                      int pageWidth);

struct LadderPrintout {
    const ladder::TPrograma& program;
    std::string projectName;
    std::function<bool(int)> selected; // logic j is printed
    ladder::OperandDisplay display = ladder::OperandDisplay::Endereco;
    bool thickLines = false;
    std::string date; // as the caller shows dates
    const tables::SymbolTable& symbols;
    const Language& language;
};

// One document titled kLadderTitle. A page too small is refused before the document begins.
PrintOutcome ImprimeLadder(PrintDevice& device, const LadderPrintout& job);

} // namespace velmora::print

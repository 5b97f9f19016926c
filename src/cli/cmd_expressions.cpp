// velmora-cli expressions FILE.vlp: the expression lines of a full compile, in download order,
// with the operator panel's event and alarm lines before the final "EP".
#include "cli/commands.h"
#include "cli/shared.h"

#include "core/hmi/hmi_events.h"
#include "core/text/cp1252.h"

#include <ostream>

namespace velmora::cli {

int runExpressions(Context& ctx) {
    MemoryMap map;
    hmi::tprog_ihm panel;
    const auto r = compileProject(ctx, map, "expressions FILE.vlp", &panel);
    const auto language = r ? loadLanguage(ctx) : std::nullopt;
    if (!r || !language) {
        return 2;
    }
    // The event and alarm lines of the panel go before the final "EP", as the download
    // sends them.
    const hmi::EventLines events = hmi::InstrucoesEventos(r->lines, r->firstFreeEdge, panel);
    for (const auto& l : events.lines) {
        *ctx.out << text::cp1252ToUtf8(l) << "\n";
    }
    bool ok = reportErrors(ctx, *r, *language);
    for (const auto& d : events.diagnostics) {
        *ctx.err << "velmora-cli: " << text::cp1252ToUtf8(language->text(d.message, d.arguments))
                 << " (" << d.page << ")\n";
        ok = false;
    }
    return ok ? 0 : 1;
}

} // namespace velmora::cli

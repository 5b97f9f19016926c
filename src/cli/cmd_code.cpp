// velmora-cli code FILE.vlp: each expression line with its instruction bytes and the bytes it
// counts, then the code size and checksum. The lines are those `expressions` prints: the
// download order, the operator panel's event and alarm lines before the final "EP".
#include "cli/commands.h"
#include "cli/shared.h"

#include "core/compiler/code_generator.h"
#include "core/hmi/hmi_events.h"
#include "core/text/cp1252.h"

#include <cstdio>
#include <ostream>

namespace velmora::cli {

int runCode(Context& ctx) {
    MemoryMap map;
    hmi::tprog_ihm panel;
    const auto r = compileProject(ctx, map, "code FILE.vlp", &panel);
    const auto language = r ? loadLanguage(ctx) : std::nullopt;
    if (!r || !language) {
        return 2;
    }
    const hmi::EventLines events = hmi::InstrucoesEventos(r->lines, r->firstFreeEdge, panel);
    for (const auto& l : events.lines) {
        *ctx.out << text::cp1252ToUtf8(l) << '\t' << hexBytes(compiler::GeraCodigo(l, map)) << '\t'
                 << compiler::countedBytes(l) << "\n";
    }
    // The panel's lines are sent with the program: they count in its size and checksum.
    const bool panelLines = events.lines != r->lines;
    const auto size = panelLines ? compiler::TamanhoCodigo(events.lines) : r->codeSize;
    const auto checksum = panelLines ? compiler::ChecksumCodigo(events.lines, map) : r->checksum;
    char sum[8];
    std::snprintf(sum, sizeof sum, "%02X", static_cast<unsigned>(checksum));
    *ctx.out << "size " << size << "\nchecksum " << sum << "\n";
    bool ok = reportErrors(ctx, *r, *language);
    for (const auto& d : events.diagnostics) {
        *ctx.err << "velmora-cli: " << text::cp1252ToUtf8(language->text(d.message, d.arguments))
                 << " (" << d.page << ")\n";
        ok = false;
    }
    return ok ? 0 : 1;
}

} // namespace velmora::cli

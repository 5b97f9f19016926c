// velmora-cli expressions FILE.vlp: the expression lines of a full compile, in download order.
#include "cli/commands.h"
#include "cli/shared.h"

#include "core/text/cp1252.h"

#include <ostream>

namespace velmora::cli {

int runExpressions(Context& ctx) {
    MemoryMap map;
    const auto r = compileProject(ctx, map, "expressions FILE.vlp");
    const auto language = r ? loadLanguage(ctx) : std::nullopt;
    if (!r || !language) {
        return 2;
    }
    for (const auto& l : r->lines) {
        *ctx.out << text::cp1252ToUtf8(l) << "\n";
    }
    return reportErrors(ctx, *r, *language) ? 0 : 1;
}

} // namespace velmora::cli

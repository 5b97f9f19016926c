// velmora-cli code FILE.vlp: each expression line with its instruction bytes and the bytes it
// counts, then the code size and checksum.
#include "cli/commands.h"
#include "cli/shared.h"

#include "core/compiler/code_generator.h"
#include "core/text/cp1252.h"

#include <cstdio>
#include <ostream>

namespace velmora::cli {

int runCode(Context& ctx) {
    MemoryMap map;
    const auto r = compileProject(ctx, map, "code FILE.vlp");
    const auto language = r ? loadLanguage(ctx) : std::nullopt;
    if (!r || !language) {
        return 2;
    }
    for (const auto& l : r->lines) {
        *ctx.out << text::cp1252ToUtf8(l) << '\t' << hexBytes(compiler::GeraCodigo(l, map)) << '\t'
                 << compiler::countedBytes(l) << "\n";
    }
    char sum[8];
    std::snprintf(sum, sizeof sum, "%02X", static_cast<unsigned>(r->checksum));
    *ctx.out << "size " << r->codeSize << "\nchecksum " << sum << "\n";
    return reportErrors(ctx, *r, *language) ? 0 : 1;
}

} // namespace velmora::cli

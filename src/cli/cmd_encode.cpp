// velmora-cli encode LINE...: the instruction bytes of expression lines.
#include "cli/commands.h"
#include "cli/shared.h"

#include "core/compiler/code_generator.h"
#include "core/text/cp1252.h"

#include <ostream>

namespace velmora::cli {

int runEncode(Context& ctx) {
    if (ctx.args.empty()) {
        *ctx.err << "usage: velmora-cli encode LINE... [--map FILE]\n";
        return 2;
    }
    MemoryMap map;
    if (!loadMap(ctx, map)) {
        return 2;
    }
    int status = 0;
    for (const auto& arg : ctx.args) {
        // Arguments arrive as UTF-8 and are converted to the Windows-1252 that the code generator
        // reads.
        const std::string line = text::utf8ToCp1252(arg);
        compiler::CodeDiagnostics problems;
        // Problems from both GeraCodigo and countedBytes go into one list. The line is still
        // printed, and each problem goes to stderr and sets exit 1.
        const auto bytes = compiler::GeraCodigo(line, map, &problems);
        const int counted = compiler::countedBytes(line, &problems);
        *ctx.out << arg << '\t' << hexBytes(bytes) << '\t' << counted << "\n";
        for (const auto& p : problems) {
            *ctx.err << "velmora-cli: " << arg << ": " << text::cp1252ToUtf8(p.text) << "\n";
            status = 1;
        }
    }
    return status;
}

} // namespace velmora::cli

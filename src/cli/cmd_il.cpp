// velmora-cli il FILE.vlp: the instruction list of the main program.
#include "cli/commands.h"
#include "cli/shared.h"

#include "core/compiler/compile_driver.h"
#include "core/compiler/expressions.h"
#include "core/compiler/instruction_list.h"
#include "core/project/project_file.h"
#include "core/text/cp1252.h"

#include <ostream>

namespace velmora::cli {

int runIl(Context& ctx) {
    if (ctx.args.size() != 1) {
        *ctx.err << "usage: velmora-cli il FILE.vlp\n";
        return 2;
    }
    project::Project project;
    ladder::TPrograma edited;
    if (!loadProject(ctx, project, edited)) {
        return 2;
    }
    // The table gives the texts of translation errors; one that cannot be read stops here.
    const auto language = loadLanguage(ctx);
    if (!language) {
        return 2;
    }
    if (project.record.kind == "ML") {
        // An instruction-list project is its own instruction list.
        for (const auto& l : project.instructionList) {
            *ctx.out << text::cp1252ToUtf8(l) << "\n";
        }
        return 0;
    }
    compiler::CompileState state;
    const std::string il = compiler::TraduzPrograma(project.record.program(1), state);
    for (const auto& l : compiler::splitInstructionList(il)) {
        *ctx.out << text::cp1252ToUtf8(l) << "\n";
    }
    if (state.errors.empty()) {
        return 0;
    }
    for (const auto& e : state.errors) {
        *ctx.err << "velmora-cli: "
                 << text::cp1252ToUtf8(
                        compiler::diagnosticText(compiler::compileDiagnostic(e), *language))
                 << "\n";
    }
    return 1;
}

} // namespace velmora::cli

// velmora-cli il FILE.vlp: the instruction list of the main program.
#include "cli/cli.h"

#include "core/compiler/compile_driver.h"
#include "core/compiler/expressions.h"
#include "core/compiler/instruction_list.h"
#include "core/project/project_file.h"
#include "core/text/cp1252.h"

#include <ostream>

namespace velmora::cli {

namespace compile_cli { // defined with the expressions command
// These are declared here and defined with the expressions command. The compile_cli loadLanguage
// returns a Language by value, not an optional.
bool loadProject(Context& ctx, project::Project& project, ladder::TPrograma& edited);
Language loadLanguage(Context& ctx);
} // namespace compile_cli

// Exit 2 for usage or load failure, 1 when translation reported errors, 0 otherwise.
int runIl(Context& ctx) {
    if (ctx.args.size() != 1) {
        *ctx.err << "usage: velmora-cli il FILE.vlp\n";
        return 2;
    }
    project::Project project;
    ladder::TPrograma edited;
    if (!compile_cli::loadProject(ctx, project, edited)) {
        return 2;
    }
    // A project of kind "ML" prints its stored list unchanged and never goes through the compiler.
    if (project.record.kind == "ML") {
        // An instruction-list project is its own instruction list.
        for (const auto& l : project.instructionList) {
            *ctx.out << text::cp1252ToUtf8(l) << "\n";
        }
        return 0;
    }
    compiler::CompileState state;
    // Program 1 is translated and the errors are gathered in `state`. The listing is printed even
    // when errors follow.
    const std::string il = compiler::TraduzPrograma(project.record.program(1), state);
    for (const auto& l : compiler::splitInstructionList(il)) {
        *ctx.out << text::cp1252ToUtf8(l) << "\n";
    }
    if (state.errors.empty()) {
        return 0;
    }
    // The language is loaded only when there are errors to report.
    const Language language = compile_cli::loadLanguage(ctx);
    for (const auto& e : state.errors) {
        *ctx.err << "velmora-cli: "
                 << text::cp1252ToUtf8(
                        compiler::diagnosticText(compiler::compileDiagnostic(e), language))
                 << "\n";
    }
    return 1;
}

} // namespace velmora::cli

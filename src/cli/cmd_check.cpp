// velmora-cli check FILE.vlp: compiles the project as a download would and lists every reason
// it could not be sent (refused logics, repeated timers, counters and coils, operands without
// an address, untranslatable logics, calls of slots that are not sent, a program too large, a
// recipe table or sharing table it could not send), then the warnings, the code size and checksum.
// Exit 1 when the program cannot be downloaded.
#include "cli/commands.h"
#include "cli/shared.h"

#include "core/comm/sharing_table.h"

#include "core/lang/message_args.h"
#include "core/operands/operand_limits.h"
#include "core/table_editors/recipe_editor.h"
#include "core/tables/symbol_table.h"
#include "core/text/cp1252.h"

#include <cstdio>
#include <ostream>

namespace velmora::cli {

int runCheck(Context& ctx) {
    if (ctx.args.size() != 1) {
        *ctx.err << "usage: velmora-cli check FILE.vlp\n";
        return 2;
    }
    MemoryMap map;
    if (!loadMap(ctx, map)) {
        return 2;
    }
    const auto loadedLanguage = loadLanguage(ctx);
    if (!loadedLanguage) {
        return 2;
    }
    const Language& language = *loadedLanguage;
    project::Project project;
    ladder::TPrograma edited;
    const project::LoadResult loaded = project::CarregaProjeto(ctx.args[0], project, edited);
    if (!loaded.ok) {
        for (const auto& n : loaded.notices) {
            *ctx.err << "velmora-cli: " << text::cp1252ToUtf8(language.text(n.message, n.arguments))
                     << "\n";
        }
        return 2;
    }
    compiler::CompileInput input;
    input.editedMain = &edited;
    input.instructionList = project.instructionList;
    input.symbol = [&](std::string_view op) {
        return tables::SimboloDoEndereco(project.symbols, op);
    };
    const compiler::ProgramCompile r = compiler::CompilaPrograma(project.record, map, input);

    // Every line in the chosen language: the diagnostics, then the summary.
    int errors = 0;
    int warnings = 0;
    for (const auto& d : r.diagnostics) {
        (d.blocking ? errors : warnings) += 1;
        *ctx.out << text::cp1252ToUtf8(compiler::diagnosticText(d, language)) << "\n";
    }
    // The recipe table: what a download could not send stops it as well.
    const auto problems = tables::recipeProblems(project.recipes, LimitesOperandos(map));
    for (const auto& p : problems) {
        ++errors;
        *ctx.out << text::cp1252ToUtf8(tables::recipeProblemText(language, p)) << "\n";
    }
    // The sharing table: every cell an entry cannot send.
    const auto sharing = comm::sharingProblems(project.sharing);
    for (const auto& p : sharing) {
        ++errors;
        *ctx.out << text::cp1252ToUtf8(comm::sharingProblemText(language, p)) << "\n";
    }
    char sum[8];
    std::snprintf(sum, sizeof sum, "%02X", static_cast<unsigned>(r.checksum));
    *ctx.out << text::cp1252ToUtf8(language.text(
                    msg::kCheckSummary,
                    joinArguments({std::to_string(r.codeSize), std::to_string(r.programArea), sum,
                                   std::to_string(errors), std::to_string(warnings)})))
             << "\n";
    return r.downloadable() && problems.empty() && sharing.empty() ? 0 : 1;
}

} // namespace velmora::cli

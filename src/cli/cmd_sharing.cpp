// velmora-cli sharing FILE.vlp: the command-49 frame of every entry of the project's sharing
// table, one line each in the order a download sends them; a cell an entry cannot send goes
// to stderr naming its row (data rows from 1, empty ones included) and its column's title.
// Exit 1 when any row was refused, 2 on a usage or load error.
#include "cli/commands.h"
#include "cli/shared.h"

#include "core/comm/frame.h"
#include "core/comm/sharing_table.h"
#include "core/text/cp1252.h"

#include <ostream>

namespace velmora::cli {

int runSharing(Context& ctx) {
    if (ctx.args.size() != 1 || ctx.args[0].starts_with("--")) {
        *ctx.err << "usage: velmora-cli sharing FILE.vlp\n";
        return 2;
    }
    const auto language = loadLanguage(ctx);
    if (!language) {
        return 2;
    }
    project::Project project;
    ladder::TPrograma edited;
    if (!loadProject(ctx, project, edited)) {
        return 2;
    }
    for (const auto& row : project.sharing.rows) {
        if (const auto entry = comm::EntradaCompartilhamento(row)) {
            *ctx.out << hexBytes(*comm::MontaQuadro(49, *entry)) << "\n";
        }
    }
    const auto problems = comm::sharingProblems(project.sharing);
    for (const auto& p : problems) {
        *ctx.err << text::cp1252ToUtf8(comm::sharingProblemText(*language, p)) << "\n";
    }
    return problems.empty() ? 0 : 1;
}

} // namespace velmora::cli

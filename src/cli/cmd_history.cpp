// velmora-cli history FILE.vlp: the download history beside the project file, a line per whole
// record: valid or deleted, date, time, program size and program checksum, tab-separated.
#include "cli/commands.h"

#include "core/project/historico.h"
#include "core/project/project_file.h"
#include "core/text/line_file.h"

#include <cstdio>
#include <ostream>
#include <system_error>

namespace velmora::cli {

// Exit 2 covers usage errors, a missing project file and an unreadable history. Exit 0 covers both
// a printed history and no history at all.
int runHistory(Context& ctx) {
    if (ctx.args.size() != 1 || !project::isProjectFileName(ctx.args[0])) {
        *ctx.err << "usage: velmora-cli history FILE.vlp\n";
        return 2;
    }
    const std::filesystem::path file = ctx.args[0];
    std::error_code ec;
    // The error_code overload does not throw, so a path that cannot be examined counts as no
    // project file.
    if (!std::filesystem::is_regular_file(file, ec)) {
        *ctx.err << "velmora-cli: no project file " << file.string() << "\n";
        return 2;
    }
    auto path = file;
    // The history sits beside the project with the same stem: "plant.vlp" gives "plant.hdw".
    path.replace_extension(".hdw");
    if (!std::filesystem::exists(path, ec)) {
        return 0; // nothing downloaded yet
    }
    const auto bytes = text::readFileBytes(path);
    if (!bytes) {
        *ctx.err << "velmora-cli: cannot read " << path.string() << "\n";
        return 2;
    }
    // A record without a date or time prints the zero defaults below. The checksum is cast to
    // unsigned so it prints as a number.
    for (const auto& record : project::historyRecords(*bytes)) {
        const auto e = project::historyEntry(record);
        char date[32] = "0000-00-00";
        char time[32] = "00:00:00";
        if (e.date) {
            std::snprintf(date, sizeof date, "%04d-%02d-%02d", (*e.date)[0], (*e.date)[1],
                          (*e.date)[2]);
        }
        if (e.time) {
            std::snprintf(time, sizeof time, "%02d:%02d:%02d", (*e.time)[0], (*e.time)[1],
                          (*e.time)[2]);
        }
        *ctx.out << (e.valid ? "valid" : "deleted") << '\t' << date << '\t' << time << '\t'
                 << e.programSize << '\t' << static_cast<unsigned>(e.programChecksum) << "\n";
    }
    return 0;
}

} // namespace velmora::cli

// velmora-cli timers / counters / presets FILE.vlp: the timers and counters tables as the timers
// window shows them when it opens, and the preset lines a download sends.
#include "cli/commands.h"
#include "cli/shared.h"

#include "core/comm/timer_window.h"
#include "core/project/projeto.h"
#include "core/tables/symbol_table.h"
#include "core/text/cp1252.h"

#include <ostream>

namespace velmora::cli {

namespace {

// The window's model opened on the project's main program; false after printing why.
bool openWindow(Context& ctx, const char* usage, comm::TimerWindow& window) {
    if (ctx.args.size() != 1) {
        *ctx.err << "usage: velmora-cli " << usage << "\n";
        return false;
    }
    project::Project project;
    ladder::TPrograma edited;
    if (!loadProject(ctx, project, edited)) {
        return false;
    }
    window.ativa(edited, project.record.config.envioParcial, [&](std::string_view op) {
        return tables::SimboloDoEndereco(project.symbols, op);
    });
    return true;
}

std::string utf8(const std::string& s) {
    return text::cp1252ToUtf8(s);
}

} // namespace

int runTimers(Context& ctx) {
    comm::TimerWindow window;
    if (!openWindow(ctx, "timers FILE.vlp", window)) {
        return 2;
    }
    for (const auto& r : window.timers().rows) {
        if (r.empty()) {
            continue; // the one empty row of a program without timers
        }
        *ctx.out << utf8(r.id) << "\t" << utf8(r.tag) << "\t" << utf8(r.kind) << "\t"
                 << utf8(r.preset) << "\t" << utf8(r.base) << "\t" << utf8(r.sendText()) << "\n";
    }
    return 0;
}

int runCounters(Context& ctx) {
    comm::TimerWindow window;
    if (!openWindow(ctx, "counters FILE.vlp", window)) {
        return 2;
    }
    for (const auto& r : window.counters().rows) {
        if (r.empty()) {
            continue;
        }
        *ctx.out << utf8(r.id) << "\t" << utf8(r.kind) << "\t" << utf8(r.preset) << "\n";
    }
    return 0;
}

int runPresets(Context& ctx) {
    MemoryMap map;
    const auto r = compileProject(ctx, map, "presets FILE.vlp");
    const auto language = r ? loadLanguage(ctx) : std::nullopt;
    if (!r || !language) {
        return 2;
    }
    for (const auto& l : r->presetLines) {
        *ctx.out << utf8(l) << "\n";
    }
    return reportErrors(ctx, *r, *language) ? 0 : 1;
}

} // namespace velmora::cli

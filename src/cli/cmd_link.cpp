// velmora-cli connect, run, stop, clock, erase FILE.vlp, compare FILE.vlp: the controller
// commands of the CLP menu, each over the link the options name: connect with command 1, the
// procedure, and command 3 at the end in simulator mode (see link_session.h).
#include "cli/commands.h"
#include "cli/link_session.h"
#include "cli/shared.h"

#include "core/comm/frame.h"
#include "core/project/project_file.h"
#include "core/text/cp1252.h"

#include <memory>
#include <ostream>

namespace velmora::cli {

namespace {

// Takes a flag out of the arguments.
bool takeFlag(Context& ctx, const char* flag) {
    // Only the first occurrence is removed. Returning right after erase means the iterator that
    // erase invalidated is never used again.
    for (auto it = ctx.args.begin(); it != ctx.args.end(); ++it) {
        if (*it == flag) {
            ctx.args.erase(it);
            return true;
        }
    }
    return false;
}

// The common start: link options, then nothing else unless `usage` allows a project file.
bool takeArguments(Context& ctx, LinkOptions& options, const char* usage, bool projectFile) {
    // The link options are taken out first. Only then are the remaining arguments judged against
    // `projectFile`.
    if (!takeLinkOptions(ctx, options)) {
        return false;
    }
    const bool ok = projectFile ? ctx.args.size() == 1 && project::isProjectFileName(ctx.args[0])
                                : ctx.args.empty();
    if (!ok) {
        *ctx.err << "usage: velmora-cli " << usage << "\n";
    }
    return ok;
}

// The project named by the single argument, open in the session's workspace.
int openProject(Context& ctx, LinkSession& s) {
    // The map goes straight into the session workspace. The project and program are loaded into
    // locals and then moved in, and projectOpen is set only after both loads succeed.
    project::Project project;
    ladder::TPrograma edited;
    if (!loadMap(ctx, s.ws.operands.map) || !loadProject(ctx, project, edited)) {
        return kExitUsage;
    }
    s.ws.project = std::move(project);
    s.ws.ladder.program = std::move(edited);
    s.ws.session.projectOpen = true;
    return kExitDone;
}

// The same option text ends the usage line of every command in this file.
constexpr const char* kLinkOptions =
    "[--port DEV|SIMULADOR] [--exchange DIR] [--pacing 0..4] [--trace FILE]";

} // namespace

// Connects and prints the panel status. The lambda's exit code becomes the command's.
int runConnect(Context& ctx) {
    LinkOptions o;
    const std::string usage = std::string("connect ") + kLinkOptions;
    if (!takeArguments(ctx, o, usage.c_str(), false)) {
        return kExitUsage;
    }
    return runOnController(ctx, o, nullptr, [&](LinkSession& s) {
        *ctx.out << comm::painelStatus(s.ws) << "\n";
        return kExitDone;
    });
}

int runRun(Context& ctx) {
    LinkOptions o;
    const std::string usage = std::string("run [--yes] ") + kLinkOptions;
    if (!takeArguments(ctx, o, usage.c_str(), false)) {
        return kExitUsage;
    }
    return runOnController(ctx, o, nullptr, [&](LinkSession& s) {
        // outcome() judges the click result against the Run mode. The controller panel is printed
        // only when the exit is kExitDone.
        const int status = s.outcome(comm::TbRunClick(s.ws, s.prompts), comm::Modo::Run);
        if (status == kExitDone) {
            *ctx.out << comm::painelControlador(s.ws) << "\n";
        }
        return status;
    });
}

int runStop(Context& ctx) {
    LinkOptions o;
    const std::string usage = std::string("stop ") + kLinkOptions;
    if (!takeArguments(ctx, o, usage.c_str(), false)) {
        return kExitUsage;
    }
    return runOnController(ctx, o, nullptr, [&](LinkSession& s) {
        // Same pattern as run, with the Stop mode.
        const int status = s.outcome(comm::TbStopClick(s.ws, s.prompts), comm::Modo::Stop);
        if (status == kExitDone) {
            *ctx.out << comm::painelControlador(s.ws) << "\n";
        }
        return status;
    });
}

// --time and --dry-run are removed before the link options are parsed. A bad --time is reported
// only after that, and takeArguments is then skipped.
int runClock(Context& ctx) {
    bool ok = true;
    const auto clock = takeClockOption(ctx, ok);
    const bool dryRun = takeFlag(ctx, "--dry-run");
    LinkOptions o;
    const std::string usage =
        std::string("clock [--time \"YYYY-MM-DD HH:MM:SS\"] [--dry-run] ") + kLinkOptions;
    if (!ok || !takeArguments(ctx, o, usage.c_str(), false)) {
        return kExitUsage;
    }
    // The time is read once, so a dry run prints the frame for the same instant that would have
    // been sent.
    const DateTime when = clock->now();
    if (dryRun) {
        *ctx.out << comm::hexPairs(comm::QuadroRelogio(when)) << "\n";
        return kExitDone;
    }
    return runOnController(ctx, o, nullptr, [&](LinkSession& s) {
        return s.outcome(comm::EnviaRelogio(s.ws, s.prompts, when), comm::Modo::Relogio);
    });
}

int runErase(Context& ctx) {
    bool ok = true;
    const auto clock = takeClockOption(ctx, ok);
    const bool dryRun = takeFlag(ctx, "--dry-run");
    LinkOptions o;
    const std::string usage =
        std::string("erase FILE.vlp [--yes] [--dry-run] [--time \"YYYY-MM-DD HH:MM:SS\"] ") +
        kLinkOptions;
    if (!ok || !takeArguments(ctx, o, usage.c_str(), true)) {
        return kExitUsage;
    }
    // prepare opens the project and checks the erase frames before the controller work. With
    // --dry-run it prints them and returns -1, a value separate from the exit codes.
    auto prepare = [&](LinkSession& s) {
        if (const int status = openProject(ctx, s); status != kExitDone) {
            return status;
        }
        // The workspace gets a raw pointer to the clock owned here, and the clock outlives the
        // session run below.
        s.ws.comm.clock = clock.get();
        const auto erase = comm::quadrosApagamento(s.ws, *clock);
        for (const auto& [message, arguments] : erase.problems) {
            *ctx.err << "velmora-cli: "
                     << text::cp1252ToUtf8(s.ws.language.text(message, arguments)) << "\n";
        }
        // Any problem gives kExitNegative, after every problem has been printed.
        if (!erase.problems.empty()) {
            return kExitNegative;
        }
        if (dryRun) {
            for (const auto& frame : erase.frames) {
                *ctx.out << comm::hexPairs(frame) << "\n";
            }
            return -1; // done: nothing is opened
        }
        return kExitDone;
    };
    const int status = runOnController(ctx, o, prepare, [&](LinkSession& s) {
        return s.outcome(comm::miApagaMemoria(s.ws, s.prompts), comm::Modo::Apaga);
    });
    // The dry-run sentinel -1 is mapped back to kExitDone.
    return status == -1 ? kExitDone : status;
}

// Opens the project in prepare, runs the compare and turns its result into the exit code.
int runCompare(Context& ctx) {
    LinkOptions o;
    const std::string usage = std::string("compare FILE.vlp ") + kLinkOptions;
    if (!takeArguments(ctx, o, usage.c_str(), true)) {
        return kExitUsage;
    }
    auto prepare = [&](LinkSession& s) {
        if (const int status = openProject(ctx, s); status != kExitDone) {
            return status;
        }
        // The two prompt texts say whether the programs match.
        s.prompts.toOut = {s.ws.language.text(comm::kMsgSameProgram),
                           s.ws.language.text(comm::kMsgOtherProgram)};
        return kExitDone;
    };
    // The command line never rewrites its project: no save before the compare.
    return runOnController(ctx, o, prepare, [&](LinkSession& s) {
        const int status = s.outcome(comm::miCompara(s.ws, s.prompts), comm::Modo::Compara);
        if (status != kExitDone) {
            return status;
        }
        // The exit is kExitDone only when the compare found the same program, and kExitNegative
        // otherwise.
        return s.ws.linkView.compareResult == comm::kMsgSameProgram ? kExitDone : kExitNegative;
    });
}

} // namespace velmora::cli

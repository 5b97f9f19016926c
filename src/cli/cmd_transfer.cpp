// velmora-cli download FILE.vlp [--yes] [--dry-run] and upload OUT.vlp [--author TEXT] [--force]:
// the whole project into the controller, and the controller's program back into a new project,
// over the link the options name (see link_session.h for the exit statuses).
#include "cli/commands.h"
#include "cli/link_session.h"
#include "cli/shared.h"

#include "core/comm/frame.h"
#include "core/comm/transfer.h"
#include "core/project/project_file.h"
#include "core/text/cp1252.h"

#include <filesystem>
#include <memory>
#include <ostream>

namespace velmora::cli {

namespace {

// The same link options text is appended to both the download and upload usage messages.
constexpr const char* kLinkOptions =
    "[--port DEV|SIMULADOR] [--exchange DIR] [--pacing 0..4] [--trace FILE]";

// Removes only the first occurrence of the flag. A repeated flag stays in the arguments and fails
// the single-argument check later.
bool takeFlag(Context& ctx, const char* flag) {
    for (auto it = ctx.args.begin(); it != ctx.args.end(); ++it) {
        if (*it == flag) {
            ctx.args.erase(it);
            return true;
        }
    }
    return false;
}

// Takes "--name VALUE" out of the arguments; false when the value is missing.
bool takeValue(Context& ctx, const char* name, std::optional<std::string>& value) {
    for (std::size_t i = 0; i < ctx.args.size(); ++i) {
        if (ctx.args[i] != name) {
            continue;
        }
        if (i + 1 >= ctx.args.size()) {
            return false;
        }
        value = ctx.args[i + 1];
        ctx.args.erase(ctx.args.begin() + static_cast<std::ptrdiff_t>(i),
                       ctx.args.begin() + static_cast<std::ptrdiff_t>(i + 2));
        return true;
    }
    // A missing option is not an error: value stays unset and the arguments are left as they were.
    return true;
}

int openProject(Context& ctx, Workspace& ws) {
    project::Project project;
    ladder::TPrograma edited;
    // A failure to load the map or the project is reported as a usage-level exit. The workspace is
    // filled only after both loads succeed.
    if (!loadMap(ctx, ws.operands.map) || !loadProject(ctx, project, edited)) {
        return kExitUsage;
    }
    ws.project = std::move(project);
    ws.ladder.program = std::move(edited);
    // Marks the workspace as having an open project; this is set only after the project and
    // program have been moved in.
    ws.session.projectOpen = true;
    return kExitDone;
}

// Every reason the image cannot be sent, on stderr.
bool reportImage(Context& ctx, const Language& language, const comm::DownloadImage& image) {
    for (const auto& d : image.compile) {
        *ctx.err << "velmora-cli: " << (d.blocking ? "" : "warning: ")
                 << text::cp1252ToUtf8(compiler::diagnosticText(d, language)) << "\n";
    }
    for (const auto& p : image.problems) {
        *ctx.err << "velmora-cli: " << text::cp1252ToUtf8(language.text(p.message, p.arguments))
                 << "\n";
    }
    return image.sendable();
}

} // namespace

int runDownload(Context& ctx) {
    // Flags are taken out before the link options are parsed, so only the link options and the
    // file remain.
    const bool dryRun = takeFlag(ctx, "--dry-run");
    bool timeOk = true;
    const auto clockOwned = takeClockOption(ctx, timeOk);
    const Clock& clock = *clockOwned;
    LinkOptions o;
    if (!timeOk || !takeLinkOptions(ctx, o) || ctx.args.size() != 1 ||
        !project::isProjectFileName(ctx.args[0])) {
        *ctx.err << "usage: velmora-cli download FILE.vlp [--yes] [--dry-run] [--time \"YYYY-MM-DD "
                    "HH:MM:SS\"] "
                 << kLinkOptions << "\n";
        return kExitUsage;
    }
    // A dry run opens no link. It compiles the image with the given clock and prints each frame in
    // hex, one per line.
    if (dryRun) {
        Workspace ws;
        const auto language = loadLanguage(ctx);
        if (!language || openProject(ctx, ws) != kExitDone) {
            return kExitUsage;
        }
        const auto image = comm::PreparaDownload(
            ws.project, {&ws.ladder.program, ws.operands.map, clock, &*language});
        if (!reportImage(ctx, *language, image)) {
            // An image that cannot be sent gives the negative status, not the usage status.
            return kExitNegative;
        }
        for (const auto& f : image.frames) {
            *ctx.out << comm::hexPairs(f.frame) << "\n";
        }
        return kExitDone;
    }
    // The outcome is shared with the transfer. Frame and byte counts are read from it after the
    // session reports success.
    auto outcome = std::make_shared<comm::TransferOutcome>();
    auto prepare = [&](LinkSession& s) { return openProject(ctx, s.ws); };
    return runOnController(ctx, o, prepare, [&](LinkSession& s) {
        s.ws.comm.clock = &clock;
        const auto started = comm::TbDownLoadClick(s.ws, s.prompts, clock, ctx.mapFile(), outcome);
        const int status = s.outcome(started, comm::Modo::Download);
        if (status != kExitDone) {
            // If any prompt was declined, the negative status replaces whatever status the session
            // reported.
            return s.prompts.declined > 0 ? kExitNegative : status;
        }
        *ctx.out << "sent " << outcome->frames << " frames, " << outcome->codeBytes
                 << " code bytes\n";
        return kExitDone;
    });
}

int runUpload(Context& ctx) {
    const bool force = takeFlag(ctx, "--force");
    std::optional<std::string> author;
    LinkOptions o;
    const bool ok = takeValue(ctx, "--author", author) && takeLinkOptions(ctx, o, false) &&
                    ctx.args.size() == 1 && project::isProjectFileName(ctx.args[0]);
    if (!ok) {
        *ctx.err << "usage: velmora-cli upload OUT.vlp [--author TEXT] [--force] " << kLinkOptions
                 << "\n";
        return kExitUsage;
    }
    const std::filesystem::path out = ctx.args[0];
    std::string name = out.filename().string();
    // Drops the last four characters, the extension: "line1.vlp" gives the project name "line1".
    name.resize(name.size() - 4);
    if (project::checkProjectName(name) != project::NameCheck::Ok) {
        *ctx.err << "velmora-cli: " << out.string()
                 << ": the project name may hold only letters, digits, blank, _ and - (at most "
                 << project::kProjectNameCapacity << ")\n";
        return kExitUsage;
    }
    // A bare file name is placed in the current folder.
    const std::filesystem::path folder = out.parent_path().empty() ? "." : out.parent_path();
    std::error_code ec;
    // Without "--force", either OUT.vlp itself or an existing project file for the same name in
    // that folder refuses the upload. An error while checking is held in ec and counts as "does
    // not exist".
    if (!force &&
        (std::filesystem::exists(out, ec) || project::existingProjectFile(folder, name))) {
        *ctx.err << "velmora-cli: " << out.string()
                 << ": the file exists (--force writes over it)\n";
        return kExitUsage;
    }
    // Cleared because the file has already been turned into a name and folder. Any remaining
    // arguments would otherwise reach the session.
    ctx.args.clear();
    auto outcome = std::make_shared<comm::TransferOutcome>();
    auto prepare = [&](LinkSession& s) {
        // An upload only needs the memory map before the link opens; no project is loaded.
        return loadMap(ctx, s.ws.operands.map) ? kExitDone : kExitUsage;
    };
    return runOnController(ctx, o, prepare, [&](LinkSession& s) {
        // The dialog's answer: the name and folder of OUT.vlp, the author given.
        auto dialog = [&](const project::NewProjectDialogMode& mode) {
            project::NewProjectData data{
                name, folder, author.value_or(""),
                mode.fixedModel.value_or(std::string(project::kDefaultModel))};
            return std::optional<project::NewProjectData>(data);
        };
        const auto started = comm::TbUploadClick(s.ws, s.prompts, dialog, ctx.mapFile(), outcome);
        const int status = s.outcome(started, comm::Modo::Upload);
        if (status != kExitDone) {
            return status;
        }
        // Parts of the program that could not be drawn are listed on stderr. The upload still
        // counts as done.
        for (const auto& line : outcome->notDrawn) {
            *ctx.err << "velmora-cli: not drawn: " << text::cp1252ToUtf8(line) << "\n";
        }
        *ctx.out << "rebuilt " << outcome->logics << " logics\n";
        return kExitDone;
    });
}

} // namespace velmora::cli

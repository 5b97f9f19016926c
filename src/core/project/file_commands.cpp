/*
 * Runs the Import and Export menu commands for single programs and the panel program. Each command
 * returns an empty result when no project is open. The Comando forms ask env.files for a file in
 * the project's folder and then hand it on; the De forms do the work on a file already chosen, so
 * the command line can call them directly. A result has done set only on success, and a refusal or
 * write failure is shown as a box through env.prompts.
 */
#include "core/project/file_commands.h"

#include "core/hmi/hmi_text.h"
#include "core/project/hmi_section.h"
#include "core/project/program_files.h"
#include "core/text/fs_text.h"
#include "core/workspace.h"

namespace velmora::project {

namespace {

// One filter with a single pattern; the imports pass an empty suffix, leaving the dialog no
// default suffix to add.
FileDialogs::Request request(std::filesystem::path folder, std::string caption, std::string pattern,
                             std::string suffix) {
    FileDialogs::Request r;
    r.initialFolder = std::move(folder);
    r.filters = {FileDialogs::Filter{std::move(caption), {std::move(pattern)}}};
    r.defaultSuffix = std::move(suffix);
    return r;
}

// The project's own location comes first, then the session's folder, then the home projects
// folder.
std::filesystem::path folderOf(const Workspace& ws) {
    if (!ws.project.record.location.empty()) {
        return ws.project.record.location;
    }
    return ws.session.projectFolder.empty() ? ws.home.projects() : ws.session.projectFolder;
}

// Wraps one notice in a report so that it is shown by the same path as the file reports.
void showError(ProjectEnv& env, const Notice& notice) {
    FileReport report;
    report.notices.push_back(notice);
    showReport(report, env.ws.language, env.prompts);
}

// The two arguments are joined by ";", the separator messages split on; each part has already
// passed pathArgument or messageArgument, so a ";" inside the path or the system text cannot add
// an argument.
Notice cannotWrite(const std::filesystem::path& path, const std::string& why) {
    return Notice{Prompts::Kind::Error, kMsgFileCannotWrite,
                  pathArgument(path) + ";" + messageArgument(text::systemText(why))};
}

} // namespace

FileDialogs::Request exportProgramRequest(std::filesystem::path folder) {
    return request(std::move(folder), "Sub Rotinas Velmora", "*.vlm", "vlm");
}
FileDialogs::Request importProgramRequest(std::filesystem::path folder) {
    return request(std::move(folder), "Subrotinas do Velmora", "*.vlm", "");
}
FileDialogs::Request exportHmiRequest(std::filesystem::path folder) {
    return request(std::move(folder), "Programa IHM Velmora", "*.IHM", "ihm");
}
FileDialogs::Request importHmiRequest(std::filesystem::path folder) {
    return request(std::move(folder), "Programa de IHM Velmora", "*.IHM", "");
}

CommandResult ExportaProgramaComando(ProjectEnv& env) {
    CommandResult result;
    Workspace& ws = env.ws;
    if (!ws.session.projectOpen) {
        return result;
    }
    const auto chosen = env.files.saveFile(exportProgramRequest(folderOf(ws)));
    // A cancelled dialog, or a chosen path with no file name part, ends the command with nothing
    // written.
    if (!chosen || chosen->filename().empty()) {
        return result;
    }
    // The report's notices, including warnings on success, are shown before done takes the
    // report's ok.
    const FileReport written = exportaPrograma(withSuffix(*chosen, ".vlm"), ws.ladder.program);
    showReport(written, ws.language, env.prompts);
    result.done = written.ok;
    return result;
}

CommandResult ImportaProgramaComando(ProjectEnv& env) {
    CommandResult result;
    Workspace& ws = env.ws;
    if (!ws.session.projectOpen) {
        return result;
    }
    ImportResult imported;
    // All slots in use: said before a file is chosen for nothing.
    if (ws.project.record.programCount >= kProgramSlots) {
        imported.outcome = ImportOutcome::SlotsFull;
        env.prompts.error(importRefusalText(imported, ws.language));
        return result;
    }
    const auto chosen = env.files.openFile(importProgramRequest(folderOf(ws)));
    if (!chosen) {
        return result;
    }
    return ImportaProgramaDe(env, *chosen);
}

CommandResult ImportaProgramaDe(ProjectEnv& env, const std::filesystem::path& file) {
    CommandResult result;
    Workspace& ws = env.ws;
    if (!ws.session.projectOpen) {
        return result;
    }
    // The import works on the project record; any refusal is shown as an error box and returns
    // with done false.
    const ImportResult imported = importaPrograma(file, ws.project.record);
    if (!imported.added()) {
        env.prompts.error(importRefusalText(imported, ws.language));
        return result;
    }
    result.done = true;
    result.page = NotebookPage::Ladder;
    // The page is set both in the result and in the session, so the caller and the session agree
    // on the page to show.
    ws.session.page = NotebookPage::Ladder;
    return result;
}

CommandResult ExportaIHMComando(ProjectEnv& env) {
    CommandResult result;
    Workspace& ws = env.ws;
    if (!ws.session.projectOpen) {
        return result;
    }
    const auto chosen = env.files.saveFile(exportHmiRequest(folderOf(ws)));
    if (!chosen || chosen->filename().empty()) {
        return result;
    }
    // The lowercase ".ihm" is added when missing, although the filter shows "*.IHM".
    const std::filesystem::path path = withSuffix(*chosen, ".ihm");
    const auto written = hmi::ExportaIHM(path, ws.project.hmi, ws.project.record.name);
    if (!written) {
        showError(env, cannotWrite(path, written.error));
        return result;
    }
    result.done = true;
    return result;
}

CommandResult ImportaIHMComando(ProjectEnv& env, const std::function<void()>& rebuildHmiTree) {
    CommandResult result;
    Workspace& ws = env.ws;
    if (!ws.session.projectOpen) {
        return result;
    }
    const auto chosen = env.files.openFile(importHmiRequest(folderOf(ws)));
    if (!chosen) {
        return result;
    }
    return ImportaIHMDe(env, *chosen, rebuildHmiTree);
}

CommandResult ImportaIHMDe(ProjectEnv& env, const std::filesystem::path& file,
                           const std::function<void()>& rebuildHmiTree) {
    CommandResult result;
    Workspace& ws = env.ws;
    if (!ws.session.projectOpen) {
        return result;
    }
    // A returned notice means the file was refused and is shown as an error; an empty optional
    // means the panel program was replaced.
    if (auto refused = readHmiFile(file, ws.project)) {
        showError(env, *refused);
        return result;
    }
    // The project is marked modified before the tree is rebuilt; the rebuild runs only when a
    // callback was given, and the command line passes none by default.
    ws.project.record.modified = true;
    if (rebuildHmiTree) {
        rebuildHmiTree();
    }
    result.done = true;
    return result;
}

} // namespace velmora::project

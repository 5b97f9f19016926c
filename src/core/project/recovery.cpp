/*
 * Writes an emergency copy of the open project beside its own file. recoveryFile derives the
 * sibling name, and writeRecoveryCopy saves through SalvaProjeto with SaveOptions::copy, trying a
 * fallback folder when that fails. recuperaProjeto discards the open logic, then writes the copy
 * only when a project is open.
 */
#include "core/project/recovery.h"

#include "core/project/project_file.h"
#include "core/text/strings.h"
#include "core/workspace.h"

namespace velmora {

std::filesystem::path recoveryFile(const std::filesystem::path& projectFile) {
    std::string name = projectFile.filename().string();
    if (text::endsWithIgnoreCase(name, ".vlp")) {
        // Drops the extension whatever its case: "Obra.VLP" becomes "Obra".
        name.resize(name.size() - 4);
    }
    // A project with an empty name has the file ".vlp", which strips to nothing; it becomes
    // "projeto.recuperacao.vlp".
    if (name.empty()) {
        name = "projeto";
    }
    return projectFile.parent_path() / (name + ".recuperacao.vlp");
}

namespace project {

std::optional<std::filesystem::path>
writeRecoveryCopy(Project& project, ladder::TPrograma& edited,
                  const std::filesystem::path& fallbackFolder) {
    const std::filesystem::path beside = recoveryFile(project.record.filePath());
    SaveOptions options;
    options.copy = true;
    if (SalvaProjeto(beside, project, edited, options).ok) {
        return beside;
    }
    if (fallbackFolder.empty()) {
        return std::nullopt;
    }
    const std::filesystem::path elsewhere = fallbackFolder / beside.filename();
    std::error_code ec;
    // A failure here is ignored; the save below then fails and the result is nothing.
    std::filesystem::create_directories(fallbackFolder, ec);
    if (SalvaProjeto(elsewhere, project, edited, options).ok) {
        return elsewhere;
    }
    return std::nullopt;
}

} // namespace project

RecoveryOutcome recuperaProjeto(Workspace& ws) {
    RecoveryOutcome outcome;
    // The open logic may be what the error damaged: its edits are dropped, the stored logics
    // are what the copy holds.
    if (ws.ladder.isOpen()) {
        (void)ws.ladder.DescartaLogica();
    }
    outcome.projectOpen = ws.session.projectOpen;
    if (!outcome.projectOpen) {
        return outcome;
    }
    outcome.written = project::writeRecoveryCopy(ws.project, ws.ladder.program, ws.home.projects());
    return outcome;
}

} // namespace velmora

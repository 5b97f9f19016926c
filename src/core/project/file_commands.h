#pragma once

// The Import and Export entries of the Projeto menu: single programs (.vlm) and the operator
// panel's program (.IHM) moved between projects.

#include "core/project/project_commands.h"

#include <functional>

namespace velmora::project {

// The dialogs' filters.
FileDialogs::Request exportProgramRequest(std::filesystem::path folder);
FileDialogs::Request importProgramRequest(std::filesystem::path folder);
FileDialogs::Request exportHmiRequest(std::filesystem::path folder);
FileDialogs::Request importHmiRequest(std::filesystem::path folder);

// Export program: the edited program written to the chosen file (".vlm" added when missing);
// cells left out are named in a warning.
CommandResult ExportaProgramaComando(ProjectEnv& env);
// Import program: the chosen file added as the next program slot, the project marked modified
// and the ladder page shown; a refusal is an error box and changes nothing.
CommandResult ImportaProgramaComando(ProjectEnv& env);
// Its second half: `file` (already chosen) added as the next slot of the open project.
CommandResult ImportaProgramaDe(ProjectEnv& env, const std::filesystem::path& file);
// Export HMI program: the panel program written to the chosen file (".ihm" added when missing).
CommandResult ExportaIHMComando(ProjectEnv& env);
// Import HMI program: the chosen file replaces the panel program and the project is marked
// modified; `rebuildHmiTree` (the HMI page's, when there is one) runs after.
CommandResult ImportaIHMComando(ProjectEnv& env, const std::function<void()>& rebuildHmiTree);
// Its second half: `file` (already chosen) replaces the open project's panel program.
CommandResult ImportaIHMDe(ProjectEnv& env, const std::filesystem::path& file,
                           const std::function<void()>& rebuildHmiTree);

} // namespace velmora::project

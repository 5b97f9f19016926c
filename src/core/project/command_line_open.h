#pragma once

// The files named on velmora's command line (`velmora FILE...`, what a desktop's file manager
// passes for a double-clicked file): a project opens as Open project opens it, a program file
// or a panel program is imported into the open project as the Import entries import it.

#include "core/project/project_commands.h"

#include <filesystem>
#include <functional>

namespace velmora::project {

enum class CommandLineFileKind { Project, Program, Hmi, Unknown };

// The kind a file's suffix names, in any letter case: ".vlp", ".vlm", ".ihm".
CommandLineFileKind commandLineFileKind(const std::filesystem::path& file);

// Opens or imports one file. A file that is not there (message 890) or of no kind Velmora
// opens (891) is an error box; a program or panel program with no project open to take it is
// an information box (892). Nothing else changes then, and the program goes on.
// `rebuildHmiTree` is handed to the panel program's import.
CommandResult AbreArquivoDaLinhaDeComando(ProjectEnv& env, const std::filesystem::path& file,
                                          const std::function<void()>& rebuildHmiTree = {});

} // namespace velmora::project

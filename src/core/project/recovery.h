#pragma once

#include "core/ladder/model/program.h"

#include <filesystem>
#include <optional>

namespace velmora {

struct Workspace;

// Where the last-resort handler writes the open project: beside the project's own file,
// never over it ("obra.vlp" -> "obra.recuperacao.vlp").
std::filesystem::path recoveryFile(const std::filesystem::path& projectFile);

namespace project {
struct Project;

// Writes a copy of `project` (with `edited` in its slot) to the recovery file beside its own
// file, else to the same name in `fallbackFolder` when that cannot be written; an earlier
// recovery file of that name is replaced. Writing a copy is no save: nothing in memory
// changes, the modified mark, the .hdw records and the recent list stay. The file written, or
// nothing when neither place could be written.
std::optional<std::filesystem::path> writeRecoveryCopy(Project& project, ladder::TPrograma& edited,
                                                       const std::filesystem::path& fallbackFolder);
} // namespace project

// What the last-resort handler does with the session: the open logic closed without storing
// it and, with a project open, the recovery copy written (the start-up folder's projetos/ as
// the fallback). The file written, or nothing (no project open, or no place to write).
struct RecoveryOutcome {
    bool projectOpen = false;
    std::optional<std::filesystem::path> written;
};
RecoveryOutcome recuperaProjeto(Workspace& ws);

} // namespace velmora

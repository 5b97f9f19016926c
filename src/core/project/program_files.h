#pragma once

// Single programs moved between projects (.vlm program files), and the files a project keeps
// beside its .vlp: one program file per slot 2 ... program count, and the instruction list of
// an "ML" project.

#include "core/ladder/model/program.h"
#include "core/lang/language.h"
#include "core/project/file_report.h"
#include "core/project/projeto.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::project {

// The error box of an import whose name is taken by a slot in use.
inline constexpr std::string_view kProgramNameInUse =
    "J\xE1 existe uma sub-rotina com este nome!!!";

// `path` with `suffix` (".vlm", ".ihm") added when its name does not end with it (any case).
std::filesystem::path withSuffix(const std::filesystem::path& path, std::string_view suffix);

// Export program: `program` written as a program file. A failed write is an error notice;
// cells that could not be written are warnings (message 463), one per logic.
FileReport exportaPrograma(const std::filesystem::path& path, const ladder::TPrograma& program);

enum class ImportOutcome { Added, SlotsFull, Unreadable, NameInUse };

struct ImportResult {
    ImportOutcome outcome = ImportOutcome::Unreadable;
    int slot = 0;     // the slot it became
    std::string name; // the program's name (1252)
    std::filesystem::path path;
    bool added() const { return outcome == ImportOutcome::Added; }
};

// Import program: the file read into a separate program and added as slot program count + 1,
// numbered with its slot; the project is marked modified. Refused, with nothing changed, when
// all 20 slots are in use, when the file cannot be read, or when one of the slots in use has
// the same name (letter case ignored).
ImportResult importaPrograma(const std::filesystem::path& path, TProjeto& record);

// The box an import shows (the refusal's text; nothing for an added program).
std::string importRefusalText(const ImportResult& result, const Language& language);

// ---- Files beside the project ----

// location/name.subrotinaNN.vlm for slot `slot` (two digits) of the project file `projectFile`.
std::filesystem::path slotFile(const std::filesystem::path& projectFile, int slot);
// location/name.txt: the instruction list of an "ML" project.
std::filesystem::path instructionListFile(const std::filesystem::path& projectFile);

// Writes the side files of `project` saved as `projectFile`: slots 2 ... program count (slot
// `edited.slot` from `edited`), each replaced atomically, the files of later slots removed, and
// for an "ML" project its instruction list. Stops at the first file that cannot be written.
FileReport writeSideFiles(const std::filesystem::path& projectFile, const Project& project,
                          const ladder::TPrograma& edited);

// Reads the side files of the sectioned project file `projectFile` into `project`: slots 2, 3
// ... up to the first missing file (the program count follows), and for kind "ML" the
// instruction list. A file that is there but cannot be read refuses the open (message 460).
FileReport readSideFiles(const std::filesystem::path& projectFile, Project& project);

} // namespace velmora::project

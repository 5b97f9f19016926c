#pragma once

// What the commands share: reading the memory map, the language table and the project, the
// download compile of a project and its report, and the hex form of instruction bytes. Each
// reader prints why it failed (to ctx.err) and gives nothing back; the command then exits 2.
#include "cli/cli.h"

#include "core/compiler/compile_driver.h"
#include "core/hmi/hmi_program.h"
#include "core/ladder/model/program.h"
#include "core/lang/language.h"
#include "core/operands/memory_map.h"
#include "core/project/project_file.h"
#include "core/seams/clock.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velmora::cli {

// The map mapFile() names; false after printing why it cannot be read.
bool loadMap(Context& ctx, MemoryMap& map);

// The table languageFile() names; nullopt after printing why it cannot be read.
std::optional<Language> loadLanguage(Context& ctx);

// The project named by the single argument; false after printing the load's notices (in the
// language table's words) or why the table itself cannot be read.
bool loadProject(Context& ctx, project::Project& project, ladder::TPrograma& edited);

// Prints the reasons the code cannot be sent (and the warnings); true when nothing blocks.
bool reportErrors(Context& ctx, const compiler::ProgramCompile& r, const Language& language);

// The full compile a download makes of the project named by the arguments; nullopt after
// printing why there is none (`usage` is the command's usage line).
std::optional<compiler::ProgramCompile> compileProject(Context& ctx, MemoryMap& map,
                                                       const char* usage);

// The same, and the project's panel program moved into `panel`.
std::optional<compiler::ProgramCompile> compileProject(Context& ctx, MemoryMap& map,
                                                       const char* usage, hmi::tprog_ihm* panel);

// "0A 1B ..." (upper-case, one blank between bytes).
std::string hexBytes(std::span<const std::uint8_t> bytes);

// Takes --time "YYYY-MM-DD HH:MM:SS" out of the arguments: a clock fixed at that time, else
// the machine's; ok false (after printing why) when the value cannot be read.
std::unique_ptr<Clock> takeClockOption(Context& ctx, bool& ok);

} // namespace velmora::cli

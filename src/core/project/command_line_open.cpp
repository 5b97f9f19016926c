/*
 * Decides what to do with a file named on the command line. The path is made absolute and
 * normalized first, so the checks and messages below use one full name. The lowercased suffix then
 * picks project, program or panel program, and the file goes to the same functions the Open
 * project and Import entries end in. A missing file, an unknown suffix or an import with no open
 * project each show one box and return an empty result, leaving the workspace as it was.
 */
#include "core/project/command_line_open.h"

#include "core/lang/message_args.h"
#include "core/project/file_commands.h"
#include "core/project/file_report.h"
#include "core/workspace.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>

namespace velmora::project {

namespace {

// Only the last suffix counts: "a.VLP.bak" gives ".bak". Each byte passes through unsigned char
// because tolower takes values in that range.
std::string lowerSuffix(const std::filesystem::path& file) {
    std::string suffix = file.extension().string();
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return suffix;
}

} // namespace

// For example, "Plant.VLM" lowers to ".vlm" and gives Program, while a name with no suffix gives
// "" and Unknown.
CommandLineFileKind commandLineFileKind(const std::filesystem::path& file) {
    const std::string suffix = lowerSuffix(file);
    if (suffix == ".vlp") {
        return CommandLineFileKind::Project;
    }
    if (suffix == ".vlm") {
        return CommandLineFileKind::Program;
    }
    if (suffix == ".ihm") {
        return CommandLineFileKind::Hmi;
    }
    return CommandLineFileKind::Unknown;
}

CommandResult AbreArquivoDaLinhaDeComando(ProjectEnv& env, const std::filesystem::path& file,
                                          const std::function<void()>& rebuildHmiTree) {
    Workspace& ws = env.ws;
    std::error_code ec;
    // A relative name is taken from the folder the program was started in, as a shell means it.
    const std::filesystem::path path = std::filesystem::absolute(file, ec).lexically_normal();
    // is_regular_file reuses ec. A failed absolute(), a directory and a missing file all end here,
    // and the message names the file as it was typed.
    if (ec || !std::filesystem::is_regular_file(path, ec)) {
        env.prompts.error(ws.language.text(msg::kCommandLineFileMissing, pathArgument(file)));
        return {};
    }
    const CommandLineFileKind kind = commandLineFileKind(path);
    if (kind == CommandLineFileKind::Unknown) {
        env.prompts.error(ws.language.text(msg::kCommandLineFileUnknown, pathArgument(path)));
        return {};
    }
    // A project is opened whether or not one is already open; only the two imports need an open
    // project, which is checked next.
    if (kind == CommandLineFileKind::Project) {
        return AbreProjetoDe(env, path);
    }
    if (!ws.session.projectOpen) {
        env.prompts.information(ws.language.text(msg::kCommandLineNoProject, pathArgument(path)));
        return {};
    }
    // Hmi is the only kind left at this point.
    return kind == CommandLineFileKind::Program ? ImportaProgramaDe(env, path)
                                                : ImportaIHMDe(env, path, rebuildHmiTree);
}

} // namespace velmora::project

#include "core/session/session.h"

#include "core/lang/language_file.h"
#include "core/lang/message_args.h"
#include "core/operands/memory_map.h"
#include "core/operands/operand_limits.h"
#include "core/project/file_report.h"
#include "core/project/home.h"
#include "core/project/settings.h"
#include "core/seams/prompts.h"
#include "core/text/fs_text.h"
#include "core/workspace.h"

#include <system_error>

namespace velmora {

void startSession(Workspace& ws, Prompts& prompts, std::span<const PrepareProblem> preparation) {
    loadLanguageAtStartup(ws.home.languageFile(), ws.language, prompts);
    for (const auto& problem : preparation) {
        prompts.warning(
            ws.language.text(msg::kStartupFolderProblem,
                             project::pathArgument(problem.path) + ";" +
                                 project::messageArgument(text::systemText(problem.reason))));
    }
    // The settings come after the table: the stored language must name one of its languages.
    // Lines it does not understand are left out as it goes; a file that is there and cannot be
    // read is said, and the defaults stand.
    if (LeConfiguracoes(ws.home.settingsFile(), ws.settings, ws.language).unreadable) {
        prompts.error(
            ws.language.text(msg::kFileCannotRead, project::pathArgument(ws.home.settingsFile())));
    }

    // The memory map is read when present; the operand limits follow from it.
    std::error_code ec;
    if (std::filesystem::exists(ws.home.memoryMapFile(), ec)) {
        const auto read = LeMapaMemoria(ws.operands.map, ws.home.memoryMapFile());
        if (!read) {
            prompts.error(text::systemText(read.error));
        }
    }
    ws.operands.limits = LimitesOperandos(ws.operands.map);
}

void endSession(Workspace& ws, Prompts& prompts) {
    if (const auto written =
            GravaConfiguracoes(ws.home.settingsFile(), ws.settings, ws.language.current);
        !written) {
        prompts.error(text::systemText(written.error));
    }
    // The map goes back to the file it came from, and only when one was read.
    if (const auto written = writeBackMemoryMap(ws.operands.map); written && !*written) {
        prompts.error(text::systemText(written->error));
    }
}

} // namespace velmora

/*
 * Offers to start the virtual controller when a simulator-mode connect gets no answer, and starts
 * it if the user agrees. ligaOfertaSimulador stores a callback on the link, and that callback
 * calls ofereceSimulador. ofereceSimulador checks the mode, then asks with the exchange folder
 * from pastaTroca. On Yes it looks for the program with findSimulatorProgram and starts it
 * detached with simulatorArguments. The callback does nothing while the link view has no prompts.
 */
#include "core/comm/simulator_offer.h"

#include "core/comm/procedures.h"
#include "core/lang/message_args.h"
#include "core/project/file_report.h"
#include "core/workspace.h"

#include <system_error>
#include <utility>

namespace velmora::comm {

namespace {

// A missing file and a failed status query both count as not a program: the error_code overload
// reports through ec instead of throwing.
bool isProgram(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

} // namespace

std::filesystem::path pastaTroca(const Workspace& ws) {
    return ws.settings.pastaSimulador.empty() ? ws.home.path
                                              : std::filesystem::path(ws.settings.pastaSimulador);
}

std::optional<std::filesystem::path> findSimulatorProgram(const std::filesystem::path& ownFolder,
                                                          std::string_view pathVariable) {
    if (!ownFolder.empty() && isProgram(ownFolder / kSimulatorProgram)) {
        return ownFolder / kSimulatorProgram;
    }
    // Entries are tried from left to right, so the first folder that holds the program wins; e.g.
    // "/a::/b" tries /a, skips the empty entry, then tries /b.
    while (!pathVariable.empty()) {
        const auto colon = pathVariable.find(':');
        const std::string_view folder = pathVariable.substr(0, colon);
        // A last entry with no colon after it empties the view, which ends the loop.
        pathVariable =
            colon == std::string_view::npos ? std::string_view{} : pathVariable.substr(colon + 1);
        // An empty entry would mean the current folder, which is never assumed.
        if (!folder.empty() && isProgram(std::filesystem::path(folder) / kSimulatorProgram)) {
            return std::filesystem::path(folder) / kSimulatorProgram;
        }
    }
    return std::nullopt;
}

std::vector<std::string> simulatorArguments(const std::filesystem::path& exchangeFolder) {
    return {"--panel", "--exchange", exchangeFolder.string()};
}

OfertaSimulador ofereceSimulador(Workspace& ws, Prompts& prompts, Process& process,
                                 const std::filesystem::path& ownFolder,
                                 std::string_view pathVariable) {
    if (!modoSimulador(ws)) {
        return OfertaSimulador::NaoCabe;
    }
    const auto folder = pastaTroca(ws);
    if (!prompts.confirm(ws.language.text(msg::kPanelOffer, project::pathArgument(folder)))) {
        return OfertaSimulador::Recusada;
    }
    const auto program = findSimulatorProgram(ownFolder, pathVariable);
    // A missing program and a failed start both lead to the same error box; it names the found
    // path when there is one, else the bare program name.
    if (!program || !process.startDetached(program->string(), simulatorArguments(folder))) {
        prompts.error(
            ws.language.text(msg::kPanelNotStarted, program ? project::pathArgument(*program)
                                                            : std::string(kSimulatorProgram)));
        return OfertaSimulador::NaoIniciada;
    }
    return OfertaSimulador::Iniciada;
}

void ligaOfertaSimulador(Workspace& ws, Process& process, std::filesystem::path ownFolder,
                         std::string pathVariable) {
    // ownFolder and pathVariable are moved into the lambda, so it keeps its own copies; ws and
    // process are captured by reference and must outlive the callback.
    ws.link.conexaoSemResposta = [&ws, &process, ownFolder = std::move(ownFolder),
                                  pathVariable = std::move(pathVariable)] {
        if (ws.linkView.prompts != nullptr) {
            ofereceSimulador(ws, *ws.linkView.prompts, process, ownFolder, pathVariable);
        }
    };
}

} // namespace velmora::comm

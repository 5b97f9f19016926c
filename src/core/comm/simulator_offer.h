#pragma once

// When the simulator mode's connect gets no answer, nothing is listening on the exchange
// folder: Velmora offers to start the virtual controller with its panel on that folder.

#include "core/seams/process.h"
#include "core/seams/prompts.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {
struct Workspace;
}

namespace velmora::comm {

inline constexpr std::string_view kSimulatorProgram = "velmora-plcsim";

// The exchange folder of simulator mode: the setting, else the start-up folder.
std::filesystem::path pastaTroca(const Workspace& ws);

// The virtual controller's executable: beside our own (`ownFolder`), else the first folder of
// `pathVariable` (":"-separated, as $PATH) holding it; nothing when neither has it.
std::optional<std::filesystem::path> findSimulatorProgram(const std::filesystem::path& ownFolder,
                                                          std::string_view pathVariable);

// The arguments that start it with its panel on the exchange folder.
std::vector<std::string> simulatorArguments(const std::filesystem::path& exchangeFolder);

enum class OfertaSimulador {
    NaoCabe,    // not simulator mode: nothing asked
    Recusada,   // answered No
    Iniciada,   // started
    NaoIniciada // not found or not started (an error box said so)
};

// The offer: only in simulator mode; a Yes/No box with the exchange folder; Yes starts the
// program found by findSimulatorProgram through `process`.
OfertaSimulador ofereceSimulador(Workspace& ws, Prompts& prompts, Process& process,
                                 const std::filesystem::path& ownFolder,
                                 std::string_view pathVariable);

// Makes every connect that gets no answer make the offer, its boxes where the link's boxes go
// (ws.linkView.prompts, set by ligaProcedimentos); `process` must outlive the link's use.
void ligaOfertaSimulador(Workspace& ws, Process& process, std::filesystem::path ownFolder,
                         std::string pathVariable);

} // namespace velmora::comm

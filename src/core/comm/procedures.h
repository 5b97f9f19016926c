#pragma once

// The controller commands of the CLP menu and the tool bar: connect, disconnect, run, stop,
// erase memory, compare and set clock, over the workspace's link control. A command checks the
// state, asks what it must ask, and starts its procedure with the first frame; the answers move
// the procedure on through TrataResposta, and every change of mode, link state, online flag or
// status panel updates the session's look inputs and calls LinkView::changed, so that the window
// (or the command line) only shows what the workspace holds.
//
// Boxes shown from a command go to the Prompts it is given; boxes of the receive and time-out
// paths (259, 267, 263, 264, 281, 282) go to the Prompts given to ligaProcedimentos.

#include "core/comm/cabecalho.h"
#include "core/comm/procedimento.h"
#include "core/lang/message_args.h"
#include "core/seams/clock.h"
#include "core/seams/prompts.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {
struct Workspace;
}

namespace velmora::comm {

// Boxes of the procedures (arguments in brackets).
inline constexpr int kMsgPortNotOpened = 1; // [0] the port's name
inline constexpr int kMsgLogicOpen = 233;
inline constexpr int kMsgRunConfirm = 234;
inline constexpr int kMsgClockNotConnected = 242;
inline constexpr int kMsgSameProgram = 263;
inline constexpr int kMsgOtherProgram = 264;
inline constexpr int kMsgNoPortChosen = 265;
inline constexpr int kMsgEraseConfirm = msg::kEraseConfirm;
inline constexpr int kMsgHistoryFailed = msg::kHistoryFailed; // [0] file, [1] why

// The port name that switches simulator mode on (the exchange files instead of a port).
inline constexpr std::string_view kPortaSimulador = "SIMULADOR";

// Status panel 0 (the link) and status panel 1 (the controller).
inline constexpr std::string_view kStatusOnline = "Status = Online";
inline constexpr std::string_view kStatusOffline = "Status = Offline";
inline constexpr std::string_view kPainelConectando = "STOP"; // written by connect
inline constexpr std::string_view kPainelStop = "Stop";
inline constexpr std::string_view kPainelRun = "Run";

// What the procedures keep in the workspace beside the link control, and the window's hooks.
struct LinkView {
    std::string controllerPanel; // status panel 1: empty at start, then "STOP", "Stop" or "Run"
    bool eraseWindow = false;    // TFrmApagandomemoria is shown
    // The procedure that ended last on its final answer (reset when a command starts one).
    std::optional<Modo> completed;
    // The last compare's box: 263 (found in the history) or 264; 0 before any.
    int compareResult = 0;

    // Where boxes of the receive and time-out paths go (set by ligaProcedimentos).
    Prompts* prompts = nullptr;

    // The window's side, all optional.
    std::function<void(bool shown)> showEraseWindow; // TFrmApagandomemoria shown or closed
    std::function<void()> changed;                   // after every change of the look
};

// Wires the workspace's link control: boxes of the receive and time-out paths go to `prompts`
// (kept; it must outlive the workspace's link use), and every change updates the session's
// mode, link state and controller-running inputs and calls ws.linkView.changed.
void ligaProcedimentos(Workspace& ws, Prompts& prompts);

// Status panel 0: "Status = Online" while the online flag is set, else "Status = Offline".
std::string painelStatus(const Workspace& ws);
// Status panel 1: "", "STOP", "Stop" or "Run".
std::string painelControlador(const Workspace& ws);

// Simulator mode: the stored port name is "SIMULADOR" and frames go through the exchange link.
bool modoSimulador(const Workspace& ws);

// What a command did.
enum class Comando {
    Iniciado,      // its first frame went out (disconnect: it is done)
    Recusado,      // refused with a box (233, or the erase header cannot be built)
    Ignorado,      // not in a state that allows it: nothing happened
    NaoConfirmado, // the confirmation was answered No
    Falhou,        // the port could not be opened or the frame not sent (a box said why)
};

// The port at start. The caller has set ws.comm's link to the port the settings name (the
// exchange link for "SIMULADOR"; none for an empty name). Empty name: information 265, and the
// caller shows the port dialog. A port that cannot be opened: closed, information 1 with its
// name. The link control is left idle and not connected.
enum class PortaInicial { Aberta, Simulador, SemPorta, Falhou };
PortaInicial AbrePortaInicial(Workspace& ws, Prompts& prompts);

// Connect: refused with 233 while a logic is open; only in idle, not connected or connecting;
// opens a closed port first (information 1 with its name at once when it cannot be opened);
// sends command 1, status panel 1 "STOP"; answer 2 makes the link connected and online.
Comando TbConectarClick(Workspace& ws, Prompts& prompts);

// Disconnect: refused with 233 while a logic is open; only in idle. Closes the port first, so
// command 3 goes out only in simulator mode; link not connected, online flag cleared.
Comando TbDesconectarClick(Workspace& ws, Prompts& prompts);

// Run: refused with 233 while a logic is open; only in idle and connected; confirmation 234.
// A modified project (or a panel page changed since it was opened) invalidates the download
// history. Command 35 (answer 36 of length 65, resent on the first time-out), then 17 (answer
// 18, resent likewise): status panel 1 "Run". Records nothing in the history.
Comando TbRunClick(Workspace& ws, Prompts& prompts);

// Stop: refused with 233 while a logic is open; only in idle. Connected: command 19, answer 20
// ends it with status panel 1 "Stop". Not connected and no project open: command 19 alone,
// the mode unchanged.
Comando TbStopClick(Workspace& ws, Prompts& prompts);

// Erase memory: only in idle and connected; a Yes/No confirmation first. Sends 5, the header of
// what the erase sends (39), the line EP (7), 25, the default page (27), 29; each step takes
// only its own answer. The erase window is shown from the answer 6 and closed at every end.
// The header becomes the current header and is not recorded in the history.
Comando miApagaMemoria(Workspace& ws, Prompts& prompts);

// Compare: only in idle and connected. `salvaProjeto` (the window's save) runs first when given.
// Command 35; the header of the answer 36 (length 65) found among the valid records of the
// project's history gives information 263, anything else 264.
Comando miCompara(Workspace& ws, Prompts& prompts,
                  const std::function<bool()>& salvaProjeto = nullptr);

// Set clock (the clock dialog's send): only in idle and connected. Command 37 with the date and
// time, answer 38 ends it.
Comando EnviaRelogio(Workspace& ws, Prompts& prompts, const DateTime& when);

// The clock menu item: runs `abreDialogo` (the clock dialog) only in idle and connected, else
// information 242.
Comando miConfigurarelogio(Workspace& ws, Prompts& prompts,
                           const std::function<void()>& abreDialogo);

// The header and frames an erase of the project sends, in order (5, 39, 7, 25, 27, 29), with
// the header's time from `clock`. `problems` (message, arguments) when the header cannot be
// sent; the frames are then empty.
struct ApagaQuadros {
    TCabecalho header;
    std::vector<Bytes> frames;
    std::vector<std::pair<int, std::string>> problems;
};
ApagaQuadros quadrosApagamento(const Workspace& ws, const Clock& clock);

} // namespace velmora::comm

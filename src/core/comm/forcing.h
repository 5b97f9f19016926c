#pragma once

// Forcing: the list of operands held at a forced value, the places in the program code where
// each forced operand is written (so the controller does not overwrite it at every scan), and
// the exchange that hands both to the controller: the list (command 93, answer 94), then the
// places (command 95, answer 96), as one procedure of the link control. While monitoring runs
// the exchange goes between two of its cycles.
//
// A change is accepted only when the controller can be told at once: the link connected, the
// operand with an address, the value fitting the operand, the lists fitting their frames and
// the program compiling (the places come from a fresh compile).

#include "core/comm/procedimento.h"
#include "core/lang/message_args.h"
#include "core/operands/memory_map.h"
#include "core/seams/prompts.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {
struct Workspace;
}

namespace velmora::comm {

inline constexpr std::uint8_t kCmdForces = 93;
inline constexpr std::uint8_t kRespForces = 94;
inline constexpr std::uint8_t kCmdPontosForce = 95;
inline constexpr std::uint8_t kRespPontosForce = 96;
// 4 bytes an entry in at most 247 data bytes.
inline constexpr std::size_t kMaxForces = 61;
inline constexpr std::size_t kMaxPontosForce = 61;

// What the forcing refuses with (arguments in brackets).
inline constexpr int kMsgForceNotConnected = 242;
inline constexpr int kMsgForceRange = msg::kForceRange; // [0] value, [1] operand, [2] largest value
inline constexpr int kMsgForceNoAddress = 811;          // [0] operand
inline constexpr int kMsgForceListFull = 812;           // [0] most entries
inline constexpr int kMsgForcePlacesFull = 813;         // [0] most places, [1] operand
inline constexpr int kMsgForceNoCompile = 814;          // [0] the compile's message
inline constexpr int kMsgForceBusy = 815;
inline constexpr int kMsgForceTable = 816; // the force table's caption and the menu item
inline constexpr int kMsgForceColOperand = 817;
inline constexpr int kMsgForceColAddress = 818;
inline constexpr int kMsgForceColValue = 819;
inline constexpr int kMsgForceRemove = 820;
inline constexpr int kMsgForceRemoveAll = 821;
inline constexpr int kMsgForceSent = 822; // [0] operands, [1] places

// The input box of a force and the refusal of an answer that is not a number.
inline constexpr std::string_view kCaptionForce = "Force de endere\xE7os";
inline constexpr std::string_view kPromptForce = "Entre com o valor a ser for\xE7\x61\x64o:";
inline constexpr std::string_view kNaoEhNumero = " n\xE3o \xE9 um n\xFAmero";

struct TForce {
    std::string operand; // upper case, as written in the ladder
    std::uint16_t value = 0;
    bool operator==(const TForce&) const = default;
};

struct PontoForce {
    std::string operand;
    std::uint16_t address = 0;  // the operand's controller address
    std::uint16_t position = 0; // code position of the operand inside its instruction
    bool operator==(const PontoForce&) const = default;
};

// A refusal: a message with its arguments, or only `text` (" não é um número").
struct RecusaForce {
    int message = 0;
    std::string arguments;
    std::string text;
};

// The largest value an operand can be forced to: 1 for a bit, 255 for a byte, 65535 for a
// word or a long (the frame carries 16 bits); nullopt for a class without a size.
std::optional<std::uint32_t> maiorValorForce(std::string_view operand);

// The answer of the input box for `operand`: a run of decimal digits that fits the operand.
// Otherwise the refusal: the answer followed by " não é um número", or message 810.
std::optional<std::uint16_t> LeValorForce(std::string_view operand, std::string_view answer,
                                          RecusaForce& why);

// Whether the operand can be forced at all: it resolves to a controller address (not out of
// range, not a placeholder, not a class without an address). Else message 811.
std::optional<std::uint16_t> enderecoForce(const MemoryMap& map, std::string_view operand,
                                           RecusaForce* why = nullptr);

// Command 93: each entry's address and value, both big-endian; the empty list is one 0 byte.
// Entries without an address are never in the list (see enderecoForce).
Bytes QuadroForces(const std::vector<TForce>& list, const MemoryMap& map);
// Command 95: each place's address and position, both big-endian; none is one 0 byte.
Bytes QuadroPontosForce(const std::vector<PontoForce>& places);

// Where each line's code begins when `lines` are laid from `start` on: each line advances the
// position by the bytes it counts (the sums the code positions of the logics come from).
std::vector<std::int64_t> posicoesDasLinhas(const std::vector<std::string>& lines,
                                            std::int64_t start);

// The places of the forced operands in the code of `lines` (a full compile's expression lines,
// in download order) laid from `start` on: each line whose patched operand (the instruction
// table's column) is a forced operand gives (operand, position + offset); every line advances
// the position by the bytes it counts, as the code positions do.
std::vector<PontoForce> PontosForce(const std::vector<std::string>& lines,
                                    const std::vector<TForce>& list, std::int64_t start,
                                    const MemoryMap& map);

// The force pop-up over an element's cell: the operands offered (1 to 3, by the element's
// code; none: the menu does not open) and the state of Forceopr0k / Excluiopr0k.
std::vector<std::string> OperandosDoForce(std::string_view cellText);
struct ItensForce {
    std::array<bool, 3> forcar{};
    std::array<bool, 3> excluir{};
    bool abre = false; // an operand is offered
};
ItensForce EstadoPopupForce(std::string_view cellText, const MemoryMap& map,
                            const std::function<bool(std::string_view)>& estaForcado);

// The list with one change: the operand's value replaced, or the entry appended.
std::vector<TForce> comForce(std::vector<TForce> list, std::string_view operand,
                             std::uint16_t value);
// The list without the operand (later entries move up); unchanged when it is not there.
std::vector<TForce> semForce(std::vector<TForce> list, std::string_view operand);

// The force list of a session and its exchange with the controller.
class Forcing {
public:
    // The fresh compile the places come from: the expression lines and where the code
    // starts, or the compile's message when it does not compile.
    struct Compilado {
        std::vector<std::string> lines;
        std::int64_t start = 0;
        std::string failure; // not empty: the program does not compile
    };
    struct Hooks {
        std::function<Compilado()> compile;
        // Monitoring runs: the exchange waits for the pause between two cycles.
        std::function<bool()> monitoring;
        // The exchange is over between two cycles: monitoring goes on.
        std::function<void()> resume;
        std::function<void()> changed; // the list or the exchange changed (the views follow)
    };

    explicit Forcing(const MemoryMap& map);
    Forcing(const Forcing&) = delete;
    Forcing& operator=(const Forcing&) = delete;

    void liga(ControleLink* link);
    Hooks hooks;

    const std::vector<TForce>& lista() const { return list_; }
    const std::vector<PontoForce>& pontos() const { return places_; }
    bool EstaForcado(std::string_view operand) const;
    std::optional<std::uint16_t> valorForcado(std::string_view operand) const;

    // ForcaOperando / RetiraForce: the change is checked (see the file's head), then kept and
    // sent: at once when the link is idle, between two cycles while monitoring, after the
    // exchange in progress otherwise. nullopt when accepted.
    std::optional<RecusaForce> ForcaOperando(std::string_view operand, std::uint16_t value);
    std::optional<RecusaForce> RetiraForce(std::string_view operand);
    std::optional<RecusaForce> RetiraTodos();
    // The whole list at once (the command line): checked and sent like a change.
    std::optional<RecusaForce> defineLista(std::vector<TForce> next);
    // The checks of a list that do not need the link: its size, the compile and its places.
    std::optional<RecusaForce> verificaLista(const std::vector<TForce>& list,
                                             std::vector<PontoForce>& places) const;
    // The list again with places from the code just downloaded (nothing for an empty list).
    bool reenvia();

    // Between two monitoring cycles: starts the pending exchange in the pause; true when it
    // went out (monitoring then waits for hooks.resume).
    bool intercala();

    // A change is waiting to be sent / an exchange is in progress.
    bool pendente() const { return pending_; }
    bool enviando() const { return sending_; }
    // Frames of the current list and places.
    Bytes quadroForces() const { return QuadroForces(list_, map_); }
    Bytes quadroPontos() const { return QuadroPontosForce(places_); }
    // Exchanges completed (both answers in).
    int trocas() const { return exchanges_; }

private:
    class Exchange;
    std::optional<RecusaForce> linkRecusa() const;
    std::optional<RecusaForce> muda(std::vector<TForce> next);
    void envia();
    void terminou(bool complete, bool inserted);
    void avisa() const;

    const MemoryMap& map_;
    ControleLink* link_ = nullptr;
    std::vector<TForce> list_;
    std::vector<PontoForce> places_;
    bool pending_ = false;
    bool sending_ = false;
    int exchanges_ = 0;
};

// The workspace's forcing wired to its link, its compile and its monitoring (which draws the
// "f" of a forced operand and runs the exchange between two cycles).
void ligaForce(Workspace& ws);

// Pop-up commands: Forceopr0k asks the value through `prompts` ("Force de endereços"); a bad
// answer, a refusal or Cancel changes nothing (boxes through `prompts`). True when changed.
bool ForcaOperandoClick(Workspace& ws, Prompts& prompts, std::string_view operand);
bool RetiraForceClick(Workspace& ws, Prompts& prompts, std::string_view operand);
bool RetiraTodosClick(Workspace& ws, Prompts& prompts);
// The refusal's text in the workspace's language.
std::string textoRecusa(const Workspace& ws, const RecusaForce& why);

// At the end of every successful download: a non-empty list goes again, with places in the
// code just downloaded.
void resendForcesAfterDownload(Workspace& ws);

} // namespace velmora::comm

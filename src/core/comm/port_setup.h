#pragma once

// Which link the session talks through: a serial device, or the simulator's exchange folder.
// The rules of the port dialog (the port list and its choice, the inter-byte track bar, the
// service code) live here; the window supplies a PortPlace that builds and opens the real
// links. What program start does with the stored port is AbrePortaInicial's.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {
class Prompts;
struct Language;
} // namespace velmora

namespace velmora::comm {

// The longest port name kept (a device path).
inline constexpr std::size_t kPortNameCapacity = 100;

inline constexpr int kMsgChosenPortNotOpened = 459;

// The inter-byte counts of the track bar's five positions, shortest pause first.
inline constexpr std::array<std::int32_t, 5> kPacingCounts = {200000, 500000, 800000, 1100000,
                                                              1400000};

// The track bar position of an inter-byte count; any other count leaves `current`.
int posicaoTempo(std::int32_t count, int current);
// The count of a track bar position (clamped to 0 ... 4).
std::int32_t tempoDaPosicao(int position);

// Where the session's link comes from. The window's implementation builds the links.
class PortPlace {
public:
    virtual ~PortPlace() = default;
    // Puts the serial link on `device` in place and opens it; false when it cannot be opened
    // (the link stays in place, closed).
    virtual bool openDevice(const std::string& device) = 0;
    // Puts the exchange-folder link in place and opens it (simulator mode); false when the
    // folder cannot be used.
    virtual bool useSimulator() = 0;
    // Closes the link in place, if any.
    virtual void closePort() = 0;
};

// What the dialog left: whether `TbConectar` may connect, and whether simulator mode is on.
struct PortOutcome {
    bool connectEnabled = false;
    bool simulator = false;
    bool operator==(const PortOutcome&) const = default;
};

// OK of the port dialog with the entry `choice` (an item of the list or a typed path, blanks
// around it dropped): "SIMULADOR" switches simulator mode on; a device is opened (error 459 and
// the port closed when it cannot be). `porta`, the stored name, takes the choice (cut to its
// capacity) either way. An empty choice changes nothing and keeps `connectEnabled`.
PortOutcome aplicaPortaEscolhida(const std::string& choice, std::string& porta, bool connectEnabled,
                                 const Language& language, Prompts& prompts, PortPlace& place);

// The port list: "SIMULADOR", then the devices the system reports, in their order, each once.
std::vector<std::string> listaDePortas(const std::vector<std::string>& devices);

// The port dialog's service code: keys taken in upper case; "T" starts the text anew, any
// other key is appended. True on the key that completes "TROMBELAKIX".
class CodigoServicoPorta {
public:
    bool tecla(char key);
    const std::string& texto() const { return text_; }

private:
    std::string text_;
};

} // namespace velmora::comm

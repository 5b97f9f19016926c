/*
 * Implements the port dialog's rules. It maps the track bar to inter-byte counts and applies the
 * chosen port through the window's PortPlace. It also builds the port list with the simulator
 * first, and recognises the service code key by key.
 */
#include "core/comm/port_setup.h"

#include "core/comm/procedures.h"
#include "core/lang/language.h"
#include "core/seams/prompts.h"

#include <algorithm>
#include <cctype>

namespace velmora::comm {

namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

} // namespace

int posicaoTempo(std::int32_t count, int current) {
    const auto it = std::find(kPacingCounts.begin(), kPacingCounts.end(), count);
    // Example: count 800000 gives position 2; an unlisted count keeps current.
    return it == kPacingCounts.end() ? current : static_cast<int>(it - kPacingCounts.begin());
}

std::int32_t tempoDaPosicao(int position) {
    // Out-of-range positions are clamped, so -1 yields 200000 and 9 yields 1400000.
    return kPacingCounts[static_cast<std::size_t>(std::clamp(position, 0, 4))];
}

PortOutcome aplicaPortaEscolhida(const std::string& choice, std::string& porta, bool connectEnabled,
                                 const Language& language, Prompts& prompts, PortPlace& place) {
    // Trimmed before the cut, so surrounding blanks do not use up capacity.
    const std::string name = trimmed(choice).substr(0, kPortNameCapacity);
    PortOutcome out;
    if (name.empty()) {
        out.connectEnabled = connectEnabled;
        // Nothing is chosen: simulator mode is reported from the stored name and the connect state
        // kept.
        out.simulator = porta == kPortaSimulador;
        return out;
    }
    porta = name;
    if (name == kPortaSimulador) {
        // The serial link is closed before the exchange-folder link takes its place.
        place.closePort();
        out.simulator = true;
        out.connectEnabled = place.useSimulator();
        return out;
    }
    if (place.openDevice(name)) {
        out.connectEnabled = true;
        return out;
    }
    // On failure both flags stay false, so connect is disabled.
    prompts.error(language.text(kMsgChosenPortNotOpened));
    place.closePort();
    return out;
}

std::vector<std::string> listaDePortas(const std::vector<std::string>& devices) {
    std::vector<std::string> list{std::string(kPortaSimulador)};
    for (const std::string& d : devices) {
        // Empty names and duplicates are skipped, including one matching the simulator entry.
        if (!d.empty() && std::find(list.begin(), list.end(), d) == list.end()) {
            list.push_back(d);
        }
    }
    return list;
}

bool CodigoServicoPorta::tecla(char key) {
    static constexpr std::string_view kCodigo = "TROMBELAKIX";
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
    // Any 'T' restarts the text, so stray keys before it are discarded.
    if (c == kCodigo.front()) {
        text_ = "T";
    } else {
        text_ += c;
    }
    if (text_.size() > kCodigo.size()) {
        text_.erase(0, text_.size() - kCodigo.size()); // never equal again until the next T
    }
    return text_ == kCodigo;
}

} // namespace velmora::comm

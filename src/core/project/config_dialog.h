#pragma once

// The general-configuration dialog as a view of the configuration record: what its controls
// show for a record, and what OK makes of the controls. The dialog only copies these values
// into its widgets and back; the record stays the one place the download reads.

#include "core/project/config_geral.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::project {

// The list items; a code is its item's position + 1.
inline constexpr std::array<std::string_view, 2> kProtocolItems = {"Tarnet", "ModBus"};
inline constexpr std::array<std::string_view, 8> kSpeedItems = {
    "2.400", "4.800", "9.600", "14.400", "19.200", "38.400", "57.600", "115.200"};

inline constexpr std::size_t kAddressDigits = 2;

// What the dialog's controls hold. A list position of -1 is a list without a selection.
struct ConfigDialogControls {
    std::array<std::string, 3> senhas;            // MESenha1 ... MESenha3
    std::string enderecoRS232, enderecoRS485;     // MeEnd_RS232, MEEnd_RS485
    int protocoloRS232 = -1, protocoloRS485 = -1; // CBPROT_RS232, CBProt_RS485
    int baudRS232 = -1, baudRS485 = -1;           // CBBR_RS232, CBBR_RS485
    bool operator==(const ConfigDialogControls&) const = default;
};

// The values in the order OK compares them.
enum class ConfigValue {
    EnderecoRS232,
    EnderecoRS485,
    BaudRS232,
    BaudRS485,
    ProtocoloRS232,
    ProtocoloRS485,
    Senha1,
    Senha2,
    Senha3,
};

// An address as the edit shows it: two digits with a leading zero ("05").
std::string addressText(std::uint8_t address);
// The list position of a code among `count` items; -1 when the code is no item (0 before any
// project, a hand-written file).
int listPosition(std::uint8_t code, std::size_t count);

// What the controls show for `config` when the dialog opens.
ConfigDialogControls configDialogControls(const ConfigGeral& config);

// What an edit accepts while typing: an address takes at most two digits, a password at most
// four digits; both may be empty.
bool addressEditAccepted(std::string_view text);
bool passwordEditAccepted(std::string_view text);

struct ConfigDialogResult {
    ConfigGeral config;                     // the values OK stores
    std::optional<ConfigValue> firstChange; // the first value that differs; none: unchanged
};

// OK: the controls compared with `stored` in the order of ConfigValue, and the values to store.
// An empty or unreadable address edit and a list without a selection keep the stored value;
// passwords are stored as typed, cut to four characters. The partial-send setting is not the
// dialog's and stays.
ConfigDialogResult configDialogOk(const ConfigGeral& stored, const ConfigDialogControls& controls);

// OK applied to the project's record: the values stored, and the project marked modified when
// any of them changed. Returns whether it changed.
bool aplicaConfigGeral(ConfigGeral& stored, bool& modified, const ConfigDialogControls& controls);

} // namespace velmora::project

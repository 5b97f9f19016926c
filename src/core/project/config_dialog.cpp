/*
 * Maps the configuration record to the dialog's controls and back. An address becomes zero-padded
 * digit text and a code becomes a list position (code − 1). On OK, each control is read back, and
 * one that gives nothing falls back to the stored value; passwords are cut to their capacity. The
 * result names the first value, in ConfigValue order, that differs, and aplicaConfigGeral uses
 * only its presence to set the modified flag.
 */
#include "core/project/config_dialog.h"

#include "core/text/strings.h"

#include <algorithm>

namespace velmora::project {

namespace {

// Empty text passes too, so a caller that needs a value checks for emptiness itself.
bool digitsUpTo(std::string_view text, std::size_t most) {
    return text.size() <= most &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The address an edit gives: nothing when it is empty or not one or two digits.
std::optional<std::uint8_t> addressOf(std::string_view text) {
    // At most two digits, so the value is at most 99 and fits the byte: "07" gives 7.
    if (text.empty() || !digitsUpTo(text, kAddressDigits)) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : text) {
        value = value * 10 + (c - '0');
    }
    return static_cast<std::uint8_t>(value);
}

// The code a list gives: position + 1; nothing without a selection.
std::optional<std::uint8_t> codeOf(int position, std::size_t count) {
    // Position 2 among the 8 speed items gives code 3; -1 (no selection) or 8 gives nothing.
    if (position < 0 || static_cast<std::size_t>(position) >= count) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(position + 1);
}

} // namespace

// std::to_string receives the byte promoted to int, so 5 gives "5" and then "05"; 123 stays "123"
// and is not cut.
std::string addressText(std::uint8_t address) {
    std::string text = std::to_string(address);
    if (text.size() < kAddressDigits) {
        text.insert(0, kAddressDigits - text.size(), '0');
    }
    return text;
}

// Code 0 (a record before any project) or 9 among 8 speed items gives -1; code 3 gives position 2.
int listPosition(std::uint8_t code, std::size_t count) {
    return code >= 1 && code <= count ? code - 1 : -1;
}

ConfigDialogControls configDialogControls(const ConfigGeral& config) {
    ConfigDialogControls c;
    c.senhas = config.senhas;
    c.enderecoRS232 = addressText(config.enderecoRS232);
    c.enderecoRS485 = addressText(config.enderecoRS485);
    c.protocoloRS232 = listPosition(config.protocoloRS232, kProtocolItems.size());
    c.protocoloRS485 = listPosition(config.protocoloRS485, kProtocolItems.size());
    c.baudRS232 = listPosition(config.baudRS232, kSpeedItems.size());
    c.baudRS485 = listPosition(config.baudRS485, kSpeedItems.size());
    return c;
}

bool addressEditAccepted(std::string_view text) {
    return digitsUpTo(text, kAddressDigits);
}

bool passwordEditAccepted(std::string_view text) {
    return digitsUpTo(text, kPasswordCapacity);
}

ConfigDialogResult configDialogOk(const ConfigGeral& stored, const ConfigDialogControls& c) {
    ConfigDialogResult result;
    ConfigGeral& out = result.config;
    // Starting from the stored record keeps envioParcial and every field the controls do not hold.
    out = stored;
    out.enderecoRS232 = addressOf(c.enderecoRS232).value_or(stored.enderecoRS232);
    out.enderecoRS485 = addressOf(c.enderecoRS485).value_or(stored.enderecoRS485);
    out.baudRS232 = codeOf(c.baudRS232, kSpeedItems.size()).value_or(stored.baudRS232);
    out.baudRS485 = codeOf(c.baudRS485, kSpeedItems.size()).value_or(stored.baudRS485);
    out.protocoloRS232 =
        codeOf(c.protocoloRS232, kProtocolItems.size()).value_or(stored.protocoloRS232);
    out.protocoloRS485 =
        codeOf(c.protocoloRS485, kProtocolItems.size()).value_or(stored.protocoloRS485);
    for (std::size_t i = 0; i < out.senhas.size(); ++i) {
        // Passwords are only cut here; their digits are not checked at this point.
        out.senhas[i] = text::cut(c.senhas[i], kPasswordCapacity);
    }

    // The entries follow ConfigValue's order, so the first true one is the earliest change: when
    // both the RS485 speed and Senha2 change, firstChange is BaudRS485.
    const std::pair<ConfigValue, bool> changes[] = {
        {ConfigValue::EnderecoRS232, out.enderecoRS232 != stored.enderecoRS232},
        {ConfigValue::EnderecoRS485, out.enderecoRS485 != stored.enderecoRS485},
        {ConfigValue::BaudRS232, out.baudRS232 != stored.baudRS232},
        {ConfigValue::BaudRS485, out.baudRS485 != stored.baudRS485},
        {ConfigValue::ProtocoloRS232, out.protocoloRS232 != stored.protocoloRS232},
        {ConfigValue::ProtocoloRS485, out.protocoloRS485 != stored.protocoloRS485},
        {ConfigValue::Senha1, out.senhas[0] != stored.senhas[0]},
        {ConfigValue::Senha2, out.senhas[1] != stored.senhas[1]},
        {ConfigValue::Senha3, out.senhas[2] != stored.senhas[2]},
    };
    for (const auto& [value, changed] : changes) {
        if (changed) {
            result.firstChange = value;
            break;
        }
    }
    return result;
}

bool aplicaConfigGeral(ConfigGeral& stored, bool& modified, const ConfigDialogControls& controls) {
    ConfigDialogResult result = configDialogOk(stored, controls);
    stored = std::move(result.config);
    // The flag is only set, never cleared, so a change marked earlier stays marked.
    if (result.firstChange) {
        modified = true;
    }
    return result.firstChange.has_value();
}

} // namespace velmora::project

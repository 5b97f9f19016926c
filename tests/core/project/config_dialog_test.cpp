/*
 * Tests the round trip between the stored general configuration record and its dialog controls.
 * configDialogControls turns a record into what the dialog shows; configDialogOk and
 * aplicaConfigGeral take edited controls back into a record and report the first value that
 * changed, in a fixed order. Each list control holds a position counted from 0, while the record
 * stores that position plus one; a stored code that is no item shows as -1, and OK then keeps the
 * code as it was. Addresses show as two digits, and the edits accept only short runs of digits.
 */
#include "core/project/config_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velmora::project {
namespace {

// Every code of every list shows at its position and OK gives the same code back, on both
// channels.
struct ListCase {
    // Name used in failure messages and as the test's name, followed by pointers to the record's
    // byte and the control's position, so one test body serves all four lists.
    const char* name;
    std::uint8_t ConfigGeral::*code;
    int ConfigDialogControls::*position;
    std::size_t items;
};

// Parameterized over the protocol and speed lists of both channels, so every check below runs four
// times.
class ConfigDialogLists : public ::testing::TestWithParam<ListCase> {};

// For each position p, a record holding code p + 1 shows p, and choosing p in the dialog stores p
// + 1 and counts as a change; position 0 gives code 1, position 3 gives code 4.
TEST_P(ConfigDialogLists, CodeIsPositionPlusOneBothWays) {
    const ListCase& c = GetParam();
    for (std::size_t position = 0; position < c.items; ++position) {
        ConfigGeral stored = configGeralPadrao();
        stored.*c.code = static_cast<std::uint8_t>(position + 1);
        const ConfigDialogControls shown = configDialogControls(stored);
        EXPECT_EQ(shown.*c.position, static_cast<int>(position)) << c.name;

        // Choosing the position in the list stores position + 1.
        ConfigGeral other = configGeralPadrao();
        // The starting code must differ from position + 1, or OK would find nothing changed:
        // position 0 starts from 2 and every other position starts from 1.
        other.*c.code = position == 0 ? 2 : 1;
        ConfigDialogControls chosen = configDialogControls(other);
        chosen.*c.position = static_cast<int>(position);
        const ConfigDialogResult ok = configDialogOk(other, chosen);
        EXPECT_EQ(ok.config.*c.code, position + 1) << c.name;
        EXPECT_TRUE(ok.firstChange.has_value()) << c.name;
    }
}

// Code 0 and code items + 1 lie outside 1..items; each listed code must show -1, and OK with the
// list left at -1 hands the stored code back unchanged and reports no change.
TEST_P(ConfigDialogLists, CodeThatIsNoItemSelectsNothingAndOkKeepsIt) {
    const ListCase& c = GetParam();
    for (const std::uint8_t code :
         {std::uint8_t{0}, std::uint8_t{12}, static_cast<std::uint8_t>(c.items + 1)}) {
        ConfigGeral stored = configGeralPadrao();
        stored.*c.code = code;
        const ConfigDialogControls shown = configDialogControls(stored);
        EXPECT_EQ(shown.*c.position, -1) << c.name << " " << int(code);
        const ConfigDialogResult ok = configDialogOk(stored, shown);
        EXPECT_EQ(ok.config.*c.code, code) << c.name;
        EXPECT_FALSE(ok.firstChange.has_value()) << c.name;
    }
}

// The parameter's name becomes the instantiated test name, so a failure names the list and the
// channel.
INSTANTIATE_TEST_SUITE_P(
    BothChannels, ConfigDialogLists,
    ::testing::Values(ListCase{"protocolRS232", &ConfigGeral::protocoloRS232,
                               &ConfigDialogControls::protocoloRS232, kProtocolItems.size()},
                      ListCase{"protocolRS485", &ConfigGeral::protocoloRS485,
                               &ConfigDialogControls::protocoloRS485, kProtocolItems.size()},
                      ListCase{"speedRS232", &ConfigGeral::baudRS232,
                               &ConfigDialogControls::baudRS232, kSpeedItems.size()},
                      ListCase{"speedRS485", &ConfigGeral::baudRS485,
                               &ConfigDialogControls::baudRS485, kSpeedItems.size()}),
    [](const auto& info) { return std::string(info.param.name); });

// addressText pads to two digits (9 gives "09", 10 gives "10"), and the address control shows
// exactly that text.
TEST(ConfigDialog, AddressesShowTwoDigits) {
    struct Case {
        std::uint8_t address;
        const char* shown;
    };
    for (const Case& c :
         {Case{0, "00"}, Case{1, "01"}, Case{9, "09"}, Case{10, "10"}, Case{99, "99"}}) {
        EXPECT_EQ(addressText(c.address), c.shown);
        ConfigGeral stored = configGeralPadrao();
        stored.enderecoRS485 = c.address;
        EXPECT_EQ(configDialogControls(stored).enderecoRS485, c.shown);
    }
}

// The default record opens with "5182" in all three password edits, RS232 address "01", and list
// positions that index kProtocolItems and kSpeedItems to the default protocol and speed of each
// channel.
TEST(ConfigDialog, OpensWithTheRecordAndItsListItems) {
    const ConfigDialogControls shown = configDialogControls(configGeralPadrao());
    EXPECT_EQ(shown.senhas, (std::array<std::string, 3>{"5182", "5182", "5182"}));
    EXPECT_EQ(shown.enderecoRS232, "01");
    EXPECT_EQ(kProtocolItems[static_cast<std::size_t>(shown.protocoloRS232)], "Tarnet");
    EXPECT_EQ(kProtocolItems[static_cast<std::size_t>(shown.protocoloRS485)], "ModBus");
    EXPECT_EQ(kSpeedItems[static_cast<std::size_t>(shown.baudRS232)], "115.200");
    EXPECT_EQ(kSpeedItems[static_cast<std::size_t>(shown.baudRS485)], "19.200");
}

// OK compares in its own order and reports the first value that differs.
TEST(ConfigDialog, OkReportsTheFirstChangeInItsOrder) {
    // Each case edits controls built from the default record; first is the value OK must name, or
    // nullopt when nothing changed.
    struct Case {
        const char* name;
        void (*edit)(ConfigDialogControls&);
        std::optional<ConfigValue> first;
    };
    // The pairs fix the reporting order: RS485 protocol before password 2, RS485 speed before
    // RS232 protocol, RS485 address before RS232 speed. Typing "1" for a stored "01" is the same
    // number, so no change; an empty address and a list at -1 keep the stored values.
    const std::vector<Case> cases = {
        {"nothing", [](ConfigDialogControls&) {}, std::nullopt},
        {"password 3 only", [](ConfigDialogControls& c) { c.senhas[2] = "1234"; },
         ConfigValue::Senha3},
        {"password 1 emptied", [](ConfigDialogControls& c) { c.senhas[0].clear(); },
         ConfigValue::Senha1},
        {"protocol and password",
         [](ConfigDialogControls& c) {
             c.senhas[1] = "9";
             c.protocoloRS485 = 0;
         },
         ConfigValue::ProtocoloRS485},
        {"speed before protocol",
         [](ConfigDialogControls& c) {
             c.protocoloRS232 = 1;
             c.baudRS485 = 6;
         },
         ConfigValue::BaudRS485},
        {"address first",
         [](ConfigDialogControls& c) {
             c.baudRS232 = 0;
             c.enderecoRS485 = "7";
         },
         ConfigValue::EnderecoRS485},
        {"same address typed without its zero",
         [](ConfigDialogControls& c) { c.enderecoRS232 = "1"; }, std::nullopt},
        {"empty address edit", [](ConfigDialogControls& c) { c.enderecoRS232.clear(); },
         std::nullopt},
        {"list without selection", [](ConfigDialogControls& c) { c.baudRS232 = -1; }, std::nullopt},
    };
    // Both paths are checked on one edit: aplicaConfigGeral returns true and sets modified exactly
    // when configDialogOk finds a first change, and with no change the record stays equal to the
    // stored one.
    for (const Case& c : cases) {
        const ConfigGeral stored = configGeralPadrao();
        ConfigDialogControls controls = configDialogControls(stored);
        c.edit(controls);
        ConfigGeral record = stored;
        bool modified = false;
        const bool changed = aplicaConfigGeral(record, modified, controls);
        EXPECT_EQ(configDialogOk(stored, controls).firstChange, c.first) << c.name;
        EXPECT_EQ(changed, c.first.has_value()) << c.name;
        EXPECT_EQ(modified, c.first.has_value()) << c.name;
        if (!c.first) {
            EXPECT_EQ(record, stored) << c.name;
        }
    }
}

TEST(ConfigDialog, OkStoresEveryValue) {
    const ConfigGeral stored = configGeralPadrao();
    // Every control gets a value different from the default, so each field of the record must be
    // written.
    ConfigDialogControls c;
    c.senhas = {"1", "22", "123456"};
    c.enderecoRS232 = "42";
    c.enderecoRS485 = "07";
    c.protocoloRS232 = 1;
    c.protocoloRS485 = 0;
    c.baudRS232 = 0;
    c.baudRS485 = 6;
    ConfigGeral record = stored;
    // envioParcial is set before applying so the check at the end shows the dialog leaves it
    // alone.
    record.envioParcial = 2;
    bool modified = false;
    EXPECT_TRUE(aplicaConfigGeral(record, modified, c));
    EXPECT_TRUE(modified);
    // Addresses are read from their text ("07" stores 7), list positions are stored plus one
    // (position 6 stores 7), and "123456" is kept only as its first four characters, "1234".
    EXPECT_EQ(record.enderecoRS232, 42);
    EXPECT_EQ(record.enderecoRS485, 7);
    EXPECT_EQ(record.protocoloRS232, 2);
    EXPECT_EQ(record.protocoloRS485, 1);
    EXPECT_EQ(record.baudRS232, 1);
    EXPECT_EQ(record.baudRS485, 7);
    EXPECT_EQ(record.senhas, (std::array<std::string, 3>{"1", "22", "1234"}));
    EXPECT_EQ(record.envioParcial, 2); // not the dialog's

    // RS485 speed "57.600" is saved as code 7.
    const auto lines = LinhasConfigGeral({"LD", "ZT640", record});
    EXPECT_NE(std::find(lines.begin(), lines.end(), "BAUDRATE_RS485 = 7"), lines.end());
}

// An address edit takes at most two digits and a password edit at most four; both accept the empty
// text, and neither accepts letters, spaces or a sign.
TEST(ConfigDialog, EditsTakeDigitsOnly) {
    struct Case {
        const char* text;
        bool address, password;
    };
    for (const Case& c :
         {Case{"", true, true}, Case{"5", true, true}, Case{"99", true, true},
          Case{"100", false, true}, Case{"1234", false, true}, Case{"12345", false, false},
          Case{"1a", false, false}, Case{" 1", false, false}, Case{"-1", false, false}}) {
        EXPECT_EQ(addressEditAccepted(c.text), c.address) << c.text;
        EXPECT_EQ(passwordEditAccepted(c.text), c.password) << c.text;
    }
}

// An empty address is accepted while typing, but at OK any text that is not one or two digits,
// empty included, keeps the stored address and reports no change.
TEST(ConfigDialog, AnAddressEditThatIsNotTwoDigitsKeepsTheStoredAddress) {
    const ConfigGeral stored = configGeralPadrao();
    for (const char* typed : {"", "123", "x", "1 "}) {
        ConfigDialogControls c = configDialogControls(stored);
        c.enderecoRS485 = typed;
        const ConfigDialogResult ok = configDialogOk(stored, c);
        EXPECT_EQ(ok.config.enderecoRS485, stored.enderecoRS485) << typed;
        EXPECT_FALSE(ok.firstChange) << typed;
    }
}

} // namespace
} // namespace velmora::project

// The port dialog's rules: what OK does with the chosen entry, the track bar's counts and the
// service code.
#include "core/comm/port_setup.h"

#include "core/lang/language.h"
#include "core/lang/language_file.h"

#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace velmora::comm {
namespace {

using test::ScriptedPrompts;

// Records what was asked of the place; devices in `working` open.
class FakePlace final : public PortPlace {
public:
    bool openDevice(const std::string& device) override {
        calls.push_back("open " + device);
        open = working.count(device) != 0;
        return open;
    }
    bool useSimulator() override {
        calls.push_back("simulator");
        open = simulatorWorks;
        return simulatorWorks;
    }
    void closePort() override {
        calls.push_back("close");
        open = false;
    }
    std::set<std::string> working;
    bool simulatorWorks = true;
    bool open = false;
    std::vector<std::string> calls;
};

Language shippedLanguage() {
    Language l;
    EXPECT_TRUE(
        CarregaIdiomas(std::filesystem::path(VELMORA_DATA_DIR) / "ConfigIdiomas.txt", l.table).ok);
    return l;
}

TEST(PortSetup, OkOpensTheChosenPortOrSwitchesTheSimulatorOn) {
    const Language lang = shippedLanguage();
    struct Case {
        std::string choice;
        std::string stored; // before
        bool connectBefore;
        PortOutcome outcome;
        std::string storedAfter;
        std::vector<std::string> calls;
        std::vector<std::string> boxes;
    };
    const std::string longPath = "/dev/" + std::string(200, 'x');
    const Case cases[] = {
        {"SIMULADOR", "/dev/ttyS0", false, {true, true}, "SIMULADOR", {"close", "simulator"}, {}},
        {"/dev/pts/7", "SIMULADOR", false, {true, false}, "/dev/pts/7", {"open /dev/pts/7"}, {}},
        // Typed with blanks around it.
        {"  /dev/pts/7\t", "", false, {true, false}, "/dev/pts/7", {"open /dev/pts/7"}, {}},
        // A port that does not open: error 459, the port closed, nothing to connect through.
        {"/dev/nothing",
         "/dev/ttyS0",
         true,
         {false, false},
         "/dev/nothing",
         {"open /dev/nothing", "close"},
         {lang.text(kMsgChosenPortNotOpened)}},
        // Nothing chosen: nothing changes.
        {"   ", "/dev/ttyS0", true, {true, false}, "/dev/ttyS0", {}, {}},
        {"", "SIMULADOR", true, {true, true}, "SIMULADOR", {}, {}},
        // A name longer than the setting holds is cut to it.
        {longPath,
         "",
         false,
         {false, false},
         longPath.substr(0, kPortNameCapacity),
         {"open " + longPath.substr(0, kPortNameCapacity), "close"},
         {lang.text(kMsgChosenPortNotOpened)}},
    };
    for (const Case& c : cases) {
        FakePlace place;
        place.working = {"/dev/pts/7"};
        ScriptedPrompts prompts;
        std::string stored = c.stored;
        EXPECT_EQ(aplicaPortaEscolhida(c.choice, stored, c.connectBefore, lang, prompts, place),
                  c.outcome)
            << c.choice;
        EXPECT_EQ(stored, c.storedAfter) << c.choice;
        EXPECT_EQ(place.calls, c.calls) << c.choice;
        EXPECT_EQ(prompts.texts(), c.boxes) << c.choice;
        for (const auto& shown : prompts.shown) {
            EXPECT_EQ(shown.kind, Prompts::Kind::Error);
        }
    }
}

TEST(PortSetup, TheTrackBarAndTheCountsMapBothWays) {
    for (int p = 0; p < 5; ++p) {
        EXPECT_EQ(posicaoTempo(tempoDaPosicao(p), -1), p);
    }
    EXPECT_EQ(tempoDaPosicao(0), 200000);
    EXPECT_EQ(tempoDaPosicao(2), 800000);
    EXPECT_EQ(tempoDaPosicao(4), 1400000);
    EXPECT_EQ(tempoDaPosicao(9), 1400000);
    EXPECT_EQ(tempoDaPosicao(-3), 200000);
    // Another count leaves the position as it was.
    EXPECT_EQ(posicaoTempo(0, 3), 3);
    EXPECT_EQ(posicaoTempo(500001, 2), 2);
    EXPECT_EQ(posicaoTempo(1100000, 0), 3);
}

TEST(PortSetup, ThePortListStartsWithTheSimulatorAndHoldsEachDeviceOnce) {
    EXPECT_EQ(listaDePortas({}), (std::vector<std::string>{"SIMULADOR"}));
    EXPECT_EQ(listaDePortas({"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyS0", "", "SIMULADOR"}),
              (std::vector<std::string>{"SIMULADOR", "/dev/ttyS0", "/dev/ttyUSB0"}));
}

TEST(PortSetup, TheServiceCodeStartsAgainAtEveryT) {
    struct Case {
        std::string keys;
        int completedAt; // index of the key that completes the code, -1 for none
    };
    const Case cases[] = {
        {"trombelakix", 10},
        {"TROMBELAKIX", 10},
        {"xxTROMBELAKIX", 12},
        {"TROMTROMBELAKIX", 14}, // a T starts it anew
        {"TROMBELAKIXT", 10},    // the T after it starts anew
        {"TROMBELAKI", -1},      //
        {"ROMBELAKIX", -1},      // no T, never
        {"TROMBELAKIXX", 10},    // an extra key: only the completing key counts
        {"TROMBE LAKIX", -1},    // a blank is a key too
        {std::string(500, 'q') + "TROMBELAKIX", 510},
    };
    for (const Case& c : cases) {
        CodigoServicoPorta code;
        int completed = -1;
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            if (code.tecla(c.keys[i]) && completed < 0) {
                completed = static_cast<int>(i);
            }
        }
        EXPECT_EQ(completed, c.completedAt) << c.keys;
    }
}

} // namespace
} // namespace velmora::comm

// velmora-cli timers, counters and presets on the example project and a fixture with a symbol,
// every kind, a cell without field 4, the partial-send setting 2 and an up-down counter.
#include "run_cli.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace velmora::cli {
namespace {

namespace fs = std::filesystem;

const std::string kExample = std::string(VELMORA_DATA_DIR) + "/examples/temporizadores.vlp";
// kFixture is the fixture the header describes, kNoTimers is an example with no timers or
// counters, and kRefused is a project the commands refuse.
const std::string kFixture = std::string(VELMORA_CLI_TEST_DIR) + "/timers_example.vlp";
const std::string kNoTimers = std::string(VELMORA_DATA_DIR) + "/examples/tabelas.vlp";
const std::string kRefused = std::string(VELMORA_CLI_TEST_DIR) + "/check_errors.vlp";

// command and file make up the whole argument list; status and out must match exactly, and stderr
// must be empty.
struct Case {
    const char* command;
    std::string file;
    int status;
    std::string out;
};

TEST(TimerCommands, ExactOutput) {
    // A fixed folder name under temp; EXPECT failures do not return early, so the remove_all at
    // the end still runs.
    const fs::path home = fs::temp_directory_path() / "velmora-timers-cli";
    fs::create_directories(home);
    // Timer lines hold the number, the symbol (or %Tn), the kind, the preset, the time base and a
    // flag. presets turns each timer into TIMERP(n,preset) and TIMERB(n,base): the example pairs
    // 0.1s with base 1 and 1s with base 0. Projects with nothing in them print nothing and still
    // exit 0.
    const std::vector<Case> cases = {
        {"timers", kExample, 0, "1\t%T1\tTON\t50\t0.1s\tSIM\n2\t%T2\tTOFF\t20\t1s\tSIM\n"},
        {"timers", kFixture, 0,
         "1\tPARTIDA_ATRASO\tTON\t50\t0.1s\tN\xC3\x83O\n5\t%T5\tTP\t100\t0.001s\tN\xC3\x83O\n"},
        {"timers", kNoTimers, 0, ""},
        {"counters", kExample, 0, "1\tContador UP\t10\n"},
        {"counters", kFixture, 0, "1\tContador UP\t10\n"},
        {"counters", kNoTimers, 0, ""},
        {"presets", kExample, 0,
         "TIMERP(1,50)\nTIMERB(1,1)\nTIMERP(2,20)\nTIMERB(2,0)\nCOUNTERP(1,10)\n"},
        // Setting 2 and no row marked "SIM": no timer line.
        {"presets", kFixture, 0, "COUNTERP(1,10)\n"},
        {"presets", kNoTimers, 0, ""},
    };
    for (const auto& c : cases) {
        const auto r = test::run(test::withShippedData({c.command, c.file}, home));
        EXPECT_EQ(r.status, c.status) << c.command << " " << c.file << "\n" << r.err;
        EXPECT_EQ(r.out, c.out) << c.command << " " << c.file;
        EXPECT_EQ(r.err, "") << c.command << " " << c.file;
    }
    fs::remove_all(home);
}

TEST(TimerCommands, RefusalsAndUsage) {
    const fs::path home = fs::temp_directory_path() / "velmora-timers-cli-refused";
    fs::create_directories(home);
    // A project the commands refuse gives exit 1 and a message.
    const auto refused = test::run(test::withShippedData({"presets", kRefused}, home));
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err, "");
    // For each command, a missing file argument gives the exact usage line with exit 2, and a
    // missing file gives exit 2 with an empty stdout.
    for (const char* command : {"timers", "counters", "presets"}) {
        const auto usage = test::run(test::withShippedData({command}, home));
        EXPECT_EQ(usage.status, 2) << command;
        EXPECT_EQ(usage.err, std::string("usage: velmora-cli ") + command + " FILE.vlp\n");
        const auto missing =
            test::run(test::withShippedData({command, (home / "none.vlp").string()}, home));
        EXPECT_EQ(missing.status, 2) << command;
        EXPECT_EQ(missing.out, "") << command;
    }
    fs::remove_all(home);
}

} // namespace
} // namespace velmora::cli

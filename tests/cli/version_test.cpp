// velmora-cli --version: the version the build declares once, before any command is read.
#include "run_cli.h"
#include "velmora/version.h"

#include <gtest/gtest.h>

#include <regex>

namespace velmora::cli {
namespace {

using test::run;

struct VersionCase {
    std::vector<std::string> args;
};

// Each case is a list of arguments that must print the version and nothing else.
class CliVersion : public ::testing::TestWithParam<VersionCase> {};

TEST_P(CliVersion, PrintsTheProgramAndItsVersion) {
    const auto r = run(GetParam().args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, std::string("velmora-cli ") + kVersion + "\n");
    EXPECT_EQ(r.err, "");
}

// --version alone; after a --home that does not exist; and ahead of a command, where only the
// version is printed and the command does not run.
INSTANTIATE_TEST_SUITE_P(Forms, CliVersion,
                         ::testing::Values(VersionCase{{"--version"}},
                                           VersionCase{{"--home", "/nonexistent", "--version"}},
                                           VersionCase{{"--version", "address", "%I0.0"}}));

TEST(CliVersion, IsTheMajorAndTwoDigitMinorTheWindowShows) {
    // The version must be digits, a dot and exactly two digits, such as 1.05.
    EXPECT_TRUE(std::regex_match(kVersion, std::regex(R"(\d+\.\d\d)"))) << kVersion;
}

TEST(CliVersion, AfterACommandItIsThatCommandsArgument) {
    // "address --version" asks the address of "--version", not the version.
    const auto r = run({"address", "--version"});
    // This only checks that the version line is not printed; the exit status is left unchecked.
    EXPECT_NE(r.out, std::string("velmora-cli ") + kVersion + "\n");
}

TEST(CliVersion, HelpNamesIt) {
    // --help exits 0 and names the --version option.
    const auto r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--version"), std::string::npos);
}

} // namespace
} // namespace velmora::cli

// velmora-cli rebuild: what an upload reads back, drawn again as ladder. The code of a project
// piped through decode and rebuild gives a program that compiles to the same expressions.
#include "cli/cli.h"
#include "run_cli.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace velmora::cli {
namespace {

namespace fs = std::filesystem;

// A start-up folder of its own (no language chosen: Portuguese), removed afterwards.
struct Home : velmora::test::TempFolder {
    Home() : TempFolder("velmora-rebuild") {}
};

// Appends the shipped memory map, the language table and this Home as the start-up folder, so
// every command in these tests reads the same data.
std::vector<std::string> withCommon(std::vector<std::string> args, const Home& home) {
    return test::withShippedData(std::move(args), home.path());
}

// Reads the file as raw bytes, keeping any \r\n exactly as written, because the golden comparisons
// below are byte for byte; a file that cannot be opened gives an empty string, so the comparison
// fails.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The example project shared by the golden, round-trip and direct-input tests.
const std::string kExample = std::string(VELMORA_CLI_TEST_DIR) + "/compile_example.vlp";

// code | decode - : the expression lines an upload reads back.
std::string uploaded(const std::string& project, const Home& home) {
    // The status checks are EXPECT, not ASSERT, so a failing code or decode still returns its
    // output and the calling test also reports its own mismatch, with stderr attached.
    const test::Run code = test::run(withCommon({"code", project}, home));
    EXPECT_EQ(code.status, 0) << code.err;
    const test::Run decode = test::runWithInput(withCommon({"decode", "-"}, home), code.out);
    EXPECT_EQ(decode.status, 0) << decode.err;
    return decode.out;
}

// The program lines without the name lines ("00198" + name).
std::vector<std::string> withoutName(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        // These lines are dropped so that two rebuilds whose programs differ only in their name
        // lines still compare equal.
        if (!l.starts_with("00198")) {
            out.push_back(l);
        }
    }
    return out;
}

fs::path presets(const Home& home) {
    const fs::path file = home.path() / "presets.txt";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the path goes to --presets; each call rewrites the same three lines.
    std::ofstream(file) << "TIMERP(1,50)\nTIMERB(1,1)\nCOUNTERP(2,10)\n";
    return file;
}

// Stderr must be empty too, since rebuild reports there every line it could not draw.
TEST(Rebuild, CodeDecodeRebuildGolden) {
    const Home home;
    const test::Run r =
        test::runWithInput(withCommon({"rebuild", "-", "--presets", presets(home).string()}, home),
                           uploaded(kExample, home));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, readText(fs::path(VELMORA_CLI_TEST_DIR) / "rebuild_example.golden"));
}

// Parameterised by the path of the project to round-trip.
class RebuildRoundTrip : public ::testing::TestWithParam<std::string> {};

// The project --out writes compiles to the expressions of the project the code came from.
TEST_P(RebuildRoundTrip, WrittenProjectCompilesToTheSameExpressions) {
    const Home home;
    const fs::path out = home.path() / "Rebuilt.vlp";
    const test::Run r = test::runWithInput(
        withCommon({"rebuild", "-", "--presets", presets(home).string(), "--out", out.string()},
                   home),
        uploaded(GetParam(), home));
    EXPECT_EQ(r.status, 0) << r.err;
    // The status of the run on the source is not checked; its output is only compared with the
    // rebuilt project's.
    const test::Run before = test::run(withCommon({"expressions", GetParam()}, home));
    const test::Run after = test::run(withCommon({"expressions", out.string()}, home));
    EXPECT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(after.out, before.out);
    // Rebuilding the rebuilt program's code gives it back, cell for cell.
    const test::Run again =
        test::runWithInput(withCommon({"rebuild", "-", "--presets", presets(home).string()}, home),
                           uploaded(out.string(), home));
    EXPECT_EQ(again.status, 0) << again.err;
    // The next check keeps two empty outputs from passing as equal.
    EXPECT_EQ(withoutName(again.out), withoutName(r.out));
    EXPECT_FALSE(withoutName(r.out).empty());
}

// Both projects go through the whole round trip: the CLI test example and the shipped tabelas.vlp.
INSTANTIATE_TEST_SUITE_P(Projects, RebuildRoundTrip,
                         ::testing::Values(kExample, std::string(VELMORA_DATA_DIR) +
                                                         "/examples/tabelas.vlp"));

// Here rebuild gets the raw output of code on standard input, with no "-" and no decode step, and
// must still give the same golden as the decoded path.
TEST(Rebuild, CodeOutputIsReadFromItsFirstField) {
    const Home home;
    const test::Run code = test::run(withCommon({"code", kExample}, home));
    // ASSERT stops the test here, so an empty code output never reaches rebuild.
    ASSERT_EQ(code.status, 0);
    const test::Run direct = test::runWithInput(
        withCommon({"rebuild", "--presets", presets(home).string()}, home), code.out);
    EXPECT_EQ(direct.status, 0) << direct.err;
    EXPECT_EQ(direct.out, readText(fs::path(VELMORA_CLI_TEST_DIR) / "rebuild_example.golden"));
}

TEST(Rebuild, LinesNotDrawnGoToStderrAndExitOne) {
    const Home home;
    const test::Run r = test::runWithInput(
        withCommon({"rebuild", "-"}, home),
        "CALL(2)\n\nAND(%I0.0,%I0.1,%Q0.0)\nAND(B7,1,%Q0.1)\nTIMERON(%I0.0,4,%Q0.2)\n");
    EXPECT_EQ(r.status, 1);
    std::vector<std::string> err;
    std::istringstream in(r.err);
    for (std::string l; std::getline(in, l);) {
        err.push_back(l);
    }
    ASSERT_EQ(err.size(), 3U) << r.err;
    // rfind(prefix, 0) == 0 is a starts-with test; the rest of each message is left free, except
    // that the B7 message must name B7.
    EXPECT_EQ(err[0].rfind("line 1: CALL(2): ", 0), 0U) << err[0];
    EXPECT_EQ(err[1].rfind("line 4: AND(B7,1,%Q0.1): ", 0), 0U) << err[1];
    EXPECT_NE(err[1].find("B7"), std::string::npos);
    // A timer the lines do not configure is drawn with placeholders and named.
    EXPECT_EQ(err[2].rfind("line 5: TIMERON(%I0.0,4,%Q0.2): ", 0), 0U) << err[2];
    EXPECT_NE(r.out.find("0010019BOB1001010#%Q0.0"), std::string::npos);
    EXPECT_NE(r.out.find("0020003TON1001010#%T4# #1#1"), std::string::npos);
}

TEST(Rebuild, OutNeverReplacesAFileUnlessAsked) {
    const Home home;
    const fs::path out = home.path() / "Kept.vlp";
    std::ofstream(out) << "not a project";
    const test::Run refused = test::runWithInput(
        withCommon({"rebuild", "--out", out.string()}, home), "AND(%I0.0,%I0.1,%Q0.0)\n");
    // Without --overwrite, an existing --out file is refused with exit 2, nothing printed, and the
    // file left byte for byte as it was.
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(readText(out), "not a project");
    const test::Run replaced =
        test::runWithInput(withCommon({"rebuild", "--out", out.string(), "--overwrite"}, home),
                           "AND(%I0.0,%I0.1,%Q0.0)\n");
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    const test::Run expressions = test::run(withCommon({"expressions", out.string()}, home));
    EXPECT_EQ(expressions.status, 0) << expressions.err;
    // The written project holds exactly the single input line, followed by EP.
    EXPECT_EQ(expressions.out, "AND(%I0.0,%I0.1,%Q0.0)\nEP\n");
}

} // namespace
} // namespace velmora::cli

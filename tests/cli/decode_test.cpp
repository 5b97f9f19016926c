// velmora-cli decode: code lines back into expression lines. What `code` prints, piped into
// `decode -`, is what `expressions` prints; bad lines are refused one by one.
#include "cli/cli.h"
#include "run_cli.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace velmora::cli {
namespace {

namespace fs = std::filesystem;

// A start-up folder of its own (no language chosen: Portuguese), removed afterwards.
struct Home : velmora::test::TempFolder {
    // The prefix passed to TempFolder names the temporary folder.
    Home() : TempFolder("velmora-decode") {}
};

// Adds the shipped data files and this home folder as options, so no test reads a user's settings.
std::vector<std::string> withCommon(std::vector<std::string> args, const Home& home) {
    return test::withShippedData(std::move(args), home.path());
}

// Splits on newlines with getline; a trailing newline does not add an empty last element, so the
// result compares directly with a list of expected lines.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        out.push_back(l);
    }
    return out;
}

class DecodePipe : public ::testing::TestWithParam<std::string> {};

// Three runs on the same project: code, then expressions, then decode of code's own output fed as
// standard input through "-". decode must pass over the size and checksum lines and rebuild each
// expression from the byte column alone to equal the expressions output.
TEST_P(DecodePipe, CodeThroughDecodeIsTheExpressions) {
    const Home home;
    const test::Run code = test::run(withCommon({"code", GetParam()}, home));
    ASSERT_EQ(code.status, 0) << code.err;
    const test::Run expressions = test::run(withCommon({"expressions", GetParam()}, home));
    ASSERT_EQ(expressions.status, 0) << expressions.err;
    ASSERT_FALSE(expressions.out.empty());
    const test::Run decode = test::runWithInput(withCommon({"decode", "-"}, home), code.out);
    EXPECT_EQ(decode.status, 0) << decode.err;
    EXPECT_EQ(decode.err, "");
    EXPECT_EQ(decode.out, expressions.out);
}

INSTANTIATE_TEST_SUITE_P(
    Projects, DecodePipe,
    ::testing::Values(std::string(VELMORA_DATA_DIR) + "/examples/temporizadores.vlp",
                      std::string(VELMORA_DATA_DIR) + "/examples/tabelas.vlp",
                      std::string(VELMORA_DATA_DIR) + "/examples/maquina.vlp",
                      std::string(VELMORA_DATA_DIR) + "/examples/ihm.vlp",
                      std::string(VELMORA_CLI_TEST_DIR) + "/compile_example.vlp"));

// Round trip through encode with a negative long constant, a jump target, a PID with fifteen
// operands and two end marks; decoding must give back each source line exactly.
TEST(Decode, EncodeOutputAndBarePairs) {
    const Home home;
    const std::vector<std::string> source = {"MAIOR_L(%ML1,-70001,B2)", "JUMP(%C1.Q,11804)",
                                             "PID(%IA0,%QA1,2,1,2,3,4,5,6,%M1,8,9,%M2,10,11)",
                                             "EO(1)", "EP"};
    std::vector<std::string> args = {"encode"};
    args.insert(args.end(), source.begin(), source.end());
    const test::Run encode = test::run(withCommon(args, home));
    ASSERT_EQ(encode.status, 0) << encode.err;
    // With no file argument, decode also reads standard input.
    const test::Run decode = test::runWithInput(withCommon({"decode"}, home), encode.out);
    EXPECT_EQ(decode.status, 0) << decode.err;
    EXPECT_EQ(lines(decode.out), source);
    // Pairs may stand with or without blanks between them, in either letter case.
    const test::Run bare =
        test::runWithInput(withCommon({"decode", "-"}, home), "0200b001  b1011000\r\n\n  ff00\n");
    EXPECT_EQ(bare.status, 0) << bare.err;
    EXPECT_EQ(bare.out, "AND(%I0.0,%I0.1,B0)\nEP\n");
}

// A bad line is reported on stderr with its input line number and does not stop the lines after
// it; good lines are still decoded, and any refusal makes the status 1.
TEST(Decode, BadLinesAreRefusedOneByOne) {
    const Home home;
    const fs::path file = home.path() / "bad.txt";
    // The temporary ofstream is flushed and closed at the end of this full expression, before
    // decode reads the file.
    std::ofstream(file, std::ios::binary) << "FF 00\n"                   // 1 good
                                          << "0G 00\n"                   // 2 not hex
                                          << "02 00 1\n"                 // 3 odd digits
                                          << "02 00 10 00\n"             // 4 short
                                          << "C8 00\n"                   // 5 unknown opcode
                                          << "02 00 10 00 00 30 10 00\n" // 6 no operand
                                          << "\n"                        // 7 skipped
                                          << "size 9\n"                  // 8 skipped
                                          << "EP\tFE 00\t1\n";           // 9 good
    const test::Run r = test::run(withCommon({"decode", file.string()}, home));
    EXPECT_EQ(r.status, 1);
    // The ninth input line reads EP but carries FE 00, and it decodes to ESR, which shows that
    // only the byte column counts.
    EXPECT_EQ(r.out, "EP\nESR\n");
    const std::string notHex = "A linha n\xC3\xA3o \xC3\xA9 uma sequ\xC3\xAAncia de bytes em pares "
                               "hexadecimais.";
    // The odd digit count of the third input line gets the same not-hex message as the second. The
    // empty seventh line and the size line produce nothing at all.
    EXPECT_EQ(lines(r.err),
              (std::vector<std::string>{
                  "line 2: " + notHex,
                  "line 3: " + notHex,
                  "line 4: C\xC3\xB3"
                  "digo de opera\xC3\xA7\xC3\xA3o 2: 4 bytes recebidos, "
                  "esperados 8.",
                  "line 5: O c\xC3\xB3"
                  "digo de opera\xC3\xA7\xC3\xA3o 200 n\xC3\xA3o \xC3\xA9 "
                  "de nenhuma instru\xC3\xA7\xC3\xA3o.",
                  "line 6: O endere\xC3\xA7o 3000 no byte 4 n\xC3\xA3o \xC3\xA9 de nenhum "
                  "operando.",
              }));
}

// Two file arguments, an unreadable file and an unreadable memory map each exit with 2. With no
// map, even the good FF 00 line prints nothing.
TEST(Decode, UsageAndFileErrors) {
    const Home home;
    EXPECT_EQ(test::run(withCommon({"decode", "a", "b"}, home)).status, 2);
    const test::Run missing =
        test::run(withCommon({"decode", (home.path() / "none.txt").string()}, home));
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos);
    // Built by hand instead of through withCommon, so that --map points at a file that does not
    // exist.
    const test::Run noMap =
        test::runWithInput({"decode", "-", "--map", (home.path() / "none.map").string(), "--home",
                            home.path().string()},
                           "FF 00\n");
    EXPECT_EQ(noMap.status, 2);
    EXPECT_EQ(noMap.out, "");
}

} // namespace
} // namespace velmora::cli

/*
 * Runs the command-line tool's copy-block and paste-block commands on a small three-logic project
 * and checks their printed text, written files and exit statuses. Each test gets its own temporary
 * folder, which SetUp creates and fills with the project and TearDown removes. One test checks
 * that pasting the text copy-block prints gives the same program as copy-block with --insert, by
 * comparing the dump of both results. A parameterised suite feeds bad requests that must print an
 * error, exit with the given status and leave no output file.
 */
#include "cli/cli.h"
#include "run_cli.h"

#include "core/text/atomic_file.h"
#include "core/text/line_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace velmora::cli {
namespace {

namespace fs = std::filesystem;

using test::run;

// Three logics: logic 2 titled "Partida" with an accented comment and a jump to logic 3.
const std::vector<std::string> kProject = {"#",
                                           "#CONFIGGERAL",
                                           "TIPO = LD",
                                           "MODELO = ZT640",
                                           "#",
                                           "#LADDER",
                                           "0010001CNA1001010#%I0.0",
                                           "00199Primeira",
                                           "0020001CNA1001010#%I0.1",
                                           "0020105JMP1001000#3",
                                           "0020107JMP2001000",
                                           "00299Partida",
                                           "00297Fun\xE7\xE3o",
                                           "0030019BOB1001000#%Q0.0",
                                           "00399",
                                           "00198P",
                                           "00198P",
                                           "#"};

// The clipboard text of logics 2 ... 3, as UTF-8.
const char* const kExpected = "0010001CNA1001010#%I0.1\r\n"
                              "0010105JMP1001000#3\r\n"
                              "0010107JMP2001000\r\n"
                              "00199Partida\r\n"
                              "00197Fun\xC3\xA7\xC3\xA3o\r\n"
                              "0020019BOB1001000#%Q0.0\r\n"
                              "00299\r\n"
                              "00399\r\n"
                              "00198\r\n"
                              "00198\r\n";

class BlockCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the trailing XXXXXX in place, so the pattern string itself becomes the
        // folder's name; a null result stops the test before anything is written.
        std::string pattern = (fs::temp_directory_path() / "velmora-blockcli-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        project = (dir / "p.vlp").string();
        ASSERT_TRUE(text::writeFileAtomic(project, text::joinCrLf(kProject)));
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    std::string project;
};

TEST_F(BlockCommands, CopyBlockPrintsTheClipboardText) {
    // Logics 2 and 3 come out renumbered from 1, so 002 becomes 001 and 003 becomes 002, and the
    // comment's single-byte accented letters come out as two-byte UTF-8 sequences.
    const test::Run r = run({"copy-block", project, "2", "3"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, kExpected);
}

TEST_F(BlockCommands, PasteOfThatTextEqualsTheCopyIntoTheProgram) {
    const auto text = dir / "clip.txt";
    // The clipboard file is taken from a live copy-block run rather than from kExpected, so the
    // round trip follows whatever copy-block prints.
    ASSERT_TRUE(text::writeFileAtomic(text, run({"copy-block", project, "2", "3"}).out));
    const auto pasted = (dir / "pasted.vlp").string();
    const auto copied = (dir / "copied.vlp").string();
    test::Run r = run({"paste-block", project, "1", text.string(), "--out", pasted, "--plain"});
    ASSERT_EQ(r.status, 0) << r.err;
    r = run({"copy-block", project, "2", "3", "--insert", "1", "--out", copied});
    ASSERT_EQ(r.status, 0) << r.err;
    // The dumps are compared, not the file bytes, so both programs are read back the same way
    // before comparing.
    const test::Run a = run({"dump", pasted});
    const test::Run b = run({"dump", copied});
    EXPECT_EQ(a.out, b.out);
    // The copies come first; the copied jump points at old logic 3, now logic 5.
    EXPECT_NE(a.out.find("0010105JMP1001000#5\r\n"), std::string::npos);
    // Old logic 2 moves to 4 after two logics go in at position 1, and its own jump is renumbered
    // the same way.
    EXPECT_NE(a.out.find("0040105JMP1001000#5\r\n"), std::string::npos);
    // Inserting at 1 puts the copies before the old first logic, which moves from 1 to 3.
    EXPECT_NE(a.out.find("00399Primeira\r\n"), std::string::npos);
}

// The expected status is 1 for a refused range, position or content and 2 for a missing --out or
// an unreadable project, as the cases below show.
struct RefusalCase {
    const char* name;
    std::vector<std::string> args; // after the project; "OUT" is replaced by the output path
    int status;
};

// Failure messages name the case.
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}
// Inheriting the fixture gives each case its own folder and a freshly written project.
class BlockRefusals : public BlockCommands, public ::testing::WithParamInterface<RefusalCase> {};
TEST_P(BlockRefusals, WriteNothing) {
    const auto& c = GetParam();
    const auto out = (dir / "out.vlp").string();
    const auto clip = (dir / "clip.txt").string();
    // The clip file is written for every case, even those that never name CLIP; its text holds no
    // logic line.
    ASSERT_TRUE(text::writeFileAtomic(clip, std::string("nothing here")));
    std::vector<std::string> args;
    // Each argument is copied by value, so replacing a placeholder leaves the case's own list
    // unchanged for later runs.
    for (std::string a : c.args) {
        if (a == "OUT") {
            a = out;
        } else if (a == "CLIP") {
            a = clip;
        } else if (a == "PROJECT") {
            a = project;
        }
        args.push_back(a);
    }
    const test::Run r = run(args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_FALSE(r.err.empty());
    // No output file may appear, even for cases that passed --out.
    EXPECT_FALSE(fs::exists(out));
}
// The name generator turns each case's name into its test name, such as
// Cases/BlockRefusals.PastTheEnd/.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlockRefusals,
    ::testing::Values(
        RefusalCase{"LastBelowFirst", {"copy-block", "PROJECT", "3", "2"}, 1},
        RefusalCase{
            "FirstZero", {"copy-block", "PROJECT", "0", "2", "--insert", "1", "--out", "OUT"}, 1},
        RefusalCase{"PastTheEnd", {"copy-block", "PROJECT", "1", "4"}, 1},
        RefusalCase{"InsertPastTheEnd",
                    {"copy-block", "PROJECT", "1", "2", "--insert", "5", "--out", "OUT"},
                    1},
        RefusalCase{"NothingToPaste", {"paste-block", "PROJECT", "1", "CLIP", "--out", "OUT"}, 1},
        RefusalCase{"PastePositionBad", {"paste-block", "PROJECT", "x", "CLIP", "--out", "OUT"}, 1},
        RefusalCase{"InsertWithoutOut", {"copy-block", "PROJECT", "1", "2", "--insert", "1"}, 2},
        RefusalCase{"PasteWithoutOut", {"paste-block", "PROJECT", "1", "CLIP"}, 2},
        RefusalCase{"NoProject", {"paste-block", "none.vlp", "1", "CLIP", "--out", "OUT"}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlockCommands, TheLogicLimitRefusesAndWritesNothing) {
    std::vector<std::string> big = kProject;
    // The new line goes before the last three entries, so it joins the ladder section as logic
    // 999; copying even one more logic would go past 999.
    big.insert(big.end() - 3, "9990001CNA1001010#%I0.2"); // the program now holds 999 logics
    ASSERT_TRUE(text::writeFileAtomic(project, text::joinCrLf(big)));
    const auto out = (dir / "out.vlp").string();
    const test::Run r = run({"copy-block", project, "1", "1", "--insert", "1", "--out", out});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("999"), std::string::npos);
    EXPECT_FALSE(fs::exists(out));
}

} // namespace
} // namespace velmora::cli

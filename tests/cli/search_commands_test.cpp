/*
 * Exercises the find, replace and xref commands of velmora-cli on a three-logic project written
 * out before each test. The fixture writes kProject with \r\n line endings into a temp folder and
 * removes the folder afterwards, so every test starts from the same file. find lists the ladder
 * cells that use an operand or symbol, replace writes a changed copy to --out and reports each
 * change, and xref lists every use with how the operand is used. Exit 0 means results, 1 nothing
 * found or a refused change, and 2 bad arguments or unreadable input.
 */
#include "cli/cli.h"
#include "run_cli.h"

#include "core/text/line_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace velmora::cli {
namespace {

namespace fs = std::filesystem;

using test::run;

// Logic 1: a contact %I0.1 and a move of %MB15 to %MB1; logic 2: %Q0.3 in a contact and a
// coil; logic 3: a coil %Q0.3 in the same storage column as nothing else. Symbols LAMP and
// LEVEL; a panel field on %MB1; a recipe column on %MB1.
const std::vector<std::string> kProject = {"#",
                                           "#CONFIGGERAL",
                                           "TIPO = LD",
                                           "MODELO = ZT640",
                                           "#",
                                           "#LADDER",
                                           "0010001CNA1001010#%I0.1",
                                           "0010005MBB1001000#%MB15#%MB1",
                                           "0010105MBB2001000",
                                           "00199",
                                           "0020101CNA1001010#%Q0.3",
                                           "0020019BOB1001000#%Q0.3",
                                           "00299",
                                           "0030019BOB1001000#%Q0.3",
                                           "00399",
                                           "00198P",
                                           "00198P",
                                           "#",
                                           "#TABSIMB",
                                           "%Q0.3;LAMP;;",
                                           "%MB1;LEVEL;;",
                                           "#",
                                           "#TABREC",
                                           "%MB1;%MW4;",
                                           "10;20;",
                                           "#"};

class SearchCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps concurrent runs of this test binary apart; within one run each test
        // gets a fresh folder because TearDown removes it.
        dir_ = fs::temp_directory_path() / ("velmora-search-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        file_ = (dir_ / "p.vlp").string();
        // Binary mode keeps the explicit \r\n from becoming \r\r\n where the library translates
        // newlines in text mode.
        std::ofstream f(file_, std::ios::binary);
        for (const auto& line : kProject) {
            f << line << "\r\n";
        }
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
    std::string file_;
};

TEST_F(SearchCommands, FindListsTheCellsInSearchOrder) {
    // Lookup ignores case and accepts the operand without its leading %. Hits come logic by logic,
    // and within logic 2 the contact comes before the coil. Each line is the logic number, two
    // position fields and the cell text after its seven-digit prefix.
    const auto r = run({"find", file_, "q0.3"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "2\t0\t1\tCNA1001010#%Q0.3\n"
                     "2\t9\t0\tBOB1001000#%Q0.3\n"
                     "3\t9\t0\tBOB1001000#%Q0.3\n");
    // Only ladder cells are listed: the symbol row and recipe column on %MB1 do not appear in
    // find's output.
    const auto m = run({"find", file_, "%MB1"});
    EXPECT_EQ(m.out, "1\t2\t0\tMBB1001000#%MB15#%MB1\n");
}

TEST_F(SearchCommands, FindBySymbolAndItsFailures) {
    // Symbol names also match regardless of case; LAMP stands for %Q0.3, whose first hit is in
    // logic 2.
    const auto r = run({"find", file_, "--symbol", "lamp"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, 2), "2\t");
    // A valid operand with no use gives 1 and empty stdout, and so does an unknown symbol. An
    // operand that does not parse gives 2 with the Portuguese message, as do a missing search term
    // and an unreadable file.
    const auto none = run({"find", file_, "%M1"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
    const auto bad = run({"find", file_, "%QX9"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("Operando inv"), std::string::npos) << bad.err;
    EXPECT_EQ(run({"find", file_, "--symbol", "PUMP"}).status, 1);
    EXPECT_EQ(run({"find", file_}).status, 2);
    EXPECT_EQ(run({"find", (dir_ / "missing.vlp").string(), "%M1"}).status, 2);
}

TEST_F(SearchCommands, ReplaceReportsAndWrites) {
    const std::string out = (dir_ / "out.vlp").string();
    const auto r =
        run({"replace", file_, "mb1", "%MB9", "--out", out, "--symbols", "--recipes", "--plain"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The report has one line per changed place: the ladder cell as find prints it, then the
    // symbol table row holding LEVEL and the first recipe column.
    EXPECT_EQ(r.out, "ladder\t1\t2\t0\tMBB1001000#%MB15#%MB9\nsymbols\t2\nrecipes\t1\n");
    const auto dump = run({"dump", out});
    EXPECT_NE(dump.out.find("0010005MBB1001000#%MB15#%MB9\r\n"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("%MB9;LEVEL;"), std::string::npos);
    EXPECT_NE(dump.out.find("%MB9;%MW4;"), std::string::npos);
    // No cell ends in #%MB1 any more, while %MB15 in the same move is left as it was.
    EXPECT_EQ(dump.out.find("#%MB1\r\n"), std::string::npos);
}

TEST_F(SearchCommands, ReplaceOverARangeOnly) {
    const std::string out = (dir_ / "range.vlp").string();
    // --first 3 limits the change to logic 3 and after, so the contact and coil in logic 2 keep
    // %Q0.3.
    const auto r = run({"replace", file_, "%Q0.3", "%Q0.4", "--out", out, "--first", "3"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "ladder\t3\t9\t0\tBOB1001000#%Q0.4\n");
    const auto dump = run({"dump", out});
    EXPECT_NE(dump.out.find("0020019BOB1001000#%Q0.3"), std::string::npos);
    EXPECT_NE(dump.out.find("0030019BOB1001000#%Q0.4"), std::string::npos);
}

TEST_F(SearchCommands, ReplaceRefusedWritesNothing) {
    const std::string out = (dir_ / "no.vlp").string();
    // The three refusals are %MW9 in place of %MB1, a replacement that does not parse, and a first
    // logic after the last. Each exits 1 with a message and leaves no --out file; args[3], the
    // replacement, names the case in a failure.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"replace", file_, "%MB1", "%MW9", "--out", out},
             {"replace", file_, "%MB1", "%QX9", "--out", out},
             {"replace", file_, "%MB1", "%MB2", "--out", out, "--first", "3", "--last", "2"}}) {
        const auto r = run(args);
        EXPECT_EQ(r.status, 1) << args[3];
        EXPECT_FALSE(r.err.empty());
        EXPECT_FALSE(fs::exists(out));
    }
    // Without --out, replace is a usage error and exits 2.
    EXPECT_EQ(run({"replace", file_, "%MB1", "%MB2"}).status, 2);
}

TEST_F(SearchCommands, XrefListsEveryUse) {
    const auto all = run({"xref", file_});
    ASSERT_EQ(all.status, 0) << all.err;
    // Each ladder use ends with the cell type, the operand's position in the cell and whether it
    // is read or written; the contact reads %I0.1.
    EXPECT_NE(all.out.find("%I0.1\tladder\t1\t1\t0\t0\tCNA\t1\tread\n"), std::string::npos);
    const auto one = run({"xref", file_, "mb1"});
    // %MB1 is the second operand of the move and so is written. Its symbol row and recipe column
    // follow the ladder use, in the same form as replace's report.
    EXPECT_EQ(one.out, "%MB1\tladder\t1\t1\t2\t0\tMBB\t2\twritten\n"
                       "%MB1\tsymbols\t2\n"
                       "%MB1\trecipes\t1\n");
    // An operand with no use anywhere exits 1.
    EXPECT_EQ(run({"xref", file_, "%M5"}).status, 1);
}

} // namespace
} // namespace velmora::cli

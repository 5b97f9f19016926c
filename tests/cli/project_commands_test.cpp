/*
 * Tests the dump, convert and new commands on project files. scrambled() turns kPlain into its
 * on-disk form by scrambling each line with the project library and joining the lines with CR LF.
 * The tests then compare dump output with the plain text. Each fixture makes its own mkdtemp
 * folder in SetUp and removes it in TearDown. NewCommand::dump runs the dump command and splits
 * its output back into lines, and holds checks that a block of lines appears in a row.
 */
#include "cli/cli.h"
#include "run_cli.h"

#include "core/project/file_framing.h"
#include "core/text/atomic_file.h"
#include "core/text/line_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace velmora::cli {
namespace {

namespace fs = std::filesystem;

using test::run;

// A minimal plain project: three sections, each closed by a lone "#". The \xE1 byte is a single
// byte and not valid UTF-8, so the comparisons are byte for byte. Dropping the final "#" makes the
// file damaged for the tests below.
const std::vector<std::string> kPlain = {"#",
                                         "#CONFIGGERAL",
                                         "TIPO = LD",
                                         "MODELO = ZT640",
                                         "#",
                                         "#LADDER",
                                         "0010001CNA1001010#%I0.0",
                                         "00199Primeira \xE1rea",
                                         "00198P",
                                         "00198P",
                                         "#",
                                         "#TABSTR",
                                         "0;ON",
                                         "#"};

class ProjectCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in XXXXXX in place and returns null on failure, which stops the test
        // before it touches any file.
        std::string pattern = (fs::temp_directory_path() / "velmora-prjcli-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string scrambled(const std::vector<std::string>& lines) {
        std::vector<std::string> s;
        for (const auto& l : lines) {
            // Each line is scrambled on its own. Joining follows, so the line ends stay CR LF.
            s.push_back(project::scrambleLine(l));
        }
        return text::joinCrLf(s);
    }
    fs::path dir;
};

TEST_F(ProjectCommands, DumpPrintsTheUnscrambledText) {
    const auto path = dir / "a.vlp";
    ASSERT_TRUE(text::writeFileAtomic(path, scrambled(kPlain)));
    // dump reads the scrambled file and prints the plain lines, joined by CR LF.
    const test::Run r = run({"dump", path.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, text::joinCrLf(kPlain)); // the file's own 1252 bytes
}

TEST_F(ProjectCommands, DumpReportsProblems) {
    auto truncated = kPlain;
    // Removing the closing "#" leaves the last section unclosed.
    truncated.pop_back();
    const auto path = dir / "t.vlp";
    ASSERT_TRUE(text::writeFileAtomic(path, scrambled(truncated)));
    test::Run r = run({"dump", path.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("damaged"), std::string::npos);
    // A damaged file still dumps every line it holds, while the status is 1 and stderr says
    // damaged.
    EXPECT_EQ(r.out, text::joinCrLf(truncated));

    r = run({"dump", (dir / "none.vlp").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot read"), std::string::npos);
    // Without a file argument dump is a usage error, status 2.
    EXPECT_EQ(run({"dump"}).status, 2);
}

TEST_F(ProjectCommands, ConvertBetweenPlainAndScrambled) {
    const auto in = dir / "in.vlp";
    // The input is plain text, so convert's default output is the scrambled form.
    ASSERT_TRUE(text::writeFileAtomic(in, text::joinCrLf(kPlain)));
    const auto scrambledOut = dir / "s.vlp";
    test::Run r = run({"convert", in.string(), scrambledOut.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto bytes = text::readFileBytes(scrambledOut);
    ASSERT_TRUE(bytes);
    // A scrambled file begins with a "$" line, so its first bytes are "$", CR, LF.
    EXPECT_EQ(bytes->substr(0, 3), "$\r\n");

    const auto plainOut = dir / "p.vlp";
    // --plain writes the unscrambled form.
    r = run({"convert", scrambledOut.string(), plainOut.string(), "--plain"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = text::readLines(plainOut);
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->front(), "#");
    EXPECT_NE(std::find(lines->begin(), lines->end(), "00199Primeira \xE1rea"), lines->end());
    // The plain output also holds a #TABCOMP section that kPlain lacks, so convert writes out a
    // whole project rather than copying the input lines.
    EXPECT_NE(std::find(lines->begin(), lines->end(), "#TABCOMP"), lines->end());
    // The plain file's lines joined by CR LF equal the scrambled file's dump, so both forms hold
    // the same content.
    EXPECT_EQ(run({"dump", scrambledOut.string()}).out, text::joinCrLf(*lines));
}

TEST_F(ProjectCommands, ConvertRefusesADamagedFileAndWritesNothing) {
    auto truncated = kPlain;
    truncated.pop_back();
    const auto in = dir / "in.vlp";
    // The plain input is missing its final "#", so convert must refuse it before writing.
    ASSERT_TRUE(text::writeFileAtomic(in, text::joinCrLf(truncated)));
    const test::Run r = run({"convert", in.string(), (dir / "out.vlp").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("damaged"), std::string::npos);
    // A refused convert leaves no output file behind.
    EXPECT_FALSE(fs::exists(dir / "out.vlp"));
    // Convert without an output path is a usage error, status 2.
    EXPECT_EQ(run({"convert", in.string()}).status, 2);
}

} // namespace
} // namespace velmora::cli

namespace velmora::cli {
namespace {

namespace fs = std::filesystem;
using test::run;

class NewCommand : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "velmora-newcli-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    // The dumped project's lines.
    std::vector<std::string> dump(const fs::path& file) {
        // Test files expect status 0 here, so a failed dump is reported but still returns the
        // lines it printed.
        const test::Run r = run({"dump", file.string()});
        EXPECT_EQ(r.status, 0) << r.err;
        std::vector<std::string> lines;
        std::string line;
        std::istringstream in(r.out);
        while (std::getline(in, line)) {
            // dump ends lines with CR LF, and getline splits only on LF, so the trailing CR is
            // dropped here.
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            lines.push_back(line);
        }
        return lines;
    }
    fs::path dir;
};

bool holds(const std::vector<std::string>& lines, const std::vector<std::string>& run) {
    // std::search looks for run as one unbroken block in order. An empty run matches any non-empty
    // list.
    return std::search(lines.begin(), lines.end(), run.begin(), run.end()) != lines.end();
}

TEST_F(NewCommand, WritesTheProjectNewProjectCreates) {
    const fs::path file = dir / "obra.vlp";
    // The model "ZT 320" must come out as ZT320 below, and nothing may go to stdout or stderr.
    const test::Run r = run({"new", file.string(), "--model", "ZT 320", "--author", "Jos\xC3\xA9"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    const auto lines = dump(file);
    // The new project's full configuration block, in this exact order and closed by "#".
    EXPECT_TRUE(holds(lines, {"#CONFIGGERAL", "TIPO = LD", "MODELO = ZT320", "VERSAO = 1",
                              "ENDERECO CLP_RS232 = 1", "ENDERECO CLP_RS485 = 1",
                              "TIPO PROTOCOLO_RS232 = 1", "TIPO PROTOCOLO_RS485 = 2",
                              "BAUDRATE_RS232 = 8", "BAUDRATE_RS485 = 5", "SENHA 1 = 5182",
                              "SENHA 2 = 5182", "SENHA 3 = 5182", "CONFIGENVIOPARTEMP = 0", "#"}));
    // One empty logic. Both 00198 lines carry "obra 01", which matches the file's base name.
    EXPECT_TRUE(holds(lines, {"#LADDER", "00199", "00198obra 01", "00198obra 01", "#"}));
    EXPECT_TRUE(holds(lines, {"#IHM", "OBJECT PROG_IHM : tprog_ihm"}));
    EXPECT_TRUE(holds(lines, {"  GRUPOMESTRE = NIL", "  QTDE_CAMPO = 0", "  QTDEPAGINAS = 0"}));
    // Scrambled on disk.
    EXPECT_EQ(text::readLines(file).value().front().front(), '$');
}

TEST_F(NewCommand, ModelFormsAndRefusals) {
    struct Case {
        std::vector<std::string> args; // after "new FILE"
        std::string file;
        int status;
        std::string model; // the MODELO line when written
    };
    // Existe.VLP differs from existe.vlp only in letter case, and the case list below expects that
    // name to be refused as already there.
    std::ofstream(dir / "Existe.VLP") << "x";
    // An unknown model gives status 2 and a file refusal gives status 1. Any refusal must leave no
    // file and must explain itself on stderr. Nothing goes to stdout in any case.
    const std::vector<Case> cases = {
        {{}, "a.vlp", 0, "MODELO = ZT640"},
        {{"--model", "Pelta"}, "b.vlp", 0, "MODELO = Pelta"},
        {{"--model", "ZT640"}, "c.vlp", 0, "MODELO = ZT640"},
        {{"--model", "ZT 999"}, "d.vlp", 2, ""},
        {{}, "existe.vlp", 1, ""},      // another letter case is there
        {{}, "a.b.vlp", 1, ""},         // "." refused
        {{}, "sem pasta/x.vlp", 1, ""}, // the write fails
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"new", (dir / c.file).string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const test::Run r = run(args);
        EXPECT_EQ(r.status, c.status) << c.file << " " << r.err;
        EXPECT_EQ(r.out, "");
        if (c.status == 0) {
            // holds with a one-line block just checks that the MODELO line is present.
            EXPECT_TRUE(holds(dump(dir / c.file), {c.model})) << c.file;
        } else {
            EXPECT_FALSE(fs::exists(dir / c.file)) << c.file;
            EXPECT_FALSE(r.err.empty());
        }
    }
    // --replace writes over an existing file.
    EXPECT_EQ(run({"new", (dir / "a.vlp").string(), "--model", "Pelta"}).status, 1);
    EXPECT_EQ(run({"new", (dir / "a.vlp").string(), "--model", "Pelta", "--replace"}).status, 0);
    // The replaced file now carries the new model.
    EXPECT_TRUE(holds(dump(dir / "a.vlp"), {"MODELO = Pelta"}));
}

} // namespace
} // namespace velmora::cli

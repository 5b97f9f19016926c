/*
 * Checks the hmi command on the shipped example. The default outline prints groups, pages with
 * their 64-column text rows, fields, and each string field's texts, all as tab-separated lines.
 * --text prints the same #IHM section that dump shows. --standalone prints a tprog_ihm object,
 * which hmi can read back from a .IHM file with the string texts left out. Bad files and bad
 * option mixes end with status 2.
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

const std::string kExample = std::string(VELMORA_DATA_DIR) + "/examples/ihm.vlp";

// Pads a page row to 64 columns. s must be at most 64 characters, since 64 - s.size() is unsigned
// and would wrap.
std::string pad(const std::string& s) {
    return s + std::string(64 - s.size(), ' ');
}

class HmiCommand : public ::testing::Test {
protected:
    // Each test gets a fresh folder from mkdtemp, and TearDown removes it with whatever was
    // written in it.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "velmora-hmicli-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(HmiCommand, OutlineOfTheExample) {
    const test::Run r = run({"hmi", kExample});
    EXPECT_EQ(r.status, 0) << r.err;
    // Each string or selector field is followed by its s lines, numbered from 0. The bargraph page
    // shows bargraph 1, and the page of tipo 1 carries its alarm operand %M20.
    const std::string expected =
        "program\tfields\t9\tpages\t4\tgroups\t3\tmaster\tPrincipal\n"
        "group\tnav\tPrincipal\tcaller\t-\n"
        "page\t1\tInicio\ttipo\t0\tnivel\t0\tbargraph\t0\talarm\t-\top1\tReceitas\top2\t-\t"
        "descr\tTela inicial\n"
        "text\t|Velocidade:          rpm        Vazao:                l/min OP1>|\n"
        "field\t2\ttipo\t0\tat\t16\tlen\t4\top\t%MW10\tformat\t####\tnivel\t1\tmin\t0\tmax\t1800"
        "\ttexts\t0\n"
        "field\t3\ttipo\t1\tat\t38\tlen\t5\top\t%MW11\tformat\t###.#\tnivel\t0\tmin\t0\tmax\t"
        "65535\ttexts\t0\n"
        "page\t2\tAjustes\ttipo\t0\tnivel\t2\tbargraph\t0\talarm\t-\top1\t-\top2\t-\tdescr\t\n"
        "text\t|" +
        pad("Motor:          Modo:") +
        "|\n"
        "field\t5\ttipo\t2\tat\t7\tlen\t9\top\t%"
        "M10\tformat\tSSSSSSSSS\tnivel\t0\tmin\t0\tmax\t65535\t"
        "texts\t2\n"
        "s\t0\tDESLIGADO\n"
        "s\t1\tLIGADO\n"
        "field\t6\ttipo\t3\tat\t22\tlen\t10\top\t%"
        "MW12\tformat\tSSSSSSSSSS\tnivel\t0\tmin\t0\tmax\t2\t"
        "texts\t3\n"
        "s\t0\tAUTOMATICO\n"
        "s\t1\tMANUAL\n"
        "s\t2\tPARADO\n"
        "group\tnav\tReceitas\tcaller\t1\n"
        "page\t3\tReceita\ttipo\t0\tnivel\t0\tbargraph\t1\talarm\t-\top1\t-\top2\t-\tdescr\t\n"
        "text\t|" +
        pad("Nivel do tanque") +
        "|\n"
        "field\t8\ttipo\t4\tat\t32\tlen\t16\top\t%MW14\tformat\t-\tnivel\t0\tmin\t0\tmax\t100\t"
        "texts\t0\n"
        "group\teve\tEventos\tcaller\t-\n"
        "page\t4\tPorta\ttipo\t1\tnivel\t0\tbargraph\t0\talarm\t%M20\top1\t-\top2\t-\tdescr\t"
        "Aviso de porta aberta\n"
        "text\t|" +
        pad("Porta aberta!   Feche a porta") + "|\n";
    EXPECT_EQ(r.out, expected);
}

TEST_F(HmiCommand, TextFormIsTheIhmSectionThatDumpShows) {
    const test::Run dump = run({"dump", kExample});
    ASSERT_EQ(dump.status, 0) << dump.err;
    const auto lines = text::splitLines(dump.out);
    // The section runs from the line after #IHM up to the next lone "#", or to the end if none
    // follows.
    const auto start = std::find(lines.begin(), lines.end(), "#IHM");
    ASSERT_NE(start, lines.end());
    const auto end = std::find(start + 1, lines.end(), "#");
    const std::vector<std::string> section(start + 1, end);
    ASSERT_GT(section.size(), 100u);

    const test::Run r = run({"hmi", kExample, "--text"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, text::joinCrLf(section));
}

TEST_F(HmiCommand, StandAloneFormReadsBackAsAnIhmFile) {
    const test::Run r = run({"hmi", "--standalone", kExample});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = text::splitLines(r.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "OBJECT ihm : tprog_ihm");
    // No "  S[" lines appear: the standalone form leaves the string texts out. For the same
    // reason, the outline read back below shows texts 0 and no s lines.
    EXPECT_EQ(r.out.find("  S["), std::string::npos);

    // Read as a .IHM file of another name (in capitals): the only program object is taken.
    const auto file = dir / "Painel.IHM";
    // The upper-case .IHM extension and a stem other than ihm must still be accepted.
    ASSERT_TRUE(text::writeFileAtomic(file, r.out));
    const test::Run outline = run({"hmi", file.string()});
    EXPECT_EQ(outline.status, 0) << outline.err;
    const test::Run original = run({"hmi", kExample});
    EXPECT_NE(outline.out.find("\ttexts\t0\n"), std::string::npos);
    EXPECT_EQ(outline.out.find("\ns\t"), std::string::npos); // the texts stay behind
    // The program line of the read-back file matches the one from the example.
    EXPECT_EQ(outline.out.substr(0, outline.out.find('\n')),
              original.out.substr(0, original.out.find('\n')));
    const test::Run again = run({"hmi", "--standalone", file.string()});
    // From the first CRLF on, the second standalone pass gives the same text. Only the object name
    // changes, following the file's stem, Painel.
    EXPECT_EQ(again.out.substr(again.out.find("\r\n")), r.out.substr(r.out.find("\r\n")));
    EXPECT_EQ(text::splitLines(again.out).front(), "OBJECT Painel : tprog_ihm");
}

TEST_F(HmiCommand, UnreadableOrRefusedFilesExitTwo) {
    const auto refused = dir / "mau.ihm";
    ASSERT_TRUE(
        text::writeLinesAtomic(refused, {"OBJECT mau : tprog_ihm", "  HEADER_NAV = Falta", "END"}));
    test::Run r = run({"hmi", refused.string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find("OBJECT Falta : tgrupo"), std::string::npos) << r.err;

    r = run({"hmi", (dir / "nada.vlp").string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("nada.vlp"), std::string::npos);

    EXPECT_EQ(run({"hmi", (dir / "x.txt").string()}).status, 2);
    // --text and --standalone cannot be combined.
    EXPECT_EQ(run({"hmi", kExample, "--text", "--standalone"}).status, 2);
    EXPECT_EQ(run({"hmi"}).status, 2);
}

} // namespace
} // namespace velmora::cli

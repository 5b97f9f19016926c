// velmora-cli sharing: the command-49 frame of each entry of a project's sharing table, the
// cells that cannot be sent on stderr; and check listing them as reasons the download is refused.
#include "run_cli.h"

#include "core/project/project_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace velmora::cli::test {
namespace {

// Folder of the shipped data, source of the example project every test loads.
const std::string kData = VELMORA_DATA_DIR;

// One table to save, with the exact status, stdout and stderr the sharing command must give for
// it.
struct SharingCase {
    const char* name;
    std::vector<comm::SharingRow> rows;
    int status;
    std::string out;
    std::string err;
};

// Names the case in gtest output instead of a byte dump of the struct.
void PrintTo(const SharingCase& c, std::ostream* os) {
    *os << c.name;
}

class SharingCommand : public ::testing::TestWithParam<SharingCase> {
protected:
    // The example project with the case's sharing table, saved in a folder of its own.
    std::string saved(const std::vector<comm::SharingRow>& rows) {
        // Loads tabelas.vlp, swaps in the case's rows and saves under a new name in this test's
        // folder, so the shipped file is never written; a failed load or save is reported, and the
        // path is returned anyway.
        project::Project p;
        ladder::TPrograma edited;
        EXPECT_TRUE(project::CarregaProjeto(kData + "/examples/tabelas.vlp", p, edited).ok);
        p.sharing.rows = rows;
        const auto file = folder.path() / "compartilha.vlp";
        EXPECT_TRUE(project::SalvaProjeto(file, p, edited).ok);
        return file.string();
    }
    // Each test object owns its own folder, so parameter cases never share a saved file.
    velmora::test::TempFolder folder;
};

TEST_P(SharingCommand, PrintsEachEntrysFrame) {
    const auto& c = GetParam();
    const auto r = run(withShippedData({"sharing", saved(c.rows)}, folder.path()));
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
}

// After the 31 command byte (49) each frame carries the function code, the station, and the four
// fields as two bytes each, e.g. "0010" as 00 10; empty fields, as in kCoil, give 00 00.
const comm::SharingRow kExample = {"Read holding register", "1", "0010", "0020", "0005", "0001"};
const comm::SharingRow kCoil = {"Force single coil", "3", "0001", "", "0002", ""};
const std::string kExampleFrame = "63 00 01 00 0B 31 03 01 00 10 00 20 00 05 00 01 07 15\n";
const std::string kCoilFrame = "63 00 01 00 0B 31 05 03 00 01 00 00 00 02 00 00 34 15\n";

// Empty rows are skipped and do not end the table. Lower-case hex is read, short fields are padded
// ("ab" as 00 AB), and 255 is accepted as a station. In RefusedRowsOnStderr the good rows are
// still printed but the exit is 1, and each bad field is its own stderr line. Row numbers are
// 1-based and count empty rows, so Write is row 3 and row 4 yields two lines.
INSTANTIATE_TEST_SUITE_P(
    Tables, SharingCommand,
    ::testing::Values(
        SharingCase{"TheExampleRow", {kExample}, 0, kExampleFrame, ""},
        SharingCase{"EmptyRowsAreNoEntries",
                    {{}, kExample, {}, kCoil, {}},
                    0,
                    kExampleFrame + kCoilFrame,
                    ""},
        SharingCase{"LowerCaseDigitsAndTheFileOnlyNames",
                    {{"Preset single register", "255", "00fe", "ab", "1A2b", "FFFF"},
                     {"Preset multiple register", "0", "", "", "", ""}},
                    0,
                    "63 00 01 00 0B 31 06 FF 00 FE 00 AB 1A 2B FF FF AC 15\n"
                    "63 00 01 00 0B 31 10 00 00 00 00 00 00 00 00 00 21 15\n",
                    ""},
        SharingCase{"NoTableNoLines", {}, 0, "", ""},
        SharingCase{
            "RefusedRowsOnStderr",
            {kExample,
             {},
             {"Write", "1", "0", "0", "0", "0"},
             {kCoil[0], "300", "1ABCD", "", "", ""},
             kCoil},
            1,
            kExampleFrame + kCoilFrame,
            "Tabela de compartilhamento, linha 3, coluna \"Fun\xC3\xA7\xC3\xA3o\": \"Write\" "
            "n\xC3\xA3o \xC3\xA9 uma das fun\xC3\xA7\xC3\xB5"
            "es.\n"
            "Tabela de compartilhamento, linha 4, coluna \"Destino\": \"300\" n\xC3\xA3o \xC3\xA9 "
            "uma esta\xC3\xA7\xC3\xA3o de 0 a 255.\n"
            "Tabela de compartilhamento, linha 4, coluna \"Endere\xC3\xA7o Inicial do Mestre\": "
            "\"1ABCD\" n\xC3\xA3o \xC3\xA9 um endere\xC3\xA7o de at\xC3\xA9 quatro d\xC3\xADgitos "
            "hexadecimais.\n"}));

TEST(SharingCommandArguments, UsageAndUnreadableFiles) {
    velmora::test::TempFolder home;
    // No file, an extra file, or an option each give exit 2 with exactly this usage line on stderr
    // and nothing on stdout.
    const std::string usage = "usage: velmora-cli sharing FILE.vlp\n";
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"sharing"}, {"sharing", "a.vlp", "b.vlp"}, {"sharing", "--out"}}) {
        const auto r = run(withShippedData(args, home.path()));
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, usage);
    }
    // A project that cannot be read also exits 2, with some message on stderr.
    const auto missing = run(withShippedData({"sharing", "/nonexistent/x.vlp"}, home.path()));
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "");
    EXPECT_FALSE(missing.err.empty());
}

TEST(SharingCommandCheck, CheckListsTheRowsADownloadCannotSend) {
    velmora::test::TempFolder folder;
    project::Project p;
    ladder::TPrograma edited;
    ASSERT_TRUE(project::CarregaProjeto(kData + "/examples/tabelas.vlp", p, edited).ok);
    const auto file = (folder.path() / "c.vlp").string();
    ASSERT_TRUE(project::SalvaProjeto(file, p, edited).ok);
    // The unmodified copy must pass check first, so the failure below comes from the table alone.
    const auto clean = run(withShippedData({"check", file}, folder.path()));
    ASSERT_EQ(clean.status, 0) << clean.out << clean.err;

    // The last field of the second row, G, is not hex; check exits 1 and prints the reason on
    // stdout, naming row 2.
    p.sharing.rows = {kExample, {"Read coil status", "1", "00fe", "", "", "G"}};
    ASSERT_TRUE(project::SalvaProjeto(file, p, edited).ok);
    const auto r = run(withShippedData({"check", file}, folder.path()));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Tabela de compartilhamento, linha 2, coluna \"Fim destino operando\": "
                         "\"G\" n\xC3\xA3o \xC3\xA9 um endere\xC3\xA7o"),
              std::string::npos)
        << r.out;
    // The valid first row brings no message.
    EXPECT_EQ(r.out.find("linha 1"), std::string::npos) << r.out;
}

} // namespace
} // namespace velmora::cli::test

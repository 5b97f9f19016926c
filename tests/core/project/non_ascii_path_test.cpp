// Paths are UTF-8 on disk and 1252 in the core's texts: a project in "Área de Trabalho" opens,
// takes its name from the file and shows its path right in an error box.
#include "core/lang/language_file.h"
#include "core/project/file_report.h"
#include "core/project/project_file.h"
#include "core/tables/symbol_table.h"
#include "core/text/atomic_file.h"
#include "core/text/fs_text.h"
#include "support/scripted_prompts.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <ostream>

namespace velmora::project {
namespace {

namespace fs = std::filesystem;

// Pairs a path as UTF-8 bytes on disk with the same text in code page 1252.
struct PathTextCase {
    const char* name;
    const char* utf8;   // the path on disk
    const char* cp1252; // the same as a core text
};

void PrintTo(const PathTextCase& c, std::ostream* os) {
    *os << c.name;
}

class PathText : public ::testing::TestWithParam<PathTextCase> {};

TEST_P(PathText, CrossesTheBoundaryBothWays) {
    const PathTextCase& c = GetParam();
    EXPECT_EQ(text::pathText(fs::path(c.utf8)), c.cp1252);
    // A character outside 1252 becomes '?', which cannot be turned back into the original. Only
    // cases without '?' are checked in the reverse direction.
    if (std::string(c.cp1252).find('?') == std::string::npos) {
        EXPECT_EQ(text::textPath(c.cp1252), fs::path(c.utf8));
    }
}

// The Latin case shows each accented letter going from two UTF-8 bytes to one 1252 byte, the euro
// sign goes from three bytes to one, and a Cyrillic letter has no 1252 byte at all.
INSTANTIATE_TEST_SUITE_P(
    FileSystemText, PathText,
    ::testing::Values(PathTextCase{"Ascii", "/home/ana/obra.vlp", "/home/ana/obra.vlp"},
                      PathTextCase{"Latin", "/home/ana/\xC3\x81rea de Trabalho/m\xC3\xA1quina.vlp",
                                   "/home/ana/\xC1rea de Trabalho/m\xE1quina.vlp"},
                      PathTextCase{"Euro", "/p/\xE2\x82\xAC.vlp", "/p/\x80.vlp"},
                      PathTextCase{"OutsideTheTable", "/p/\xD0\x96.vlp", "/p/?.vlp"}),
    [](const auto& info) { return std::string(info.param.name); });

// Messages from the operating system arrive as UTF-8 and are converted the same way before they
// enter the core's texts.
TEST(FileSystemText, SystemMessagesBecome1252) {
    EXPECT_EQ(text::systemText("Permiss\xC3\xA3o negada"), "Permiss\xE3o negada");
}

struct NonAsciiFolder : ::testing::Test {
    test::TempDir dir;
    fs::path folder = dir / "\xC3\x81rea de Trabalho";
    void SetUp() override { fs::create_directories(folder); }
};

// Saves to a UTF-8 path and reads it back. The record's name comes from the file name without its
// extension, in 1252, and the location is the folder.
TEST_F(NonAsciiFolder, AProjectOpensAndIsNamedAfterItsFile) {
    Project project;
    ladder::TPrograma edited;
    project.record.author = "Ana";
    const fs::path file = folder / "M\xC3\xA1quina.vlp";
    ASSERT_TRUE(SalvaProjeto(file, project, edited));
    Project back;
    ladder::TPrograma backEdited;
    const auto loaded = CarregaProjeto(file, back, backEdited);
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(back.record.name, "M\xE1quina"); // the core's 1252 text
    EXPECT_EQ(back.record.location, folder);
}

// The older layout finds its symbol table as the project name plus tabsimb.txt, so the side file's
// name must be built from the same non-ASCII project name.
TEST_F(NonAsciiFolder, OlderLayoutFindsSideFilesNamedAfterTheProject) {
    ASSERT_TRUE(text::writeLinesAtomic(folder / "M\xC3\xA1quina.vlp", {"TIPO   = LD"}));
    ASSERT_TRUE(text::writeLinesAtomic(folder / "M\xC3\xA1quinatabsimb.txt", {"%I0.0;PARTIDA;"}));
    Project project;
    ladder::TPrograma edited;
    ASSERT_TRUE(CarregaProjeto(folder / "M\xC3\xA1quina.vlp", project, edited));
    EXPECT_EQ(tables::EnderecoDoSimbolo(project.symbols, "PARTIDA"), "%I0.0");
}

TEST_F(NonAsciiFolder, TheErrorBoxShowsThePathReadable) {
    Language language;
    // Loads the shipped language table, which holds the text of the error message checked below.
    ASSERT_TRUE(CarregaIdiomas(fs::path(VELMORA_DATA_DIR) / "ConfigIdiomas.txt", language.table));
    Project project;
    ladder::TPrograma edited;
    const fs::path missing = folder / "falta.vlp";
    const auto loaded = CarregaProjeto(missing, project, edited);
    ASSERT_FALSE(loaded.ok);
    test::ScriptedPrompts prompts;
    showReport(loaded, language, prompts);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].kind, Prompts::Kind::Error);
    // The message ends with the temp folder converted by pathText, then the 1252 folder and file
    // name, so the box shows accented letters instead of UTF-8 bytes.
    EXPECT_EQ(prompts.shown[0].text, "N\xE3o foi poss\xEDvel ler o arquivo " +
                                         text::pathText(dir.path()) +
                                         "/\xC1rea de Trabalho/falta.vlp.");
}

} // namespace
} // namespace velmora::project

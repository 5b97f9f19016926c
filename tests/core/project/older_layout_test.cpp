/*
 * Tests opening projects saved in the older layout. In that layout a key file of NAME = value
 * lines lists program files by slot, beside side files named after the project for symbols,
 * recipes, sharing, configuration and timers, plus an optional panel file. The OlderLayout fixture
 * writes those files into a temporary folder, plain lines through lines() and one-cell programs
 * through program(), before CarregaProjeto reads them. The tests check which entries are taken,
 * and that a missing or unreadable file refuses the whole open and leaves the project untouched.
 * They also check that absent side files are no error, that named files are found only in the
 * project folder and in any letter case, and that saving again gives the sectioned layout.
 */
#include "core/project/project_file.h"

#include "core/project/hmi_section.h"

#include "temp_dir.h"

#include "core/text/atomic_file.h"
#include "core/text/line_file.h"

#include <gtest/gtest.h>

#include <ostream>

namespace velmora::project {
namespace {

using ladder::TPrograma;

struct OlderLayout : ::testing::Test {
    test::TempDir dir;

    // An ASSERT inside a void helper returns only from the helper, so a failed write is reported
    // but the test body goes on.
    void lines(const std::string& name, const std::vector<std::string>& content) {
        ASSERT_TRUE(text::writeLinesAtomic(dir / name, content));
    }
    // Sets only cell (1, 0) of logic 1, enough to tell programs apart by name and content after
    // reading.
    void program(const std::string& file, const std::string& name, const std::string& cell) {
        TPrograma p;
        p.setName(name);
        p.logic(1).cell(1, 0).set(cell);
        ASSERT_TRUE(GravaArquivoPrograma(dir / file, p));
    }
};

TEST_F(OlderLayout, KeyFileProgramFilesAndSideFiles) {
    // Only slots 01 and 03 are loaded; 00, 21 and xx are skipped, as is the unknown OUTRO key. The
    // program count comes out as 3, the highest slot used.
    lines("obra.vlp", {"TIPO   = LD", "AUTOR  = Ana Souza", "MODELO = ZT 320", "IHM    = OBRA.IHM",
                       "SRT 01 = principal.vlm", "SRT 03 = sub.vlm", "SRT 00 = none.vlm",
                       "SRT 21 = none.vlm", "SRT xx = none.vlm", "OUTRO  = ignored"});
    program("principal.vlm", "PRINCIPAL", "CNA1001010#%I0.0");
    program("SUB.VLM", "SUB", "BOB1001000#%Q0.1"); // found whatever its letter case
    // The keywords appear in both letter cases, and the key file says OBRA.IHM while the file on
    // disk is obra.ihm.
    lines("obra.ihm", {"object obra : tprog_ihm", "  HEADER_NAV = Header_Nav",
                       "  GRUPOMESTRE = Menu", "end", "OBJECT Header_Nav : tgrupo", "  NEXT = Menu",
                       "END", "OBJECT Menu : tgrupo", "  TIPO = 0", "END"});
    lines("obratabsimb.txt", {"%I0.0;PARTIDA;verde", "%Q0.1;LAMP;"});
    lines("obrareceita.txt", {"%MW1;%MW2;", "1;2;"});
    lines("obracompartilha.txt", {"Read coil status;2;0;10;0;10"});
    // Besides the passwords and baud rate taken here, this file's MODELO is ignored in favour of
    // the key file's.
    lines("obraCFGPRJ.CFG", {"MODELO = Pelta", "SENHA 1 = 4321", "BAUDRATE_RS232 = 3"});
    lines("obracfgtc.txt", {"%T1;10;"});

    Project project;
    TPrograma edited;
    const auto result = CarregaProjeto(dir / "obra.vlp", project, edited);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.layout, FileLayout::Older);
    const TProjeto& r = project.record;
    EXPECT_EQ(r.kind, "LD");
    EXPECT_EQ(r.author, "Ana Souza");
    EXPECT_EQ(r.model, "ZT 320"); // the configuration file's MODELO is not taken
    EXPECT_EQ(r.programCount, 3);
    EXPECT_EQ(r.program(1).name, "PRINCIPAL");
    EXPECT_EQ(r.program(3).name, "SUB");
    EXPECT_EQ(r.program(3).slot, 3);
    EXPECT_EQ(r.program(3).logic(1).cell(1, 0).text, "BOB1001000#%Q0.1");
    EXPECT_EQ(edited.name, "SUB"); // the last program read becomes the edited one
    EXPECT_EQ(edited.slot, 3);
    EXPECT_EQ(r.config.senhas[0], "4321");
    EXPECT_EQ(r.config.baudRS232, 3);
    EXPECT_EQ(r.config.baudRS485, configGeralPadrao().baudRS485);
    EXPECT_EQ(tables::EnderecoDoSimbolo(project.symbols, "LAMP"), "%Q0.1");
    EXPECT_EQ(project.recipes.cell(1, 1), "2");
    EXPECT_EQ(project.sharing.rows.size(), 1u);
    // result.older reports the side files it found: the panel file and a timer grid, but no
    // counter grid, since none was written.
    ASSERT_TRUE(result.older.hmiFile);
    EXPECT_EQ(result.older.hmiFile->filename(), "obra.ihm");
    ASSERT_EQ(project.hmi.list(hmi::GroupList::Navigation).size(), 2u);
    // Header_Nav is listed first and Menu second, and the program object's GRUPOMESTRE points at
    // Menu.
    EXPECT_EQ(project.hmi.GRUPOMESTRE, project.hmi.list(hmi::GroupList::Navigation)[1].get());
    EXPECT_EQ(project.hmi.name, "obra");
    EXPECT_TRUE(result.notices.empty());
    ASSERT_TRUE(result.older.timerGrid);
    EXPECT_FALSE(result.older.counterGrid);

    // Saved again, it becomes a sectioned file that reads back the same programs.
    ASSERT_TRUE(SalvaProjeto(dir / "nova.vlp", project, edited));
    Project again;
    TPrograma againEdited;
    const auto reread = CarregaProjeto(dir / "nova.vlp", again, againEdited);
    ASSERT_TRUE(reread.ok);
    // A save writes the sectioned layout, which the loader reports as Scrambled.
    EXPECT_EQ(reread.layout, FileLayout::Scrambled);
    // Slot 1 stays in the project file, the edited slot 3 goes beside it.
    EXPECT_EQ(againEdited.name, "PRINCIPAL");
    EXPECT_EQ(again.record.programCount, 3);
    EXPECT_EQ(again.record.program(3).name, "SUB");
    EXPECT_EQ(again.record.program(3).logic(1).cell(1, 0).text, "BOB1001000#%Q0.1");
    EXPECT_EQ(again.symbols, project.symbols);
}

// For an ML project the SRT entries are not loaded, so slot 1 stays unnamed. The list comes from
// the project name plus .txt, one line per instruction.
TEST_F(OlderLayout, InstructionListProjectSkipsProgramsAndReadsTheListFile) {
    lines("lista.vlp", {"TIPO   = ML", "SRT 01 = principal.vlm"});
    program("principal.vlm", "PRINCIPAL", "CNA1001010#%I0.0");
    lines("lista.txt", {"LD %I0.0", "ST %Q0.0"});
    Project project;
    TPrograma edited;
    ASSERT_TRUE(CarregaProjeto(dir / "lista.vlp", project, edited));
    EXPECT_EQ(project.record.kind, "ML");
    EXPECT_EQ(project.record.program(1).name, "");
    EXPECT_EQ(project.instructionList, (std::vector<std::string>{"LD %I0.0", "ST %Q0.0"}));
}

// A missing program file, or a program, table or configuration file that cannot be read,
// refuses the open and names the file: an empty slot or table opened in its place would be
// written over the user's data by the next save.
struct UnreadableCase {
    const char* name;
    const char* damaged; // the file made unreadable; nullptr: principal.vlm is missing
};

void PrintTo(const UnreadableCase& c, std::ostream* os) {
    *os << c.name;
}

// Combines the fixture's file helpers with one parameter per refused file.
struct OlderLayoutRefusal : OlderLayout, ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(OlderLayoutRefusal, RefusesTheOpenAndNamesTheFile) {
    const UnreadableCase& c = GetParam();
    lines("obra.vlp", {"TIPO   = LD", "SRT 01 = principal.vlm"});
    lines("obratabsimb.txt", {"%I0.0;PARTIDA;"});
    lines("obraCFGPRJ.CFG", {"SENHA 1 = 4321"});
    if (c.damaged != nullptr) {
        program("principal.vlm", "PRINCIPAL", "CNA1001010#%I0.0");
        // perms::none removes every permission, but root still reads the file, hence the check and
        // skip below.
        std::filesystem::permissions(dir / c.damaged, std::filesystem::perms::none);
        if (text::readFileBytes(dir / c.damaged)) {
            GTEST_SKIP() << "the file stays readable (running as root)";
        }
    }
    Project project;
    // A marker set before the open; it must survive the refusal, showing that nothing of the
    // refused file was copied in.
    project.record.name = "open before";
    TPrograma edited;
    const auto result = CarregaProjeto(dir / "obra.vlp", project, edited);
    EXPECT_FALSE(result.ok);
    const std::string file = c.damaged != nullptr ? c.damaged : "principal.vlm";
    ASSERT_EQ(result.notices.size(), 1u);
    EXPECT_EQ(result.notices[0].kind, Prompts::Kind::Error);
    EXPECT_EQ(result.notices[0].message, kMsgFileCannotRead);
    EXPECT_EQ(result.notices[0].arguments, pathArgument(dir / file));
    EXPECT_EQ(project.record.name, "open before"); // nothing of the refused file is taken
}

INSTANTIATE_TEST_SUITE_P(OlderLayout, OlderLayoutRefusal,
                         ::testing::Values(UnreadableCase{"MissingProgram", nullptr},
                                           UnreadableCase{"UnreadableProgram", "principal.vlm"},
                                           UnreadableCase{"UnreadableTable", "obratabsimb.txt"},
                                           UnreadableCase{"UnreadableConfiguration",
                                                          "obraCFGPRJ.CFG"}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no symbol, recipe, sharing or configuration file, the open succeeds without notices and the
// configuration equals configGeralPadrao().
TEST_F(OlderLayout, AbsentSideFilesAreNoError) {
    lines("obra.vlp", {"TIPO   = LD", "SRT 01 = principal.vlm"});
    program("principal.vlm", "PRINCIPAL", "CNA1001010#%I0.0");
    Project project;
    TPrograma edited;
    const auto result = CarregaProjeto(dir / "obra.vlp", project, edited);
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(result.notices.empty());
    EXPECT_EQ(project.record.config, configGeralPadrao());
    EXPECT_EQ(edited.name, "PRINCIPAL");
}

// An absolute path into another folder and a Windows-style path both come down to their file name
// x.vlm in the project folder. So both slots load INSIDE, never OUTSIDE.
TEST_F(OlderLayout, NamedFilesAreTakenFromTheProjectFolderOnly) {
    test::TempDir elsewhere;
    TPrograma outside;
    outside.setName("OUTSIDE");
    ASSERT_TRUE(GravaArquivoPrograma(elsewhere / "x.vlm", outside));
    program("x.vlm", "INSIDE", "CNA1001010#%I0.0");
    const std::string absolute = (elsewhere / "x.vlm").string();
    lines("obra.vlp", {"TIPO   = LD", "SRT 01 = " + absolute, "SRT 02 = C:\\obras\\x.vlm"});
    Project project;
    TPrograma edited;
    ASSERT_TRUE(CarregaProjeto(dir / "obra.vlp", project, edited));
    EXPECT_EQ(project.record.program(1).name, "INSIDE");
    EXPECT_EQ(project.record.program(2).name, "INSIDE");
}

// Both the exact name and a differently cased one find Dados.TXT. An unknown name, an empty name
// or a folder that does not exist give no result.
TEST(FindFileIgnoringCase, ExactThenAnyCase) {
    test::TempDir dir;
    ASSERT_TRUE(text::writeFileAtomic(dir / "Dados.TXT", "x"));
    EXPECT_EQ(findFileIgnoringCase(dir.path(), "Dados.TXT"), dir / "Dados.TXT");
    EXPECT_EQ(findFileIgnoringCase(dir.path(), "dados.txt"), dir / "Dados.TXT");
    EXPECT_FALSE(findFileIgnoringCase(dir.path(), "outro.txt"));
    EXPECT_FALSE(findFileIgnoringCase(dir.path(), ""));
    EXPECT_FALSE(findFileIgnoringCase(dir / "nowhere", "dados.txt"));
}

// A missing panel file is only a warning; the open succeeds with a default panel program holding a
// single navigation group.
TEST_F(OlderLayout, AMissingHmiFileGivesTheDefaultProgramAndAWarning) {
    lines("obra.vlp", {"TIPO   = LD", "IHM    = falta.ihm"});
    Project project;
    TPrograma edited;
    const auto result = CarregaProjeto(dir / "obra.vlp", project, edited);
    ASSERT_TRUE(result.ok);
    ASSERT_EQ(result.notices.size(), 1u);
    EXPECT_EQ(result.notices[0].kind, Prompts::Kind::Warning);
    EXPECT_EQ(result.notices[0].message, kMsgHmiFileMissing);
    EXPECT_EQ(result.notices[0].arguments, pathArgument(dir / "falta.ihm"));
    EXPECT_EQ(project.hmi.list(hmi::GroupList::Navigation).size(), 1u);
}

// A non-numeric QTDE_CAMPO makes the panel reader refuse the file. That refusal fails the open and
// leaves the author as it was.
TEST_F(OlderLayout, ARefusedHmiFileFailsTheWholeOpen) {
    lines("obra.vlp", {"TIPO   = LD", "AUTOR  = Ana", "IHM    = obra.ihm"});
    lines("obra.ihm", {"OBJECT obra : tprog_ihm", "  QTDE_CAMPO = muitos", "END"});
    Project project;
    project.record.author = "kept";
    TPrograma edited;
    const auto result = CarregaProjeto(dir / "obra.vlp", project, edited);
    EXPECT_FALSE(result.ok);
    ASSERT_EQ(result.notices.size(), 1u);
    EXPECT_EQ(result.notices[0].kind, Prompts::Kind::Error);
    EXPECT_EQ(result.notices[0].message, kMsgHmiCannotRead);
    EXPECT_EQ(project.record.author, "kept");
}

} // namespace
} // namespace velmora::project

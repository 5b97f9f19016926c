/*
 * Checks the project file reader and writer end to end. CarregaProjeto fills a Project and the
 * edited TPrograma from a file, and SalvaProjeto writes them back. Each test builds its file bytes
 * by hand or by saving, then compares fields or whole byte strings. The expected scrambled bytes
 * come from handScrambled, which is written apart from the code under test, so a round trip that
 * reproduces them shows that reader and writer agree with the file form and not only with each
 * other. Failed loads and saves are checked for their single notice and for leaving both memory
 * and the file on disk as they were.
 */
#include "core/project/project_file.h"

#include "core/hmi/hmi_text.h"
#include "core/project/hmi_section.h"

#include "temp_dir.h"

#include "core/text/atomic_file.h"
#include "core/text/line_file.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <fstream>

namespace velmora::project {
namespace {

using ladder::TPrograma;

// The scrambled form written independently of the code under test: byte at position p
// (from 1) plus p mod 10.
std::string handScrambled(const std::vector<std::string>& plain) {
    // Positions restart at 1 on each line, so the shift along a line runs 1, 2, ... 9, 0, 1, ...:
    // the tenth byte is stored unchanged and the eleventh gets 1 added.
    std::string bytes;
    for (const auto& line : plain) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            const unsigned b = static_cast<unsigned char>(line[i]);
            // The sum wraps at 256, so byte 255 at position 3 gives 258 mod 256 = 2.
            bytes += static_cast<char>((b + (i + 1) % 10) % 256);
        }
        // Line ends are appended after the loop and never shifted, so both forms split into lines
        // at the same CR LF pairs.
        bytes += "\r\n";
    }
    return bytes;
}

// The same lines with no shift, each ended by CR LF: the plain layout, which the reader tells
// apart from the scrambled one.
std::string plainBytes(const std::vector<std::string>& plain) {
    std::string bytes;
    for (const auto& line : plain) {
        bytes += line + "\r\n";
    }
    return bytes;
}

// A small project as the file form defines it, line by line.
std::vector<std::string> handWrittenProject() {
    // Each section opens with a lone "#" line followed by its name line, and the list ends with a
    // closing "#". Tests find lines in it by their exact text, so changing a line that a std::find
    // looks for changes those tests.
    return {
        "#",
        "#CONFIGGERAL",
        "TIPO = LD",
        "MODELO = ZT 320",
        "VERSAO = 1",
        "ENDERECO CLP_RS232 = 3",
        "ENDERECO CLP_RS485 = 4",
        "TIPO PROTOCOLO_RS232 = 2",
        "TIPO PROTOCOLO_RS485 = 1",
        "BAUDRATE_RS232 = 6",
        "BAUDRATE_RS485 = 7",
        "SENHA 1 = 1234",
        "SENHA 2 = 0000",
        "SENHA 3 = 9876",
        "CONFIGENVIOPARTEMP = 1",
        "#",
        "#LADDER",
        "0010001CNA1001010#%I0.0",
        "0010002I000",
        "0010019BOB1001000#%Q0.0",
        "0010101CNA1001010#%I0.1",
        "00199\xFA"
        "Partida do motor", // byte 250 at position 6: stored as byte 0
        "00197Liga a bomba",
        "00197Desliga no nivel",
        "0020001TON1001010#%T1#50#2#1",
        "0020019BOB1001000#%Q0.1",
        "0020101TON2001010",
        "00299Temporizador",
        "00198Principal",
        "00198Principal",
        "#",
        "#IHM",
        "OBJECT PROG_IHM : tprog_ihm",
        "  HEADER_NAV = Header_Nav",
        "  HEADER_EVE = Header_Eve",
        "  HEADER_ALA = Header_Ala",
        "  GRUPOMESTRE = Menu",
        "  QTDE_CAMPO = 2",
        "  QTDEPAGINAS = 1",
        "END",
        "OBJECT Header_Nav : tgrupo",
        "  TIPO = 0",
        "  NEXT = Menu",
        "  PRIOR = NIL",
        "  HEADERPAG = NIL",
        "  CHAMADOPOR = NIL",
        "END",
        "OBJECT Menu : tgrupo",
        "  TIPO = 0",
        "  NEXT = NIL",
        "  PRIOR = Header_Nav",
        "  HEADERPAG = 0-hpMenu",
        "  CHAMADOPOR = NIL",
        "END",
        "OBJECT 0-hpMenu : tpagina",
        "  TEXTO =                                                                 ",
        "  QTDE_CAMPOS = 0",
        "  NOME = hpMenu",
        "  ID_PAGINA = 0",
        "  TIPO = 0",
        "  BARGRAPH = 0",
        "  NIVSEN = 0",
        "  ENDALARME = ",
        "  DESCRICAO = ",
        "  NEXT = 1-Inicio",
        "  LINK_OP1 = NIL",
        "  LINK_OP2 = NIL",
        "  HEADERCAMPO = NIL",
        "END",
        "OBJECT 1-Inicio : tpagina",
        "  TEXTO = Bomba 1         Vazao:                                          ",
        "  QTDE_CAMPOS = 0",
        "  NOME = Inicio",
        "  ID_PAGINA = 1",
        "  TIPO = 0",
        "  BARGRAPH = 0",
        "  NIVSEN = 0",
        "  ENDALARME = ",
        "  DESCRICAO = ",
        "  NEXT = NIL",
        "  LINK_OP1 = NIL",
        "  LINK_OP2 = NIL",
        "  HEADERCAMPO = 1",
        "END",
        "OBJECT 1 : tcampo",
        "  ID = 1",
        "  INICIO = 0",
        "  TAMANHO = 0",
        "  TIPO = 0",
        "  ENDERECO = ",
        "  FORMATO = ",
        "  NIVSEN = 0",
        "  VALMAX = 0",
        "  VALMIN = 0",
        "  NEXT = 2",
        "  PRIOR = NIL",
        "END",
        "OBJECT 2 : tcampo",
        "  ID = 2",
        "  INICIO = 23",
        "  TAMANHO = 5",
        "  TIPO = 1",
        "  ENDERECO = %MW20",
        "  FORMATO = 999.9",
        "  NIVSEN = 0",
        "  VALMAX = 65535",
        "  VALMIN = 0",
        "  NEXT = NIL",
        "  PRIOR = 1",
        "END",
        "OBJECT Header_Eve : tgrupo",
        "  TIPO = 1",
        "  NEXT = NIL",
        "  PRIOR = NIL",
        "  HEADERPAG = NIL",
        "  CHAMADOPOR = NIL",
        "END",
        "OBJECT Header_Ala : tgrupo",
        "  TIPO = 2",
        "  NEXT = NIL",
        "  PRIOR = NIL",
        "  HEADERPAG = NIL",
        "  CHAMADOPOR = NIL",
        "END",
        "#",
        "#TABSIMB",
        "%I0.0;PARTIDA;botao verde",
        "%Q0.0;MOTOR;",
        "#",
        "#TABSTR",
        "0;LIGADO",
        "1;DESLIGADO",
        "#",
        "#TABREC",
        "%MW10;%MW11;",
        "100;200;",
        "#",
        "#TABCOMP",
        "Read holding register;1;0010;0020;0005;0001",
        "#",
    };
}

// Each test gets a fresh temporary folder, and files are placed in it by name.
struct Fixture : ::testing::Test {
    test::TempDir dir;

    std::filesystem::path write(const std::string& name, const std::string& bytes) {
        const auto path = dir / name;
        // A failed setup write is recorded, but the path is still returned, so the test goes on
        // and fails on its own checks.
        EXPECT_TRUE(text::writeFileAtomic(path, bytes));
        return path;
    }
    static std::string read(const std::filesystem::path& path) {
        // A file that cannot be read compares as "<missing>", which no expected content equals, so
        // a byte comparison fails instead of the test stopping.
        return text::readFileBytes(path).value_or("<missing>");
    }
};

using ProjectFile = Fixture;

TEST_F(ProjectFile, HandWrittenScrambledFileReadsAndWritesBackIdentical) {
    // Built by the independent scrambler, so the load must undo exactly that shift and the later
    // save must redo it.
    const std::string bytes = handScrambled(handWrittenProject());
    ASSERT_NE(bytes.find('\0'), std::string::npos); // the byte 0 is really there
    const auto path = write("obra.vlp", bytes);

    Project project;
    TPrograma edited;
    const auto loaded = CarregaProjeto(path, project, edited);
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.layout, FileLayout::Scrambled);
    EXPECT_TRUE(loaded.notices.empty());

    // The name is the file stem without ".vlp", and the location is the folder that holds the
    // file.
    EXPECT_EQ(project.record.name, "obra");
    EXPECT_EQ(project.record.location, dir.path());
    EXPECT_EQ(project.record.model, "ZT 320");
    EXPECT_EQ(project.record.config.baudRS485, 7);
    EXPECT_EQ(project.record.config.senhas[2], "9876");
    EXPECT_EQ(project.record.config.envioParcial, 1);
    EXPECT_EQ(edited.count(), 2);
    // The edited program reports slot 1, and slot 1 in the project holds the same logics, as the
    // check on logic 2's title through project.record.program(1) shows.
    EXPECT_EQ(edited.slot, 1);
    EXPECT_EQ(edited.name, "Principal");
    // The title keeps the byte that the file stores as zero, so the reader does not stop at a zero
    // byte.
    EXPECT_EQ(edited.logic(1).title, "\xFA"
                                     "Partida do motor");
    // The two comment lines of logic 1 are joined into one comment with CR LF between them.
    EXPECT_EQ(edited.logic(1).comment, "Liga a bomba\r\nDesliga no nivel");
    EXPECT_EQ(edited.logic(2).cell(1, 1).text, "TON2001010");
    EXPECT_EQ(project.record.program(1).logic(2).title, "Temporizador");
    EXPECT_EQ(loaded.ladder.timerCells.size(), 2u);
    ASSERT_EQ(project.hmi.list(hmi::GroupList::Navigation).size(), 2u);
    // Index 0 of the navigation list is Header_Nav, so index 1 is Menu, the group that GRUPOMESTRE
    // names in the file.
    const hmi::tgrupo& menu = *project.hmi.list(hmi::GroupList::Navigation)[1];
    EXPECT_EQ(project.hmi.GRUPOMESTRE, &menu);
    ASSERT_EQ(menu.pages.size(), 2u);
    // fields.at(1) is the second field of page 1-Inicio, which is OBJECT 2 with ENDERECO %MW20.
    EXPECT_EQ(menu.pages[1]->fields.at(1)->ENDERECO, "%MW20");
    EXPECT_EQ(tables::SimboloDoEndereco(project.symbols, "%I0.0"), "PARTIDA");
    EXPECT_EQ(project.hmiStrings.texts, (std::vector<std::string>{"LIGADO", "DESLIGADO"}));
    // Recipe cells are addressed as (column, row), with row 0 holding the addresses. Column 1, row
    // 1 is therefore the 200 of "100;200;".
    EXPECT_EQ(project.recipes.cell(1, 1), "200");
    EXPECT_EQ(comm::NumeroEntradasCompartilhamento(project.sharing), 1);

    const auto copy = dir / "copia.vlp";
    // Saved with default options under another name. Equal bytes show that the default save is
    // scrambled and loses nothing.
    ASSERT_TRUE(SalvaProjeto(copy, project, edited).ok);
    EXPECT_EQ(read(copy), bytes);
}

TEST_F(ProjectFile, PlainAndScrambledFormsLoadTheSame) {
    const auto scrambled = write("a.vlp", handScrambled(handWrittenProject()));
    const auto plain = write("b.vlp", plainBytes(handWrittenProject()));
    Project p1, p2;
    TPrograma e1, e2;
    ASSERT_TRUE(CarregaProjeto(scrambled, p1, e1).ok);
    const auto r2 = CarregaProjeto(plain, p2, e2);
    ASSERT_TRUE(r2.ok);
    EXPECT_EQ(r2.layout, FileLayout::Plain);
    // Written back, both give the same bytes.
    ASSERT_TRUE(SalvaProjeto(dir / "a2.vlp", p1, e1));
    ASSERT_TRUE(SalvaProjeto(dir / "b2.vlp", p2, e2));
    EXPECT_EQ(read(dir / "a2.vlp"), read(dir / "b2.vlp"));
    // Default saves are scrambled, so they also match the hand-scrambled input.
    EXPECT_EQ(read(dir / "a2.vlp"), read(scrambled));
}

TEST_F(ProjectFile, ConvertToPlainWritesTheUnscrambledText) {
    const auto path = write("a.vlp", handScrambled(handWrittenProject()));
    Project p;
    TPrograma e;
    ASSERT_TRUE(CarregaProjeto(path, p, e));
    SaveOptions options;
    // With scrambling off, the lines are written as they are, each ended by CR LF.
    options.scrambled = false;
    ASSERT_TRUE(SalvaProjeto(dir / "plain.vlp", p, e, options));
    EXPECT_EQ(read(dir / "plain.vlp"), plainBytes(handWrittenProject()));
    // plainProjectText undoes the shift on raw file bytes and returns the lines, here the
    // hand-written ones.
    EXPECT_EQ(plainProjectText(read(path)), handWrittenProject());
}

// The state a failed open must leave alone.
void giveSomeState(Project& project, TPrograma& edited) {
    project.record.name = "open";
    project.record.modified = true;
    project.symbols.rows = {{"%M1", "KEEP", ""}, {}};
    edited.setName("still here");
    edited.logic(1).cell(1, 0).set("CNA1001010#%I0.0");
    // Appended after the navigation list's first group, so "Kept" lands at index 1, where the
    // failure test looks for it.
    hmi::appendGroup(project.hmi, hmi::GroupList::Navigation, "Kept");
}

TEST_F(ProjectFile, DamagedOrUnreadableFileLoadsNothing) {
    auto truncated = handWrittenProject();
    truncated.resize(truncated.size() - 6); // the end of #TABREC and all after it are gone
    auto badHmi = handWrittenProject();
    *std::find(badHmi.begin(), badHmi.end(), "  INICIO = 23") = "  INICIO = 64";
    struct Case {
        std::string name;
        std::optional<std::string> bytes; // nullopt: no file
        // The message number expected in the single notice.
        int message;
    };
    // A missing file, bytes that are not a project, a file cut short in either layout and a
    // refused HMI value each give their own message.
    const std::vector<Case> cases = {
        {"truncated.vlp", handScrambled(truncated), kMsgFileDamaged},
        {"truncated-plain.vlp", plainBytes(truncated), kMsgFileDamaged},
        {"missing.vlp", std::nullopt, kMsgFileCannotRead},
        {"garbage.vlp", std::string("\x01\x02garbage\r\nmore"), kMsgNotAProject},
        {"empty.vlp", std::string(), kMsgNotAProject},
        {"bad-hmi.vlp", handScrambled(badHmi), kMsgHmiCannotRead},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With no bytes nothing is written, so the path names a file that does not exist.
        const auto path = c.bytes ? write(c.name, *c.bytes) : dir / c.name;
        Project project;
        TPrograma edited;
        // Set before the load, so that a failed load can be seen to leave project and program as
        // they were.
        giveSomeState(project, edited);
        const auto result = CarregaProjeto(path, project, edited);
        EXPECT_FALSE(result.ok);
        ASSERT_EQ(result.notices.size(), 1u);
        EXPECT_EQ(result.notices[0].message, c.message);
        EXPECT_EQ(result.notices[0].kind, Prompts::Kind::Error);
        EXPECT_EQ(project.record.name, "open");
        EXPECT_TRUE(project.record.modified);
        EXPECT_EQ(project.symbols.rows[0].symbol, "KEEP");
        EXPECT_EQ(edited.name, "still here");
        ASSERT_EQ(project.hmi.list(hmi::GroupList::Navigation).size(), 2u);
        EXPECT_EQ(project.hmi.list(hmi::GroupList::Navigation)[1]->name, "Kept");
        if (c.bytes) {
            EXPECT_EQ(read(path), *c.bytes); // the file is not touched
        }
    }
}

TEST_F(ProjectFile, ARefusedHmiSectionNamesTheFileTheObjectAndTheLine) {
    auto lines = handWrittenProject();
    const auto at = std::find(lines.begin(), lines.end(), "  INICIO = 23");
    *at = "  INICIO = 64";
    const auto hmiStart = std::find(lines.begin(), lines.end(), "#IHM") + 1;
    const auto path = write("h.vlp", plainBytes(lines));
    Project project;
    TPrograma edited;
    const auto result = CarregaProjeto(path, project, edited);
    ASSERT_EQ(result.notices.size(), 1u);
    EXPECT_EQ(result.notices[0].message, kMsgHmiCannotRead);
    // The arguments are separated by ';': first the path as pathArgument gives it, then the quoted
    // object header, the line and the reason.
    EXPECT_EQ(result.notices[0].arguments, pathArgument(path) + ";\"OBJECT 2 : tcampo\", line " +
                                               std::to_string(at - hmiStart + 1) +
                                               ": 64 is outside 0 ... 63");
}

TEST_F(ProjectFile, DamagedNoticeNamesFileAndSection) {
    auto truncated = handWrittenProject();
    // Dropping the final "#" leaves #TABCOMP, the last section, without its closing mark, so that
    // section is the one named as damaged.
    truncated.pop_back();
    const auto path = write("t.vlp", plainBytes(truncated));
    Project project;
    TPrograma edited;
    const auto result = CarregaProjeto(path, project, edited);
    ASSERT_EQ(result.notices.size(), 1u);
    EXPECT_EQ(result.notices[0].arguments, pathArgument(path) + ";#TABCOMP");

    // The message text is taken from the row at index kMsgFileDamaged. Its [0] and [1] are filled,
    // in order, with the ';'-separated arguments.
    LanguageTable table;
    table.rows.assign(470, {"", "", ""});
    table.rows[0] = {"", "", "Portugu\xEAs"};
    table.rows[kMsgFileDamaged] = {"461", "", "Arquivo [0] danificado na se\xE7\xE3o [1]."};
    Language language;
    language.table = table;
    test::ScriptedPrompts prompts;
    // showReport shows each notice through the prompts with its kind, so one error notice gives
    // one error prompt.
    showReport(result, language, prompts);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].kind, Prompts::Kind::Error);
    EXPECT_EQ(prompts.shown[0].text,
              "Arquivo " + pathArgument(path) + " danificado na se\xE7\xE3o #TABCOMP.");
}

TEST_F(ProjectFile, FailedSaveKeepsTheOldFileAndTheProjectState) {
    // A name so long that no temporary file can be made beside it: the write fails after the
    // old file exists (this works whatever the user's rights, root included).
    const std::string longName = std::string(246, 'a') + ".vlp";
    const auto path = dir / longName;
    {
        // Written with a plain stream, because an atomic write would need the same temporary file
        // that this name prevents.
        std::ofstream out(path, std::ios::binary);
        out << handScrambled(handWrittenProject());
    }
    Project project;
    TPrograma edited;
    ASSERT_TRUE(CarregaProjeto(path, project, edited));
    const std::string before = read(path);
    // These are the changes a successful save would commit: clearing the mark, copying the edited
    // program into slot 1 and dropping the bad cell.
    project.record.modified = true;
    edited.logic(1).setTitle("changed");
    edited.logic(2).cell(3, 3).set("CNA1001000#\xE7"); // would be dropped by a save

    bool called = false;
    SaveOptions options;
    options.onSaved = [&](const std::filesystem::path&) { called = true; };
    const auto report = SalvaProjeto(path, project, edited, options);

    EXPECT_FALSE(report.ok);
    ASSERT_EQ(report.notices.size(), 1u);
    EXPECT_EQ(report.notices[0].message, kMsgFileCannotWrite);
    EXPECT_EQ(report.notices[0].kind, Prompts::Kind::Error);
    // When the write fails, the old bytes stay, onSaved is not called and none of the commits
    // above happen.
    EXPECT_EQ(read(path), before);
    EXPECT_TRUE(project.record.modified);
    EXPECT_FALSE(called);
    EXPECT_FALSE(edited.logic(2).cell(3, 3).empty());
    EXPECT_NE(project.record.program(1).logic(1).title, "changed");
    // Temporary files are recognised by a name starting with ".a", and none may remain after the
    // failed write.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename().string().rfind(".a", 0), std::string::npos)
            << "temporary file left behind";
    }
}

TEST_F(ProjectFile, SuccessfulSaveMarksHistoryClearsModifiedAndReportsDroppedCells) {
    Project project;
    project.record.name = "obra";
    project.record.location = dir.path();
    project.record.modified = true;
    // Three zeroed history records of 96 bytes each, kept beside the project as obra.hdw.
    const std::string history(3 * 96, '\0');
    write("obra.hdw", history);
    TPrograma edited;
    edited.slot = 1;
    // Logic 3 holds two cells that the save drops, while logic 1's cell is kept.
    ladder::setLogicCount(edited, 3);
    edited.logic(1).cell(1, 0).set("CNA1001010#%I0.0");
    edited.logic(3).cell(1, 2).set("CNA1001010#%I\xE7");
    edited.logic(3).cell(3, 4).set("CNA1001000#\x1F");

    std::vector<std::filesystem::path> saved;
    SaveOptions options;
    options.onSaved = [&](const std::filesystem::path& p) { saved.push_back(p); };
    // filePath joins location and name, so the history file is found beside it under the same name
    // with .hdw.
    const auto report = SalvaProjeto(project.record.filePath(), project, edited, options);
    ASSERT_TRUE(report.ok);
    EXPECT_EQ(saved, std::vector<std::filesystem::path>{project.record.filePath()});
    EXPECT_FALSE(project.record.modified);
    const std::string marked = read(dir / "obra.hdw");
    ASSERT_EQ(marked.size(), history.size());
    for (std::size_t i = 0; i < marked.size(); ++i) {
        // Saving a modified project sets the first byte of every 96-byte record to 1 and leaves
        // the rest as it was.
        EXPECT_EQ(marked[i], i % 96 == 0 ? '\x01' : '\0') << i;
    }
    ASSERT_EQ(report.notices.size(), 1u);
    EXPECT_EQ(report.notices[0].kind, Prompts::Kind::Warning);
    EXPECT_EQ(report.notices[0].message, kMsgCellsDropped);
    // The arguments name logic 3 first, then the two dropped cells.
    EXPECT_EQ(report.notices[0].arguments, "3;(2,1) (4,3)");
    // Dropped cells are removed from both the edited program and slot 1, while valid cells are
    // copied into slot 1.
    EXPECT_TRUE(edited.logic(3).cell(1, 2).empty());
    EXPECT_TRUE(project.record.program(1).logic(3).cell(3, 4).empty());
    EXPECT_EQ(project.record.program(1).logic(1).cell(1, 0).text, "CNA1001010#%I0.0");

    // Not modified: the history stays as it is.
    write("obra.hdw", history);
    ASSERT_TRUE(SalvaProjeto(project.record.filePath(), project, edited));
    EXPECT_EQ(read(dir / "obra.hdw"), history);
}

TEST_F(ProjectFile, HistoryMarkingTouchesOnlyWholeRecords) {
    // 2 * 96 + 10 = 202 bytes hold two whole records and a 10-byte tail. Only offsets 0 and 96 are
    // marked, and the tail keeps its bytes.
    std::string history(2 * 96 + 10, '\x07');
    write("h.hdw", history);
    ASSERT_TRUE(markDownloadHistory(dir / "h.hdw"));
    history[0] = history[96] = '\x01';
    EXPECT_EQ(read(dir / "h.hdw"), history);
    // A missing history file counts as success and is not created.
    ASSERT_TRUE(markDownloadHistory(dir / "missing.hdw"));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.hdw"));
}

TEST_F(ProjectFile, TrailingBlankLinesAfterTheLastMarkAreNoDamage) {
    const auto path = write("b.vlp", plainBytes(handWrittenProject()) + "\r\n\r\n");
    Project project;
    TPrograma edited;
    EXPECT_TRUE(CarregaProjeto(path, project, edited).ok);
}

TEST_F(ProjectFile, EmptyProjectIsEverySectionAndTheThreeLadderLines) {
    Project project;
    TPrograma edited;
    SaveOptions options;
    options.scrambled = false;
    // A default Project and program, written plain, give every section in a fixed order with its
    // default contents.
    ASSERT_TRUE(SalvaProjeto(dir / "novo.vlp", project, edited, options));
    auto expected = std::vector<std::string>{"#", "#CONFIGGERAL"};
    // LinhasConfigGeral gives the config lines for a kind, a model and a config. A default project
    // uses LD, ZT640 and configGeralPadrao.
    const auto config = LinhasConfigGeral({"LD", "ZT640", configGeralPadrao()});
    expected.insert(expected.end(), config.begin(), config.end());
    // An empty program gives three ladder lines with nothing after their prefixes.
    for (const std::string line : {"#", "#LADDER", "00199", "00198", "00198", "#", "#IHM"}) {
        expected.push_back(line);
    }
    const auto hmiLines = hmi::LinhasIHM(hmi::NovoProgramaIHM()); // the new panel program
    expected.insert(expected.end(), hmiLines.begin(), hmiLines.end());
    for (const std::string line :
         {"#", "#TABSIMB", "#", "#TABSTR", "#", "#TABREC", "#", "#TABCOMP", ";;;;;", "#"}) {
        expected.push_back(line);
    }
    EXPECT_EQ(read(dir / "novo.vlp"), plainBytes(expected));
}

TEST_F(ProjectFile, ForeignSectionsAreKeptAndWrittenAfterTheKnownOnes) {
    auto lines = handWrittenProject();
    // A section of another name between #LADDER and #IHM, one at the end, and #TABSTR twice.
    const auto ihm = std::find(lines.begin(), lines.end(), "#IHM") - 1;
    lines.insert(ihm, {"#", "#FUTURO", "x=1", "y=2"});
    // Inserted before the closing "#": a second #TABSTR and an empty #OUTRA.
    lines.insert(lines.end() - 1, {"#", "#TABSTR", "2;TERCEIRO", "#", "#OUTRA"});
    const auto path = write("f.vlp", plainBytes(lines));
    Project project;
    TPrograma edited;
    ASSERT_TRUE(CarregaProjeto(path, project, edited));
    // A repeated #TABSTR adds its texts after those of the first.
    EXPECT_EQ(project.hmiStrings.texts,
              (std::vector<std::string>{"LIGADO", "DESLIGADO", "TERCEIRO"}));
    ASSERT_EQ(project.foreignSections.size(), 2u);
    // Foreign sections are kept in read order, each with its lines.
    EXPECT_EQ(project.foreignSections[0], (ForeignSection{"#FUTURO", {"x=1", "y=2"}}));
    EXPECT_EQ(project.foreignSections[1], (ForeignSection{"#OUTRA", {}}));

    SaveOptions options;
    options.scrambled = false;
    ASSERT_TRUE(SalvaProjeto(dir / "g.vlp", project, edited, options));
    auto written = text::splitLines(read(dir / "g.vlp"));
    // Foreign sections are written after all known sections, just before the closing "#".
    const std::vector<std::string> tail(written.end() - 7, written.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"#", "#FUTURO", "x=1", "y=2", "#", "#OUTRA", "#"}));
}

TEST_F(ProjectFile, MissingSectionsLeaveEmptyTablesAndProgram) {
    // Only #CONFIGGERAL is present, holding just a model, and the extension is uppercase.
    const auto path = write("Min.VLP", plainBytes({"#", "#CONFIGGERAL", "MODELO = Pelta", "#"}));
    Project project;
    // State left over from before must be replaced by defaults, not kept.
    project.symbols.rows = {{"%M1", "OLD", ""}};
    TPrograma edited;
    edited.setName("old");
    const auto result = CarregaProjeto(path, project, edited);
    ASSERT_TRUE(result.ok);
    // The stem keeps its case.
    EXPECT_EQ(project.record.name, "Min");
    EXPECT_EQ(project.record.model, "Pelta");
    EXPECT_EQ(project.record.kind, "LD");
    EXPECT_EQ(project.record.config, configGeralPadrao());
    EXPECT_EQ(project.symbols, tables::SymbolTable{});
    EXPECT_EQ(project.recipes, tables::RecipeGrid{});
    EXPECT_EQ(edited.count(), 1);
    EXPECT_EQ(edited.name, "");
    EXPECT_TRUE(isProjectFileName(path));
}

TEST_F(ProjectFile, RecipeSectionEmptyWhenTopLeftCellIsEmpty) {
    Project project;
    // Column 0 stays empty, so the top-left cell is empty even though column 1 has an address and
    // a value.
    project.recipes.setColumns(2);
    project.recipes.cell(1, 0) = "%MW2";
    project.recipes.cell(1, 1) = "5";
    TPrograma edited;
    SaveOptions options;
    options.scrambled = false;
    ASSERT_TRUE(SalvaProjeto(dir / "r.vlp", project, edited, options));
    const auto lines = text::splitLines(read(dir / "r.vlp"));
    const auto rec = std::find(lines.begin(), lines.end(), "#TABREC");
    ASSERT_NE(rec, lines.end());
    // The section is written with no lines.
    EXPECT_EQ(*(rec + 1), "#");
}

TEST_F(ProjectFile, ControlCharactersNeverSplitTheFile) {
    Project project;
    // Each of these texts holds control characters that the writer replaces.
    project.record.model = "ZT\t640";
    project.symbols.rows = {{"%M1", "A", "line\r\nbreak"}, {}};
    TPrograma edited;
    edited.logic(1).setTitle("\ttab first"); // position 6 in its line; a tab at 1 is LF
    edited.logic(1).setComment("one\r\ntwo\nthree");
    const auto path = dir / "c.vlp";
    const auto report = SalvaProjeto(path, project, edited);
    ASSERT_TRUE(report.ok);
    std::vector<std::string> cleaned;
    // One notice for each section where text was cleaned, in section order.
    for (const auto& n : report.notices) {
        EXPECT_EQ(n.message, kMsgTextCleaned);
        cleaned.push_back(n.arguments);
    }
    EXPECT_EQ(cleaned, (std::vector<std::string>{"#CONFIGGERAL", "#LADDER", "#TABSIMB"}));

    Project back;
    TPrograma backEdited;
    ASSERT_TRUE(CarregaProjeto(path, back, backEdited));
    // A tab becomes a space. In a logic comment CR LF stays a line break and a lone LF becomes a
    // space, while in a symbol comment CR and LF each become a space.
    EXPECT_EQ(back.record.model, "ZT 640");
    EXPECT_EQ(backEdited.logic(1).title, " tab first");
    EXPECT_EQ(backEdited.logic(1).comment, "one\r\ntwo three");
    EXPECT_EQ(back.symbols.rows[0].comment, "line  break");

    // A foreign section's name read from a plain file may hold a tab too.
    const auto plain = dir / "p.vlp";
    // The second line starts with a tab, so this plain file holds one foreign section whose name
    // begins with that tab.
    ASSERT_TRUE(text::writeFileAtomic(plain, "#\r\n\t#X\r\nx\r\n#\r\n"));
    ASSERT_TRUE(CarregaProjeto(plain, back, backEdited));
    ASSERT_EQ(back.foreignSections.size(), 1u);
    // The save cleans the name to " #X", and loading again must still find one section with its
    // line.
    const auto again = SalvaProjeto(plain, back, backEdited);
    ASSERT_TRUE(again.ok);
    ASSERT_TRUE(CarregaProjeto(plain, back, backEdited));
    ASSERT_EQ(back.foreignSections.size(), 1u);
    EXPECT_EQ(back.foreignSections[0], (ForeignSection{" #X", {"x"}}));
}

TEST_F(ProjectFile, ForeignNamesThatCleanAlikeStayApartAndTheRoundTripIsStable) {
    // "\t#X", "\x1f#X" and " #X" all clean to " #X"; the reader would join them into one.
    const auto path = dir / "n.vlp";
    // Three foreign sections whose names differ only in their first byte.
    ASSERT_TRUE(text::writeFileAtomic(path, "#\r\n #X\r\na\r\n#\r\n\t#X\r\nb\r\n#\r\n\x1f#X\r\n"
                                            "c\r\n#\r\n"));
    Project project;
    TPrograma edited;
    ASSERT_TRUE(CarregaProjeto(path, project, edited));
    ASSERT_EQ(project.foreignSections.size(), 3u);
    const auto saved = SalvaProjeto(path, project, edited);
    ASSERT_TRUE(saved.ok);
    std::vector<std::string> cleaned;
    for (const auto& n : saved.notices) {
        cleaned.push_back(n.arguments);
    }
    // The first name stays as cleaned, and the next two get " (2)" and " (3)" so the reader keeps
    // them apart. Each renamed section gives a notice.
    EXPECT_EQ(cleaned, (std::vector<std::string>{" #X (2)", " #X (3)"}));
    Project back;
    TPrograma backEdited;
    ASSERT_TRUE(CarregaProjeto(path, back, backEdited));
    EXPECT_EQ(back.foreignSections, (std::vector<ForeignSection>{
                                        {" #X", {"a"}}, {" #X (2)", {"b"}}, {" #X (3)", {"c"}}}));
    // projectLines builds the file lines in memory, so equal lines mean that a further save gives
    // the same file.
    EXPECT_EQ(projectLines(back, backEdited).lines, projectLines(project, edited).lines);
}

} // namespace
} // namespace velmora::project

// velmora FILE: a project named on the command line opens as Open project opens it; a program
// or panel program is imported into the open project; anything else is a box and nothing more.
#include "core/project/command_line_open.h"

#include "core/hmi/hmi_text.h"
#include "core/lang/language_file.h"
#include "core/lang/message_args.h"
#include "core/project/program_files.h"
#include "core/project/project_file.h"
#include "core/text/atomic_file.h"
#include "core/workspace.h"

#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompts.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace velmora::project {
namespace {

namespace fs = std::filesystem;
using Kind = Prompts::Kind;

// Data folder given by the VELMORA_DATA_DIR macro; the language file and the example projects are
// read from it.
const fs::path kData(VELMORA_DATA_DIR);

// Only the last suffix counts, in any letter case: "obra.vlp.bak" ends in .bak, and "vlp", ".vlp"
// and "" have no suffix at all, so all four are Unknown.
TEST(CommandLineFileKind, TheSuffixInAnyLetterCaseNamesTheKind) {
    const std::pair<const char*, CommandLineFileKind> cases[] = {
        {"obra.vlp", CommandLineFileKind::Project},
        {"/x/OBRA.VLP", CommandLineFileKind::Project},
        {"a.b.Vlp", CommandLineFileKind::Project},
        {"esteira.vlm", CommandLineFileKind::Program},
        {"ESTEIRA.VLM", CommandLineFileKind::Program},
        {"painel.IHM", CommandLineFileKind::Hmi},
        {"painel.ihm", CommandLineFileKind::Hmi},
        {"painel.Ihm", CommandLineFileKind::Hmi},
        {"notas.txt", CommandLineFileKind::Unknown},
        {"vlp", CommandLineFileKind::Unknown},
        {"obra.vlp.bak", CommandLineFileKind::Unknown},
        {".vlp", CommandLineFileKind::Unknown}, // a hidden file named "vlp", no suffix
        {"", CommandLineFileKind::Unknown},
    };
    for (const auto& [name, kind] : cases) {
        // Streaming the name makes a failure say which case broke.
        EXPECT_EQ(commandLineFileKind(name), kind) << name;
    }
}

// Each test gets a fresh temp folder and workspace; env ties the command to scripted prompts and
// file dialogs, whose records (shown, asked) the tests read afterwards to see which boxes and
// dialogs the command used.
struct CommandLineOpen : ::testing::Test {
    test::TempDir dir;
    Workspace ws;
    test::ScriptedPrompts prompts;
    test::ScriptedFileDialogs files;
    ImmediateOpening opening;
    ProjectEnv env{ws, prompts, files, opening, {}, {}, {}};

    // Loading the language table lets t() build the very texts the command shows; home is moved
    // into the temp folder and its projects folder created, so the command writes nothing outside
    // it.
    void SetUp() override {
        ASSERT_TRUE(CarregaIdiomas(kData / "ConfigIdiomas.txt", ws.language.table).ok);
        ws.home.path = dir / "home";
        fs::create_directories(ws.home.projects());
    }
    // Message n of the loaded language with its arguments, for comparing with the text of a shown
    // box.
    std::string t(int n, std::string_view args = {}) const { return ws.language.text(n, args); }
    // Copies a shipped example into the temp folder under a new name, so a test can open and
    // change it; the new name becomes the project's name, as "OBRA.VLP" gives "OBRA".
    fs::path copyExample(const std::string& name, const std::string& as) {
        const fs::path target = dir / as;
        fs::copy_file(kData / "examples" / name, target);
        return target;
    }
    // Reads an example straight from the data folder as a reference; the edited program that
    // CarregaProjeto also fills is thrown away.
    Project load(const std::string& example) {
        Project p;
        ladder::TPrograma edited;
        EXPECT_TRUE(CarregaProjeto(kData / "examples" / example, p, edited).ok);
        return p;
    }
};

TEST_F(CommandLineOpen, AProjectOpensAsOpenProjectDoes) {
    const fs::path file = copyExample("temporizadores.vlp", "OBRA.VLP");
    // Set beforehand so the check below shows that opening a project empties the logic clipboard.
    ws.session.logicClipboardFilled = true;
    const CommandResult r = AbreArquivoDaLinhaDeComando(env, file);
    ASSERT_TRUE(r.done);
    EXPECT_TRUE(prompts.shown.empty());
    // The file was named on the command line, so no file dialog is asked and no box is shown.
    EXPECT_TRUE(files.asked.empty()); // no file dialog: the file was named
    EXPECT_TRUE(ws.session.projectOpen);
    EXPECT_EQ(ws.project.record.name, "OBRA");
    EXPECT_EQ(ws.project.record.location, dir.path());
    EXPECT_EQ(ws.session.projectFolder, dir.path());
    EXPECT_FALSE(ws.session.logicClipboardFilled);
    // The opened file goes first in the recent list, and the result asks the caller to redo
    // layout, title and recent menu.
    EXPECT_EQ(ws.settings.recentes[0], file.string());
    EXPECT_TRUE(r.layout);
    EXPECT_TRUE(r.title);
    EXPECT_TRUE(r.recentMenu);
    // Matching the program's logic count with a direct load of the same example shows the content
    // came from the file.
    EXPECT_EQ(ws.project.record.program(1).count(),
              load("temporizadores.vlp").record.program(1).count());
}

TEST_F(CommandLineOpen, ARelativeNameIsTakenFromTheCurrentFolder) {
    copyExample("maquina.vlp", "maquina.vlp");
    const fs::path before = fs::current_path();
    // The current folder is restored right after the call and before any assertion, so a failed
    // check cannot leave later tests running in the temp folder.
    fs::current_path(dir.path());
    const CommandResult r = AbreArquivoDaLinhaDeComando(env, "./sub/../maquina.vlp");
    fs::current_path(before);
    ASSERT_TRUE(r.done) << (prompts.shown.empty() ? "" : prompts.shown[0].text);
    // The stored path is the plain dir/maquina.vlp, with the "./sub/.." of the typed name gone.
    EXPECT_EQ(ws.project.record.filePath(), dir / "maquina.vlp");
    EXPECT_EQ(ws.session.projectFolder, dir.path());
}

// A modified open project raises message 75 before anything is read: Cancel returns not done and
// keeps the old project, while No opens the other one without saving.
TEST_F(CommandLineOpen, AModifiedProjectIsAskedAboutFirstAndCancelKeepsIt) {
    ASSERT_TRUE(AbreArquivoDaLinhaDeComando(env, copyExample("maquina.vlp", "maquina.vlp")).done);
    ws.project.record.modified = true;
    const fs::path other = copyExample("tabelas.vlp", "tabelas.vlp");

    prompts.queueAnswer(Prompts::Answer::Cancel);
    EXPECT_FALSE(AbreArquivoDaLinhaDeComando(env, other).done);
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{t(75)});
    EXPECT_EQ(ws.project.record.name, "maquina");

    // Cleared so the next check counts only the boxes of the second call.
    prompts.shown.clear();
    prompts.queueAnswer(Prompts::Answer::No);
    EXPECT_TRUE(AbreArquivoDaLinhaDeComando(env, other).done);
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{t(75)}); // asked once
    EXPECT_EQ(ws.project.record.name, "tabelas");
}

TEST_F(CommandLineOpen, ADamagedProjectIsTheOpensErrorAndNothingChanges) {
    ASSERT_TRUE(AbreArquivoDaLinhaDeComando(env, copyExample("maquina.vlp", "maquina.vlp")).done);
    const fs::path bad = dir / "ruim.vlp";
    // Control bytes and plain text, which the project reader must refuse.
    ASSERT_TRUE(text::writeFileAtomic(bad, std::string("\x01\x02 not a project\r\n")));
    EXPECT_FALSE(AbreArquivoDaLinhaDeComando(env, bad).done);
    ASSERT_FALSE(prompts.shown.empty());
    EXPECT_EQ(prompts.shown[0].kind, Kind::Error);
    // After the Error box the project that was open before stays open and unchanged.
    EXPECT_EQ(ws.project.record.name, "maquina");
    EXPECT_TRUE(ws.session.projectOpen);
}

// Files that cannot be opened or imported: one box naming the file, nothing opened.
TEST_F(CommandLineOpen, WhatCannotBeOpenedIsOneBoxAndNothingElse) {
    // Each file holds only "x"; the .vlm and .IHM ones are refused before being read, since no
    // project is open in this test.
    ASSERT_TRUE(text::writeFileAtomic(dir / "notas.txt", "x"));
    ASSERT_TRUE(text::writeFileAtomic(dir / "esteira.vlm", "x"));
    ASSERT_TRUE(text::writeFileAtomic(dir / "painel.IHM", "x"));
    // A folder with a project's name counts as missing, just like a name that does not exist.
    fs::create_directories(dir / "pasta.vlp");
    struct Case {
        fs::path file;
        Kind kind;
        int message;
    };
    // Missing and unknown files give an Error box; a program or panel program with no project to
    // import into gives an Information box.
    const std::vector<Case> cases = {
        {dir / "nada.vlp", Kind::Error, msg::kCommandLineFileMissing},
        {dir / "pasta.vlp", Kind::Error, msg::kCommandLineFileMissing},
        {dir / "notas.txt", Kind::Error, msg::kCommandLineFileUnknown},
        {dir / "esteira.vlm", Kind::Information, msg::kCommandLineNoProject},
        {dir / "painel.IHM", Kind::Information, msg::kCommandLineNoProject},
    };
    for (const auto& c : cases) {
        prompts.shown.clear();
        const CommandResult r = AbreArquivoDaLinhaDeComando(env, c.file);
        EXPECT_FALSE(r.done) << c.file;
        ASSERT_EQ(prompts.shown.size(), 1u) << c.file;
        EXPECT_EQ(prompts.shown[0].kind, c.kind) << c.file;
        // Each message is built from pathArgument of the file, and the next line checks the file's
        // name shows in the box.
        EXPECT_EQ(prompts.shown[0].text, t(c.message, pathArgument(c.file))) << c.file;
        EXPECT_NE(prompts.shown[0].text.find(c.file.filename().string()), std::string::npos);
        EXPECT_FALSE(ws.session.projectOpen);
    }
}

// A program exported under the name ESTEIRA is imported as program 2 of the open project, marks it
// modified and switches to the Ladder page; a second import of the same file is refused.
TEST_F(CommandLineOpen, AProgramFileIsImportedAsTheNextSlotOfTheOpenProject) {
    ASSERT_TRUE(
        AbreArquivoDaLinhaDeComando(env, copyExample("temporizadores.vlp", "obra.vlp")).done);
    // Cleared so the check below shows that the import itself marks the project modified.
    ws.project.record.modified = false;
    Project maquina = load("maquina.vlp");
    maquina.record.program(1).name = "ESTEIRA";
    const fs::path vlm = dir / "ESTEIRA.VLM";
    ASSERT_TRUE(exportaPrograma(vlm, maquina.record.program(1)).ok);

    const CommandResult r = AbreArquivoDaLinhaDeComando(env, vlm);
    ASSERT_TRUE(r.done) << (prompts.shown.empty() ? "" : prompts.shown[0].text);
    EXPECT_EQ(ws.project.record.programCount, 2);
    EXPECT_EQ(ws.project.record.program(2).name, "ESTEIRA");
    EXPECT_EQ(ws.project.record.program(2).count(), maquina.record.program(1).count());
    EXPECT_TRUE(ws.project.record.modified);
    EXPECT_EQ(r.page, NotebookPage::Ladder);

    // The same again: its name is in use now, the import's own refusal.
    EXPECT_FALSE(AbreArquivoDaLinhaDeComando(env, vlm).done);
    // Exactly one box: the import's own error and nothing from the command around it.
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].kind, Kind::Error);
    EXPECT_EQ(ws.project.record.programCount, 2);
}

// A panel program file replaces the open project's panel with what the file holds, marks the
// project modified and calls the rebuild callback once, with no box shown.
TEST_F(CommandLineOpen, APanelProgramReplacesThePanelOfTheOpenProject) {
    ASSERT_TRUE(
        AbreArquivoDaLinhaDeComando(env, copyExample("temporizadores.vlp", "obra.vlp")).done);
    // Cleared for the same reason as in the program import above.
    ws.project.record.modified = false;
    Project painel = load("ihm.vlp");
    const fs::path ihm = dir / "painel.Ihm";
    ASSERT_TRUE(hmi::ExportaIHM(ihm, painel.hmi, "painel"));
    // The stand-alone form carries no field texts: what the file holds is what comes in.
    const auto inFile = hmi::ImportaIHM(ihm, "obra");
    ASSERT_TRUE(inFile);
    // The panels must differ before the command runs, or the equality check after it would prove
    // nothing.
    ASSERT_NE(hmi::hmiOutline(ws.project.hmi), hmi::hmiOutline(*inFile.program));

    // Counts calls of the callback passed to the command, which must run once after the panel is
    // replaced.
    int rebuilt = 0;
    const CommandResult r = AbreArquivoDaLinhaDeComando(env, ihm, [&] { ++rebuilt; });
    ASSERT_TRUE(r.done) << (prompts.shown.empty() ? "" : prompts.shown[0].text);
    EXPECT_EQ(hmi::hmiOutline(ws.project.hmi), hmi::hmiOutline(*inFile.program));
    EXPECT_TRUE(ws.project.record.modified);
    EXPECT_EQ(rebuilt, 1);
    EXPECT_TRUE(prompts.shown.empty());
}

} // namespace
} // namespace velmora::project

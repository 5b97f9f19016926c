/*
 * Runs the project commands against a Workspace whose questions, file dialogs and new-project
 * dialog are scripted. Each command gets the ProjectEnv; a test queues answers, calls the command,
 * then checks the CommandResult, the prompts in the order shown, the files on disk, the window
 * title and the recent list. New, Open, Open recent and Close are refused while a logic is open. A
 * modified project is asked about before going on, and a failed save or load ends the command with
 * the project untouched. Name checks, model lists, recent entries and the timed opening window are
 * tested as free functions.
 */
#include "core/project/project_commands.h"

#include "core/lang/language_file.h"
#include "core/project/ladder_section.h"
#include "core/workspace.h"

#include "support/manual_timers.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompts.h"
#include "temp_dir.h"

#include "core/text/atomic_file.h"
#include "core/text/line_file.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>

namespace velmora::project {
namespace {

namespace fs = std::filesystem;
using Answer = Prompts::Answer;
using Buttons = Prompts::Buttons;

// Data folder from the VELMORA_DATA_DIR build definition; the language table and the example
// projects are read from it.
const fs::path kData(VELMORA_DATA_DIR);

struct Commands : ::testing::Test {
    test::TempDir dir;
    Workspace ws;
    test::ScriptedPrompts prompts;
    test::ScriptedFileDialogs files;
    ImmediateOpening opening;
    // Answers for the new-project dialog, taken from the front. An empty queue answers nullopt, as
    // a cancelled dialog would.
    std::deque<std::optional<NewProjectData>> dialogAnswers;
    // Counts how often the dialog was shown, so a test can prove that a refused command never
    // reached it.
    int dialogShown = 0;
    ProjectEnv env{ws,
                   prompts,
                   files,
                   opening,
                   [this](const NewProjectDialogMode&) -> std::optional<NewProjectData> {
                       ++dialogShown;
                       if (dialogAnswers.empty()) {
                           return std::nullopt;
                       }
                       auto a = dialogAnswers.front();
                       dialogAnswers.pop_front();
                       return a;
                   },
                   {},
                   {}};

    void SetUp() override {
        // The loaded language table lets t(n) compare prompts with the real message texts. Setting
        // home to the temporary folder keeps projects/ inside it.
        ASSERT_TRUE(CarregaIdiomas(kData / "ConfigIdiomas.txt", ws.language.table).ok);
        ws.home.path = dir.path();
        fs::create_directories(ws.home.projects());
    }
    // Message n from the loaded table, with args filled in. Tests compare prompt texts against it
    // instead of literal strings.
    std::string t(int n, std::string_view args = {}) const { return ws.language.text(n, args); }

    NewProjectData data(const std::string& name, const std::string& model = "ZT640") const {
        return NewProjectData{name, ws.home.projects(), "Ana", model};
    }
    // New project "name" in projetos/, no question expected.
    void create(const std::string& name) {
        dialogAnswers.push_back(data(name));
        // NovoProjeto leaves logic 1 open. That is why most tests call DescartaLogica right after
        // create.
        ASSERT_TRUE(NovoProjeto(env).done);
    }
    // Puts a contact into logic 1 and commits it: the project is modified.
    void editAndCommit() {
        ws.ladder.AbreLogica(1);
        ws.ladder.workingCopy.cell(1, 0).set("CNA1001010#%I0.0");
        // Writing the working copy into the program first means the contact is still in the
        // program once the logic is closed.
        ws.ladder.program.logic(1) = ws.ladder.workingCopy;
        ws.ladder.DescartaLogica();
        ws.project.record.modified = true;
    }
    std::string title() const { return windowTitle(uiStateOf(ws), ws.project.record.name); }
    // Opens a copy in the temporary folder, so tests may change the example and know the folder it
    // lives in.
    fs::path copyExample(const std::string& name) {
        const fs::path target = dir / name;
        fs::copy_file(kData / "examples" / name, target);
        return target;
    }
};

TEST_F(Commands, NewProjectIsSavedAtOnceWithLogicOneOpenAndHeadsTheRecentList) {
    dialogAnswers.push_back(data("obra", "ZT320"));
    const CommandResult r = NovoProjeto(env);
    ASSERT_TRUE(r.done);
    const fs::path file = ws.home.projects() / "obra.vlp";
    EXPECT_TRUE(fs::exists(file));
    // The new file heads the recent list, and r.recentMenu asks for the menu to be rebuilt.
    EXPECT_EQ(ws.settings.recentes[0], file.string());
    EXPECT_TRUE(r.recentMenu);
    EXPECT_EQ(r.page, NotebookPage::Ladder);
    EXPECT_EQ(ws.session.page, NotebookPage::Ladder);
    EXPECT_TRUE(ws.session.projectOpen);
    EXPECT_EQ(ws.ladder.openLogic(), 1);
    EXPECT_FALSE(ws.project.record.modified);
    EXPECT_EQ(title(), "Velmora - obra");
    EXPECT_EQ(ws.session.projectFolder, ws.home.projects());
    // Creating a project asks no question.
    EXPECT_TRUE(prompts.shown.empty());

    // What was written: the defaults, slot 1's name, the panel program named after the project.
    Project read;
    ladder::TPrograma edited;
    ASSERT_TRUE(CarregaProjeto(file, read, edited).ok);
    EXPECT_EQ(read.record.model, "ZT320");
    EXPECT_EQ(ws.project.record.author, "Ana");
    EXPECT_EQ(read.record.kind, "LD");
    // The saved file carries the default general configuration, and slot 1 is named after the
    // project with " 01".
    EXPECT_EQ(read.record.config, configGeralPadrao());
    EXPECT_EQ(read.record.program(1).name, "obra 01");
    EXPECT_EQ(read.hmi.name, "obra");
}

TEST_F(Commands, NamesDerivedFromALongNameAreCutTheFileNameIsNot) {
    const std::string name(50, 'a');
    create(name);
    EXPECT_EQ(ws.project.record.name, name);
    EXPECT_TRUE(fs::exists(ws.home.projects() / (name + ".vlp")));
    EXPECT_EQ(ws.project.record.program(1).name, name); // name + " 01" cut to 50
    EXPECT_EQ(ws.project.hmi.name, name);

    // Opening it gives the same name, so the next save writes the same file.
    ws.ladder.DescartaLogica();
    ASSERT_TRUE(FechaProjeto(env).done);
    ASSERT_TRUE(AbreRecente(env, ws.home.projects() / (name + ".vlp")).done);
    // The reopened project resolves to the same file path it was created with.
    EXPECT_EQ(ws.project.record.filePath(), ws.home.projects() / (name + ".vlp"));
}

TEST_F(Commands, NewOpenRecentAndCloseAreRefusedWhileALogicIsOpen) {
    create("obra");
    ASSERT_TRUE(ws.ladder.isOpen());
    const fs::path file = ws.project.record.filePath();
    // Each command is tried in turn while logic 1, left open by create, is still open.
    const std::function<CommandResult()> commands[] = {
        [&] { return NovoProjeto(env); },
        [&] { return AbreProjeto(env); },
        [&] { return AbreRecente(env, file); },
        [&] { return FechaProjeto(env); },
    };
    for (const auto& command : commands) {
        prompts.shown.clear();
        EXPECT_FALSE(command().done);
        // Each refusal shows message 225 and nothing else, and the project stays open.
        ASSERT_EQ(prompts.texts(), std::vector<std::string>{t(225)});
        EXPECT_TRUE(ws.session.projectOpen);
    }
    EXPECT_EQ(dialogShown, 1); // the first New only
    // No command got as far as a file dialog.
    EXPECT_TRUE(files.asked.empty());
}

TEST_F(Commands, NewAsksWhateverThePageAndCancelEndsIt) {
    create("obra");
    editAndCommit();
    ws.session.page = NotebookPage::Start; // a modified project open behind the start page
    // Cancel on the yes/no/cancel save question ends New, even with the start page showing.
    prompts.queueAnswer(Answer::Cancel);
    EXPECT_FALSE(NovoProjeto(env).done);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, t(75));
    EXPECT_EQ(prompts.shown[0].buttons, Buttons::YesNoCancel);
    // Only create showed the new-project dialog; the cancelled New never reached it.
    EXPECT_EQ(dialogShown, 1);
    EXPECT_TRUE(ws.project.record.modified);
}

TEST_F(Commands, AFailedSaveEndsTheCommandThatAskedForIt) {
    create("obra");
    editAndCommit();
    // The folder becomes a file: the next write fails.
    fs::remove_all(ws.home.projects());
    std::ofstream(ws.home.projects()) << "x";
    const std::function<CommandResult()> commands[] = {
        [&] { return NovoProjeto(env); },
        [&] { return AbreProjeto(env); },
        [&] { return AbreRecente(env, copyExample("temporizadores.vlp")); },
        [&] { return FechaProjeto(env); },
    };
    for (const auto& command : commands) {
        prompts.shown.clear();
        // Yes to the save question runs a save that fails. The command must stop after the error,
        // keeping the project's name, flag and open state.
        prompts.queueAnswer(Answer::Yes);
        EXPECT_FALSE(command().done);
        // At least the question and then an error. The example is copied into the temporary
        // folder, not the broken one, so only the save fails.
        ASSERT_GE(prompts.shown.size(), 2u);
        EXPECT_EQ(prompts.shown[0].text, t(75));
        EXPECT_EQ(prompts.shown[1].kind, Prompts::Kind::Error);
        EXPECT_EQ(ws.project.record.name, "obra");
        EXPECT_TRUE(ws.project.record.modified);
        EXPECT_TRUE(ws.session.projectOpen);
    }
    prompts.shown.clear();
    prompts.queueAnswer(Answer::Yes);
    // Exit stops on the failed save too.
    EXPECT_FALSE(PodeFechar(env));
    EXPECT_EQ(dialogShown, 1);
    // No command went on to its own dialog after the failed save.
    EXPECT_TRUE(files.asked.empty());
}

TEST_F(Commands, OpenAsksBeforeTheFileDialogAndAgainAfterItWhenTheAnswerWasNo) {
    create("obra");
    editAndCommit();
    const fs::path example = copyExample("temporizadores.vlp");
    files.queue(example);
    // Two No answers: one before the file dialog and one after it.
    prompts.queueAnswer(Answer::No);
    prompts.queueAnswer(Answer::No);
    const CommandResult r = AbreProjeto(env);
    ASSERT_TRUE(r.done);
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{t(75), t(75)}));
    ASSERT_EQ(files.asked.size(), 1u);
    // The file dialog starts in projects/ with no file name and a *.vlp filter.
    EXPECT_EQ(files.asked[0].request.initialFolder, ws.home.projects());
    EXPECT_EQ(files.asked[0].request.fileName, "");
    EXPECT_EQ(files.asked[0].request.filters[0].patterns, std::vector<std::string>{"*.vlp"});
    EXPECT_EQ(title(), "Velmora - temporizadores");

    // Cancel in the file dialog: one question, nothing opened.
    editAndCommit();
    prompts.shown.clear();
    prompts.queueAnswer(Answer::No);
    // Nothing is queued for the file dialog, so it cancels after the one question and the open
    // project stays.
    EXPECT_FALSE(AbreProjeto(env).done);
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{t(75)});
    EXPECT_EQ(ws.project.record.name, "temporizadores");
}

TEST_F(Commands, AfterAnOpenNoLogicIsOpenAndTheMainProgramIsEdited) {
    create("obra");
    const fs::path example = copyExample("temporizadores.vlp");
    ws.ladder.DescartaLogica();
    // Set so the open can be seen to clear the logic clipboard.
    ws.session.logicClipboardFilled = true;
    files.queue(example);
    const CommandResult r = AbreProjeto(env);
    ASSERT_TRUE(r.done);
    EXPECT_TRUE(r.layout);
    EXPECT_EQ(r.page, NotebookPage::Ladder);
    EXPECT_FALSE(ws.ladder.isOpen());
    // The example has more than one logic. The editor holds slot 1 with all of them, and no logic
    // is open.
    EXPECT_GT(ws.ladder.program.count(), 1);
    EXPECT_EQ(ws.ladder.program.name, ws.project.record.program(1).name);
    EXPECT_EQ(ws.ladder.program.count(), ws.project.record.program(1).count());
    EXPECT_FALSE(ws.project.record.modified);
    EXPECT_FALSE(ws.session.logicClipboardFilled);
    // The session folder follows the opened file, here the temporary folder.
    EXPECT_EQ(ws.session.projectFolder, dir.path());
    EXPECT_EQ(ws.settings.recentes[0], example.string());
}

TEST_F(Commands, AFileThatCannotBeReadChangesNothing) {
    create("obra");
    ws.ladder.DescartaLogica();
    editAndCommit();
    const fs::path damaged = dir / "damaged.vlp";
    // projectLines gives the lines a save would write. Dropping the last one leaves the last
    // section unclosed.
    auto lines = projectLines(ws.project, ws.ladder.program).lines;
    lines.pop_back(); // the last section is never closed
    ASSERT_TRUE(text::writeLinesAtomic(damaged, lines));
    struct Case {
        fs::path path;
        int message;
    };
    // Message 460 is expected for the missing file and 461 for the damaged one.
    for (const Case& c : {Case{dir / "missing.vlp", 460}, Case{damaged, 461}}) {
        prompts.shown.clear();
        prompts.queueAnswer(Answer::No);
        prompts.queueAnswer(Answer::No);
        files.queue(c.path);
        EXPECT_FALSE(AbreProjeto(env).done);
        // Three prompts: the save question before the file dialog, the one after it, and the
        // error.
        ASSERT_EQ(prompts.shown.size(), 3u);
        EXPECT_EQ(prompts.shown[2].kind, Prompts::Kind::Error);
        EXPECT_NE(prompts.shown[2].text.find(c.path.filename().string()), std::string::npos);
        // With "X" as the argument, only the first five characters of the message are looked for,
        // so the check does not depend on where the message puts its argument.
        EXPECT_NE(prompts.shown[2].text.find(t(c.message, "X").substr(0, 5)), std::string::npos);
        EXPECT_EQ(ws.project.record.name, "obra");
        EXPECT_TRUE(ws.project.record.modified);
        // The failed open left the edited contact in the program.
        EXPECT_EQ(ws.ladder.program.logic(1).cell(1, 0).text, "CNA1001010#%I0.0");
    }
}

TEST_F(Commands, OpenRecentOfAMissingFileSays235AndNothingElse) {
    create("obra");
    ws.ladder.DescartaLogica();
    editAndCommit();
    EXPECT_FALSE(AbreRecente(env, dir / "gone.vlp").done);
    // Though the project is modified, no save question comes before message 235.
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{t(235)});
    EXPECT_EQ(ws.project.record.name, "obra");
}

TEST_F(Commands, CloseAsksOnceAndThenTheClosedProjectIsNotAskedAbout) {
    create("obra");
    ws.ladder.DescartaLogica();
    editAndCommit();
    prompts.queueAnswer(Answer::No);
    const CommandResult r = FechaProjeto(env);
    ASSERT_TRUE(r.done);
    EXPECT_EQ(r.page, NotebookPage::Start);
    EXPECT_EQ(prompts.shown.size(), 1u);
    // Close's question offers only Yes and No, unlike New's yes/no/cancel.
    EXPECT_EQ(prompts.shown[0].buttons, Buttons::YesNo);
    EXPECT_EQ(title(), "Velmora");
    EXPECT_EQ(ws.project.record.name, "obra"); // the data stays in memory
    // After the close, exit asks nothing more: the count of prompts stays at one.
    EXPECT_TRUE(PodeFechar(env));
    EXPECT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.unexpectedQuestions, 0);
}

TEST_F(Commands, ExitCancelKeepsEverythingPageIncluded) {
    create("obra");
    ws.ladder.DescartaLogica();
    editAndCommit();
    // Cancel at exit keeps the page, the open project and the modified flag.
    prompts.queueAnswer(Answer::Cancel);
    EXPECT_FALSE(PodeFechar(env));
    EXPECT_EQ(ws.session.page, NotebookPage::Ladder);
    EXPECT_TRUE(ws.session.projectOpen);
    EXPECT_TRUE(ws.project.record.modified);

    // Yes saves, clears modified and moves to the start page.
    prompts.queueAnswer(Answer::Yes);
    EXPECT_TRUE(PodeFechar(env));
    EXPECT_EQ(ws.session.page, NotebookPage::Start);
    EXPECT_FALSE(ws.project.record.modified);
}

TEST_F(Commands, UncommittedEditsCountAtExitAndYesRefusesTheSave) {
    create("obra");
    ws.ladder.workingCopy.cell(1, 0).set("CNA1001010#%I0.0"); // logic 1 open, edited
    // The record is not marked modified, yet the working copy differs from logic 1.
    ASSERT_FALSE(ws.project.record.modified);
    // Yes asks for a save, which is refused with message 247 because logic 1 is open with content.
    prompts.queueAnswer(Answer::Yes);
    EXPECT_FALSE(PodeFechar(env));
    EXPECT_EQ(prompts.texts(), (std::vector<std::string>{t(75), t(247)}));
    EXPECT_EQ(ws.session.page, NotebookPage::Ladder);

    // An open logic without edits is no reason to ask.
    ws.ladder.workingCopy = ws.ladder.program.logic(1);
    prompts.shown.clear();
    EXPECT_TRUE(PodeFechar(env));
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(Commands, TheRefusalAndTheHmiHooksComeFirstAtExit) {
    create("obra");
    ws.ladder.DescartaLogica();
    bool monitoring = true;
    env.monitoringRunning = [&] { return monitoring; };
    env.hmiPageChanged = [] { return true; };
    // While monitoring runs, exit is refused before any question is shown.
    EXPECT_FALSE(PodeFechar(env));
    EXPECT_TRUE(prompts.shown.empty());
    monitoring = false;
    prompts.queueAnswer(Answer::No);
    // With monitoring stopped, the HMI hook reports a change, which marks the project modified and
    // brings the save question.
    EXPECT_TRUE(PodeFechar(env));
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{t(75)}); // the page change marked it
}

TEST_F(Commands, SaveRemovesAnOpenEmptyLogicAndRefusesOneWithContent) {
    create("obra");
    // Logic 1 with a contact, logic 2 empty and open.
    ws.ladder.workingCopy.cell(1, 0).set("CNA1001010#%I0.0");
    // An empty logic numbered 2 is added by hand, so logic 2 exists and can be opened.
    ladder::TLogica second = ladder::NovaLogica();
    second.number = 2;
    ws.ladder.program.logic(1) = ws.ladder.workingCopy;
    ws.ladder.program.logics.push_back(second);
    ASSERT_TRUE(ws.ladder.AbreLogica(2));
    // Saving with the empty logic 2 open removes it and closes it. r.layout reports the changed
    // layout.
    CommandResult r = SalvaProjetoComando(env);
    ASSERT_TRUE(r.done);
    EXPECT_TRUE(r.layout);
    EXPECT_FALSE(ws.ladder.isOpen());
    EXPECT_EQ(ws.ladder.program.count(), 1);

    ASSERT_TRUE(ws.ladder.AbreLogica(1));
    // Logic 1 with its contact is open now, so the save is refused with message 247.
    r = SalvaProjetoComando(env);
    EXPECT_FALSE(r.done);
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{t(247)});
    // Save as refuses it the same way, before its dialog.
    EXPECT_FALSE(SalvaComo(env).done);
    EXPECT_TRUE(files.asked.empty());
}

struct SaveAsCase {
    const char* typed;   // the file name the dialog answers, in obras/
    const char* name;    // the project name after it
    const char* written; // the file written
};

// Failure messages name the case.
void PrintTo(const SaveAsCase& c, std::ostream* os) {
    *os << "typed " << c.typed;
}

struct SaveAs : Commands, ::testing::WithParamInterface<SaveAsCase> {};

TEST_P(SaveAs, NameLocationAndTitleFollowTheChosenFile) {
    create("obra");
    ws.ladder.DescartaLogica();
    const fs::path obras = dir / "obras"; // created by the command
    files.queue(obras / GetParam().typed);
    const CommandResult r = SalvaComo(env);
    ASSERT_TRUE(r.done);
    ASSERT_EQ(files.asked.size(), 1u);
    // The dialog is titled "Salvando", offers the project name, and adds "vlp" when no suffix is
    // typed.
    EXPECT_EQ(files.asked[0].request.title, "Salvando");
    EXPECT_EQ(files.asked[0].request.fileName, "obra");
    EXPECT_EQ(files.asked[0].request.defaultSuffix, "vlp");
    // The chosen folder becomes the project location, the session folder and the head of the
    // recent list.
    EXPECT_EQ(ws.project.record.location, obras);
    EXPECT_EQ(ws.project.record.name, GetParam().name);
    EXPECT_TRUE(fs::exists(obras / GetParam().written));
    EXPECT_EQ(title(), std::string("Velmora - ") + GetParam().name);
    EXPECT_EQ(ws.session.projectFolder, obras);
    EXPECT_EQ(ws.settings.recentes[0], (obras / GetParam().written).string());
}

// "linha.VLP" is written as linha.vlp, "linha" gets the suffix, and the short "ab" is kept whole.
INSTANTIATE_TEST_SUITE_P(Names, SaveAs,
                         ::testing::Values(SaveAsCase{"linha.vlp", "linha", "linha.vlp"},
                                           SaveAsCase{"linha.VLP", "linha", "linha.vlp"},
                                           SaveAsCase{"linha", "linha", "linha.vlp"},
                                           SaveAsCase{"ab", "ab", "ab.vlp"}));

TEST_F(Commands, SaveAsOverAnExistingFileAsks243AndNoEndsIt) {
    create("obra");
    ws.ladder.DescartaLogica();
    create("outra"); // also in projetos/
    ws.ladder.DescartaLogica();
    const fs::path other = ws.home.projects() / "obra.vlp";
    const auto before = fs::file_size(other);
    // Answered without a suffix. The existing obra.vlp is still found, and message 243 names it
    // with the suffix.
    files.queue(ws.home.projects() / "obra");
    prompts.queueAnswer(Answer::No);
    EXPECT_FALSE(SalvaComo(env).done);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, t(243, "obra.vlp"));
    EXPECT_EQ(prompts.shown[0].kind, Prompts::Kind::Information);
    EXPECT_EQ(ws.project.record.name, "outra");
    // Answering No leaves the other project's file at its old size and keeps the current project.
    EXPECT_EQ(fs::file_size(other), before);
}

TEST_F(Commands, TheFirstSaveOverAnOlderLayoutKeyFileAsks) {
    ladder::TPrograma p;
    p.setName("PRINCIPAL");
    ASSERT_TRUE(GravaArquivoPrograma(dir / "principal.vlm", p));
    // The project file uses SRT lines naming the program file, the older layout.
    ASSERT_TRUE(text::writeLinesAtomic(dir / "velha.vlp", {"TIPO = LD", "SRT 01 = principal.vlm"}));
    files.queue(dir / "velha.vlp");
    ASSERT_TRUE(AbreProjeto(env).done);
    const auto before = text::readLines(dir / "velha.vlp");

    // The first save over this file asks with message 243. No leaves its lines as they were.
    prompts.queueAnswer(Answer::No);
    EXPECT_FALSE(SalvaProjetoComando(env).done);
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{t(243, "velha.vlp")});
    EXPECT_EQ(text::readLines(dir / "velha.vlp"), before);

    prompts.queueAnswer(Answer::Yes);
    EXPECT_TRUE(SalvaProjetoComando(env).done);
    prompts.shown.clear();
    EXPECT_TRUE(SalvaProjetoComando(env).done); // asked once only
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(Commands, ANewProjectThatCannotBeWrittenReplacesNothing) {
    create("obra");
    ws.ladder.DescartaLogica();
    NewProjectData d = data("nova");
    // The chosen folder is a plain file, so the new project cannot be written.
    d.folder = dir / "file-not-folder";
    std::ofstream(d.folder) << "x";
    dialogAnswers.push_back(d);
    EXPECT_FALSE(NovoProjeto(env).done);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].kind, Prompts::Kind::Error);
    // The failed New leaves the project that was open.
    EXPECT_EQ(ws.project.record.name, "obra");
}

TEST(OpeningWindow, LoadsOnTheFirstTickAndClosesOnTheSecond) {
    test::ManualTimers timers;
    int shown = 0, closed = 0, loads = 0;
    // The first callback shows the window and the second closes it; timers drive both steps.
    TimedOpening opening(
        timers, [&] { ++shown; }, [&] { ++closed; });
    // run shows the window at once and puts the load off to the first tick.
    opening.run([&] { ++loads; });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(loads, 0);
    // After 299 of the manual clock nothing is loaded; the 300th unit brings the load.
    timers.advance(299);
    EXPECT_EQ(loads, 0);
    timers.advance(1);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(closed, 0);
    // The second tick, another 300 later, closes the window and stops the timer.
    timers.advance(300);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(timers.isActive(TimedOpening::kTimerId));
    // A stopped timer fires no more, so there is still one load and one close.
    timers.advance(1000);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(closed, 1);
}

struct NameCase {
    const char* name;
    NameCheck expected;
};

// Failure messages name the case.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

struct ProjectNames : ::testing::TestWithParam<NameCase> {};

TEST_P(ProjectNames, TheWholeNameIsCheckedAtOk) {
    EXPECT_EQ(checkProjectName(GetParam().name), GetParam().expected) << GetParam().name;
}

// A name with a digit, underscore, hyphen and space is accepted. Blank names are Empty. Dots,
// slashes, control characters, a non-ASCII byte and the long run of letters are Invalid.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectNames,
    ::testing::Values(NameCase{"obra", NameCheck::Ok}, NameCase{"Linha_2-b c", NameCheck::Ok},
                      NameCase{"", NameCheck::Empty}, NameCase{"   ", NameCheck::Empty},
                      NameCase{"a.b", NameCheck::Invalid}, NameCase{"../x", NameCheck::Invalid},
                      NameCase{"a/b", NameCheck::Invalid}, NameCase{"a\tb", NameCheck::Invalid},
                      NameCase{"a\bb", NameCheck::Invalid}, NameCase{"caf\xe9", NameCheck::Invalid},
                      NameCase{"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                               NameCheck::Invalid}));

TEST(NewProjectDialogRules, KeysAndTheExistingFileInAnyLetterCase) {
    EXPECT_TRUE(projectNameKeyAccepted('a'));
    // Backspace is accepted as a key while typing, though a name containing it is Invalid.
    EXPECT_TRUE(projectNameKeyAccepted('\b'));
    EXPECT_FALSE(projectNameKeyAccepted('.'));
    EXPECT_FALSE(projectNameKeyAccepted('/'));

    test::TempDir dir;
    EXPECT_EQ(newProjectOk("obra", dir.path()), NewProjectOk::Accept);
    EXPECT_EQ(newProjectOk(" ", dir.path()), NewProjectOk::RefuseEmpty);
    EXPECT_EQ(newProjectOk("a.b", dir.path()), NewProjectOk::RefuseInvalid);
    std::ofstream(dir / "OBRA.Vlp") << "x";
    // OBRA.Vlp matches "obra" in any letter case, so the dialog asks before replacing it.
    EXPECT_EQ(newProjectOk("obra", dir.path()), NewProjectOk::AskReplace);
    // The match returns the file's spelling on disk, not the typed one.
    EXPECT_EQ(existingProjectFile(dir.path(), "Obra"), dir / "OBRA.Vlp");
    // "obra2" is only a prefix match of nothing on disk, so it is accepted.
    EXPECT_EQ(newProjectOk("obra2", dir.path()), NewProjectOk::Accept);
}

TEST(Models, ListItemsAreStoredWithoutBlanksAndComparedLoosely) {
    // The list item is stored without blanks and matched in any letter case, returning the stored
    // spelling. An unknown model gives nullopt.
    EXPECT_EQ(modelFromList("ZT 320"), "ZT320");
    EXPECT_EQ(modelFromList("zt640"), "ZT640");
    EXPECT_EQ(modelFromList("Pelta"), "Pelta");
    EXPECT_EQ(modelFromList("ZT 999"), std::nullopt);
    // sameModel ignores blanks and letter case, but different models still differ.
    EXPECT_TRUE(sameModel("ZT 320", "zt320"));
    EXPECT_FALSE(sameModel("ZT320", "ZT640"));
}

TEST(RecentEntries, HoldWholeLongPaths) {
    Settings settings;
    // A path with a 150-character folder must be kept whole, both in the list and in its menu
    // entry.
    const std::string path = "/home/tecnico/" + std::string(150, 'p') + "/obra.vlp";
    ASSERT_TRUE(AtualizaRecentes(settings, path, [](const std::string&) { return true; }));
    EXPECT_EQ(settings.recentes[0], path);
    EXPECT_EQ(settings.recentMenu.front().path, path);
}

} // namespace
} // namespace velmora::project

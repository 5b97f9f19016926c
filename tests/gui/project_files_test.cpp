/*
 * Checks project file commands through the main window: the import and export menus for programs
 * and HMI programs, and what happens when an exception escapes an event handler while a project is
 * open or not. openProject writes a project with the core functions and loads it into the window
 * through runProjectCommand, so each test starts from file content it knows. raise installs an
 * error handler on VelmoraApplication that forwards to the window's handleUnexpectedError, sends a
 * User event to FaultyObject, whose handler throws, and then removes the handler. The error tests
 * check where a recovery copy goes, which files, settings and marks stay as they were, and which
 * message is shown. main builds a VelmoraApplication so this handler can be installed.
 */
#include "core/hmi/hmi_program.h"
#include "core/project/file_commands.h"
#include "core/project/home.h"
#include "core/project/program_files.h"
#include "core/project/project_commands.h"
#include "core/project/project_file.h"
#include "core/project/recovery.h"
#include "core/text/atomic_file.h"
#include "core/text/line_file.h"
#include "core/workspace.h"
#include "gui/adapters/qt_text.h"
#include "gui/app/application.h"
#include "gui/app/instruction_list_window.h"
#include "gui/app/main_window.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompts.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

using namespace velmora;
using namespace velmora::gui;

namespace fs = std::filesystem;

namespace {

// An object whose event handler fails, as a command handler with a fault would.
class FaultyObject : public QObject {
public:
    // Only User events throw; every other event takes the default path, so the object can be built
    // and destroyed normally.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) {
            throw std::runtime_error("falha simulada");
        }
        return QObject::event(e);
    }
};

} // namespace

class ProjectFilesTest : public QObject {
    Q_OBJECT

private:
    // Home folder for the window; cleanup also removes the folders and files the tests place under
    // it.
    QTemporaryDir home_;
    test::ScriptedPrompts prompts_;
    test::ScriptedFileDialogs files_;
    std::unique_ptr<MainWindow> window_;

    Workspace& ws() { return window_->workspace(); }
    fs::path home() const { return home_.path().toStdString(); }
    // A failed QVERIFY2 returns from this helper only; the failure is still recorded.
    void trigger(const char* name) {
        QAction* a = window_->findChild<QAction*>(name);
        QVERIFY2(a != nullptr, name);
        QVERIFY2(a->isEnabled(), name);
        a->trigger();
    }
    // A project written by the core, its slot 1 holding one contact, opened through the window.
    fs::path openProject(const fs::path& folder, const std::string& name,
                         const std::string& cell = "CNA1001010#%I0.0") {
        project::Project created = project::novoProjetoDe({name, folder, "", "ZT640"});
        created.record.program(1).logic(1).cell(1, 0).set(cell);
        ladder::TPrograma edited = created.record.program(1);
        const fs::path path = created.record.filePath();
        // The folder is created first because the save writes into it, and the tests use folders
        // that prepareHomeFolder does not create.
        fs::create_directories(folder);
        if (!project::SalvaProjeto(path, created, edited).ok) {
            return {};
        }
        window_->runProjectCommand(
            [&path](project::ProjectEnv& env) { return project::CarregaNoWorkspace(env, path); });
        return path;
    }
    // Sends a throwing event with the window's error handler installed, then clears the handler so
    // no later error reaches a window that cleanup has destroyed.
    void raise() {
        // The static_cast holds only because main creates a VelmoraApplication.
        auto* app = static_cast<VelmoraApplication*>(QCoreApplication::instance());
        app->setErrorHandler(
            [this](const std::string& what) { window_->handleUnexpectedError(what); });
        FaultyObject faulty;
        QEvent event(QEvent::User);
        // sendEvent delivers synchronously, so the error has been handled by the time raise
        // returns.
        QCoreApplication::sendEvent(&faulty, &event);
        app->setErrorHandler({});
    }

private slots:
    void init() {
        QVERIFY(home_.isValid());
        QVERIFY(prepareHomeFolder(HomeFolder{home()}, VELMORA_DATA_DIR).problems.empty());
        window_ = std::make_unique<MainWindow>(StartupOptions{home(), {}, &prompts_, {}});
        window_->useFileDialogs(files_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    void cleanup() {
        window_.reset();
        prompts_.shown.clear();
        files_.asked.clear();
        // Existing comment aside, removing it lets the next init prepare the home folder from
        // scratch.
        if (fs::is_regular_file(home() / "projetos")) { // left by the test without a place
            fs::remove(home() / "projetos");
        }
        fs::remove_all(home() / "obras");
    }

    void projectMenuHoldsImportAndExportAfterSaveAs() {
        auto* projeto = window_->findChild<QMenu*>("miProjeto");
        QStringList names;
        for (QAction* a : projeto->actions()) {
            names << (a->menu() != nullptr ? a->menu()->objectName() : a->objectName());
        }
        // Submenus contribute their menu's object name, so the import and export entries are found
        // by position right after "Save as"; QStringList::value gives an empty string past the
        // end, so a short menu fails the comparison instead of crashing.
        const int saveAs = static_cast<int>(names.indexOf("miSalvarComo"));
        QVERIFY(saveAs >= 0);
        QCOMPARE(names.value(saveAs + 1), QString("miImportar"));
        QCOMPARE(names.value(saveAs + 2), QString("miExportar"));
        auto* importar = window_->findChild<QMenu*>("miImportar");
        QCOMPARE(importar->title(), toQt(ws().language.text(530)));
        QCOMPARE(importar->actions().size(), 2);
        // Both the import submenu and the export action stay disabled with no project open, and
        // turn on once openProject has loaded one.
        QVERIFY(!importar->menuAction()->isEnabled());
        QVERIFY(!window_->findChild<QAction*>("miExportarPrograma")->isEnabled());
        QVERIFY(!openProject(home() / "projetos", "obra").empty());
        QVERIFY(importar->menuAction()->isEnabled());
        QVERIFY(window_->findChild<QAction*>("miExportarIHM")->isEnabled());
    }

    void programExportedAndImportedThroughTheMenus() {
        const fs::path folder = home() / "projetos";
        QVERIFY(!openProject(folder, "origem", "CNA1001010#%I0.7").empty());
        files_.queue(folder / "esteira"); // ".vlm" is added
        trigger("miExportarPrograma");
        QCOMPARE(files_.asked.back().kind, test::ScriptedFileDialogs::Kind::Save);
        // The save dialog's first filter caption.
        QCOMPARE(files_.asked.back().request.filters[0].caption,
                 std::string("Sub Rotinas Velmora"));
        QVERIFY(fs::exists(folder / "esteira.vlm"));

        // Opening another project replaces the one the program was exported from, so the import
        // goes into a project that has not been modified.
        QVERIFY(!openProject(folder, "destino").empty());
        QVERIFY(!ws().project.record.modified);
        files_.queue(folder / "esteira.vlm");
        trigger("miImportarPrograma");
        QCOMPARE(files_.asked.back().request.filters[0].caption,
                 std::string("Subrotinas do Velmora"));
        QCOMPARE(ws().project.record.programCount, 2);
        // The imported program lands in slot 2 under the name "origem 01", with the cell text
        // written for the origem project.
        QCOMPARE(ws().project.record.program(2).name, std::string("origem 01"));
        QCOMPARE(ws().project.record.program(2).logic(1).cell(1, 0).text,
                 std::string("CNA1001010#%I0.7"));
        QVERIFY(ws().project.record.modified);
        QCOMPARE(window_->currentPage(), MainWindow::LadderPage);
        QVERIFY(prompts_.shown.empty());

        // The same name again: the box, nothing added.
        files_.queue(folder / "esteira.vlm");
        trigger("miImportarPrograma");
        // A second import of the same file shows kProgramNameInUse as its only message and adds no
        // program.
        QCOMPARE(prompts_.texts(),
                 std::vector<std::string>{std::string(project::kProgramNameInUse)});
        QCOMPARE(ws().project.record.programCount, 2);

        // Saved and reopened, slot 2 is there.
        trigger("miSalvar");
        // Another project is opened so that reloading destino reads it from disk, proving slot 2
        // was saved.
        QVERIFY(!openProject(folder, "outra").empty());
        window_->runProjectCommand([&](project::ProjectEnv& env) {
            return project::CarregaNoWorkspace(env, folder / "destino.vlp");
        });
        QCOMPARE(ws().project.record.programCount, 2);
        QCOMPARE(ws().project.record.program(2).name, std::string("origem 01"));
    }

    void hmiProgramExportedAndImportedThroughTheMenus() {
        const fs::path folder = home() / "projetos";
        QVERIFY(!openProject(folder, "painel").empty());
        // A group added behind the editor's back: the tree knows it only after the import.
        hmi::appendGroup(ws().project.hmi, hmi::GroupList::Navigation, "TRAZIDO");
        auto* tree = window_->findChild<QTreeWidget*>("treeviewIHM");
        QVERIFY(tree != nullptr);
        // Matches item text by prefix anywhere in the tree.
        const auto treeHolds = [tree](const char* name) {
            return !tree->findItems(QString::fromLatin1(name),
                                    Qt::MatchStartsWith | Qt::MatchRecursive)
                        .isEmpty();
        };
        QVERIFY(!treeHolds("TRAZIDO"));
        // ".ihm" is added to the path given to the save dialog.
        files_.queue(folder / "tela");
        trigger("miExportarIHM");
        QCOMPARE(files_.asked.back().request.filters[0].caption,
                 std::string("Programa IHM Velmora"));
        QVERIFY(fs::exists(folder / "tela.ihm"));

        files_.queue(folder / "tela.ihm");
        trigger("miImportarIHM");
        QCOMPARE(files_.asked.back().request.filters[0].caption,
                 std::string("Programa de IHM Velmora"));
        QVERIFY(prompts_.shown.empty());
        QVERIFY(ws().project.record.modified);
        QVERIFY(treeHolds("TRAZIDO")); // the panel editor's tree follows the imported program

        // A file that is no HMI program: an error box, the project left unmarked.
        trigger("miSalvar");
        QVERIFY(text::writeLinesAtomic(folder / "ruim.ihm", {"nada disso"}).ok);
        files_.queue(folder / "ruim.ihm");
        trigger("miImportarIHM");
        QCOMPARE(prompts_.shown.size(), std::size_t{1});
        QCOMPARE(prompts_.shown[0].kind, Prompts::Kind::Error);
        QVERIFY(!ws().project.record.modified);
    }

    void recoveryCopyLeavesTheOwnFileAndTheMarkAsTheyWere() {
        const fs::path path = openProject(home() / "projetos", "obra");
        QVERIFY(!path.empty());
        // A stored change (the project is modified) and an uncommitted one in the open logic.
        ws().ladder.program.logic(1).cell(3, 0).set("CNA1001010#%I0.5");
        ws().project.record.modified = true;
        QVERIFY(ws().ladder.AbreLogica(1));
        ws().ladder.workingCopy.cell(5, 0).set("CNA1001010#%I0.6");
        // Taken to check, byte for byte, that the project file, the history file and the recent
        // list are left as they were.
        const auto before = text::readFileBytes(path);
        const std::string history(96, '\0');
        QVERIFY(text::writeFileAtomic(ws().project.record.historyPath(), history).ok);
        const auto recent = ws().settings.recentes;

        bool stopped = false;
        // The window calls this hook while handling the error; the flag shows it ran.
        window_->stopMonitoring = [&stopped] { stopped = true; };
        raise();
        QVERIFY(stopped);

        const fs::path copy = recoveryFile(path);
        // The copy sits beside the project, named after the project's name.
        QCOMPARE(copy.filename().string(), std::string("obra.recuperacao.vlp"));
        QVERIFY(fs::exists(copy));
        QCOMPARE(text::readFileBytes(path), before);
        QCOMPARE(text::readFileBytes(ws().project.record.historyPath()), history);
        QVERIFY(ws().settings.recentes == recent);
        QVERIFY(ws().project.record.modified);
        // The open logic is closed, and the copy read back has the stored change and the original
        // contact but an empty (5, 0), so working-copy edits were not written to it.
        QVERIFY(!ws().ladder.isOpen());
        QCOMPARE(window_->currentPage(), MainWindow::LadderPage);
        // The exception text reaches the instruction list window's memo as well as the error box,
        // which also names the copy's path.
        auto* memo = window_->instructionListWindow()->memoException();
        QVERIFY(memo->toPlainText().contains("falha simulada"));
        QCOMPARE(prompts_.shown.size(), std::size_t{1});
        QCOMPARE(prompts_.shown[0].kind, Prompts::Kind::Error);
        QVERIFY(prompts_.shown[0].text.find(copy.string()) != std::string::npos);
        QVERIFY(prompts_.shown[0].text.find("falha simulada") != std::string::npos);

        project::Project read;
        ladder::TPrograma edited;
        QVERIFY(project::CarregaProjeto(copy, read, edited).ok);
        QCOMPARE(read.record.program(1).logic(1).cell(3, 0).text, std::string("CNA1001010#%I0.5"));
        QCOMPARE(read.record.program(1).logic(1).cell(5, 0).text, std::string());
        QCOMPARE(read.record.program(1).logic(1).cell(1, 0).text, std::string("CNA1001010#%I0.0"));
    }

    void noPlaceForTheCopyClosesTheProject() {
        // Neither beside the project (a folder holds the copy's name) nor in projetos/ (a file
        // holds that name): true for any user, root included.
        const fs::path path = openProject(home() / "obras", "obra");
        QVERIFY(!path.empty());
        // Existing comment aside: a folder takes the copy's name beside the project, and a plain
        // file takes the place of the projects folder.
        fs::create_directories(recoveryFile(path));
        fs::remove_all(home() / "projetos");
        QVERIFY(text::writeFileAtomic(home() / "projetos", "x").ok);
        ws().project.record.modified = true;
        raise();
        // With no place for the copy, message 222 is shown and the project is closed, while its
        // record stays in memory and the blocking folder is left.
        QCOMPARE(prompts_.texts(), std::vector<std::string>{ws().language.text(222)});
        QCOMPARE(window_->windowTitle(), QString("Velmora"));
        QCOMPARE(window_->currentPage(), MainWindow::StartPage);
        QVERIFY(!ws().session.projectOpen);
        QCOMPARE(ws().project.record.name, std::string("obra")); // kept in memory
        QVERIFY(fs::is_directory(recoveryFile(path)));

        // After the port dialog, message 221.
        prompts_.shown.clear();
        // The blocking folder and file are still there, so the second error again finds no place;
        // only the message changes after the port dialog.
        QVERIFY(!openProject(home() / "obras", "obra").empty());
        window_->notePortDialogOpened();
        raise();
        QCOMPARE(prompts_.texts(), std::vector<std::string>{ws().language.text(221)});
    }

    void noProjectOpenWritesNothingAndANestedErrorIsOnlyLogged() {
        // Sorted so that two listings of the same tree compare equal.
        const auto files = [this] {
            std::vector<fs::path> all;
            for (const auto& e : fs::recursive_directory_iterator(home())) {
                all.push_back(e.path());
            }
            std::sort(all.begin(), all.end());
            return all;
        };
        const auto before = files();
        // The hook raises a second error while the first is being handled; it only appears in the
        // memo, and the single box shows the first error's text.
        window_->stopMonitoring = [this] { window_->handleUnexpectedError("de novo"); };
        raise();
        QCOMPARE(prompts_.shown.size(), std::size_t{1});
        QCOMPARE(prompts_.shown[0].text, std::string("falha simulada"));
        auto* memo = window_->instructionListWindow()->memoException();
        QVERIFY(memo->toPlainText().contains("de novo"));
        // With no project open, no file under home is created or removed.
        QVERIFY(files() == before);
        QCOMPARE(window_->currentPage(), MainWindow::StartPage);
    }
};

// A VelmoraApplication is built instead of using QTEST_MAIN, because raise casts the application
// instance to that type to install its error handler.
int main(int argc, char** argv) {
    VelmoraApplication app(argc, argv);
    ProjectFilesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "project_files_test.moc"

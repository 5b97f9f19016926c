// velmora FILE...: the files named on the command line reach the main window's project
// commands; a project opens as Open project opens it, a bad name is a box and the window goes on.
#include "core/hmi/hmi_text.h"
#include "core/lang/message_args.h"
#include "core/project/file_report.h"
#include "core/project/home.h"
#include "core/project/project_file.h"
#include "core/workspace.h"
#include "gui/app/main_window.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompts.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

using namespace velmora;
using namespace velmora::gui;

namespace fs = std::filesystem;

class CommandLineOpenTest : public QObject {
    Q_OBJECT

private:
    // The temporary folder is made once for the whole test object and is not recreated between
    // test functions, so files copied or written by one test stay there for the later ones.
    QTemporaryDir home_;
    // Records every box the window shows instead of showing it; cleanup empties the record so each
    // test sees only its own boxes.
    test::ScriptedPrompts prompts_;
    test::ScriptedFileDialogs files_;
    // Rebuilt in init and destroyed in cleanup, so ws() may only be called between the two.
    std::unique_ptr<MainWindow> window_;

    Workspace& ws() { return window_->workspace(); }
    fs::path home() const { return home_.path().toStdString(); }
    // Copies an example project from the data folder into the home folder under a new name;
    // std::filesystem::copy_file with default options throws if the target already exists, so each
    // test copies to a name of its own.
    fs::path copyExample(const char* name, const char* as) {
        const fs::path target = home() / as;
        fs::copy_file(fs::path(VELMORA_DATA_DIR) / "examples" / name, target);
        return target;
    }

private slots:
    // The home folder must be prepared without problems before the window is built on it; the
    // window gets the scripted prompts through its startup options and the scripted file dialogs
    // afterwards, so no real dialog can block a test.
    void init() {
        QVERIFY(home_.isValid());
        QVERIFY(prepareHomeFolder(HomeFolder{home()}, VELMORA_DATA_DIR).problems.empty());
        window_ = std::make_unique<MainWindow>(StartupOptions{home(), {}, &prompts_, {}});
        window_->useFileDialogs(files_);
        window_->show();
        // The tests start only once the window is actually exposed on screen.
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    // The window is destroyed first and the recorders are emptied afterwards, so anything recorded
    // while the window closes is emptied too.
    void cleanup() {
        window_.reset();
        prompts_.shown.clear();
        files_.asked.clear();
    }

    void aProjectOpensAsOpenProjectDoes() {
        // The copy has an upper-case extension, and the title checked below still shows only the
        // stem, Maquina.
        const fs::path file = copyExample("maquina.vlp", "Maquina.VLP");
        window_->abreArquivosDaLinhaDeComando({file});
        // On failure the message is the first box's text; the conditional keeps it from indexing
        // an empty list.
        QVERIFY2(prompts_.shown.empty(),
                 prompts_.shown.empty() ? "" : prompts_.shown[0].text.c_str());
        // No file dialog may be asked for: the path comes straight from the command line.
        QVERIFY(files_.asked.empty());
        QVERIFY(ws().session.projectOpen);
        QCOMPARE(window_->windowTitle(), QString("Velmora - Maquina"));
        QCOMPARE(window_->currentPage(), MainWindow::LadderPage);
        QVERIFY(window_->findChild<QAction*>("miFechar")->isEnabled());
        // Index 0 of the recent list is the newest entry.
        QCOMPARE(ws().settings.recentes[0], file.string());
        // The recent menu follows, as after Open project.
        QCOMPARE(window_->findChild<QAction*>("miRecente1")->data().toString(),
                 QString::fromStdString(file.string()));
        // Loads the same file a second time, apart from the window, ignoring the load result, and
        // compares its number of logics with what the window's ladder holds.
        QCOMPARE(ws().ladder.program.count(), [&] {
            project::Project p;
            ladder::TPrograma edited;
            (void)project::CarregaProjeto(file, p, edited);
            return edited.count();
        }());
    }

    void aProjectThenItsPanelProgramAreOpenedInOrder() {
        const fs::path project = copyExample("temporizadores.vlp", "obra.vlp");
        project::Project painel;
        ladder::TPrograma edited;
        // The panel is taken from the ihm.vlp example, exported to painel.IHM, then imported again
        // under the project name obra to build the program the window is expected to end up with.
        QVERIFY(
            CarregaProjeto(fs::path(VELMORA_DATA_DIR) / "examples" / "ihm.vlp", painel, edited).ok);
        const fs::path ihm = home() / "painel.IHM";
        QVERIFY(bool(hmi::ExportaIHM(ihm, painel.hmi, "painel")));
        const auto inFile = hmi::ImportaIHM(ihm, "obra");
        QVERIFY(bool(inFile));
        // The project must come first in the list; the panel is then loaded into it.
        window_->abreArquivosDaLinhaDeComando({project, ihm});
        QVERIFY(prompts_.shown.empty());
        QCOMPARE(ws().project.record.name, std::string("obra"));
        // Outlines are compared rather than the programs themselves, and the loaded panel leaves
        // the record marked modified.
        QCOMPARE(hmi::hmiOutline(ws().project.hmi), hmi::hmiOutline(*inFile.program));
        QVERIFY(ws().project.record.modified);
    }

    // A missing file and a file of no known kind: a box each, naming it; the window stays on
    // the start page and its commands stay there to use.
    void whatCannotBeOpenedIsABoxAndTheWindowGoesOn() {
        // Never created, so it stays missing.
        const fs::path missing = home() / "nada.vlp";
        const fs::path notes = home() / "notas.txt";
        // Opening for writing creates an empty file; its extension is one the window does not
        // know.
        QVERIFY(QFile(QString::fromStdString(notes.string())).open(QIODevice::WriteOnly));
        // An empty .vlm file: with no project open it draws the no-project box rather than the
        // unknown-kind one.
        const fs::path program = home() / "esteira.vlm";
        QVERIFY(QFile(QString::fromStdString(program.string())).open(QIODevice::WriteOnly));
        window_->abreArquivosDaLinhaDeComando({missing, notes, program});
        // One box per file, in the order the files were given.
        const std::vector<std::string> expected = {
            ws().language.text(msg::kCommandLineFileMissing, project::pathArgument(missing)),
            ws().language.text(msg::kCommandLineFileUnknown, project::pathArgument(notes)),
            ws().language.text(msg::kCommandLineNoProject, project::pathArgument(program)),
        };
        QCOMPARE(prompts_.texts(), expected);
        QVERIFY(!ws().session.projectOpen);
        QCOMPARE(window_->currentPage(), MainWindow::StartPage);
        // The new and open commands stay enabled after the boxes.
        QVERIFY(window_->findChild<QAction*>("miNovo")->isEnabled());
        QVERIFY(window_->findChild<QAction*>("miABrir")->isEnabled());
    }
};

QTEST_MAIN(CommandLineOpenTest)
#include "command_line_open_test.moc"

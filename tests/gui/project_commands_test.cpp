/*
 * Drives the main window's project commands the way a user would, with the prompts and file
 * dialogs answered from queues that each test fills before triggering an action. init builds a
 * fresh window over a temporary home folder prepared from the data directory, and cleanup destroys
 * the window before clearing the recorded prompts and dialog requests. The new-project dialog runs
 * modally, so onNewProjectDialog must be called before the triggering action; its timer-driven
 * poll then finds the dialog inside the dialog's own event loop and runs the handler there. Ladder
 * cells are filled through the toolbar, a click on the cell and the operand line edit, as
 * placeWithOperand does.
 */
#include "core/project/home.h"
#include "core/workspace.h"
#include "gui/app/frm_dados_projeto.h"
#include "gui/app/main_window.h"
#include "gui/ladder/ladder_page.h"
#include "support/scripted_file_dialogs.h"
#include "support/scripted_prompts.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <filesystem>
#include <functional>

using namespace velmora;
using namespace velmora::gui;

namespace fs = std::filesystem;

class ProjectCommandsTest : public QObject {
    Q_OBJECT

private:
    // The home folder for the window and for prepareHomeFolder, so the projects, examples and
    // settings the tests touch all live under it and are removed with it.
    QTemporaryDir home_;
    // Records every message shown in `shown` and answers questions from answers queued with
    // queueAnswer; it outlives each window and is cleared in cleanup.
    test::ScriptedPrompts prompts_;
    // Hands out paths queued with queue() and records each request in `asked`, so tests can
    // inspect the dialog kind, filters and initial folder afterwards.
    test::ScriptedFileDialogs files_;
    std::unique_ptr<MainWindow> window_;
    // Looked up by object name in init and owned by the window, so it dangles once cleanup resets
    // window_.
    LadderPage* page_ = nullptr;
    // Set by poll only when the handler actually ran, so a test checks it after trigger to fail
    // when the dialog never appeared.
    bool dialogHandled_ = false;

    Workspace& ws() { return window_->workspace(); }
    fs::path home() const { return home_.path().toStdString(); }
    QWidget* image() { return page_->image(); }
    QLineEdit* editValor() { return window_->findChild<QLineEdit*>("EditValor"); }
    // QVERIFY2 failing here returns from this helper only; the failure is recorded, but the
    // calling test keeps running.
    void trigger(const char* name) {
        QAction* a = window_->findChild<QAction*>(name);
        QVERIFY2(a != nullptr, name);
        QVERIFY2(a->isEnabled(), name);
        a->trigger();
    }
    // Centre of cell (c, r) in logic n, using the logic's topY as the vertical offset; with
    // integer division, left 10 and right 31 give x 20.
    QPoint cellPoint(int n, int c, int r) {
        const auto& g = page_->state().geometry;
        const auto cell = g.cellRect(c, r, ws().ladder.program.logic(n).topY);
        return QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    }
    // Clicks the tool's toolbar button widget rather than calling trigger, so the same path as a
    // real click is exercised; then the cell, then the operand typed into EditValor and committed
    // with Return.
    void placeWithOperand(const char* tool, int c, int r, const char* operand) {
        auto* bar = window_->findChild<QToolBar*>("ToolBarLadder");
        QTest::mouseClick(bar->widgetForAction(window_->findChild<QAction*>(tool)), Qt::LeftButton);
        QTest::mouseClick(image(), Qt::LeftButton, {}, cellPoint(ws().ladder.openLogic(), c, r));
        QVERIFY(editValor()->isVisible());
        QTest::keyClicks(editValor(), operand);
        QTest::keyClick(editValor(), Qt::Key_Return);
    }
    // Runs `handle` on the new-project dialog once it is shown (it runs modally).
    void onNewProjectDialog(std::function<void(TFrmDadosProjeto*)> handle) {
        // The first poll is queued at 0 ms, so it can only run once an event loop spins, which is
        // the modal dialog's loop started by the following trigger.
        dialogHandled_ = false;
        pending_ = std::move(handle);
        // 200 polls 20 ms apart give the dialog about 4000 ms to appear before polling stops.
        pollsLeft_ = 200;
        QTimer::singleShot(0, this, &ProjectCommandsTest::poll);
    }
    void poll() {
        auto* dialog = qobject_cast<TFrmDadosProjeto*>(QApplication::activeModalWidget());
        if (dialog != nullptr && dialog->isVisible() && pending_) {
            dialogHandled_ = true;
            // The handler is moved out and pending_ cleared before the call, since a moved-from
            // std::function has no guaranteed state and a later poll must neither run it again nor
            // reschedule.
            auto handle = std::move(pending_);
            pending_ = nullptr;
            handle(dialog);
        } else if (pending_ && --pollsLeft_ > 0) {
            QTimer::singleShot(20, this, &ProjectCommandsTest::poll);
        }
    }
    std::function<void(TFrmDadosProjeto*)> pending_;
    int pollsLeft_ = 0;

private slots:
    // Each test starts from a home folder prepared without problems and a window shown and
    // exposed, so mouse clicks land on laid-out widgets.
    void init() {
        QVERIFY(home_.isValid());
        QVERIFY(prepareHomeFolder(HomeFolder{home()}, VELMORA_DATA_DIR).problems.empty());
        window_ = std::make_unique<MainWindow>(StartupOptions{home(), {}, &prompts_, {}});
        window_->useFileDialogs(files_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        page_ = window_->findChild<LadderPage*>("PaginaLadder");
        QVERIFY(page_ != nullptr);
    }
    void cleanup() {
        // The window is destroyed first, before the prompt and dialog records it may still write
        // to are cleared.
        window_.reset();
        prompts_.shown.clear();
        files_.asked.clear();
    }

    void newEditSaveSaveAsCloseRecentOpenAndExit() {
        // TBTOFF stays disabled until a project is open; the check after the new project shows it
        // turned on.
        QVERIFY(!window_->findChild<QAction*>("TBTOFF")->isEnabled());
        // New: "obra", a "." refused, "ZT 320", OK.
        onNewProjectDialog([this](TFrmDadosProjeto* dialog) {
            auto* nome = dialog->findChild<QLineEdit*>("EditNome");
            QTest::keyClicks(nome, "obra");
            QTest::keyClick(nome, '.');
            // The "." keystroke is refused: the name stays "obra" and language text 274 is the
            // single message shown.
            QCOMPARE(nome->text(), QString("obra"));
            QCOMPARE(prompts_.texts(), std::vector<std::string>{ws().language.text(274)});
            auto* modelo = dialog->findChild<QComboBox*>("CBModelo");
            QCOMPARE(modelo->currentText(), QString("ZT 640"));
            modelo->setCurrentText("ZT 320");
            QTest::mouseClick(dialog->findChild<QPushButton*>("BtnOk"), Qt::LeftButton);
        });
        trigger("TbNovo");
        QVERIFY(dialogHandled_);
        const fs::path obra = home() / "projetos" / "obra.vlp";
        QVERIFY(fs::exists(obra));
        QCOMPARE(window_->windowTitle(), QString("Velmora - obra"));
        QCOMPARE(window_->currentPage(), MainWindow::LadderPage);
        QCOMPARE(ws().ladder.openLogic(), 1);
        // The combo text "ZT 320" is stored in the record without its space.
        QCOMPARE(ws().project.record.model, std::string("ZT320"));
        QVERIFY(window_->findChild<QAction*>("TBTOFF")->isEnabled());

        // A contact and a coil, Enter, save: the empty logic Enter opened goes.
        placeWithOperand("TBCNA", 0, 0, "i0.0");
        placeWithOperand("TBCNA", 1, 0, "i0.1");
        placeWithOperand("TBBOB", 2, 0, "q0.0");
        image()->setFocus();
        // Enter on the ladder image commits the open logic; afterwards the coil clicked in column
        // 2 is found at column 9 and logic 2 is open.
        QTest::keyClick(image(), Qt::Key_Return);
        // Placing the three elements showed no message, so the list still holds only the one from
        // the dialog.
        QCOMPARE(prompts_.shown.size(), std::size_t{1}); // only the refused "."
        QCOMPARE(ws().ladder.program.logic(1).element(9, 0).text, std::string("BOB1001000#%Q0.0"));
        QCOMPARE(ws().ladder.openLogic(), 2);
        trigger("TbSalvar");
        QVERIFY(!ws().ladder.isOpen());
        QVERIFY(!ws().project.record.modified);

        // Save as.
        const fs::path linha = home() / "projetos" / "linha.vlp";
        // Queued before the trigger, since the save dialog is asked for during the command.
        files_.queue(linha);
        trigger("miSalvarComo");
        QVERIFY(fs::exists(linha));
        QCOMPARE(window_->windowTitle(), QString("Velmora - linha"));

        // Close a modified project: the question, No, the start page.
        ws().project.record.modified = true;
        prompts_.shown.clear();
        prompts_.queueAnswer(Prompts::Answer::No);
        trigger("miFechar");
        QCOMPARE(prompts_.texts(), std::vector<std::string>{ws().language.text(75)});
        QCOMPARE(window_->windowTitle(), QString("Velmora"));
        QCOMPARE(window_->currentPage(), MainWindow::StartPage);

        // The recent entry brings it back with its logic.
        QAction* recent = window_->findChild<QAction*>("miRecente1");
        // The first recent entry carries the saved path in its data, and triggering it reopens
        // that project.
        QVERIFY(recent->isVisible());
        QCOMPARE(recent->data().toString(), QString::fromStdString(linha.string()));
        recent->trigger();
        QCOMPARE(window_->windowTitle(), QString("Velmora - linha"));
        QCOMPARE(window_->currentPage(), MainWindow::LadderPage);
        QCOMPARE(ws().ladder.program.logic(1).element(0, 0).text, std::string("CNA1001010#%I0.0"));
        QCOMPARE(ws().ladder.program.logic(1).element(9, 0).text, std::string("BOB1001000#%Q0.0"));
        QVERIFY(!ws().ladder.isOpen());

        // Open the shipped example: its title, its logics laid out one below the other.
        files_.queue(home() / "examples" / "temporizadores.vlp");
        trigger("TbAbrir");
        QCOMPARE(window_->windowTitle(), QString("Velmora - temporizadores"));
        QCOMPARE(window_->currentPage(), MainWindow::LadderPage);
        QVERIFY(ws().ladder.program.count() >= 2);
        QVERIFY(ws().ladder.program.logic(2).topY > ws().ladder.program.logic(1).topY);
        // The open dialog starts in the projects folder, even though the file opened comes from
        // examples.
        QCOMPARE(files_.asked.back().request.initialFolder, home() / "projetos");

        // Exit with Cancel: still open, on the same page.
        ws().project.record.modified = true;
        prompts_.shown.clear();
        prompts_.queueAnswer(Prompts::Answer::Cancel);
        trigger("miSair");
        QCOMPARE(prompts_.texts(), std::vector<std::string>{ws().language.text(75)});
        QVERIFY(window_->isVisible());
        QCOMPARE(window_->currentPage(), MainWindow::LadderPage);
        QCOMPARE(window_->windowTitle(), QString("Velmora - temporizadores"));
        // Every question asked found a queued answer.
        QCOMPARE(prompts_.unexpectedQuestions, 0);
    }

    // The filter uses bracket classes per letter, so names differing only in letter case match
    // while another extension does not.
    void theProjectFilterListsFilesInAnyLetterCase() {
        const auto request = project::projectFileRequest("", "/tmp", "");
        const QString filters = QtFileDialogs::nameFilters(request);
        QCOMPARE(filters, QString("Projetos Velmora (*.[vV][lL][pP])"));
        const QRegularExpression pattern(
            QRegularExpression::wildcardToRegularExpression("*.[vV][lL][pP]"));
        for (const char* name : {"obra.vlp", "OBRA.VLP", "Obra.Vlp"}) {
            QVERIFY2(pattern.match(name).hasMatch(), name);
        }
        QVERIFY(!pattern.match("obra.vlm").hasMatch());
    }

    // Neither Cancel nor a No answer may leave a project open or a file written.
    void cancelAndAnAnsweredNoDoNotCreateAProject() {
        // Cancel.
        onNewProjectDialog([](TFrmDadosProjeto* dialog) {
            QTest::keyClicks(dialog->findChild<QLineEdit*>("EditNome"), "nada");
            QTest::mouseClick(dialog->findChild<QPushButton*>("BtnCancelar"), Qt::LeftButton);
        });
        trigger("miNovo");
        QVERIFY(dialogHandled_);
        QVERIFY(!ws().session.projectOpen);
        QVERIFY(!fs::exists(home() / "projetos" / "nada.vlp"));

        // An existing file in another letter case: No keeps the dialog open, then Cancel.
        QFile existing(QString::fromStdString((home() / "projetos" / "CASA.VLP").string()));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("kept");
        existing.close();
        prompts_.queueAnswer(Prompts::Answer::No);
        onNewProjectDialog([this](TFrmDadosProjeto* dialog) {
            QTest::keyClicks(dialog->findChild<QLineEdit*>("EditNome"), "casa");
            QTest::mouseClick(dialog->findChild<QPushButton*>("BtnOk"), Qt::LeftButton);
            QVERIFY(dialog->isVisible());
            QCOMPARE(prompts_.texts().back(), ws().language.text(10));
            dialog->reject();
        });
        trigger("TbNovo");
        QVERIFY(dialogHandled_);
        QVERIFY(!ws().session.projectOpen);
        QVERIFY(!fs::exists(home() / "projetos" / "casa.vlp"));
        QVERIFY(existing.open(QIODevice::ReadOnly));
        // The existing file keeps its bytes, so the refused name wrote nothing over it.
        QCOMPARE(existing.readAll(), QByteArray("kept"));
    }
};

// Creates the application and runs each private slot between init and cleanup.
QTEST_MAIN(ProjectCommandsTest)
#include "project_commands_test.moc"

// The transfers from the main window against the virtual controller in process: a download
// asked, confirmed and shown in the progress window that fills its gauge and closes, with the
// history record written and MemoHexa filled; an upload through the new-project dialog whose
// logics the ladder page then shows; the progress window's gauge, cancel and animation.
#include "adapters/qt_timers.h"
#include "core/comm/in_process_link.h"
#include "core/ladder/model/program.h"
#include "core/project/historico.h"
#include "core/project/home.h"
#include "core/text/line_file.h"
#include "gui/adapters/qt_text.h"
#include "gui/app/frm_dados_projeto.h"
#include "gui/app/instruction_list_window.h"
#include "gui/app/main_window.h"
#include "gui/comm/frm_load.h"
#include "gui/ladder/ladder_page.h"
#include "plcsim/virtual_controller.h"
#include "support/ladder_builder.h"
#include "support/scripted_prompts.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <filesystem>

using namespace velmora;
using namespace velmora::gui;
namespace fs = std::filesystem;

namespace {

// Two rungs: a contact and a coil, then two contacts in series and a coil.
ladder::TPrograma twoRungs() {
    using compiler::test::LogicBuilder;
    LogicBuilder a, b;
    a.contact(0, 0, "%I0.0").wires(1, 8, 0).coil(0, "%Q0.0");
    b.contact(0, 0, "%I0.1").contact(1, 0, "%I0.2", "CNF").wires(2, 8, 0).coil(0, "%Q0.1");
    ladder::TPrograma p;
    // The program is sized to two logics before logic 1 and logic 2 are assigned.
    ladder::setLogicCount(p, 2);
    p.logic(1) = a.logic;
    p.logic(2) = b.logic;
    // The number is set after the assignment, because the assignment replaces the whole logic with
    // the builder's.
    p.logic(2).number = 2;
    return p;
}

} // namespace

// Each init builds a new home folder and window, plus two in-process links joined to each other;
// the virtual controller answers on the far link and the window's comm sends on the near one.
class TransferWindowTest : public QObject {
    Q_OBJECT

private:
    // It is held by pointer so that init can make a new folder each time, and cleanup drops it
    // only after the window is gone.
    std::unique_ptr<QTemporaryDir> home_;
    test::ScriptedPrompts prompts_;
    std::unique_ptr<MainWindow> window_;
    // The near link, the far link and the simulator each run on their own timer source.
    std::unique_ptr<adapters::QtTimers> pcTimers_, plcTimers_, simTimers_;
    std::unique_ptr<comm::InProcessLink> pc_, plc_;
    std::unique_ptr<plcsim::VirtualController> controller_;
    // This is the handler waiting for the new-project dialog; poll empties it once the handler has
    // run.
    std::function<void(TFrmDadosProjeto*)> pending_;
    // These are the polls left, 20 ms apart, before the wait for the dialog gives up.
    int pollsLeft_ = 0;

    Workspace& ws() { return window_->workspace(); }
    fs::path home() const { return fs::path(home_->path().toStdString()); }
    QAction* action(const char* name) {
        return window_->findChild<QAction*>(QString::fromLatin1(name));
    }
    TFrmLoad* load() { return window_->loadWindow(); }
    QProgressBar* gauge() { return load()->findChild<QProgressBar*>("GaugeLoad"); }
    // A missing or unreadable history file counts as no records.
    std::size_t historyCount() {
        const auto bytes = text::readFileBytes(ws().project.record.historyPath());
        return bytes ? project::historyRecords(*bytes).size() : 0;
    }
    void connectToController() {
        action("TbConectar")->trigger();
        // The download action is enabled only once the connection is up, so polling it waits for
        // the connect to finish.
        QTRY_VERIFY(action("TbDownLoad")->isEnabled());
    }
    // The project "obra" in the start-up folder holding `program`, saved.
    void openProject(const ladder::TPrograma& program) {
        ws().project.record.name = "obra";
        ws().project.record.location = home().string();
        // The saved record and the ladder hold the same program, and the modified flag is cleared,
        // so a download does not offer to save unless a test sets the flag.
        ws().project.record.program(1) = program;
        ws().ladder.program = program;
        ws().project.record.modified = false;
        window_->setProjectOpen(true);
    }
    // Runs `handle` on the new-project dialog once it is shown (it runs modally).
    void onNewProjectDialog(std::function<void(TFrmDadosProjeto*)> handle) {
        pending_ = std::move(handle);
        // 500 polls 20 ms apart allow about 10 s for the dialog to appear.
        pollsLeft_ = 500;
        QTimer::singleShot(0, this, &TransferWindowTest::poll);
    }
    void poll() {
        auto* dialog = qobject_cast<TFrmDadosProjeto*>(QApplication::activeModalWidget());
        if (dialog != nullptr && dialog->isVisible() && pending_) {
            // A moved-from std::function is left in an unspecified state, so pending_ is cleared
            // explicitly, which makes the handler run only once.
            auto handle = std::move(pending_);
            pending_ = nullptr;
            handle(dialog);
        } else if (pending_ && --pollsLeft_ > 0) {
            QTimer::singleShot(20, this, &TransferWindowTest::poll);
        }
    }
    // Downloads the open project, answering `answers` in order.
    void download(std::initializer_list<Prompts::Answer> answers) {
        for (auto a : answers) {
            // The scripted prompts give out the queued answers in order, one for each question the
            // window asks.
            prompts_.queueAnswer(a);
        }
        action("TbDownLoad")->trigger();
        // The progress window must appear, and the link must then come back to Ocioso when the
        // transfer is over.
        QTRY_VERIFY_WITH_TIMEOUT(load()->isVisible(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(ws().link.modo() == comm::Modo::Ocioso, 20000);
    }

private slots:
    void init() {
        // Fresh prompts, so no answers or texts carry over from the previous test.
        prompts_ = test::ScriptedPrompts();
        home_ = std::make_unique<QTemporaryDir>(); // a history of its own
        QVERIFY(home_->isValid());
        QVERIFY(prepareHomeFolder(HomeFolder{home()}, fs::path(VELMORA_DATA_DIR)).problems.empty());
        window_ = std::make_unique<MainWindow>(StartupOptions{home(), {}, &prompts_, {}});
        window_->show();
        pcTimers_ = std::make_unique<adapters::QtTimers>();
        plcTimers_ = std::make_unique<adapters::QtTimers>();
        simTimers_ = std::make_unique<adapters::QtTimers>();
        pc_ = std::make_unique<comm::InProcessLink>(*pcTimers_);
        plc_ = std::make_unique<comm::InProcessLink>(*plcTimers_);
        // The two links are joined into one in-process line, and both must open.
        pc_->connectTo(*plc_);
        QVERIFY(pc_->open() && plc_->open());
        controller_ = std::make_unique<plcsim::VirtualController>(*plc_, *simTimers_);
        ws().comm.setLink(pc_.get());
        // The session is told the port is ready, so the connect action goes through on the
        // in-process link.
        ws().session.portReady = true;
        openProject(twoRungs());
    }
    void cleanup() {
        // The comm is detached from the near link before the links are destroyed, the controller
        // is destroyed before the far link it answers on, and the window before its home folder.
        ws().comm.setLink(nullptr);
        controller_.reset();
        pc_.reset();
        plc_.reset();
        window_.reset();
        home_.reset();
    }

    void downloadConfirmedFillsTheGaugeClosesAndRecordsTheHistory() {
        connectToController();
        QVERIFY(action("miDownLoad")->isEnabled());
        QCOMPARE(historyCount(), std::size_t{0});
        download({Prompts::Answer::Yes});
        // The confirmation, text 261, must be the only prompt; no save offer comes up, because the
        // project is unmodified.
        QCOMPARE(prompts_.texts(), std::vector<std::string>{ws().language.text(261)});
        QCOMPARE(ws().link.estado(), comm::EstadoLink::Conectado);
        QCOMPARE(load()->windowTitle(), toQt(ws().language.text(365)));
        QVERIFY(gauge()->maximum() > 1);
        // By the time the link is idle, the gauge is full.
        QCOMPARE(gauge()->value(), gauge()->maximum());
        QVERIFY(load()->findChild<QLabel*>("Label1")->isVisible());
        // The progress window hides itself after the transfer.
        QTRY_VERIFY(!load()->isVisible());
        QCOMPARE(historyCount(), std::size_t{1});
        // One MemoHexa line per code line sent, the last the program's end.
        const QString memo = window_->instructionListWindow()->memoHexa()->toPlainText();
        QVERIFY(memo.count('\n') >= 2);
        QCOMPARE(memo.split('\n').last(), QStringLiteral("FF 00"));
        // The controller must hold more than two code lines, more than the end line alone.
        QVERIFY(controller_->state().lines.size() > 2);
    }

    void downloadAnsweredNoSendsNothingAndRecordsNothing() {
        connectToController();
        prompts_.queueAnswer(Prompts::Answer::No);
        action("TbDownLoad")->trigger();
        // When the answer is No, the link returns to idle without the progress window ever being
        // shown.
        QTRY_VERIFY_WITH_TIMEOUT(ws().link.modo() == comm::Modo::Ocioso, 5000);
        QCOMPARE(prompts_.texts(), std::vector<std::string>{ws().language.text(261)});
        QVERIFY(!load()->isVisible());
        QCOMPARE(historyCount(), std::size_t{0});
        QCOMPARE(controller_->state().lines.size(), std::size_t{1}); // the end only
    }

    void aModifiedProjectIsOfferedForSavingFirst() {
        // With the project modified, the download first asks text 75 about saving; the first Yes
        // saves, and the second confirms text 261.
        ws().project.record.modified = true;
        connectToController();
        download({Prompts::Answer::Yes, Prompts::Answer::Yes});
        QCOMPARE(prompts_.texts(),
                 (std::vector<std::string>{ws().language.text(75), ws().language.text(261)}));
        QVERIFY(fs::exists(ws().project.record.filePath()));
        QVERIFY(!ws().project.record.modified);
        QTRY_COMPARE(historyCount(), std::size_t{1});
    }

    void uploadThroughTheDialogShowsTheUploadedLogics() {
        connectToController();
        download({Prompts::Answer::Yes});
        QTRY_VERIFY(!load()->isVisible());
        // The window now holds one logic only; the controller keeps the two.
        ladder::TPrograma one;
        // This is a one-logic program, so the two logics that come back from the upload can be
        // told apart from what the window held before.
        ladder::setLogicCount(one, 1);
        openProject(one);
        QCOMPARE(ws().ladder.program.count(), 1);
        prompts_.shown.clear();

        bool handled = false;
        onNewProjectDialog([&handled](TFrmDadosProjeto* dialog) {
            handled = true;
            // The name typed here, lida, becomes the project's name and appears in the window
            // title.
            QTest::keyClicks(dialog->findChild<QLineEdit*>("EditNome"), "lida");
            QTest::mouseClick(dialog->findChild<QPushButton*>("BtnOk"), Qt::LeftButton);
        });
        action("miUpLoad")->trigger();           // the menu item forwards to its button
        QTRY_VERIFY_WITH_TIMEOUT(handled, 5000); // asked once the controller named its model
        QTRY_VERIFY_WITH_TIMEOUT(ws().link.modo() == comm::Modo::Ocioso, 20000);
        QCOMPARE(ws().project.record.name, std::string("lida"));
        QVERIFY(fs::exists(ws().project.record.filePath()));
        QCOMPARE(ws().ladder.program.count(), 2);
        QCOMPARE(window_->currentPage(), MainWindow::LadderPage);
        auto* page = window_->findChild<LadderPage*>("PaginaLadder");
        // The ladder page drew logics 1 to 2, which is every uploaded logic.
        QCOMPARE(page->lastLayout().firstDrawn, 1);
        QCOMPARE(page->lastLayout().lastDrawn, 2);
        QCOMPARE(window_->windowTitle(), QStringLiteral("Velmora - lida"));
        QVERIFY(prompts_.texts().empty()); // every line was drawn: nothing to report
    }

    void theGaugeStaysWithinItsMaximumAndCancelOnlyHides() {
        TFrmLoad w(home());
        w.start(true);
        auto* g = w.findChild<QProgressBar*>("GaugeLoad");
        struct Case {
            int position, maximum, shown;
        };
        // Positions are clamped: 12 against a maximum of 10 shows 10, and -3 shows 0; with a
        // maximum of 0, position 5 is expected to show 1.
        for (const Case& c :
             {Case{0, 10, 0}, Case{4, 10, 4}, Case{12, 10, 10}, Case{-3, 10, 0}, Case{5, 0, 1}}) {
            w.setProgress(c.position, c.maximum);
            QCOMPARE(g->value(), c.shown);
        }
        // Cancel only hides the window; it does not stop the transfer.
        QTest::mouseClick(w.findChild<QPushButton*>("BtnCancel"), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        w.setProgress(7, 10); // the transfer goes on behind
        // The hidden window still takes progress.
        QCOMPARE(g->value(), 7);
    }

    void theAnimationRunsForwardForADownloadAndBackwardForAnUpload() {
        struct Case {
            bool download;
            std::vector<int> frames;
        };
        // A download steps forward from its start, to 1, 2, 3; an upload steps backward, so its
        // first step lands on 21, the last of the 22 frames.
        for (const Case& c : {Case{true, {1, 2, 3}}, Case{false, {21, 20, 19}}}) {
            TFrmLoad w(home());
            QVERIFY(!w.usesPictures()); // no pictures in the start-up folder: drawn ones
            w.start(c.download);
            for (int f : c.frames) {
                w.step();
                QCOMPARE(w.frame(), f);
            }
        }
        // With all 22 pictures in the start-up folder, they are used; frame 21 wraps to 0.
        QTemporaryDir pics;
        // The files are named download 00.bmp to download 21.bmp, with the number padded to two
        // digits.
        for (int i = 0; i < TFrmLoad::kFrames; ++i) {
            QImage img(8, 8, QImage::Format_RGB32);
            img.fill(Qt::blue);
            QVERIFY(img.save(
                pics.filePath(QStringLiteral("download %1.bmp").arg(i, 2, 10, QLatin1Char('0'))),
                "BMP"));
        }
        TFrmLoad w(fs::path(pics.path().toStdString()));
        QVERIFY(w.usesPictures());
        w.start(true);
        // Twenty-two steps from the start pass through 1 to 21 and then wrap to 0.
        for (int i = 0; i < TFrmLoad::kFrames; ++i) {
            w.step();
        }
        QCOMPARE(w.frame(), 0);
        // One picture missing: drawn frames instead.
        QVERIFY(QFile::remove(pics.filePath(QStringLiteral("download 07.bmp"))));
        TFrmLoad partial(fs::path(pics.path().toStdString()));
        QVERIFY(!partial.usesPictures());
    }
};

QTEST_MAIN(TransferWindowTest)
#include "transfer_window_test.moc"

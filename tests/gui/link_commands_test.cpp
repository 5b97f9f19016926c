// The controller commands from the main window against the virtual controller in process:
// connect shows "Status = Online" and enables the controller's buttons, run (confirmed) shows
// "Run", stop "Stop", the erase window is shown while the memory is erased and closed at its
// end, also when the controller falls silent, and disconnect gives the look of the start.
#include "adapters/qt_timers.h"
#include "core/comm/in_process_link.h"
#include "core/project/home.h"
#include "gui/app/main_window.h"
#include "gui/comm/frm_apagandomemoria.h"
#include "plcsim/virtual_controller.h"
#include "support/scripted_prompts.h"

#include <QAction>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <set>

using namespace velmora;
using namespace velmora::gui;

// Each test builds a fresh window, two in-process link ends joined to each other and a virtual
// controller on the far end, so every command crosses a real exchange of frames within the one
// process.
class LinkCommandsTest : public QObject {
    Q_OBJECT

private:
    // Temporary folder prepared as the home folder that the window starts in.
    QTemporaryDir home_;
    // Records each box the window shows and answers confirmations from a queue that each test
    // fills before the command.
    test::ScriptedPrompts prompts_;
    std::unique_ptr<MainWindow> window_;
    // One timer set for each party, so the timeouts of the window's end, the controller's end and
    // the simulated controller all run on the Qt event loop.
    std::unique_ptr<adapters::QtTimers> pcTimers_, plcTimers_, simTimers_;
    // pc_ is the window's end and plc_ the controller's end; connectTo joins them so that bytes
    // written on one arrive at the other.
    std::unique_ptr<comm::InProcessLink> pc_, plc_;
    std::unique_ptr<plcsim::VirtualController> controller_;

    Workspace& ws() { return window_->workspace(); }
    QAction* action(const char* name) {
        return window_->findChild<QAction*>(QString::fromLatin1(name));
    }
    QString panel(int i) {
        return window_->findChild<QLabel*>(QStringLiteral("StatusBarPrincipalPanel%1").arg(i))
            ->text();
    }
    // Collects the names of the eleven link controls that are enabled; comparing whole sets
    // catches a control wrongly left on as well as one wrongly off.
    std::set<std::string> enabled() {
        std::set<std::string> on;
        for (const char* name :
             {"TbConectar", "TbDesconectar", "TbRun", "TbStop", "miConectar", "miDesconectar",
              "miRun", "miStop", "miApagaMemoria", "miCompara", "MIConfiguraComunicacao"}) {
            if (action(name)->isEnabled()) {
                on.insert(name);
            }
        }
        return on;
    }
    // QTRY_COMPARE spins the event loop until the panel changes, because the controller's answer
    // arrives later through the link and its timers.
    void connectToController() {
        action("TbConectar")->trigger();
        QTRY_COMPARE(panel(0), QStringLiteral("Status = Online"));
    }

private slots:
    void init() {
        // A fresh recorder, so answers still queued or boxes recorded by the previous test cannot
        // leak into this one.
        prompts_ = test::ScriptedPrompts();
        QVERIFY(prepareHomeFolder(HomeFolder{home_.path().toStdString()},
                                  std::filesystem::path(VELMORA_DATA_DIR))
                    .problems.empty());
        window_ = std::make_unique<MainWindow>(
            StartupOptions{home_.path().toStdString(), {}, &prompts_, {}});
        window_->show();
        pcTimers_ = std::make_unique<adapters::QtTimers>();
        plcTimers_ = std::make_unique<adapters::QtTimers>();
        simTimers_ = std::make_unique<adapters::QtTimers>();
        pc_ = std::make_unique<comm::InProcessLink>(*pcTimers_);
        plc_ = std::make_unique<comm::InProcessLink>(*plcTimers_);
        // The ends are joined before they are opened and before the controller attaches to plc_.
        pc_->connectTo(*plc_);
        QVERIFY(pc_->open() && plc_->open());
        controller_ = std::make_unique<plcsim::VirtualController>(*plc_, *simTimers_);
        // The controller stands where the port would: a port is in place.
        ws().comm.setLink(pc_.get());
        ws().session.portReady = true;
        // With no project open the controller menu is hidden, so the link commands need an open
        // project.
        window_->setProjectOpen(true);
    }
    void cleanup() {
        // The link is detached from the workspace before pc_ is freed, and the controller, which
        // uses plc_, goes before plc_; the window goes last.
        ws().comm.setLink(nullptr);
        controller_.reset();
        pc_.reset();
        plc_.reset();
        window_.reset();
    }

    // At start only connect and the communication setup are on, and the mode panel is empty.
    void startLooksOffline() {
        QCOMPARE(panel(0), QStringLiteral("Status = Offline"));
        QCOMPARE(panel(1), QString());
        QCOMPARE(enabled(),
                 (std::set<std::string>{"TbConectar", "miConectar", "MIConfiguraComunicacao"}));
    }

    void connectGoesOnlineAndEnablesTheControllersButtons() {
        connectToController();
        // Right after connecting the mode panel shows "STOP" in capitals; after a stop command it
        // shows "Stop".
        QCOMPARE(panel(1), QStringLiteral("STOP"));
        QCOMPARE(enabled(),
                 (std::set<std::string>{"TbDesconectar", "TbRun", "TbStop", "miDesconectar",
                                        "miRun", "miStop", "miApagaMemoria", "miCompara"}));
        QVERIFY(prompts_.shown.empty());

        action("miDesconectar")->trigger(); // the menu item forwards to its button
        QCOMPARE(panel(0), QStringLiteral("Status = Offline"));
        QCOMPARE(enabled(),
                 (std::set<std::string>{"TbConectar", "miConectar", "MIConfiguraComunicacao"}));
    }

    void runConfirmedShowsRunAndStopShowsStop() {
        connectToController();
        // The queued Yes answers the run confirmation, which is box 234 of the language table and
        // the only box shown.
        prompts_.queueAnswer(Prompts::Answer::Yes);
        action("TbRun")->trigger();
        QTRY_COMPARE(panel(1), QStringLiteral("Run"));
        QCOMPARE(prompts_.texts(), std::vector<std::string>{ws().language.text(234)});
        QVERIFY(controller_->state().running);
        QVERIFY(!action("TbRun")->isEnabled());
        QVERIFY(!action("miRun")->isEnabled());
        QVERIFY(action("TbStop")->isEnabled());

        action("miStop")->trigger();
        QTRY_COMPARE(panel(1), QStringLiteral("Stop"));
        QVERIFY(!controller_->state().running);
        QVERIFY(action("TbRun")->isEnabled());
        QVERIFY(!action("TbStop")->isEnabled());
    }

    void runAnsweredNoSendsNothing() {
        connectToController();
        prompts_.queueAnswer(Prompts::Answer::No);
        action("TbRun")->trigger();
        // The wait gives a run frame, had one been sent, time to reach the controller; the panel
        // stays "STOP" and the controller is not running.
        QTest::qWait(100);
        QCOMPARE(panel(1), QStringLiteral("STOP"));
        QVERIFY(!controller_->state().running);
        QVERIFY(action("TbRun")->isEnabled());
    }

    void compareSavesTheProjectFirstAndRightAfterStartSays264() {
        // A named, modified project in the home folder, so the compare command must first write it
        // to disk and clear its modified mark before showing Information box 264.
        ws().project.record.name = "obra";
        ws().project.record.location = home_.path().toStdString();
        ws().project.record.modified = true;
        connectToController();
        action("miCompara")->trigger();
        QTRY_COMPARE(prompts_.texts(), std::vector<std::string>{ws().language.text(264)});
        QCOMPARE(prompts_.shown[0].kind, Prompts::Kind::Information);
        QVERIFY(std::filesystem::exists(ws().project.record.filePath()));
        QVERIFY(!ws().project.record.modified);
        QVERIFY(action("miCompara")->isEnabled()); // idle and connected again
    }

    void aLogicOpenForEditingRefusesTheLinkCommands() {
        // With logic 1 open for editing, connect is refused with Error box 233, and after a short
        // wait the status is still offline and pc_ has written no bytes.
        QVERIFY(ws().ladder.AbreLogica(1));
        action("TbConectar")->trigger();
        QCOMPARE(prompts_.texts(), std::vector<std::string>{ws().language.text(233)});
        QCOMPARE(prompts_.shown[0].kind, Prompts::Kind::Error);
        QTest::qWait(50);
        QCOMPARE(panel(0), QStringLiteral("Status = Offline"));
        QCOMPARE(pc_->written.size(), std::size_t{0}); // nothing went out
    }

    void theEraseWindowShowsWhileErasingAndClosesAtTheEnd() {
        connectToController();
        // The erase window exists before any erase, hidden and set to stay on top of the main
        // window.
        QWidget* erase = window_->eraseWindow();
        QVERIFY(erase != nullptr);
        QVERIFY(!erase->isVisible());
        QVERIFY(erase->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // The header's answer comes late, so the window can be seen.
        controller_->addFault(*plcsim::parseFault("late=600:39"));
        prompts_.queueAnswer(Prompts::Answer::Yes); // the erase is confirmed
        action("miApagaMemoria")->trigger();
        QTRY_VERIFY(erase->isVisible());
        auto* text = erase->findChild<QLabel*>(QStringLiteral("Label1"));
        QCOMPARE(text->text(), QString::fromUtf8("Apagando a mem\xC3\xB3ria do CLP, aguarde !"));
        // The longer timeout leaves room for the late answer to arrive before the window closes.
        QTRY_VERIFY_WITH_TIMEOUT(!erase->isVisible(), 5000);
        // Only the erase confirmation is shown; the erase itself raises no box.
        QCOMPARE(prompts_.shown.size(), std::size_t{1}); // the confirmation alone
        // The controller holds what the erase sent: the end of program alone.
        QCOMPARE(controller_->state().lines.size(), std::size_t{1});
        QCOMPARE(panel(0), QStringLiteral("Status = Online"));
        QVERIFY(action("miApagaMemoria")->isEnabled());
    }

    void theEraseWindowClosesWhenTheControllerFallsSilent() {
        connectToController();
        // Once the controller stops answering, the erase window closes, box 267 is the last one
        // shown and the link goes back to how it looked at start.
        controller_->addFault(*plcsim::parseFault("silence:7*0"));
        prompts_.queueAnswer(Prompts::Answer::Yes);
        action("miApagaMemoria")->trigger();
        QTRY_VERIFY(window_->eraseWindow()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!window_->eraseWindow()->isVisible(), 5000);
        QCOMPARE(prompts_.texts().back(), ws().language.text(267));
        // The look of a disconnected link.
        QCOMPARE(panel(0), QStringLiteral("Status = Offline"));
        QCOMPARE(enabled(),
                 (std::set<std::string>{"TbConectar", "miConectar", "MIConfiguraComunicacao"}));
    }
};

QTEST_MAIN(LinkCommandsTest)
#include "link_commands_test.moc"

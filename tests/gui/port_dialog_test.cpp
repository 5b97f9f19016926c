// The port dialog and the port at program start: a typed path (a pseudo-terminal) opens, a
// path that does not open gives 459 and disables connect, "SIMULADOR" puts the exchange folder
// in place, every close takes the track bar over, and the service code shows the monitor.
#include "adapters/serial_link.h"
#include "core/comm/file_exchange_link.h"
#include "core/comm/port_setup.h"
#include "core/project/home.h"
#include "gui/app/main_window.h"
#include "gui/comm/frm_cfg_porta_serial.h"
#include "gui/comm/frm_comunicacao.h"
#include "gui/comm/port_place.h"
#include "support/scripted_prompts.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <functional>

using namespace velmora;
using namespace velmora::gui;

namespace {

// A pseudo-terminal pair; the slave's path is a device the dialog can open.
struct Pty {
    // -1 marks a descriptor that openpty did not fill. The destructor closes only those at 0 or
    // above.
    int master = -1, slave = -1;
    QString path;
    Pty() {
        // openpty writes the slave's path into name. path stays empty if the call fails, which the
        // tests check before using it.
        char name[256] = {};
        if (openpty(&master, &slave, name, nullptr, nullptr) == 0) {
            path = QString::fromLocal8Bit(name);
        }
    }
    ~Pty() {
        if (slave >= 0) {
            ::close(slave);
        }
        if (master >= 0) {
            ::close(master);
        }
    }
};

} // namespace

// Each test starts a new main window over a fresh home folder and opens its port dialog, reached
// through portDialog(), as many times as it needs.
class PortDialogTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir home_;
    test::ScriptedPrompts prompts_;
    std::unique_ptr<MainWindow> window_;
    // Set once act has run. It is checked after the dialog closes to prove the dialog was shown at
    // all.
    bool acted_ = false;

    Workspace& ws() { return window_->workspace(); }
    TFrmCfgPortaSerial* dialog() { return window_->portDialog(); }
    // Finds a child of the dialog by object name and type. A wrong type or name gives null.
    template <typename T> T* child(const char* name) {
        return dialog()->findChild<T*>(QString::fromLatin1(name));
    }
    QAction* action(const char* name) {
        return window_->findChild<QAction*>(QString::fromLatin1(name));
    }
    // Runs `act` on the dialog once it shows (modally, from `open`).
    void whileShown(const std::function<void()>& open, const std::function<void()>& act) {
        // poll re-arms itself every 10 ms until the dialog is visible, since open may do other
        // work first. poll refers to itself by reference and is copied into each new timer.
        acted_ = false;
        std::function<void()> poll;
        poll = [&] {
            if (dialog()->isVisible()) {
                act();
                acted_ = true;
                if (dialog()->isVisible()) {
                    dialog()->reject(); // a check inside failed before closing it
                }
                return;
            }
            // The dialog is the timer's context object, so a pending poll is dropped if the dialog
            // is destroyed.
            QTimer::singleShot(10, dialog(), poll);
        };
        QTimer::singleShot(0, dialog(), poll);
        open();
        // Checked after open returns, which for a modal dialog is after it has closed.
        QVERIFY(acted_);
        QVERIFY(!dialog()->isVisible());
    }
    void typePort(const QString& text) {
        // Keys go to the focused list, which hands them to its edit line.
        auto* list = child<QComboBox>("CBPorta");
        // Focus first, then selectAll, so the typed text replaces what the edit line held instead
        // of being added to it.
        list->setFocus();
        list->lineEdit()->selectAll();
        QTest::keyClicks(list, text);
    }
    void ok() { child<QPushButton>("BtOk")->click(); }
    void cancel() { child<QPushButton>("BtCancelar")->click(); }

private slots:
    void init() {
        prompts_ = test::ScriptedPrompts();
        QVERIFY(prepareHomeFolder(HomeFolder{home_.path().toStdString()},
                                  std::filesystem::path(VELMORA_DATA_DIR))
                    .problems.empty());
        window_ = std::make_unique<MainWindow>(
            StartupOptions{home_.path().toStdString(), {}, &prompts_, {}});
        window_->show();
        // No list from the machine: the test's own devices.
        dialog()->devices = [] { return std::vector<std::string>{"/dev/ttyS0", "/dev/ttyUSB0"}; };
    }
    void cleanup() { window_.reset(); }

    void withoutAStoredPortStartShows265ThenTheDialog() {
        // With no stored port, abrePortaInicial shows message 265 and then the dialog.
        ws().settings.porta.clear();
        Pty pty;
        QVERIFY(!pty.path.isEmpty());
        whileShown([this] { window_->abrePortaInicial(); },
                   [&] {
                       // The box came first.
                       QCOMPARE(prompts_.texts(),
                                std::vector<std::string>{ws().language.text(265)});
                       // While message 265 is out and the dialog is up, the port is not yet ready.
                       QVERIFY(!ws().session.portReady);
                       typePort(pty.path);
                       ok();
                   });
        // OK stores the typed pty path as the port setting and opens a SerialLink on it.
        QCOMPARE(QString::fromStdString(ws().settings.porta), pty.path);
        auto* serial = dynamic_cast<adapters::SerialLink*>(ws().comm.link());
        QVERIFY(serial != nullptr);
        QVERIFY(serial->isOpen());
        // countReceives is true for the serial link and false for the exchange link of SIMULADOR
        // below.
        QVERIFY(ws().comm.countReceives);
        QVERIFY(ws().session.portReady);
        QVERIFY(action("TbConectar")->isEnabled());
        QVERIFY(action("miConectar")->isEnabled());
        // Only one message in total: opening the typed pty gave no error.
        QCOMPARE(prompts_.shown.size(), std::size_t{1});
    }

    void aStoredPortOpensAtStartAndAMissingOneSays1() {
        Pty pty;
        ws().settings.porta = pty.path.toStdString();
        // A stored path that opens gives no message and leaves the port ready.
        window_->abrePortaInicial();
        QVERIFY(prompts_.shown.empty());
        QVERIFY(ws().comm.link() != nullptr && ws().comm.link()->isOpen());
        QVERIFY(ws().session.portReady);

        // For a path that does not exist, message 1 carries the path as its argument and the link
        // is left closed.
        ws().settings.porta = "/dev/velmora-no-such-port";
        window_->abrePortaInicial();
        QCOMPARE(prompts_.texts(),
                 std::vector<std::string>{ws().language.text(1, "/dev/velmora-no-such-port")});
        QVERIFY(!ws().comm.link()->isOpen());
        QVERIFY(ws().session.portReady); // connecting tries the port again

        // SIMULADOR is no device path: it puts a FileExchangeLink in place, already open.
        ws().settings.porta = "SIMULADOR";
        window_->abrePortaInicial();
        QVERIFY(dynamic_cast<comm::FileExchangeLink*>(ws().comm.link()) != nullptr);
        QVERIFY(ws().comm.link()->isOpen());
        QVERIFY(!ws().comm.countReceives);
    }

    void theDialogShowsItsTextsTheListAndTheFixedSpeed() {
        // The stored port decides which list item is current when the dialog opens.
        ws().settings.porta = "/dev/ttyUSB0";
        whileShown([this] { action("MIConfiguraComunicacao")->trigger(); },
                   [this] {
                       QCOMPARE(dialog()->windowTitle(),
                                QString::fromUtf8("Configura\xC3\xA7\xC3\xA3o da Porta Serial"));
                       QCOMPARE(child<QGroupBox>("GroupBoxPorta")->title(),
                                QStringLiteral("Porta"));
                       QCOMPARE(child<QGroupBox>("GroupBoxTempo")->title(),
                                QStringLiteral("Tempo entre bytes"));
                       QCOMPARE(child<QLabel>("Label2")->text(), QString::fromUtf8("M\xC3\xA9"
                                                                                   "dio"));
                       auto* list = child<QComboBox>("CBPorta");
                       // Three items: SIMULADOR first, then the two paths from the devices
                       // function set in init.
                       QCOMPARE(list->count(), 3);
                       QCOMPARE(list->itemText(0), QStringLiteral("SIMULADOR"));
                       QCOMPARE(list->itemText(2), QStringLiteral("/dev/ttyUSB0"));
                       QCOMPARE(list->currentText(), QStringLiteral("/dev/ttyUSB0"));
                       auto* speed = child<QComboBox>("CBVelocidade");
                       // The speed box shows 115200 and is disabled, so no other speed can be
                       // chosen.
                       QCOMPARE(speed->currentText(), QStringLiteral("115200"));
                       QVERIFY(!speed->isEnabled());
                       cancel();
                   });
        // Cancel puts nothing in place.
        QCOMPARE(ws().settings.porta, std::string("/dev/ttyUSB0"));
        // No link was ever made: this test opened no port, and Cancel opens none.
        QVERIFY(ws().comm.link() == nullptr);
    }

    void aPortThatDoesNotOpenGives459AndDisablesConnect() {
        // Starts from the simulator, so a link is open and connect is enabled before the bad path
        // is tried.
        ws().settings.porta = "SIMULADOR";
        window_->abrePortaInicial();
        QVERIFY(ws().session.portReady);
        whileShown([this] { action("MIConfiguraComunicacao")->trigger(); },
                   [this] {
                       QCOMPARE(child<QComboBox>("CBPorta")->currentText(),
                                QStringLiteral("SIMULADOR"));
                       typePort(QStringLiteral("/dev/velmora-no-such-port"));
                       ok();
                   });
        // Exactly one message, 459, shown as an error. The link that was open is now closed.
        QCOMPARE(prompts_.texts(), std::vector<std::string>{ws().language.text(459)});
        QCOMPARE(prompts_.shown[0].kind, Prompts::Kind::Error);
        QVERIFY(!ws().comm.link()->isOpen());
        // A typed port that fails makes the port not ready and disables both connect actions. A
        // stored port that fails at start keeps it ready.
        QVERIFY(!ws().session.portReady);
        QVERIFY(!action("TbConectar")->isEnabled());
        QVERIFY(!action("miConectar")->isEnabled());
        // The simulator again: the exchange folder, connect enabled.
        whileShown([this] { action("MIConfiguraComunicacao")->trigger(); },
                   [this] {
                       auto* list = child<QComboBox>("CBPorta");
                       // Chosen by index from the list rather than typed.
                       list->setCurrentIndex(list->findText(QStringLiteral("SIMULADOR")));
                       ok();
                   });
        QCOMPARE(ws().settings.porta, std::string("SIMULADOR"));
        QVERIFY(dynamic_cast<comm::FileExchangeLink*>(ws().comm.link()) != nullptr);
        QVERIFY(ws().session.portReady);
        QVERIFY(action("TbConectar")->isEnabled());
    }

    void everyCloseTakesTheTrackBarOver() {
        // stored is the time before opening, shownAt the bar position the dialog must show,
        // movedTo where the test moves the bar, viaOk which button closes the dialog, and
        // storedAfter the time stored afterwards.
        struct Case {
            int stored;
            int shownAt;
            int movedTo;
            bool viaOk;
            int storedAfter;
        };
        // In these cases, position 0 pairs with 200000, 1 with 500000, 2 with 800000 and 4 with
        // 1400000. The first case moves from 2 to 4, cancels, and still stores 1400000.
        const Case cases[] = {
            {800000, 2, 4, false, 1400000}, // Cancel too
            {1400000, 4, 0, true, 200000},
            {500000, 1, 1, false, 500000},
        };
        for (const Case& c : cases) {
            // Written into the settings before each opening, so every case starts from its own
            // stored time.
            ws().settings.tempoEntreBytes = c.stored;
            whileShown([this] { action("MIConfiguraComunicacao")->trigger(); },
                       [&] {
                           auto* bar = child<QSlider>("TrackBarTempo");
                           QCOMPARE(bar->value(), c.shownAt);
                           bar->setValue(c.movedTo);
                           typePort(QString()); // OK with no port changes no port
                           c.viaOk ? ok() : cancel();
                       });
            QCOMPARE(ws().settings.tempoEntreBytes, c.storedAfter);
        }
        // A count of no position leaves the bar where it was, and closing writes it back.
        ws().settings.tempoEntreBytes = 0;
        whileShown([this] { action("MIConfiguraComunicacao")->trigger(); },
                   [this] {
                       // With 0 stored, the bar keeps position 1, left by the last case, and
                       // Cancel writes back 500000 for it.
                       QCOMPARE(child<QSlider>("TrackBarTempo")->value(), 1);
                       cancel();
                   });
        QCOMPARE(ws().settings.tempoEntreBytes, 500000);
    }

    void theServiceCodeShowsTheMonitor() {
        QVERIFY(!window_->communicationWindow()->isVisible());
        whileShown([this] { action("MIConfiguraComunicacao")->trigger(); },
                   [this] {
                       typePort(QStringLiteral("trombelaki"));
                       // The typed text alone does not show the monitor. The X key typed into the
                       // list afterwards does.
                       QVERIFY(!window_->communicationWindow()->isVisible());
                       QTest::keyClick(child<QComboBox>("CBPorta"), Qt::Key_X);
                       // Read before cancel because a failed QVERIFY returns from this lambda.
                       // Cancelling first makes Cancel close the dialog even when the check fails.
                       const bool shown = window_->communicationWindow()->isVisible();
                       cancel();
                       QVERIFY(shown);
                   });
        // Typed into the port box, the code is no port.
        QVERIFY(ws().comm.link() == nullptr);
    }
};

QTEST_MAIN(PortDialogTest)
#include "port_dialog_test.moc"

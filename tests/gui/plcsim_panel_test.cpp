// The virtual controller's panel over a machine that runs the shipped example (downloaded with
// the real download procedure and put in Run): a switch per input, a lamp per output that
// lights after the scan, the watch list, the run state and the scan count.
#include "core/lang/message_args.h"
#include "plcsim/panel/panel_rules.h"
#include "plcsim/panel/panel_window.h"
#include "support/running_controller.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace velmora;
using velmora::plcsim::PanelWindow;

// Each test gets a controller with the example downloaded and in Run, plus a panel built over its
// scan machine. Tests call step and then refresh themselves, so each check sees a known number of
// scans.
class PlcsimPanelTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::RunningController> rc_;
    std::unique_ptr<PanelWindow> panel_;

    plcsim::ScanMachine& machine() { return rc_->sim.machine; }
    // Switches and lamps are found by the object names PanelWindow builds from an operand, so
    // these helpers return null for an operand without a widget.
    QCheckBox* inputSwitch(const char* operand) {
        return panel_->findChild<QCheckBox*>(PanelWindow::switchName(operand));
    }
    QLabel* lamp(const char* operand) {
        return panel_->findChild<QLabel*>(PanelWindow::lampName(operand));
    }
    // Dereferences the label it finds, so the named label must exist.
    QString text(const char* name) {
        return panel_->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }

private slots:
    void init() {
        rc_ = std::make_unique<test::RunningController>(VELMORA_DATA_DIR, "maquina.vlp");
        // On failure, the controller's problem text becomes the test's failure message.
        QVERIFY2(rc_->downloadAndRun(), rc_->problem.c_str());
        rc_->ws.language.current = 1; // English
        // The language is set before the panel is built, so its labels read "Run", "Stop" and
        // "scan" from the start.
        panel_ = std::make_unique<PanelWindow>(machine(), rc_->ws.operands.map, rc_->ws.language);
        panel_->show();
    }
    void cleanup() {
        // The panel goes first because it was built over rc_'s machine, operand map and language.
        panel_.reset();
        rc_.reset();
    }

    void everyInputIsASwitchAndEveryOutputALamp() {
        const auto inputs = plcsim::panelInputs(rc_->ws.operands.map);
        const auto outputs = plcsim::panelOutputs(rc_->ws.operands.map);
        // Both counts come from panelInputs and panelOutputs of the same operand map, so the panel
        // must make exactly one widget per listed operand.
        QCOMPARE(panel_->findChildren<QCheckBox*>(QRegularExpression("^InputSwitch_")).size(),
                 static_cast<qsizetype>(inputs.size()));
        QCOMPARE(panel_->findChildren<QLabel*>(QRegularExpression("^OutputLamp_")).size(),
                 static_cast<qsizetype>(outputs.size()));
        // Bits from both ends of the inputs, %I0.0 through %I3.7, must each have a switch.
        for (const char* op : {"%I0.0", "%I1.7", "%I2.0", "%I3.7"}) {
            QVERIFY2(inputSwitch(op) != nullptr, op);
        }
        for (const char* op : {"%Q0.0", "%Q1.7", "%Q3.7"}) {
            QVERIFY2(lamp(op) != nullptr, op);
        }
    }

    void aSwitchSetsTheInputAndTheCoilsLampLightsAfterTheScan() {
        QCOMPARE(text("RunState"), QStringLiteral("Run"));
        QVERIFY(!lamp("%Q0.0")->property("lit").toBool());
        // The click writes the input at once: machine().get reads 1 before any scan has run.
        QTest::mouseClick(inputSwitch("%I0.0"), Qt::LeftButton);
        QVERIFY(inputSwitch("%I0.0")->isChecked());
        QCOMPARE(machine().get("%I0.0"), std::optional<std::int64_t>(1));
        panel_->refresh();
        QVERIFY(!lamp("%Q0.0")->property("lit").toBool()); // no scan yet
        const auto before = machine().scans();
        // One scan runs the program with %I0.0 set. After refresh, %Q0.0 is lit, %Q0.2 stays dark,
        // and the scan label counts one more.
        machine().step(1);
        panel_->refresh();
        QVERIFY(lamp("%Q0.0")->property("lit").toBool());
        QVERIFY(!lamp("%Q0.2")->property("lit").toBool());
        // The label holds the scan count followed by " scan". before + 1 ties it to the single
        // step just taken.
        QVERIFY(text("ScanTime").contains(QString::number(before + 1) + " scan"));
        // Let go: the coil holds itself; the stop switch breaks it.
        QTest::mouseClick(inputSwitch("%I0.0"), Qt::LeftButton);
        QCOMPARE(machine().get("%I0.0"), std::optional<std::int64_t>(0));
        machine().step(1);
        panel_->refresh();
        QVERIFY(lamp("%Q0.0")->property("lit").toBool());
        // The click sets %I0.1, since the switch starts unchecked, and the next scan drops %Q0.0.
        QTest::mouseClick(inputSwitch("%I0.1"), Qt::LeftButton);
        machine().step(1);
        panel_->refresh();
        QVERIFY(!lamp("%Q0.0")->property("lit").toBool());
        // An input set elsewhere (the control channel, standard input) moves its switch.
        QVERIFY(machine().set("%I2.3", 1));
        panel_->refresh();
        QVERIFY(inputSwitch("%I2.3")->isChecked());
    }

    void theWatchListShowsWordsAndRefusesWhatIsNoOperand() {
        auto* entry = panel_->findChild<QLineEdit*>("WatchEntry");
        auto* list = panel_->findChild<QTableWidget*>("WatchList");
        QVERIFY(entry && list);
        // Spaces and lower case are typed on purpose. The row then shows %MW20, so the entry is
        // trimmed and put in upper case.
        QTest::keyClicks(entry, " %mw20 ");
        QTest::mouseClick(panel_->findChild<QPushButton*>("WatchAdd"), Qt::LeftButton);
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(list->item(0, 0)->text(), QStringLiteral("%MW20"));
        QCOMPARE(list->item(0, 1)->text(), QStringLiteral("0"));
        QVERIFY(entry->text().isEmpty());
        // A value written into the machine shows in the list only after refresh.
        QVERIFY(machine().set("%MW20", 1234));
        panel_->refresh();
        QCOMPARE(list->item(0, 1)->text(), QStringLiteral("1234"));
        // The example counts rising edges of %I0.2 into %MW20: the program's value shows.
        QVERIFY(machine().set("%I0.2", 1));
        // With %I0.2 set, one scan adds one to the 1234 already there, giving 1235.
        machine().step(1);
        panel_->refresh();
        QCOMPARE(list->item(0, 1)->text(), QStringLiteral("1235"));

        const struct {
            const char* typed;
            int message;
        } bad[] = {{"motor", msg::kWatchNoAddress},
                   {"%T4", msg::kWatchNoAddress},
                   {"%MW512", msg::kWatchOutOfRange}};
        // Here Return in the entry adds instead of the Add button. For each bad text, the message
        // line must name what was typed and equal readWatchEntry's message with its arguments in
        // the current language.
        for (const auto& b : bad) {
            entry->setText(QString::fromLatin1(b.typed));
            QTest::keyClick(entry, Qt::Key_Return);
            const QString shown = text("WatchMessage");
            QVERIFY2(shown.contains(QString::fromLatin1(b.typed)), b.typed);
            const auto e = plcsim::readWatchEntry(rc_->ws.operands.map, b.typed);
            QCOMPARE(e.message, b.message);
            QCOMPARE(shown,
                     QString::fromLatin1(rc_->ws.language.text(e.message, e.arguments).c_str()));
            QCOMPARE(list->rowCount(), 1); // nothing added
        }
        // A good entry clears the message; the same operand twice is one row.
        entry->setText("%MW20");
        // The same operand again shows no message and adds no second row.
        QTest::keyClick(entry, Qt::Key_Return);
        QVERIFY(text("WatchMessage").isEmpty());
        QCOMPARE(list->rowCount(), 1);
    }

    void stopAndRunFromThePanel() {
        // Stop acts at once: running() is false with no scan or refresh in between.
        QTest::mouseClick(panel_->findChild<QPushButton*>("StopButton"), Qt::LeftButton);
        QVERIFY(!machine().running());
        QCOMPARE(text("RunState"), QStringLiteral("Stop"));
        // Stop is disabled while stopped, so Run is the only way on.
        QVERIFY(!panel_->findChild<QPushButton*>("StopButton")->isEnabled());
        QTest::mouseClick(panel_->findChild<QPushButton*>("RunButton"), Qt::LeftButton);
        QVERIFY(machine().running());
        QCOMPARE(text("RunState"), QStringLiteral("Run"));
    }
};

QTEST_MAIN(PlcsimPanelTest)
#include "plcsim_panel_test.moc"

// The clock dialog from the real main window against the virtual controller in process: it
// opens on the workspace clock's date and time, Send delivers the set-clock frame of that date
// and time, the day of the week follows the date, the calendar and the date picker follow each
// other, cancel sends nothing, and the menu item refuses with 242 while not connected.
#include "adapters/qt_timers.h"
#include "core/comm/frame.h"
#include "core/comm/in_process_link.h"
#include "core/comm/procedimento.h"
#include "core/project/home.h"
#include "gui/adapters/qt_text.h"
#include "gui/app/main_window.h"
#include "gui/comm/frm_config_relogio.h"
#include "plcsim/virtual_controller.h"
#include "support/manual_timers.h"
#include "support/scripted_prompts.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

#include <filesystem>

using namespace velmora;
using namespace velmora::gui;

// Drives the clock dialog through the main window's menu item while a virtual controller answers
// over a pair of in-process links, so each test sees the frames the session writes and the clock
// the controller stores. init wires the window, the links, the controller and a fixed clock into
// the workspace, and cleanup takes them out again before anything they point to is destroyed.
// Tests that send use connectToController first, then openFromMenu to act inside the modal dialog.
// The day-of-week cases use QuadroRelogio directly on the dialog's chosen date and time.
class ClockDialogTest : public QObject {
    Q_OBJECT

private:
    // A fresh home folder for each run; init fills it from the data folder before the window
    // starts.
    QTemporaryDir home_;
    test::ScriptedPrompts prompts_;
    // The clock the dialog reads; tests set its fields to move the time the dialog shows.
    test::FixedClock clock_;
    std::unique_ptr<MainWindow> window_;
    // One timer set per party: the session's link, the controller's link and the controller
    // itself.
    std::unique_ptr<adapters::QtTimers> pcTimers_, plcTimers_, simTimers_;
    std::unique_ptr<comm::InProcessLink> pc_, plc_;
    std::unique_ptr<plcsim::VirtualController> controller_;

    Workspace& ws() { return window_->workspace(); }
    QAction* action(const char* name) {
        return window_->findChild<QAction*>(QString::fromLatin1(name));
    }
    TFrmConfigRelogio* dialog() { return window_->clockDialog(); }
    template <typename W> W* child(const char* name) {
        return dialog()->findChild<W*>(QString::fromLatin1(name));
    }
    QString panel(int i) {
        return window_->findChild<QLabel*>(QStringLiteral("StatusBarPrincipalPanel%1").arg(i))
            ->text();
    }
    void connectToController() {
        action("TbConectar")->trigger();
        // The first status panel reads Online only once the controller has answered the connect.
        QTRY_COMPARE(panel(0), QStringLiteral("Status = Online"));
    }
    // Runs `inside` once the modal dialog is shown, then opens it from the menu item.
    void openFromMenu(const std::function<void()>& inside) {
        bool ran = false;
        // Queued before the trigger: the modal dialog's own event loop runs this timer, so the
        // checks happen while it is open. If the dialog never shows, ran stays false and the test
        // fails below.
        QTimer::singleShot(0, this, [&] {
            if (dialog()->isVisible()) {
                inside();
                ran = true;
            }
            // A failing QCOMPARE returns from the lambda early, so the dialog may still be open;
            // rejecting it lets the trigger return.
            if (dialog()->isVisible()) { // a failed check leaves it open
                dialog()->reject();
            }
        });
        action("miConfigurarelogio")->trigger();
        QVERIFY(ran);
        QVERIFY(!dialog()->isVisible());
    }

private slots:
    void init() {
        // Prompts from an earlier test would otherwise still be in texts() and shown.
        prompts_ = test::ScriptedPrompts();
        // Thursday 31 December 2009, 23:59:58; the last field is the day of the week counted from
        // 0 on Sunday, so 4 is Thursday.
        clock_.time = {2009, 12, 31, 23, 59, 58, 4};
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
        pc_->connectTo(*plc_);
        QVERIFY(pc_->open() && plc_->open());
        controller_ = std::make_unique<plcsim::VirtualController>(*plc_, *simTimers_);
        // The session writes through pc_, and plc_ carries its frames to the controller.
        ws().comm.setLink(pc_.get());
        ws().comm.clock = &clock_;
        // Marks the port ready, so connecting goes through the link set above.
        ws().session.portReady = true;
        window_->setProjectOpen(true);
    }
    void cleanup() {
        // The link and clock are detached before the objects they point to are freed, so the
        // workspace keeps no dangling pointer.
        ws().comm.setLink(nullptr);
        ws().comm.clock = nullptr;
        controller_.reset();
        pc_.reset();
        plc_.reset();
        // The window goes last because the workspace it owns still refers to nothing above by
        // then.
        window_.reset();
    }

    void theMenuItemFollowsTheLink() {
        QVERIFY(!action("miConfigurarelogio")->isEnabled());
        connectToController();
        QVERIFY(action("miConfigurarelogio")->isEnabled());
    }

    void notConnectedItSays242AndOpensNothing() {
        // A stale enabled item: the command itself refuses.
        action("miConfigurarelogio")->setEnabled(true);
        action("miConfigurarelogio")->trigger();
        QCOMPARE(prompts_.texts(), std::vector<std::string>{ws().language.text(242)});
        QCOMPARE(prompts_.shown[0].kind, Prompts::Kind::Information);
        QVERIFY(!dialog()->isVisible());
        QCOMPARE(pc_->written.size(), std::size_t{0});
    }

    void sendDeliversTheFrameOfTheClocksDateAndTime() {
        connectToController();
        const std::size_t before = pc_->written.size();
        openFromMenu([&] {
            const QString caption = toQt(ws().language.text(345));
            QCOMPARE(dialog()->windowTitle(), caption);
            QCOMPARE(child<QPushButton>("BitBtnEnviar")->text(), caption);
            QCOMPARE(child<QDateEdit>("DateTimePickerDate")->date(), QDate(2009, 12, 31));
            QCOMPARE(child<QCalendarWidget>("MonthCalendar")->selectedDate(), QDate(2009, 12, 31));
            QCOMPARE(child<QTimeEdit>("DateTimePickerTimer")->time(), QTime(23, 59, 58));
            QTest::mouseClick(child<QPushButton>("BitBtnEnviar"), Qt::LeftButton);
        });
        // The controller keeps the eight clock bytes: seconds 0x3A = 58, minutes 0x3B = 59, hour
        // 0x17 = 23, day of week 5 (Thursday, 4 + 1), day 0x1F = 31, month 0x0C = 12, year 0x07D9
        // = 2009.
        QTRY_VERIFY(controller_->state().clock.has_value());
        QCOMPARE(comm::hexPairs(*controller_->state().clock),
                 std::string("3A 3B 17 05 1F 0C 07 D9"));
        // Only what was written after the connect, so the connect's own frames are left out.
        const Bytes sent(pc_->written.begin() + static_cast<std::ptrdiff_t>(before),
                         pc_->written.end());
        // Byte 5 is the command code 0x25 (37), and the eight bytes the controller stored follow
        // it unchanged.
        QCOMPARE(comm::hexPairs(sent),
                 std::string("63 00 01 00 09 25 3A 3B 17 05 1F 0C 07 D9 FB 15"));
        // The answer 38 ends it: idle and connected again.
        QTRY_COMPARE(ws().link.modo(), comm::Modo::Ocioso);
        QCOMPARE(ws().link.estado(), comm::EstadoLink::Conectado);
        QVERIFY(action("miConfigurarelogio")->isEnabled());
        QVERIFY(prompts_.shown.empty());
    }

    void aTypedTimeAndAPickedDateAreWhatIsSent() {
        connectToController();
        openFromMenu([&] {
            // Picking in the calendar must move the date editor too, since the date sent is read
            // from the editor.
            child<QCalendarWidget>("MonthCalendar")->setSelectedDate(QDate(2026, 3, 14));
            QCOMPARE(child<QDateEdit>("DateTimePickerDate")->date(), QDate(2026, 3, 14));
            child<QTimeEdit>("DateTimePickerTimer")->setTime(QTime(7, 8, 9));
            // The clock moves on while the dialog is open, to show that an edited time is no
            // longer replaced.
            clock_.time = {2009, 12, 31, 23, 59, 59, 4};
            QTest::qWait(1300); // the changed time no longer follows the clock
            QCOMPARE(child<QTimeEdit>("DateTimePickerTimer")->time(), QTime(7, 8, 9));
            QTest::mouseClick(child<QPushButton>("BitBtnEnviar"), Qt::LeftButton);
        });
        // 14 March 2026 is a Saturday: day 7.
        QTRY_VERIFY(controller_->state().clock.has_value());
        // Seconds 9, minutes 8, hour 7, day of week 7, day 0x0E = 14, month 3, year 0x07EA = 2026.
        QCOMPARE(comm::hexPairs(*controller_->state().clock),
                 std::string("09 08 07 07 0E 03 07 EA"));
    }

    void anUntouchedTimeFollowsTheClock() {
        connectToController();
        openFromMenu([&] {
            clock_.time = {2010, 1, 1, 0, 0, 5, 5};
            // With the time left untouched, the editor takes the clock's new time within the
            // timeout.
            QTRY_COMPARE_WITH_TIMEOUT(child<QTimeEdit>("DateTimePickerTimer")->time(),
                                      QTime(0, 0, 5), 3000);
            QTest::mouseClick(child<QPushButton>("BitBtnCancelar"), Qt::LeftButton);
        });
    }

    void cancelSendsNothingAndLeavesTheLinkIdle() {
        connectToController();
        const std::size_t before = pc_->written.size();
        openFromMenu(
            [&] { QTest::mouseClick(child<QPushButton>("BitBtnCancelar"), Qt::LeftButton); });
        // Leaves time for any frame that would have been sent to arrive.
        QTest::qWait(100);
        QCOMPARE(pc_->written.size(), before);
        QVERIFY(!controller_->state().clock.has_value());
        QCOMPARE(ws().link.modo(), comm::Modo::Ocioso);
        QCOMPARE(ws().link.estado(), comm::EstadoLink::Conectado);
        QVERIFY(action("miConfigurarelogio")->isEnabled());
    }

    void theCalendarAndTheDatePickerFollowEachOther() {
        // Shown without the menu and without a connection: the calendar and date editor follow
        // each other with no link at all.
        dialog()->show();
        auto* date = child<QDateEdit>("DateTimePickerDate");
        auto* calendar = child<QCalendarWidget>("MonthCalendar");
        date->setDate(QDate(2024, 2, 29));
        QCOMPARE(calendar->selectedDate(), QDate(2024, 2, 29));
        calendar->setSelectedDate(QDate(1999, 12, 31));
        QCOMPARE(date->date(), QDate(1999, 12, 31));
        // A key in the date picker moves the calendar too.
        date->setFocus();
        date->setSelectedSection(QDateTimeEdit::DaySection);
        // Down on the day section steps the date back one day, 31 to 30.
        QTest::keyClick(date, Qt::Key_Down);
        QCOMPARE(date->date(), QDate(1999, 12, 30));
        QCOMPARE(calendar->selectedDate(), QDate(1999, 12, 30));
        dialog()->reject();
    }

    void theDayOfTheWeekFollowsTheDate_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("code"); // 1 Sunday ... 7 Saturday
        QTest::newRow("Sunday") << QDate(2009, 12, 27) << 1;
        QTest::newRow("Monday") << QDate(2009, 12, 28) << 2;
        QTest::newRow("Tuesday") << QDate(2009, 12, 29) << 3;
        QTest::newRow("Wednesday") << QDate(2009, 12, 30) << 4;
        QTest::newRow("Thursday") << QDate(2009, 12, 31) << 5;
        QTest::newRow("Friday, new year") << QDate(2010, 1, 1) << 6;
        QTest::newRow("Saturday") << QDate(2010, 1, 2) << 7;
    }
    void theDayOfTheWeekFollowsTheDate() {
        QFETCH(QDate, date);
        QFETCH(int, code);
        dialog()->show();
        child<QDateEdit>("DateTimePickerDate")->setDate(date);
        // escolhido counts the day of the week from 0 on Sunday, hence the + 1 to match the
        // frame's 1 to 7.
        const DateTime when = dialog()->escolhido();
        QCOMPARE(when.dayOfWeek + 1, code);
        const Bytes frame = comm::QuadroRelogio(when);
        QCOMPARE(int(frame[9]), code);                       // day of week
        QCOMPARE(int(frame[10]), date.day());                // day
        QCOMPARE(int(frame[11]), date.month());              // month
        // The year takes two bytes: 2010 is 0x07DA, so frame[12] is 0x07 and frame[13] is 0xDA.
        QCOMPARE((frame[12] << 8) | frame[13], date.year()); // year, high byte first
        dialog()->reject();
    }
};

QTEST_MAIN(ClockDialogTest)
#include "clock_dialog_test.moc"

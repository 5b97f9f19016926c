// The timers and counters window opened from the main window's menu items, edited with its
// real cell editors, confirmed, and the update window's one tick writing the ladder; Cancel; the
// upload button while not connected.
#include "core/comm/timer_window.h"
#include "core/project/home.h"
#include "core/workspace.h"
#include "gui/adapters/qt_text.h"
#include "gui/app/main_window.h"
#include "gui/comm/frm_config_tc.h"
#include "support/manual_timers.h"
#include "support/scripted_prompts.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace velmora;
using namespace velmora::gui;

// Every test queues a zero-delay timer before the call that opens the dialog, because that call
// runs the dialog modally and only returns once it is closed; the timer fires inside the dialog's
// own event loop.
class TimersWindowTest : public QObject {
    Q_OBJECT

private:
    // The same temporary folder is prepared again in each init and serves as the start-up folder
    // of every new window.
    QTemporaryDir home_;
    // The prompts record what the window showed; init clears them once setup is done, so the tests
    // see only the dialog's own prompts.
    test::ScriptedPrompts prompts_;
    std::unique_ptr<MainWindow> window_;

    Workspace& ws() { return window_->workspace(); }

    // This returns null when the active modal widget is not a TFrmConfigTC, including when nothing
    // is modal.
    static TFrmConfigTC* dialog() {
        return qobject_cast<TFrmConfigTC*>(QApplication::activeModalWidget());
    }
    // The grids are looked up by object name, and the result is null if no child has that name.
    static QTableView* grid(TFrmConfigTC* d, const char* name) {
        return d->findChild<QTableView*>(QString::fromLatin1(name));
    }

    // Opens the cell's editor of type E, lets `set` change it, and commits it as the view does.
    template <typename E>
    void editCell(QTableView* g, int row, int column, const std::function<void(E*)>& set) {
        const QModelIndex index = g->model()->index(row, column);
        g->setCurrentIndex(index);
        // edit asks the column's delegate to open its editor inside the viewport.
        g->edit(index);
        E* editor = nullptr;
        // Only a visible editor of type E is taken; if several are visible, the last one found is
        // used.
        for (E* e : g->viewport()->findChildren<E*>()) {
            if (e->isVisible()) {
                editor = e;
            }
        }
        // On failure, QVERIFY returns from this helper, so set is never called with null.
        QVERIFY(editor != nullptr);
        set(editor);
        QAbstractItemDelegate* delegate = g->itemDelegateForColumn(column);
        QVERIFY(delegate != nullptr);
        // Emitting commitData makes the view call the delegate's setModelData, and closeEditor
        // then ends the edit, just as pressing Enter in the view would.
        emit delegate->commitData(editor);
        emit delegate->closeEditor(editor);
        // Pending events from closing the editor are handled before the caller opens the next one.
        QCoreApplication::processEvents();
    }

    void runMenu(const char* item, const std::function<void(TFrmConfigTC*)>& drive) {
        bool driven = false;
        // If no TFrmConfigTC is modal when the timer fires, drive never runs, driven stays false,
        // and the check after trigger fails.
        QTimer::singleShot(0, this, [&] {
            if (TFrmConfigTC* d = dialog()) {
                drive(d);
                driven = true;
                // Drive may already have closed the dialog with OK or Cancel; otherwise Cancel is
                // clicked here so that trigger can return.
                if (d->isVisible()) {
                    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btCancel")),
                                      Qt::LeftButton);
                }
            }
        });
        auto* a = window_->findChild<QAction*>(QString::fromLatin1(item));
        // The item's name is printed if the action is missing or disabled.
        QVERIFY2(a != nullptr && a->isEnabled(), item);
        a->trigger();
        QVERIFY(driven);
        // Once trigger returns, no modal window may be left open.
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

private slots:
    void init() {
        QVERIFY(home_.isValid());
        QVERIFY(prepareHomeFolder(HomeFolder{home_.path().toStdString()}, VELMORA_DATA_DIR).ok);
        window_ = std::make_unique<MainWindow>(
            StartupOptions{home_.path().toStdString(), {}, &prompts_, {}});
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        window_->setProjectOpen(true);
        ladder::TPrograma& p = ws().ladder.program;
        // Logic 1 gets a timer in row 3 and a counter in row 7, each spread over two cells; the
        // grids read their fields from the first cell, so timer row 0 shows 3 in column 0 and 100
        // in column 3.
        p.logic(1).cell(3, 0).set("TON1001000#%T3#100#2#1");
        p.logic(1).cell(3, 1).set("TON2001000");
        p.logic(1).cell(7, 0).set("CUD1001000#%C2#4");
        p.logic(1).cell(7, 1).set("CUD2001000");
        // The flag is reset after the ladder is filled, so a test sees only the changes the dialog
        // makes.
        ws().project.record.modified = false;
        prompts_.shown.clear();
    }

    // A new window is made in every init, so the old one is destroyed here.
    void cleanup() { window_.reset(); }

    void menuItemsOpenTheirPage() {
        // Both menu items open the same dialog, each on its own tab: page 0 for timers and page 1
        // for counters.
        const std::pair<const char*, int> items[] = {{"miTemporizadores", 0}, {"miContadores", 1}};
        for (const auto& [item, page] : items) {
            // A lambda cannot capture a structured binding before C++20, so page is copied into it
            // by name.
            runMenu(item, [&, page = page](TFrmConfigTC* d) {
                QVERIFY(d->isModal());
                auto* pages = d->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
                QCOMPARE(pages->currentIndex(), page);
                // The titles are compared with entries of the language table by number, so the
                // test does not depend on their wording.
                QCOMPARE(d->windowTitle(), toQt(ws().language.text(347)));
                QCOMPARE(pages->tabText(0), toQt(ws().language.text(348)));
                QCOMPARE(pages->tabText(1), toQt(ws().language.text(349)));
                QTableView* timers = grid(d, "AdvStringGridTemp");
                QCOMPARE(timers->model()->headerData(3, Qt::Horizontal).toString(),
                         toQt(ws().language.text(352)));
                QCOMPARE(timers->model()->index(0, 0).data().toString(), QStringLiteral("3"));
                // The test expects SIM in column 5 while the last field of the ladder cell is 1.
                QCOMPARE(timers->model()->index(0, 5).data().toString(), QStringLiteral("SIM"));
                QTableView* counters = grid(d, "AdvStringGridCount");
                QCOMPARE(counters->model()->index(0, 1).data().toString(),
                         QStringLiteral("Contador Up-Down"));
                // Column 2 of the counters and column 1 of the timers must be read-only.
                QVERIFY(!(counters->model()->flags(counters->model()->index(0, 2)) &
                          Qt::ItemIsEditable));
                QVERIFY(
                    !(timers->model()->flags(timers->model()->index(0, 1)) & Qt::ItemIsEditable));
                // Not connected: no read-back.
                QVERIFY(!d->findChild<QPushButton*>(QStringLiteral("btUpload"))->isEnabled());
            });
        }
    }

    void editsOkAndOneTickWriteTheLadder() {
        // The clock is moved into showConfigTC, and the raw pointer kept here is used to advance
        // it afterwards.
        auto timers = std::make_unique<test::ManualTimers>();
        test::ManualTimers* clock = timers.get();
        int redraws = 0;
        QTimer::singleShot(0, this, [&] {
            TFrmConfigTC* d = dialog();
            QVERIFY(d != nullptr);
            QTableView* g = grid(d, "AdvStringGridTemp");
            // The spin box's maximum is 65535, the same limit as in the delegate test.
            editCell<QSpinBox>(g, 0, 3, [](QSpinBox* s) {
                QCOMPARE(s->maximum(), 65535);
                s->setValue(250);
            });
            editCell<QComboBox>(g, 0, 4, [](QComboBox* c) { c->setCurrentText("0.001s"); });
            editCell<QComboBox>(g, 0, 2, [](QComboBox* c) { c->setCurrentText("TP"); });
            editCell<QCheckBox>(g, 0, 5, [](QCheckBox* c) { c->setChecked(false); });
            QCOMPARE(g->model()->index(0, 3).data().toString(), QStringLiteral("250"));
            QCOMPARE(g->model()->index(0, 5).data().toString(), toQt(comm::kNao));
            // Only row 0 was edited, so it is the only row listed as changed.
            QVERIFY(ws().timerWindow.changedRows() == std::vector<int>{0});
            // Nothing reaches the ladder before the update.
            QCOMPARE(QString::fromStdString(ws().ladder.program.logic(1).cell(3, 0).text),
                     QStringLiteral("TON1001000#%T3#100#2#1"));
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btOK")), Qt::LeftButton);
        });
        // When OK is pressed, showConfigTC returns a non-modal update window that writes the
        // ladder on a tick of the timers it was given; the callback counts the redraws it asks
        // for.
        QPointer<TFrmDialogoTemporizadores> update = showConfigTC(
            ws(), [this]() -> Prompts& { return prompts_; }, window_.get(), 0, [&] { ++redraws; },
            std::move(timers));
        QVERIFY(update != nullptr);
        QVERIFY(update->isVisible());
        QVERIFY(!update->isModal());
        QCOMPARE(update->windowTitle(), QStringLiteral("Velmora"));
        // At 199 nothing has been written yet; the next step reaches 200, and the single tick
        // writes the ladder.
        clock->advance(199);
        QCOMPARE(QString::fromStdString(ws().ladder.program.logic(1).cell(3, 0).text),
                 QStringLiteral("TON1001000#%T3#100#2#1"));
        clock->advance(1);
        // 250 comes from the spin box, 4 from "0.001s", 0 from the unchecked box, and the TPP
        // prefix of both cells from choosing TP.
        QCOMPARE(QString::fromStdString(ws().ladder.program.logic(1).cell(3, 0).text),
                 QStringLiteral("TPP1001000#%T3#250#4#0"));
        QCOMPARE(QString::fromStdString(ws().ladder.program.logic(1).cell(3, 1).text),
                 QStringLiteral("TPP2001000"));
        QVERIFY(ws().project.record.modified);
        QCOMPARE(redraws, 1);
        // Any window closed with deleteLater is destroyed here, which nulls the QPointer; either
        // that, or it is hidden.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(update.isNull() || !update->isVisible());
    }

    void cancelLeavesTheLadder() {
        QTimer::singleShot(0, this, [&] {
            TFrmConfigTC* d = dialog();
            QVERIFY(d != nullptr);
            editCell<QSpinBox>(grid(d, "AdvStringGridTemp"), 0, 3,
                               [](QSpinBox* s) { s->setValue(9); });
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btCancel")),
                              Qt::LeftButton);
        });
        // After Cancel, no update window is returned and no update is left pending.
        auto* update = showConfigTC(
            ws(), [this]() -> Prompts& { return prompts_; }, window_.get(), 0, [] {},
            std::make_unique<test::ManualTimers>());
        QVERIFY(update == nullptr);
        QVERIFY(!ws().timerWindow.atualizacaoPendente());
        QCOMPARE(QString::fromStdString(ws().ladder.program.logic(1).cell(3, 0).text),
                 QStringLiteral("TON1001000#%T3#100#2#1"));
        QVERIFY(!ws().project.record.modified);
        // The next opening shows the ladder's values again.
        runMenu("miTemporizadores", [&](TFrmConfigTC* d) {
            QCOMPARE(grid(d, "AdvStringGridTemp")->model()->index(0, 3).data().toString(),
                     QStringLiteral("100"));
        });
    }
};

QTEST_MAIN(TimersWindowTest)
#include "timers_window_test.moc"

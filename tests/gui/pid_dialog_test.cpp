// The PID dialog from the real main window: a PID placed with the tool and numbered opens it
// with the block's boxes; OK stores the text in the logic being edited, a refused gain keeps it
// open with a message, Cancel leaves the text as it was, and a double click and the "Editar"
// item of the advanced menu reopen it.
#include "core/ladder/model/cell.h"
#include "core/lang/message_args.h"
#include "core/project/home.h"
#include "core/workspace.h"
#include "gui/app/main_window.h"
#include "gui/ladder/frm_bloco_pid.h"
#include "gui/ladder/ladder_page.h"
#include "support/scripted_prompts.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <functional>

using namespace velmora;
using namespace velmora::gui;

class PidDialogTest : public QObject {
    Q_OBJECT

private:
    // Temporary home folder; init fills it again from the data directory before each new window is
    // built.
    QTemporaryDir home_;
    // Records each message the window shows, so tests can count messages and compare their kind
    // and text; init resets it.
    test::ScriptedPrompts prompts_;
    std::unique_ptr<MainWindow> window_;
    LadderPage* page_ = nullptr;

    // The window's workspace, where the tests read the working copy, the program's logics and the
    // editor cursor.
    Workspace& ws() { return window_->workspace(); }
    QWidget* image() { return page_->image(); }
    QLineEdit* editValor() { return window_->findChild<QLineEdit*>("EditValor"); }
    TFrmBlocoPID* dialog() { return window_->findChild<TFrmBlocoPID*>("TFrmBlocoPID"); }
    QLineEdit* box(const char* name) { return dialog()->findChild<QLineEdit*>(name); }
    // Returns the pixel centre of column c, row r, using the page's geometry and logic 1's topY.
    // With logic 1 open, a click there lands on that cell.
    QPoint cellPoint(int c, int r) {
        const auto& g = page_->state().geometry;
        const auto cell = g.cellRect(c, r, ws().ladder.program.logic(1).topY);
        return QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    }
    // Runs `inside` while the modal dialog is shown; `start` is what opens it.
    bool whileOpen(const std::function<void()>& start, const std::function<void()>& inside) {
        // The zero-delay timer fires only once an event loop runs, which is the modal loop that
        // start() enters, so the lambda sees the dialog open. start() returns after the dialog
        // closes. ran stays false if the dialog was not showing when the timer fired.
        bool ran = false;
        QTimer::singleShot(0, this, [&] {
            if (dialog() != nullptr && dialog()->isVisible()) {
                inside();
                ran = true;
            }
            if (dialog() != nullptr && dialog()->isVisible()) { // a failed check leaves it open
                dialog()->reject();
            }
        });
        start();
        return ran;
    }
    // The text of the cell at column 2, row 0 of the logic being edited. Every test here puts the
    // block at that cell.
    std::string pidCell() { return ws().ladder.workingCopy.element(2, 0).text; }

private slots:
    void init() {
        prompts_ = test::ScriptedPrompts();
        // If ok is false, the home folder could not be filled from VELMORA_DATA_DIR and nothing
        // after this could run.
        QVERIFY(prepareHomeFolder(HomeFolder{home_.path().toStdString()}, VELMORA_DATA_DIR).ok);
        window_ = std::make_unique<MainWindow>(
            StartupOptions{home_.path().toStdString(), {}, &prompts_, {}});
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        window_->setProjectOpen(true);
        page_ = window_->findChild<LadderPage*>("PaginaLadder");
        QVERIFY(page_ != nullptr);
        // Draws the page so the geometry used by cellPoint matches the screen before the first
        // click.
        page_->Desenha();
        QTest::mouseDClick(image(), Qt::LeftButton, {}, cellPoint(0, 0)); // opens logic 1
        // pidCell reads the working copy, so logic 1 must be open before any test runs.
        QCOMPARE(ws().ladder.openLogic(), 1);
    }
    void cleanup() { window_.reset(); }

    void placedAndNumberedItOpensAndOkStoresTheText() {
        auto* bar = window_->findChild<QToolBar*>("ToolBarLadder");
        QTest::mouseClick(bar->widgetForAction(window_->findChild<QAction*>("TbPID")),
                          Qt::LeftButton);
        // With the PID tool chosen, a click on column 2, row 0 places the block and shows the
        // EditValor line, prefilled with "%PID".
        QTest::mouseClick(image(), Qt::LeftButton, {}, cellPoint(2, 0));
        QVERIFY(editValor()->isVisible());
        QCOMPARE(editValor()->text(), QStringLiteral("%PID"));
        // Appends "2", making "%PID2". The SEID box later shows 2 from this.
        QTest::keyClicks(editValor(), "2");
        // The Return key is what opens the modal dialog, so it goes in start and the checks go in
        // inside.
        const bool ran = whileOpen(
            [&] { QTest::keyClick(editValor(), Qt::Key_Return); },
            [&] {
                QCOMPARE(dialog()->windowTitle(), QStringLiteral("Bloco PID"));
                QCOMPARE(dialog()->findChild<QSpinBox*>("SEID")->value(), 2);
                // The gain box uses the system decimal separator, so the expected "0.000" is built
                // from it rather than written as a literal.
                const QChar sep = QLocale::system().decimalPoint().at(0);
                QCOMPARE(box("MEKP")->text(), QStringLiteral("0") + sep + QStringLiteral("000"));
                QCOMPARE(box("MEMaxSP")->text(), QStringLiteral("255"));
                QCOMPARE(box("MEVarPV")->text(), QStringLiteral("%"));
                QCOMPARE(box("MEMaxCV")->text(), QStringLiteral("4095"));
                // A gain the parameter cannot carry: a message, and the dialog stays.
                box("MEKP")->setText(QStringLiteral("80"));
                QTest::mouseClick(dialog()->findChild<QPushButton*>("BtOK"), Qt::LeftButton);
                QVERIFY(dialog()->isVisible());
                QCOMPARE(prompts_.shown.size(), std::size_t{1});
                QCOMPARE(prompts_.shown[0].kind, Prompts::Kind::Error);
                QCOMPARE(prompts_.texts()[0], ws().language.text(msg::kPidGainRefused, "KP;80"));
                // After OK, KP 2.5 appears as 2500 in the stored text, and the operand typed as
                // %iw1 is stored as %IW1.
                box("MEKP")->setText(QStringLiteral("2.5"));
                box("MEVarPV")->setText(QStringLiteral("%iw1"));
                QTest::mouseClick(dialog()->findChild<QPushButton*>("BtOK"), Qt::LeftButton);
                QVERIFY(!dialog()->isVisible());
            });
        QVERIFY(ran);
        // The whole text is compared. Apart from %PID2, 2500 and %IW1, the fields keep the values
        // the dialog showed, such as 255 and 4095.
        QCOMPARE(pidCell(), std::string("PID1001000#%PID2#2500#0#0#0#0#255#%IW1#0#255#%#0#4095"));
    }

    void aDoubleClickReopensItAndCancelLeavesTheText() {
        // Writes a complete block text straight into the working copy, so the dialog reopens an
        // existing block instead of a newly placed one.
        ws().ladder.workingCopy.element(2, 0).set(
            "PID1001000#%PID1#1500#0#0#0#0#255#%#0#255#%#0#4095");
        // For r from 1 to 3, this writes PID2001000, PID3001000 and PID4001000 into the rows below
        // the block's first cell.
        for (int r = 1; r < 4; ++r) {
            ws().ladder.workingCopy.element(2, r).set("PID" + std::to_string(r + 1) + "001000");
        }
        // Redraws after the direct writes, so the page shows the new cells before they are
        // clicked.
        page_->Desenha();
        // A single click only moves the cursor, as checked next. The double click inside whileOpen
        // is what opens the dialog.
        QTest::mouseClick(image(), Qt::LeftButton, {}, cellPoint(2, 0));
        QCOMPARE(ws().ladderEditor.cursor, (ladder::CellPosition{2, 0}));
        // Taken before the dialog opens, so the compare after Cancel proves the MEKP edit never
        // reached the cell.
        const std::string before = pidCell();
        const bool ran = whileOpen(
            [&] { QTest::mouseDClick(image(), Qt::LeftButton, {}, cellPoint(2, 0)); },
            [&] {
                // SEID shows 1, taken from the %PID1 in the stored text.
                QCOMPARE(dialog()->findChild<QSpinBox*>("SEID")->value(), 1);
                box("MEKP")->setText(QStringLiteral("9"));
                QTest::mouseClick(dialog()->findChild<QPushButton*>("BtCancel"), Qt::LeftButton);
            });
        QVERIFY(ran);
        QCOMPARE(pidCell(), before);
        // Cancel shows no message, unlike a refused OK.
        QVERIFY(prompts_.shown.empty());
    }

    void theEditarItemOfTheAdvancedMenuOpensIt() {
        ws().ladder.workingCopy.element(2, 0).set(
            "PID1001000#%PID1#1500#0#0#0#0#255#%#0#255#%#0#4095");
        for (int r = 1; r < 4; ++r) {
            ws().ladder.workingCopy.element(2, r).set("PID" + std::to_string(r + 1) + "001000");
        }
        page_->Desenha();
        // The advanced menu opens with F11 at the cursor.
        QTest::mouseClick(image(), Qt::LeftButton, {}, cellPoint(2, 0));
        QTest::keyClick(image(), Qt::Key_F11);
        // The menu is found by object name on the window and must be visible, not merely created.
        auto* menu = window_->findChild<QMenu*>("PopupAvancadas");
        QVERIFY(menu != nullptr && menu->isVisible());
        auto* editar = window_->findChild<QAction*>("miEditar");
        QVERIFY(editar != nullptr && editar->isVisible());
        const bool ran = whileOpen(
            [&] { editar->trigger(); },
            [&] {
                QCOMPARE(dialog()->findChild<QSpinBox*>("SEID")->value(), 1);
                const QChar sep = QLocale::system().decimalPoint().at(0);
                // The stored 1500 shows as 1, separator, 500, in the same three-decimal form as
                // the 0.000 default.
                QCOMPARE(box("MEKP")->text(), QStringLiteral("1") + sep + QStringLiteral("500"));
                box("MEMaxCV")->setText(QStringLiteral("1000"));
                QTest::mouseClick(dialog()->findChild<QPushButton*>("BtOK"), Qt::LeftButton);
            });
        QVERIFY(ran);
        // Only the last field changes, from 4095 to 1000. KP stays 1500 because its box was not
        // edited.
        QCOMPARE(pidCell(), std::string("PID1001000#%PID1#1500#0#0#0#0#255#%#0#255#%#0#1000"));
    }
};

// QTEST_MAIN builds the application object and runs each private slot, with init before and
// cleanup after every test.
QTEST_MAIN(PidDialogTest)
#include "pid_dialog_test.moc"

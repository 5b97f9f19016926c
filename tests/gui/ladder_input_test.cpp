/*
 * Drives the ladder editor through the full main window the way a user would, with mouse clicks,
 * key presses and menu actions, and then checks both the edited working copy and the stored
 * program. Each test gets a fresh MainWindow over a prepared home folder, with scripted prompts
 * standing in for dialogs, so any message box a test did not expect shows up in prompts_.shown.
 * Cell positions come from the page's last layout, so the page must be redrawn with Desenha after
 * a logic is opened or closed and before cellPoint is used again. Operands go through the shared
 * EditValor line edit, which appears after a placement or a menu choice and hides again once the
 * value is committed or cancelled.
 */
#include "core/ladder/model/cell.h"
#include "core/project/home.h"
#include "core/workspace.h"
#include "gui/app/main_window.h"
#include "gui/ladder/ladder_input.h"
#include "gui/ladder/ladder_page.h"
#include "gui/ladder/ladder_tools_images.h"
#include "support/scripted_prompts.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

using namespace velmora;
using namespace velmora::gui;

class LadderInputTest : public QObject {
    Q_OBJECT

private:
    // One temporary home is shared by every test in the object, while the window is rebuilt in
    // init for each test.
    QTemporaryDir home_;
    // The window receives a pointer to this object, so it must outlive window_.
    test::ScriptedPrompts prompts_;
    std::unique_ptr<MainWindow> window_;
    LadderPage* page_ = nullptr;

    Workspace& ws() { return window_->workspace(); }
    QWidget* image() { return page_->image(); }
    QLineEdit* editValor() { return window_->findChild<QLineEdit*>("EditValor"); }

    // The middle of cell (c, r) of logic n as last laid out.
    QPoint cellPoint(int n, int c, int r) {
        // Geometry from the last layout pass; it goes stale once a logic is opened or closed until
        // Desenha runs again.
        const auto& g = page_->state().geometry;
        // A logic's topY is its position in the image at the current scroll, so the same (c, r)
        // gives different points for different logics.
        const auto cell = g.cellRect(c, r, ws().ladder.program.logic(n).topY);
        return QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    }

    void chooseTool(const char* name) {
        auto* bar = window_->findChild<QToolBar*>("ToolBarLadder");
        QVERIFY(bar != nullptr);
        auto* action = window_->findChild<QAction*>(name);
        // The action's name is the failure message, so a missing tool is reported by name.
        QVERIFY2(action != nullptr, name);
        // Clicks the toolbar's own button rather than triggering the action, so the toolbar's
        // click handling is exercised as well.
        QWidget* button = bar->widgetForAction(action);
        QVERIFY2(button != nullptr, name);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // A tool, a click on a cell of the open logic, then the operand typed and Enter.
    void placeWithOperand(const char* tool, int c, int r, const char* operand) {
        chooseTool(tool);
        QTest::mouseClick(image(), Qt::LeftButton, {}, cellPoint(ws().ladder.openLogic(), c, r));
        // Placing an element that takes an operand must open the editor straight away; the test
        // stops here if it does not.
        QVERIFY(editValor()->isVisible());
        QTest::keyClicks(editValor(), operand);
        QTest::keyClick(editValor(), Qt::Key_Return);
        // Return commits the operand and hides the editor.
        QVERIFY(!editValor()->isVisible());
    }

private slots:
    void init() {
        QVERIFY(home_.isValid());
        // The home folder is filled from the shipped data directory before the window reads it.
        QVERIFY(prepareHomeFolder(HomeFolder{home_.path().toStdString()}, VELMORA_DATA_DIR).ok);
        window_ = std::make_unique<MainWindow>(
            StartupOptions{home_.path().toStdString(), {}, &prompts_, {}});
        window_->show();
        // Layout and cell geometry are only meaningful once the window is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        window_->setProjectOpen(true); // an "LD" project: the ladder page
        page_ = window_->findChild<LadderPage*>("PaginaLadder");
        QVERIFY(page_ != nullptr);
        // Runs a first layout so that cellPoint has geometry to work from.
        page_->Desenha();
        QVERIFY(editValor() != nullptr);
        QVERIFY(!editValor()->isVisible());
    }

    void cleanup() {
        // The window goes first because it holds a pointer to prompts_; the record of shown
        // prompts is then cleared for the next test.
        window_.reset();
        prompts_.shown.clear();
    }

    void buildsALogicWithMouseAndKeysThenChangesAnOperandByItsMenu() {
        // A double click on a cell of a closed logic opens that logic for editing.
        QTest::mouseDClick(image(), Qt::LeftButton, {}, cellPoint(1, 0, 0));
        QCOMPARE(ws().ladder.openLogic(), 1);

        placeWithOperand("TBCNA", 0, 0, "i0.0");
        placeWithOperand("TBCNA", 1, 0, "I0.1");
        // The coil is clicked into cell column 2, yet the next line reads it from column 9, the
        // column coils are written to.
        placeWithOperand("TBBOB", 2, 0, "q0.0");
        QCOMPARE(ws().ladder.workingCopy.element(9, 0).text, std::string("BOB1001000#%Q0.0"));

        // Enter on the drawing commits; on the last logic a new one opens below.
        image()->setFocus();
        QTest::keyClick(image(), Qt::Key_Return);
        const auto& stored = ws().ladder.program.logic(1);
        // Lower-case input is stored with a % prefix and in upper case: "i0.0" typed becomes
        // "%I0.0".
        QCOMPARE(stored.element(0, 0).text, std::string("CNA1001010#%I0.0"));
        QCOMPARE(stored.element(1, 0).text, std::string("CNA1001000#%I0.1"));
        QCOMPARE(stored.element(9, 0).text, std::string("BOB1001000#%Q0.0"));
        // Committing the last logic appends one more, so the count goes from 1 to 2 and the new
        // logic 2 is opened.
        QCOMPARE(ws().ladder.program.count(), 2);
        QCOMPARE(ws().ladder.openLogic(), 2);
        // When a prompt did appear, its text is the failure message.
        QVERIFY2(prompts_.shown.empty(),
                 prompts_.shown.empty() ? "" : prompts_.shown.front().text.c_str());

        // Back to logic 1, the first contact's address changed through its menu.
        page_->Desenha();
        QTest::mouseDClick(image(), Qt::LeftButton, {}, cellPoint(1, 0, 0));
        QCOMPARE(ws().ladder.openLogic(), 1);
        // Redrawn again because opening logic 1 moved the logics and so changed their positions.
        page_->Desenha();
        QTest::mouseClick(image(), Qt::RightButton, {}, cellPoint(1, 0, 0));
        auto* menu = window_->findChild<QMenu*>("PopupEntradas");
        QVERIFY(menu->isVisible());
        // On a normally open contact the menu hides the item that would turn it into the same kind
        // and shows only the other one.
        QVERIFY(!window_->findChild<QAction*>("miContatoNormalmenteAberto")->isVisible());
        QVERIFY(window_->findChild<QAction*>("miContantoNormalmenteFechado")->isVisible());
        window_->findChild<QAction*>("miAlterarEnderecoContato")->trigger();
        QVERIFY(!menu->isVisible());
        QVERIFY(editValor()->isVisible());
        // The editor is preloaded with the current operand and has it all selected, so typing
        // replaces it rather than adding to it.
        QCOMPARE(editValor()->text(), QString("%I0.0"));
        QCOMPARE(editValor()->selectedText(), QString("%I0.0"));
        QTest::keyClicks(editValor(), "i0.5");
        QTest::keyClick(editValor(), Qt::Key_Return);
        QVERIFY(!editValor()->isVisible());
        image()->setFocus();
        QTest::keyClick(image(), Qt::Key_Return);
        // Logic 1 is not the last logic, so committing it closes it without appending a new one.
        QVERIFY(!ws().ladder.isOpen());
        QCOMPARE(ws().ladder.program.logic(1).element(0, 0).text, std::string("CNA1001010#%I0.5"));
    }

    // One hit test decides the pointer: the tool's pointer over the open logic's cells, the
    // hand over its title band.
    void pointerShapeComesFromTheCoreHitTest() {
        QTest::mouseDClick(image(), Qt::LeftButton, {}, cellPoint(1, 0, 0));
        QCOMPARE(ws().ladder.openLogic(), 1);
        chooseTool("TBCNA");
        const int tool = ws().ladderEditor.tool;
        QVERIFY(tool > 0);
        // A synthesized move with no button pressed goes straight to the drawing, so the page's
        // own hover handling sets the cursor.
        auto moveTo = [this](QPoint p) {
            QMouseEvent move(QEvent::MouseMove, p, image()->mapToGlobal(p), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(image(), &move);
        };
        // Starting from the arrow means a later match with the tool's cursor proves the move
        // changed it.
        image()->setCursor(Qt::ArrowCursor);
        moveTo(cellPoint(1, 2, 1));
        QCOMPARE(image()->cursor().shape(), ladderToolCursor(tool).shape());
        QVERIFY(image()->cursor().shape() != Qt::ArrowCursor);
        const int top = ws().ladder.program.logic(1).topY;
        // Halfway down the header band above the first row of cells, which must give the hand
        // cursor.
        moveTo(QPoint(cellPoint(1, 2, 0).x(), top + page_->state().geometry.headerHeight / 2));
        QCOMPARE(image()->cursor().shape(), Qt::PointingHandCursor);
    }

    void timerFieldsUseTheirMasksAndEscapeCancels() {
        QTest::mouseDClick(image(), Qt::LeftButton, {}, cellPoint(1, 0, 0));
        placeWithOperand("TBCNA", 0, 0, "I0.0");
        chooseTool("TBTON");
        QTest::mouseClick(image(), Qt::LeftButton, {}, cellPoint(1, 1, 0));
        QVERIFY(editValor()->isVisible());
        // The timer's first field opens with its fixed "%T" prefix already in place.
        QCOMPARE(editValor()->text(), QString("%T"));
        // The prefix cannot be typed over, and only digits go into the number.
        QTest::keyClicks(editValor(), "x12");
        // The mask drops the letter and keeps the digits, so "x12" gives "%T12".
        QCOMPARE(editValor()->text(), QString("%T12"));
        QTest::keyClick(editValor(), Qt::Key_Return);
        // Return on the first field moves on to the timer's second field rather than closing the
        // editor.
        QCOMPARE(editValor()->text(), QString("P:="));
        QTest::keyClicks(editValor(), "500");
        // Escape throws away the half-typed "500"; the next assertion shows the first field was
        // already written and the rest left at their defaults.
        QTest::keyClick(editValor(), Qt::Key_Escape);
        QVERIFY(!editValor()->isVisible());
        QCOMPARE(ws().ladder.workingCopy.element(1, 0).text, std::string("TON1001000#%T12# #1#1"));
    }

    void functionKeysOpenMenusAtTheCursorAndF4SwitchesThePage() {
        // The logic is opened by a double click on cell (2, 1), but the contact is later stored at
        // (0, 0).
        QTest::mouseDClick(image(), Qt::LeftButton, {}, cellPoint(1, 2, 1));
        QCOMPARE(ws().ladder.openLogic(), 1);
        image()->setFocus();
        // F5 opens the input menu at the edit cursor, with no mouse involved.
        QTest::keyClick(image(), Qt::Key_F5);
        auto* menu = window_->findChild<QMenu*>("PopupEntradas");
        QVERIFY(menu->isVisible());
        // An empty cell: nothing to change, so the parameter items are hidden.
        QVERIFY(!window_->findChild<QAction*>("miAlterarEnderecoContato")->isVisible());
        QVERIFY(window_->findChild<QAction*>("miContatoNormalmenteAberto")->isVisible());
        window_->findChild<QAction*>("miContatoNormalmenteAberto")->trigger();
        QVERIFY(editValor()->isVisible());
        QTest::keyClicks(editValor(), "m3");
        QTest::keyClick(editValor(), Qt::Key_Return);
        QCOMPARE(ws().ladder.workingCopy.element(0, 0).text, std::string("CNA1001010#%M3"));

        image()->setFocus();
        // F4 on the drawing switches to the instruction-list page, and F4 on the window switches
        // back.
        QTest::keyClick(image(), Qt::Key_F4);
        QCOMPARE(window_->currentPage(), MainWindow::InstructionListPage);
        QTest::keyClick(window_.get(), Qt::Key_F4);
        QCOMPARE(window_->currentPage(), MainWindow::LadderPage);
        // Application shortcuts are not taken: Ctrl+Right leaves the cursor alone.
        image()->setFocus();
        // Ctrl+Right is not acted on as an application shortcut, so the edit cursor has to stay
        // exactly where it was.
        const auto before = ws().ladderEditor.cursor;
        QTest::keyClick(image(), Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(ws().ladderEditor.cursor, before);
        QTest::keyClick(image(), Qt::Key_Right);
        QCOMPARE(ws().ladderEditor.cursor.column, before.column + 1);
    }

    void symbolEditNamesTheContactsOperand() {
        QTest::mouseDClick(image(), Qt::LeftButton, {}, cellPoint(1, 0, 0));
        placeWithOperand("TBCNA", 0, 0, "I0.2");
        // The name is queued before the menu is used, so the symbol prompt is answered with it.
        prompts_.queueInput(std::string("botao"));
        QTest::mouseClick(image(), Qt::RightButton, {}, cellPoint(1, 0, 0));
        window_->findChild<QAction*>("miAlteraSimboloContato")->trigger();
        // The typed name "botao" is looked up as "BOTAO" and must resolve to the contact's
        // operand.
        QCOMPARE(tables::EnderecoDoSimbolo(ws().project.symbols, "BOTAO"), std::string("%I0.2"));
    }
};

QTEST_MAIN(LadderInputTest)
#include "ladder_input_test.moc"

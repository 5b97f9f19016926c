/*
 * Drives the ladder page's clipboard and undo through the real window: marking and pasting an area
 * of cells, copying a block of logics to a memory clipboard and pasting it back, undo closing an
 * open operand entry, and a block cut refused while the open logic holds edits. init opens a
 * project, finds the ladder page and fills three logics titled L1 to L3, each with two contacts on
 * row 0. cleanup destroys the window and resets the prompts and the clipboard. Clicks are aimed
 * through the page's own geometry so that they hit the intended cell.
 */
#include "core/ladder/model/cell.h"
#include "core/project/block_text.h"
#include "core/project/home.h"
#include "core/workspace.h"
#include "gui/app/main_window.h"
#include "gui/ladder/frm_copiabloco.h"
#include "gui/ladder/ladder_page.h"
#include "support/memory_clipboard.h"
#include "support/scripted_prompts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using namespace velmora;
using namespace velmora::gui;

class LadderClipboardTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir home_;
    test::ScriptedPrompts prompts_;
    test::MemoryClipboard clipboard_;
    std::unique_ptr<MainWindow> window_;
    // Found in init by its object name.
    LadderPage* page_ = nullptr;

    Workspace& ws() { return window_->workspace(); }
    QWidget* image() { return page_->image(); }
    QAction* action(const char* name) { return window_->findChild<QAction*>(name); }

    // Centre of cell (c, r) in logic n, whose rectangle is offset by that logic's topY.
    QPoint cellPoint(int n, int c, int r) {
        const auto& g = page_->state().geometry;
        const auto cell = g.cellRect(c, r, ws().ladder.program.logic(n).topY);
        return QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    }
    void clickTool(QToolBar* bar, const char* name) {
        QWidget* button = bar->widgetForAction(action(name));
        QVERIFY2(button != nullptr, name);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Reads the open logic's working copy, not the stored program, so edits that are not yet
    // committed are visible.
    std::string at(int c, int r) { return ws().ladder.workingCopy.element(c, r).text; }
    // Logics are numbered from 1 to count.
    std::vector<std::string> titles() {
        std::vector<std::string> out;
        for (int i = 1; i <= ws().ladder.program.count(); ++i) {
            out.push_back(ws().ladder.program.logic(i).title);
        }
        return out;
    }
    void threeLogics() {
        ladder::TPrograma& p = ws().ladder.program;
        // Three logics, so each test has one to open and a block of several to copy or cut.
        ladder::setLogicCount(p, 3);
        for (int i = 1; i <= 3; ++i) {
            p.logic(i).element(0, 0).set("CNA1001010#%I0." + std::to_string(i));
            p.logic(i).element(1, 0).set("CNF1001000#%M" + std::to_string(i));
            p.logic(i).setTitle("L" + std::to_string(i));
        }
        // Redraw so that clicks and the geometry match the new contents.
        page_->Desenha();
    }

private slots:
    void init() {
        QVERIFY(home_.isValid());
        QVERIFY(prepareHomeFolder(HomeFolder{home_.path().toStdString()}, VELMORA_DATA_DIR)
                    .problems.empty());
        window_ = std::make_unique<MainWindow>(
            StartupOptions{home_.path().toStdString(), {}, &prompts_, {}});
        window_->useClipboard(clipboard_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        window_->setProjectOpen(true); // an "LD" project: the ladder page
        page_ = window_->findChild<LadderPage*>("PaginaLadder");
        QVERIFY(page_ != nullptr);
        threeLogics();
    }

    // Prompts and clipboard are reset after the window is gone, because the window built in init
    // holds references to both.
    void cleanup() {
        window_.reset();
        prompts_ = test::ScriptedPrompts{};
        clipboard_ = test::MemoryClipboard{};
    }

    void areaCopyPasteUndoRedo() {
        // Opening logic 1 copies it into the working copy that `at` reads.
        QVERIFY(ws().ladder.AbreLogica(1));
        page_->Desenha();
        window_->refreshControls();
        auto* bar = window_->findChild<QToolBar*>("ToolBarLadder");
        clickTool(bar, "TbCRArrow");
        // Mark the two contacts with the mouse.
        QTest::mousePress(image(), Qt::LeftButton, {}, cellPoint(1, 0, 0));
        QTest::mouseRelease(image(), Qt::LeftButton, {}, cellPoint(1, 1, 0));
        QVERIFY(ws().ladderEditor.area.marked);
        QVERIFY(action("TbCopiar")->isEnabled());
        QVERIFY(!action("TbColar")->isEnabled());
        // Ctrl+C on the window copies the marked area.
        QTest::keyClick(window_.get(), Qt::Key_C, Qt::ControlModifier);
        QVERIFY(ws().clipboard.areaCopied);
        QVERIFY(action("TbColar")->isEnabled());

        // The cursor to (4, 0), then TbColar.
        clickTool(bar, "TbCRArrow");
        QTest::mouseClick(image(), Qt::LeftButton, {}, cellPoint(1, 4, 0));
        QCOMPARE(ws().ladderEditor.cursor.column, 4);
        auto* main = window_->findChild<QToolBar*>("ToolBarPrincipal");
        clickTool(main, "TbColar");
        QCOMPARE(at(4, 0), std::string("CNA1001010#%I0.1"));
        QCOMPARE(at(5, 0), std::string("CNF1001000#%M1"));
        QVERIFY(action("miDesfazer")->isEnabled());
        QVERIFY(action("TbDesfazer")->isEnabled());

        // Undo removes only the pasted cells; the originals at columns 0 and 1 stay.
        QTest::keyClick(window_.get(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(at(4, 0).empty());
        QVERIFY(at(5, 0).empty());
        QCOMPARE(at(0, 0), std::string("CNA1001010#%I0.1"));
        QVERIFY(action("miRefazer")->isEnabled());
        QVERIFY(!action("miDesfazer")->isEnabled());

        QTest::keyClick(window_.get(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(at(4, 0), std::string("CNA1001010#%I0.1"));
        QCOMPARE(at(5, 0), std::string("CNF1001000#%M1"));
        QVERIFY(!action("miRefazer")->isEnabled());
        QVERIFY(ws().project.record.modified);
    }

    void copyBlockToTheClipboardThenPasteIt() {
        // The expected text for logics 2 to 3 is built before the dialog runs.
        const std::string expected = project::blockClipboardText(ws().ladder.program, 2, 3);
        bool seen = false;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<TFrmCopiabloco*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            seen = true;
            auto* last = dialog->findChild<QSpinBox*>("SePf");
            auto* first = dialog->findChild<QSpinBox*>("SePI");
            auto* position = dialog->findChild<QSpinBox*>("SePC");
            // The first logic is limited to the logic count, 3; the insert position is limited to
            // one past it, 4.
            QCOMPARE(first->maximum(), 3);
            QCOMPARE(position->maximum(), 4);
            first->setValue(2); // raises the last logic with it
            QCOMPARE(last->value(), 2);
            last->setValue(3);
            dialog->findChild<QCheckBox*>("CBCopiaAreaTransferencia")->setChecked(true);
            // Copying to the clipboard hides the position spin.
            QVERIFY(position->isHidden());
            QTest::mouseClick(dialog->findChild<QPushButton*>("BtnOK"), Qt::LeftButton);
        });
        action("miCopiarBlocoLogicas")->trigger();
        QVERIFY(seen);
        QVERIFY(clipboard_.text.has_value());
        QCOMPARE(*clipboard_.text, expected);
        // Copying leaves the program as it was.
        QCOMPARE(ws().ladder.program.count(), 3);

        // The input "1" answers the position prompt, so logics 2 and 3 go in before logic 1,
        // giving L2, L3, L1, L2, L3.
        prompts_.queueInput(std::string("1"));
        QVERIFY(action("miAPartirdaAreaTransferencia")->isEnabled());
        action("miAPartirdaAreaTransferencia")->trigger();
        QCOMPARE(titles(), (std::vector<std::string>{"L2", "L3", "L1", "L2", "L3"}));
        QVERIFY(ws().project.record.modified);
        QVERIFY(action("miApartirdoProprioPrograma")->isEnabled());

        // Undo takes the paste back.
        action("miDesfazer")->trigger();
        QCOMPARE(titles(), (std::vector<std::string>{"L1", "L2", "L3"}));
        QVERIFY(action("miRefazer")->isEnabled());
        // Closing the project forgets the steps.
        window_->setProjectOpen(false);
        window_->setProjectOpen(true);
        QVERIFY(!ws().history.canRedo());
        QVERIFY(!action("miRefazer")->isEnabled());
    }

    void undoEndsAnOperandEntryFirst() {
        QVERIFY(ws().ladder.AbreLogica(1));
        page_->Desenha();
        window_->refreshControls();
        auto* bar = window_->findChild<QToolBar*>("ToolBarLadder");
        // With the contact tool, a click places a contact in the cell and opens the operand entry.
        clickTool(bar, "TBCNA");
        QTest::mouseClick(image(), Qt::LeftButton, {}, cellPoint(1, 3, 0));
        auto* entry = window_->findChild<QLineEdit*>("EditValor");
        QVERIFY(entry != nullptr && entry->isVisible());
        QVERIFY(!at(3, 0).empty());
        // Undo first closes the open entry and then takes the placed contact away; the existing
        // contacts stay.
        action("miDesfazer")->trigger();
        QVERIFY(!entry->isVisible());
        QVERIFY(at(3, 0).empty());
        QCOMPARE(at(0, 0), std::string("CNA1001010#%I0.1"));
    }

    void cutBlockRefusedWhileALogicHoldsEdits() {
        QVERIFY(ws().ladder.AbreLogica(2));
        // An element set only in the working copy counts as an edit that the logic still holds.
        ws().ladder.workingCopy.element(4, 0).set("CNA1001000#%I0.5"); // not committed
        page_->Desenha();
        window_->refreshControls();
        const ladder::TPrograma before = ws().ladder.program;
        action("miRecortaBlocoLogicas")->trigger();
        // The cut is refused with one prompt; the open logic, its edit, the program and the undo
        // history all stay as they were.
        QCOMPARE(prompts_.texts(), std::vector<std::string>{ws().language.text(225)});
        QCOMPARE(ws().ladder.openLogic(), 2);
        QCOMPARE(at(4, 0), std::string("CNA1001000#%I0.5"));
        QCOMPARE(titles(), (std::vector<std::string>{"L1", "L2", "L3"}));
        QVERIFY(!action("miDesfazer")->isEnabled());
    }
};

QTEST_MAIN(LadderClipboardTest)
#include "ladder_clipboard_test.moc"

/*
 * These tests drive operand search with Ctrl+F and F3, the replace-address dialog with its checks
 * and undo, and the cross reference window's jumps to a logic cell, a panel page and a symbol row,
 * all through the main window. init builds a fresh home folder and window, opens a project and
 * fills it with sample(): three logics, symbols, a recipe cell and one panel field. These are the
 * places the searches and replacements must reach. Messages and inputs go through prompts_, whose
 * queued inputs answer the window's questions and whose shown list records each message. A modal
 * dialog blocks the action that opens it, so it is driven from a timer set up before that action,
 * which runs inside the dialog's own loop.
 */
#include "core/hmi/hmi_program.h"
#include "core/project/home.h"
#include "core/workspace.h"
#include "gui/app/main_window.h"
#include "gui/ladder/frm_referencia_cruzada.h"
#include "gui/ladder/frm_substitui_endereco.h"
#include "gui/ladder/ladder_page.h"
#include "support/scripted_prompts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace velmora;
using namespace velmora::gui;

// init builds each test's window and sample project fresh, and cleanup destroys the window and
// resets the prompts.
class OperandSearchTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir home_;
    test::ScriptedPrompts prompts_;
    std::unique_ptr<MainWindow> window_;
    // page_ is owned by the window, looked up in init, and no longer valid once cleanup resets
    // window_.
    LadderPage* page_ = nullptr;

    Workspace& ws() { return window_->workspace(); }
    // The result is nullptr when no QAction has that name. Menus are not looked up.
    QAction* action(const char* name) { return window_->findChild<QAction*>(name); }
    // Returns the stored text of the element at column c, row r of logic n.
    std::string stored(int n, int c, int r) {
        return ws().ladder.program.logic(n).element(c, r).text;
    }

    // A rung: contacts from column 0, a line to column 9 and a coil there.
    static void rung(ladder::TLogica& logic, std::vector<std::string> contacts,
                     const std::string& coil) {
        // Columns 0 to 8 get one contact per given operand and line elements after them, with the
        // coil at column 9. rung(logic, {"%I0.2", "%Q0.3"}, "%M5") puts contacts at columns 0 and
        // 1 and lines at 2 to 8. That is why %Q0.3 is found at {1, 0} in logic 2 and at {9, 0} in
        // logic 3.
        for (int c = 0; c < 9; ++c) {
            if (c < static_cast<int>(contacts.size())) {
                logic.element(c, 0).set("CNA1001" + std::string(c == 0 ? "010" : "000") + "#" +
                                        contacts[static_cast<std::size_t>(c)]);
            } else {
                logic.element(c, 0).set("CRT1001000");
            }
        }
        logic.element(9, 0).set("BOB1001000#" + coil);
    }

    // Logic 1: a word move %MW1 -> %MW2; logic 2: contacts %I0.2 and %Q0.3; logic 3: a coil
    // %Q0.3. Symbols: %Q0.3 LAMP, %MW2 LEVEL; a recipe column on %MW2; a panel field on %MW2.
    void sample() {
        ladder::TPrograma& p = ws().ladder.program;
        // Three logics, so logic(3) exists and the replace dialog's range starts as 1 to 3.
        ladder::setLogicCount(p, 3);
        p.logic(1).element(0, 0).set("MWW1001010#%MW1#%MW2");
        p.logic(1).element(0, 1).set("MWW2001010");
        rung(p.logic(2), {"%I0.2", "%Q0.3"}, "%M5");
        rung(p.logic(3), {"%I0.3"}, "%Q0.3");
        // The third row is empty. %MW2 LEVEL sits at index 1, which is the row the symbol table
        // test expects as current.
        ws().project.symbols.rows = {{"%Q0.3", "LAMP", ""}, {"%MW2", "LEVEL", ""}, {}};
        ws().project.recipes.cell(0, 0) = "%MW2";
        // The field sits on page ID 3 of a navigation group, which the panel-page test looks for.
        hmi::tgrupo* nav = hmi::appendGroup(ws().project.hmi, hmi::GroupList::Navigation, "N");
        hmi::tpagina* page = hmi::appendPage(ws().project.hmi, *nav, 3, "p");
        hmi::appendField(ws().project.hmi, *page)->setEndereco("%MW2");
        // A redraw and a refresh let the page and the menus reflect the sample.
        page_->Desenha();
        window_->refreshControls();
    }

private slots:
    void init() {
        QVERIFY(home_.isValid());
        QVERIFY(prepareHomeFolder(HomeFolder{home_.path().toStdString()}, VELMORA_DATA_DIR)
                    .problems.empty());
        window_ = std::make_unique<MainWindow>(
            StartupOptions{home_.path().toStdString(), {}, &prompts_, {}});
        window_->show();
        // Waiting for exposure lets the key clicks reach a shown window.
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        window_->setProjectOpen(true);
        page_ = window_->findChild<LadderPage*>("PaginaLadder");
        QVERIFY(page_ != nullptr);
        sample();
    }

    void cleanup() {
        window_.reset();
        prompts_ = test::ScriptedPrompts{};
    }

    void ctrlFThenF3() {
        QVERIFY(action("miBuscaOperando")->isEnabled());
        QVERIFY(!action("miProximaBuscaOperando")->isEnabled());
        // The queued answer "q0.3", in lower case and without %, is given to the Ctrl+F input
        // request. Logic 1 has no %Q0.3, so the first hit is the contact in logic 2.
        prompts_.queueInput("q0.3");
        QTest::keyClick(window_.get(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(prompts_.inputs.size(), std::size_t{1});
        QCOMPARE(ws().ladder.openLogic(), 2);
        QCOMPARE(ws().ladderEditor.cursor, (ladder::CellPosition{1, 0}));
        QVERIFY(action("miProximaBuscaOperando")->isEnabled());
        QCOMPARE(window_->currentPage(), MainWindow::LadderPage);

        // F3 searches on from the cursor and reaches the coil in logic 3 with no message.
        QTest::keyClick(window_.get(), Qt::Key_F3);
        QVERIFY2(prompts_.shown.empty(),
                 prompts_.shown.empty() ? "" : prompts_.shown[0].text.c_str());
        QCOMPARE(ws().ladder.openLogic(), 3);
        QCOMPARE(ws().ladderEditor.cursor, (ladder::CellPosition{9, 0}));
        QVERIFY(prompts_.shown.empty());

        // The third F3 finds no further occurrence. It shows one message and disables the
        // next-search action.
        QTest::keyClick(window_.get(), Qt::Key_F3);
        QCOMPARE(prompts_.texts().size(), std::size_t{1});
        QVERIFY(!action("miProximaBuscaOperando")->isEnabled());
    }

    void replaceDialogChecksItsAddresses() {
        bool seen = false;
        bool refocused = false;
        // The zero-delay timer fires inside the dialog's modal loop, which trigger() below blocks
        // in. Close's destructor rejects the dialog on any exit from the lambda, including a
        // failed check's early return, so trigger() always returns.
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<TFrmSubstituiEndereco*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            seen = true;
            QApplication::setActiveWindow(dialog);
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            struct Close {
                TFrmSubstituiEndereco* d;
                ~Close() { d->reject(); }
            } close{dialog};
            auto* first = dialog->findChild<QSpinBox*>("SePi");
            auto* last = dialog->findChild<QSpinBox*>("SePf");
            // The range starts at 1 to 3, matching the three logics.
            QCOMPARE(first->value(), 1);
            QCOMPARE(last->value(), 3);
            last->setValue(1);
            first->setValue(2); // raises the last with it
            QCOMPARE(last->value(), 2);
            // OK with an empty address: 283, the dialog stays.
            QTest::mouseClick(dialog->findChild<QPushButton*>("BtnOK"), Qt::LeftButton);
            QCOMPARE(prompts_.texts().size(), std::size_t{1});
            QVERIFY(dialog->isVisible());
            // Leaving a bad address: 268 and the focus back.
            auto* current = dialog->findChild<QLineEdit*>("EditEndAtual");
            current->setFocus(Qt::OtherFocusReason);
            QTest::keyClicks(current, "%QX9");
            // Tab leaves the field holding "%QX9", which shows message 268 and returns the focus.
            // The focus is saved in refocused and checked after the dialog closes.
            QTest::keyClick(current, Qt::Key_Tab);
            QCOMPARE(prompts_.texts().size(), std::size_t{2});
            refocused = current->hasFocus();
        });
        action("miSubstituirOperando")->trigger();
        // seen shows that the lambda ran. The message texts are compared once the dialog has
        // closed.
        QVERIFY(seen);
        const auto texts = prompts_.texts();
        QCOMPARE(texts.size(), std::size_t{2});
        QCOMPARE(texts[0], ws().language.text(283));
        QCOMPARE(texts[1], ws().language.text(268));
        QVERIFY(refocused);
    }

    void replaceThenUndo() {
        bool seen = false;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<TFrmSubstituiEndereco*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            seen = true;
            // The current address is typed as "mw2", and all three boxes are checked, so symbols,
            // recipes and the panel field are replaced too.
            dialog->findChild<QLineEdit*>("EditEndAtual")->setText("mw2");
            dialog->findChild<QLineEdit*>("EditEndNovo")->setText("%MW7");
            for (const char* box :
                 {"cbSubstituiIHM", "cbSubstituiTabSimb", "cbSubstituiReceitas"}) {
                dialog->findChild<QCheckBox*>(box)->setChecked(true);
            }
            QTest::mouseClick(dialog->findChild<QPushButton*>("BtnOK"), Qt::LeftButton);
        });
        // Ctrl+H opens the replace dialog, whose OK is clicked from the timer.
        QTest::keyClick(window_.get(), Qt::Key_H, Qt::ControlModifier);
        QVERIFY(seen);
        QCOMPARE(stored(1, 0, 0), std::string("MWW1001010#%MW1#%MW7"));
        QCOMPARE(ws().project.symbols.rows[1].address, std::string("%MW7"));
        QCOMPARE(ws().project.recipes.cell(0, 0), std::string("%MW7"));
        QVERIFY(ws().project.record.modified);
        // Besides the ladder, the symbol row and the recipe cell now hold %MW7 and the project is
        // modified. One message is shown.
        QCOMPARE(prompts_.texts().size(), std::size_t{1}); // what changed

        // The dialog took the activation with it.
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        // A single Ctrl+Z brings every place back to %MW2, the panel field included.
        QTest::keyClick(window_.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(stored(1, 0, 0), std::string("MWW1001010#%MW1#%MW2"));
        QCOMPARE(ws().project.symbols.rows[1].address, std::string("%MW2"));
        QCOMPARE(ws().project.recipes.cell(0, 0), std::string("%MW2"));
        std::string field;
        // The sample has one field, so the last address seen is that field's.
        hmi::forEachField(ws().project.hmi, [&](const hmi::tcampo& f) { field = f.ENDERECO; });
        QCOMPARE(field, std::string("%MW2"));
    }

    void crossReferenceGoesToTheCell() {
        action("miReferenciaCruzada")->trigger();
        auto* xref = window_->findChild<TFrmReferenciaCruzada*>("TFrmReferenciaCruzada");
        QVERIFY(xref != nullptr);
        QVERIFY(xref->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(xref));
        auto* filter = xref->findChild<QLineEdit*>("EditFiltroReferencia");
        // The filter "lamp" matches the symbol LAMP in another case. It gives the contact in logic
        // 2, the coil in logic 3 and the symbol row, with the coil at row 1.
        filter->setText("lamp");
        auto* grid = xref->findChild<QTableWidget*>("SGReferenciaCruzada");
        QCOMPARE(grid->rowCount(), 3); // the contact, the coil, the symbol row
        QCOMPARE(grid->item(1, 0)->text(), QStringLiteral("%Q0.3"));
        QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("LAMP"));
        // A double click on the coil's row opens its logic with the cursor on it.
        const QRect cell = grid->visualItemRect(grid->item(1, 2));
        // A single click comes before the double click on the coil's place column.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(ws().ladder.openLogic(), 3);
        QCOMPARE(ws().ladderEditor.cursor, (ladder::CellPosition{9, 0}));
        // It follows the program: the contact removed from logic 2, one row less.
        ws().ladder.program.logic(2).element(1, 0).set("CRT1001000");
        // After the contact is replaced by a line and the controls are refreshed, the grid drops
        // to two rows. It is polled because the update is not immediate.
        window_->refreshControls();
        QTRY_COMPARE(grid->rowCount(), 2);
        // The coils' context menu item: the cross reference of the coil under the cursor.
        filter->setText(QString());
        // The double click left the cursor on the coil at {9, 0}, so this item fills the filter
        // with %Q0.3.
        action("miReferenciaCruzada2")->trigger();
        QCOMPARE(filter->text(), QStringLiteral("%Q0.3"));
        QCOMPARE(grid->rowCount(), 2);
    }
    void crossReferenceGoesToThePanelPage() {
        action("miReferenciaCruzada")->trigger();
        auto* xref = window_->findChild<TFrmReferenciaCruzada*>("TFrmReferenciaCruzada");
        QVERIFY(xref != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(xref));
        xref->findChild<QLineEdit*>("EditFiltroReferencia")->setText("%MW2");
        auto* grid = xref->findChild<QTableWidget*>("SGReferenciaCruzada");
        int panelRow = -1;
        for (int r = 0; r < grid->rowCount(); ++r) {
            const QString place = grid->item(r, 2)->text();
            // The place text is matched in Portuguese or in English, and the last matching row is
            // kept.
            if (place.startsWith(QStringLiteral("IHM, página 3,")) ||
                place.startsWith(QStringLiteral("HMI, page 3,"))) {
                panelRow = r;
            }
        }
        QVERIFY2(panelRow >= 0, "no row for the panel field of page 3");
        const QRect cell = grid->visualItemRect(grid->item(panelRow, 2));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        // The double click switches the main window to the panel page with page 3 current.
        QCOMPARE(window_->currentPage(), MainWindow::HmiPage);
        QVERIFY(ws().hmiEditor.currentPage() != nullptr);
        QCOMPARE(ws().hmiEditor.currentPage()->ID_PAGINA, 3);
    }

    void crossReferenceOpensTheSymbolTableAtItsRow() {
        action("miReferenciaCruzada")->trigger();
        auto* xref = window_->findChild<TFrmReferenciaCruzada*>("TFrmReferenciaCruzada");
        QVERIFY(xref != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(xref));
        xref->findChild<QLineEdit*>("EditFiltroReferencia")->setText("level");
        auto* grid = xref->findChild<QTableWidget*>("SGReferenciaCruzada");
        int symbolRow = -1;
        for (int r = 0; r < grid->rowCount(); ++r) {
            const QString place = grid->item(r, 2)->text();
            // The place text is matched in either language.
            if (place.startsWith(QString::fromUtf8("Tabela de s\xC3\xADmbolos")) ||
                place.startsWith(QStringLiteral("Symbol table"))) {
                symbolRow = r;
            }
        }
        QVERIFY2(symbolRow >= 0, "no row for the symbol table");
        // The window is modal: look at it from inside its own loop, then close it.
        int currentRow = -1;
        bool seen = false;
        // The double click opens TFrmTabSimb modally and blocks until it closes. A 10 ms poll,
        // started just before the double click, runs inside that loop, reads the grid's current
        // row and rejects the dialog.
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* table = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (table != nullptr && table->objectName() == QStringLiteral("TFrmTabSimb")) {
                poll.stop();
                seen = true;
                currentRow = table->findChild<QTableView*>("SGTabSimb")->currentIndex().row();
                table->reject();
            }
        });
        const QRect cell = grid->visualItemRect(grid->item(symbolRow, 2));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        poll.start();
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTRY_VERIFY(seen);
        QCOMPARE(currentRow, 1); // %MW2 LEVEL is the table's second row
    }
};

QTEST_MAIN(OperandSearchTest)
#include "operand_search_test.moc"

// The symbol table window, opened from the main window and driven with keys and clicks.
#include "core/ladder/model/catalogue.h"
#include "core/ladder/model/cell.h"
#include "core/project/home.h"
#include "core/workspace.h"
#include "gui/adapters/qt_text.h"
#include "gui/app/main_window.h"
#include "gui/ladder/ladder_page.h"
#include "gui/tables/frm_tab_simb.h"
#include "support/scripted_prompts.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace velmora;
using namespace velmora::gui;

namespace {

// Checks the symbol table dialog and its link to the ladder page. init writes a contact and a coil
// with operands into ladder logic 1. The tests open the dialog from its menu item or tool button
// and drive it from a zero-delay timer inside its modal loop. They then check the grid, the stored
// symbol rows, the modified flag and the redrawn page. Errors are recorded by the scripted
// prompts. put places one element: it finds the element kind by code, writes it, then sets its
// first operand field.
void put(ladder::TLogica& logic, const char* code, int c, int r, const char* operand) {
    const ladder::ElementKind* kind = ladder::findElement(code);
    QVERIFY(kind != nullptr);
    QVERIFY(ladder::writeElement(logic, *kind, c, r));
    // A coil kind is looked up in the last element column whatever column c was given, so the
    // operand is written where the coil lies.
    const int col = kind->coilColumn ? ladder::kLastElementColumn : c;
    auto& cell = logic.element(col, r);
    // TrocaCampo replaces field 1 of the cell's text with the operand, and set stores the result
    // back in the cell.
    cell.set(ladder::TrocaCampo(cell.text, 1, operand));
}

} // namespace

class SymbolTableWindowTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir home_;
    test::ScriptedPrompts prompts_;
    std::unique_ptr<MainWindow> window_;
    // The ladder page whose drawing is compared before and after the dialog.
    LadderPage* page_ = nullptr;
    TFrmTabSimb* dialog_ = nullptr;
    QTableView* grid_ = nullptr;

    Workspace& ws() { return window_->workspace(); }
    QString text(int n) { return toQt(ws().language.text(n)); }
    QString cell(int row, int column) {
        return grid_->model()->index(row, column).data().toString();
    }
    QPushButton* button(const char* name) {
        return dialog_->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // Checks that the action exists and is enabled before triggering it, reporting its name on
    // failure.
    void trigger(const char* name) {
        auto* a = window_->findChild<QAction*>(QString::fromLatin1(name));
        QVERIFY2(a != nullptr, name);
        QVERIFY2(a->isEnabled(), name);
        a->trigger();
    }

    // Opens a cell's editor, types `typed` over what it holds and commits with Enter.
    void typeInto(int row, int column, const QString& typed) {
        const QModelIndex index = grid_->model()->index(row, column);
        grid_->setCurrentIndex(index);
        grid_->edit(index);
        QLineEdit* editor = nullptr;
        // Only a visible line edit is taken, so hidden editors from earlier edits are skipped.
        for (QLineEdit* e : grid_->viewport()->findChildren<QLineEdit*>()) {
            if (e->isVisible()) {
                editor = e;
            }
        }
        QVERIFY(editor != nullptr);
        // Selecting all makes the typed text replace what the cell held.
        editor->selectAll();
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the delegate commits by a queued call
        // Deletes closed editors so that the next lookup sees only the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens the window by `opener` and runs `drive` inside it.
    void runWindow(const char* opener, const std::function<void()>& drive) {
        bool driven = false;
        // Queued before trigger, which blocks in the dialog's modal loop; the timer runs inside
        // that loop. A dialog still visible after drive is rejected so that trigger can return.
        QTimer::singleShot(0, this, [&] {
            dialog_ = qobject_cast<TFrmTabSimb*>(QApplication::activeModalWidget());
            if (dialog_ != nullptr) {
                grid_ = dialog_->findChild<QTableView*>(QStringLiteral("SGTabSimb"));
                drive();
                driven = true;
                if (dialog_->isVisible()) {
                    dialog_->reject();
                }
            }
        });
        trigger(opener);
        QVERIFY(driven);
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
        // The page is needed to redraw and compare images after the dialog closes.
        page_ = window_->findChild<LadderPage*>(QStringLiteral("PaginaLadder"));
        QVERIFY(page_ != nullptr);
        // A contact with %I0.1 and a coil with %Q0.1 in row 0 give Insert all one address that is
        // already in the table and one that is new.
        auto& logic = ws().ladder.program.logic(1);
        put(logic, "CNA", 0, 0, "%I0.1");
        put(logic, "BOB", 9, 0, "%Q0.1");
        // Cleared so the tests see only the changes made through the dialog.
        ws().project.record.modified = false;
        prompts_.shown.clear();
    }

    void cleanup() {
        window_.reset();
        prompts_.shown.clear();
    }

    void closedWithoutAProjectTheCommandsAreDisabled() {
        window_->setProjectOpen(false);
        for (const char* name : {"miTabeladeSimbolos", "TbTabSimb"}) {
            auto* a = window_->findChild<QAction*>(QString::fromLatin1(name));
            QVERIFY(a != nullptr);
            QVERIFY(!a->isEnabled());
        }
    }

    void editsSortsInsertsDeletesUndoesAndTheLadderFollows() {
        // Symbols are shown in place of operands, so the drawing changes once %I0.1 gets its
        // symbol.
        trigger("miExibeSimbolo");
        QCOMPARE(page_->display(), ladder::OperandDisplay::Simbolo);
        page_->Desenha();
        // A copy of the page bitmap from before any symbol exists, compared after the close.
        const QImage before = page_->image()->bitmap().copy();

        runWindow("miTabeladeSimbolos", [&] {
            QVERIFY(dialog_->isModal());
            QCOMPARE(dialog_->windowTitle(), text(388));
            auto* header = grid_->horizontalHeader();
            QCOMPARE(grid_->model()->headerData(0, Qt::Horizontal).toString(), text(46));
            QCOMPARE(grid_->model()->headerData(1, Qt::Horizontal).toString(), text(47));
            QCOMPARE(grid_->model()->headerData(2, Qt::Horizontal).toString(), text(420));
            QCOMPARE(button("BtnInserirTodos")->text(), text(389));
            QCOMPARE(button("bitbtnApagar")->text(), text(390));
            QCOMPARE(button("BitBtnImprimir")->text(), text(391));
            QCOMPARE(button("BitBtnFechar")->text(), text(392));
            QVERIFY(button("BitBtnImprimir")->isEnabled()); // the main window prints its rows
            QVERIFY(!button("bitbtnApagar")->isEnabled());
            // A new table shows one empty row, and delete stays disabled while nothing has been
            // typed.
            QCOMPARE(grid_->model()->rowCount(), 1);

            // Typed in lower case, stored as the operand.
            typeInto(0, 0, QStringLiteral("i0.1"));
            QVERIFY(button("bitbtnApagar")->isEnabled());
            QCOMPARE(cell(0, 0), QStringLiteral("%I0.1"));
            QVERIFY(ws().project.record.modified);
            typeInto(0, 1, QStringLiteral("partida"));
            typeInto(0, 2, QStringLiteral("Botao verde"));
            // The symbol is stored upper-cased, while the comment keeps the case it was typed in.
            QCOMPARE(ws().project.symbols.rows[0].symbol, std::string("PARTIDA"));
            QCOMPARE(ws().project.symbols.rows[0].comment, std::string("Botao verde"));
            QVERIFY(prompts_.shown.empty());

            // Down on the last row appends one.
            grid_->setFocus();
            grid_->setCurrentIndex(grid_->model()->index(0, 0));
            QTest::keyClick(grid_, Qt::Key_Down);
            QCOMPARE(grid_->model()->rowCount(), 2);
            QCOMPARE(grid_->currentIndex().row(), 1);

            // An address another row holds: refused with a box, the cell as it was.
            typeInto(1, 0, QStringLiteral("%i0.1"));
            QCOMPARE(prompts_.shown.size(), std::size_t{1});
            QCOMPARE(prompts_.shown[0].kind, Prompts::Kind::Error);
            QCOMPARE(cell(1, 0), QString());
            typeInto(1, 0, QStringLiteral("m10"));
            QCOMPARE(cell(1, 0), QStringLiteral("%M10"));
            // A symbol that reads as an operand is refused; the cell keeps its old text.
            typeInto(1, 1, QStringLiteral("ALARME"));
            // M10 reads as an operand, so a second box is shown and ALARME is kept.
            typeInto(1, 1, QStringLiteral("M10"));
            QCOMPARE(prompts_.shown.size(), std::size_t{2});
            QCOMPARE(cell(1, 1), QStringLiteral("ALARME"));
            typeInto(1, 1, QStringLiteral("LAMPADA"));
            QCOMPARE(cell(1, 1), QStringLiteral("LAMPADA"));

            // Ctrl+Z undoes the newest accepted edits, newest first.
            grid_->setFocus();
            QTest::keyClick(grid_, Qt::Key_Z, Qt::ControlModifier);
            // The undo takes LAMPADA back to ALARME in both the grid and the stored row.
            QCOMPARE(cell(1, 1), QStringLiteral("ALARME"));
            QCOMPARE(ws().project.symbols.rows[1].symbol, std::string("ALARME"));

            // A click on the symbol title sorts the stored rows; on the address title back.
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(1) + 5, 5));
            // ALARME sorts before PARTIDA, so the %M10 row comes first.
            QCOMPARE(ws().project.symbols.rows[0].address, std::string("%M10"));
            QCOMPARE(cell(0, 0), QStringLiteral("%M10"));
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(0) + 5, 5));
            // %I0.1 sorts before %M10.
            QCOMPARE(ws().project.symbols.rows[0].address, std::string("%I0.1"));
            // Sorting empties the undo list.
            QTest::keyClick(grid_, Qt::Key_Z, Qt::ControlModifier);
            // ALARME is still there, so no edit was undone.
            QCOMPARE(cell(1, 1), QStringLiteral("ALARME"));

            // Insert all adds the coil's operand only, the contact's being there.
            ws().project.record.modified = false;
            button("BtnInserirTodos")->click();
            QVERIFY(ws().project.record.modified);
            // coil records the single row holding %Q0.1, and the QCOMPARE fails if that address
            // appears twice. %I0.1 may appear only at row 0.
            int coil = -1;
            for (int r = 0; r < grid_->model()->rowCount(); ++r) {
                if (cell(r, 0) == QStringLiteral("%Q0.1")) {
                    QCOMPARE(coil, -1);
                    coil = r;
                }
                QVERIFY(r == 0 || cell(r, 0) != QStringLiteral("%I0.1"));
            }
            // Rows 0 and 1 hold %I0.1 and %M10, so the added row is at 2 or later.
            QVERIFY(coil >= 2);

            // Delete removes the row under the cursor and marks the project modified.
            ws().project.record.modified = false;
            grid_->setCurrentIndex(grid_->model()->index(coil, 0));
            button("bitbtnApagar")->click();
            QVERIFY(ws().project.record.modified);
            for (int r = 0; r < grid_->model()->rowCount(); ++r) {
                QVERIFY(cell(r, 0) != QStringLiteral("%Q0.1"));
            }

            // An empty row left behind goes at the close.
            grid_->setCurrentIndex(grid_->model()->index(grid_->model()->rowCount() - 1, 0));
            // Down on the last row appends an empty row, which the close must drop.
            QTest::keyClick(grid_, Qt::Key_Down);
            button("BitBtnFechar")->click();
            QVERIFY(!dialog_->isVisible());
        });

        const auto& rows = ws().project.symbols.rows;
        // After the close the empty row is gone, leaving %I0.1 then %M10. ALARME has survived the
        // undo and both sorts.
        QCOMPARE(rows.size(), std::size_t{2});
        QCOMPARE(rows[0].address, std::string("%I0.1"));
        QCOMPARE(rows[1].address, std::string("%M10"));
        QCOMPARE(rows[1].symbol, std::string("ALARME"));
        QCOMPARE(tables::SimboloDoEndereco(ws().project.symbols, "%I0.1"), std::string("PARTIDA"));

        // The page was laid out again at the close: the contact now shows its symbol.
        const QImage after = page_->image()->bitmap().copy();
        // The page was laid out again when the dialog closed.
        QVERIFY(after != before);
        page_->Desenha();
        // Redrawing changes nothing, so the image after the close was already current.
        QCOMPARE(page_->image()->bitmap(), after);
        // Every question that was asked had a scripted answer.
        QVERIFY(prompts_.unexpectedQuestions == 0);
    }

    void theToolButtonOpensItAtAGivenRowToo() {
        // Defined before opening so that row 0 shows PARTIDA. The close button shuts the dialog,
        // so runWindow's reject is skipped.
        tables::DefineSimbolo(ws().project.symbols, "%I0.1", "PARTIDA");
        runWindow("TbTabSimb", [&] {
            QCOMPARE(cell(0, 1), QStringLiteral("PARTIDA"));
            button("BitBtnFechar")->click();
        });
        tables::DefineSimbolo(ws().project.symbols, "%M10", "ALARME");
        // Built directly with the workspace and a callable that returns the scripted prompts,
        // without the main window's command, so that openAtRow can be checked on its own.
        TFrmTabSimb again(
            ws(), [this]() -> Prompts& { return prompts_; }, window_.get());
        auto* grid = again.findChild<QTableView*>(QStringLiteral("SGTabSimb"));
        again.openAtRow(1);
        // With two symbols defined, row 1 becomes current and delete is enabled.
        QCOMPARE(grid->currentIndex().row(), 1);
        QVERIFY(again.findChild<QPushButton*>(QStringLiteral("bitbtnApagar"))->isEnabled());
    }
};

QTEST_MAIN(SymbolTableWindowTest)
#include "symbol_table_window_test.moc"

// The recipe table window, opened from the main window and driven with its buttons, a title
// click and the spin editor, with scripted answers to the operand prompt.
#include "core/project/home.h"
#include "core/workspace.h"
#include "gui/adapters/qt_text.h"
#include "gui/app/main_window.h"
#include "gui/tables/frm_receita.h"
#include "support/scripted_prompts.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace velmora;
using namespace velmora::gui;

// Checks the recipe table dialog from end to end. Each test slot gets a fresh main window on a
// temporary home folder and opens the dialog through one of the window's actions. The dialog is
// then driven from a zero-delay timer that fires inside its modal loop. The helpers find the
// dialog's widgets by object name, so they depend on those names staying as they are. Operand
// prompts and message boxes go through the scripted prompts object, which supplies queued answers
// and records what was shown. Each check compares the grid, the stored recipe table and the
// project's modified flag.
class RecipeTableWindowTest : public QObject {
    Q_OBJECT

private:
    // One folder serves the whole run; init prepares it again before each slot.
    QTemporaryDir home_;
    // Handed to the main window as its prompts. Answers are queued before the click that asks for
    // them, and shown messages are recorded in order.
    test::ScriptedPrompts prompts_;
    std::unique_ptr<MainWindow> window_;
    // Set by runWindow once the modal dialog appears, so it is usable only inside the drive
    // callback.
    TFrmReceita* dialog_ = nullptr;
    QTableView* grid_ = nullptr;

    Workspace& ws() { return window_->workspace(); }
    // Looks up a language text by its number and converts it, so it can be compared with widget
    // captions.
    QString text(int n) { return toQt(ws().language.text(n)); }
    QString cell(int row, int column) {
        return grid_->model()->index(row, column).data().toString();
    }
    QString title(int column) {
        return grid_->model()->headerData(column, Qt::Horizontal).toString();
    }
    // The label whose text the tests call the figure.
    QString figure() { return dialog_->findChild<QLabel*>(QStringLiteral("lbQteReceita"))->text(); }
    void click(const char* name) {
        auto* b = dialog_->findChild<QToolButton*>(QString::fromLatin1(name));
        QVERIFY2(b != nullptr, name);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void clickTitle(int column) {
        auto* header = grid_->horizontalHeader();
        // Clicks 5 pixels into the section from its left edge, so the click lands inside that
        // column's title rather than on its boundary.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, 5));
    }
    // Adds an operand through the prompt, answered with `answer`.
    void addOperand(const char* answer) {
        // The answer must be queued before the click, because the prompt is asked during the
        // click.
        prompts_.queueInput(std::string(answer));
        click("tbInsereOperando");
    }

    // Opens a value's spin editor, types `typed` over what it holds and commits with Enter.
    void typeInto(int row, int column, const QString& typed) {
        const QModelIndex index = grid_->model()->index(row, column);
        grid_->setCurrentIndex(index);
        grid_->edit(index);
        QSpinBox* editor = nullptr;
        // Only a visible spin box is taken, so a hidden editor left from an earlier edit is not
        // picked.
        for (QSpinBox* e : grid_->viewport()->findChildren<QSpinBox*>()) {
            if (e->isVisible()) {
                editor = e;
            }
        }
        QVERIFY(editor != nullptr);
        // Checking the ceiling here means every value typed through this helper is known to be
        // capped at 65535.
        QCOMPARE(editor->maximum(), 65535);
        // Selecting all makes the typed text replace the old value instead of being inserted into
        // it.
        editor->selectAll();
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        // Deletes the closed editor now, so the next typeInto does not find it among the
        // viewport's children.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void runWindow(const char* opener, const std::function<void()>& drive) {
        bool driven = false;
        // trigger opens the dialog modally and blocks until it closes, so the driving code is
        // queued first. The zero timer then runs inside the dialog's own event loop, where
        // activeModalWidget is the dialog.
        QTimer::singleShot(0, this, [&] {
            dialog_ = qobject_cast<TFrmReceita*>(QApplication::activeModalWidget());
            if (dialog_ != nullptr) {
                grid_ = dialog_->findChild<QTableView*>(QStringLiteral("AdvStringGridReceita"));
                drive();
                driven = true;
                // If drive left the dialog open, it is closed with its button so that trigger can
                // return.
                if (dialog_->isVisible()) {
                    QTest::mouseClick(dialog_->findChild<QPushButton*>(QStringLiteral("BitBtn1")),
                                      Qt::LeftButton);
                }
            }
        });
        auto* a = window_->findChild<QAction*>(QString::fromLatin1(opener));
        QVERIFY2(a != nullptr && a->isEnabled(), opener);
        a->trigger();
        // driven stays false when the timer found no recipe dialog as the active modal widget.
        QVERIFY(driven);
        // Confirms that the dialog closed and that no modal window was left open.
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

private slots:
    void init() {
        QVERIFY(home_.isValid());
        // Fills the temporary home from the data directory; the window below is then started on
        // that folder with the scripted prompts.
        QVERIFY(prepareHomeFolder(HomeFolder{home_.path().toStdString()}, VELMORA_DATA_DIR).ok);
        window_ = std::make_unique<MainWindow>(
            StartupOptions{home_.path().toStdString(), {}, &prompts_, {}});
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        // Opening the project enables the table commands. The modified flag and the recorded
        // messages are reset afterwards, so each test sees only its own changes.
        window_->setProjectOpen(true);
        ws().project.record.modified = false;
        prompts_.shown.clear();
    }

    void cleanup() {
        // Queued inputs are cleared as well, so answers one test left unused cannot reach the
        // next.
        window_.reset();
        prompts_.shown.clear();
        prompts_.inputs.clear();
    }

    // Both the menu item and the tool button must follow the open-project state.
    void commandsFollowTheProject() {
        for (const char* name : {"miTabeladeReceitas", "TbTabRec"}) {
            auto* a = window_->findChild<QAction*>(QString::fromLatin1(name));
            QVERIFY(a != nullptr);
            QVERIFY(a->isEnabled());
        }
        window_->setProjectOpen(false);
        for (const char* name : {"miTabeladeReceitas", "TbTabRec"}) {
            QVERIFY(!window_->findChild<QAction*>(QString::fromLatin1(name))->isEnabled());
        }
    }

    void captionsAndHints() {
        runWindow("TbTabRec", [&] {
            QVERIFY(dialog_->isModal());
            QCOMPARE(dialog_->windowTitle(), text(373));
            QCOMPARE(dialog_->findChild<QGroupBox*>(QStringLiteral("gbQteReceita"))->title(),
                     text(374));
            const std::pair<const char*, int> hints[] = {{"tbInsereOperando", 375},
                                                         {"tbExcluiOperando", 376},
                                                         {"tbInsereLinha", 377},
                                                         {"tbExcluiLinha", 378}};
            for (const auto& [name, n] : hints) {
                QCOMPARE(dialog_->findChild<QToolButton*>(QString::fromLatin1(name))->toolTip(),
                         text(n));
            }
            QCOMPARE(dialog_->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->text(), text(25));
            // Set again on activation, from the language table.
            dialog_->setWindowTitle(QStringLiteral("x"));
            // retranslate reads the caption from the language table again, overwriting "x".
            dialog_->retranslate();
            QCOMPARE(dialog_->windowTitle(), text(373));
        });
    }

    void operandsFigureAndDeletes() {
        runWindow("miTabeladeReceitas", [&] {
            QCOMPARE(grid_->model()->columnCount(), 1);
            // With no operand the figure is 2047. The figures expected below follow 2047 divided
            // by the column count and truncated: 2047/3 gives 682 and 2047/2 gives 1023.
            QCOMPARE(figure(), QStringLiteral("2047"));
            // No operand yet: no value can be typed.
            QVERIFY(!(grid_->model()->flags(grid_->model()->index(0, 0)) & Qt::ItemIsEditable));

            // The operand prompt is asked once. A byte operand is refused with message 276, which
            // leaves the title empty and the project unmodified.
            addOperand("mb5"); // a byte operand
            QCOMPARE(prompts_.inputs.size(), std::size_t{1});
            QCOMPARE(prompts_.inputs[0].caption, "Velmora - " + ws().language.text(51));
            QCOMPARE(prompts_.inputs[0].prompt, ws().language.text(418));
            QCOMPARE(prompts_.shown.size(), std::size_t{1});
            QCOMPARE(prompts_.shown[0].text, ws().language.text(276));
            QCOMPARE(title(0), QString());
            QVERIFY(!ws().project.record.modified);

            // The first accepted operand takes the empty column instead of adding one, so the
            // count stays 1 and the figure stays 2047.
            addOperand("mw5"); // fills the existing column
            QCOMPARE(grid_->model()->columnCount(), 1);
            QCOMPARE(title(0), QStringLiteral("%MW5"));
            QCOMPARE(figure(), QStringLiteral("2047"));
            QVERIFY(ws().project.record.modified);
            addOperand("%MW6");
            addOperand("MW7");
            QCOMPARE(grid_->model()->columnCount(), 3);
            QCOMPARE(figure(), QStringLiteral("682"));
            // The stored table is indexed column first, and its row 0 holds the operand names, so
            // the third operand is at (2, 0).
            QCOMPARE(ws().project.recipes.cell(2, 0), std::string("%MW7"));

            // A title click selects its column; the delete button removes it.
            clickTitle(1);
            QVERIFY(grid_->selectionModel()->isColumnSelected(1, {}));
            click("tbExcluiOperando");
            // With %MW6 removed, %MW5 and %MW7 remain, and %MW7 has moved to column 1.
            QCOMPARE(grid_->model()->columnCount(), 2);
            QCOMPARE(title(1), QStringLiteral("%MW7"));
            QCOMPARE(figure(), QStringLiteral("1023"));
            clickTitle(1);
            click("tbExcluiOperando");
            QCOMPARE(figure(), QStringLiteral("2047"));
            // The only column is emptied, never removed.
            clickTitle(0);
            click("tbExcluiOperando");
            QCOMPARE(grid_->model()->columnCount(), 1);
            QCOMPARE(title(0), QString());
            QCOMPARE(figure(), QStringLiteral("2047"));
            // The stored table keeps its single column as well.
            QCOMPARE(ws().project.recipes.columns, 1);
        });
    }

    void valuesRecipesAndUndo() {
        runWindow("miTabeladeReceitas", [&] {
            addOperand("MW5");
            // Cleared after the operand is added, so the check below sees the cell edit alone mark
            // the project.
            ws().project.record.modified = false;
            // The spin editor takes no more than 65535: the last digit of 65536 is refused.
            typeInto(0, 0, QStringLiteral("65536"));
            // The value lands in the stored table at (0, 1), because the grid's row 0 is stored
            // row 1 under the operand-name row.
            QCOMPARE(cell(0, 0), QStringLiteral("6553"));
            QCOMPARE(ws().project.recipes.cell(0, 1), std::string("6553"));
            QVERIFY(ws().project.record.modified);
            typeInto(0, 0, QStringLiteral("65535"));
            QCOMPARE(cell(0, 0), QStringLiteral("65535"));

            // Adds an empty recipe row for the next edit.
            click("tbInsereLinha");
            QCOMPARE(grid_->model()->rowCount(), 2);
            typeInto(1, 0, QStringLiteral("12"));
            // Grid row 1 is stored row 2.
            QCOMPARE(ws().project.recipes.cell(0, 2), std::string("12"));

            // Ctrl+Z undoes the accepted cell edits, newest first.
            grid_->setFocus();
            QTest::keyClick(grid_, Qt::Key_Z, Qt::ControlModifier);
            // The first undo removes the 12; the second takes row 0 back from 65535 to 6553.
            QCOMPARE(cell(1, 0), QString());
            QTest::keyClick(grid_, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(cell(0, 0), QStringLiteral("6553"));

            // The recipe of the selected cell is deleted; the rest move up.
            typeInto(1, 0, QStringLiteral("40"));
            grid_->setCurrentIndex(grid_->model()->index(0, 0));
            // Deleting row 0 moves the 40 typed into row 1 up to row 0.
            click("tbExcluiLinha");
            QCOMPARE(grid_->model()->rowCount(), 1);
            QCOMPARE(cell(0, 0), QStringLiteral("40"));
            // No message box was needed anywhere in this test.
            QVERIFY(prompts_.shown.empty());
        });
    }
};

QTEST_MAIN(RecipeTableWindowTest)
#include "recipe_table_window_test.moc"

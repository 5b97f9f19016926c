// The sharing table window, opened from the main window by its tool button and menu item and
// driven with the cell editors, a click on a row and the two tool buttons.
#include "core/comm/sharing_table.h"
#include "core/project/home.h"
#include "core/workspace.h"
#include "gui/adapters/qt_text.h"
#include "gui/app/main_window.h"
#include "gui/comm/frm_compartilhamento.h"
#include "support/scripted_prompts.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace velmora;
using namespace velmora::gui;

namespace {
// Checks the sharing table dialog. Each slot starts a fresh main window on a temporary home with
// an empty sharing table and may seed rows directly. It then opens the dialog through an action
// and drives it from a zero-delay timer inside its modal loop. The helpers find the grid and
// buttons by object name and open cell editors through the view, then let queued events run so
// that commits reach the stored rows. Yes/No questions go through the scripted prompts. kA and kB
// are two six-field rows used as seed data.
const comm::SharingRow kA = {"Read holding register", "1", "0010", "0020", "0005", "0001"};
const comm::SharingRow kB = {"Force multiple coil", "7", "0001", "0002", "0003", "0004"};
} // namespace

class SharingTableWindowTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir home_;
    test::ScriptedPrompts prompts_;
    std::unique_ptr<MainWindow> window_;
    TFrmCompartilhamento* dialog_ = nullptr;
    // Set by runWindow, but only once the dialog's grid is found.
    QTableView* grid_ = nullptr;

    Workspace& ws() { return window_->workspace(); }
    // The stored rows the dialog edits. Tests assign them before opening to seed the grid, and
    // read them after each commit.
    std::vector<comm::SharingRow>& rows() { return ws().project.sharing.rows; }
    QString text(int n) { return toQt(ws().language.text(n)); }
    QString cell(int row, int column) {
        return grid_->model()->index(row, column).data().toString();
    }
    void click(const char* name) {
        auto* b = dialog_->findChild<QToolButton*>(QString::fromLatin1(name));
        QVERIFY2(b != nullptr, name);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void clickRow(int row) {
        // Clicks the middle of the row's column-1 cell; the tool buttons then act on that clicked
        // row.
        const QRect r = grid_->visualRect(grid_->model()->index(row, 1));
        QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Opens the editor of a cell; the visible one of type T.
    template <typename T> T* openEditor(int row, int column) {
        const QModelIndex index = grid_->model()->index(row, column);
        grid_->setCurrentIndex(index);
        grid_->edit(index);
        T* editor = nullptr;
        // The last visible editor of type T is returned and hidden editors from earlier edits are
        // skipped. When none is open, nullptr comes back for the caller to check.
        for (T* e : grid_->viewport()->findChildren<T*>()) {
            if (e->isVisible()) {
                editor = e;
            }
        }
        return editor;
    }
    void settle() {
        QCoreApplication::processEvents();
        // Lets queued commits run, then deletes closed editors so that openEditor does not find
        // them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void runWindow(const char* opener, const std::function<void()>& drive) {
        bool driven = false;
        // Queued before trigger, which blocks while the dialog runs modally; the timer fires
        // inside the dialog's loop. drive runs only if the grid is found, and the dialog is
        // rejected either way so that trigger returns.
        QTimer::singleShot(0, this, [&] {
            dialog_ = qobject_cast<TFrmCompartilhamento*>(QApplication::activeModalWidget());
            if (dialog_ != nullptr) {
                grid_ = dialog_->findChild<QTableView*>(
                    QStringLiteral("AdvStringGridCompartilhamento"));
                if (grid_ != nullptr) {
                    drive();
                    driven = true;
                }
                dialog_->reject();
            }
        });
        auto* a = window_->findChild<QAction*>(QString::fromLatin1(opener));
        QVERIFY2(a != nullptr && a->isEnabled(), opener);
        a->trigger();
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
        // Every test starts from an empty sharing table and seeds its own rows by assigning
        // rows().
        ws().project.sharing.clear();
        ws().project.record.modified = false;
        prompts_.shown.clear();
    }

    void cleanup() {
        window_.reset();
        prompts_.shown.clear();
    }

    void commandsFollowTheProject() {
        for (const char* name : {"miTabeladeCompartilhamento", "TbTabComp"}) {
            auto* a = window_->findChild<QAction*>(QString::fromLatin1(name));
            QVERIFY(a != nullptr);
            QVERIFY(a->isEnabled());
        }
        window_->setProjectOpen(false);
        for (const char* name : {"miTabeladeCompartilhamento", "TbTabComp"}) {
            QVERIFY(!window_->findChild<QAction*>(QString::fromLatin1(name))->isEnabled());
        }
    }

    void captionTitlesAndHints() {
        // Each command opens a new dialog, and both must show the same captions.
        for (const char* opener : {"TbTabComp", "miTabeladeCompartilhamento"}) {
            runWindow(opener, [&] {
                QVERIFY(dialog_->isModal());
                QVERIFY(dialog_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
                QCOMPARE(dialog_->windowTitle(), text(296));
                // Language numbers of the six column titles, in column order.
                const int titles[] = {295, 297, 298, 299, 300, 301};
                QCOMPARE(grid_->model()->columnCount(), 6);
                for (int c = 0; c < 6; ++c) {
                    QCOMPARE(grid_->model()->headerData(c, Qt::Horizontal).toString(),
                             text(titles[c]));
                }
                QVERIFY(grid_->horizontalHeader()->defaultAlignment() & Qt::AlignHCenter);
                QCOMPARE(dialog_->findChild<QToolButton*>(QStringLiteral("ToolButton1"))->toolTip(),
                         text(760));
                QCOMPARE(dialog_->findChild<QToolButton*>(QStringLiteral("ToolButton2"))->toolTip(),
                         text(761));
                // A new table: one empty row.
                QCOMPARE(grid_->model()->rowCount(), 1);
            });
        }
    }

    void cellEditors() {
        // kB's name, Force multiple coil, is not among the five names the list offers.
        rows() = {kB};
        runWindow("TbTabComp", [&] {
            // Column 0: the list of the five offered names; a file-only name is shown and kept
            // while the list is opened and left.
            QCOMPARE(cell(0, 0), QStringLiteral("Force multiple coil"));
            auto* list = openEditor<QComboBox>(0, 0);
            QVERIFY(list != nullptr);
            QStringList offered;
            for (int i = 0; i < list->count(); ++i) {
                offered << list->itemText(i);
            }
            QCOMPARE(offered,
                     (QStringList{"Read coil status", "Read input status", "Read holding register",
                                  "Force single coil", "Preset single register"}));
            // Closing the list and moving to column 1 without choosing must leave both the stored
            // name and the modified flag untouched.
            grid_->closePersistentEditor(grid_->model()->index(0, 0));
            grid_->setCurrentIndex(grid_->model()->index(0, 1));
            settle();
            QCOMPARE(rows()[0][0], std::string("Force multiple coil"));
            QVERIFY(!ws().project.record.modified);
            list = openEditor<QComboBox>(0, 0);
            QVERIFY(list != nullptr);
            // Index 2 of the offered list is Read holding register.
            list->setCurrentIndex(2);
            QTest::keyClick(list, Qt::Key_Return);
            settle();
            QCOMPARE(rows()[0][0], std::string("Read holding register"));
            QVERIFY(ws().project.record.modified);

            // Column 1: a spin box 0 ... 255.
            auto* spin = openEditor<QSpinBox>(0, 1);
            QVERIFY(spin != nullptr);
            QCOMPARE(spin->maximum(), 255);
            spin->selectAll();
            QTest::keyClicks(spin, QStringLiteral("300"));
            QTest::keyClick(spin, Qt::Key_Return);
            settle();
            QCOMPARE(rows()[0][1], std::string("30")); // the last digit does not fit

            // Columns 2-5: hexadecimal digits, upper-cased as typed, at most four.
            auto* hex = openEditor<QLineEdit>(0, 2);
            QVERIFY(hex != nullptr);
            hex->selectAll();
            QTest::keyClicks(hex, QStringLiteral("00fe"));
            QCOMPARE(hex->text(), QStringLiteral("00FE"));
            // A fifth digit is refused, so the text stays 00FE.
            QTest::keyClicks(hex, QStringLiteral("1"));
            QCOMPARE(hex->text(), QStringLiteral("00FE"));
            QTest::keyClick(hex, Qt::Key_Return);
            settle();
            QCOMPARE(cell(0, 2), QStringLiteral("00FE"));
            QCOMPARE(rows()[0][2], std::string("00FE"));
            hex = openEditor<QLineEdit>(0, 3);
            QVERIFY(hex != nullptr);
            hex->selectAll();
            // g and z are not hexadecimal digits and are dropped, so only 1 is kept.
            QTest::keyClicks(hex, QStringLiteral("g1z"));
            QCOMPARE(hex->text(), QStringLiteral("1"));
            QTest::keyClick(hex, Qt::Key_Return);
            settle();
            QCOMPARE(rows()[0][3], std::string("1"));

            // Ctrl+Z undoes the newest edit.
            grid_->setFocus();
            QTest::keyClick(grid_, Qt::Key_Z, Qt::ControlModifier);
            // The undo restores kB's column 3 value, 0002, which the 1 replaced above.
            QCOMPARE(rows()[0][3], std::string("0002"));
        });
    }

    void aStationTheBoxCannotShowIsKeptUntilChanged() {
        // A station of 300 lies outside the spin box's range of 0 to 255.
        rows() = {{"Read coil status", "300", "", "", "", ""}};
        runWindow("TbTabComp", [&] {
            auto* spin = openEditor<QSpinBox>(0, 1);
            QVERIFY(spin != nullptr);
            // Pressing Enter without typing must keep 300 in the stored row and leave the project
            // unmodified.
            QTest::keyClick(spin, Qt::Key_Return);
            settle();
            QCOMPARE(rows()[0][1], std::string("300"));
            QVERIFY(!ws().project.record.modified);
            spin = openEditor<QSpinBox>(0, 1);
            QVERIFY(spin != nullptr);
            spin->selectAll();
            // A typed value within range replaces the station and marks the project.
            QTest::keyClicks(spin, QStringLiteral("12"));
            QTest::keyClick(spin, Qt::Key_Return);
            settle();
            QCOMPARE(rows()[0][1], std::string("12"));
            QVERIFY(ws().project.record.modified);
        });
    }

    void toolButtonsAndTheModifiedMark() {
        rows() = {kA, kB};
        runWindow("TbTabComp", [&] {
            // No row clicked since the window opened: nothing is asked.
            click("ToolButton2");
            QVERIFY(prompts_.shown.empty());
            QCOMPARE(grid_->model()->rowCount(), 2);

            // ToolButton1 appends a row, so the two seeded rows become three.
            click("ToolButton1");
            QCOMPARE(grid_->model()->rowCount(), 3);
            QVERIFY(ws().project.record.modified);
            ws().project.record.modified = false;

            clickRow(0);
            // The No answer is queued before the click that asks the question.
            prompts_.queueAnswer(Prompts::Answer::No);
            click("ToolButton2");
            QCOMPARE(prompts_.shown.size(), std::size_t{1});
            // Question 275 has Yes and No buttons. Answering No leaves all three rows and the
            // modified flag alone.
            QCOMPARE(prompts_.shown[0].text, ws().language.text(275));
            QCOMPARE(prompts_.shown[0].buttons, Prompts::Buttons::YesNo);
            QCOMPARE(grid_->model()->rowCount(), 3);
            QVERIFY(!ws().project.record.modified);

            prompts_.queueAnswer(Prompts::Answer::Yes);
            // Yes removes the clicked row 0, kA, so kB moves up to row 0.
            click("ToolButton2");
            QCOMPARE(prompts_.shown.size(), std::size_t{2});
            QCOMPARE(grid_->model()->rowCount(), 2);
            QCOMPARE(rows()[0], kB);
            QCOMPARE(cell(0, 0), QStringLiteral("Force multiple coil"));
            QVERIFY(ws().project.record.modified);

            // Leaving the grid drops the empty last row, not one with a value in column 5.
            ws().project.record.modified = false;
            // The offscreen platform does not activate the modal window by itself.
            QApplication::setActiveWindow(dialog_);
            QVERIFY(dialog_->isActiveWindow());
            // Moving focus from the grid to the tool button is the leaving that drops the row, and
            // settle lets the focus change be handled. kB and the empty appended row become kB
            // alone.
            grid_->setFocus();
            dialog_->findChild<QToolButton*>(QStringLiteral("ToolButton1"))->setFocus();
            settle();
            QCOMPARE(grid_->model()->rowCount(), 1);
            QVERIFY(ws().project.record.modified);
            click("ToolButton2"); // the grid was left: no row is clicked any more
            QCOMPARE(prompts_.shown.size(), std::size_t{2});
            // Appends an empty row, then writes a value straight into its column 5 in the stored
            // rows, so leaving the grid again must keep both rows.
            click("ToolButton1");
            rows()[1][5] = "0005";
            grid_->setFocus();
            dialog_->findChild<QToolButton*>(QStringLiteral("ToolButton1"))->setFocus();
            settle();
            QCOMPARE(rows().size(), std::size_t{2});
        });
    }
};

QTEST_MAIN(SharingTableWindowTest)
#include "sharing_table_window_test.moc"

/*
 * Checks the ladder toolbar and the edits that its tools and menus make in the main window's open
 * logic. init opens logic 1 and draws it, so every test starts with an empty working copy, a
 * current layout and an empty prompt record. A tool is chosen by clicking its toolbar button and
 * then placed by clicking a cell; the working copy changes at once while the stored program waits
 * for a commit. Pixel checks compare copies of the page bitmap taken before and after, counting
 * the ink inside one cell's rectangle.
 */
#include "core/ladder/editing/editor_state.h"
#include "core/ladder/model/catalogue.h"
#include "core/workspace.h"
#include "gui/app/main_window.h"
#include "gui/ladder/ladder_page.h"
#include "gui/ladder/ladder_tools.h"
#include "gui/ladder/ladder_tools_images.h"
#include "support/scripted_prompts.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace velmora;
using namespace velmora::gui;

namespace {

QImage snapshot(LadderPage* page) {
    // A deep copy, so later drawing on the page cannot change a snapshot already taken.
    return page->image()->bitmap().copy();
}

// Pixels that are neither white nor the silver of a highlight inside a rectangle.
int inkIn(const QImage& image, const velmora::Rect& r) {
    // The rectangle is half-open: top and left are included, while bottom and right are not.
    int ink = 0;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            const QColor c = image.pixelColor(x, y);
            // Silver is left out as well as white, so the cursor highlight alone never counts as
            // ink.
            if (c != QColor(Qt::white) && c != QColor(192, 192, 192)) {
                ++ink;
            }
        }
    }
    return ink;
}

} // namespace

class LadderToolsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir home_;
    test::ScriptedPrompts prompts_;
    std::unique_ptr<MainWindow> window_;
    LadderPage* page_ = nullptr;

    Workspace& ws() { return window_->workspace(); }
    QPoint cellCentre(int c, int r) {
        const auto& g = page_->state().geometry;
        // Positions are taken relative to the working copy, which is the logic that init opened.
        const velmora::Rect rect = g.cellRect(c, r, ws().ladder.workingCopy.topY);
        return QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    QToolButton* button(const char* name) {
        auto* bar = window_->findChild<QToolBar*>(QStringLiteral("ToolBarLadder"));
        // Each toolbar button is found under its action's component name.
        return bar->findChild<QToolButton*>(QString::fromLatin1(name));
    }

private slots:
    void init() {
        QVERIFY(home_.isValid());
        StartupOptions options;
        options.home = home_.path().toStdString();
        options.shippedData = VELMORA_DATA_DIR;
        options.prompts = &prompts_;
        window_ = std::make_unique<MainWindow>(options);
        window_->show();
        window_->setProjectOpen(true); // an "LD" project: the ladder page
        // Opening an "LD" project must switch the window to the ladder page.
        QCOMPARE(window_->currentPage(), MainWindow::LadderPage);
        page_ = window_->findChild<LadderPage*>(QStringLiteral("PaginaLadder"));
        QVERIFY(page_ != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        // Every test starts with logic 1 open for editing.
        QVERIFY(ws().ladder.AbreLogica(1));
        page_->Desenha();
        // Messages shown during start-up are cleared so that they cannot upset later checks on
        // prompts.
        prompts_.shown.clear(); // whatever the start-up had to say
    }
    void cleanup() {
        window_.reset();
        prompts_.shown.clear();
    }

    void everyToolButtonIsThereAndHiddenOnesAreHidden() {
        for (const LadderToolButton& b : ladderToolButtons()) {
            auto* a = window_->findChild<QAction*>(QString::fromLatin1(b.component));
            QVERIFY2(a != nullptr, b.component);
            // An action is visible exactly when the table does not mark its button hidden, and its
            // data carries the tool number.
            QCOMPARE(a->isVisible(), !b.hidden);
            QCOMPARE(a->data().toInt(), b.tool);
            QVERIFY(!a->icon().isNull());
        }
    }

    void iconsComeFromTheElementDrawing() {
        // A contact and a coil are drawn differently, and neither is blank.
        const QImage contact = ladderToolImage(1);
        const QImage coil = ladderToolImage(5);
        const QImage timer = ladderToolImage(9);
        QVERIFY(contact != coil);
        // A timer spans two rows, so its image is taller than a contact's.
        QVERIFY(timer.height() > contact.height()); // two rows
        QVERIFY(inkIn(contact, {0, 0, contact.width(), contact.height()}) > 20);
        // Element tools use a bitmap cursor drawn from their image, while the arrow tool keeps the
        // standard arrow.
        QVERIFY(ladderToolCursor(9).shape() == Qt::BitmapCursor);
        QVERIFY(ladderToolCursor(ladder::kToolArrow).shape() == Qt::ArrowCursor);
    }

    void toolButtonThenCellPlacesTheElement() {
        const QImage before = snapshot(page_);
        QTest::mouseClick(button("TBTON"), Qt::LeftButton);
        // The TON button chooses tool 9, and its action stays checked while that tool is active.
        QCOMPARE(ws().ladderEditor.tool, 9);
        QVERIFY(window_->findChild<QAction*>(QStringLiteral("TBTON"))->isChecked());

        // The click is on row 3, but the next assertions find the timer starting at row 0.
        QTest::mouseClick(page_->image(), Qt::LeftButton, {}, cellCentre(2, 3));
        // The first element of an empty logic goes to row 0.
        const auto& wc = ws().ladder.workingCopy;
        QCOMPARE(QString::fromStdString(wc.element(2, 0).text),
                 QStringLiteral("TON1001000#T # #1#1"));
        // The timer's second row holds its own element text in the cell below the first.
        QCOMPARE(QString::fromStdString(wc.element(2, 1).text), QStringLiteral("TON2001000"));
        // Buttons released, tool back to the arrow, stored program untouched until commit.
        QCOMPARE(ws().ladderEditor.tool, ladder::kToolArrow);
        QVERIFY(!window_->findChild<QAction*>(QStringLiteral("TBTON"))->isChecked());
        QVERIFY(ws().ladder.program.logic(1).element(2, 0).empty());

        const QImage after = snapshot(page_);
        const auto& g = page_->state().geometry;
        const velmora::Rect timer = g.cellRect(2, 0, wc.topY);
        // More than 20 extra ink pixels in the timer's cell show that the element was really drawn
        // into the bitmap.
        QVERIFY(inkIn(after, timer) > inkIn(before, timer) + 20);
    }

    void keepToolLeavesTheToolChosen() {
        // Turning on the keep-tool option leaves the tool chosen after each placement.
        window_->findChild<QAction*>(QStringLiteral("TbMantendo"))->setChecked(true);
        QTest::mouseClick(button("TBCNA"), Qt::LeftButton);
        QTest::mouseClick(page_->image(), Qt::LeftButton, {}, cellCentre(4, 0));
        QTest::mouseClick(page_->image(), Qt::LeftButton, {}, cellCentre(5, 0));
        const auto& wc = ws().ladder.workingCopy;
        // In the empty logic the first contact, clicked at column 4, is stored at column 0, while
        // the second stays at column 5 where it was clicked.
        QCOMPARE(QString::fromStdString(wc.element(0, 0).text), QStringLiteral("CNA1001010#% "));
        QCOMPARE(QString::fromStdString(wc.element(5, 0).text), QStringLiteral("CNA1001000#% "));
        // The tool is still the contact tool after two placements.
        QCOMPARE(ws().ladderEditor.tool, 1);
    }

    void replacingAsksWithMessage232() {
        auto& wc = ws().ladder.workingCopy;
        wc.element(0, 0).set("CNA1001010#%I0.0");
        wc.element(3, 0).set("CNF1001000#%I0.1");
        page_->Desenha();
        // The Yes is queued before the click that overwrites the occupied cell, and it answers the
        // confirmation that click raises.
        prompts_.queueAnswer(Prompts::Answer::Yes);
        QTest::mouseClick(button("TBCNA"), Qt::LeftButton);
        QTest::mouseClick(page_->image(), Qt::LeftButton, {}, cellCentre(3, 0));
        // Exactly one prompt appears, and it carries message 232 in the current language.
        QCOMPARE(prompts_.texts(), std::vector<std::string>{ws().language.text(232)});
        QCOMPARE(QString::fromStdString(wc.element(3, 0).text), QStringLiteral("CNA1001000#% "));
    }

    void compileAndInsertFollowTheOpenLogic() {
        auto* compila = window_->findChild<QAction*>(QStringLiteral("TbCompila"));
        auto* insere = window_->findChild<QAction*>(QStringLiteral("TbInsereLogica"));
        // init left logic 1 open, so compiling is enabled and inserting a logic is not.
        QVERIFY(compila->isEnabled());
        QVERIFY(!insere->isEnabled());
        QVERIFY(window_->findChild<QAction*>(QStringLiteral("miInserirLinha"))->isEnabled());
        ws().ladder.DescartaLogica();
        page_->Desenha();
        QVERIFY(!compila->isEnabled());
        QVERIFY(insere->isEnabled());
        // With no logic open, inserting a column is disabled as well.
        QVERIFY(!window_->findChild<QAction*>(QStringLiteral("miInserirColuna"))->isEnabled());
        insere->trigger();
        // Inserting with no logic open appends a logic, count 1 becomes 2, and opens the new
        // logic.
        QCOMPARE(ws().ladder.program.count(), 2);
        QCOMPARE(ws().ladder.openLogic(), 2);
        QVERIFY(compila->isEnabled());
    }

    void insertColumnFromTheMenu() {
        auto& wc = ws().ladder.workingCopy;
        ladder::writeElement(wc, *ladder::findElement("CNA"), 0, 0);
        ladder::writeElement(wc, *ladder::findElement("CNF"), 1, 0);
        page_->Desenha();
        // The insertion point is the last cell used, here column 1 of row 0.
        ws().ladderEditor.last = {1, 0};
        window_->findChild<QAction*>(QStringLiteral("miInserirColuna"))->trigger();
        // The new column holds a CRT element in the cell at column 1, and the CNF moves to column
        // 2.
        QCOMPARE(QString::fromStdString(wc.element(1, 0).text), QStringLiteral("CRT1001000"));
        QCOMPARE(QString::fromStdString(wc.element(2, 0).text).left(3), QStringLiteral("CNF"));
    }
};

QTEST_MAIN(LadderToolsTest)
#include "ladder_tools_test.moc"

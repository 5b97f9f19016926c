// The main window applies the control table: every control of its menus and tool bars has a
// rule, the pages switch with the notebook buttons, and the title follows the project.
#include "core/ladder/model/cell.h"
#include "core/session/control_states.h"
#include "gui/app/main_window.h"
#include "gui/ladder/ladder_input.h"
#include "gui/ladder/ladder_page.h"
#include "support/scripted_prompts.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

using namespace velmora;
using namespace velmora::gui;

namespace {

// The length is passed explicitly because a string_view need not end in a null character.
QString qtName(std::string_view name) {
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

QSet<QString> names(std::span<const std::string_view> list) {
    QSet<QString> out;
    for (const std::string_view n : list) {
        out.insert(qtName(n));
    }
    return out;
}

// Every name the control table accounts for: the components it leaves unbuilt, those it keeps
// always available and the component of each row.
QSet<QString> classified() {
    QSet<QString> all = names(notBuiltControls()) + names(alwaysAvailableControls());
    for (const ControlRow& r : controlRows()) {
        all.insert(qtName(r.component));
    }
    return all;
}

// Walks menus depth-first: a submenu adds its menu's object name and then its own items, a plain
// action adds its object name (empty when unnamed), and separators are skipped.
void collect(const QList<QAction*>& actions, QStringList& out) {
    for (QAction* a : actions) {
        if (a->isSeparator()) {
            continue;
        }
        if (a->menu() != nullptr) {
            out.push_back(a->menu()->objectName());
            collect(a->menu()->actions(), out);
        } else {
            out.push_back(a->objectName());
        }
    }
}

// The named menus and actions of the menu bar and the three tool bars.
QStringList windowControls(MainWindow& w) {
    QStringList out;
    collect(w.menuBar()->actions(), out);
    // A tool bar that is not found is skipped here; the presence test looks for one of its
    // controls by name instead.
    for (const char* bar : {"ToolBarPrincipal", "ToolBarLadder", "ToolBarIHM"}) {
        auto* b = w.findChild<QToolBar*>(QString::fromLatin1(bar));
        if (b != nullptr) {
            collect(b->actions(), out);
        }
    }
    return out;
}

// The controls that have no rule, are not on the not-built list and not always available.
QStringList withoutRule(MainWindow& w) {
    // The result keeps the window's order, with the menu bar first and then the tool bars, so a
    // new menu item is listed before a new tool bar button.
    const QSet<QString> known = classified();
    QStringList missing;
    for (const QString& name : windowControls(w)) {
        if (!known.contains(name)) {
            // An unnamed control is listed as "(unnamed)", so it still makes the failure message
            // non-empty.
            missing.push_back(name.isEmpty() ? QStringLiteral("(unnamed)") : name);
        }
    }
    return missing;
}

// Rules name menus as well as actions, so a name without a matching action falls back to the
// menu's own menu action, whose visibility is what shows or hides the menu.
QAction* control(MainWindow& w, std::string_view name) {
    if (auto* a = w.findChild<QAction*>(qtName(name))) {
        return a;
    }
    auto* menu = w.findChild<QMenu*>(qtName(name));
    return menu != nullptr ? menu->menuAction() : nullptr;
}

} // namespace

class MainWindowStateTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir home_;
    test::ScriptedPrompts prompts_;
    std::unique_ptr<MainWindow> window_;

    Workspace& ws() { return window_->workspace(); }
    QAction* action(const char* name) { return window_->findChild<QAction*>(name); }
    // A tool bar lays its buttons out on its next turn of the event loop.
    QToolButton* button(const char* name) {
        // Events are processed before the lookup, so the button exists and reports the visibility
        // the table gave it.
        QCoreApplication::processEvents();
        auto* bar = window_->findChild<QToolBar*>(QStringLiteral("ToolBarPrincipal"));
        return bar->findChild<QToolButton*>(QString::fromLatin1(name));
    }
    bool menuShown(const char* name) {
        return window_->findChild<QMenu*>(name)->menuAction()->isVisible();
    }
    // The window's controls agree with the table for the workspace's state.
    void checkApplied() {
        // controlStates gives the wanted state of each component for the UI state derived from the
        // workspace; visibility is optional in a rule and is checked only when the rule sets it.
        for (const ControlState& s : controlStates(uiStateOf(ws()))) {
            QAction* a = control(*window_, s.component);
            QVERIFY2(a != nullptr, s.component.data());
            if (s.visible) {
                QVERIFY2(a->isVisible() == *s.visible, s.component.data());
            }
            // A hidden action also reports itself disabled.
            if (a->isVisible()) {
                QVERIFY2(a->isEnabled() == s.enabled, s.component.data());
            }
        }
    }

private slots:
    void init() {
        QVERIFY(home_.isValid());
        // Its result is not checked here: tests that need the shipped language table do not use
        // this fixture.
        prepareHomeFolder(HomeFolder{home_.path().toStdString()}, VELMORA_DATA_DIR);
        window_ =
            std::make_unique<MainWindow>(StartupOptions{home_.path().toStdString(), {}, &prompts_});
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        // Boxes raised while starting are dropped, so each test sees only the boxes its own
        // actions raise.
        prompts_.shown.clear();
    }
    void cleanup() {
        window_.reset();
        prompts_.shown.clear();
    }

    // Checks both directions: no control of the window lacks a rule, and every name the table
    // knows exists as an action or a menu.
    void everyControlHasARuleAndEveryRuleAControl() {
        const QStringList missing = withoutRule(*window_);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
        for (const QString& name : classified()) {
            const bool exists = window_->findChild<QAction*>(name) != nullptr ||
                                window_->findChild<QMenu*>(name) != nullptr;
            QVERIFY2(exists, qPrintable(name));
        }
        // Every named control of the window is looked at (all three tool bars are there).
        const QStringList all = windowControls(*window_);
        QVERIFY(all.contains(QStringLiteral("miInserirLinha")));
        QVERIFY(all.contains(QStringLiteral("TBTOFF")));
        QVERIFY(all.contains(QStringLiteral("TbDireita")));
    }

    void aControlAddedWithoutARuleIsFound() {
        auto* bar = window_->findChild<QToolBar*>(QStringLiteral("ToolBarPrincipal"));
        // One unnamed-rule action goes on the main tool bar and one in the miCLP menu; both must
        // be reported, the menu item first because the menu bar is walked before the tool bars.
        auto* extra = new QAction(bar);
        extra->setObjectName(QStringLiteral("TbNovoComando"));
        bar->addAction(extra);
        auto* item = new QAction(window_->findChild<QMenu*>(QStringLiteral("miCLP")));
        item->setObjectName(QStringLiteral("miNovoComando"));
        window_->findChild<QMenu*>(QStringLiteral("miCLP"))->addAction(item);
        QCOMPARE(withoutRule(*window_),
                 QStringList({QStringLiteral("miNovoComando"), QStringLiteral("TbNovoComando")}));
    }

    void theTableIsAppliedOnEveryPageAndAfterClose() {
        checkApplied(); // program start
        QCOMPARE(window_->windowTitle(), QStringLiteral("Velmora"));
        QVERIFY(!menuShown("miEdicao"));
        QVERIFY(!action("TbIHM")->isVisible());
        QVERIFY(!action("TBTOFF")->isEnabled());
        QVERIFY(action("TBTON")->isEnabled());     // no model needed
        QVERIFY(!action("TbSalvar")->isEnabled()); // not built yet

        // The name is set before the project opens so that opening has a project to show; with the
        // default kind the window opens on the ladder page.
        ws().project.record.name = "linha";
        window_->setProjectOpen(true);
        QCOMPARE(window_->currentPage(), MainWindow::LadderPage);
        checkApplied();
        QVERIFY(menuShown("miEdicao") && menuShown("miCLP"));
        QVERIFY(action("TBTOFF")->isEnabled());
        QVERIFY(!action("TBCUD")->isVisible()); // hidden on the form, whatever the model
        QVERIFY(action("TbInsereLogica")->isEnabled());
        // Each page is shown in turn and the table is checked on it, ending back on the ladder
        // page.
        for (const MainWindow::Page page : {MainWindow::InstructionListPage, MainWindow::HmiPage,
                                            MainWindow::StartPage, MainWindow::LadderPage}) {
            window_->showPage(page);
            checkApplied();
        }

        // Close: the data stays, the look is that of program start.
        ws().project.record.kind = "ML";
        window_->setProjectOpen(false);
        QCOMPARE(window_->currentPage(), MainWindow::StartPage);
        QCOMPARE(window_->windowTitle(), QStringLiteral("Velmora"));
        QCOMPARE(ws().project.record.name, std::string("linha"));
        checkApplied();
        // After closing, the state derived from the workspace gives the same control states as a
        // default UiState.
        QCOMPARE(controlStates(uiStateOf(ws())), controlStates(UiState{}));
        QVERIFY(!menuShown("miEdicao") && !menuShown("miExibir") && !menuShown("miFerramentas") &&
                !menuShown("miCLP"));
        QVERIFY(!action("TbIHM")->isVisible());
        QVERIFY(!action("TBTOFF")->isEnabled());
    }

    void notebookButtonsSwitchPagesAndTheTitleNamesTheProject() {
        ws().project.record.name = "linha";
        window_->setProjectOpen(true);
        QCOMPARE(window_->windowTitle(), QStringLiteral("Velmora - linha"));
        auto* page = window_->findChild<LadderPage*>(QStringLiteral("PaginaLadder"));
        // The cell text goes into logic 1 before it is opened, so the working copy holds it; later
        // it must survive a Delete typed on the HMI page.
        ws().ladder.program.logic(1).element(0, 0).set("CNA1001010#%I0.0");
        QVERIFY(ws().ladder.AbreLogica(1));
        ws().ladderEditor.cursor = {0, 0};
        page->Desenha();
        auto& input = window_->findChild<LadderInput*>(QStringLiteral("LadderInput"))->controller();
        // keyPreview tells whether the ladder input takes the window's key presses; it is on only
        // while the ladder page is shown.
        QVERIFY(input.keyPreview());
        QVERIFY(action("TbCompila")->isEnabled());

        QVERIFY(button("TbIHM")->isVisible());
        QTest::mouseClick(button("TbIHM"), Qt::LeftButton);
        QCOMPARE(window_->currentPage(), MainWindow::HmiPage);
        QCOMPARE(ws().session.page, NotebookPage::Hmi);
        QVERIFY(button("TbLadder")->isVisible());
        QVERIFY(action("miLadder")->isVisible());
        QVERIFY(!button("TbIHM")->isVisible());
        QVERIFY(!action("miIHM")->isVisible());
        QVERIFY(!button("TbListaInstrucao")->isVisible());
        QVERIFY(!action("TbCompila")->isEnabled());
        QCOMPARE(window_->windowTitle(), QStringLiteral("Velmora - linha"));

        // Keys typed on the HMI page do not reach the ladder editor.
        QVERIFY(!input.keyPreview());
        auto* tree = window_->findChild<QTreeWidget*>(QStringLiteral("treeviewIHM"));
        tree->setFocus();
        // Right would move the ladder cursor and Delete would clear the cell if the keys reached
        // the editor; the cursor stays at {0, 0} and the text is unchanged.
        QTest::keyClick(tree, Qt::Key_Right);
        QTest::keyClick(tree, Qt::Key_Delete);
        QCOMPARE(ws().ladderEditor.cursor, (ladder::CellPosition{0, 0}));
        QCOMPARE(ws().ladder.workingCopy.element(0, 0).text, std::string("CNA1001010#%I0.0"));
        QVERIFY(prompts_.shown.empty());

        QTest::mouseClick(button("TbLadder"), Qt::LeftButton);
        QCOMPARE(window_->currentPage(), MainWindow::LadderPage);
        QVERIFY(button("TbIHM")->isVisible());
        QVERIFY(action("miIHM")->isVisible());
        QVERIFY(!button("TbLadder")->isVisible());
        QVERIFY(!action("miLadder")->isVisible());
        QVERIFY(action("TbCompila")->isEnabled());
        // Back on the ladder page the drawing has the keys again.
        QVERIFY(input.keyPreview());
        QVERIFY(page->image()->hasFocus());
        QTest::keyClick(page->image(), Qt::Key_Right);
        // Right on the drawing moves the cursor's first coordinate from 0 to 1, showing the keys
        // reach the editor again.
        QCOMPARE(ws().ladderEditor.cursor, (ladder::CellPosition{1, 0}));
        QVERIFY(prompts_.shown.empty());
    }

    void menuItemsLeadToThePagesOfTheProjectsKind() {
        // With kind "ML" the project opens on the instruction list page, and the page buttons lead
        // between that page and the HMI page.
        ws().project.record.name = "lista";
        ws().project.record.kind = "ML";
        window_->setProjectOpen(true);
        QCOMPARE(window_->currentPage(), MainWindow::InstructionListPage);
        QCOMPARE(window_->windowTitle(), QStringLiteral("Velmora - lista"));

        action("miIHM")->trigger();
        QCOMPARE(window_->currentPage(), MainWindow::HmiPage);
        QVERIFY(action("TbListaInstrucao")->isVisible());
        QVERIFY(!action("TbLadder")->isVisible());
        QVERIFY(!action("miLadder")->isVisible());
        QVERIFY(!action("miIHM")->isVisible());
        action("TbListaInstrucao")->trigger();
        QCOMPARE(window_->currentPage(), MainWindow::InstructionListPage);
        QVERIFY(action("miIHM")->isVisible());

        // TbLadder (and miLadder, which forwards to it) opens the editing page of the kind.
        ws().project.record.kind = "LD";
        window_->showPage(MainWindow::HmiPage);
        action("miLadder")->trigger();
        QCOMPARE(window_->currentPage(), MainWindow::LadderPage);
        ws().project.record.kind = "ML";
        window_->showPage(MainWindow::HmiPage);
        action("TbLadder")->trigger();
        QCOMPARE(window_->currentPage(), MainWindow::InstructionListPage);
    }

    void f4SwitchesPagesOnlyWhileAProjectIsOpen() {
        // F4 does nothing with no project open; with one open it alternates between the
        // instruction list and the ladder page, starting from the ladder page that opening shows.
        QTest::keyClick(window_.get(), Qt::Key_F4);
        QCOMPARE(window_->currentPage(), MainWindow::StartPage);
        window_->setProjectOpen(true);
        QTest::keyClick(window_.get(), Qt::Key_F4);
        QCOMPARE(window_->currentPage(), MainWindow::InstructionListPage);
        QTest::keyClick(window_.get(), Qt::Key_F4);
        QCOMPARE(window_->currentPage(), MainWindow::LadderPage);
        window_->setProjectOpen(false);
        QTest::keyClick(window_.get(), Qt::Key_F4);
        QCOMPARE(window_->currentPage(), MainWindow::StartPage);
        QCOMPARE(window_->windowTitle(), QStringLiteral("Velmora"));
    }

    void aCommandLeavesTheControlsAsTheStateSays() {
        // Opening a project does not open a logic, so the row item stays off until a logic is
        // inserted.
        window_->setProjectOpen(true);
        QVERIFY(!ws().ladder.isOpen());
        QVERIFY(!action("miInserirLinha")->isEnabled());
        // Inserting a logic opens it: commit and the row items come, insert goes.
        action("TbInsereLogica")->trigger();
        QVERIFY(ws().ladder.isOpen());
        QVERIFY(action("TbCompila")->isEnabled());
        QVERIFY(!action("TbInsereLogica")->isEnabled());
        QVERIFY(action("miInserirLinha")->isEnabled());
        // A state changed behind the window's back shows after the next command.
        ws().session.projectOpen = false;
        action("miExibeSimbolo")->trigger();
        QVERIFY(!menuShown("miEdicao"));
        checkApplied();
    }
};

QTEST_MAIN(MainWindowStateTest)
#include "main_window_state_test.moc"

// The main window's state: the notebook pages, the control table applied to the menus and
// tool bars, and the title. Every rule lives in the core table; this only applies it.
#include "core/session/control_states.h"
#include "gui/adapters/qt_text.h"
#include "gui/app/main_window.h"
#include "gui/hmi/hmi_page.h"
#include "gui/ladder/ladder_page.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QToolBar>

namespace velmora::gui {

namespace {

QString qtName(std::string_view name) {
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// The actions of a menu bar or menu, with those of its sub-menus.
void collectActions(const QList<QAction*>& actions, QList<QAction*>& out) {
    for (QAction* a : actions) {
        if (a->isSeparator()) {
            continue;
        }
        out.push_back(a);
        if (a->menu() != nullptr) {
            collectActions(a->menu()->actions(), out);
        }
    }
}

} // namespace

void MainWindow::wirePages() {
    auto on = [this](const char* name, auto handler) {
        if (QAction* a = findChild<QAction*>(QString::fromLatin1(name))) {
            connect(a, &QAction::triggered, this, handler);
        }
    };
    on("TbLadder", [this] { showPage(static_cast<Page>(editingPageOf(ws_.project.record.kind))); });
    on("miLadder", [this] {
        if (QAction* button = findChild<QAction*>(QStringLiteral("TbLadder"))) {
            button->trigger();
        }
    });
    on("TbListaInstrucao", [this] { showPage(InstructionListPage); });
    on("TbIHM", [this] { showPage(HmiPage); });
    on("miIHM", [this] { showPage(HmiPage); });
    if (hmiPage_ != nullptr) {
        hmiPage_->wire(this, findChild<QMenu*>(QStringLiteral("PopupMenu1")));
        connect(hmiPage_, &gui::HmiPage::controlsChanged, this, &MainWindow::refreshControls);
        hmiPageChanged = [this] { return hmiPage_->pageChanged(); };
    }
    // A logic opens and closes through the layout pass.
    if (ladderPage_ != nullptr) {
        connect(ladderPage_, &gui::LadderPage::layoutDone, this, &MainWindow::refreshControls);
    }
}

void MainWindow::wireControls() {
    const std::vector<ControlState> states = controlStates(uiStateOf(ws_));
    controls_.clear();
    controls_.reserve(states.size());
    for (const ControlState& s : states) {
        const QString name = qtName(s.component);
        QAction* a = findChild<QAction*>(name);
        if (a == nullptr) {
            if (auto* menu = findChild<QMenu*>(name)) {
                a = menu->menuAction();
            }
        }
        controls_.push_back(a);
    }
    // Every command of the menus and tool bars leaves the controls as the state says.
    QList<QAction*> commands;
    collectActions(menuBar()->actions(), commands);
    for (QToolBar* bar : findChildren<QToolBar*>()) {
        collectActions(bar->actions(), commands);
    }
    for (QAction* a : commands) {
        if (a->menu() == nullptr) {
            connect(a, &QAction::triggered, this, &MainWindow::refreshControls);
        }
    }
}

void MainWindow::refreshControls() {
    const UiState state = uiStateOf(ws_);
    const std::vector<ControlState> states = controlStates(state);
    // The table is fixed, so its order is the order the actions were looked up in.
    if (states.size() == controls_.size()) {
        for (std::size_t i = 0; i < states.size(); ++i) {
            QAction* a = controls_[i];
            if (a == nullptr) {
                continue;
            }
            if (states[i].visible) {
                a->setVisible(*states[i].visible);
            }
            a->setEnabled(states[i].enabled);
        }
    }
    setWindowTitle(toQt(velmora::windowTitle(state, ws_.project.record.name)));
    showLinkStatus();
    emit refreshed();
}

void MainWindow::showPage(Page page) {
    if (page == HmiPage && ws_.monitoring) {
        return; // the panel page waits until monitoring stops
    }
    ws_.session.page = static_cast<NotebookPage>(page);
    notebook_->setCurrentIndex(page);
    if (page == LadderPage && ladderPage_ != nullptr) {
        if (ws_.ladder.isOpen()) {
            ladderPage_->DesenhaCursor(ws_.ladderEditor.cursor, ws_.ladderEditor.cursor);
        }
        // The drawing takes the keys, unless an operand is being typed.
        auto* editValor = ladderPage_->findChild<QLineEdit*>(QStringLiteral("EditValor"));
        if (editValor != nullptr && editValor->isVisible()) {
            editValor->setFocus();
        } else {
            ladderPage_->image()->setFocus();
        }
    }
    if (page == HmiPage && hmiPage_ != nullptr) {
        hmiPage_->entered();
    }
    refreshControls();
}

MainWindow::Page MainWindow::currentPage() const {
    return static_cast<Page>(ws_.session.page);
}

void MainWindow::setProjectOpen(bool open) {
    ws_.session.projectOpen = open;
    // The steps of another project's edits cannot be undone here.
    ws_.history.clear();
    ws_.search.clear(); // a search of another project does not go on here
    showPage(open ? static_cast<Page>(editingPageOf(ws_.project.record.kind)) : StartPage);
}

} // namespace velmora::gui

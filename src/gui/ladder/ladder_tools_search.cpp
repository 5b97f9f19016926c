// The operand search and replace commands of the main window and the cross-reference window.
// The search opens the logic found on the ladder page with the editing cursor on the cell; the
// replace runs as one step of the edit history (its own); the cross reference follows every
// command while it is shown.
#include "core/compiler/validation.h"
#include "core/ladder/model/catalogue.h"
#include "core/ladder/model/cell.h"
#include "core/session/operand_search_commands.h"
#include "gui/adapters/qt_text.h"
#include "gui/app/main_window.h"
#include "gui/hmi/hmi_page.h"
#include "gui/ladder/frm_referencia_cruzada.h"
#include "gui/ladder/frm_substitui_endereco.h"
#include "gui/ladder/ladder_page.h"
#include "gui/ladder/ladder_tools.h"

#include <QAction>
#include <QKeySequence>
#include <QTimer>

namespace velmora::gui {

namespace {

using namespace velmora::ladder;

// Looks an action up by objectName among the window's descendants and returns null when none
// matches. findChild copies the name into a QString at once.
QAction* findAction(QObject& window, const char* name) {
    return window.findChild<QAction*>(QString::fromLatin1(name));
}

} // namespace

// When a logic is open, the ladder page is brought forward before the update is applied. The
// editing cursor is then drawn on the page, with the same cell passed as both arguments. Without
// an open logic or a page, only the update is applied.
void LadderTools::followSearch(const ViewUpdate& update) {
    Workspace& ws = workspace();
    if (ws.ladder.isOpen() && window_.currentPage() != MainWindow::LadderPage) {
        window_.showPage(MainWindow::LadderPage);
    }
    follow(update);
    if (page_ != nullptr && ws.ladder.isOpen()) {
        page_->DesenhaCursor(ws.ladderEditor.cursor, ws.ladderEditor.cursor);
    }
}

// The window is built on first use and kept in crossReference_, which is tested with isNull. A
// window that has been deleted is therefore built again on the next call. Qt::Window makes it a
// separate top-level window although it has the main window as parent. goTo is set only when the
// window is built, and every call re-shows it with the new filter.
TFrmReferenciaCruzada* LadderTools::showCrossReference(const QString& filter) {
    Workspace& ws = workspace();
    if (crossReference_.isNull()) {
        crossReference_ = new TFrmReferenciaCruzada(ws, &window_);
        crossReference_->setWindowFlag(Qt::Window);
        crossReference_->goTo = [this, &ws](const OperandUse& use) {
            // A use on a panel page opens that page, and a use in the symbol table selects that
            // table row. A use in the ladder opens the cell through showCell.
            if (use.place == OperandUse::Place::Hmi) {
                showPanelPage(use.page);
                return;
            }
            if (use.place == OperandUse::Place::Symbols) {
                window_.showSymbolTable(use.index - 1); // the table's rows counted from 1
                return;
            }
            // Cells of the edited program only; the other slots are listed, not opened.
            if (use.place != OperandUse::Place::Ladder || use.slot != ws.ladder.program.slot) {
                return;
            }
            // A validator is built from the current language and prompts at the moment the use is
            // chosen.
            const auto validate = compiler::logicValidator(ws.language, window_.prompts());
            bool shown = false;
            const ViewUpdate update = showCell(
                ws, validate, CellPlace{use.logic, storageColumn(use.column), use.row}, shown);
            followSearch(update);
        };
    }
    crossReference_->showFor(filter);
    return crossReference_;
}

// Searches every list and group of the panel project for the page with this ID, starting each
// group at index 1. Entry 0 is never matched. The first match is kept. Without a match or without
// a panel page, nothing changes.
void LadderTools::showPanelPage(int pageId) {
    hmi::tpagina* found = nullptr;
    for (const auto& list : workspace().project.hmi.lists) {
        for (const auto& group : list) {
            for (std::size_t i = 1; i < group->pages.size() && found == nullptr; ++i) {
                if (group->pages[i]->ID_PAGINA == pageId) {
                    found = group->pages[i].get();
                }
            }
        }
    }
    gui::HmiPage* panel = window_.hmiPage();
    if (found == nullptr || panel == nullptr) {
        return;
    }
    window_.showPage(MainWindow::HmiPage);
    // The editor shows the page inside the panel page's own run, which supplies the editor and its
    // environment.
    panel->run(
        [found](hmi::HmiEditor& editor, hmi::HmiEnv& env) { return editor.showPage(env, found); });
}

void LadderTools::wireSearch() {
    Workspace& ws = workspace();
    auto on = [this](const char* name, auto handler) {
        if (QAction* a = findAction(window_, name)) {
            connect(a, &QAction::triggered, this, handler);
        }
    };
    // Each command builds its validator when it runs, so it follows the language in force at that
    // moment.
    auto validator = [this, &ws] {
        return compiler::logicValidator(ws.language, window_.prompts());
    };

    // Every search ends the operand entry first, so Escape reaches the entry before the cursor
    // moves to the cell found.
    on("miBuscaOperando", [this, &ws, validator] {
        endOperandEntry();
        followSearch(searchOperand(ws, window_.prompts(), validator()));
    });
    on("miProximaBuscaOperando", [this, &ws, validator] {
        endOperandEntry();
        followSearch(nextOperandSearch(ws, window_.prompts(), validator()));
    });
    on("miBuscaOperandoPorSimbolo", [this, &ws, validator] {
        endOperandEntry();
        followSearch(searchOperandBySymbol(ws, window_.prompts(), validator()));
    });
    on("miSubstituirOperando", [this, &ws] {
        if (ws.ladder.isOpen()) {
            // Refused before the dialog: the open logic's edits are kept.
            follow(replaceOperandCommand(ws, window_.prompts(), ReplaceRequest{}));
            return;
        }
        // The dialog is given the operand limits and the program. An empty result means it was
        // cancelled, and then nothing is replaced.
        const auto request = askReplace(ws.language, window_.prompts(), ws.operands.limits,
                                        ws.ladder.program, &window_);
        if (request) {
            follow(replaceOperandCommand(ws, window_.prompts(), *request));
        }
    });
    on("miReferenciaCruzada", [this] { showCrossReference(QString()); });
    // From the ladder's context menus: the operand of the element the menu was opened on.
    for (int n = 1; n <= 7; ++n) {
        // The context-menu actions miReferenciaCruzada1 to miReferenciaCruzada7 all share the same
        // handler. The temporary name is only needed during the lookup.
        const std::string name = "miReferenciaCruzada" + std::to_string(n);
        on(name.c_str(), [this, &ws] {
            // The element under the editor's last cell decides the filter.
            const TLogica& logic = ws.ladder.workingCopy;
            const CellPosition at = ws.ladderEditor.last;
            QString operand;
            if (const auto origin = elementAt(logic, at.column, at.row)) {
                const std::string& text = logic.element(origin->column, origin->row).text;
                // The element's operand fields are scanned in order, with field numbers counted
                // from 1. The first operand field longer than one character that starts with '%'
                // becomes the filter. When none qualifies, the empty filter is passed, as with the
                // menu command.
                for (std::size_t k = 0; k < origin->kind->fieldSpecs.size(); ++k) {
                    if (!isOperandRole(origin->kind->fieldSpecs[k].role)) {
                        continue;
                    }
                    const auto field = cellField(text, static_cast<int>(k) + 1);
                    if (field && field->size() > 1 && field->front() == '%') {
                        operand = toQt(*field);
                        break;
                    }
                }
            }
            showCrossReference(operand);
        });
    }

    // The cross reference reads the project again after every command, once.
    connect(&window_, &MainWindow::refreshed, this, [this] {
        // Nothing is scheduled while the window is absent or hidden, or while a recompute is
        // already queued.
        if (crossReference_.isNull() || !crossReference_->isVisible() || crossReferenceDue_) {
            return;
        }
        // singleShot with delay 0 runs after control returns to the event loop. Several refreshes
        // in one pass of the loop therefore cause a single recompute.
        crossReferenceDue_ = true;
        QTimer::singleShot(0, this, [this] {
            crossReferenceDue_ = false;
            // The window is checked again because it may have been closed or deleted before the
            // timer fired.
            if (!crossReference_.isNull() && crossReference_->isVisible()) {
                crossReference_->recompute();
            }
        });
    });

    auto keys = [this](const char* name, const QKeySequence& sequence) {
        if (QAction* a = findAction(window_, name)) {
            a->setShortcut(sequence);
        }
    };
    // Each action gets a single shortcut.
    keys("miBuscaOperando", QKeySequence(Qt::CTRL | Qt::Key_F));
    keys("miProximaBuscaOperando", QKeySequence(Qt::Key_F3));
    keys("miSubstituirOperando", QKeySequence(Qt::CTRL | Qt::Key_H));
}

} // namespace velmora::gui

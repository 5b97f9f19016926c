/*
 * Connects Qt input in the main window to the ladder editor's InputController. An application-wide
 * event filter passes mouse events on the ladder image, key presses in the EditValor entry field
 * and other key presses in the main window to the controller. Each controller call runs through
 * recorded, which runs it through the workspace history, and its InputResult goes to apply, which
 * marks the project modified, redraws the cursor, shows or hides the entry field, switches pages
 * and opens popup menus. Popup menu actions are wired once in the constructor; the force popup is
 * filled from the cell under the pointer just before it opens.
 */
#include "gui/ladder/ladder_input.h"
#include "gui/ladder/frm_bloco_pid.h"

#include "core/comm/force_popup.h"
#include "core/comm/forcing.h"
#include "core/comm/timer_window.h"
#include "core/compiler/validation.h"
#include "core/ladder/editing/logic_commands.h"
#include "core/ladder/input/editor_binding.h"
#include "core/session/control_states.h"
#include "core/session/ladder_context.h"
#include "gui/adapters/qt_text.h"
#include "gui/app/main_window.h"
#include "gui/ladder/ladder_page.h"
#include "gui/ladder/ladder_tools.h"
#include "gui/ladder/ladder_tools_images.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>

#include <array>

namespace velmora::gui {

// Every controller call runs through the workspace history together with the ladder and editor
// state, and returns whatever the command returns.
template <class Command> decltype(auto) LadderInput::recorded(Command&& command) {
    Workspace& ws = window_.workspace();
    return ws.history.run(ws.ladder, ws.ladderEditor, std::forward<Command>(command));
}

namespace {

using namespace velmora::ladder;

// Object names of the ladder popup menus whose items are wired to the controller; triggering any
// item hides all of them.
const char* const kPopups[] = {"PopupEntradas", "PopupSaidas", "PopupMenuTemp", "PopupCont",
                               "PopupOpMat",    "PopupComp",   "PopupAvancadas"};

// Widgets that take typed text themselves; windowKey leaves their keys to them, except F4.
bool isTextEditor(QObject* o) {
    return qobject_cast<QLineEdit*>(o) != nullptr || qobject_cast<QPlainTextEdit*>(o) != nullptr ||
           o->inherits("QTextEdit") || o->inherits("QAbstractSpinBox");
}

// Keys the controller knows by name; any other key gives nothing and reaches keyDown as
// Key::Other.
std::optional<Key> keyOf(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Left:
        return Key::Left;
    case Qt::Key_Up:
        return Key::Up;
    case Qt::Key_Right:
        return Key::Right;
    case Qt::Key_Down:
        return Key::Down;
    case Qt::Key_Delete:
        return Key::Delete;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Key::Enter;
    case Qt::Key_Escape:
        return Key::Escape;
    case Qt::Key_F4:
        return Key::F4;
    case Qt::Key_F5:
        return Key::F5;
    case Qt::Key_F6:
        return Key::F6;
    case Qt::Key_F7:
        return Key::F7;
    case Qt::Key_F8:
        return Key::F8;
    case Qt::Key_F9:
        return Key::F9;
    case Qt::Key_F10:
        return Key::F10;
    case Qt::Key_F11:
        return Key::F11;
    default:
        return std::nullopt;
    }
}

// The validation that stands for a mask: the fixed prefix, then the body.
QValidator* validatorFor(const EntryMask& mask, QObject* parent) {
    // An unmasked or prompt-only mask gets no validator, so any text is accepted.
    if (mask.unmasked() || mask.promptOnly) {
        return nullptr;
    }
    // Digits and spaces, or any character, up to length times; for prefix "T", digits and length 3
    // the pattern is ^T[0-9 ]{0,3}$. A length of 0 allows any count, and escape makes the prefix's
    // characters literal.
    QString body =
        mask.body == EntryMask::Body::Digits ? QStringLiteral("[0-9 ]") : QStringLiteral(".");
    body += mask.length > 0 ? QStringLiteral("{0,%1}").arg(mask.length) : QStringLiteral("*");
    const QString pattern =
        QStringLiteral("^") + QRegularExpression::escape(toQt(mask.prefix)) + body + "$";
    return new QRegularExpressionValidator(QRegularExpression(pattern), parent);
}

} // namespace

// Forwards questions and input boxes to the main window's prompts.
Prompts::Answer LadderInput::WindowPrompts::ask(Kind kind, const std::string& text,
                                                Buttons buttons) {
    return window_.prompts().ask(kind, text, buttons);
}

std::optional<std::string> LadderInput::WindowPrompts::input(const std::string& caption,
                                                             const std::string& prompt,
                                                             const std::string& defaultValue) {
    return window_.prompts().input(caption, prompt, defaultValue);
}

LadderInput::LadderInput(MainWindow& window) : QObject(&window), window_(window), prompts_(window) {
    setObjectName(QStringLiteral("LadderInput"));
    // The page may be missing; then there are no image events and no entry field, and every later
    // use of page_ is guarded.
    page_ = window.findChild<LadderPage*>(QStringLiteral("PaginaLadder"));
    Workspace& ws = window.workspace();
    InputEnvironment env{ws.ladder,
                         ws.ladderEditor.cursor,
                         ws.ladderEditor.last,
                         ws.ladderEditor.tool,
                         ws.ladderEditor.placing,
                         ws.project.symbols,
                         ws.operands,
                         prompts_,
                         ws.language,
                         compiler::logicValidator(ws.language, prompts_)};
    controller_ = std::make_unique<InputController>(std::move(env), hooks());
    if (page_ != nullptr) {
        ImageLadder* image = page_->image();
        image_ = image;
        // Mouse tracking makes MouseMove arrive without a button held, which drives the status
        // text and the pointer shape.
        image->setMouseTracking(true);
        image->setFocusPolicy(Qt::StrongFocus);
        editValor_ = new QLineEdit(image);
        // editValorAlive_ is what the rest of the code tests before it touches editValor_.
        editValorAlive_ = editValor_;
        editValor_->setObjectName(QStringLiteral("EditValor"));
        editValor_->hide();
        // After each layout of the page the controller gets the new geometry, and a visible entry
        // field is raised back above the redrawn image.
        connect(page_, &LadderPage::layoutDone, this, [this] {
            controller_->setGeometry(page_->state().geometry);
            if (editValorAlive_ != nullptr && editValor_->isVisible()) {
                editValor_->raise();
            }
        });
        // Gives the controller a geometry before the first layoutDone arrives.
        controller_->setGeometry(page_->state().geometry);
    }
    wireMenus();
    wireForceMenu();
    // The filter sees events of every object in the application, not only this window; the
    // destructor removes it.
    qApp->installEventFilter(this);
}

LadderInput::~LadderInput() {
    qApp->removeEventFilter(this);
}

EditorContext LadderInput::context() {
    return ladderEditorContext(window_.workspace(), prompts_);
}

InputHooks LadderInput::hooks() {
    BindingView view;
    // LadderTools is looked up on every call; nothing happens when it is absent.
    view.toolReleased = [this] {
        if (auto* tools = window_.findChild<LadderTools*>(QStringLiteral("LadderTools"))) {
            tools->toolReleased();
        }
    };
    view.areaMarked = [this](const MarkedArea& area) {
        if (page_ != nullptr) {
            // The marked area's four edges are passed on as two corner points.
            page_->DesenhaArea({{area.left, area.top}, {area.right, area.bottom}});
        }
    };
    InputHooks h = bindEditor([this] { return context(); }, std::move(view));
    h.ladderPageShown = [this] { return window_.workspace().session.page == NotebookPage::Ladder; };
    // The PID dialog on the block's first cell; its number is checked against the program and
    // the other PID blocks of the open logic.
    h.pidDialog = [this](const std::string& cell, CellPosition at) -> std::optional<std::string> {
        Workspace& ws = window_.workspace();
        auto* dialog = window_.findChild<TFrmBlocoPID*>(QStringLiteral("TFrmBlocoPID"));
        if (dialog == nullptr) {
            dialog = new TFrmBlocoPID(ws.language, prompts_, &window_);
        }
        const EntryContext where{ws.operands, ws.ladder.program, ws.ladder.openLogic(), at.column,
                                 at.row};
        // Only the first character of the system locale's decimal point is used; anything other
        // than ',' is passed on as '.'.
        const QChar point = QLocale::system().decimalPoint().at(0);
        return dialog->edita(cell, where, comm::outrosPid(ws.ladder.workingCopy, at),
                             point == QLatin1Char(',') ? ',' : '.');
    };
    // A double click while monitoring stops it at once, before the logic opens.
    h.monitoringRunning = [this] { return window_.workspace().monitor.running(); };
    h.stopMonitoring = [this] { window_.workspace().monitor.paraJa(); };
    h.timersChanged = [this](const std::string& before, const std::string& after) {
        project::Project& p = window_.workspace().project;
        comm::AcompanhaTemporizador(p.timers, p.counters, before, after);
    };
    // A click that changes nothing still moves the cursor highlight from where it was.
    h.click = [this, click = std::move(h.click)](CellPosition cell) {
        EditorState& state = window_.workspace().ladderEditor;
        // The highlighted cell is saved before the click, which can move state.cursor.
        const CellPosition highlighted = state.last;
        const PlaceOutcome out = click(cell);
        // When the click changed nothing and needs no layout, the highlight is moved here from the
        // old cell to the new cursor, and last is kept equal to the cursor.
        if (!out.changed && !out.layout && page_ != nullptr) {
            page_->DesenhaCursor(highlighted, state.cursor);
            state.last = state.cursor;
        }
        return out;
    };
    return h;
}

void LadderInput::wireMenus() {
    // Popups missing from the window are skipped.
    for (const char* name : kPopups) {
        auto* menu = window_.findChild<QMenu*>(QString::fromLatin1(name));
        if (menu == nullptr) {
            continue;
        }
        // Collects the menu's own actions, child actions that are not in that list, and the
        // actions of its submenus.
        QList<QAction*> actions = menu->actions();
        for (QAction* a : menu->findChildren<QAction*>()) {
            if (!actions.contains(a)) {
                actions.push_back(a);
            }
        }
        for (QMenu* sub : menu->findChildren<QMenu*>()) {
            actions += sub->actions();
        }
        for (QAction* a : actions) {
            // The controller identifies items by object name, so separators and unnamed actions
            // are left out.
            if (a->isSeparator() || a->objectName().isEmpty()) {
                continue;
            }
            // Enabled here once; openMenu later controls which items are visible.
            a->setEnabled(true);
            // The cross reference of the operand is the ladder tools' own item.
            if (a->menu() != nullptr ||
                a->objectName().startsWith(QLatin1String("miReferenciaCruzada"))) {
                continue;
            }
            // On trigger, every ladder popup is closed first; the controller then handles the item
            // by its object name, and the result is recorded and applied.
            connect(a, &QAction::triggered, this, [this, a] {
                for (const char* popup : kPopups) {
                    if (auto* m = window_.findChild<QMenu*>(QString::fromLatin1(popup))) {
                        m->hide();
                    }
                }
                apply(
                    recorded([&] { return controller_->menuItem(a->objectName().toStdString()); }));
            });
        }
    }
}

void LadderInput::wireForceMenu() {
    auto* menu = window_.findChild<QMenu*>(QStringLiteral("PopupForce"));
    if (menu == nullptr) {
        return;
    }
    for (QAction* a : menu->actions()) {
        const std::string name = a->objectName().toStdString();
        // A negative number marks an item that acts on no operand; it is left unwired.
        const int k = comm::operandoDoItemForce(name);
        if (k < 0) {
            continue;
        }
        a->setText(toQt(comm::legendaItemForce(name)));
        // Items start disabled; prepareForceMenu enables them for the cell under the pointer each
        // time the menu opens.
        a->setEnabled(false);
        connect(a, &QAction::triggered, this, [this, k, force = comm::itemForca(name)] {
            // The operands are read from forceCell_ when the item is triggered; an index past the
            // end of the list does nothing.
            const std::vector<std::string> operands = comm::OperandosDoForce(forceCell_);
            if (static_cast<std::size_t>(k) >= operands.size()) {
                return;
            }
            Workspace& ws = window_.workspace();
            const std::string& operand = operands[static_cast<std::size_t>(k)];
            if (force) {
                comm::ForcaOperandoClick(ws, prompts_, operand);
            } else {
                comm::RetiraForceClick(ws, prompts_, operand);
            }
        });
    }
}

bool LadderInput::prepareForceMenu() {
    auto* menu = window_.findChild<QMenu*>(QStringLiteral("PopupForce"));
    const PointerHit& at = controller_->pointer();
    Workspace& ws = window_.workspace();
    // Refuses without the menu, without a cell under the pointer, or when the pointer's logic is
    // outside 1 to the program's count.
    if (menu == nullptr || !at.cell || at.logic < 1 || at.logic > ws.ladder.program.count()) {
        return false;
    }
    // Kept for the item handlers, which read their operands from it.
    forceCell_ =
        comm::celulaDoForce(ws.ladder.program.logic(at.logic), at.cell->column, at.cell->row);
    const comm::ItensForce items =
        comm::EstadoPopupForce(forceCell_, ws.operands.map,
                               [&ws](std::string_view op) { return ws.forcing.EstaForcado(op); });
    // When EstadoPopupForce reports that the menu should not open, openMenu opens nothing.
    if (!items.abre) {
        return false;
    }
    for (QAction* a : menu->actions()) {
        const std::string name = a->objectName().toStdString();
        const int k = comm::operandoDoItemForce(name);
        if (k >= 0) {
            const auto i = static_cast<std::size_t>(k);
            // A force item is enabled from forcar and a remove item from excluir, both at the
            // item's operand index.
            a->setEnabled(comm::itemForca(name) ? items.forcar[i] : items.excluir[i]);
        }
    }
    return true;
}

void LadderInput::openMenu(const MenuRequest& request, QPoint globalAt) {
    auto* menu = window_.findChild<QMenu*>(toQt(request.menu));
    if (menu == nullptr) {
        return;
    }
    // The force popup opens only when prepareForceMenu has filled it.
    if (request.menu == "PopupForce" && !prepareForceMenu()) {
        return;
    }
    QList<QAction*> actions = menu->actions();
    for (QMenu* sub : menu->findChildren<QMenu*>()) {
        actions += sub->actions();
    }
    for (QAction* a : actions) {
        if (a->isSeparator() || a->objectName().isEmpty()) {
            continue;
        }
        const std::string name = a->objectName().toStdString();
        // Items are hidden when named in request.hidden and shown otherwise, so each opening
        // resets visibility; a checkable item is checked only when its name equals
        // request.checked.
        a->setVisible(std::find(request.hidden.begin(), request.hidden.end(), name) ==
                      request.hidden.end());
        if (a->isCheckable()) {
            a->setChecked(name == request.checked);
        }
    }
    menu->popup(globalAt);
}

void LadderInput::apply(const InputResult& result, QPoint menuAt) {
    Workspace& ws = window_.workspace();
    const ViewUpdate& v = result.view;
    if (v.modified) {
        // Only sets the modified flag; nothing here clears it.
        ws.project.record.modified = true;
    }
    if (page_ != nullptr) {
        if (result.hideMemo) {
            // When the close button is visible it is clicked so that its own handler runs;
            // otherwise the memo is simply hidden.
            if (auto* fechar = page_->findChild<QToolButton*>(QStringLiteral("ImageFecharCom"));
                fechar != nullptr && fechar->isVisible()) {
                fechar->click();
            } else if (auto* memo =
                           page_->findChild<QPlainTextEdit*>(QStringLiteral("MemoComentario"))) {
                memo->hide();
            }
        }
        page_->follow(v);
        // The cursor is drawn with the same cell as old and new position, and last is kept equal
        // to the cursor.
        if ((result.drawCursor || v.redrawOpenLogic || v.layout) && ws.ladder.isOpen()) {
            page_->DesenhaCursor(ws.ladderEditor.cursor, ws.ladderEditor.cursor);
            ws.ladderEditor.last = ws.ladderEditor.cursor;
        }
        if (result.focusScrollBar && page_->scrollBar()->isVisible()) {
            page_->scrollBar()->setFocus();
        }
    }
    if (result.showMonitor) {
        window_.showCommunicationWindow();
    }
    if (result.togglePage) {
        window_.showPage(static_cast<MainWindow::Page>(pageAfterF4(uiStateOf(ws))));
    }
    // Also syncs while the field is hidden, so an entry that has just opened gets its field shown.
    if (editValorAlive_ != nullptr &&
        (result.entryChanged || result.entryRefused || !editValor_->isVisible())) {
        syncEntry(result.entryRefused);
    }
    // What an edit or a mark changed (undo, the area commands) shows in the controls.
    window_.refreshControls();
    if (result.menu && page_ != nullptr) {
        QPoint at = menuAt;
        // A menu at the cursor, or one without a mouse position, opens below the cursor cell's
        // bottom-left corner mapped to screen coordinates.
        if (result.menu->atCursor || at.isNull()) {
            const auto& g = page_->state().geometry;
            const Rect cell = g.cellRect(ws.ladderEditor.cursor.column, ws.ladderEditor.cursor.row,
                                         ws.ladder.workingCopy.topY);
            at = page_->image()->mapToGlobal(QPoint(cell.left, cell.bottom));
        }
        openMenu(*result.menu, at);
    }
}

void LadderInput::syncEntry(bool refused) {
    if (editValorAlive_ == nullptr) {
        return;
    }
    const EntryView& e = controller_->entry();
    // When the entry closes, the field is hidden, the scroll bar enabled again and focus returned
    // to the image, once, while the field was still visible.
    if (!e.visible) {
        if (editValor_->isVisible()) {
            editValor_->hide();
            if (page_ != nullptr) {
                page_->scrollBar()->setEnabled(true);
                page_->image()->setFocus();
            }
        }
        return;
    }
    if (refused) {
        // The refused value stays for correction, selected.
        editValor_->setFocus();
        editValor_->selectAll();
        return;
    }
    const QString prefix = e.mask.promptOnly ? QString() : toQt(e.mask.prefix);
    const QString text = prefix + toQt(e.text);
    // The old validator is detached and deleted, the text is set, and only then is the new mask's
    // validator attached; validators from validatorFor are owned by the field.
    QValidator* old = const_cast<QValidator*>(editValor_->validator());
    editValor_->setValidator(nullptr);
    delete old;
    editValor_->setText(text);
    editValor_->setValidator(validatorFor(e.mask, editValor_));
    editValor_->setGeometry(e.rect.left, e.rect.top, e.rect.width(), e.rect.height());
    // With a prefix, only the text after it is selected; prefix "T" in "T12" selects 2 characters
    // from position 1.
    if (!prefix.isEmpty()) {
        editValor_->setSelection(static_cast<int>(prefix.size()),
                                 static_cast<int>(text.size() - prefix.size()));
    } else if (e.selectAll && !text.isEmpty()) {
        editValor_->selectAll();
    } else {
        editValor_->setCursorPosition(static_cast<int>(text.size()));
    }
    editValor_->show();
    editValor_->raise();
    editValor_->setFocus();
    if (page_ != nullptr) {
        // The scroll bar stays disabled while the entry is open.
        page_->scrollBar()->setEnabled(false);
    }
}

bool LadderInput::entryKey(QKeyEvent* key) {
    // Enter sends the field's text to the controller and Escape cancels the entry; any other key
    // is left to the field.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        apply(recorded([&] { return controller_->entryEnter(fromQt(editValor_->text())); }));
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        apply(recorded([&] { return controller_->entryEscape(); }));
        return true;
    }
    return false;
}

// Called only for the four mouse event types, so treating the event as a QMouseEvent holds.
bool LadderInput::imageEvent(QEvent* event) {
    const auto& g = page_->state().geometry;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint p = mouse->position().toPoint();
    switch (event->type()) {
    case QEvent::MouseMove: {
        controller_->mouseMove(g, p.x(), p.y());
        if (auto* panel = window_.findChild<QLabel*>(QStringLiteral("StatusBarPrincipalPanel3"))) {
            const std::string status = controller_->pointerStatus();
            // An empty status leaves the panel's text unchanged.
            if (!status.empty()) {
                panel->setText(toQt(status));
            }
        }
        switch (controller_->pointerShape()) {
        case PointerShape::Hand:
            page_->image()->setCursor(Qt::PointingHandCursor);
            break;
        case PointerShape::Tool:
            page_->image()->setCursor(ladderToolCursor(window_.workspace().ladderEditor.tool));
            break;
        case PointerShape::Arrow:
            page_->image()->setCursor(Qt::ArrowCursor);
            break;
        }
        // Moves are not consumed, so the image still receives them.
        return false;
    }
    case QEvent::MouseButtonPress: {
        // Any button other than right or left is passed as the middle button.
        const MouseButton button = mouse->button() == Qt::RightButton  ? MouseButton::Right
                                   : mouse->button() == Qt::LeftButton ? MouseButton::Left
                                                                       : MouseButton::Middle;
        auto* memo = page_->findChild<QPlainTextEdit*>(QStringLiteral("MemoComentario"));
        // Tells the controller whether the comment memo is open at the moment of the press.
        const bool memoVisible = memo != nullptr && memo->isVisible();
        const QPoint global = mouse->globalPosition().toPoint();
        apply(
            recorded([&] { return controller_->mouseDown(g, button, p.x(), p.y(), memoVisible); }),
            global);
        return true;
    }
    case QEvent::MouseButtonRelease:
        apply(recorded([&] { return controller_->mouseUp(g, p.x(), p.y()); }));
        return true;
    case QEvent::MouseButtonDblClick:
        apply(recorded([&] { return controller_->doubleClick(g, p.x(), p.y()); }));
        return true;
    default:
        return false;
    }
}

bool LadderInput::windowKey(QObject* watched, QKeyEvent* key) {
    // Application shortcuts (Ctrl and Alt combinations) stay with the window.
    if ((key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0) {
        return false;
    }
    auto* w = qobject_cast<QWidget*>(watched);
    // Keys of other top-level windows and of the entry field are not handled here.
    if (w == nullptr || w->window() != &window_ || w == editValorAlive_.data()) {
        return false;
    }
    // A key passed on to the parents passes every filter again: act on it once.
    if (!lastKeyWidget_.isNull() && w != lastKeyWidget_ && w->isAncestorOf(lastKeyWidget_) &&
        key->timestamp() == lastKeyTime_ && key->key() == lastKeyCode_) {
        return false;
    }
    lastKeyWidget_ = w;
    lastKeyTime_ = key->timestamp();
    lastKeyCode_ = key->key();
    const auto k = keyOf(key->key());
    const bool ladderPage = window_.currentPage() == MainWindow::LadderPage;
    // F4 is handled and consumed even inside text editors and on any page.
    if (k == Key::F4) {
        apply(recorded([&] { return controller_->keyDown(Key::F4, ladderPage); }));
        return true;
    }
    if (isTextEditor(w)) {
        return false;
    }
    // Typed characters go to keyPress on every page before the page check, and the event is not
    // consumed by this.
    if (!key->text().isEmpty()) {
        for (QChar ch : key->text()) {
            apply(recorded([&] { return controller_->keyPress(typedCharacter(ch)); }));
        }
    }
    if (!ladderPage) {
        return false;
    }
    // With no logic open, keyDown still runs, but the event goes on to the widget.
    if (!window_.workspace().ladder.isOpen()) {
        apply(recorded([&] { return controller_->keyDown(k.value_or(Key::Other), true); }));
        return false;
    }
    // When the controller does not preview keys, the widget handles them itself.
    if (!controller_->keyPreview()) {
        return false;
    }
    apply(recorded([&] { return controller_->keyDown(k.value_or(Key::Other), true); }));
    return true;
}

bool LadderInput::eventFilter(QObject* watched, QEvent* event) {
    // Entry field keys are checked first, then mouse events on the image, then any other key
    // press.
    if (editValorAlive_ != nullptr && watched == editValorAlive_.data() &&
        event->type() == QEvent::KeyPress) {
        return entryKey(static_cast<QKeyEvent*>(event));
    }
    if (!image_.isNull() && watched == image_.data()) {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return imageEvent(event);
        default:
            break;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        return windowKey(watched, static_cast<QKeyEvent*>(event));
    }
    if (event->type() == QEvent::KeyRelease) {
        // The press has gone through all its parents by now.
        lastKeyWidget_.clear();
    }
    return QObject::eventFilter(watched, event);
}

// The returned object is parented to the window, which destroys it.
LadderInput* installLadderInput(MainWindow& window) {
    return new LadderInput(window);
}

} // namespace velmora::gui

/*
 * Connects the ladder tool bar and menu actions of the main window, found by object name, to the
 * ladder editor state in the workspace. wireTools puts the tool actions in one group, and setTool
 * stores the chosen tool, sets which button is down and sets the image's pointer. Command actions
 * run their operation through recorded, so each becomes one history step. Their result then passes
 * through a follow overload, which redraws the page, marks the project modified, resets or redraws
 * the cursor, and refreshes the window's controls. page_ can be null, and every page step checks
 * for that.
 */
#include "gui/ladder/ladder_tools.h"

#include "core/compiler/validation.h"
#include "core/ladder/editing/logic_commands.h"
#include "core/session/ladder_context.h"
#include "gui/app/main_window.h"
#include "gui/ladder/ladder_page.h"
#include "gui/ladder/ladder_tools_images.h"

#include <QAction>
#include <QActionGroup>
#include <QToolBar>

namespace velmora::gui {

namespace {

using namespace velmora::ladder;

QAction* action(QObject& window, const char* name) {
    // This is a recursive search by object name that gives null when absent; callers skip missing
    // actions.
    return window.findChild<QAction*>(QString::fromLatin1(name));
}

} // namespace

LadderTools::LadderTools(MainWindow& window) : QObject(&window), window_(window) {
    setObjectName(QStringLiteral("LadderTools"));
    // If the page is not found, page_ stays null and all drawing steps are skipped.
    page_ = window.findChild<LadderPage*>(QStringLiteral("PaginaLadder"));
    wireTools();
    wireCommands();
    wireClipboard();
    wireSearch();
    if (page_ != nullptr) {
        // The page goes before this object when the window closes.
        connect(page_, &QObject::destroyed, this, [this] { page_ = nullptr; });
    }
}

Workspace& LadderTools::workspace() {
    return window_.workspace();
}

EditorContext LadderTools::context() {
    return ladderEditorContext(window_.workspace(), window_.prompts());
}

void LadderTools::wireTools() {
    auto* bar = window_.findChild<QToolBar*>(QStringLiteral("ToolBarLadder"));
    group_ = new QActionGroup(this);
    // At most one tool is checked, and a checked one can be unchecked, so releaseButtons can leave
    // every button up.
    group_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    // The bar's first action is the insertion point, so a created arrow button goes to the front.
    QAction* first = bar != nullptr && !bar->actions().isEmpty() ? bar->actions().first() : nullptr;
    for (const LadderToolButton& b : ladderToolButtons()) {
        QAction* a = action(window_, b.component);
        if (a == nullptr && bar != nullptr) {
            // Buttons the form declares but the tool bar was built without.
            a = new QAction(bar);
            a->setObjectName(QString::fromLatin1(b.component));
            a->setText(a->objectName());
            if (b.tool == kToolArrow) {
                bar->insertAction(first, a);
            } else {
                bar->addAction(a);
            }
            if (QWidget* button = bar->widgetForAction(a)) {
                // The tool bar's button gets the action's name too, so it can also be found by
                // name.
                button->setObjectName(a->objectName());
            }
        }
        if (a == nullptr) {
            continue;
        }
        a->setIcon(ladderToolIcon(b.tool));
        a->setCheckable(true);
        // The tool id is kept as data; setTool and toolAction match actions by it.
        a->setData(b.tool);
        a->setVisible(!b.hidden);
        group_->addAction(a);
        connect(a, &QAction::triggered, this, [this, tool = b.tool] { setTool(tool); });
    }
    if (QAction* keep = action(window_, "TbMantendo")) {
        // keepTool starts from the button's current state and then follows each toggle.
        window_.workspace().ladderEditor.keepTool = keep->isChecked();
        connect(keep, &QAction::toggled, this,
                [this](bool down) { window_.workspace().ladderEditor.keepTool = down; });
    }
}

void LadderTools::wireCommands() {
    Workspace& ws = window_.workspace();
    // A handler is connected only when an action with that name exists.
    auto on = [this](const char* name, auto handler) {
        if (QAction* a = action(window_, name)) {
            connect(a, &QAction::triggered, this, handler);
        }
    };
    on("TbInsereLogica", [this, &ws] {
        follow(recorded(
            [&] { return insertLogicByButton(ws.ladder, window_.prompts(), ws.language); }));
    });
    on("miInserirLogica", [this, &ws] {
        follow(
            recorded([&] { return insertLogicByMenu(ws.ladder, window_.prompts(), ws.language); }));
    });
    on("miApagarLogica", [this, &ws] {
        follow(recorded([&] { return deleteLogic(ws.ladder, window_.prompts(), ws.language); }));
    });
    on("miIrParLogica",
       [this, &ws] { follow(goToLogic(ws.ladder, window_.prompts(), ws.language)); });
    on("TbCompila", [this, &ws] {
        // The validator is built before the recorded step and is used inside it.
        const auto validate = compiler::logicValidator(ws.language, window_.prompts());
        follow(recorded([&] { return ws.ladder.ConfirmaLogica(validate); }));
    });
    on("miInserirLinha", [this] {
        // The context is built outside the recorded lambda, which captures it by reference.
        EditorContext ctx = context();
        follow(recorded([&] { return insertRow(ctx); }));
    });
    on("miInserirColuna", [this] {
        EditorContext ctx = context();
        follow(recorded([&] { return insertColumn(ctx); }));
    });
}

void LadderTools::setTool(int tool) {
    Workspace& ws = window_.workspace();
    ws.ladderEditor.tool = tool;
    for (QAction* a : group_->actions()) {
        // Only the action whose data equals tool is checked. If no action has that tool, none is
        // checked.
        a->setChecked(a->data().toInt() == tool);
    }
    if (page_ != nullptr) {
        page_->image()->setCursor(ladderToolCursor(tool));
    }
}

int LadderTools::tool() const {
    return window_.workspace().ladderEditor.tool;
}

QAction* LadderTools::toolAction(int tool) const {
    for (QAction* a : group_->actions()) {
        if (a->data().toInt() == tool) {
            return a;
        }
    }
    // Gives null when no action carries that tool.
    return nullptr;
}

void LadderTools::releaseButtons() {
    for (QAction* a : group_->actions()) {
        a->setChecked(false);
    }
}

void LadderTools::toolReleased() {
    // The buttons go up but the stored tool stays, so the pointer still shows it.
    releaseButtons();
    if (page_ != nullptr) {
        page_->image()->setCursor(ladderToolCursor(tool()));
    }
}

void LadderTools::follow(const EditResult& result) {
    EditorState& state = window_.workspace().ladderEditor;
    if (page_ != nullptr) {
        // A layout change gets a full pass; an edit inside the open logic gets only that logic
        // redrawn.
        if (result.layout) {
            page_->Desenha();
        } else if (result.changed) {
            page_->redrawOpenLogic();
        }
        page_->DesenhaCursor(state.cursor, state.cursor);
    }
    // last becomes the cursor, so the next cursor move starts from where this highlight was drawn.
    state.last = state.cursor;
    if (result.operandEntry) {
        emit elementPlaced(result.operandEntry->column, result.operandEntry->row);
    }
    window_.refreshControls();
}

void LadderTools::follow(const ViewUpdate& update) {
    Workspace& ws = window_.workspace();
    if (update.modified) {
        ws.project.record.modified = true;
    }
    // The cursor returns home before the page follows the update.
    if (update.cursorHome) {
        ws.ladderEditor.cursor = {0, 0};
    }
    if (page_ != nullptr) {
        page_->follow(update);
    }
    window_.refreshControls();
}

LadderTools* wireLadderTools(MainWindow& window) {
    // The window is the parent and owns the object.
    return new LadderTools(window);
}

} // namespace velmora::gui

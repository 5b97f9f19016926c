#pragma once

// The ladder editing tools and commands of the main window: finds the tool buttons and menu
// items by name, sets the current tool, gives the buttons and the open logic their pictures,
// and runs the editing operations and the logic commands. What is enabled follows the main
// window's control table.

#include "core/ladder/editing/editor_commands.h"
#include "core/workspace.h"

#include <QCursor>
#include <QObject>
#include <QPointer>

class QAction;
class QActionGroup;

namespace velmora::gui {

class TFrmReferenciaCruzada;
class LadderPage;
class MainWindow;

class LadderTools : public QObject {
    Q_OBJECT
public:
    explicit LadderTools(MainWindow& window);

    // As a tool button does: the current tool, its button down, the others up.
    void setTool(int tool);
    int tool() const;
    QAction* toolAction(int tool) const;

    // The tool buttons go up after a click or key placement; the pointer shows the tool left.
    void toolReleased();

    // Runs an edit of the ladder as one step of the edit history.
    template <class Command> decltype(auto) recorded(Command&& command) {
        Workspace& ws = workspace();
        return ws.history.run(ws.ladder, ws.ladderEditor, std::forward<Command>(command));
    }

    // The cross-reference window (made on first use), shown with `filter` typed in.
    TFrmReferenciaCruzada* showCrossReference(const QString& filter);

signals:
    // A placed element's operands are to be entered, from its first cell.
    void elementPlaced(int column, int row);

private:
    ladder::EditorContext context();
    Workspace& workspace();
    void wireTools();
    void wireCommands();
    // The clipboard, block and undo commands (ladder_tools_clipboard.cpp).
    void wireClipboard();
    void copyToSlot();
    // Operand search and replace, and the cross reference (ladder_tools_search.cpp).
    void wireSearch();
    // Follows a search: the ladder page, the open logic in view and the cursor on the cell.
    void followSearch(const ladder::ViewUpdate& update);
    // Shows the panel page with this number in the panel editor (a cross-reference row).
    void showPanelPage(int pageId);
    // An operand being entered in EditValor ends as by Escape before undo and redo.
    void endOperandEntry();
    void follow(const ladder::EditResult& result);
    void follow(const ladder::ViewUpdate& update);
    void releaseButtons();

    MainWindow& window_;
    LadderPage* page_ = nullptr;
    QActionGroup* group_ = nullptr;
    QPointer<TFrmReferenciaCruzada> crossReference_;
    bool crossReferenceDue_ = false;
};

// Wires the ladder tools into the main window (called once, when it is built).
LadderTools* wireLadderTools(MainWindow& window);

} // namespace velmora::gui

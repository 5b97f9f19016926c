// The clipboard, block and undo commands of the main window: the area commands act on the
// open logic, the logic and block commands on the program; TbCopiar, TbRecortar and TbColar
// act by the page shown. Every command that changes the ladder runs as one step of the edit
// history.
#include "core/session/block_clipboard.h"
#include "gui/app/main_window.h"
#include "gui/ladder/frm_copiabloco.h"
#include "gui/ladder/ladder_tools.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace velmora::gui {

namespace {

using namespace velmora::ladder;

QAction* findAction(QObject& window, const char* name) {
    return window.findChild<QAction*>(QString::fromLatin1(name));
}

} // namespace

// Writes the session's current program into the project slot that the context points to. When
// there is no slot it does nothing. Undo and redo call it after moving the history, so the slot
// holds the restored program.
void LadderTools::copyToSlot() {
    EditorContext ctx = context();
    if (ctx.projectSlot != nullptr) {
        *ctx.projectSlot = ctx.session.program;
    }
}

// When the operand entry line EditValor is shown, it is sent an Escape key press. sendEvent
// delivers the event at once, so the entry handles it before the undo, redo or search that
// follows. A hidden or absent entry is left alone.
void LadderTools::endOperandEntry() {
    auto* entry = window_.findChild<QLineEdit*>(QStringLiteral("EditValor"));
    if (entry != nullptr && entry->isVisible()) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(entry, &escape);
    }
}

// Connects each clipboard, block and history command to its action, found by objectName. A name
// with no action is skipped without a warning. The shortcuts set at the end go on those same
// actions.
void LadderTools::wireClipboard() {
    Workspace& ws = workspace();
    // The tools object is the connection's context, so the handler is disconnected when that
    // object is destroyed.
    auto on = [this](const char* name, auto handler) {
        if (QAction* a = findAction(window_, name)) {
            connect(a, &QAction::triggered, this, handler);
        }
    };
    // The memo is looked up again on every call rather than kept. If it is missing, the
    // instruction-list branches below do nothing.
    auto memo = [this] { return window_.findChild<QPlainTextEdit*>(QStringLiteral("MemoLI")); };
    auto onLadderPage = [this] { return window_.currentPage() == MainWindow::LadderPage; };
    auto onListPage = [this] { return window_.currentPage() == MainWindow::InstructionListPage; };

    // Copying an area does not change the ladder, so it is not wrapped in recorded and adds no
    // history step. Cut and paste each become one step.
    auto copyAreaNow = [this, &ws] {
        EditorContext ctx = context();
        follow(copyArea(ctx, ws.clipboard));
    };
    auto cutAreaNow = [this, &ws] {
        EditorContext ctx = context();
        // The inner lambda captures ctx by reference. That is only valid because recorded runs it
        // before this handler returns.
        follow(recorded([&] { return cutArea(ctx, ws.clipboard); }));
    };
    auto pasteAreaNow = [this, &ws] {
        EditorContext ctx = context();
        follow(recorded([&] { return pasteArea(ctx, ws.clipboard); }));
    };
    on("miCopiarAreaMarcada", copyAreaNow);
    on("miRecortarAreaMarcada", cutAreaNow);
    on("miColarAreaMarcada", pasteAreaNow);
    // The toolbar command follows the page shown. The ladder page uses the marked area, the
    // instruction list page uses the memo's own clipboard commands, and any other page does
    // nothing.
    on("TbCopiar", [=] {
        if (onLadderPage()) {
            copyAreaNow();
        } else if (onListPage() && memo() != nullptr) {
            memo()->copy();
        }
    });
    on("TbRecortar", [=] {
        if (onLadderPage()) {
            cutAreaNow();
        } else if (onListPage() && memo() != nullptr) {
            memo()->cut();
        }
    });
    on("TbColar", [=] {
        if (onLadderPage()) {
            pasteAreaNow();
        } else if (onListPage() && memo() != nullptr) {
            memo()->paste();
        }
    });

    // As with areas, copying a logic is not recorded, while cutting and pasting one are.
    on("miCopiarLogica",
       [this, &ws] { follow(copyLogic(ws.ladder, ws.clipboard, window_.prompts(), ws.language)); });
    on("miRecortarLogica", [this, &ws] {
        follow(recorded(
            [&] { return cutLogic(ws.ladder, ws.clipboard, window_.prompts(), ws.language); }));
    });
    on("miColarLogica", [this, &ws] {
        follow(recorded(
            [&] { return pasteLogic(ws.ladder, ws.clipboard, window_.prompts(), ws.language); }));
    });
    on("miCopiarBlocoLogicas", [this, &ws] {
        // The dialog is given the program's logic count. An empty result means it was cancelled,
        // and then nothing runs.
        const auto request = askCopyBlock(ws.language, ws.ladder.program.count(), &window_);
        if (!request) {
            return;
        }
        // Unlike the other copy commands, the block copy is recorded. It is also given the system
        // clipboard's text rather than ws.clipboard.
        follow(recorded([&] {
            return copyBlock(ws.ladder, *request, window_.clipboardText(), window_.prompts(),
                             ws.language);
        }));
    });
    on("miRecortaBlocoLogicas", [this, &ws] {
        follow(recorded(
            [&] { return cutBlock(ws.ladder, ws.clipboard, window_.prompts(), ws.language); }));
    });
    on("miApagaBlocoLogicas", [this, &ws] {
        // Deleting a block uses no clipboard.
        follow(recorded([&] { return deleteBlock(ws.ladder, window_.prompts(), ws.language); }));
    });
    // The two block-paste commands differ only in their source. One takes its source from
    // ws.clipboard alone, the other also from the system clipboard's text.
    on("miApartirdoProprioPrograma", [this, &ws] {
        follow(recorded([&] {
            return pasteBlockFromProgram(ws.ladder, ws.clipboard, window_.prompts(), ws.language);
        }));
    });
    on("miAPartirdaAreaTransferencia", [this, &ws] {
        follow(recorded([&] {
            return pasteBlockFromClipboard(ws.ladder, ws.clipboard, window_.clipboardText(),
                                           window_.prompts(), ws.language);
        }));
    });

    // The order matters: the operand entry is ended first, then the history moves the ladder and
    // its editor, then the slot copy is refreshed, and only then is the view updated.
    auto undoNow = [this, &ws] {
        endOperandEntry();
        const ViewUpdate update = ws.history.undo(ws.ladder, ws.ladderEditor);
        copyToSlot();
        follow(update);
    };
    auto redoNow = [this, &ws] {
        endOperandEntry();
        const ViewUpdate update = ws.history.redo(ws.ladder, ws.ladderEditor);
        copyToSlot();
        follow(update);
    };
    // The menu item and the toolbar button share one handler, so both behave the same.
    on("miDesfazer", undoNow);
    on("TbDesfazer", undoNow);
    on("miRefazer", redoNow);
    on("TbRefazer", redoNow);

    // The keys (EditValor and the memo keep their own while they have the focus).
    auto keys = [this](const char* name, std::initializer_list<QKeySequence> sequences) {
        if (QAction* a = findAction(window_, name)) {
            a->setShortcuts(QList<QKeySequence>(sequences));
        }
    };
    // These are window-level shortcuts on the actions.
    keys("TbCopiar", {QKeySequence(Qt::CTRL | Qt::Key_C)});
    keys("TbRecortar", {QKeySequence(Qt::CTRL | Qt::Key_X)});
    keys("TbColar", {QKeySequence(Qt::CTRL | Qt::Key_V)});
    keys("miDesfazer", {QKeySequence(Qt::CTRL | Qt::Key_Z)});
    // Redo answers to both Ctrl+Y and Ctrl+Shift+Z.
    keys("miRefazer",
         {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
}

} // namespace velmora::gui

#pragma once

// The ladder clipboard: copy, cut and paste of a marked area inside the open logic, of a whole
// logic and of a block of consecutive logics, the deletion of a block, and InsereBloco. The
// buffers live in the Workspace; the area buffer and the logic clipboard are kept apart, so a
// logic copy never feeds an area paste. Commands ask through Prompts, show texts from the
// language table and report what the view must do; a refused command changes nothing.

#include "core/ladder/editing/editor_commands.h"
#include "core/ladder/editing/editor_session.h"
#include "core/lang/language.h"
#include "core/lang/message_args.h"
#include "core/seams/prompts.h"

#include <functional>
#include <optional>
#include <string>

namespace velmora::ladder {

// Message numbers of the clipboard commands.
inline constexpr int kMsgPastedOutOfPlace = 550; // a pasted element where it may not stand
inline constexpr int kMsgClipboardEmpty = 551;   // nothing on the clipboard reads as logics
inline constexpr int kMsgCellsDropped = msg::kBlockCellsDropped; // [0] = the cells left out

// "Invalid position", the paste from the clipboard's refusal of a position past the end.
inline constexpr const char* kTextoPosicaoInvalida = "Posi\xE7\xE3o Inv\xE1lida";

struct LadderClipboard {
    // The area buffer: the copied cells at their own positions, and the rectangle copied.
    TLogica area;
    MarkedArea copiedArea;
    bool areaCopied = false;
    // The logic clipboard.
    TLogica logic;
    bool logicCopied = false;
    // The block buffer: the last block cut, or read from the system clipboard.
    TPrograma block;
    bool blockFilled = false;

    // A new, opened or closed project starts with nothing copied.
    void clear() { *this = LadderClipboard{}; }
};

// Called with each logic a paste put into the program, once the insertion succeeded, so that
// its timers and counters can be registered.
using PastedLogicSink = std::function<void(const TLogica&)>;

// --- The marked area (the open logic) ---

// Copies the marked area (widened so that it cuts no element) into the area buffer and
// unmarks it. Nothing without an open logic or a marked area.
EditResult copyArea(EditorContext& ctx, LadderClipboard& clipboard);
// As copy, then every element of the area and the link cells on their left are emptied.
EditResult cutArea(EditorContext& ctx, LadderClipboard& clipboard);
// Pastes the area buffer at the editing cursor: nothing when no area was copied or the target
// does not lie in the grid; the elements under the target are deleted, the copied cells
// written and empty rows removed. Decided on a trial copy: a pasted element that breaks a
// placement rule refuses the whole paste with that rule's message.
EditResult pasteArea(EditorContext& ctx, LadderClipboard& clipboard,
                     const PastedLogicSink& pasted = {});

// --- Whole logics (no logic open, except copy) ---

ViewUpdate copyLogic(EditorSession& session, LadderClipboard& clipboard, Prompts& prompts,
                     const Language& language);
ViewUpdate cutLogic(EditorSession& session, LadderClipboard& clipboard, Prompts& prompts,
                    const Language& language);
ViewUpdate pasteLogic(EditorSession& session, LadderClipboard& clipboard, Prompts& prompts,
                      const Language& language, const PastedLogicSink& pasted = {});

// --- Blocks of logics ---

// Inserts the logics of `block` at `position` (count + 1 when larger, 1 when below 1), in
// order, keeping every jump pointing at the logic it pointed at: the program's jumps past the
// position move with their logics, and so do the block's own targets (numbered as in the
// program before the insertion). The block itself is not changed. Refused (false, nothing
// changed) when the program would hold more than kMaxLogics.
bool InsereBloco(const TPrograma& block, TPrograma& program, int position);

// The logics first ... last of `program` as a block (numbered 1 ... k), cells as they stand.
TPrograma blockOf(const TPrograma& program, int first, int last);

// The answer of the copy block dialog.
struct CopyBlockRequest {
    int first = 1;
    int last = 1;
    int position = 1;
    bool toClipboard = false;
};

// Copy block into the program: the logics first ... last inserted at the position.
ViewUpdate copyBlockIntoProgram(EditorSession& session, const CopyBlockRequest& request,
                                Prompts& prompts, const Language& language,
                                const PastedLogicSink& pasted = {});

// Checks a copy block request against the program (numbers in range, last not below first);
// shows the box of the first fault and answers false.
bool checkBlockRequest(const TPrograma& program, const CopyBlockRequest& request, Prompts& prompts,
                       const Language& language);

ViewUpdate cutBlock(EditorSession& session, LadderClipboard& clipboard, Prompts& prompts,
                    const Language& language);
ViewUpdate deleteBlock(EditorSession& session, Prompts& prompts, const Language& language);
ViewUpdate pasteBlockFromProgram(EditorSession& session, LadderClipboard& clipboard,
                                 Prompts& prompts, const Language& language,
                                 const PastedLogicSink& pasted = {});

// Pastes `block` at `position` (1 ... count + 1) into a program with no logic open: the
// common end of the pastes from the program and from the clipboard. Refuses the 999 limit
// with its box.
ViewUpdate pasteBlockAt(EditorSession& session, const TPrograma& block, int position,
                        Prompts& prompts, const Language& language,
                        const PastedLogicSink& pasted = {});

} // namespace velmora::ladder

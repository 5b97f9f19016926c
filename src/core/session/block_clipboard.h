#pragma once

// The block commands that go through the system clipboard: the copy block dialog's answer
// (into the program, or as text onto the clipboard) and the paste from the clipboard.

#include "core/ladder/editing/clipboard.h"
#include "core/seams/clipboard_text.h"

namespace velmora::comm {
struct TimersTable;
struct CountersTable;
} // namespace velmora::comm

namespace velmora {

// Carries out the copy block dialog's answer: with `toClipboard` the block's text goes onto
// the clipboard (the program is not changed), otherwise the block is inserted at the position.
ladder::ViewUpdate copyBlock(ladder::EditorSession& session,
                             const ladder::CopyBlockRequest& request, ClipboardText& clipboardText,
                             Prompts& prompts, const Language& language,
                             const ladder::PastedLogicSink& pasted = {});

// "a partir da área de transferência": asks for the position, reads the clipboard's text into
// the block buffer and inserts it there. Refused while a logic is open (its edits would be
// lost), with nothing readable on the clipboard, and at the logic limit; cells that could not
// be stored are left out and named in one warning.
ladder::ViewUpdate pasteBlockFromClipboard(ladder::EditorSession& session,
                                           ladder::LadderClipboard& clipboard,
                                           ClipboardText& clipboardText, Prompts& prompts,
                                           const Language& language,
                                           const ladder::PastedLogicSink& pasted = {});

// A sink that registers the timers and counters of each pasted logic into the tables given
// (either may be null).
ladder::PastedLogicSink registeringSink(comm::TimersTable* timers, comm::CountersTable* counters);

} // namespace velmora

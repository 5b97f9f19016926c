/*
 * Carries out the block commands that use the system clipboard. copyBlock either hands the request
 * to the ladder code for an insert, or checks it and writes the block's text onto the clipboard.
 * pasteBlockFromClipboard checks the open logic and the typed position, parses the clipboard text
 * into the shared block buffer, and then inserts that buffer. registeringSink builds the callback
 * that enters the timers and counters of each pasted logic into their tables.
 */
#include "core/session/block_clipboard.h"

#include "core/comm/counters_table.h"
#include "core/comm/timers_table.h"
#include "core/ladder/editing/logic_commands.h"
#include "core/ladder/model/cell.h"
#include "core/project/block_text.h"

#include <string>

namespace velmora {

namespace {

// Message numbers looked up through language.text for the user's language.
constexpr int kMsgLogicOpen = 225;
constexpr int kMsgInvalidNumber = 277;
constexpr int kMsgPastePrompt = 409;
constexpr const char* kProgramCaption = "Velmora";

// Joins the dropped cells as logic/row/column with commas between them, for example "3/0/2,
// 5/1/4".
std::string droppedList(const std::vector<project::DroppedCell>& dropped) {
    std::string list;
    for (const auto& d : dropped) {
        if (!list.empty()) {
            list += ", ";
        }
        list +=
            std::to_string(d.logic) + "/" + std::to_string(d.row) + "/" + std::to_string(d.column);
    }
    return list;
}

} // namespace

ladder::ViewUpdate copyBlock(ladder::EditorSession& session,
                             const ladder::CopyBlockRequest& request, ClipboardText& clipboardText,
                             Prompts& prompts, const Language& language,
                             const ladder::PastedLogicSink& pasted) {
    if (!request.toClipboard) {
        return ladder::copyBlockIntoProgram(session, request, prompts, language, pasted);
    }
    // When the check fails the clipboard keeps its old text; the program never changes here, so
    // the view update is empty.
    if (ladder::checkBlockRequest(session.program, request, prompts, language)) {
        clipboardText.write(
            project::blockClipboardText(session.program, request.first, request.last));
    }
    return ladder::ViewUpdate{};
}

ladder::ViewUpdate pasteBlockFromClipboard(ladder::EditorSession& session,
                                           ladder::LadderClipboard& clipboard,
                                           ClipboardText& clipboardText, Prompts& prompts,
                                           const Language& language,
                                           const ladder::PastedLogicSink& pasted) {
    if (session.isOpen()) {
        prompts.information(language.text(kMsgLogicOpen));
        return {};
    }
    // Offers "1" as the default position; a cancelled prompt gives nothing and ends the command.
    const auto answer = prompts.input(kProgramCaption, language.text(kMsgPastePrompt), "1");
    if (!answer) {
        return {};
    }
    const auto position = ladder::typedLogicNumber(*answer);
    if (!position) {
        prompts.message(language.text(kMsgInvalidNumber));
        return {};
    }
    // A position of count + 1 appends after the last logic: with 10 logics, 11 is accepted and 12
    // is refused.
    if (*position > session.program.count() + 1) {
        prompts.message(ladder::kTextoPosicaoInvalida);
        return {};
    }
    const auto text = clipboardText.read();
    // No text on the clipboard is parsed as an empty string, which gives an empty block, so both
    // cases end in the same message.
    project::BlockTextRead read = project::readBlockText(text ? *text : std::string());
    if (read.block.count() < 1) {
        prompts.information(language.text(ladder::kMsgClipboardEmpty));
        return {};
    }
    // Dropped cells only cause a warning, and the rest of the block is still pasted.
    if (!read.dropped.empty()) {
        prompts.warning(language.text(ladder::kMsgCellsDropped, droppedList(read.dropped)));
    }
    // The block stays in the buffer and blockFilled is set before the insert, so the buffer stays
    // filled even if pasteBlockAt refuses.
    clipboard.block = std::move(read.block);
    clipboard.blockFilled = true;
    return ladder::pasteBlockAt(session, clipboard.block, *position, prompts, language, pasted);
}

ladder::PastedLogicSink registeringSink(comm::TimersTable* timers, comm::CountersTable* counters) {
    // The pointers are captured as they are, so the tables must outlive the sink. A null table
    // skips its instruction codes.
    return [timers, counters](const ladder::TLogica& logic) {
        for (int s = 0; s < ladder::kStorageColumns; ++s) {
            for (int r = 0; r < ladder::kStorageRows; ++r) {
                const std::string& text = logic.cell(s, r).text;
                const std::string code = ladder::CodigoCelula(text);
                if (timers != nullptr && (code == "TON" || code == "TOF" || code == "TPP")) {
                    comm::RegistraTemporizador(*timers, text);
                }
                if (counters != nullptr && (code == "CUP" || code == "CDO" || code == "CUD")) {
                    comm::RegistraContador(*counters, text);
                }
            }
        }
    };
}

} // namespace velmora

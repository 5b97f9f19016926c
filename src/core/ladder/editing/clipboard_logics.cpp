/*
 * Implements the whole-logic and block commands of the ladder clipboard. askNumber turns a
 * cancelled, or optionally empty, box into a cancel and parses the text with typedLogicNumber.
 * Each command then checks the number against the program and shows a language-table message when
 * it refuses. Removal goes through removeBlock, which takes logics out one at a time while
 * renumbering jumps. Insertion goes through InsereLogica or InsereBloco, followed by
 * notifyInserted for each new logic. Every command that changes the program marks no logic open
 * and asks the view for a new layout.
 */
#include "core/ladder/editing/clipboard.h"
#include "core/ladder/editing/logic_commands.h"
#include "core/lang/message_args.h"

#include <algorithm>
#include <string>

namespace velmora::ladder {

namespace {

constexpr int kMsgLogicOpen = 225;
constexpr int kMsgFirstMissing = 253;
constexpr int kMsgLastBelowFirst = 254;
constexpr int kMsgLastMissing = 255;
constexpr int kMsgInvalidNumber = 277;
constexpr int kMsgNoSuchLogic = 280;
constexpr int kMsgConfirmCut = 244;
constexpr int kMsgBlockCaption = 407;
constexpr int kMsgBlockFirstPrompt = 408;
constexpr int kMsgBlockLastPrompt = 419;
constexpr int kMsgCopyLogicPrompt = 442;
constexpr int kMsgCutLogicCaption = 445;
constexpr int kMsgCutLogicPrompt = 446;
constexpr int kMsgPasteLogicPrompt = 447;
constexpr int kMsgPasteBlockPrompt = 448;
constexpr int kMsgBadBlockNumber = 451;
constexpr int kMsgBadLastNumber = 454;
constexpr int kMsgBadFirstNumber = 455;
constexpr const char* kProgramCaption = "Velmora";
constexpr const char* kNoSuchLogicText = "Logica Inexistente";

// The answer of a prompt for a logic number. `cancelled` when the box was cancelled (or, where
// an empty answer means nothing, left empty); `number` empty when it was no number.
struct Typed {
    bool cancelled = false;
    std::optional<int> number;
};

Typed askNumber(Prompts& prompts, const std::string& caption, const std::string& prompt,
                const std::string& defaultValue, bool emptyCancels) {
    const auto answer = prompts.input(caption, prompt, defaultValue);
    // A missing answer means the box was cancelled; an empty one counts as cancelled only when
    // emptyCancels is set.
    if (!answer || (emptyCancels && answer->empty())) {
        return Typed{true, std::nullopt};
    }
    return Typed{false, typedLogicNumber(*answer)};
}

bool refuseWhileOpen(const EditorSession& session, Prompts& prompts, const Language& language) {
    // Commands that need every logic closed show message 225 and report the refusal to their
    // caller.
    if (session.isOpen()) {
        prompts.information(language.text(kMsgLogicOpen));
        return true;
    }
    return false;
}

// Removes logics first ... last (first removed again and again), every removal renumbering the
// program's jumps and those of the logics already removed (kept in `removed` when given), so
// that the removed logics keep pointing at the logics that stay. A removal of every logic
// leaves one empty logic.
void removeBlock(TPrograma& program, int first, int last, TPrograma* removed) {
    // The buffer is cut back to one leading entry; each appended logic is then numbered with the
    // count after appending.
    if (removed != nullptr) {
        removed->logics.resize(1);
    }
    const int k = last - first + 1;
    for (int i = 0; i < k; ++i) {
        // The same index is removed k times because each removal moves the next logic into its
        // place, e.g. first 3, last 5 removes index 3 three times. Jumps are renumbered before the
        // removal.
        RenumeraSaltos(program, first, -1);
        if (removed != nullptr) {
            // Logics already removed have their jumps renumbered too, so they keep naming the
            // logics that remain.
            RenumeraSaltos(*removed, first, -1);
            removed->logics.push_back(program.logic(first));
            removed->logics.back().number = removed->count();
        }
        // When RemoveLogica refuses because this is the only logic, that logic is replaced by an
        // empty one with the same number.
        if (!RemoveLogica(program, first)) {
            // The only logic left: an empty one takes its place.
            program.logic(first) = NovaLogica();
            program.logic(first).number = first;
        }
    }
}

void notifyInserted(const TPrograma& program, int position, int count,
                    const PastedLogicSink& pasted) {
    if (!pasted) {
        return;
    }
    // The logics now at position to position + count - 1 are the ones just inserted.
    for (int i = position; i < position + count; ++i) {
        pasted(program.logic(i));
    }
}

// First and last logic of a block command, asked one after the other; nothing when cancelled
// or refused (the refusal shown).
struct BlockRange {
    int first = 0;
    int last = 0;
};

} // namespace

bool InsereBloco(const TPrograma& block, TPrograma& program, int position) {
    const int k = block.count();
    // The limit is checked before any logic goes in, so a refusal leaves the program unchanged.
    if (program.count() + k > kMaxLogics) {
        return false;
    }
    if (position > program.count() + 1) {
        position = program.count() + 1;
    }
    if (position < 1) {
        position = 1;
    }
    // The block's targets move as the program's do while its logics go in one by one.
    TPrograma rest = block;
    // The block is inserted from its last logic to its first at the same position, so each goes in
    // ahead of the ones already placed and they end in block order. For example, block logic 2
    // goes to 4, then logic 1 goes to 4 and pushes it to 5. After each insertion the remaining
    // block logics' targets shift as the program's did.
    for (int i = k; i >= 1; --i) {
        if (!InsereLogica(program, rest.logic(i), position)) {
            return false; // cannot happen: the count was checked
        }
        RenumeraSaltos(rest, position, +1);
    }
    return true;
}

TPrograma blockOf(const TPrograma& program, int first, int last) {
    TPrograma block;
    block.logics.resize(1);
    // Indexes below 1 are skipped and the loop stops past the count; a range with no valid logic
    // gives only the leading entry.
    for (int i = first; i <= last && i <= program.count(); ++i) {
        if (i < 1) {
            continue;
        }
        block.logics.push_back(program.logic(i));
        block.logics.back().number = block.count();
    }
    return block;
}

ViewUpdate copyLogic(EditorSession& session, LadderClipboard& clipboard, Prompts& prompts,
                     const Language& language) {
    ViewUpdate update;
    const int open = session.openLogic();
    const Typed typed = askNumber(prompts, kProgramCaption, language.text(kMsgCopyLogicPrompt),
                                  std::to_string(open == 0 ? 1 : open), false);
    if (typed.cancelled) {
        return update;
    }
    if (!typed.number) {
        prompts.information(language.text(kMsgInvalidNumber));
        return update;
    }
    // Only the upper bound is checked here.
    if (*typed.number > session.program.count()) {
        prompts.information(language.text(kMsgNoSuchLogic));
        return update;
    }
    clipboard.logic = session.program.logic(*typed.number);
    clipboard.logicCopied = true;
    return update;
}

ViewUpdate cutLogic(EditorSession& session, LadderClipboard& clipboard, Prompts& prompts,
                    const Language& language) {
    ViewUpdate update;
    if (refuseWhileOpen(session, prompts, language)) {
        return update;
    }
    const Typed typed = askNumber(prompts, language.text(kMsgCutLogicCaption),
                                  language.text(kMsgCutLogicPrompt), "", true);
    if (typed.cancelled) {
        return update;
    }
    if (!typed.number) {
        prompts.message(language.text(kMsgInvalidNumber));
        return update;
    }
    const int n = *typed.number;
    if (n > session.program.count()) {
        prompts.message(kNoSuchLogicText);
        return update;
    }
    // The confirmation text carries the logic number.
    if (!prompts.confirm(language.text(kMsgConfirmCut, std::to_string(n)))) {
        return update;
    }
    TPrograma removed;
    removeBlock(session.program, n, n, &removed);
    // The clipboard receives the logic after removeBlock renumbered its jumps.
    clipboard.logic = removed.logic(1);
    clipboard.logicCopied = true;
    // Number -1 marks that no logic is open.
    session.workingCopy.number = -1;
    update.modified = true;
    update.layout = true;
    return update;
}

ViewUpdate pasteLogic(EditorSession& session, LadderClipboard& clipboard, Prompts& prompts,
                      const Language& language, const PastedLogicSink& pasted) {
    ViewUpdate update;
    if (refuseWhileOpen(session, prompts, language)) {
        return update;
    }
    if (!clipboard.logicCopied) {
        return update;
    }
    TPrograma& program = session.program;
    const Typed typed = askNumber(prompts, kProgramCaption, language.text(kMsgPasteLogicPrompt),
                                  std::to_string(program.count()), false);
    if (typed.cancelled) {
        return update;
    }
    if (!typed.number) {
        prompts.error(language.text(kMsgInvalidNumber));
        return update;
    }
    // The limit is checked both before the insertion and through InsereLogica's refusal, with the
    // same message.
    if (program.count() >= kMaxLogics) {
        prompts.error(language.text(msg::kLogicLimit));
        return update;
    }
    // A number past the end appends, e.g. with 7 logics a typed 20 pastes at 8.
    const int at = std::min(*typed.number, program.count() + 1);
    if (!InsereLogica(program, clipboard.logic, at)) {
        prompts.error(language.text(msg::kLogicLimit));
        return update;
    }
    session.workingCopy.number = -1;
    notifyInserted(program, at, 1, pasted);
    update.modified = true;
    update.layout = true;
    update.scrollTo = at;
    return update;
}

bool checkBlockRequest(const TPrograma& program, const CopyBlockRequest& request, Prompts& prompts,
                       const Language& language) {
    const int count = program.count();
    // The checks run in a fixed order and only the first fault is shown.
    if (request.first < 1 || request.first > count) {
        prompts.error(language.text(kMsgFirstMissing));
        return false;
    }
    if (request.last < 1 || request.last > count) {
        prompts.error(language.text(kMsgLastMissing));
        return false;
    }
    if (request.last < request.first) {
        prompts.error(language.text(kMsgLastBelowFirst));
        return false;
    }
    // The position matters only when the block goes into the program.
    if (!request.toClipboard && (request.position < 1 || request.position > count + 1)) {
        prompts.error(language.text(kMsgInvalidNumber));
        return false;
    }
    return true;
}

ViewUpdate pasteBlockAt(EditorSession& session, const TPrograma& block, int position,
                        Prompts& prompts, const Language& language, const PastedLogicSink& pasted) {
    ViewUpdate update;
    TPrograma& program = session.program;
    // The position is clamped, so InsereBloco can refuse only on the logic limit.
    const int at = std::clamp(position, 1, program.count() + 1);
    if (!InsereBloco(block, program, at)) {
        prompts.error(language.text(msg::kLogicLimit));
        return update;
    }
    session.workingCopy.number = -1;
    notifyInserted(program, at, block.count(), pasted);
    update.modified = true;
    update.layout = true;
    update.scrollTo = at;
    return update;
}

ViewUpdate copyBlockIntoProgram(EditorSession& session, const CopyBlockRequest& request,
                                Prompts& prompts, const Language& language,
                                const PastedLogicSink& pasted) {
    if (refuseWhileOpen(session, prompts, language) ||
        !checkBlockRequest(session.program, request, prompts, language)) {
        return ViewUpdate{};
    }
    // The block is copied before insertion, so a position inside first to last still inserts the
    // logics as they stood.
    const TPrograma block = blockOf(session.program, request.first, request.last);
    return pasteBlockAt(session, block, request.position, prompts, language, pasted);
}

namespace {

// The two prompts of cut block and delete block. `cut` selects the cut's refusals (an empty
// answer is no number; 451 for both) over the deletion's (an empty answer does nothing; 455
// and 454).
std::optional<BlockRange> askBlock(const TPrograma& program, Prompts& prompts,
                                   const Language& language, bool cut) {
    const std::string caption = language.text(kMsgBlockCaption);
    const Typed first = askNumber(prompts, caption, language.text(kMsgBlockFirstPrompt), "", !cut);
    if (first.cancelled) {
        return std::nullopt;
    }
    if (!first.number) {
        prompts.error(language.text(cut ? kMsgBadBlockNumber : kMsgBadFirstNumber));
        return std::nullopt;
    }
    if (*first.number > program.count()) {
        prompts.error(language.text(kMsgFirstMissing));
        return std::nullopt;
    }
    // The second prompt appears only after the first number passed its checks.
    const Typed last = askNumber(prompts, caption, language.text(kMsgBlockLastPrompt), "", !cut);
    if (last.cancelled) {
        return std::nullopt;
    }
    if (!last.number) {
        prompts.error(language.text(cut ? kMsgBadBlockNumber : kMsgBadLastNumber));
        return std::nullopt;
    }
    if (*last.number > program.count()) {
        prompts.error(language.text(kMsgLastMissing));
        return std::nullopt;
    }
    if (*last.number < *first.number) {
        prompts.error(language.text(kMsgLastBelowFirst));
        return std::nullopt;
    }
    return BlockRange{*first.number, *last.number};
}

} // namespace

ViewUpdate cutBlock(EditorSession& session, LadderClipboard& clipboard, Prompts& prompts,
                    const Language& language) {
    ViewUpdate update;
    if (refuseWhileOpen(session, prompts, language)) {
        return update;
    }
    const auto range = askBlock(session.program, prompts, language, true);
    if (!range) {
        return update;
    }
    // The block buffer is replaced by the cut logics, with their jumps kept pointing at the logics
    // that stay.
    removeBlock(session.program, range->first, range->last, &clipboard.block);
    clipboard.blockFilled = true;
    session.workingCopy.number = -1;
    update.modified = true;
    update.layout = true;
    return update;
}

ViewUpdate deleteBlock(EditorSession& session, Prompts& prompts, const Language& language) {
    ViewUpdate update;
    if (refuseWhileOpen(session, prompts, language)) {
        return update;
    }
    const auto range = askBlock(session.program, prompts, language, false);
    if (!range) {
        return update;
    }
    // With no buffer, the removed logics are dropped without tracking their jumps.
    removeBlock(session.program, range->first, range->last, nullptr);
    session.workingCopy.number = -1;
    update.modified = true;
    update.layout = true;
    return update;
}

ViewUpdate pasteBlockFromProgram(EditorSession& session, LadderClipboard& clipboard,
                                 Prompts& prompts, const Language& language,
                                 const PastedLogicSink& pasted) {
    if (refuseWhileOpen(session, prompts, language) || !clipboard.blockFilled) {
        return ViewUpdate{};
    }
    const Typed typed =
        askNumber(prompts, kProgramCaption, language.text(kMsgPasteBlockPrompt), "1", false);
    if (typed.cancelled) {
        return ViewUpdate{};
    }
    if (!typed.number) {
        prompts.error(language.text(kMsgBadBlockNumber));
        return ViewUpdate{};
    }
    // Out-of-range positions are clamped in pasteBlockAt rather than refused.
    return pasteBlockAt(session, clipboard.block, *typed.number, prompts, language, pasted);
}

} // namespace velmora::ladder

/*
 * Carries out the commands on whole logics of the session's program. Each command returns a
 * ViewUpdate whose flags tell the view what to do next (modified, layout, scrollTo, keyPreview,
 * redrawOpenLogic), and a command that stops early returns the default update. Typed positions go
 * through typedLogicNumber, either inside askPosition with the current count offered as the
 * default text or directly in goToLogic. The menu insert and the delete refuse to act while a
 * logic is open. The button insert instead first writes the open working copy back into the
 * program, so the insertion keeps the edited content.
 */
#include "core/ladder/editing/logic_commands.h"

#include "core/lang/message_args.h"
#include "core/text/strings.h"

#include <string>

namespace velmora::ladder {

namespace {

constexpr int kMsgLogicOpen = 225;
constexpr int kMsgInvalidNumber = 277;
constexpr int kMsgNoSuchLogic = 280;
constexpr int kMsgInsertCaption = 26;
constexpr int kMsgInsertPrompt = 444;
constexpr int kMsgDeleteCaption = 398;
constexpr int kMsgDeletePrompt = 399;
constexpr int kMsgDeleteConfirm = msg::kConfirmDeleteLogic;
constexpr int kMsgGoToPrompt = 443;
constexpr int kMsgTitleCaption = 394;
constexpr int kMsgTitlePrompt = 395;
constexpr const char* kProgramCaption = "Velmora";
constexpr const char* kNoSuchLogicText = "Logica Inexistente";

// Asks for a logic position with the program's count as the default; a typed text that is no
// position is refused with 277 in a box of the given kind. Nothing when cancelled or refused.
std::optional<int> askPosition(Prompts& prompts, const Language& language, int caption, int prompt,
                               int count, Prompts::Kind refusal) {
    // The count is offered as the default text, so accepting it unchanged names the last logic:
    // with 12 logics the box shows 12.
    const auto answer =
        prompts.input(language.text(caption), language.text(prompt), std::to_string(count));
    if (!answer) {
        return std::nullopt;
    }
    const auto position = typedLogicNumber(*answer);
    // A refused text still ends with nullopt after the box, so the caller ends the command the
    // same way as for a cancel.
    if (!position) {
        prompts.ask(refusal, language.text(kMsgInvalidNumber), Prompts::Buttons::Ok);
    }
    return position;
}

// Opens the logic just inserted at `position` and asks the view to mark the program modified, redo
// the layout, scroll to it and turn key preview on; both insert paths share this.
void openInserted(EditorSession& session, int position, ViewUpdate& update) {
    session.AbreLogica(position);
    update.modified = true;
    update.layout = true;
    update.scrollTo = position;
    update.keyPreview = ViewUpdate::KeyPreview::On;
}

} // namespace

std::optional<int> typedLogicNumber(const std::string& text) {
    // Digits only, so a sign or a space is refused.
    if (!text::isDigits(text)) {
        return std::nullopt;
    }
    const auto value = text::parseInteger(text);
    // A digit run that parseInteger cannot convert is taken as too large and becomes one past the
    // limit, so later count checks treat it as beyond the end.
    if (!value) {
        return kMaxLogics + 1;
    }
    // 0, and a run of zeros such as "000", is refused because logic 0 is the unused entry.
    if (*value < 1) {
        return std::nullopt;
    }
    // Values above kMaxLogics + 1 are cut to it. That is still above any count, so the "no such
    // logic" checks reject it, while the menu insert moves it to count + 1.
    return *value > kMaxLogics + 1 ? kMaxLogics + 1 : static_cast<int>(*value);
}

ViewUpdate insertLogicByButton(EditorSession& session, Prompts& prompts, const Language& language) {
    ViewUpdate update;
    TPrograma& program = session.program;
    // Checked before anything is stored, so at the limit the open logic's working copy is not
    // written back.
    if (program.count() >= kMaxLogics) {
        prompts.error(language.text(msg::kLogicLimit));
        return update;
    }
    if (session.isOpen()) {
        // The working copy replaces the open logic's stored entry and gets its number reset to
        // that place, so the edits survive the insertion.
        const int n = session.openLogic();
        program.logic(n) = session.workingCopy;
        program.logic(n).number = n;
    }
    // Always appends: with 5 logics the new one goes to position 6.
    const int position = program.count() + 1;
    // When InsereLogica fails, nothing is opened and no view change is asked for.
    if (!InsereLogica(program, NovaLogica(), position)) {
        return update;
    }
    openInserted(session, position, update);
    return update;
}

ViewUpdate insertLogicByMenu(EditorSession& session, Prompts& prompts, const Language& language) {
    ViewUpdate update;
    TPrograma& program = session.program;
    // Refused while any logic is open, before the position is even asked.
    if (session.isOpen()) {
        prompts.information(language.text(kMsgLogicOpen));
        return update;
    }
    const auto position = askPosition(prompts, language, kMsgInsertCaption, kMsgInsertPrompt,
                                      program.count(), Prompts::Kind::Information);
    if (!position) {
        return update;
    }
    // The limit is checked only after the question, so at the limit the user answers and then gets
    // the error.
    if (program.count() >= kMaxLogics) {
        prompts.error(language.text(msg::kLogicLimit));
        return update;
    }
    // A position past the end becomes count + 1, so with 5 logics a typed 9 appends at 6.
    const int at = *position > program.count() + 1 ? program.count() + 1 : *position;
    if (!InsereLogica(program, NovaLogica(), at)) {
        return update;
    }
    openInserted(session, at, update);
    return update;
}

ViewUpdate deleteLogic(EditorSession& session, Prompts& prompts, const Language& language) {
    ViewUpdate update;
    TPrograma& program = session.program;
    if (session.isOpen()) {
        prompts.information(language.text(kMsgLogicOpen));
        return update;
    }
    const auto number = askPosition(prompts, language, kMsgDeleteCaption, kMsgDeletePrompt,
                                    program.count(), Prompts::Kind::Plain);
    if (!number) {
        return update;
    }
    // Any number above the count, including kMaxLogics + 1 from an overlong digit run, gets the
    // fixed text rather than a language message.
    if (*number > program.count()) {
        prompts.message(kNoSuchLogicText);
        return update;
    }
    // The number is passed as the argument of the confirmation text.
    if (!prompts.confirm(language.text(kMsgDeleteConfirm, std::to_string(*number)))) {
        return update;
    }
    update.modified = true;
    if (RemoveLogica(program, *number)) {
        // Only after a removal does the working copy's number become -1. RenumeraSaltos then gets
        // the removed number and -1 to renumber jump targets, and the layout is redone.
        session.workingCopy.number = -1;
        RenumeraSaltos(program, *number, -1);
        update.layout = true;
    }
    return update;
}

ViewUpdate goToLogic(EditorSession& session, Prompts& prompts, const Language& language) {
    ViewUpdate update;
    // A fixed program caption and an empty default; the refusals here are error boxes, unlike the
    // box askPosition uses.
    const auto answer = prompts.input(kProgramCaption, language.text(kMsgGoToPrompt), "");
    if (!answer) {
        return update;
    }
    const auto number = typedLogicNumber(*answer);
    if (!number) {
        prompts.error(language.text(kMsgInvalidNumber));
        return update;
    }
    if (*number > session.program.count()) {
        prompts.error(language.text(kMsgNoSuchLogic));
        return update;
    }
    // Only scrolls: the session is not changed and modified stays false.
    update.scrollTo = *number;
    return update;
}

ViewUpdate editLogicTitle(EditorSession& session, int logic, Prompts& prompts,
                          const Language& language) {
    ViewUpdate update;
    TPrograma& program = session.program;
    // A logic number outside 1 ... count does nothing.
    if (logic < 1 || logic > program.count()) {
        return update;
    }
    // The current title is offered as the default text.
    const auto answer = prompts.input(language.text(kMsgTitleCaption),
                                      language.text(kMsgTitlePrompt), program.logic(logic).title);
    if (!answer) {
        return update;
    }
    program.logic(logic).setTitle(*answer);
    update.modified = true;
    // Writing the title into the working copy too keeps it when the open logic is later committed
    // over the stored entry.
    if (session.openLogic() == logic) {
        session.workingCopy.setTitle(*answer);
    }
    // The open logic is redrawn whenever one is open, even when the title changed on a different
    // logic.
    if (session.isOpen()) {
        update.redrawOpenLogic = true;
    }
    update.layout = true;
    return update;
}

} // namespace velmora::ladder

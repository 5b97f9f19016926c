/*
 * Moves logics between the edited program and the single working copy. The working copy counts as
 * open only while its number names an existing logic, so closing it just sets the number to -1.
 * The commit paths store the copy only after the passed validator accepts it, except for an empty
 * logic: Enter removes it and a double click stores it unchecked. Each path reports in a
 * ViewUpdate what the view must follow.
 */
#include "core/ladder/editing/editor_session.h"

namespace velmora::ladder {

namespace {

// A missing validator accepts nothing: storing unchecked logics is never the safe choice.
bool validated(const LogicValidator& validate, TLogica& logic) {
    return validate && validate(logic);
}

} // namespace

void EditorSession::reset() {
    LimpaPrograma(program);
    workingCopy = NovaLogica();
    workingCopy.number = -1;
}

int EditorSession::openLogic() const {
    const int n = workingCopy.number;
    // A number out of range, such as the -1 of a closed copy, reads as no logic open.
    return n >= 1 && n <= program.count() ? n : 0;
}

bool EditorSession::AbreLogica(int n) {
    if (n < 1 || n > program.count()) {
        return false;
    }
    workingCopy = program.logic(n);
    workingCopy.number = n;
    return true;
}

bool EditorSession::storeWorkingCopy() {
    const int n = openLogic();
    if (n == 0) {
        return false;
    }
    TLogica& stored = program.logic(n);
    // Title and comment changes count as well as logic changes, and the number is forced back to n
    // after the copy.
    const bool changed = !LogicasIguais(stored, workingCopy) || stored.title != workingCopy.title ||
                         stored.comment != workingCopy.comment;
    stored = workingCopy;
    stored.number = n;
    return changed;
}

void EditorSession::close(ViewUpdate& update) {
    workingCopy.number = -1;
    update.keyPreview = ViewUpdate::KeyPreview::Off;
    update.layout = true;
}

ViewUpdate EditorSession::ConfirmaLogica(const LogicValidator& validate) {
    ViewUpdate update;
    if (!isOpen() || !validated(validate, workingCopy)) {
        return update;
    }
    update.modified = storeWorkingCopy();
    close(update);
    return update;
}

ViewUpdate EditorSession::confirmByEnter(const LogicValidator& validate, Prompts& prompts) {
    ViewUpdate update;
    const int n = openLogic();
    if (n == 0) {
        return update;
    }
    update.modified = !LogicasIguais(workingCopy, program.logic(n));

    if (LinhasUsadas(workingCopy) == 0 && program.count() >= 2) {
        // Removing a logic moves every later one up: jumps must follow, as on delete.
        RemoveLogica(program, n);
        RenumeraSaltos(program, n, -1);
        update.modified = true;
        close(update);
        return update;
    }

    if (!validated(validate, workingCopy)) {
        return update;
    }
    // storeWorkingCopy is called first, so the || cannot skip the store when modified is already
    // true.
    update.modified = storeWorkingCopy() || update.modified;
    // Only Enter on the last logic goes on to append a new one.
    if (n < program.count()) {
        close(update);
        return update;
    }
    if (program.count() >= kMaxLogics) {
        close(update);
        prompts.error(kTextoLimiteLogicas);
        return update;
    }
    // The new logic is numbered one past the last and opened, and scrollToTop puts the committed
    // logic n at the top.
    TLogica appended = NovaLogica();
    appended.number = program.count() + 1;
    program.logics.push_back(std::move(appended));
    AbreLogica(program.count());
    update.modified = true;
    update.layout = true;
    update.scrollToTop = n;
    update.cursorHome = true;
    update.keyPreview = ViewUpdate::KeyPreview::On;
    return update;
}

ViewUpdate EditorSession::openByDoubleClick(int m, const LogicValidator& validate) {
    ViewUpdate update;
    const int n = openLogic();
    if (m < 1 || m > program.count() || m == n) {
        return update;
    }
    if (n != 0) {
        // An empty open logic skips validation and is stored as it is.
        if (LinhasUsadas(workingCopy) != 0 && !validated(validate, workingCopy)) {
            return update;
        }
        update.modified = storeWorkingCopy();
    }
    AbreLogica(m);
    update.layout = true;
    update.scrollTo = m;
    update.keyPreview = ViewUpdate::KeyPreview::On;
    return update;
}

ViewUpdate EditorSession::DescartaLogica() {
    ViewUpdate update;
    if (isOpen()) {
        close(update);
    }
    return update;
}

} // namespace velmora::ladder

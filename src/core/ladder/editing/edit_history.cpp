/*
 * Records undoable steps by diffing the stored logics against a shadow of shared snapshots. begin
 * syncs the shadow and captures the working copy, cursor and area. commit trims the common prefix
 * and suffix of logics, keeps only the differing run on each side, and splices the new snapshots
 * into the shadow. undo and redo put a side's run back into the program and the shadow at the
 * step's first index, then run the attached callbacks.
 */
#include "core/ladder/editing/edit_history.h"

#include <algorithm>
#include <unordered_set>

namespace velmora::ladder {

namespace {

bool sameWorkingCopy(const TLogica& a, const TLogica& b) {
    // Unlike sameContent, the logic number counts here, so opening another logic with equal
    // content is still a change.
    return a.number == b.number && sameContent(a, b);
}

std::size_t logicBytes(const TLogica& logic) {
    // An estimate: the object itself plus the heap buffers of its texts, with one byte each for
    // the terminator.
    std::size_t bytes = sizeof(TLogica);
    auto heap = [](const std::string& s) {
        // Short texts live inside the string object itself.
        return s.capacity() > 15 ? s.capacity() + 1 : 0;
    };
    for (const auto& column : logic.cells) {
        for (const TCelula& cell : column) {
            bytes += heap(cell.text);
        }
    }
    return bytes + heap(logic.title) + heap(logic.comment);
}

} // namespace

// Compares title, comment and cells only; the number is not compared, so a logic renumbered by
// apply still matches its shadow snapshot.
bool sameContent(const TLogica& a, const TLogica& b) {
    return a.title == b.title && a.comment == b.comment && a.cells == b.cells;
}

void EditHistory::syncShadow(const TPrograma& program) {
    shadow_.resize(program.logics.size());
    // The loop starts at 1, leaving entry 0 empty; commit reads shadow_.size() - 1 as the count of
    // logics seen at begin.
    for (int i = 1; i <= program.count(); ++i) {
        Snapshot& entry = shadow_[static_cast<std::size_t>(i)];
        // A snapshot whose content still matches is kept, so steps already holding it keep sharing
        // the same object.
        if (!entry || !sameContent(*entry, program.logic(i))) {
            entry = std::make_shared<const TLogica>(program.logic(i));
        }
    }
}

EditHistory::Snapshot EditHistory::workingCopySnapshot(const TLogica& logic) {
    // Reusing the snapshot lets a step's after side and the next step's before side point at one
    // object.
    if (!lastWorkingCopy_ || !sameWorkingCopy(*lastWorkingCopy_, logic)) {
        lastWorkingCopy_ = std::make_shared<const TLogica>(logic);
    }
    return lastWorkingCopy_;
}

void EditHistory::begin(const EditorSession& session, const EditorState& state) {
    // Syncing first makes the shadow equal to the program as the command starts, which is what
    // commit diffs against.
    syncShadow(session.program);
    pending_ = Side{workingCopySnapshot(session.workingCopy), state.cursor, state.area, {}};
    pendingAttached_.clear();
    begun_ = true;
}

void EditHistory::attach(std::function<void()> undo, std::function<void()> redo) {
    if (begun_) {
        pendingAttached_.push_back(Attached{std::move(undo), std::move(redo)});
    }
}

bool EditHistory::commit(const EditorSession& session, const EditorState& state) {
    if (!begun_) {
        return false;
    }
    begun_ = false;
    const TPrograma& program = session.program;
    const bool workingCopyChanged = !sameWorkingCopy(*pending_.workingCopy, session.workingCopy);

    const std::size_t before = shadow_.size() - 1;
    const std::size_t after = static_cast<std::size_t>(program.count());
    const std::size_t common = std::min(before, after);
    std::size_t prefix = 0;
    while (prefix < common &&
           sameContent(*shadow_[prefix + 1], program.logic(static_cast<int>(prefix) + 1))) {
        ++prefix;
    }
    // Suffix is capped at common - prefix so the two runs never overlap. Example: 5 logics before,
    // 6 after with one inserted at 3: prefix stops at 2, suffix matches 5 with 6, 4 with 5 and 3
    // with 4, reaching the cap of 3, so the before run 3..2 is empty, the after run is logic 3
    // alone, and from is 3.
    std::size_t suffix = 0;
    while (
        suffix < common - prefix &&
        sameContent(*shadow_[before - suffix], program.logic(static_cast<int>(after - suffix)))) {
        ++suffix;
    }
    // True when the counts differ or a logic within the common length differs.
    const bool programChanged = !(prefix == before && before == after);
    if (!workingCopyChanged && !programChanged && pendingAttached_.empty()) {
        return false;
    }

    Step step;
    step.from = static_cast<int>(prefix) + 1;
    step.before = pending_;
    step.after = Side{workingCopySnapshot(session.workingCopy), state.cursor, state.area, {}};
    if (programChanged) {
        // Shadow entries prefix+1 up to before-suffix are the replaced run; they move into the
        // before side as they are.
        const auto first = shadow_.begin() + static_cast<std::ptrdiff_t>(prefix + 1);
        const auto last = shadow_.begin() + static_cast<std::ptrdiff_t>(before - suffix + 1);
        step.before.logics.assign(first, last);
        for (std::size_t i = prefix + 1; i <= after - suffix; ++i) {
            step.after.logics.push_back(
                std::make_shared<const TLogica>(program.logic(static_cast<int>(i))));
        }
        // The shadow takes the after snapshots themselves, so the next syncShadow finds them equal
        // and copies nothing.
        shadow_.erase(first, last);
        shadow_.insert(shadow_.begin() + static_cast<std::ptrdiff_t>(prefix + 1),
                       step.after.logics.begin(), step.after.logics.end());
    }
    step.attached = std::move(pendingAttached_);
    pendingAttached_.clear();
    // Dropping every step past done_ discards the redoable ones before the new step is appended.
    steps_.resize(done_);
    steps_.push_back(std::move(step));
    ++done_;
    pending_ = Side{};
    return true;
}

void EditHistory::apply(const Side& from, const Side& to, int first, EditorSession& session,
                        EditorState& state) {
    TPrograma& program = session.program;
    if (!from.logics.empty() || !to.logics.empty()) {
        const auto size = program.logics.size();
        // Both ends are clamped to the program size, so a run reaching past the end erases only
        // what exists.
        const auto start = std::min(static_cast<std::size_t>(first), size);
        const auto end = std::min(start + from.logics.size(), size);
        program.logics.erase(program.logics.begin() + static_cast<std::ptrdiff_t>(start),
                             program.logics.begin() + static_cast<std::ptrdiff_t>(end));
        std::vector<TLogica> restored;
        restored.reserve(to.logics.size());
        for (const Snapshot& logic : to.logics) {
            restored.push_back(*logic);
        }
        program.logics.insert(program.logics.begin() + static_cast<std::ptrdiff_t>(start),
                              restored.begin(), restored.end());
        // Every logic from the splice point onwards gets its index as number, since the run may
        // change the count.
        for (int i = static_cast<int>(start); i <= program.count(); ++i) {
            program.logic(i).number = i;
        }
        // The shadow follows the same change.
        if (shadow_.size() >= end) {
            // The snapshots of the target side go in unchanged, so the next begin keeps them.
            shadow_.erase(shadow_.begin() + static_cast<std::ptrdiff_t>(start),
                          shadow_.begin() + static_cast<std::ptrdiff_t>(end));
            shadow_.insert(shadow_.begin() + static_cast<std::ptrdiff_t>(start), to.logics.begin(),
                           to.logics.end());
        }
    }
    session.workingCopy = *to.workingCopy;
    // The restored snapshot becomes the last working copy, so the next begin reuses it instead of
    // copying.
    lastWorkingCopy_ = to.workingCopy;
    state.cursor = to.cursor;
    state.last = to.cursor;
    state.area = to.area;
    state.placing = false;
}

ViewUpdate EditHistory::undo(EditorSession& session, EditorState& state) {
    ViewUpdate update;
    if (!canUndo()) {
        return update;
    }
    // done_ counts the steps done, so after the decrement it indexes the step being undone; redo
    // reads at done_ before incrementing.
    --done_;
    const Step& step = steps_[done_];
    apply(step.after, step.before, step.from, session, state);
    // Callbacks are undone last first, after the logics and working copy are restored.
    for (auto it = step.attached.rbegin(); it != step.attached.rend(); ++it) {
        it->undo();
    }
    update.modified = true;
    update.layout = true;
    return update;
}

ViewUpdate EditHistory::redo(EditorSession& session, EditorState& state) {
    ViewUpdate update;
    if (!canRedo()) {
        return update;
    }
    const Step& step = steps_[done_];
    ++done_;
    apply(step.before, step.after, step.from, session, state);
    for (const Attached& a : step.attached) {
        a.redo();
    }
    update.modified = true;
    update.layout = true;
    return update;
}

void EditHistory::clear() {
    steps_.clear();
    done_ = 0;
    shadow_.clear();
    lastWorkingCopy_.reset();
    pending_ = Side{};
    pendingAttached_.clear();
    begun_ = false;
}

std::size_t EditHistory::bytesHeld() const {
    std::unordered_set<const TLogica*> seen;
    std::size_t bytes = steps_.capacity() * sizeof(Step) + shadow_.capacity() * sizeof(Snapshot);
    auto count = [&](const Snapshot& s) {
        if (s && seen.insert(s.get()).second) {
            // Pointer identity in seen counts a snapshot shared by several steps or the shadow
            // once; the fixed allowance covers the control block.
            bytes += logicBytes(*s) + 2 * sizeof(void*) * 4; // the control block
        }
    };
    for (const Step& step : steps_) {
        for (const Side* side : {&step.before, &step.after}) {
            count(side->workingCopy);
            bytes += side->logics.capacity() * sizeof(Snapshot);
            for (const Snapshot& s : side->logics) {
                count(s);
            }
        }
    }
    for (const Snapshot& s : shadow_) {
        count(s);
    }
    return bytes;
}

} // namespace velmora::ladder

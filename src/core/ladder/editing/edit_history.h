#pragma once

// Undo and redo of every ladder edit. Each command that changes the working copy or the stored
// logics is one step, holding the state before and after it: the working copy (with its open
// logic number), the editing cursor and marked area, and the stored logics the command changed.
// A step never copies the whole program: logics are shared snapshots, and a step keeps only
// the run of logics that differ between before and after. A command that changed nothing
// records nothing; a new step drops the steps that could be redone.

#include "core/ladder/editing/editor_session.h"
#include "core/ladder/editing/editor_state.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace velmora::ladder {

class EditHistory {
public:
    // Before a command: remembers the state it starts from.
    void begin(const EditorSession& session, const EditorState& state);
    // After it: records a step when the working copy or a stored logic changed. True when a
    // step was recorded.
    bool commit(const EditorSession& session, const EditorState& state);

    // Runs `command` as one step. A command run from inside another is part of its step.
    template <class Command>
    decltype(auto) run(const EditorSession& session, const EditorState& state, Command&& command) {
        if (depth_++ == 0) {
            begin(session, state);
        }
        struct Commit {
            EditHistory& history;
            const EditorSession& session;
            const EditorState& state;
            ~Commit() {
                if (--history.depth_ == 0) {
                    history.commit(session, state);
                }
            }
        } commit{*this, session, state};
        return command();
    }

    // While a step runs: the undo and redo of a change the history does not hold itself (a
    // table changed together with the ladder). A step with such changes is recorded even when
    // no logic changed; undo runs them after the logics are restored, last first.
    void attach(std::function<void()> undo, std::function<void()> redo);

    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < steps_.size(); }

    // Restores the state before the last step done (after it, for redo). The view update says
    // to mark the project modified and run the layout pass; nothing when there is no step.
    ViewUpdate undo(EditorSession& session, EditorState& state);
    ViewUpdate redo(EditorSession& session, EditorState& state);

    // Forgets every step (a project created, opened or closed; an upload).
    void clear();

    // Steps held (done and undone).
    std::size_t size() const { return steps_.size(); }
    // Bytes the history holds, counted from its snapshots (each snapshot once).
    std::size_t bytesHeld() const;

private:
    using Snapshot = std::shared_ptr<const TLogica>;

    struct Side {
        Snapshot workingCopy;
        CellPosition cursor;
        MarkedArea area;
        std::vector<Snapshot> logics; // the changed run of stored logics
    };
    struct Attached {
        std::function<void()> undo;
        std::function<void()> redo;
    };
    struct Step {
        int from = 1; // first logic of the run (both sides start there)
        Side before;
        Side after;
        std::vector<Attached> attached;
    };

    // The shadow of the program as last seen, logic by logic; entry 0 unused.
    void syncShadow(const TPrograma& program);
    Snapshot workingCopySnapshot(const TLogica& logic);
    void apply(const Side& from, const Side& to, int first, EditorSession& session,
               EditorState& state);

    std::vector<Step> steps_;
    std::size_t done_ = 0;
    std::vector<Snapshot> shadow_;
    Snapshot lastWorkingCopy_;
    Side pending_;
    std::vector<Attached> pendingAttached_;
    bool begun_ = false;
    int depth_ = 0;
};

// Whether two logics hold the same content: cells, title, comment and number.
bool sameContent(const TLogica& a, const TLogica& b);

} // namespace velmora::ladder

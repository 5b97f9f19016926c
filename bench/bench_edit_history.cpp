// The edit history over a full program: 1,000 single-cell edits of the open logic in a
// 999-logic program. Targets: the history holds under 32 MB (heap in use, measured), and one
// undo or redo (without the layout pass) takes under 1 ms.
#include "core/ladder/editing/edit_history.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <string>

namespace {

using namespace velmora::ladder;

constexpr int kEdits = 1000;

std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

void fill(EditorSession& session) {
    setLogicCount(session.program, kMaxLogics);
    for (int i = 1; i <= kMaxLogics; ++i) {
        for (int c = 0; c < 5; ++c) {
            session.program.logic(i).element(c, 0).set("CNA1001000#%M" + std::to_string(c + i));
        }
    }
    session.AbreLogica(500);
}

void edit(EditHistory& history, EditorSession& session, EditorState& state, int k) {
    history.run(session, state, [&] {
        session.workingCopy.element(k % 9, 1 + k % 7).set("CNF1001000#%M" + std::to_string(k));
    });
}

void BM_HistoryMemory(benchmark::State& run) {
    for (auto _ : run) {
        EditorSession session;
        EditorState state;
        fill(session);
        const std::size_t before = heapInUse();
        auto history = std::make_unique<EditHistory>();
        for (int k = 0; k < kEdits; ++k) {
            edit(*history, session, state, k);
        }
        const std::size_t held = heapInUse() - before;
        run.counters["history_MB"] = static_cast<double>(held) / (1024.0 * 1024.0);
        run.counters["counted_MB"] = static_cast<double>(history->bytesHeld()) / (1024.0 * 1024.0);
        if (held >= 32u * 1024 * 1024) {
            run.SkipWithError("the history holds 32 MB or more");
        }
    }
}
BENCHMARK(BM_HistoryMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_UndoRedo(benchmark::State& run) {
    EditorSession session;
    EditorState state;
    fill(session);
    EditHistory history;
    for (int k = 0; k < kEdits; ++k) {
        edit(history, session, state, k);
    }
    bool undoing = true;
    for (auto _ : run) {
        if (undoing) {
            history.undo(session, state);
        } else {
            history.redo(session, state);
        }
        if (!history.canUndo()) {
            undoing = false;
        } else if (!history.canRedo()) {
            undoing = true;
        }
    }
}
BENCHMARK(BM_UndoRedo)->Unit(benchmark::kMicrosecond);

// A step over the stored logics: three logics removed at the front of 999, then undone and
// redone (every later logic is renumbered each time).
void BM_UndoRedoProgramStep(benchmark::State& run) {
    EditorSession session;
    EditorState state;
    fill(session);
    session.DescartaLogica();
    EditHistory history;
    history.run(session, state, [&] {
        session.program.logics.erase(session.program.logics.begin() + 1,
                                     session.program.logics.begin() + 4);
    });
    for (auto _ : run) {
        history.undo(session, state);
        history.redo(session, state);
    }
}
BENCHMARK(BM_UndoRedoProgramStep)->Unit(benchmark::kMicrosecond);

} // namespace

// The input controller's edits run through the edit history: each event that changes the
// ladder is one step; undo gives the state before it, redo the state after.
#include "core/ladder/editing/edit_history.h"
#include "input_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace velmora::ladder {
namespace {

using fixtures::InputRig;

// Snapshot of everything an undoable event can change: the text of every cell of each stored
// logic, then of the working copy, plus the open logic's number. The defaulted == lets one
// snapshot be compared whole against another.
struct Seen {
    std::vector<std::string> cells; // stored logics, then the working copy
    int open = 0;
    bool operator==(const Seen&) const = default;
};

Seen seen(const InputRig& rig) {
    Seen s;
    auto add = [&](const TLogica& l) {
        for (const auto& column : l.cells) {
            for (const auto& cell : column) {
                s.cells.push_back(cell.text);
            }
        }
    };
    // Logics are numbered from 1, so the loop runs from 1 to count() inclusive.
    for (int i = 1; i <= rig.session.program.count(); ++i) {
        add(rig.session.program.logic(i));
    }
    add(rig.session.workingCopy);
    s.open = rig.session.openLogic();
    return s;
}

struct EventCase {
    const char* name;
    std::function<void(InputRig&)> prepare;
    std::function<void(InputRig&)> event;
};

// Failure messages name the case.
void PrintTo(const EventCase& c, std::ostream* os) {
    *os << c.name;
}

class InputThroughHistory : public ::testing::TestWithParam<EventCase> {};
TEST_P(InputThroughHistory, UndoAndRedoEachEvent) {
    InputRig rig(3, 1);
    // Gives the working copy a contact at (0, 0) before any case runs, so the Delete, Enter and
    // Escape cases have a placed element to act on.
    rig.session.workingCopy.element(0, 0).set("CNA1001010#%I0.0");
    if (GetParam().prepare) {
        GetParam().prepare(rig);
    }
    EditHistory history;
    // The snapshot is taken after prepare, so only the event passed to run() is the recorded step
    // that undo and redo must reverse and replay.
    const Seen before = seen(rig);
    history.run(rig.session, rig.state, [&] { GetParam().event(rig); });
    const Seen after = seen(rig);
    // Without this guard, a case whose event changes nothing would pass the undo and redo checks
    // trivially.
    ASSERT_NE(before, after);
    history.undo(rig.session, rig.state);
    EXPECT_EQ(seen(rig), before);
    history.redo(rig.session, rig.state);
    EXPECT_EQ(seen(rig), after);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, InputThroughHistory,
    ::testing::Values(
        EventCase{"ClickPlacesTheTool", [](InputRig& r) { r.tool = 1; },
                  [](InputRig& r) { r.click(3, 0); }},
        EventCase{"OperandEntered",
                  [](InputRig& r) {
                      // Placing the contact during prepare keeps it out of the history, so undo
                      // only removes the operand entry.
                      r.tool = 1;
                      r.click(3, 0);
                  },
                  [](InputRig& r) { r.input->entryEnter("%I0.7"); }},
        EventCase{"DeleteKey",
                  [](InputRig& r) {
                      // The cursor sits on the contact at (0, 0), and the queued Yes answers the
                      // prompt the Delete key raises.
                      r.cursor = {0, 0};
                      r.prompts.queueAnswer(Prompts::Answer::Yes);
                  },
                  [](InputRig& r) { r.input->keyDown(Key::Delete); }},
        EventCase{"EnterCommits", {}, [](InputRig& r) { r.input->keyDown(Key::Enter); }},
        EventCase{"EscapeDiscards", {}, [](InputRig& r) { r.input->keyDown(Key::Escape); }},
        EventCase{"DoubleClickOpensAnother",
                  {},
                  [](InputRig& r) {
                      // The rig opens logic 1, so a double click inside logic 3 opens a different
                      // logic and changes Seen::open.
                      const auto [x, y] = r.pointAt(3, 0, 0);
                      r.input->doubleClick(r.geometry, x, y);
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velmora::ladder

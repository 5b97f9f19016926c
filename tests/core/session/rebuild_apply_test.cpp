// Putting a rebuilt program in place: slot 1, no logic open, the project marked modified.
#include "core/session/rebuild_apply.h"

#include "core/workspace.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Starts from a named program with logic 1 open and the project marked unmodified, so every flag
// checked afterwards must have been set by the apply.
TEST(RebuildApply, ReplacesTheProgramAndMarksTheProjectModified) {
    Workspace ws;
    ws.ladder.program.setName("Maquina 01");
    ws.ladder.program.logic(1).element(0, 0).set("CNA1001010#%I0.9");
    ASSERT_TRUE(ws.ladder.AbreLogica(1));
    ws.project.record.modified = false;

    ladder::TPrograma rebuilt;
    // The rebuilt program is given no name, and the old name survives the apply.
    rebuilt.logics.resize(3);
    rebuilt.logic(1).element(0, 0).set("CNA1001010#%I0.0");
    rebuilt.logic(2).element(9, 0).set("BOB1001010#%Q0.0");

    const ladder::ViewUpdate update = aplicaReconstrucao(ws, rebuilt);

    EXPECT_TRUE(update.modified);
    EXPECT_TRUE(update.layout);
    EXPECT_EQ(update.keyPreview, ladder::ViewUpdate::KeyPreview::On);
    EXPECT_TRUE(ws.project.record.modified);
    EXPECT_FALSE(ws.ladder.isOpen());
    EXPECT_EQ(ws.ladder.program.name, "Maquina 01");
    // The result counts two logics even though rebuilt.logics was resized to three, and logic 2
    // carries number 2.
    ASSERT_EQ(ws.ladder.program.count(), 2);
    EXPECT_EQ(ws.ladder.program.logic(2).number, 2);
    EXPECT_EQ(ws.ladder.program.logic(1).element(0, 0).text, "CNA1001010#%I0.0");
    // Project slot 1 ends up with the same logics as the workspace program.
    const ladder::TPrograma& slot = ws.project.record.program(1);
    ASSERT_EQ(slot.count(), 2);
    EXPECT_TRUE(ladder::LogicasIguais(slot.logic(1), rebuilt.logic(1)));
    EXPECT_TRUE(ladder::LogicasIguais(slot.logic(2), rebuilt.logic(2)));
}

} // namespace
} // namespace velmora

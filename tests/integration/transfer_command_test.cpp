// The download command's questions before anything is prepared or sent: the consistency
// check's warning window refuses a program with warnings, and a modified project (or a changed
// panel page) is offered for saving.
#include "core/comm/transfer.h"
#include "core/lang/language_file.h"
#include "core/workspace.h"

#include "support/ladder_builder.h"
#include "support/manual_timers.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::comm {
namespace {

using Answer = Prompts::Answer;

// One rung, or the same coil written by two rungs (a consistency warning).
ladder::TPrograma program(bool twoWriters) {
    using compiler::test::LogicBuilder;
    LogicBuilder a, b;
    a.contact(0, 0, "%I0.0").wires(1, 8, 0).coil(0, "%Q0.0");
    b.contact(0, 0, "%I0.1").wires(1, 8, 0).coil(0, "%Q0.0");
    ladder::TPrograma p;
    ladder::setLogicCount(p, twoWriters ? 2 : 1);
    p.logic(1) = a.logic;
    if (twoWriters) {
        p.logic(2) = b.logic;
        p.logic(2).number = 2;
    }
    return p;
}

struct SaveCase {
    bool modified;
    bool pageChanged;
    bool withSave;
    Answer answer;
    bool asked;
    bool saved;
};

class DownloadSaveOffer : public ::testing::TestWithParam<SaveCase> {};

TEST_P(DownloadSaveOffer, AModifiedProjectIsOfferedForSavingBeforeTheDownload) {
    const SaveCase& c = GetParam();
    Workspace ws;
    ASSERT_TRUE(
        CarregaIdiomas(std::string(VELMORA_DATA_DIR) + "/ConfigIdiomas.txt", ws.language.table));
    ws.session.projectOpen = true;
    ws.project.record.program(1) = program(false);
    ws.ladder.program = program(false);
    ws.project.record.modified = c.modified;
    test::ScriptedPrompts prompts;
    prompts.queueAnswer(c.answer);
    test::FixedClock clock;
    int saves = 0, checks = 0;
    TransferView view;
    view.warnings = [&checks](const std::vector<compiler::ConsistencyWarning>&) {
        ++checks;
        return false;
    };
    view.pageChanged = [&c] { return c.pageChanged; };
    if (c.withSave) {
        view.save = [&saves] { ++saves; };
    }
    // No link is in place: the command goes no further than the questions and the image.
    TbDownLoadClick(ws, prompts, clock, {}, nullptr, view);
    EXPECT_EQ(checks, 0); // a program without warnings never shows the window
    const std::vector<std::string> asked =
        c.asked ? std::vector<std::string>{ws.language.text(kMsgSaveModified)}
                : std::vector<std::string>{};
    std::vector<std::string> questions;
    for (const auto& s : prompts.shown) {
        if (s.kind == Prompts::Kind::Confirmation) {
            questions.push_back(s.text);
        }
    }
    EXPECT_EQ(questions, asked);
    EXPECT_EQ(saves, c.saved ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DownloadSaveOffer,
                         ::testing::Values(SaveCase{true, false, true, Answer::Yes, true, true},
                                           SaveCase{true, false, true, Answer::No, true, false},
                                           SaveCase{false, true, true, Answer::Yes, true, true},
                                           SaveCase{false, false, true, Answer::Yes, false, false},
                                           SaveCase{true, true, false, Answer::Yes, false, false}));

TEST(DownloadConsistency, WarningsShownAndNotAcceptedRefuseBeforeAnyQuestion) {
    for (const bool goOn : {false, true}) {
        Workspace ws;
        ASSERT_TRUE(CarregaIdiomas(std::string(VELMORA_DATA_DIR) + "/ConfigIdiomas.txt",
                                   ws.language.table));
        ws.session.projectOpen = true;
        ws.project.record.program(1) = program(true);
        ws.ladder.program = program(true);
        ws.project.record.modified = true;
        test::ScriptedPrompts prompts;
        test::FixedClock clock;
        std::vector<compiler::ConsistencyWarning> seen;
        int saves = 0;
        TransferView view;
        view.warnings = [&](const std::vector<compiler::ConsistencyWarning>& w) {
            seen = w;
            return goOn;
        };
        view.save = [&saves] { ++saves; };
        const Comando result = TbDownLoadClick(ws, prompts, clock, {}, nullptr, view);
        ASSERT_FALSE(seen.empty());
        // A coil written twice is a repetition: the download cannot start even when the user
        // would go on, and nothing more is asked.
        EXPECT_TRUE(compiler::hasBlockingWarning(seen));
        EXPECT_EQ(result, Comando::Recusado);
        EXPECT_TRUE(prompts.shown.empty());
        EXPECT_EQ(saves, 0);
    }
}

} // namespace
} // namespace velmora::comm

/*
 * Tests copying a block of ladder logics and pasting it from the clipboard text. copyBlock either
 * writes the block's text to a MemoryClipboard or, with its last flag false, inserts the block
 * straight into the program. pasteBlockFromClipboard reads that text into a LadderClipboard, asks
 * for a position through ScriptedPrompts, and inserts the block there. Message n in testLanguage
 * reads "Mn", so the expected prompt texts name message numbers. Refused pastes must leave the
 * program, the open working copy and the returned ViewUpdate unchanged.
 */
#include "core/comm/counters_table.h"
#include "core/comm/timers_table.h"
#include "core/project/block_text.h"
#include "core/session/block_clipboard.h"
#include "support/memory_clipboard.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <random>

namespace velmora {
namespace {

using ladder::CopyBlockRequest;
using ladder::EditorSession;
using ladder::LadderClipboard;
using ladder::TPrograma;
using ladder::ViewUpdate;
using test::MemoryClipboard;
using test::ScriptedPrompts;

// There is a header row, then rows 1 to 569 reading "M1" to "M569". Message 552 carries " [0]",
// which the warning test shows being replaced by the list "1/2/3, 2/0/5".
Language testLanguage() {
    Language language;
    language.table.rows.push_back({"#", "where", "Portugues"});
    for (int n = 1; n <= 569; ++n) {
        std::string text = "M" + std::to_string(n);
        if (n == 552) {
            text += " [0]";
        }
        language.table.rows.push_back({std::to_string(n), "clipboard", text});
    }
    return language;
}

// Cell text ending in the target logic number. RoundTrip and generated use it to make logics point
// at other logics.
std::string jumpTo(int target) {
    return "JMP1001000#" + std::to_string(target);
}

// Logic i gets one cell holding %M plus i and the title prefix plus i, so titles show where each
// logic ended up after a paste.
TPrograma programOf(int n, const std::string& prefix = "L") {
    TPrograma p;
    ladder::setLogicCount(p, n);
    for (int i = 1; i <= n; ++i) {
        p.logic(i).cell(1, 0).set("CNA1001010#%M" + std::to_string(i));
        p.logic(i).setTitle(prefix + std::to_string(i));
    }
    return p;
}

std::vector<std::string> titles(const TPrograma& p) {
    std::vector<std::string> out;
    for (int i = 1; i <= p.count(); ++i) {
        out.push_back(p.logic(i).title);
    }
    return out;
}

// Counts, cells through LogicasIguais, titles and comments must all match, because a paste can
// move titles and comments along with the cells.
bool sameProgram(const TPrograma& a, const TPrograma& b) {
    if (a.count() != b.count()) {
        return false;
    }
    for (int i = 1; i <= a.count(); ++i) {
        if (!ladder::LogicasIguais(a.logic(i), b.logic(i)) ||
            a.logic(i).title != b.logic(i).title || a.logic(i).comment != b.logic(i).comment) {
            return false;
        }
    }
    return true;
}

class BlockClipboard : public ::testing::Test {
protected:
    Language language = testLanguage();
    ScriptedPrompts prompts;
    MemoryClipboard clipboardText;
    LadderClipboard clipboard;
    EditorSession session;
};

TEST_F(BlockClipboard, CopyToTheClipboardWritesTheTextAndLeavesTheProgram) {
    session.program = programOf(4);
    // With the clipboard flag set, the copy changes no view, keeps all four logics, and writes the
    // same text blockClipboardText gives for logics 2 to 3.
    const ViewUpdate u =
        copyBlock(session, CopyBlockRequest{2, 3, 1, true}, clipboardText, prompts, language);
    EXPECT_EQ(u, ViewUpdate{});
    EXPECT_EQ(session.program.count(), 4);
    ASSERT_TRUE(clipboardText.text);
    EXPECT_EQ(*clipboardText.text, project::blockClipboardText(session.program, 2, 3));
}

TEST_F(BlockClipboard, CopyWithTheLastBelowTheFirstIsRefusedWith254) {
    session.program = programOf(4);
    // A first logic after the last gives message 254 and writes nothing.
    copyBlock(session, CopyBlockRequest{3, 2, 1, true}, clipboardText, prompts, language);
    EXPECT_EQ(clipboardText.writes, 0);
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"M254"});
}

TEST_F(BlockClipboard, RoundTripIntoAnotherProject) {
    session.program = programOf(5);
    // Logic 4 points at logic 2, and both lie inside the copied block 2 to 4.
    session.program.logic(4).cell(3, 1).set(jumpTo(2));
    copyBlock(session, CopyBlockRequest{2, 4, 1, true}, clipboardText, prompts, language);
    EditorSession other;
    other.program = programOf(2, "B");
    // The answer "2" to the position prompt puts the block before B2. The prompt offers "1" as its
    // default.
    prompts.queueInput("2");
    const ViewUpdate u =
        pasteBlockFromClipboard(other, clipboard, clipboardText, prompts, language);
    EXPECT_TRUE(u.modified);
    EXPECT_TRUE(u.layout);
    // The three copied logics sit between B1 and B2.
    EXPECT_EQ(titles(other.program), (std::vector<std::string>{"B1", "L2", "L3", "L4", "B2"}));
    EXPECT_EQ(prompts.inputs[0].defaultValue, "1");
    EXPECT_EQ(prompts.inputs[0].caption, "Velmora");
    // The parsed block, three logics, stays in the LadderClipboard after the paste.
    EXPECT_TRUE(clipboard.blockFilled);
    EXPECT_EQ(clipboard.block.count(), 3);
}

struct PasteCase {
    const char* name;
    std::optional<std::string> clipboard;
    std::string typed;
    bool logicOpen;
    std::vector<std::string> shown;
};

// Failure messages name the case.
void PrintTo(const PasteCase& c, std::ostream* os) {
    *os << c.name;
}
class PasteRefusals : public BlockClipboard, public ::testing::WithParamInterface<PasteCase> {};
TEST_P(PasteRefusals, ChangeNothing) {
    const auto& c = GetParam();
    session.program = programOf(3);
    if (c.logicOpen) {
        // Opening logic 2 and editing its working copy makes the paste refuse with M225. The copy
        // taken below proves the edit survives.
        session.AbreLogica(2);
        session.workingCopy.cell(5, 0).set("CNA1001000#%I0.3");
    }
    const ladder::TLogica working = session.workingCopy;
    clipboardText.text = c.clipboard;
    prompts.queueInput(c.typed);
    const ViewUpdate u =
        pasteBlockFromClipboard(session, clipboard, clipboardText, prompts, language);
    EXPECT_EQ(u, ViewUpdate{});
    EXPECT_TRUE(sameProgram(session.program, programOf(3)));
    EXPECT_TRUE(ladder::LogicasIguais(session.workingCopy, working));
    EXPECT_EQ(session.workingCopy.number, working.number);
    EXPECT_EQ(prompts.texts(), c.shown);
}
// The cases map to these messages: M551 for no text, unreadable text, or text holding only an
// empty logic; M277 for an answer that is not a number or is zero; kTextoPosicaoInvalida for 5 on
// three logics; and M466 for logic number 999.
INSTANTIATE_TEST_SUITE_P(
    Cases, PasteRefusals,
    ::testing::Values(
        PasteCase{"LogicOpen", "0010001CNA", "1", true, {"M225"}},
        PasteCase{"NoText", std::nullopt, "1", false, {"M551"}},
        PasteCase{"NothingReadable", "hello", "1", false, {"M551"}},
        PasteCase{"OnlyTheEmptyLogic", "00199\r\n00198\r\n00198\r\n", "1", false, {"M551"}},
        PasteCase{"NotANumber", "0010001CNA", "x", false, {"M277"}},
        PasteCase{"Zero", "0010001CNA", "0", false, {"M277"}},
        PasteCase{"PastTheEnd", "0010001CNA", "5", false, {ladder::kTextoPosicaoInvalida}},
        PasteCase{"LogicNumber999", "9990001CNA", "1", false, {"M466"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlockClipboard, PositionAfterTheLastAppends) {
    session.program = programOf(3);
    // Position 4 on three logics is one past the end, so the block is added after L3.
    clipboardText.text = "0010001CNA1001010#%I0.0\r\n00199New";
    prompts.queueInput("4");
    pasteBlockFromClipboard(session, clipboard, clipboardText, prompts, language);
    EXPECT_EQ(titles(session.program), (std::vector<std::string>{"L1", "L2", "L3", "New"}));
}

TEST_F(BlockClipboard, UnstorableCellsAreNamedInOneWarning) {
    session.program = programOf(1);
    // Two cells cannot be stored. Both are named in a single M552 warning, and the paste still
    // goes ahead, growing the program from 1 to 3 logics.
    clipboardText.text = "0010001CNA1001010#%I0.0\r\n0010203CNA\xE9\r\n0020005\x01X\r\n0020001CNA";
    prompts.queueInput("1");
    pasteBlockFromClipboard(session, clipboard, clipboardText, prompts, language);
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"M552 1/2/3, 2/0/5"});
    EXPECT_EQ(session.program.count(), 3);
    // The refused cell of logic 1 stays empty.
    EXPECT_TRUE(session.program.logic(1).cell(3, 2).empty());
}

TEST_F(BlockClipboard, TimersAndCountersAreRegisteredOnlyAfterTheInsertion) {
    comm::TimersTable timers;
    comm::CountersTable counters;
    session.program = programOf(1);
    // The sink receives the pasted timers and counters, so timer 4 and counter 2 appear in the
    // tables once the logics are in.
    clipboardText.text = "0010003TON1001000#%T4#10#1#1\r\n0010103TON2001000\r\n"
                         "0020003CUP1001000#%C2#5\r\n0030001CNA1001010#%T9";
    prompts.queueInput("1");
    pasteBlockFromClipboard(session, clipboard, clipboardText, prompts, language,
                            registeringSink(&timers, &counters));
    ASSERT_EQ(session.program.count(), 4);
    ASSERT_GE(timers.rows.size(), 1u);
    EXPECT_EQ(timers.rows[0].id, "4");
    ASSERT_GE(counters.rows.size(), 1u);
    EXPECT_EQ(counters.rows[0].id, "2");

    // Refused at the limit: nothing registered.
    comm::TimersTable untouched;
    // A program already at kMaxLogics refuses the paste, and the sink never runs.
    session.program = programOf(ladder::kMaxLogics);
    prompts.queueInput("1");
    pasteBlockFromClipboard(session, clipboard, clipboardText, prompts, language,
                            registeringSink(&untouched, nullptr));
    EXPECT_EQ(untouched, comm::TimersTable{});
}

// A generated program with random jumps.
TPrograma generated(std::mt19937& random, int n) {
    TPrograma p = programOf(n);
    for (int i = 1; i <= n; ++i) {
        if (random() % 2 == 0) {
            p.logic(i).cell(3, 1).set(
                jumpTo(1 + static_cast<int>(random() % static_cast<unsigned>(n))));
            p.logic(i).cell(5, 1).set("JMP2001000");
        }
        if (random() % 3 == 0) {
            p.logic(i).setComment("c" + std::to_string(i) + "\r\nmore");
        }
    }
    return p;
}

TEST(BlockClipboardProperty, ClipboardCopyAndPasteEqualsTheCopyIntoTheProgram) {
    // The fixed seed makes every round repeatable when a failure is reported.
    std::mt19937 random(2121);
    const Language language = testLanguage();
    for (int round = 0; round < 60; ++round) {
        // n is 1 to 15, first is 1 to n, last is first to n, and position is 1 to n plus 1, which
        // appends.
        const int n = 1 + static_cast<int>(random() % 15);
        const int first = 1 + static_cast<int>(random() % static_cast<unsigned>(n));
        const int last = first + static_cast<int>(random() % static_cast<unsigned>(n - first + 1));
        const int position = 1 + static_cast<int>(random() % static_cast<unsigned>(n + 1));
        const TPrograma program = generated(random, n);

        EditorSession direct;
        direct.program = program;
        ScriptedPrompts prompts;
        MemoryClipboard clipboardText;
        // With the last flag false, the block goes straight into the program at position.
        copyBlock(direct, CopyBlockRequest{first, last, position, false}, clipboardText, prompts,
                  language);

        EditorSession viaText;
        viaText.program = program;
        LadderClipboard clipboard;
        // The same block is then written as text and pasted at the same position.
        copyBlock(viaText, CopyBlockRequest{first, last, position, true}, clipboardText, prompts,
                  language);
        prompts.queueInput(std::to_string(position));
        pasteBlockFromClipboard(viaText, clipboard, clipboardText, prompts, language);
        // No prompt text at all means neither a refusal nor an unstorable-cell warning.
        EXPECT_TRUE(prompts.shown.empty()) << round;
        // Equal programs show the text path keeps everything the direct copy keeps.
        EXPECT_TRUE(sameProgram(direct.program, viaText.program)) << "round " << round;
    }
}

} // namespace
} // namespace velmora

#include "core/project/block_text.h"

#include <gtest/gtest.h>

namespace velmora::project {
namespace {

using ladder::TPrograma;

// Three logics; logics 2 and 3 are the selection: a titled, commented logic with a contact on
// the rail, a link, a two-row timer and a jump to logic 3 in row 1, then a logic with a coil.
TPrograma sample() {
    TPrograma p;
    ladder::setLogicCount(p, 3);
    p.setName("MAQUINA");
    p.logic(1).setTitle("Outra");
    p.logic(1).cell(1, 0).set("CNA1001010#%I0.7");
    ladder::TLogica& l2 = p.logic(2);
    l2.setTitle("Partida");
    l2.setComment("Linha 1\r\nLinha 2");
    l2.cell(1, 0).set("CNA1001010#%I0.0");
    l2.cell(2, 0).set("I000");
    l2.cell(3, 0).set("TON1001000#T1#10#1#1");
    l2.cell(3, 1).set("TON2001000");
    l2.cell(5, 1).set("JMP1001000#3");
    l2.cell(7, 1).set("JMP2001000");
    p.logic(3).cell(19, 0).set("BOB1001000#%Q0.0");
    return p;
}

const char* const kExpected = "0010001CNA1001010#%I0.0\r\n"
                              "0010002I000\r\n"
                              "0010003TON1001000#T1#10#1#1\r\n"
                              "0010103TON2001000\r\n"
                              "0010105JMP1001000#3\r\n"
                              "0010107JMP2001000\r\n"
                              "00199Partida\r\n"
                              "00197Linha 1\r\n"
                              "00197Linha 2\r\n"
                              "0020019BOB1001000#%Q0.0\r\n"
                              "00299\r\n"
                              "00399\r\n"
                              "00198\r\n"
                              "00198\r\n";

TEST(BlockText, WritesTheSelectionAsItStandsThenTheEmptyLogicAndNames) {
    EXPECT_EQ(blockClipboardText(sample(), 2, 3), kExpected);
}

TEST(BlockText, ReadsItBackWithoutTheEndingEmptyLogic) {
    const BlockTextRead read = readBlockText(kExpected);
    ASSERT_EQ(read.block.count(), 2);
    EXPECT_TRUE(read.dropped.empty());
    EXPECT_EQ(read.skippedLines, 0);
    const TPrograma p = sample();
    EXPECT_TRUE(ladder::LogicasIguais(read.block.logic(1), p.logic(2)));
    EXPECT_EQ(read.block.logic(1).title, "Partida");
    EXPECT_EQ(read.block.logic(1).comment, "Linha 1\r\nLinha 2");
    EXPECT_TRUE(ladder::LogicasIguais(read.block.logic(2), p.logic(3)));
}

struct LineEndCase {
    const char* name;
    std::string text;
    int logics;
    int lastCells; // non-empty cells of the last logic read
};

// Failure messages name the case.
void PrintTo(const LineEndCase& c, std::ostream* os) {
    *os << c.name;
}
class LineEnds : public ::testing::TestWithParam<LineEndCase> {};
TEST_P(LineEnds, EveryLineIsRead) {
    const auto& c = GetParam();
    const BlockTextRead read = readBlockText(c.text);
    ASSERT_EQ(read.block.count(), c.logics);
    int cells = 0;
    if (c.logics > 0) {
        for (const auto& column : read.block.logic(c.logics).cells) {
            for (const auto& cell : column) {
                cells += cell.empty() ? 0 : 1;
            }
        }
    }
    EXPECT_EQ(cells, c.lastCells);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, LineEnds,
    ::testing::Values(
        // Lines of a program file: the last logic is not empty and its last cell is the last
        // line, with no line end after it.
        LineEndCase{"ProgramFileLinesLf", "0010001CNA1001010#%I0.0\n0020001CNA1001010#%I0.1", 2, 1},
        LineEndCase{"Cr", "0010001CNA1001010#%I0.0\r0020001CNA1001010#%I0.1\r0020003CNA", 2, 2},
        LineEndCase{"CrLfAndEmptyLast", "0010001CNA\r\n00299\r\n", 1, 1},
        LineEndCase{"NothingReadable", "hello\r\nworld", 0, 0}, LineEndCase{"Empty", "", 0, 0},
        LineEndCase{"OutOfGridSkipped", "0011101CNA\r\n0010021CNA\r\n0000001CNA\r\n0010101X", 1,
                    1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BlockText, UnstorableCellsAreDroppedAndListed) {
    const BlockTextRead read =
        readBlockText("0010001CNA1001010#%I0.0\r\n0010203CNA1001000#\xE9\r\n00199T\xEDtulo");
    ASSERT_EQ(read.block.count(), 1);
    EXPECT_EQ(read.dropped, (std::vector<DroppedCell>{{1, 2, 3}}));
    EXPECT_TRUE(read.block.logic(1).cell(3, 2).empty());
    EXPECT_EQ(read.block.logic(1).title, "T\xEDtulo"); // titles may hold any 1252 text
}

} // namespace
} // namespace velmora::project

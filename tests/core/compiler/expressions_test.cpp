/*
 * Runs instruction-list text through ListaParaExpressoes and checks the expression lines it
 * writes. Each run must leave no errors, an empty bit stack and every bit buffer free again.
 * ConverteFormula is checked on its own for formula steps, for readable errors and for returning
 * its word buffers even when it fails. UneBlocos is checked on timer, counter, PID and
 * fast-counter pin lines. Those lines are merged into one call using the timer kinds, counter
 * kinds and free bit buffers set up in CompileState. Faulty input in any of these passes must end
 * up as a kMsgTranslation error with a precise detail.
 */
#include "core/compiler/block_merge.h"
#include "core/compiler/expressions.h"

#include <gtest/gtest.h>

namespace velmora::compiler {
namespace {

using Lines = std::vector<std::string>;

// Puts "\r\n" before each line, so {"LD a", "ST b"} becomes "\r\nLD a\r\nST b", with a leading
// separator and none at the end.
std::string il(const Lines& ls) {
    std::string s;
    for (const auto& l : ls) {
        s += "\r\n" + l;
    }
    return s;
}

// One first-pass case: name labels the test and its failures, il is the input instruction lines,
// expected is the expression lines in order.
struct ExprCase {
    const char* name;
    Lines il;
    Lines expected;
};

// Failure messages name the case.
void PrintTo(const ExprCase& c, std::ostream* os) {
    *os << c.name;
}

class FirstPass : public ::testing::TestWithParam<ExprCase> {};

// Besides the output, the state afterwards is checked: no errors, nothing left on the bit stack,
// and the free-bit pool back to its full kBitBuffers size, so each B buffer taken was released.
TEST_P(FirstPass, WritesTheLines) {
    CompileState state;
    EXPECT_EQ(ListaParaExpressoes(il(GetParam().il), state), GetParam().expected);
    // gtest builds the streamed message only when the check fails, so front() is reached only when
    // errors is not empty.
    EXPECT_TRUE(state.errors.empty()) << state.errors.front().detail;
    EXPECT_TRUE(state.pools.bitStack.empty());
    EXPECT_EQ(state.pools.freeBits.size(), static_cast<std::size_t>(kBitBuffers));
}

// A result used once goes straight to its target: "series" gives AND(%I0.0,%I0.1,%Q0.0). A result
// used twice is first saved with a neutral AND(x,1,B0) ("two outputs"). ORLD and ANDLD keep each
// loaded branch in its own buffer (B0, B1) and then combine them. A comparison writes a buffer
// that becomes an operand. Box instructions take the rung result as their first argument, and a
// formula is wrapped in BO(...) and EO(1).
INSTANTIATE_TEST_SUITE_P(
    Lines, FirstPass,
    ::testing::Values(
        ExprCase{"series", {"LD   %I0.0", "AND  %I0.1", "ST   %Q0.0"}, {"AND(%I0.0,%I0.1,%Q0.0)"}},
        ExprCase{"two outputs",
                 {"LD   %I0.0", "ST   %Q0.0", "ST   %Q0.1"},
                 {"AND(%I0.0,1,B0)", "AND(B0,1,%Q0.0)", "AND(B0,1,%Q0.1)"}},
        ExprCase{"negated output",
                 {"LD   %I0.0", "OR   %I0.1", "STN  %Q0.0"},
                 {"OR(%I0.0,%I0.1,B0)", "NOT(B0,%Q0.0)"}},
        ExprCase{
            "rising edge set", {"LDR  %I0.2", "S    %M5"}, {"BP(%I0.2,L1,B0)", "ANDS(B0,1,%M5)"}},
        ExprCase{"ORLD",
                 {"LD   %I0.0", "LD   %I0.1", "AND  %I0.2", "ORLD", "ST   %Q0.0"},
                 {"AND(%I0.0,1,B0)", "AND(%I0.1,%I0.2,B1)", "OR(B0,B1,%Q0.0)"}},
        ExprCase{"ANDLD",
                 {"LD   %I0.0", "LD   %I0.1", "OR   %I0.2", "ANDLD", "ST   %Q0.0"},
                 {"AND(%I0.0,1,B0)", "OR(%I0.1,%I0.2,B1)", "AND(B0,B1,%Q0.0)"}},
        ExprCase{"comparison load",
                 {"LD   [%MW1>W%MW2]", "ST   %Q0.0"},
                 {"MAIOR_W(%MW1,%MW2,B0)", "AND(B0,1,%Q0.0)"}},
        // The comparison's buffer is the operand of the AND, not a saved result.
        ExprCase{"comparison in series",
                 {"LD   %I0.0", "AND  %I0.1", "AND  [%MB1>=B%MB2]", "ST   %Q0.0"},
                 {"AND(%I0.0,%I0.1,B0)", "MAIORIGUAL_B(%MB1,%MB2,B1)", "AND(B0,B1,%Q0.0)"}},
        ExprCase{"comparison then box",
                 {"LD   %I0.0", "AND  [%MB1<>B5]", "AND  %I0.1", "SMB  (%MB1,5,%MB2)"},
                 {"DIFERENTE_B(%MB1,5,B0)", "AND(%I0.0,B0,B1)", "AND(B1,%I0.1,B2)",
                  "SMB(B2,%MB1,5,%MB2)"}},
        ExprCase{
            "arithmetic box", {"LD   %I0.0", "SMB  (%MB1,5,%MB2)"}, {"SMB(%I0.0,%MB1,5,%MB2)"}},
        ExprCase{"move box",
                 {"LD   %I0.0", "AND  %I0.1", "MWW  (%MW1,%MW2)"},
                 {"AND(%I0.0,%I0.1,B0)", "MWW(B0,%MW1,%MW2)"}},
        ExprCase{"bypass", {"LD   1", "AND  %I0.1", "ST   %Q0.0"}, {"AND(1,%I0.1,%Q0.0)"}},
        ExprCase{"formula box",
                 {"LD   %I0.0", "OPR  [%MW1 =(%MW2+%MW3)*%MW4]"},
                 {"BO(%I0.0)", "SUM(%MW2,%MW3,O0)", "MUL(O0,%MW4,%MW1)", "EO(1)"}},
        ExprCase{"end markers pass", {"EP"}, {"EP"}},
        ExprCase{"PRP block",
                 {"LD   %I0.0", "ST   %PRP.E", "LD   %I0.1", "ST   %PRP.x1", "LD   %I0.2",
                  "ST   %PRP.x2", "LD    1", "PRP(1,2,%MW1,%MW2)"},
                 {"PRP(%I0.2,%I0.1,%I0.0,0,1,2,%MW1,%MW2)"}}),
    [](const auto& info) {
        // Turns a case name into a test-name suffix by replacing every non-alphanumeric character
        // with '_', e.g. "two outputs" becomes "two_outputs".
        std::string n = info.param.name;
        for (auto& ch : n) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return n;
    });

// Each faulty list runs with currentLogic 3, and the first error must carry kMsgTranslation, logic
// 3 and a detail starting with the given text. Examples are ANDLD or ORLD without two stacked
// results, a result loaded but never stored, an unknown mnemonic (quoted with its whole line), an
// unreadable formula and a CALL to an unknown program.
TEST(FirstPassErrors, FaultsAreCompileErrors) {
    struct Case {
        Lines il;
        const char* detail; // what the error says is wrong
    };
    const std::vector<Case> cases = {
        {{"ANDLD", "ST   %Q0.0"}, "ANDLD without two results to combine"},
        {{"LD   %I0.0", "ORLD", "ST   %Q0.0"}, "ORLD without two results to combine"},
        {{"LD   %I0.0", "LD   %I0.1", "AND  %I0.2"}, "a result is left unused"},
        {{"XYZ  %I0.0"}, "instruction not understood: XYZ  %I0.0"},
        {{"LD   %I0.0", "OPR  [%MW1 %MW2]"}, "Erro: %MW1 %MW2"},
        {{"LD   %I0.0", "CALL (NOWHERE)"}, "CALL of an unknown program: "},
    };
    for (const auto& c : cases) {
        CompileState state;
        state.currentLogic = 3;
        ListaParaExpressoes(il(c.il), state);
        // ASSERT stops this test before errors[0] is read when no error was reported.
        ASSERT_FALSE(state.errors.empty()) << c.il.back();
        EXPECT_EQ(state.errors[0].message, kMsgTranslation);
        // rfind(c.detail, 0) returns 0 only when detail starts with c.detail, so the CALL case can
        // carry more text after its colon.
        EXPECT_EQ(state.errors[0].detail.rfind(c.detail, 0), 0u)
            << c.il.back() << ": " << state.errors[0].detail;
        EXPECT_EQ(state.errors[0].logic, 3);
    }
}

// Lines that are empty or only whitespace are dropped, and both "\r\n" and "\n" separate lines;
// the kept lines are stored in debugList as written.
TEST(FirstPass, KeepsTheInstructionListForTheDebugFile) {
    CompileState state;
    ListaParaExpressoes("\r\nLD   %I0.0\r\n\r\n  \nST   %Q0.0", state);
    EXPECT_EQ(state.debugList, (Lines{"LD   %I0.0", "ST   %Q0.0"}));
}

// A formula ends in a list of steps, with intermediate values in word buffers O0 and up and the
// last step writing the target. An empty expected list means the formula must be refused.
// Multiplication binds tighter than addition: "%MW2+%MW3*%MW4" multiplies first into O0, then
// SUM(%MW2,O0,%MW1).
TEST(Formula, StepsAndErrors) {
    struct Case {
        const char* formula;
        Lines expected; // empty: an error
    };
    const std::vector<Case> cases = {
        {"%MW1 =(%MW2+%MW3)*%MW4", {"SUM(%MW2,%MW3,O0)", "MUL(O0,%MW4,%MW1)"}},
        {"%MW1 =%MW2+%MW3*%MW4", {"MUL(%MW3,%MW4,O0)", "SUM(%MW2,O0,%MW1)"}},
        {"%MW1 =%MW2-%MW3", {"SUB(%MW2,%MW3,%MW1)"}},
        {"%MW1 =(%MW2/%MW3)", {"DIV(%MW2,%MW3,%MW1)"}},
        {"%MW1 %MW2", {}},
        {"%MW1 =(%MW2+%MW3", {}},
        {"%MW1 =%MW2", {}},
        // Nine groups waiting at once need nine word buffers; there are eight.
        {"%MW1 =(%MW2+%MW3)*(%MW2+%MW3)*(%MW2+%MW3)*(%MW2+%MW3)*(%MW2+%MW3)*(%MW2+%MW3)*(%MW2+"
         "%MW3)*(%MW2+%MW3)*(%MW2+%MW3)",
         {}},
    };
    for (const auto& c : cases) {
        CompileState state;
        EXPECT_EQ(ConverteFormula(c.formula, state), c.expected) << c.formula;
        // An error is reported exactly when no steps are expected.
        EXPECT_EQ(state.errors.empty(), !c.expected.empty()) << c.formula;
        if (!state.errors.empty()) {
            // A formula that cannot be read is shown back; running out of buffers says so.
            const std::string& detail = state.errors[0].detail;
            EXPECT_TRUE(detail == "Erro: " + std::string(c.formula) ||
                        detail == "no free word buffer (O0 ... O7 all in use)")
                << detail;
        }
        // Whether the formula succeeded or not, every word buffer must be back in freeWords.
        EXPECT_EQ(state.pools.freeWords.size(), static_cast<std::size_t>(kWordBuffers));
    }
}

// One merge case: the pin lines given to UneBlocos and the merged lines expected.
struct MergeCase {
    const char* name;
    Lines lines;
    Lines expected;
};

// Failure messages name the case.
void PrintTo(const MergeCase& c, std::ostream* os) {
    *os << c.name;
}

class Merge : public ::testing::TestWithParam<MergeCase> {};

// Timer 3 is a TON, counters 2 and 4 are CUP and CUD, and bit buffers 4 to 7 are free, so merged
// output uses B4 first. A null program means no PID cell can be looked up.
TEST_P(Merge, MergesTheBlock) {
    CompileState state;
    state.timerKindLines = {"TIMER(3,TON)"};
    state.counterLines = {"COUNTER(2,CUP)", "COUNTER(4,CUD)"};
    state.pools.freeBits = {4, 5, 6, 7};
    EXPECT_EQ(UneBlocos(GetParam().lines, state, nullptr), GetParam().expected);
    EXPECT_TRUE(state.errors.empty()) << state.errors.front().detail;
}

// A pin line with a plain input (AND(x,1,pin)) hands x straight to the block, and a plain output
// pin takes the block's output directly. Any series on either side goes through a buffer: with
// %I0.1 on the input, the AND writes B4, the timer reads B4 and writes B5, and B5 is ANDed with
// %I0.2. A missing output becomes 0. A counter output with no input lines is left unchanged.
INSTANTIATE_TEST_SUITE_P(
    Blocks, Merge,
    ::testing::Values(
        MergeCase{"timer in and out",
                  {"AND(%I0.0,1,%T3.E)", "AND(%T3.Q,1,%Q0.0)"},
                  {"TIMERON(%I0.0,3,%Q0.0)"}},
        MergeCase{"timer without output", {"AND(%I0.0,1,%T3.E)"}, {"TIMERON(%I0.0,3,0)"}},
        MergeCase{"timer with series on both sides",
                  {"AND(%I0.0,%I0.1,%T3.E)", "AND(%T3.Q,%I0.2,%Q0.0)"},
                  {"AND(%I0.0,%I0.1,B4)", "TIMERON(B4,3,B5)", "AND(B5,%I0.2,%Q0.0)"}},
        MergeCase{"timer into a box",
                  {"AND(%I0.0,1,%T3.E)", "SMB(%T3.Q,%MB1,5,%MB2)"},
                  {"TIMERON(%I0.0,3,B5)", "SMB(B5,%MB1,5,%MB2)"}},
        MergeCase{"up counter",
                  {"AND(%I0.0,1,%C2.CU)", "AND(%C2.Q,1,%Q0.0)", "AND(%I0.1,1,%C2.R)"},
                  {"COUNTERUP(%I0.0,%I0.1,2,%Q0.0)"}},
        MergeCase{"up counter with series inputs",
                  {"AND(%I0.0,%I0.3,%C2.CU)", "AND(%C2.Q,%I0.4,%Q0.0)", "AND(%I0.1,1,%C2.R)"},
                  {"AND(%I0.0,%I0.3,B4)", "COUNTERUP(B4,%I0.1,2,B5)", "AND(B5,%I0.4,%Q0.0)"}},
        MergeCase{"up-down counter",
                  {"AND(%I0.0,1,%C4.R)", "AND(%C4.Q,1,%Q0.0)", "AND(%I0.1,1,%C4.S)",
                   "AND(%C4.D,1,%Q0.1)", "AND(%I0.2,1,%C4.CU)", "AND(%C4.F,1,%Q0.2)",
                   "AND(%I0.3,1,%C4.CD)"},
                  {"COUNTERUD(%I0.0,%I0.1,%I0.2,%I0.3,4,%Q0.0,%Q0.1,%Q0.2)"}},
        MergeCase{"counter output read elsewhere", {"AND(%C2.Q,1,%Q0.0)"}, {"AND(%C2.Q,1,%Q0.0)"}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (auto& ch : n) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return n;
    });

// Each block that cannot be merged must give exactly this detail. %T9 has no TIMER line, %C2 is a
// CUP missing its R input, %C7 has no COUNTER line, a PID has no program to read and %CR1 has no E
// pin.
TEST(MergeErrors, UnmergeableBlocksAreErrors) {
    struct Case {
        Lines lines;
        const char* detail;
    };
    const std::vector<Case> cases = {
        {{"AND(%I0.0,1,%T9.E)", "AND(%T9.Q,1,%Q0.0)"}, "timer %T9 has no kind"},
        {{"AND(%I0.0,1,%C2.CU)", "AND(%C2.Q,1,%Q0.0)"}, "counter %C2 lacks an input"},
        {{"AND(%I0.0,1,%C7.CU)", "AND(%I0.1,1,%C7.R)"}, "counter %C7 has no kind"},
        {{"AND(%I0.0,1,%PID1.E)"}, "no PID cell for %PID1"},
        {{"AND(%I0.0,1,%CR1.R)"}, "fast counter %CR1 has no enable"},
    };
    for (const auto& c : cases) {
        CompileState state;
        state.timerKindLines = {"TIMER(3,TON)"};
        state.counterLines = {"COUNTER(2,CUP)"};
        UneBlocos(c.lines, state, nullptr);
        ASSERT_FALSE(state.errors.empty()) << c.lines.front();
        EXPECT_EQ(state.errors[0].message, kMsgTranslation);
        EXPECT_EQ(state.errors[0].detail, c.detail);
    }
}

// The PID's settings come from the '#'-separated fields after %PID1 in the cell at (3,0) of logic
// 1. They appear in order after the number 1, while the E and LD pins each go through their own
// buffer (B4, B5). The program copy taken beforehand checks that reading the cell leaves logic 1
// unchanged.
TEST(Merge, PidTakesItsParametersFromTheFirstPidCell) {
    ladder::TPrograma p;
    p.logic(1).element(3, 0).set("PID1001000#%PID1#1#2#3#4#5#6#%MW1#7#8#%MW2#9#10");
    const ladder::TPrograma before = p;
    CompileState state;
    state.pools.freeBits = {4, 5};
    const Lines out = UneBlocos({"AND(%I0.0,1,%PID1.E)", "AND(%I0.1,1,%PID1.LD)"}, state, &p);
    EXPECT_EQ(out, (Lines{"AND(%I0.0,1,B4)", "AND(%I0.1,1,B5)",
                          "PID(B4,B5,1,1,2,3,4,5,6,%MW1,7,8,%MW2,9,10)"}));
    EXPECT_TRUE(ladder::LogicasIguais(before.logic(1), p.logic(1)));
}

// The E, R and D pin lines are each routed to their own buffer, B4 to B6 in line order. CR then
// takes them with 1 between the R and D buffers.
TEST(Merge, FastCounter) {
    CompileState state;
    state.pools.freeBits = {4, 5, 6};
    const Lines out = UneBlocos(
        {"AND(%I0.0,1,%CR1.E)", "AND(%I0.1,1,%CR1.R)", "AND(%I0.2,1,%CR1.D)"}, state, nullptr);
    EXPECT_EQ(out,
              (Lines{"AND(%I0.0,1,B4)", "AND(%I0.1,1,B5)", "AND(%I0.2,1,B6)", "CR(B4,B5,1,B6)"}));
}

} // namespace
} // namespace velmora::compiler

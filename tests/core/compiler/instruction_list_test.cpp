/*
 * Builds small ladder logics with LogicBuilder and checks the instruction-list text TraduzLogica
 * writes: each line starts with "\r\n" and each logic ends in EP. Contacts in series, in parallel
 * and in separate branches give LD/AND/OR, ORN and ORLD/ANDLD. Blocks in a row split it into pin
 * stores (ST %T3.E) and pin loads (LD %T3.Q), and bypasses or the rail give "LD 1". Further tests
 * cover counter configuration lines added once across runs, JMP targets checked against the logic
 * number and count, TraduzPrograma joining logics without EP, the logic left unchanged, and an
 * oversized network reported as an error.
 */
#include "core/compiler/instruction_list.h"

#include "support/ladder_builder.h"

#include <gtest/gtest.h>

#include <functional>

namespace velmora::compiler {
namespace {

using test::LogicBuilder;

// Joins the given lines with "\r\n" before each, matching the text TraduzLogica returns, e.g.
// {"EP"} gives "\r\nEP".
std::string lines(std::initializer_list<const char*> ls) {
    std::string s;
    for (const char* l : ls) {
        s += "\r\n";
        s += l;
    }
    return s;
}

// One translation case: build draws the logic on a fresh LogicBuilder, and expected is the whole
// text including the trailing EP.
struct IlCase {
    const char* name;
    std::function<void(LogicBuilder&)> build;
    std::string expected; // TraduzLogica's text
};

// Failure messages name the case.
void PrintTo(const IlCase& c, std::ostream* os) {
    *os << c.name;
}

class IlCases : public ::testing::TestWithParam<IlCase> {};

// Each case gets a new builder and state, so pools and lines collected in one case cannot leak
// into another.
TEST_P(IlCases, TranslatesTheLogic) {
    LogicBuilder b;
    GetParam().build(b);
    CompileState state;
    EXPECT_EQ(TraduzLogica(b.logic, state), GetParam().expected);
    EXPECT_TRUE(state.errors.empty()) << state.errors.front().detail;
}

// Expected texts show how each layout is read. Linked contacts in one column give OR, or ORN for a
// "CNF" contact. Two complete two-contact branches give a second LD followed by ORLD. A parallel
// pair after a contact gives ANDLD. A "BON" coil gives STN. A timer or counter splits its row into
// a store to its input pin and a load from its Q pin. A counter's second-row contact feeds its R
// pin.
INSTANTIATE_TEST_SUITE_P(
    Networks, IlCases,
    ::testing::Values(
        IlCase{"series",
               [](LogicBuilder& b) {
                   b.contact(0, 0, "%I0.0").contact(1, 0, "%I0.1").wires(2, 8, 0).coil(0, "%Q0.0");
               },
               lines({"LD   %I0.0", "AND  %I0.1", "ST   %Q0.0", "EP"})},
        IlCase{"two contacts in parallel",
               [](LogicBuilder& b) {
                   b.contact(0, 0, "%I0.0")
                       .contact(0, 1, "%I0.1")
                       .link(0, 0)
                       .wires(1, 8, 0)
                       .coil(0, "%Q0.0");
               },
               lines({"LD   %I0.0", "OR   %I0.1", "ST   %Q0.0", "EP"})},
        IlCase{"parallel normally closed contact",
               [](LogicBuilder& b) {
                   b.contact(0, 0, "%I0.0")
                       .contact(0, 1, "%I0.1", "CNF")
                       .link(0, 0)
                       .wires(1, 8, 0)
                       .coil(0, "%Q0.0");
               },
               lines({"LD   %I0.0", "ORN  %I0.1", "ST   %Q0.0", "EP"})},
        IlCase{"two branches of two contacts",
               [](LogicBuilder& b) {
                   b.contact(0, 0, "%I0.0")
                       .contact(1, 0, "%I0.1")
                       .contact(0, 1, "%I0.2")
                       .contact(1, 1, "%I0.3")
                       .link(1, 0)
                       .wires(2, 8, 0)
                       .coil(0, "%Q0.0");
               },
               lines({"LD   %I0.0", "AND  %I0.1", "LD   %I0.2", "AND  %I0.3", "ORLD", "ST   %Q0.0",
                      "EP"})},
        IlCase{"a contact in series with a parallel pair",
               [](LogicBuilder& b) {
                   b.contact(0, 0, "%I0.0")
                       .link(0, 0)
                       .contact(1, 0, "%I0.1")
                       .contact(1, 1, "%I0.2")
                       .link(1, 0)
                       .wires(2, 8, 0)
                       .coil(0, "%Q0.0");
               },
               lines({"LD   %I0.0", "LD   %I0.1", "OR   %I0.2", "ANDLD", "ST   %Q0.0", "EP"})},
        IlCase{"coil group",
               [](LogicBuilder& b) {
                   b.contact(0, 0, "%I0.0")
                       .wires(1, 8, 0)
                       .coil(0, "%Q0.0")
                       .coil(1, "%Q0.1", "BON")
                       .leftLink(9, 0);
               },
               lines({"LD   %I0.0", "ST   %Q0.0", "STN  %Q0.1", "EP"})},
        IlCase{"timer in the middle of a row",
               [](LogicBuilder& b) {
                   b.contact(0, 0, "%I0.0")
                       .wire(1, 0)
                       .vertical(2, 0, "TON", {"%T3", "10", "2", "1"})
                       .contact(3, 0, "%I0.1")
                       .wires(4, 8, 0)
                       .coil(0, "%Q0.0");
               },
               lines({"LD   %I0.0", "ST   %T3.E", "LD   %T3.Q", "AND  %I0.1", "ST   %Q0.0", "EP"})},
        IlCase{"bypass around a contact", // a branch of horizontal lines always conducts
               [](LogicBuilder& b) {
                   b.contact(0, 0, "%I0.0")
                       .wire(0, 1)
                       .link(0, 0)
                       .contact(1, 0, "%I0.1")
                       .wires(2, 8, 0)
                       .coil(0, "%Q0.0");
               },
               lines({"LD   1", "AND  %I0.1", "ST   %Q0.0", "EP"})},
        IlCase{"byte comparison in series",
               [](LogicBuilder& b) {
                   b.contact(0, 0, "%I0.0")
                       .vertical(1, 0, "CM3", {"%MB1", "%MB2"})
                       .wires(2, 8, 0)
                       .coil(0, "%Q0.0");
               },
               lines({"LD   %I0.0", "AND  [%MB1>=B%MB2]", "ST   %Q0.0", "EP"})},
        IlCase{"arithmetic box",
               [](LogicBuilder& b) {
                   b.contact(0, 0, "%I0.0")
                       .vertical(9, 0, "SMB", {"%MB1", "5", "%MB2"}, 3)
                       .wires(1, 8, 0);
               },
               lines({"LD   %I0.0", "SMB  (%MB1,5,%MB2)", "EP"})},
        IlCase{"counter with count and reset rows",
               [](LogicBuilder& b) {
                   b.contact(0, 0, "%I0.0")
                       .vertical(1, 0, "CUP", {"%C2", "7"})
                       .contact(0, 1, "%I0.1")
                       .wires(2, 8, 0)
                       .coil(0, "%Q0.0");
               },
               lines({"LD   %I0.0", "ST   %C2.CU", "LD   %C2.Q", "ST   %Q0.0", "LD   %I0.1",
                      "ST   %C2.R", "EP"})},
        // On the rail the timer's input is always on; before, its input was lost.
        IlCase{"timer on the rail",
               [](LogicBuilder& b) {
                   b.vertical(0, 0, "TON", {"%T3", "10", "2", "1"})
                       .contact(1, 0, "%I0.1")
                       .wires(2, 8, 0)
                       .coil(0, "%Q0.0");
               },
               lines({"LD   1", "ST   %T3.E", "LD   %T3.Q", "AND  %I0.1", "ST   %Q0.0", "EP"})},
        IlCase{"counter reset from the rail",
               [](LogicBuilder& b) {
                   b.contact(0, 0, "%I0.0")
                       .vertical(1, 0, "CUP", {"%C2", "7"})
                       .wire(0, 1)
                       .wires(2, 8, 0)
                       .coil(0, "%Q0.0");
               },
               lines({"LD   %I0.0", "ST   %C2.CU", "LD   %C2.Q", "ST   %Q0.0", "LD   1",
                      "ST   %C2.R", "EP"})},
        IlCase{"empty logic", [](LogicBuilder&) {}, lines({"EP"})}),
    [](const auto& info) {
        // Replaces every non-alphanumeric character of the case name with '_' to form the
        // test-name suffix.
        std::string n = info.param.name;
        for (auto& ch : n) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return n;
    });

// Translating the same counter twice must not duplicate its COUNTERP (number and preset) or
// COUNTER (number and kind) lines in the shared state.
TEST(InstructionList, CounterAddsItsConfigurationLinesOnce) {
    LogicBuilder b;
    b.contact(0, 0, "%I0.0")
        .vertical(1, 0, "CUP", {"%C2", "7"})
        .contact(0, 1, "%I0.1")
        .wires(2, 8, 0)
        .coil(0, "%Q0.0");
    CompileState state;
    TraduzLogica(b.logic, state);
    TraduzLogica(b.logic, state);
    EXPECT_EQ(state.configLines, std::vector<std::string>{"COUNTERP(2,7)"});
    EXPECT_EQ(state.counterLines, std::vector<std::string>{"COUNTER(2,CUP)"});
}

// One jump case: the target text written in the JMP cell, and whether the jump must be refused.
struct JumpCase {
    const char* name;
    const char* target;
    bool refused;
};

// Failure messages name the case.
void PrintTo(const JumpCase& c, std::ostream* os) {
    *os << c.name;
}

class LadderJump : public ::testing::TestWithParam<JumpCase> {};

// Logic 4 of 6 in slot 2: a jump forward becomes the JUMP line of the target and the slot;
// back, to itself, past the last logic or to no number it is refused under the logic's number,
// its line still written so the rung's result is taken.
TEST_P(LadderJump, BecomesAJumpLine) {
    LogicBuilder b;
    b.logic.number = 4;
    b.contact(0, 0, "%I0.0").contact(1, 0, "%I0.1").wires(2, 7, 0);
    // The JMP element takes two cells, columns 8 and 9, marked '1' and '2'; only the first holds
    // the target.
    b.put(8, 0, test::cellText("JMP", '1', 8, {GetParam().target}));
    b.put(9, 0, test::cellText("JMP", '2', 9));
    CompileState state;
    // With six logics and slot 2, "5" and "6" are forward targets, while "3", "4", "7" and "A"
    // must be refused.
    state.logicCount = 6;
    state.slot = 2;
    // The JUMP line keeps the target text as written, plus the slot: target "A" still gives "JUMP
    // (A,2)".
    EXPECT_EQ(TraduzLogica(b.logic, state), lines({"LD   %I0.0", "AND  %I0.1"}) + "\r\nJUMP (" +
                                                GetParam().target + ",2)" + lines({"EP"}));
    if (GetParam().refused) {
        ASSERT_EQ(state.errors.size(), 1u);
        EXPECT_EQ(state.errors[0].logic, 4);
        EXPECT_EQ(state.errors[0].message, msg::kJumpNotForward);
        // The detail is the target then the logic count, each followed by ';', e.g. "7;6;".
        EXPECT_EQ(state.errors[0].detail, std::string(GetParam().target) + ";6;");
    } else {
        EXPECT_TRUE(state.errors.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LadderJump,
                         ::testing::Values(JumpCase{"next", "5", false},
                                           JumpCase{"last", "6", false},
                                           JumpCase{"back", "3", true}, JumpCase{"self", "4", true},
                                           JumpCase{"past_the_last", "7", true},
                                           JumpCase{"not_a_number", "A", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Logic 1 is copied into position 2, so both translate to the same two lines, and the joined text
// has no EP between or after them. nextEdge starts at 9 to show that TraduzPrograma resets the
// pools before translating.
TEST(InstructionList, ProgramJoinsLogicsWithoutEp) {
    ladder::TPrograma p;
    LogicBuilder a;
    a.contact(0, 0, "%I0.0").wires(1, 8, 0).coil(0, "%Q0.0");
    p.logic(1) = a.logic;
    ladder::InsereLogica(p, a.logic, 2);
    CompileState state;
    state.pools.nextEdge = 9;
    EXPECT_EQ(TraduzPrograma(p, state),
              lines({"LD   %I0.0", "ST   %Q0.0", "LD   %I0.0", "ST   %Q0.0"}));
    EXPECT_EQ(state.pools.nextEdge, 1); // the pools are reset first
}

// LogicasIguais compares a copy taken before translation with the logic afterwards, so translating
// a timer cell must not rewrite any cell.
TEST(InstructionList, TranslatingDoesNotChangeTheLogic) {
    LogicBuilder b;
    b.contact(0, 0, "%I0.0")
        .vertical(1, 0, "TON", {"%T1", "5", "1", "1"})
        .wires(2, 8, 0)
        .coil(0, "%Q0.0");
    const ladder::TLogica before = b.logic;
    CompileState state;
    TraduzLogica(b.logic, state);
    EXPECT_TRUE(ladder::LogicasIguais(before, b.logic));
}

} // namespace
} // namespace velmora::compiler

namespace velmora::compiler {
namespace {

// Eight rows of nine contacts joined at every column: more blocks than a network may hold.
TEST(InstructionList, TooManyBlocksIsAnErrorNotACrash) {
    // Every contact is linked down to the row below it except in the last row, so all 72 contacts
    // form one network, too many blocks for it to hold.
    LogicBuilder b;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 9; ++c) {
            b.contact(c, r, "%I0." + std::to_string(r));
            if (r < 7) {
                b.link(c, r);
            }
        }
    }
    b.coil(0, "%Q0.0");
    CompileState state;
    // The text produced is kept so it can be printed if no error was reported.
    const std::string il = TraduzLogica(b.logic, state);
    ASSERT_FALSE(state.errors.empty()) << il;
    EXPECT_EQ(state.errors[0].message, msg::kNetworkUntranslated);
    // The error detail names the network by its first row, 1, followed by ';'.
    EXPECT_EQ(state.errors[0].detail, "1;"); // the network of the first row
}

} // namespace
} // namespace velmora::compiler

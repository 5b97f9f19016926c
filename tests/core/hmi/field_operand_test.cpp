// The field operand check: each class with a kind it serves and one it refuses.
#include "core/hmi/field_operand.h"

#include "core/hmi/hmi_program.h"
#include "dialog_fixtures.h"

#include <gtest/gtest.h>

namespace velmora::hmi {
namespace {

// Each case has an operand accepted for one kind, a kind it is refused for or kNone, and a second
// operand of the same class refused for the accepted kind for passing a limit or carrying a part.
struct ClassCase {
    const char* operand;
    std::uint8_t accepted; // a kind the class serves
    std::uint8_t refusedKind;
    const char* refusedOperand; // same kind as `accepted`, refused (limits, parts)
};

class FieldOperandTest : public ::testing::TestWithParam<ClassCase> {};

TEST_P(FieldOperandTest, AcceptsItsKindsWithinLimits) {
    const ClassCase& c = GetParam();
    SCOPED_TRACE(c.operand);
    const OperandLimits l = test::projectLimits();
    EXPECT_TRUE(fieldOperandAccepted(c.operand, c.accepted, l));
    // 0xFF, the same value as kNone, skips the refusal-by-kind check.
    if (c.refusedKind != 0xFF) {
        EXPECT_FALSE(fieldOperandAccepted(c.operand, c.refusedKind, l));
    }
    EXPECT_FALSE(fieldOperandAccepted(c.refusedOperand, c.accepted, l));
}

constexpr std::uint8_t kNone = 0xFF; // a class that serves every kind

// Each refused operand sits just past the accepted one's limit from projectLimits, e.g. %M511
// against %M512 and %MWRR255 against %MWRR256; %MBRE2.1 and %RC are refused for a part and for a
// missing number.
const ClassCase kClasses[] = {
    {"%Q3.7", kFieldSelector, kNone, "%Q4.0"},
    {"%I0.3", kFieldBargraph, kNone, "%I0.8"},
    {"%M511", kFieldEdit, kNone, "%M512"},
    {"%MB10", kFieldString, kNone, "%MB512"},
    {"%MBRR2", kFieldEdit, kNone, "%MBRR512"},
    {"%MBRE2", kFieldView, kNone, "%MBRE2.1"},
    {"%MW511", kFieldEdit, kFieldString, "%MW512"},
    {"%MWRR255", kFieldView, kFieldSelector, "%MWRR256"},
    {"%MWRE127", kFieldEdit, kFieldBargraph, "%MWRE128"},
    {"%SW4", kFieldView, kFieldBargraph, "%SW256"},
    {"%SB255", kFieldSelector, kNone, "%SB256"},
    {"%S0", kFieldBargraph, kNone, "%S256"},
    {"%IA7", kFieldView, kFieldEdit, "%IA8"},
    {"%QA8", kFieldEdit, kFieldString, "%QA9"},
    {"%C3.V", kFieldView, kFieldEdit, "%C64.V"},
    {"%CR2.V", kFieldView, kFieldEdit, "%CR3.V"},
    {"%CR0.P", kFieldEdit, kFieldBargraph, "%CR3.P"},
    {"%CR1.Q", kFieldView, kFieldSelector, "%CR3.Q"},
    {"%T3.V", kFieldView, kFieldEdit, "%T64.V"},
    {"%T3.P", kFieldEdit, kFieldString, "%T64.P"},
    {"%T0.B", kFieldView, kFieldBargraph, "%T64.B"},
    {"%C0.P", kFieldEdit, kFieldSelector, "%C64.P"},
    {"%TC.ENTER", kFieldString, kNone, "%TC.F9"},
    {"%ML15", kFieldBargraph, kNone, "%ML16"},
    {"%RC7", kFieldSelector, kNone, "%RC"},
};

INSTANTIATE_TEST_SUITE_P(Classes, FieldOperandTest, ::testing::ValuesIn(kClasses));

TEST(FieldOperand, OtherClassesAndBitNumbersAreRefusedForEveryKind) {
    const OperandLimits l = test::projectLimits();
    for (const char* operand : {"%MRR1", "%MRE1", "%T1.Q", "%C1.Q", "%T1", "%KW5", "%MW10.3",
                                "%PID1.KP", "%LT.F1", "12", "VELOC", "", "%"}) {
        // Covers every kind from kFieldEdit to kFieldBargraph inclusive, so each listed operand is
        // checked against all of them.
        for (std::uint8_t kind = kFieldEdit; kind <= kFieldBargraph; ++kind) {
            EXPECT_FALSE(fieldOperandAccepted(operand, kind, l)) << operand << " " << int(kind);
        }
    }
}

TEST(FieldOperand, AnUnknownKindIsRefused) {
    // Kind 5 is not a field kind the check knows, so even %M1, accepted elsewhere, is refused.
    EXPECT_FALSE(fieldOperandAccepted("%M1", 5, test::projectLimits()));
}

TEST(FieldOperand, TheByteClassesAreTheFourByteClasses) {
    // The check takes class letters alone, with no percent sign or number; MBR, though a prefix of
    // MBRR, is not a byte class.
    for (const char* c : {"MB", "MBRR", "MBRE", "SB"}) {
        EXPECT_TRUE(isByteOperandClass(c)) << c;
    }
    for (const char* c : {"MBR", "MW", "SW", "M", "ML", ""}) {
        EXPECT_FALSE(isByteOperandClass(c)) << c;
    }
}

} // namespace
} // namespace velmora::hmi

// The PID form: the boxes filled from a first cell, the gains shown as thousandths with three
// decimals, OK building the cell field by field, and every refusal (gains that the 16-bit
// parameter cannot carry, signs and blanks, "#" in a variable, a number another block uses,
// a short cell completed with the defaults, a field from a file that is not a number).
#include "core/comm/pid_form.h"

#include "core/ladder/model/cell.h"
#include "core/ladder/model/program.h"
#include "core/lang/language.h"
#include "core/lang/message_args.h"
#include "core/operands/operand_limits.h"

#include <gtest/gtest.h>

namespace velmora::comm {
namespace {

// A fresh PID cell: field 1 holds the placeholder "PID " with no number, fields 2 to 4 the gains,
// then the fields of the SP, PV and CV boxes. There are fourteen fields, numbered 0 to 13.
constexpr const char* kNewPid = "PID1001000#PID #0#0#0#0#0#255#%#0#255#%#0#4095";

// Every map key gets room: keys whose name starts with TAM get 0x2000 and the rest get 0x100. The
// limits are then derived from that map.
OperandTables roomyTables() {
    OperandTables t;
    for (std::size_t i = 0; i < kMapKeyCount; ++i) {
        const auto key = static_cast<MapKey>(i);
        t.map[key] = mapKeyName(key).substr(0, 3) == "TAM" ? 0x2000 : 0x100;
    }
    t.limits = LimitesOperandos(t.map);
    return t;
}

// PID 1 stands in logic 2; the form edits a PID of logic 1 at column 5, row 0.
class PidForm : public ::testing::Test {
protected:
    OperandTables tables = roomyTables();
    // Three logics, with PID 1 at element (5, 2) of logic 2, so the number 1 is already taken when
    // editing in logic 1.
    ladder::TPrograma program = [] {
        ladder::TPrograma p;
        ladder::setLogicCount(p, 3);
        p.logic(2).element(5, 2).set("PID1001000#%PID1#0#0#0#0#0#255#%#0#255#%#0#4095");
        return p;
    }();
    ladder::EntryContext where{tables, program, 1, 5, 0};
};

TEST_F(PidForm, ANewBlockNumberedTwoShowsTheDefaults) {
    const std::string numbered = ladder::TrocaCampo(kNewPid, 1, "%PID2");
    const PidBoxes expected = {"2", "0.000", "0.000", "0.000", "0", "0",   "255",
                               "%", "0",     "255",   "%",     "0", "4095"};
    // The number box shows 2 without %PID, and each 0 gain shows as 0.000.
    EXPECT_EQ(preenchePid(numbered, '.'), expected);
}

TEST_F(PidForm, GainsAreThousandthsShownWithThreeDecimalsAndTheGivenSeparator) {
    const struct {
        const char* field;
        char separator;
        const char* shown;
    } cases[] = {{"1500", '.', "1.500"}, {"1500", ',', "1,500"},   {"0", ',', "0,000"},
                 {"5", '.', "0.005"},    {"65535", '.', "65.535"}, {"80000", '.', "80.000"},
                 {"1.5", '.', "1.5"},    {"abc", ',', "abc"},      {"", '.', ""}};
    // A gain field that is a whole number is divided by 1000 with three decimals, so 5 shows 0.005
    // and 80000 shows 80.000 though it would not fit. Any other text shows as it stands.
    for (const auto& c : cases) {
        const std::string cell = ladder::TrocaCampo(kNewPid, 2, c.field);
        EXPECT_EQ(preenchePid(cell, c.separator)[MEKP], c.shown) << c.field;
    }
}

TEST_F(PidForm, GainBoxesReadEitherSeparatorAndOnlyWhatSixteenBitsCarry) {
    const struct {
        const char* box;
        std::optional<int> thousandths;
    } cases[] = {{"2.5", 2500}, {"2,5", 2500},     {"1,500", 1500},  {"0", 0},
                 {"0.000", 0},  {"65.535", 65535}, {" 3 ", 3000},    {".5", 500},
                 {"7.", 7000},  {"0.0015", {}},    {"80", {}},       {"65.536", {}},
                 {"-1", {}},    {"1e3", {}},       {"", {}},         {".", {}},
                 {"1.2.3", {}}, {"1,2.3", {}},     {"99999999", {}}, {"x", {}}};
    // ganhoMilesimos takes . or , and surrounding spaces. It gives thousandths only for at most
    // three decimals and at most 65535, so 65.535 is taken and 65.536 and 80 are not. Signs,
    // exponents, a lone separator or two separators give nothing.
    for (const auto& c : cases) {
        EXPECT_EQ(ganhoMilesimos(c.box), c.thousandths) << c.box;
    }
}

TEST_F(PidForm, OkStoresEveryFieldInOrder) {
    PidBoxes boxes = preenchePid(kNewPid, ',');
    boxes[SEID] = "3";
    boxes[MEKP] = "2.5";
    boxes[MEKI] = "0,125";
    boxes[MEKD] = "1";
    boxes[MESP] = "100";
    boxes[MEMinSP] = "10";
    boxes[MEMaxSP] = "65535";
    boxes[MEVarPV] = "%iw0";
    boxes[MEMinPV] = "1";
    boxes[MEMaxPV] = "4000";
    boxes[MEVarCV] = "%qw1";
    boxes[MEMinCV] = "0";
    boxes[MEMaxCV] = "00042";
    // Gains become thousandths (0,125 gives 125), variables are upper-cased, leading zeros are
    // dropped (00042 gives 42), and the number becomes %PID3.
    const PidResult r = confirmaPid(kNewPid, boxes, where);
    ASSERT_TRUE(r.accepted) << r.message;
    EXPECT_EQ(r.text, "PID1001000#%PID3#2500#125#1000#100#10#65535#%IW0#1#4000#%QW1#0#42");
}

TEST_F(PidForm, UnchangedBoxesGiveTheSameText) {
    const std::string cell = "PID1001000#%PID2#1500#0#250#100#0#255#%MW3#0#255#%MW4#0#4095";
    // Showing a cell and confirming it unchanged must rebuild it exactly, whichever separator the
    // boxes use.
    for (const char sep : {'.', ','}) {
        const PidResult r = confirmaPid(cell, preenchePid(cell, sep), where);
        ASSERT_TRUE(r.accepted) << r.message;
        EXPECT_EQ(r.text, cell);
    }
}

TEST_F(PidForm, EachBadBoxIsRefusedNamingItAndTheTextIsNotBuilt) {
    const struct {
        PidBox box;
        const char* typed;
        int message;
    } cases[] = {
        {MEKP, "0.0015", msg::kPidGainRefused}, // more than three decimals
        {MEKI, "80", msg::kPidGainRefused},     // 80000 does not fit 16 bits
        {MEKD, "abc", msg::kPidGainRefused},    //
        {MESP, "-5", msg::kPidValueRefused},    // signs carry nothing
        {MEMinSP, "65536", msg::kPidValueRefused},
        {MEMaxSP, "", msg::kPidValueRefused},
        {MEMinPV, "1 2", msg::kPidValueRefused},
        {MEMaxCV, "123456", msg::kPidValueRefused},
        {MEVarPV, "%MW1#3", msg::kPidVariableRefused}, // would split the cell
        {MEVarCV, "", msg::kPidVariableRefused},
        {MEVarCV, "%MW1\x7F", msg::kPidVariableRefused},
        {MEVarPV, "%MW12345678", msg::kPidVariableRefused}, // eleven characters
        {SEID, "", msg::kPidNumberRefused},
        {SEID, "4", msg::kPidNumberRefused},
        {SEID, "1", msg::kPidNumberRefused}, // PID 1 stands in logic 2
    };
    // Each case starts from valid boxes with number 0, so the one bad box is the only cause of
    // refusal.
    for (const auto& c : cases) {
        PidBoxes boxes = preenchePid(kNewPid, '.');
        boxes[SEID] = "0";
        boxes[c.box] = c.typed;
        const PidResult r = confirmaPid(kNewPid, boxes, where);
        EXPECT_FALSE(r.accepted) << c.typed;
        // The refusal names the bad box and its message, and no text is built.
        EXPECT_EQ(r.box, c.box) << c.typed;
        EXPECT_EQ(r.message, c.message) << c.typed;
        EXPECT_TRUE(r.text.empty());
    }
}

TEST_F(PidForm, ARefusalNamesTheBoxAndKeepsWhatWasTypedAsOneArgument) {
    for (const auto& [box, typed] : std::vector<std::pair<PidBox, std::string>>{
             {MEVarPV, "%MW1;#"}, {MEKI, "1;5"}, {MEMinCV, "1;2"}}) {
        PidBoxes boxes = preenchePid(kNewPid, '.');
        boxes[SEID] = "0";
        boxes[box] = typed;
        const PidResult r = confirmaPid(kNewPid, boxes, where);
        ASSERT_FALSE(r.accepted) << typed;
        // The typed text comes back as one argument after the box label, even when it contains ;
        // or #.
        EXPECT_EQ(splitArguments(r.arguments),
                  (std::vector<std::string>{std::string(pidLabel(box)), typed}));
    }
}

TEST_F(PidForm, ANumberAnotherBlockOfTheOpenLogicUsesIsRefused) {
    PidBoxes boxes = preenchePid(kNewPid, '.');
    boxes[SEID] = "2";
    const std::vector<std::string> others = {"PID1001000#%PID2#0#0#0#0#0#255#%#0#255#%#0#4095"};
    // others lists cells of the open logic. %PID2 is used there and %PID3 is not.
    EXPECT_EQ(confirmaPid(kNewPid, boxes, where, others).message, msg::kPidNumberRefused);
    boxes[SEID] = "3";
    EXPECT_TRUE(confirmaPid(kNewPid, boxes, where, others).accepted);
    // The others are read from the logic being edited, the block itself left out.
    ladder::TLogica wc;
    wc.element(5, 0).set(ladder::TrocaCampo(kNewPid, 1, "%PID0"));
    wc.element(1, 4).set(others[0]);
    wc.element(1, 5).set("PID2001000");
    // outrosPid leaves out the cell at (5, 0), the one being edited, and the PID2001000 cell does
    // not appear either.
    EXPECT_EQ(outrosPid(wc, {5, 0}), others);
    // The block's own number, kept, is not another block's.
    const std::string own = ladder::TrocaCampo(kNewPid, 1, "%PID0");
    EXPECT_TRUE(confirmaPid(own, preenchePid(own, '.'), where).accepted);
}

TEST_F(PidForm, AShortCellIsCompletedWithTheDefaultsSoNothingTypedIsLost) {
    const struct {
        const char* cell;
        const char* completed;
    } cases[] = {
        {"PID1001000#%PID2#1000#0#0#0#0#255", "PID1001000#%PID2#1000#0#0#0#0#255#%#0#255#%#0#4095"},
        {"PID1001000#%PID2#1000#", "PID1001000#%PID2#1000#0#0#0#0#255#%#0#255#%#0#4095"},
        {"PID1001000", "PID1001000#PID #0#0#0#0#0#255#%#0#255#%#0#4095"},
    };
    for (const auto& c : cases) {
        // Missing or empty trailing fields take the defaults of kNewPid. A bare header gets all of
        // them, the "PID " placeholder included.
        EXPECT_EQ(completaPid(c.cell), c.completed) << c.cell;
        PidBoxes boxes = preenchePid(c.cell, '.');
        boxes[SEID] = "2";
        boxes[MEMaxCV] = "1000";
        const PidResult r = confirmaPid(c.cell, boxes, where);
        ASSERT_TRUE(r.accepted) << c.cell;
        // Typed boxes land in their fields of the completed cell: field 13 holds MEMaxCV and field
        // 1 the number.
        EXPECT_EQ(ladder::cellField(r.text, 13), "1000") << c.cell;
        EXPECT_EQ(ladder::cellField(r.text, 1), "%PID2") << c.cell;
    }
}

TEST_F(PidForm, ThePlaceholderShowsABlankNumberThatOkRequires) {
    PidBoxes boxes = preenchePid(kNewPid, '.');
    EXPECT_EQ(boxes[SEID], "");
    // The blank number is refused until a number is typed.
    EXPECT_EQ(confirmaPid(kNewPid, boxes, where).message, msg::kPidNumberRefused);
    boxes[SEID] = "0";
    const PidResult r = confirmaPid(kNewPid, boxes, where);
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(r.text, "PID1001000#%PID0#0#0#0#0#0#255#%#0#255#%#0#4095");
}

TEST_F(PidForm, AFieldFromAFileThatIsNotANumberIsShownAndRefusedUntilCorrected) {
    const std::string cell = "PID1001000#%PID2#x1#0#0#abc#0#255#%#0#255#%#0#4095";
    PidBoxes boxes = preenchePid(cell, '.');
    EXPECT_EQ(boxes[MEKP], "x1");
    EXPECT_EQ(boxes[MESP], "abc");
    // Bad fields are refused in box order, MEKP before MESP, one at a time as each is corrected.
    EXPECT_EQ(confirmaPid(cell, boxes, where).box, MEKP);
    boxes[MEKP] = "1";
    EXPECT_EQ(confirmaPid(cell, boxes, where).box, MESP);
    boxes[MESP] = "7";
    const PidResult r = confirmaPid(cell, boxes, where);
    ASSERT_TRUE(r.accepted);
    // The typed 1 is stored as 1000 thousandths.
    EXPECT_EQ(r.text, "PID1001000#%PID2#1000#0#0#7#0#255#%#0#255#%#0#4095");
}

TEST_F(PidForm, TheTextIsCutTo200Characters) {
    std::string cell = kNewPid;
    cell += std::string(300, 'Z'); // a long tail after field 13 stays part of it
    PidBoxes boxes = preenchePid(cell, '.');
    // Without a #, the tail stays part of field 13, so MEMaxCV shows it. Typing 4095 replaces it.
    EXPECT_EQ(boxes[MEMaxCV], "4095" + std::string(300, 'Z'));
    boxes[SEID] = "0";
    boxes[MEMaxCV] = "4095";
    const PidResult r = confirmaPid(cell, boxes, where);
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(r.text, "PID1001000#%PID0#0#0#0#0#0#255#%#0#255#%#0#4095");
    const std::string wide = "PID1001000#%PID0#0#0#0#0#0#255#%#0#255#%#0#4095#" +
                             std::string(250, 'Y'); // a 14th field from a file
    const PidResult w = confirmaPid(wide, preenchePid(wide, '.'), where);
    ASSERT_TRUE(w.accepted);
    // The 14th field is kept, but the text, 298 characters here, is cut to kPidCellMax.
    EXPECT_EQ(w.text.size(), kPidCellMax);
    EXPECT_EQ(w.text, wide.substr(0, kPidCellMax));
    // A header damaged in a file would push the block's own fields past the cut: refused.
    const std::string damaged = "PID1" + std::string(250, 'X');
    PidBoxes typed = preenchePid(std::string(kNewPid), '.');
    typed[SEID] = "0";
    // Field 0 alone is 254 characters, so the typed fields would fall past the cut. The cell is
    // refused as too long and no text is built.
    const PidResult d = confirmaPid(damaged, typed, where);
    EXPECT_FALSE(d.accepted);
    EXPECT_EQ(d.message, kMsgPidCellTooLong);
    EXPECT_TRUE(d.text.empty());
}

} // namespace
} // namespace velmora::comm

// The warning lines before a download: repeated timers, counters and coils, sets without
// resets, and what blocks the download.
#include "core/compiler/consistency.h"
#include "core/lang/language_file.h"
#include "core/lang/message_args.h"
#include "support/ladder_builder.h"

#include <gtest/gtest.h>

namespace velmora::compiler {
namespace {

using test::cellText;
using test::LogicBuilder;

// One element per logic: the text of its cell and where it stands.
struct Placed {
    int logic;
    int column;
    int row;
    std::string text;
};

// Logics with no placed cell stay empty. Every case passes count 5, so cells may sit in logics 1
// to 5.
ladder::TPrograma programOf(const std::vector<Placed>& cells, int count) {
    ladder::TPrograma p;
    ladder::setLogicCount(p, count);
    for (const auto& c : cells) {
        p.logic(c.logic).element(c.column, c.row).set(c.text);
    }
    return p;
}

// The timer and counter helpers place the block in column 2, row 0. A coil goes to column 9, row 0
// unless told otherwise. The code argument chooses the variant, and the operand is the cell's
// first parameter.
Placed timer(int logic, std::string op, std::string_view code = "TON") {
    return {logic, 2, 0, cellText(code, '1', 2, {std::move(op), "10", "1", "1"})};
}
Placed counter(int logic, std::string op, std::string_view code = "CUP") {
    return {logic, 2, 0, cellText(code, '1', 2, {std::move(op), "10"})};
}
Placed coil(int logic, std::string op, std::string_view code = "BOB", int column = 9, int row = 0) {
    return {logic, column, row, cellText(code, '1', column, {std::move(op)})};
}
Placed call(int logic, std::string name) {
    return {logic, 3, 0, cellText("CAL", '1', 3, {std::move(name)})};
}

struct Case {
    const char* name;
    std::vector<Placed> cells;
    std::vector<ConsistencyWarning> lines;
};

// Failure messages name the case.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class Consistency : public ::testing::TestWithParam<Case> {};

TEST_P(Consistency, Lines) {
    const Case& c = GetParam();
    EXPECT_EQ(avisosPrograma(programOf(c.cells, 5)), c.lines);
}

// The arguments end with the logic where the repeat is seen. The last field is true here and false
// for unmatched, and in the gate cases only a repetition makes VerificaPrograma refuse even when
// the user goes on.
ConsistencyWarning repeated(int logic, const std::string& operand) {
    return {logic, msg::kOperandRepeated, operand + ";" + std::to_string(logic) + ";", true};
}
ConsistencyWarning unmatched(int logic, const std::string& operand, const char* has,
                             const char* lacks) {
    // The arguments read operand;has;lacks; with a closing separator, for example %M10;Set;Reset;.
    return {logic, msg::kSetResetUnmatched, operand + ";" + has + ";" + lacks + ";", false};
}

std::vector<Case> cases() {
    // In these cases a repeat is reported at each later use and never at the first: three uses of
    // %T5 give lines for logics 2 and 4. Two sets without a reset give a single line at the first
    // set's logic. A coil outside column 9, the second cell of a block, %T5 beside %C5, and
    // repeated calls give nothing.
    return {
        {"timer_twice", {timer(2, "%T5"), timer(4, "%T5")}, {repeated(4, "%T5")}},
        {"timer_three_times",
         {timer(1, "%T5"), timer(2, "%T5", "TOF"), timer(4, "%T5", "TPP")},
         {repeated(2, "%T5"), repeated(4, "%T5")}},
        {"coil_and_complement",
         {coil(1, "%Q0.0"), coil(3, "%Q0.0", "BON")},
         {repeated(3, "%Q0.0")}},
        {"set_twice_without_reset",
         {coil(1, "%M10", "BOS"), coil(2, "%M10", "BOS")},
         {unmatched(1, "%M10", "Set", "Reset")}},
        {"reset_without_set", {coil(3, "%M11", "BOR")}, {unmatched(3, "%M11", "Reset", "Set")}},
        {"set_and_reset", {coil(1, "%M10", "BOS"), coil(4, "%M10", "BOR")}, {}},
        {"coil_outside_column_9", {coil(1, "%Q0.0"), coil(2, "%Q0.0", "BOB", 5)}, {}},
        {"timer_and_counter_same_number", {timer(1, "%T5"), counter(2, "%C5")}, {}},
        {"call_named_like_a_timer", {call(1, "BUTTON1"), call(2, "BUTTON1")}, {}},
        {"up_down_counter_twice",
         {counter(1, "%C3", "CUD"), counter(3, "%C3", "CDO")},
         {repeated(3, "%C3")}},
        {"second_cell_not_counted", {timer(1, "%T5"), {1, 2, 1, cellText("TON", '2', 2)}}, {}},
        {"clean", {timer(1, "%T1"), counter(1, "%C1"), coil(1, "%Q0.0")}, {}},
    };
}

// Each test is named after its case's name field, so a failure shows which case broke.
INSTANTIATE_TEST_SUITE_P(Cases, Consistency, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// windowShown says whether the callback must run once, userGoesOn is the callback's answer, and
// result is what VerificaPrograma must return.
struct GoOnCase {
    const char* name;
    std::vector<Placed> cells;
    bool windowShown;
    bool userGoesOn;
    bool result;
};

// Failure messages name the case.
void PrintTo(const GoOnCase& c, std::ostream* os) {
    *os << c.name;
}

class ConsistencyGate : public ::testing::TestWithParam<GoOnCase> {};

TEST_P(ConsistencyGate, WindowAndAnswer) {
    const GoOnCase& c = GetParam();
    int shown = 0;
    // The callback counts how often it is shown and must never get an empty list; a clean program
    // must not call it at all.
    const bool r = VerificaPrograma(programOf(c.cells, 5), [&](const auto& lines) {
        ++shown;
        EXPECT_FALSE(lines.empty());
        return c.userGoesOn;
    });
    EXPECT_EQ(shown, c.windowShown ? 1 : 0);
    EXPECT_EQ(r, c.result);
}

// A set without a reset depends only on the user's answer, while a repetition gives false even
// when the user chooses to go on.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConsistencyGate,
    ::testing::Values(
        GoOnCase{"clean_no_window", {coil(1, "%Q0.0")}, false, false, true},
        GoOnCase{"warning_go_on", {coil(1, "%M1", "BOS")}, true, true, true},
        GoOnCase{"warning_stop", {coil(1, "%M1", "BOS")}, true, false, false},
        GoOnCase{"repetition_blocks", {timer(1, "%T2"), timer(2, "%T2")}, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The window's lines in each language of the shipped table.
TEST(ConsistencyText, LinesInTheChosenLanguage) {
    Language language;
    ASSERT_TRUE(
        CarregaIdiomas(std::string(VELMORA_DATA_DIR) + "/ConfigIdiomas.txt", language.table).ok);
    // Two timers on %T5 and an unmatched set give two lines, the repetition first, reported in
    // logic 2.
    const auto lines =
        avisosPrograma(programOf({timer(1, "%T5"), timer(2, "%T5"), coil(3, "%M10", "BOS")}, 5));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(warningText(lines[0], language), "O operando %T5 est\xE1 repetido na l\xF3gica 2");
    EXPECT_EQ(warningText(lines[1], language),
              "O endere\xE7o %M10 possui instru\xE7\xE3o de Set, mas n\xE3o possui "
              "instru\xE7\xE3o de Reset");
    // Switching current from its initial value to 1 makes the same warnings render in the table's
    // second language.
    language.current = 1;
    EXPECT_EQ(warningText(lines[0], language), "Operand %T5 is repeated in logic 2");
    EXPECT_EQ(warningText(lines[1], language),
              "Address %M10 has a Set instruction but no Reset instruction");
}

} // namespace
} // namespace velmora::compiler

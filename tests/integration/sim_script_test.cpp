// The ladder test script's reading: its steps in order, and the first line that is not one
// refused with its number and reason.
#include "plcsim/sim_script.h"

#include <gtest/gtest.h>

namespace velmora::plcsim {
namespace {

using Kind = ScriptStep::Kind;

TEST(SimScript, StepsInOrderWithCommentsAndBlankLinesSkipped) {
    const auto r = parseScript("# a seal-in\n"
                               "\n"
                               "at 0 set %I0.0 1\r\n"
                               "   # indented comment\n"
                               "at\t100  expect %Q0.0   1\n"
                               "at 100 set %MW10 -275\n"
                               "at 5000 expect %MW10 -275"); // no line end at the end
    ASSERT_TRUE(r.ok()) << r.line << ": " << r.reason;
    // Each step lists its line, milliseconds, kind, operand and value. Two steps may share one
    // time, as the steps at 100 ms do.
    const std::vector<ScriptStep> expected = {
        {3, 0, Kind::Set, "%I0.0", 1},
        {5, 100, Kind::Expect, "%Q0.0", 1},
        {6, 100, Kind::Set, "%MW10", -275},
        {7, 5000, Kind::Expect, "%MW10", -275},
    };
    EXPECT_EQ(r.steps, expected);
    EXPECT_TRUE(parseScript("").ok());
}

struct Refused {
    const char* text;
    int line;
    const char* reason; // a part of it
};

TEST(SimScript, TheFirstBadLineIsRefusedWithItsNumber) {
    const std::vector<Refused> cases = {
        {"at 0 set %I0.0\n", 1, "not \"at MS set"},
        {"at 0 set %I0.0 1 2\n", 1, "not \"at MS set"},
        {"\nat 0 force %I0.0 1\n", 2, "not \"at MS set"},
        {"after 0 set %I0.0 1\n", 1, "not \"at MS set"},
        {"at x set %I0.0 1\n", 1, "not a number of milliseconds"},
        {"at -1 set %I0.0 1\n", 1, "not a number of milliseconds"},
        {"at 1.5 set %I0.0 1\n", 1, "not a number of milliseconds"},
        {"at 864000001 set %I0.0 1\n", 1, "from 0 to 864000000"},
        {"at 0 set %I0.0 on\n", 1, "not a whole number: on"},
        {"at 0 expect %I0.0 99999999999999999999\n", 1, "not a whole number"},
        {"at 100 set %I0.0 1\n# c\nat 50 expect %Q0.0 1\n", 3, "50 comes before"},
        {"at 0 set %I0.0 1\nat 10 set %I0.0 0\nbad\nalso bad\n", 3, "not \"at MS"},
    };
    for (const auto& c : cases) {
        const auto r = parseScript(c.text);
        EXPECT_FALSE(r.ok()) << c.text;
        EXPECT_TRUE(r.steps.empty()) << c.text;
        EXPECT_EQ(r.line, c.line) << c.text;
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << c.text << " -> " << r.reason;
    }
}

// The line is tab-separated: a verdict, the time, the operand, then the two values. The verdict is
// "ok" when the values match and "FAIL" when they differ.
TEST(SimScript, ExpectationLines) {
    EXPECT_EQ(expectationLine({100, "%Q0.0", 1, 1}), "ok\t100\t%Q0.0\t1\t1");
    EXPECT_EQ(expectationLine({5000, "%MW10", -3, 7}), "FAIL\t5000\t%MW10\t-3\t7");
}

} // namespace
} // namespace velmora::plcsim

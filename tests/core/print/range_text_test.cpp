/*
 * Tests NoIntervalo::parse, which reads numbers and "a-b" parts separated by ";" and, on failure,
 * writes the first unreadable part through the optional out string. Readable cases check
 * contains() on numbers inside and outside the range, and failing cases check the empty result and
 * the part named.
 */
#include "core/print/range_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora::print {
namespace {

struct RangeCase {
    const char* text;
    std::vector<int> in;
    std::vector<int> out;
};

TEST(NoIntervalo, HoldsTheNumbersOfItsParts) {
    // A reversed part such as "5-2" holds nothing, spaces around parts are allowed, and a repeated
    // number is harmless.
    const std::vector<RangeCase> cases = {
        {"1-3;7", {1, 2, 3, 7}, {0, 4, 6, 8}},
        {"5-2", {}, {2, 3, 4, 5}},
        {"4", {4}, {3, 5, 40}},
        {"3-5;8-9", {3, 5, 8, 9}, {6, 7, 10}},
        {" 2 - 4 ; 10 ", {2, 3, 4, 10}, {1, 5, 9}},
        {"0", {0}, {1}},
        {"7;7", {7}, {6, 8}},
        {"999999999999", {}, {1}},
    };
    for (const RangeCase& c : cases) {
        std::string bad = "untouched";
        const auto range = NoIntervalo::parse(c.text, &bad);
        ASSERT_TRUE(range.has_value()) << c.text;
        // On success the out string is left as it was.
        EXPECT_EQ(bad, "untouched") << c.text;
        for (const int n : c.in) {
            EXPECT_TRUE(range->contains(n)) << c.text << " holds " << n;
        }
        for (const int n : c.out) {
            EXPECT_FALSE(range->contains(n)) << c.text << " does not hold " << n;
        }
    }
}

TEST(NoIntervalo, NamesTheFirstPartItCannotRead) {
    // Empty parts are named as "", and signs, commas and a 13-digit number are refused.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"", ""},
        {"1-x", "1-x"},
        {"1;;2", ""},
        {"1;", ""},
        {"a;b", "a"},
        {"-5", "-5"},
        {"1-2-3", "1-2-3"},
        {"3-", "3-"},
        {"1;2;x7", "x7"},
        {"1,5", "1,5"},
        {"+3", "+3"},
        {" ", " "},
        {"1-2;4-y;z", "4-y"},
        {"1234567890123", "1234567890123"},
    };
    for (const auto& [text, part] : cases) {
        std::string bad;
        EXPECT_FALSE(NoIntervalo::parse(text, &bad).has_value()) << '"' << text << '"';
        EXPECT_EQ(bad, part) << '"' << text << '"';
    }
}

} // namespace
} // namespace velmora::print

// Page 1 through in-memory fields and boxes: both columns, what accumulates and what is replaced.
#include <gtest/gtest.h>

#include "arithmetic.h"
#include "errors.h"
#include "fakes.h"

namespace demos
{
namespace
{

using testing::Lines;
using testing::MemoryBox;
using testing::MemoryField;

struct ArithmeticFixture : ::testing::Test {
    MemoryField edit1{"8"}, edit2{"5"};
    MemoryBox memo2, memo4;
    ArithmeticPage page{edit1, edit2, memo2, memo4};

    void click(const std::string &a, const std::string &b)
    {
        edit1.value = a;
        edit2.value = b;
        arithmeticClick(page);
    }
};

struct ArithmeticCase {
    const char *name;
    const char *a, *b;
    Lines highLevel, registerLevel;
};

struct ArithmeticColumns : ArithmeticFixture, ::testing::WithParamInterface<ArithmeticCase> {
};

TEST_P(ArithmeticColumns, ShowBothColumns)
{
    const auto &c = GetParam();
    click(c.a, c.b);
    EXPECT_EQ(memo2.lines, c.highLevel);
    EXPECT_EQ(memo4.lines, c.registerLevel);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArithmeticColumns,
    ::testing::Values(
        ArithmeticCase{
            "StartValues", "8", "5", {"13", "3", "40", "1", "3"}, {"13", "3", "40", "1", "3"}},
        ArithmeticCase{"DifferenceBelowZeroWraps",
                       "5",
                       "8",
                       {"13", "-3", "40", "0", "5"},
                       {"13", "65533", "40", "0", "5"}},
        ArithmeticCase{"ProductHighHalfFeedsTheDivide",
                       "300",
                       "300",
                       {"600", "0", "90000", "1", "0"},
                       {"600", "0", "24464", "219", "136"}},
        ArithmeticCase{"SumWraps",
                       "65535",
                       "2",
                       {"65537", "65533", "131070", "32767", "1"},
                       {"1", "65533", "65534", "65535", "1"}},
        ArithmeticCase{"HighLevelProductPastInteger",
                       "65535",
                       "65535",
                       {"131070", "0", "-131071", "1", "0"},
                       {"65534", "0", "1", "65535", "65534"}},
        ArithmeticCase{"ProductLowHalfZero",
                       "256",
                       "256",
                       {"512", "0", "65536", "1", "0"},
                       {"512", "0", "0", "257", "0"}},
        ArithmeticCase{"MinusOneIsTheLargestWord",
                       "-1",
                       "1",
                       {"65536", "65534", "65535", "65535", "0"},
                       {"0", "65534", "65535", "65535", "0"}},
        ArithmeticCase{"HexInput",
                       "$FF",
                       "x10",
                       {"271", "239", "4080", "15", "15"},
                       {"271", "239", "4080", "15", "15"}},
        ArithmeticCase{
            "ZeroDividend", "0", "7", {"7", "-7", "0", "0", "0"}, {"7", "65529", "0", "0", "0"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ArithmeticFixture, HighLevelLinesAccumulateWhileRegisterLinesAreReplaced)
{
    click("8", "5");
    click("5", "8");
    click("300", "300");
    EXPECT_EQ(memo2.lines, (Lines{"13", "3", "40", "1", "3", "13", "-3", "40", "0", "5", "600", "0",
                                  "90000", "1", "0"}));
    EXPECT_EQ(memo4.lines, (Lines{"600", "0", "24464", "219", "136"}));
    EXPECT_EQ(memo4.clearCount, 3);
}

struct DivisionByZeroCase {
    const char *name;
    const char *b;
    const char *edit2After;
};

struct DivisionByZero : ArithmeticFixture, ::testing::WithParamInterface<DivisionByZeroCase> {
};

TEST_P(DivisionByZero, StopsAfterThreeLinesAndLeavesTheRegisterColumn)
{
    click("8", "5");
    try {
        click("300", GetParam().b);
        FAIL() << "expected a division by zero";
    } catch (const DemoError &error) {
        EXPECT_STREQ(error.what(), "Division durch Null");
    }
    EXPECT_EQ(memo2.lines, (Lines{"13", "3", "40", "1", "3", "300", "300", "0"}));
    EXPECT_EQ(memo4.lines, (Lines{"13", "3", "40", "1", "3"}));
    EXPECT_EQ(memo4.clearCount, 1);
    EXPECT_EQ(edit2.value, GetParam().edit2After);
}

INSTANTIATE_TEST_SUITE_P(Cases, DivisionByZero,
                         ::testing::Values(DivisionByZeroCase{"Typed", "0", "0"},
                                           DivisionByZeroCase{"WordWrapsToZero", "65536", "65536"},
                                           DivisionByZeroCase{"FailedConversion", "abc", "1"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ArithmeticFixture, FailedConversionComputesWithZeroAndTheNextClickReadsOne)
{
    click("abc", "4");
    EXPECT_EQ(edit1.value, "1");
    EXPECT_EQ(memo2.lines, (Lines{"4", "-4", "0", "0", "0"}));
    arithmeticClick(page);
    EXPECT_EQ(memo4.lines, (Lines{"5", "65533", "4", "0", "1"}));
}

} // namespace
} // namespace demos

// Page 1 through in-memory fields and boxes: both columns, what accumulates and what is replaced.
#include <gtest/gtest.h>

#include "fakes.h"
#include "pages/arithmetic.h"
#include "pages/listings.h"

namespace tavelin
{
namespace
{

using testing::Lines;
using testing::MemoryBox;
using testing::MemoryField;

// Drives arithmeticClick with two typed texts and compares both result columns and the returned
// ClickResult with numbers worked out in advance. The fixture owns the fields and boxes the page
// works on: click() fills the fields and runs the handler, and the tests then read memo2
// (high-level lines), memo4 (register-level lines) and the result. Box contents and field texts
// persist between clicks within a test, while each test starts with a new fixture.
struct ArithmeticFixture : ::testing::Test {
    MemoryField edit1{"8"}, edit2{"5"};
    MemoryBox memo2, memo4;
    // Declared last because members are initialised in declaration order: the fields and boxes
    // must exist before the page is built from them.
    ArithmeticPage page{edit1, edit2, memo2, memo4};

    // Takes texts, not numbers, so that the conversion of the fields is exercised too. The boxes
    // are not reset here, which lets a test see what a second click adds or replaces.
    ClickResult click(const std::string &a, const std::string &b)
    {
        edit1.value = a;
        edit2.value = b;
        return arithmeticClick(page);
    }
};

// What the click's lines show, column by column, as "x1=13".
Lines shown(const ClickResult &click, Column column)
{
    Lines lines;
    for (const WrittenLine &line : click.lines) {
        if (line.column == column)
            lines.push_back(line.shows + "=" + std::to_string(line.value));
    }
    return lines;
}

struct ArithmeticCase {
    const char *name;
    const char *a, *b;
    Lines highLevel, registerLevel;
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
struct ArithmeticColumns : ArithmeticFixture, ::testing::WithParamInterface<ArithmeticCase> {
};

TEST_P(ArithmeticColumns, ShowBothColumns)
{
    const auto &c = GetParam();
    const ClickResult result = click(c.a, c.b);
    EXPECT_EQ(memo2.lines, c.highLevel);
    EXPECT_EQ(memo4.lines, c.registerLevel);
    EXPECT_FALSE(result.error);
    // The click's record of its lines says the same, line by line.
    ASSERT_EQ(result.lines.size(), 10u);
    // The five high-level lines come first, then the five register-level ones, hence the offset 5.
    // The size check above has to be fatal because the loop indexes up to 9.
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(result.lines[i].text, c.highLevel[i]);
        EXPECT_EQ(result.lines[5 + i].text, c.registerLevel[i]);
        EXPECT_EQ(result.lines[5 + i].shows, "x" + std::to_string(i + 1));
    }
}

// The register column works modulo 65536, and its divide takes DX:AX while DX still holds the high
// half of the product. For 300 and 300 the product 90000 is 1 * 65536 + 24464, so x3 is 24464 and
// DX is 1; the divide then sees 65536 + 300 = 65836 and gives 219, remainder 136. Row names become
// part of the test names, so they must be unique.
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
    // Fills both columns first, so that a memo4 left alone can be told from one that was cleared.
    click("8", "5");
    const ClickResult result = click("300", GetParam().b);
    EXPECT_EQ(result.error, "Division durch Null");
    EXPECT_EQ(memo2.lines, (Lines{"13", "3", "40", "1", "3", "300", "300", "0"}));
    EXPECT_EQ(memo4.lines, (Lines{"13", "3", "40", "1", "3"}));
    // Still the first click's clear: the failing click ends in the high-level divide, before the
    // register column is touched.
    EXPECT_EQ(memo4.clearCount, 1);
    EXPECT_EQ(edit2.value, GetParam().edit2After);

    // What the click did is there all the same: what it read, the three lines it wrote, and its
    // program, which stops at div cx as the processor does.
    EXPECT_EQ(shown(result, Column::highLevel), (Lines{"x1=300", "x2=300", "x3=0"}));
    EXPECT_EQ(shown(result, Column::registerLevel), Lines{});
    EXPECT_EQ(result.field("A")->value, 300);
    EXPECT_EQ(result.field("B")->value, 0);
    EXPECT_EQ(result.field("B")->typed, GetParam().b);
    // A field reset to "1" marks the failed conversion. 65536 converts without failure and becomes
    // 0 only because its low 16 bits are 0.
    EXPECT_EQ(result.field("B")->failure.has_value(), GetParam().edit2After == std::string("1"));
    ASSERT_TRUE(result.program);
    EXPECT_TRUE(result.program->end().divideError);
}

INSTANTIATE_TEST_SUITE_P(Cases, DivisionByZero,
                         ::testing::Values(DivisionByZeroCase{"Typed", "0", "0"},
                                           DivisionByZeroCase{"WordWrapsToZero", "65536", "65536"},
                                           DivisionByZeroCase{"FailedConversion", "abc", "1"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ArithmeticFixture, FailedConversionComputesWithZeroAndTheNextClickReadsOne)
{
    const ClickResult failed = click("abc", "4");
    EXPECT_EQ(edit1.value, "1");
    // This click computes with 0 although the field now shows 1: 0 + 4, 0 - 4, 0 * 4, then 0 / 4
    // with remainder 0.
    EXPECT_EQ(memo2.lines, (Lines{"4", "-4", "0", "0", "0"}));
    ASSERT_EQ(failed.fields.size(), 2u);
    EXPECT_EQ(failed.field("A")->typed, "abc");
    EXPECT_EQ(failed.field("A")->failure, ConversionFailure::noDigits);
    EXPECT_EQ(failed.field("A")->value, 0);
    EXPECT_FALSE(failed.field("B")->failure);
    EXPECT_EQ(shown(failed, Column::registerLevel),
              (Lines{"x1=4", "x2=65532", "x3=0", "x4=0", "x5=0"}));
    EXPECT_FALSE(failed.error);
    EXPECT_EQ(failed.program->end(), listings::arithmeticProgram(0, 4).end());

    // Called directly because click() would overwrite the "1" left in the field. With 1 and 4 the
    // difference -3 appears as 65533, and the divide gives 0, remainder 1.
    const ClickResult next = arithmeticClick(page);
    EXPECT_EQ(memo4.lines, (Lines{"5", "65533", "4", "0", "1"}));
    EXPECT_EQ(next.field("A")->value, 1);
    EXPECT_FALSE(next.field("A")->failure);
}

} // namespace
} // namespace tavelin

// Page 2 through in-memory fields and boxes: unsigned beside signed comparison.
#include <gtest/gtest.h>

#include "fakes.h"
#include "pages/comparison.h"
#include "pages/listings.h"

namespace tavelin
{
namespace
{

using testing::Lines;
using testing::MemoryBox;
using testing::MemoryField;

// The page is built from the two fields and two boxes, so they have to stand before it: members
// are initialised in declaration order.
struct ComparisonFixture : ::testing::Test {
    MemoryField edit3, edit4;
    MemoryBox memo6, memo8;
    ComparisonPage page{edit3, edit4, memo6, memo8};

    // Puts both texts in place before the click. A test that wants the fields untouched calls
    // comparisonClick itself.
    ClickResult click(const std::string &a, const std::string &b)
    {
        edit3.value = a;
        edit4.value = b;
        return comparisonClick(page);
    }
};

struct ComparisonCase {
    const char *name;
    const char *a, *b;
    const char *highLevel, *registerLevel;
};

struct ComparisonColumns : ComparisonFixture, ::testing::WithParamInterface<ComparisonCase> {
};

TEST_P(ComparisonColumns, AppendOneLineEach)
{
    const auto &c = GetParam();
    click(c.a, c.b);
    EXPECT_EQ(memo6.lines, Lines{c.highLevel});
    EXPECT_EQ(memo8.lines, Lines{c.registerLevel});
}

// X1 = 1 stands for A greater than B, X1 = 2 for less or equal. The high-level column compares the
// low 16 bits unsigned, the register column compares the same bits signed: 40000 is above 5 in the
// first, but reads as 40000 - 65536 = -25536 in the second. 65535 and 32768 read as -1 and -32768,
// so both columns agree again.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComparisonColumns,
    ::testing::Values(
        ComparisonCase{"Greater", "8", "5", "X1 = 1", "X1 = 1"},
        ComparisonCase{"Less", "5", "8", "X1 = 2", "X1 = 2"},
        ComparisonCase{"Equal", "7", "7", "X1 = 2", "X1 = 2"},
        ComparisonCase{"LargeAIsNegativeInARegister", "40000", "5", "X1 = 1", "X1 = 2"},
        ComparisonCase{"LargeBIsNegativeInARegister", "5", "40000", "X1 = 2", "X1 = 1"},
        ComparisonCase{"TypedNegative", "-3", "5", "X1 = 1", "X1 = 2"},
        ComparisonCase{"SignBoundary", "32768", "32767", "X1 = 1", "X1 = 2"},
        ComparisonCase{"BothNegativeInARegister", "65535", "32768", "X1 = 1", "X1 = 1"},
        ComparisonCase{"WordWrapsToZero", "65536", "0", "X1 = 2", "X1 = 2"}),
    [](const auto &info) { return std::string(info.param.name); });

// A failed read writes "1" into the field but leaves the variable at 0. The click therefore
// compares 0 with 0, not the two ones now on show, and the program is expected for (0, 0) too.
TEST_F(ComparisonFixture, EmptyFieldsAreResetAndCompareZeroWithZero)
{
    const ClickResult result = comparisonClick(page);
    EXPECT_EQ(edit3.value, "1");
    EXPECT_EQ(edit4.value, "1");
    EXPECT_EQ(memo6.lines, Lines{"X1 = 2"});
    EXPECT_EQ(memo8.lines, Lines{"X1 = 2"});
    EXPECT_EQ(edit3.focusCount, 1);

    for (const char *variable : {"A", "B"}) {
        EXPECT_EQ(result.field(variable)->failure, ConversionFailure::empty);
        EXPECT_EQ(result.field(variable)->value, 0);
    }
    ASSERT_EQ(result.lines.size(), 2u);
    const std::size_t registerLine = *result.line(Column::registerLevel, "x1");
    EXPECT_EQ(result.lines[registerLine].text, "X1 = 2");
    EXPECT_EQ(result.lines[registerLine].value, 2);
    EXPECT_EQ(result.linesAfter(registerLine), 0u);
    EXPECT_FALSE(result.error);
    EXPECT_EQ(result.program->end(), listings::comparisonProgram(0, 0).end());
}

TEST_F(ComparisonFixture, BoxesAreNeverCleared)
{
    click("8", "5");
    click("40000", "5");
    click("5", "8");
    // The parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(memo6.lines, (Lines{"X1 = 1", "X1 = 1", "X1 = 2"}));
    EXPECT_EQ(memo8.lines, (Lines{"X1 = 1", "X1 = 2", "X1 = 2"}));
    EXPECT_EQ(memo6.clearCount + memo8.clearCount, 0);
}

} // namespace
} // namespace tavelin

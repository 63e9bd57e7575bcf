// Text to integer, integer to text, and the read-or-reset step of every field.
#include <gtest/gtest.h>

#include <limits>

#include "conversion.h"
#include "errors.h"
#include "fakes.h"

namespace demos
{
namespace
{

using testing::MemoryField;

struct ConversionCase {
    const char *name;
    std::string text;
    std::optional<Integer> expected;
};

class TextToInteger : public ::testing::TestWithParam<ConversionCase>
{
};

TEST_P(TextToInteger, ReadsOrFails)
{
    EXPECT_EQ(textToInteger(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

constexpr auto fails = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Rules, TextToInteger,
    ::testing::Values(
        // decimal, signs and blanks
        ConversionCase{"Plain", "12", 12}, ConversionCase{"LeadingSpace", " 12", 12},
        ConversionCase{"ManyLeadingSpaces", "     12", 12},
        ConversionCase{"TrailingSpace", "12 ", fails}, ConversionCase{"LeadingTab", "\t12", fails},
        ConversionCase{"Plus", "+7", 7}, ConversionCase{"Minus", "-7", -7},
        ConversionCase{"MinusZero", "-0", 0}, ConversionCase{"Zero", "0", 0},
        ConversionCase{"DoubleZero", "00", 0},
        ConversionCase{"LeadingZeros", "000000000000000000042", 42},
        ConversionCase{"SignThenSpace", "- 5", fails}, ConversionCase{"TwoSigns", "+-5", fails},
        ConversionCase{"SignAlone", "-", fails}, ConversionCase{"PlusAlone", "+", fails},
        ConversionCase{"Empty", "", fails}, ConversionCase{"OnlySpaces", "   ", fails},
        ConversionCase{"Letters", "abc", fails}, ConversionCase{"DigitsThenLetter", "12a", fails},
        ConversionCase{"InnerSpace", "1 2", fails}, ConversionCase{"DecimalPoint", "1.5", fails},
        ConversionCase{"EmbeddedNul",
                       std::string("1\0"
                                   "2",
                                   3),
                       fails},
        ConversionCase{"NonAscii", "1\xC3\xA4", fails},
        // decimal range
        ConversionCase{"Maximum", "2147483647", 2147483647},
        ConversionCase{"AboveMaximum", "2147483648", fails},
        ConversionCase{"Minimum", "-2147483648", std::numeric_limits<Integer>::min()},
        ConversionCase{"BelowMinimum", "-2147483649", fails},
        ConversionCase{"FarAbove", "99999999999999999999999", fails},
        ConversionCase{"MaximumWithLeadingZeros", "+0002147483647", 2147483647},
        // hexadecimal
        ConversionCase{"Dollar", "$1F", 31}, ConversionCase{"LowerX", "x1f", 31},
        ConversionCase{"UpperX", "X1F", 31}, ConversionCase{"ZeroLowerX", "0x1F", 31},
        ConversionCase{"ZeroUpperX", "0X1F", 31}, ConversionCase{"HexSpaceFirst", "  $10", 16},
        ConversionCase{"HexAllOnes", "$FFFFFFFF", -1},
        ConversionCase{"HexSignBit", "$80000000", std::numeric_limits<Integer>::min()},
        ConversionCase{"HexLargestPositive", "$7FFFFFFF", 2147483647},
        ConversionCase{"HexLeadingZeros", "$0000000000FFFFFFFF", -1},
        ConversionCase{"HexTooLarge", "$100000000", fails},
        ConversionCase{"MinusBeforeHex", "-$1F", fails},
        ConversionCase{"PlusBeforeHex", "+$1F", fails},
        ConversionCase{"SignAfterPrefix", "$-1", fails}, ConversionCase{"DollarAlone", "$", fails},
        ConversionCase{"XAlone", "x", fails}, ConversionCase{"ZeroXAlone", "0x", fails},
        ConversionCase{"DoublePrefix", "0x0x1", fails}, ConversionCase{"HexBadDigit", "$1G", fails},
        ConversionCase{"HexTrailingSpace", "$1F ", fails},
        ConversionCase{"HexDigitsWithoutPrefix", "1F", fails},
        ConversionCase{"HexSpaceAfterPrefix", "$ 1", fails}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(IntegerToText, DecimalWithoutGroupingOrLeadingZeros)
{
    EXPECT_EQ(integerToText(0), "0");
    EXPECT_EQ(integerToText(65535), "65535");
    EXPECT_EQ(integerToText(-131071), "-131071");
    EXPECT_EQ(integerToText(std::numeric_limits<Integer>::min()), "-2147483648");
    EXPECT_EQ(integerToText(Word{65533}), "65533"); // a Word is never shown negative
}

TEST(IntegerToText, RoundTripsThroughTextToInteger)
{
    for (const Integer value : {0, 1, -1, 31, 2147483647, -2147483647 - 1, 123456789})
        EXPECT_EQ(textToInteger(integerToText(value)), value);
}

struct ReadCase {
    const char *name;
    std::string text;
    Word word;              // what a Word variable receives
    Integer integer;        // what an Integer variable receives
    std::string fieldAfter; // the field's text afterwards
};

class ReadField : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(ReadField, IntoWord)
{
    MemoryField field(GetParam().text);
    Word variable = 0;
    ReadInputField(field, variable);
    EXPECT_EQ(variable, GetParam().word);
    EXPECT_EQ(field.value, GetParam().fieldAfter);
    EXPECT_EQ(field.lastRead, GetParam().word); // what the click computes with
}

TEST_P(ReadField, IntoInteger)
{
    MemoryField field(GetParam().text);
    Integer variable = 0;
    ReadInputField(field, variable);
    EXPECT_EQ(variable, GetParam().integer);
    EXPECT_EQ(field.value, GetParam().fieldAfter);
    EXPECT_EQ(field.lastRead, GetParam().integer);
}

INSTANTIATE_TEST_SUITE_P(
    LowBitsOrReset, ReadField,
    ::testing::Values(ReadCase{"Small", "8", 8, 8, "8"},
                      ReadCase{"MinusOne", "-1", 65535, -1, "-1"},
                      ReadCase{"WordPlusOne", "65536", 0, 65536, "65536"},
                      ReadCase{"Seventy", "70000", 4464, 70000, "70000"},
                      ReadCase{"MostNegativeWord", "-32768", 32768, -32768, "-32768"},
                      ReadCase{"TwoWordsMinusOne", "131071", 65535, 131071, "131071"},
                      ReadCase{"HexKeepsItsText", "$FFFF", 65535, 65535, "$FFFF"},
                      ReadCase{"LettersReset", "abc", 0, 0, "1"},
                      ReadCase{"EmptyResets", "", 0, 0, "1"},
                      ReadCase{"TrailingSpaceResets", "5 ", 0, 0, "1"},
                      ReadCase{"OutOfRangeResets", "2147483648", 0, 0, "1"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ReadInputField, FailureKeepsTheVariable)
{
    MemoryField field("nope");
    Integer integer = 77;
    Word word = 77;
    ReadInputField(field, integer);
    field.value = "nope";
    ReadInputField(field, word);
    EXPECT_EQ(integer, 77);
    EXPECT_EQ(word, 77);
    EXPECT_EQ(field.lastRead, 77); // the old value is what the click goes on with
}

TEST(ReadInputField, ErrorWhileReadingResetsTheField)
{
    struct BrokenField : MemoryField {
        std::string text() const override { throw std::runtime_error("gone"); }
    } field;
    Word variable = 0;
    ReadInputField(field, variable);
    EXPECT_EQ(variable, 0);
    EXPECT_EQ(field.value, "1");
}

TEST(WithFullStop, AddsOneOnlyAfterCharactersThatSortAfterTheStop)
{
    EXPECT_EQ(withFullStop("Division durch Null"), "Division durch Null.");
    EXPECT_EQ(withFullStop("Schon da."), "Schon da.");
    EXPECT_EQ(withFullStop("Achtung!"), "Achtung!");
    EXPECT_EQ(withFullStop("Wert 5"), "Wert 5.");
    EXPECT_EQ(withFullStop("Frage?"), "Frage?.");
    EXPECT_EQ(withFullStop(""), "");
}

} // namespace
} // namespace demos

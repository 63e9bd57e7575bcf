// Text to integer, integer to text, and the read-or-reset step of every field.
#include <gtest/gtest.h>

#include <limits>

#include "fakes.h"
#include "pages/clickresult.h"
#include "pages/conversion.h"
#include "pages/errors.h"

namespace tavelin
{
namespace
{

using testing::MemoryField;

// A number, or why the text is none.
struct Outcome {
    // Both constructors are implicit, so a table row can give a bare 12 or noDigits. Each sets one
    // optional and leaves the other empty, which is what lets a single row state the result of
    // both conversion functions.
    Outcome(Integer read) : value(read) {}
    Outcome(ConversionFailure failure) : why(failure) {}
    std::optional<Integer> value;
    std::optional<ConversionFailure> why;
};

struct ConversionCase {
    const char *name;
    // A std::string rather than a const char pointer, because one row holds a NUL between its
    // digits and a pointer would end the text there.
    std::string text;
    Outcome expected;
};

class TextToInteger : public ::testing::TestWithParam<ConversionCase>
{
};

// The same text goes through both entry points, which must agree: textToInteger gives a value
// exactly where convertText reports no failure. For a readable text, expected.why is empty, so the
// second check also proves that no failure was set.
TEST_P(TextToInteger, ReadsOrSaysWhyNot)
{
    const std::string &text = GetParam().text;
    EXPECT_EQ(textToInteger(text), GetParam().expected.value) << '"' << text << '"';
    EXPECT_EQ(convertText(text).failure, GetParam().expected.why) << '"' << text << '"';
}

// Short names for the tables below, used by the conversion rows and by the field rows further
// down.
constexpr auto empty = ConversionFailure::empty;
constexpr auto noDigits = ConversionFailure::noDigits;
constexpr auto trailing = ConversionFailure::trailing;
constexpr auto outOfRange = ConversionFailure::outOfRange;

// Leading spaces are skipped, but a tab is not. The failure tells how far the reading got:
// noDigits if no digit follows the sign or prefix, trailing if something is left after the digits.
// So "0x0x1" reads prefix and 0, then stops at the second x. Hexadecimal takes no sign and fills
// 32 bits as a pattern, which makes $FFFFFFFF -1, while $100000000 needs a 33rd bit and is
// outOfRange. Leading zeros don't count towards the range. The NUL row splits its literal because
// "\02" would be one octal escape.
INSTANTIATE_TEST_SUITE_P(
    Rules, TextToInteger,
    ::testing::Values(
        // decimal, signs and blanks
        ConversionCase{"Plain", "12", 12}, ConversionCase{"LeadingSpace", " 12", 12},
        ConversionCase{"ManyLeadingSpaces", "     12", 12},
        ConversionCase{"TrailingSpace", "12 ", trailing},
        ConversionCase{"LeadingTab", "\t12", noDigits}, ConversionCase{"Plus", "+7", 7},
        ConversionCase{"Minus", "-7", -7}, ConversionCase{"MinusZero", "-0", 0},
        ConversionCase{"Zero", "0", 0}, ConversionCase{"DoubleZero", "00", 0},
        ConversionCase{"LeadingZeros", "000000000000000000042", 42},
        ConversionCase{"SignThenSpace", "- 5", noDigits},
        ConversionCase{"TwoSigns", "+-5", noDigits}, ConversionCase{"SignAlone", "-", noDigits},
        ConversionCase{"PlusAlone", "+", noDigits}, ConversionCase{"Empty", "", empty},
        ConversionCase{"OnlySpaces", "   ", empty}, ConversionCase{"Letters", "abc", noDigits},
        ConversionCase{"DigitsThenLetter", "12a", trailing},
        ConversionCase{"InnerSpace", "1 2", trailing},
        ConversionCase{"DecimalPoint", "1.5", trailing},
        ConversionCase{"EmbeddedNul",
                       std::string("1\0"
                                   "2",
                                   3),
                       trailing},
        ConversionCase{"NonAscii", "1\xC3\xA4", trailing},
        // decimal range
        ConversionCase{"Maximum", "2147483647", 2147483647},
        ConversionCase{"AboveMaximum", "2147483648", outOfRange},
        ConversionCase{"Minimum", "-2147483648", Outcome(std::numeric_limits<Integer>::min())},
        ConversionCase{"BelowMinimum", "-2147483649", outOfRange},
        ConversionCase{"FarAbove", "99999999999999999999999", outOfRange},
        ConversionCase{"MaximumWithLeadingZeros", "+0002147483647", 2147483647},
        // hexadecimal
        ConversionCase{"Dollar", "$1F", 31}, ConversionCase{"LowerX", "x1f", 31},
        ConversionCase{"UpperX", "X1F", 31}, ConversionCase{"ZeroLowerX", "0x1F", 31},
        ConversionCase{"ZeroUpperX", "0X1F", 31}, ConversionCase{"HexSpaceFirst", "  $10", 16},
        ConversionCase{"HexAllOnes", "$FFFFFFFF", -1},
        ConversionCase{"HexSignBit", "$80000000", Outcome(std::numeric_limits<Integer>::min())},
        ConversionCase{"HexLargestPositive", "$7FFFFFFF", 2147483647},
        ConversionCase{"HexLeadingZeros", "$0000000000FFFFFFFF", -1},
        ConversionCase{"HexTooLarge", "$100000000", outOfRange},
        ConversionCase{"MinusBeforeHex", "-$1F", noDigits},
        ConversionCase{"PlusBeforeHex", "+$1F", noDigits},
        ConversionCase{"SignAfterPrefix", "$-1", noDigits},
        ConversionCase{"DollarAlone", "$", noDigits}, ConversionCase{"XAlone", "x", noDigits},
        ConversionCase{"ZeroXAlone", "0x", noDigits},
        ConversionCase{"DoublePrefix", "0x0x1", trailing},
        ConversionCase{"HexBadDigit", "$1G", trailing},
        ConversionCase{"HexTrailingSpace", "$1F ", trailing},
        ConversionCase{"HexDigitsWithoutPrefix", "1F", trailing},
        ConversionCase{"HexSpaceAfterPrefix", "$ 1", noDigits}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(IntegerToText, DecimalWithoutGroupingOrLeadingZeros)
{
    EXPECT_EQ(integerToText(0), "0");
    EXPECT_EQ(integerToText(65535), "65535");
    EXPECT_EQ(integerToText(-131071), "-131071");
    EXPECT_EQ(integerToText(std::numeric_limits<Integer>::min()), "-2147483648");
    EXPECT_EQ(integerToText(Word{65533}), "65533"); // a Word is never shown negative
}

// Both ends of the range are included. The minimum is written as -2147483647 - 1 because
// 2147483648 doesn't fit an int: its literal would have a wider type, and a braced list of mixed
// types doesn't compile here.
TEST(IntegerToText, RoundTripsThroughTextToInteger)
{
    for (const Integer value : {0, 1, -1, 31, 2147483647, -2147483647 - 1, 123456789})
        EXPECT_EQ(textToInteger(integerToText(value)), value);
}

// One text is read into both widths, so a row shows what the 16-bit variable loses.
struct ReadCase {
    const char *name;
    std::string text;
    Word word;              // what a Word variable receives
    Integer integer;        // what an Integer variable receives
    // Stays as typed after a good read, even for "$FFFF", and becomes "1" after a failed one.
    std::string fieldAfter; // the field's text afterwards
    std::optional<ConversionFailure> failure;
};

class ReadField : public ::testing::TestWithParam<ReadCase>
{
};

// The variable starts at 0, so the 0 in the failing rows means it was left alone, not that it was
// set to zero. FailureKeepsTheVariable tells the two apart by starting at 77.
TEST_P(ReadField, IntoWord)
{
    MemoryField field(GetParam().text);
    Word variable = 0;
    const FieldReading reading = ReadInputField(field, variable);
    EXPECT_EQ(variable, GetParam().word);
    EXPECT_EQ(field.value, GetParam().fieldAfter);
    // The reading keeps the text from before the reset, so "abc" is still known once the field
    // shows "1".
    EXPECT_EQ(reading.typed, GetParam().text);
    EXPECT_EQ(reading.failure, GetParam().failure);
}

TEST_P(ReadField, IntoInteger)
{
    MemoryField field(GetParam().text);
    Integer variable = 0;
    const FieldReading reading = ReadInputField(field, variable);
    EXPECT_EQ(variable, GetParam().integer);
    EXPECT_EQ(field.value, GetParam().fieldAfter);
    EXPECT_EQ(reading.failure, GetParam().failure);
}

// A click records each field with what it computed with: the variable after the read.
TEST_P(ReadField, IntoAClick)
{
    // Two fields with the same text, since a failed first read resets its field to "1" and a
    // second read of that field would then succeed.
    MemoryField first(GetParam().text), second(GetParam().text);
    Word word = 0;
    Integer integer = 0;
    ClickResult click;
    click.read("A", first, word);
    click.read("basis", second, integer);
    ASSERT_EQ(click.fields.size(), 2u);
    EXPECT_EQ(click.field("A")->value, GetParam().word);
    EXPECT_EQ(click.field("basis")->value, GetParam().integer);
    EXPECT_EQ(click.field("basis")->typed, GetParam().text);
    EXPECT_EQ(click.field("basis")->failure, GetParam().failure);
    // A name that was not read in this click gives a null pointer, so look-ups need a name that
    // was read before they are dereferenced.
    EXPECT_EQ(click.field("B"), nullptr);
}

// The range is judged at 32 bits, before the cut to a Word: 70000 is a good read that leaves 70000
// - 65536 = 4464 in the Word, and -1 leaves 65535. Only a text beyond the Integer range, such as
// 2147483648, is refused for both.
INSTANTIATE_TEST_SUITE_P(
    LowBitsOrReset, ReadField,
    ::testing::Values(ReadCase{"Small", "8", 8, 8, "8", {}},
                      ReadCase{"MinusOne", "-1", 65535, -1, "-1", {}},
                      ReadCase{"WordPlusOne", "65536", 0, 65536, "65536", {}},
                      ReadCase{"Seventy", "70000", 4464, 70000, "70000", {}},
                      ReadCase{"MostNegativeWord", "-32768", 32768, -32768, "-32768", {}},
                      ReadCase{"TwoWordsMinusOne", "131071", 65535, 131071, "131071", {}},
                      ReadCase{"HexKeepsItsText", "$FFFF", 65535, 65535, "$FFFF", {}},
                      ReadCase{"LettersReset", "abc", 0, 0, "1", noDigits},
                      ReadCase{"EmptyResets", "", 0, 0, "1", empty},
                      ReadCase{"TrailingSpaceResets", "5 ", 0, 0, "1", trailing},
                      ReadCase{"OutOfRangeResets", "2147483648", 0, 0, "1", outOfRange}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ReadInputField, FailureKeepsTheVariable)
{
    MemoryField field("nope");
    Integer integer = 77;
    Word word = 77;
    ReadInputField(field, integer);
    // The first read has left "1" in the field, which would convert and overwrite the 77 in word,
    // so the bad text is put back.
    field.value = "nope";
    ClickResult click;
    click.read("A", field, word);
    EXPECT_EQ(integer, 77);
    EXPECT_EQ(word, 77);
    EXPECT_EQ(click.fields.at(0).value, 77); // the old value is what the click goes on with
}

// An exception from the field's text() doesn't leave ReadInputField. It ends like a text that
// can't be converted, with the variable kept and the field reset, but has its own failure,
// unreadable. Only text() is overridden, so the reset can still be seen in value.
TEST(ReadInputField, ErrorWhileReadingResetsTheField)
{
    struct BrokenField : MemoryField {
        std::string text() const override { throw std::runtime_error("gone"); }
    } field;
    Word variable = 0;
    const FieldReading reading = ReadInputField(field, variable);
    EXPECT_EQ(variable, 0);
    EXPECT_EQ(field.value, "1");
    EXPECT_EQ(reading.failure, ConversionFailure::unreadable);
}

// The last character decides by its code. The stop is 0x2E: '!' (0x21) sorts before it and the
// stop itself is equal, so neither gets another, while letters, '5' (0x35) and also '?' (0x3F)
// sort after it, which gives "Frage?.". An empty text has no last character and stays empty.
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
} // namespace tavelin

// A number's readings, and the scanner that finds the number under a column of a line.
#include <gtest/gtest.h>

#include "teaching/numberscanner.h"
#include "teaching/readings.h"
#include "teachingstyle.h"

namespace tavelin::teaching
{
namespace
{

// A table of values drives one parameterised test that splits the text of readings() into lines
// and looks for each expected line whole. Two plain tests cover the rest of readings(): every
// sentence on a top bit names one width with its weight, and values outside 32 bits give an empty
// text. The last two tests probe numberAt() with a line and a column counted from 0, where
// std::nullopt means that no number lies there. The tests share no state, so their order does not
// matter.
struct ReadingsCase {
    const char *name;
    std::int64_t value;
    std::vector<std::string> lines; // each must be one whole line of the readings
    bool explainsTwosComplement;
};

class Readings : public ::testing::TestWithParam<ReadingsCase>
{
};

// Cuts at each line break and keeps what follows the last one, so a text without a closing break
// loses nothing. An empty text gives one empty line, and a text that ends in a break gives an
// empty last line.
std::vector<std::string> linesOf(const std::string &text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // `end` needs no initial value: the condition sets it before the body or the step reads it.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

TEST_P(Readings, LabelEveryWidthAndSign)
{
    const auto &c = GetParam();
    const std::string text = readings(c.value);
    const auto lines = linesOf(text);
    // A plain substring search would be too weak: "16 Bit ohne Vorzeichen: 0" is also part of
    // "Untere 16 Bit ohne Vorzeichen: 0", the label for values beyond 16 bits. Lines of the text
    // that the case does not list go unnoticed.
    for (const std::string &line : c.lines)
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end())
            << text << "\n  lacks the line: " << line;
    // Checked in both directions, so an explanation where none is due fails too. 90000 needs none:
    // its lower word is 90000 − 65536 = 24464, below 32768, and bit 31 is clear.
    EXPECT_EQ(text.find("Zweierkomplement") != std::string::npos, c.explainsTwosComplement) << text;
    EXPECT_EQ(teachingstyle::houseStyleFault(text), "") << text;
}

// The expected texts use the typographic minus (U+2212), not the ASCII hyphen, and a line with the
// hyphen would not match. The lambda at the end makes `name` part of the test's name, so it must
// be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Values, Readings,
    ::testing::Values(
        ReadingsCase{"Zero",
                     0,
                     {"16 Bit hexadezimal: $0000", "16 Bit ohne Vorzeichen: 0",
                      "16 Bit mit Vorzeichen: 0", "32 Bit hexadezimal: $00000000",
                      "Binär (16 Bit): 0000 0000 0000 0000"},
                     false},
        ReadingsCase{"SignBit16",
                     32768,
                     {"16 Bit hexadezimal: $8000", "16 Bit ohne Vorzeichen: 32768",
                      "16 Bit mit Vorzeichen: −32768", "32 Bit mit Vorzeichen: 32768",
                      "Binär (16 Bit): 1000 0000 0000 0000"},
                     true},
        ReadingsCase{"MinusOne",
                     -1,
                     {"16 Bit hexadezimal: $FFFF", "16 Bit ohne Vorzeichen: 65535",
                      "16 Bit mit Vorzeichen: −1", "32 Bit hexadezimal: $FFFFFFFF",
                      "32 Bit ohne Vorzeichen: 4294967295", "32 Bit mit Vorzeichen: −1"},
                     true},
        ReadingsCase{"MinusThree",
                     -3,
                     {"16 Bit ohne Vorzeichen: 65533", "32 Bit ohne Vorzeichen: 4294967293",
                      "32 Bit hexadezimal: $FFFFFFFD", "Binär (16 Bit): 1111 1111 1111 1101"},
                     true},
        ReadingsCase{"LargestWordIsNegativeOnlyAt16Bit",
                     65535,
                     {"16 Bit mit Vorzeichen: −1", "32 Bit hexadezimal: $0000FFFF",
                      "32 Bit mit Vorzeichen: 65535"},
                     true},
        ReadingsCase{"ProductBeyond16Bit",
                     90000,
                     {"Untere 16 Bit hexadezimal: $5F90", "Untere 16 Bit ohne Vorzeichen: 24464",
                      "32 Bit hexadezimal: $00015F90", "32 Bit ohne Vorzeichen: 90000",
                      "Binär (32 Bit): 0000 0000 0000 0001 0101 1111 1001 0000"},
                     false},
        ReadingsCase{"NegativeBeyond16Bit",
                     -131071,
                     {"Untere 16 Bit ohne Vorzeichen: 1", "32 Bit hexadezimal: $FFFE0001",
                      "32 Bit ohne Vorzeichen: 4294836225", "32 Bit mit Vorzeichen: −131071"},
                     true},
        ReadingsCase{"MostNegative",
                     -2147483648LL,
                     {"Untere 16 Bit ohne Vorzeichen: 0", "32 Bit ohne Vorzeichen: 2147483648",
                      "32 Bit mit Vorzeichen: −2147483648"},
                     true},
        ReadingsCase{"LargestUnsigned32",
                     4294967295LL,
                     {"32 Bit mit Vorzeichen: −1", "Untere 16 Bit mit Vorzeichen: −1"},
                     true}),
    [](const auto &info) { return std::string(info.param.name); });

// The top bit counts negative at its own width only: each sentence about it names that width,
// and the weight it gives matches the width.
TEST(Readings, NameTheWidthOfEveryTopBitTheyExplain)
{
    // 40000 has bit 15 set and bit 31 clear. −131071 is $FFFE0001, whose lower word is 1, so only
    // bit 31 is set.
    const struct {
        std::int64_t value;
        bool at16, at32;
    } cases[] = {{40000, true, false},
                 {-131071, false, true},
                 {-1, true, true},
                 {4294967295LL, true, true},
                 {90000, false, false}};
    for (const auto &c : cases) {
        const std::string text = readings(c.value);
        std::vector<std::string> sentences;
        for (std::size_t start = text.find("oberste Bit"); start != std::string::npos;
             start = text.find("oberste Bit", start + 1)) {
            // Widens a hit to its sentence: back to the last ". " before it, whose two characters
            // are skipped, and on to the next full stop, which is left out. This relies on another
            // sentence coming first and on no full stop inside the explanation.
            const std::size_t from = text.rfind(". ", start);
            sentences.push_back(text.substr(from + 2, text.find('.', start) - from - 2));
        }
        // The flags count as 0 or 1, so −1 needs two sentences and 90000 none. A phrase used twice
        // in one sentence would count twice.
        ASSERT_EQ(sentences.size(), std::size_t(c.at16) + std::size_t(c.at32)) << text;
        for (const std::string &sentence : sentences) {
            const bool is16 = sentence.find("16 Bit") != std::string::npos;
            const bool is32 = sentence.find("32 Bit") != std::string::npos;
            // Exactly one width must be named; a sentence with both or neither fails.
            EXPECT_NE(is16, is32) << sentence;
            EXPECT_NE(sentence.find(is16 ? "(Bit 15) −32768" : "(Bit 31) −2147483648"),
                      std::string::npos)
                << sentence;
        }
    }
}

// The values lie one step outside the range: 2^32 is one above the largest unsigned number, −2^31
// − 1 one below the smallest signed one. The table's last two cases hold the ends that still have
// readings.
TEST(Readings, NoneBeyond32Bit)
{
    EXPECT_EQ(readings(4294967296LL), "");
    EXPECT_EQ(readings(-2147483649LL), "");
}

TEST(NumberAt, FindsTheNumberUnderAColumn)
{
    const std::string line = "X1 = 2  hoch  -31 =  $1F";
    EXPECT_EQ(numberAt(line, 0), std::nullopt); // X
    EXPECT_EQ(numberAt(line, 1), std::nullopt); // the 1 of the name X1
    EXPECT_EQ(numberAt(line, 5), 2);
    EXPECT_EQ(numberAt(line, 6), std::nullopt);
    // The sign belongs to the number here because a space precedes it; column 14 is the minus
    // itself, column 16 the last digit.
    EXPECT_EQ(numberAt(line, 14), -31);
    EXPECT_EQ(numberAt(line, 16), -31);
    // The dollar sign at column 21 and the F at column 23 both give the whole number: $1F = 16 +
    // 15 = 31.
    EXPECT_EQ(numberAt(line, 21), 31);
    EXPECT_EQ(numberAt(line, 23), 31);
    EXPECT_EQ(numberAt(line, 99), std::nullopt);
    EXPECT_EQ(numberAt("   mov ax, 2", 11), 2);
    EXPECT_EQ(numberAt("A-5", 1), std::nullopt); // a minus after a name is not a sign...
    EXPECT_EQ(numberAt("A-5", 2), 5);
    EXPECT_EQ(numberAt("12abc", 0), std::nullopt); // ...nor are digits that run into letters
    // Twenty nines exceed 64 bits, and the result is no number rather than a wrapped one.
    EXPECT_EQ(numberAt("99999999999999999999", 3), std::nullopt);
    EXPECT_EQ(numberAt("", 0), std::nullopt);
}

TEST(NumberAt, LabelsAreNoNumbers)
{
    // The list holds string literals, so each pass builds its own std::string.
    for (const std::string line : {"   @1:", "   jg @1", "   jmp @2", "   @a1:", "   loop @a1"}) {
        // Runs to line.size() inclusive, so the position just past the last character is tried as
        // well.
        for (std::size_t column = 0; column <= line.size(); ++column)
            EXPECT_EQ(numberAt(line, column), std::nullopt) << '"' << line << "\" at " << column;
    }
}

} // namespace
} // namespace tavelin::teaching

// The causes of a click's differences: which lines are marked, which carry an unmarked note,
// and the facts each cause must state. Each case is a real click through in-memory fields.
#include <gtest/gtest.h>

#include <algorithm>

#include "pageclicks.h"
#include "teaching/causes.h"
#include "teachingstyle.h"

namespace demos::teaching
{
namespace
{

struct Expected {
    const char *line; // the register-level result the line shows
    bool marked;
    std::vector<std::string> facts; // each must appear in the cause
};

using testing::arithmetic;
using testing::comparison;
using testing::power;
using Page = testing::PageClick;

struct CauseCase {
    const char *name;
    Page page;
    std::string first, second;
    std::vector<Expected> expected;
};

void expectCauses(const ClickResult &click, const std::vector<Difference> &actual,
                  const std::vector<Expected> &expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Difference &d = actual[i];
        ASSERT_LT(d.line, click.lines.size());
        EXPECT_EQ(click.lines[d.line].column, Column::registerLevel);
        EXPECT_EQ(click.lines[d.line].shows, expected[i].line);
        EXPECT_EQ(d.marked, expected[i].marked) << d.cause;
        for (const std::string &fact : expected[i].facts)
            EXPECT_NE(d.cause.find(fact), std::string::npos) << d.cause << "\n  lacks: " << fact;
        EXPECT_EQ(teachingstyle::styleFault(d.cause), "") << d.cause;
    }
}

class Causes : public ::testing::TestWithParam<CauseCase>
{
};

TEST_P(Causes, MarkTheLinesThatDifferAndStateTheFacts)
{
    const auto &c = GetParam();
    const ClickResult click = c.page.click(c.first, c.second);
    expectCauses(click, c.page.page->differences(click), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, Causes,
    ::testing::Values(
        CauseCase{"ArithmeticSame", arithmetic, "8", "5", {}},
        CauseCase{"ArithmeticNoRegistersWithoutDivisor", arithmetic, "300", "0", {}},
        CauseCase{"SumCarriesIntoCF",
                  arithmetic,
                  "65535",
                  "2",
                  {{"x1", true, {"65535 + 2 = 65537", "17 Bit", "also 1.", "CF = 1"}},
                   {"x3", true, {"131070", "65534", "DX die oberen (1)"}},
                   {"x4",
                    true,
                    {"1 · 65536 + 65535 = 131071", "131071 div 2 = 65535 Rest 1",
                     "65535 div 2 = 32767", "mov dx, 0"}}}},
        CauseCase{"DifferenceIsABitPattern",
                  arithmetic,
                  "5",
                  "8",
                  {{"x2",
                    true,
                    {"5 − 8 = −3", "$FFFD", "65533", "CF = 1", "Zweierkomplement", "Muster −3"}}}},
        CauseCase{"DifferenceBeyondSigned16",
                  arithmetic,
                  "5",
                  "40000",
                  {{"x2", true, {"5 − 40000 = −39995", "$63C5", "25541", "−32768"}},
                   {"x3", true, {"200000", "3392", "DX die oberen (3)"}},
                   {"x4",
                    true,
                    {"3 · 65536 + 5 = 196613", "196613 div 40000 = 4 Rest 36613", "5 div 40000 = 0",
                     "DX (3) ist kleiner als CX (40000)"}},
                   {"x5", true, {"196613 mod 40000 = 36613", "5 mod 40000 = 5"}}}},
        CauseCase{"ProductDivideAndRemainder",
                  arithmetic,
                  "300",
                  "300",
                  {{"x3",
                    true,
                    {"300 · 300 = 90000", "(24464)", "(1)", "CF = OF = 1",
                     "mov x3, ax speichert nur AX"}},
                   {"x4",
                    true,
                    {"1 · 65536 + 300 = 65836", "65836 div 300 = 219 Rest 136", "mov dx, 0",
                     "300 div 300 = 1", "DX (1) ist kleiner als CX (300)"}},
                   {"x5", true, {"65836 mod 300 = 136", "300 mod 300 = 0", "wäre der Rest 0"}}}},
        CauseCase{
            "RemainderHappensToAgree",
            arithmetic,
            "256",
            "256",
            {{"x3", true, {"65536", "(0)", "(1)"}}, {"x4", true, {"65792 div 256 = 257 Rest 0"}}}},
        CauseCase{"PascalProductOverflowsToo",
                  arithmetic,
                  "65535",
                  "65535",
                  {{"x1", true, {"65534"}},
                   {"x3", true, {"4294836225", "$FFFE0001", "Zweierkomplement", "−131071"}},
                   {"x4", true, {"65535 div 65535 = 1"}},
                   {"x5", true, {"65534"}}}},
        CauseCase{"ComparisonSame", comparison, "8", "5", {}},
        CauseCase{"ComparisonBothLarge", comparison, "65535", "40000", {}},
        CauseCase{"JgReadsALargeAAsNegative",
                  comparison,
                  "40000",
                  "5",
                  {{"x1",
                    true,
                    {"40000 > 5 ist wahr", "ZF = 0, SF = 1, OF = 0", "SF = OF", "Zweierkomplement",
                     "40000 ($9C40) für −25536", "−25536 > 5 ist falsch", "springt jg nicht",
                     "x1 wird 2"}}}},
        CauseCase{"JgReadsALargeBAsNegative",
                  comparison,
                  "5",
                  "40000",
                  {{"x1",
                    true,
                    {"5 > 40000 ist falsch", "ZF = 0, SF = 0, OF = 0", "5 > −25536 ist wahr",
                     "also springt jg,", "x1 wird 1"}}}},
        CauseCase{"JgJumpsOnOverflow",
                  comparison,
                  "32767",
                  "65535",
                  {{"x1",
                    true,
                    {"ZF = 0, SF = 1, OF = 1", "65535 ($FFFF) für −1", "32767 > −1 ist wahr",
                     "x1 wird 1"}}}},
        CauseCase{"PowerAgreesForPositiveExponents", power, "3", "21", {}},
        CauseCase{"PowerZeroEvenBase",
                  power,
                  "2",
                  "0",
                  {{"erg",
                    true,
                    {"$FFFFFFFF", "2^32-mal", "ergeb bleibt 1", "2 hoch 4294967296",
                     "unteren 32 Bit, als Integer gelesen 0."}}}},
        CauseCase{"PowerNegativeExponent",
                  power,
                  "3",
                  "-1",
                  {{"erg",
                    true,
                    {"ECX = −1 ist das Bitmuster $FFFFFFFF", "4294967295-mal", "3 hoch 4294967295",
                     "−1431655765 (Zweierkomplement)"}}}},
        CauseCase{"PowerNegativeExponentEvenBase",
                  power,
                  "2",
                  "-1",
                  {{"erg", true, {"4294967295-mal", "gelesen 0."}}}},
        CauseCase{"PowerZeroOddBaseAgreesByCoincidence",
                  power,
                  "3",
                  "0",
                  {{"erg",
                    false,
                    {"Zufall", "2^32-mal", "3 hoch 4294967296", "ungerade Basis", "ECX = 0"}}}},
        CauseCase{"PowerMinusOneEvenCountAgreesByCoincidence",
                  power,
                  "-1",
                  "-2",
                  {{"erg",
                    false,
                    {"Zufall", "4294967294-mal", "−1 hoch 4294967294",
                     "ECX = −2 keine negative Zahl, sondern 4294967294"}}}},
        CauseCase{"PowerBaseOneNegativeExponent",
                  power,
                  "1",
                  "-5",
                  {{"erg", false, {"Zufall", "4294967291-mal"}}}}),
    [](const auto &info) { return std::string(info.param.name); });

struct ConversionCase {
    const char *name;
    Page page;
    std::string first, second;
    std::vector<Expected> expected; // the fields' causes, before the page's own
};

class ConversionCauses : public ::testing::TestWithParam<ConversionCase>
{
};

TEST_P(ConversionCauses, SayTheClickComputedWithZeroWhileTheFieldShowsOne)
{
    const auto &c = GetParam();
    const ClickResult click = c.page.click(c.first, c.second);
    std::vector<Difference> causes = causesOf(*c.page.page, click);
    const std::vector<Difference> own = c.page.page->differences(click);
    ASSERT_GE(causes.size(), own.size());
    EXPECT_TRUE(std::equal(own.begin(), own.end(), causes.end() - own.size()));
    causes.resize(causes.size() - own.size());
    expectCauses(click, causes, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ConversionCauses,
    ::testing::Values(ConversionCase{"AllConvert", arithmetic, "8", " $FF", {}},
                      ConversionCase{"PowerBasisOnItsOwnLine",
                                     power,
                                     "abc",
                                     "4",
                                     {{"basis", true, {"„abc“", "basis = 0", "zeigt jetzt 1"}}}},
                      ConversionCase{"PowerEmptyExponent",
                                     power,
                                     "2",
                                     "  ",
                                     {{"expon", true, {"leer", "expon = 0", "zeigt jetzt 1"}}}},
                      // B = 0 stops the click before it writes a register line: the causes stay
                      // with the fields.
                      ConversionCase{"ArithmeticStoppedByTheDivisor", arithmetic, "abc", "x", {}},
                      ConversionCase{"ArithmeticA",
                                     arithmetic,
                                     "abc",
                                     "3",
                                     {{"x1", true, {"„abc“", "A = 0", "zeigt jetzt 1"}}}},
                      ConversionCase{
                          "ComparisonBothFields",
                          comparison,
                          "",
                          "5 ",
                          {{"x1", true, {"Feld für A war leer"}}, {"x1", true, {"„5 “", "B = 0"}}}},
                      ConversionCase{"LongTextIsCut",
                                     arithmetic,
                                     "abcdefghijklmnopqrstuvwxyz",
                                     "1",
                                     {{"x1", true, {"„abcdefghijklmnopqrst…“"}}}},
                      ConversionCase{"CutBetweenCharacters",
                                     arithmetic,
                                     "aäääääääääääääää",
                                     "1",
                                     {{"x1", true, {"„aäääääääää…“"}}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FieldCause, NamesTheVariableAndTheEffect)
{
    const auto read = [](const char *typed) {
        return FieldRead{"", typed, 0, convertText(typed).failure};
    };
    EXPECT_EQ(fieldCause(pages::power.fields[0], read("2")), "");
    EXPECT_NE(fieldCause(pages::doubleLoop.fields[0], read("zehn")).find("A = 0"),
              std::string::npos);
    const std::string divisor = fieldCause(*pages::arithmetic.field("B"), read("x"));
    for (const char *fact : {"„x“", "B = 0", "zeigt jetzt 1", "Division durch Null"})
        EXPECT_NE(divisor.find(fact), std::string::npos) << divisor << "\n  lacks: " << fact;
    EXPECT_EQ(teachingstyle::styleFault(divisor), "");
}

// Page 3 shows times, which are not compared: no line is marked, whatever the fields held.
TEST(CausesOf, NothingWhereTheColumnsAreNotCompared)
{
    const ClickResult click = testing::clickDoubleLoop("zehn");
    EXPECT_TRUE(click.field("A")->failure);
    EXPECT_TRUE(causesOf(pages::doubleLoop, click).empty());
}

} // namespace
} // namespace demos::teaching

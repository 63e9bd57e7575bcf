// The causes of a click's differences: which lines are marked, which carry an unmarked note,
// and the facts each cause must state.
#include <gtest/gtest.h>

#include "teaching/causes.h"
#include "teachingstyle.h"

namespace demos::teaching
{
namespace
{

struct Expected {
    std::size_t line;
    bool marked;
    std::vector<std::string> facts; // each must appear in the cause
};

struct CauseCase {
    const char *name;
    std::vector<Difference> (*page)(Integer, Integer);
    Integer first, second;
    std::vector<Expected> expected;
};

std::vector<Difference> arithmetic(Integer A, Integer B)
{
    return arithmeticDifferences(static_cast<Word>(A), static_cast<Word>(B));
}

std::vector<Difference> comparison(Integer A, Integer B)
{
    return comparisonDifferences(static_cast<Word>(A), static_cast<Word>(B));
}

void expectCauses(const std::vector<Difference> &actual, const std::vector<Expected> &expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Difference &d = actual[i];
        EXPECT_EQ(d.line, expected[i].line);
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
    expectCauses(c.page(c.first, c.second), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, Causes,
    ::testing::Values(
        CauseCase{"ArithmeticSame", arithmetic, 8, 5, {}},
        CauseCase{"ArithmeticNoRegistersWithoutDivisor", arithmetic, 300, 0, {}},
        CauseCase{"SumCarriesIntoCF",
                  arithmetic,
                  65535,
                  2,
                  {{0, true, {"65535 + 2 = 65537", "17 Bit", "also 1.", "CF = 1"}},
                   {2, true, {"131070", "65534", "DX die oberen (1)"}},
                   {3,
                    true,
                    {"1 · 65536 + 65535 = 131071", "131071 div 2 = 65535 Rest 1",
                     "65535 div 2 = 32767", "mov dx, 0"}}}},
        CauseCase{"DifferenceIsABitPattern",
                  arithmetic,
                  5,
                  8,
                  {{1,
                    true,
                    {"5 − 8 = −3", "$FFFD", "65533", "CF = 1", "Zweierkomplement", "Muster −3"}}}},
        CauseCase{"DifferenceBeyondSigned16",
                  arithmetic,
                  5,
                  40000,
                  {{1, true, {"5 − 40000 = −39995", "$63C5", "25541", "−32768"}},
                   {2, true, {"200000", "3392", "DX die oberen (3)"}},
                   {3,
                    true,
                    {"3 · 65536 + 5 = 196613", "196613 div 40000 = 4 Rest 36613", "5 div 40000 = 0",
                     "DX (3) ist kleiner als CX (40000)"}},
                   {4, true, {"196613 mod 40000 = 36613", "5 mod 40000 = 5"}}}},
        CauseCase{"ProductDivideAndRemainder",
                  arithmetic,
                  300,
                  300,
                  {{2,
                    true,
                    {"300 · 300 = 90000", "(24464)", "(1)", "CF = OF = 1",
                     "mov x3, ax speichert nur AX"}},
                   {3,
                    true,
                    {"1 · 65536 + 300 = 65836", "65836 div 300 = 219 Rest 136", "mov dx, 0",
                     "300 div 300 = 1", "DX (1) ist kleiner als CX (300)"}},
                   {4, true, {"65836 mod 300 = 136", "300 mod 300 = 0", "wäre der Rest 0"}}}},
        CauseCase{"RemainderHappensToAgree",
                  arithmetic,
                  256,
                  256,
                  {{2, true, {"65536", "(0)", "(1)"}}, {3, true, {"65792 div 256 = 257 Rest 0"}}}},
        CauseCase{"PascalProductOverflowsToo",
                  arithmetic,
                  65535,
                  65535,
                  {{0, true, {"65534"}},
                   {2, true, {"4294836225", "$FFFE0001", "Zweierkomplement", "−131071"}},
                   {3, true, {"65535 div 65535 = 1"}},
                   {4, true, {"65534"}}}},
        CauseCase{"ComparisonSame", comparison, 8, 5, {}},
        CauseCase{"ComparisonBothLarge", comparison, 65535, 40000, {}},
        CauseCase{"JgReadsALargeAAsNegative",
                  comparison,
                  40000,
                  5,
                  {{0,
                    true,
                    {"40000 > 5 ist wahr", "ZF = 0, SF = 1, OF = 0", "SF = OF", "Zweierkomplement",
                     "40000 ($9C40) für −25536", "−25536 > 5 ist falsch", "springt jg nicht",
                     "x1 wird 2"}}}},
        CauseCase{"JgReadsALargeBAsNegative",
                  comparison,
                  5,
                  40000,
                  {{0,
                    true,
                    {"5 > 40000 ist falsch", "ZF = 0, SF = 0, OF = 0", "5 > −25536 ist wahr",
                     "also springt jg,", "x1 wird 1"}}}},
        CauseCase{"JgJumpsOnOverflow",
                  comparison,
                  32767,
                  65535,
                  {{0,
                    true,
                    {"ZF = 0, SF = 1, OF = 1", "65535 ($FFFF) für −1", "32767 > −1 ist wahr",
                     "x1 wird 1"}}}},
        CauseCase{"PowerAgreesForPositiveExponents", powerDifferences, 3, 21, {}},
        CauseCase{"PowerZeroEvenBase",
                  powerDifferences,
                  2,
                  0,
                  {{2,
                    true,
                    {"$FFFFFFFF", "2^32-mal", "ergeb bleibt 1", "2 hoch 4294967296",
                     "unteren 32 Bit, als Integer gelesen 0."}}}},
        CauseCase{"PowerNegativeExponent",
                  powerDifferences,
                  3,
                  -1,
                  {{2,
                    true,
                    {"ECX = −1 ist das Bitmuster $FFFFFFFF", "4294967295-mal", "3 hoch 4294967295",
                     "−1431655765 (Zweierkomplement)"}}}},
        CauseCase{"PowerNegativeExponentEvenBase",
                  powerDifferences,
                  2,
                  -1,
                  {{2, true, {"4294967295-mal", "gelesen 0."}}}},
        CauseCase{
            "PowerZeroOddBaseAgreesByCoincidence",
            powerDifferences,
            3,
            0,
            {{2, false, {"Zufall", "2^32-mal", "3 hoch 4294967296", "ungerade Basis", "ECX = 0"}}}},
        CauseCase{"PowerMinusOneEvenCountAgreesByCoincidence",
                  powerDifferences,
                  -1,
                  -2,
                  {{2,
                    false,
                    {"Zufall", "4294967294-mal", "−1 hoch 4294967294",
                     "ECX = −2 keine negative Zahl, sondern 4294967294"}}}},
        CauseCase{"PowerBaseOneNegativeExponent",
                  powerDifferences,
                  1,
                  -5,
                  {{2, false, {"Zufall", "4294967291-mal"}}}}),
    [](const auto &info) { return std::string(info.param.name); });

struct ConversionCase {
    const char *name;
    Page page;
    std::vector<std::string> typed;
    std::vector<Expected> expected;
};

class ConversionCauses : public ::testing::TestWithParam<ConversionCase>
{
};

TEST_P(ConversionCauses, SayTheClickComputedWithZeroWhileTheFieldShowsOne)
{
    const auto &c = GetParam();
    expectCauses(conversionCauses(c.page, c.typed), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ConversionCauses,
    ::testing::Values(
        ConversionCase{"AllConvert", Page::arithmetic, {"8", " $FF"}, {}},
        ConversionCase{"PowerBasisOnItsOwnLine",
                       Page::power,
                       {"abc", "4"},
                       {{0, true, {"„abc“", "basis = 0", "zeigt jetzt 1"}}}},
        ConversionCase{"PowerEmptyExponent",
                       Page::power,
                       {"2", "  "},
                       {{1, true, {"leer", "expon = 0", "zeigt jetzt 1"}}}},
        ConversionCase{"ArithmeticBothFields",
                       Page::arithmetic,
                       {"abc", "x"},
                       {{0, true, {"„abc“", "A = 0"}}, {0, true, {"„x“", "Division durch Null"}}}},
        ConversionCase{"ArithmeticA",
                       Page::arithmetic,
                       {"abc", "3"},
                       {{0, true, {"„abc“", "A = 0", "zeigt jetzt 1"}}}},
        ConversionCase{"ComparisonBothFields",
                       Page::comparison,
                       {"", "5 "},
                       {{0, true, {"Feld für A war leer"}}, {0, true, {"„5 “", "B = 0"}}}},
        ConversionCase{"LongTextIsCut",
                       Page::arithmetic,
                       {"abcdefghijklmnopqrstuvwxyz", "1"},
                       {{0, true, {"„abcdefghijklmnopqrst…“"}}}},
        ConversionCase{"CutBetweenCharacters",
                       Page::arithmetic,
                       {"aäääääääääääääää", "1"},
                       {{0, true, {"„aäääääääää…“"}}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FieldCause, NamesTheVariableAndTheEffect)
{
    EXPECT_EQ(fieldCause(Page::power, 0, "2"), "");
    EXPECT_NE(fieldCause(Page::doubleLoop, 0, "zehn").find("A = 0"), std::string::npos);
    const std::string divisor = fieldCause(Page::arithmetic, 1, "x");
    for (const char *fact : {"„x“", "B = 0", "zeigt jetzt 1", "Division durch Null"})
        EXPECT_NE(divisor.find(fact), std::string::npos) << divisor << "\n  lacks: " << fact;
    EXPECT_EQ(teachingstyle::styleFault(divisor), "");
}

} // namespace
} // namespace demos::teaching

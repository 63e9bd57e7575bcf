// The explanations: which register-level lines differ and why, readings of numbers, and help
// for listing lines.
#include <gtest/gtest.h>

#include "listings.h"
#include "teaching.h"

namespace demos::teaching
{
namespace
{

using Lines = std::vector<std::size_t>;

// Keeps the order and count in which the differences arrive, without sorting or dropping repeats,
// so comparing its result with an expected list also catches a line reported twice or out of
// order.
Lines linesOf(const std::vector<Difference> &differences)
{
    Lines lines;
    for (const Difference &d : differences)
        lines.push_back(d.line);
    return lines;
}

// One row of the table below. Rows for different pages share this type because each row carries
// the function to call.
struct DifferenceCase {
    // Becomes part of the test's name, so it has to be unique in the table and use only characters
    // GoogleTest accepts there.
    const char *name;
    // A plain function pointer, so every entry needs exactly this signature. powerDifferences is
    // entered directly, while the two functions that take Words go through the adapters below.
    std::vector<Difference> (*page)(Integer, Integer);
    Integer first, second;
    Lines marked;
    std::vector<std::string> causes; // for each marked line in turn, a phrase of its cause
};

// Narrows the operands to Word before the call. The table therefore keeps to 0 to 65535 here; a
// number outside Word's range would be changed by the cast, and the cause would quote the changed
// number.
std::vector<Difference> arithmetic(Integer A, Integer B)
{
    return arithmeticDifferences(static_cast<Word>(A), static_cast<Word>(B));
}

std::vector<Difference> comparison(Integer A, Integer B)
{
    return comparisonDifferences(static_cast<Word>(A), static_cast<Word>(B));
}

class Differences : public ::testing::TestWithParam<DifferenceCase>
{
};

TEST_P(Differences, MarkTheLinesThatDifferWithTheirCause)
{
    const auto &c = GetParam();
    const auto differences = c.page(c.first, c.second);
    // Has to be an ASSERT: it stops the test when the count is wrong, so the loop below can't
    // index past the end of `differences`.
    ASSERT_EQ(linesOf(differences), c.marked);
    // Looks for each phrase anywhere in the cause, so wording around it may change freely, while
    // the numbers and sentences quoted in the table may not.
    for (std::size_t i = 0; i < c.causes.size(); ++i)
        EXPECT_NE(differences[i].cause.find(c.causes[i]), std::string::npos)
            << differences[i].cause << "\n  lacks: " << c.causes[i];
}

INSTANTIATE_TEST_SUITE_P(
    Pages, Differences,
    ::testing::Values(
        DifferenceCase{"ArithmeticSame", arithmetic, 8, 5, {}, {}},
        DifferenceCase{"ArithmeticSumWraps",
                       arithmetic,
                       65535,
                       2,
                       {0, 2, 3},
                       {"65535 + 2 = 65537", "65535 · 2 = 131070",
                        "1 · 65536 + 65535 = 131071, nicht 65535. 131071 div 2 = 65535 Rest 1."}},
        DifferenceCase{"ArithmeticDifferenceNegative",
                       arithmetic,
                       5,
                       8,
                       {1},
                       {"5 − 8 = -3 ist negativ, doch AX kennt kein Vorzeichen: es rechnet modulo "
                        "65536 und hält 65533."}},
        DifferenceCase{"ArithmeticProductAndDivide",
                       arithmetic,
                       300,
                       300,
                       {2, 3, 4},
                       {"300 · 300 = 90000 passt nicht in 16 Bit: AX behält die untere Hälfte "
                        "24464, DX die obere 1.",
                        "1 · 65536 + 300 = 65836, nicht 300. 65836 div 300 = 219 Rest 136.",
                        "65836 mod 300 = 136, aber 300 mod 300 = 0"}},
        DifferenceCase{"ArithmeticRemainderHappensToAgree",
                       arithmetic,
                       256,
                       256,
                       {2, 3},
                       {"DX die obere 1", "65792 div 256 = 257 Rest 0"}},
        DifferenceCase{"ArithmeticBothOverflow",
                       arithmetic,
                       65535,
                       65535,
                       {0, 2, 3, 4},
                       {"modulo 65536, also 65534",
                        "Auch die Pascal-Spalte läuft über: als 32-Bit-Integer gelesen ist es "
                        "-131071."}},
        DifferenceCase{"ArithmeticNoRegistersWithoutDivisor", arithmetic, 300, 0, {}, {}},
        DifferenceCase{"ComparisonSame", comparison, 8, 5, {}, {}},
        DifferenceCase{"ComparisonBothLarge", comparison, 65535, 40000, {}, {}},
        DifferenceCase{"ComparisonLargeA",
                       comparison,
                       40000,
                       5,
                       {0},
                       {"40000 gilt in einem 16-Bit-Register als -25536"}},
        DifferenceCase{"ComparisonLargeB",
                       comparison,
                       5,
                       40000,
                       {0},
                       {"So ist 5 > -25536 wahr, ohne Vorzeichen ist 5 > 40000 falsch."}},
        DifferenceCase{"PowerPositive", powerDifferences, 3, 21, {}, {}},
        DifferenceCase{"PowerZeroOddBaseAgrees", powerDifferences, 3, 0, {}, {}},
        DifferenceCase{"PowerZeroEvenBase",
                       powerDifferences,
                       2,
                       0,
                       {2},
                       {"mit ECX = 0 läuft die Schleife 2^32-mal, nicht 0-mal. 2 hoch 4294967296 "
                        "ergibt modulo 2^32 0;"}},
        DifferenceCase{
            "PowerNegative",
            powerDifferences,
            3,
            -1,
            {2},
            {"ECX = -1 ist ohne Vorzeichen 4294967295, so oft läuft die Schleife. 3 hoch "
             "4294967295 ergibt modulo 2^32 -1431655765;"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NumberAt, FindsTheNumberUnderAColumn)
{
    // The doubled spaces fix the columns used below: the 2 is at 5, the minus at 14, the dollar
    // sign at 21 and the F at 23.
    const std::string line = "X1 = 2  hoch  -31 =  $1F";
    EXPECT_EQ(numberAt(line, 0), std::nullopt); // X
    EXPECT_EQ(numberAt(line, 1), std::nullopt); // the 1 of the name X1
    EXPECT_EQ(numberAt(line, 5), 2);
    EXPECT_EQ(numberAt(line, 6), std::nullopt);
    // The sign belongs to the number, so pointing at the minus gives the same result as pointing
    // at a digit.
    EXPECT_EQ(numberAt(line, 14), -31);
    EXPECT_EQ(numberAt(line, 16), -31);
    // The prefix counts as part of the number as well, and the digits are read as hexadecimal: 1 ·
    // 16 + 15 = 31.
    EXPECT_EQ(numberAt(line, 21), 31);
    EXPECT_EQ(numberAt(line, 23), 31);
    // A column past the end of the line is allowed and finds nothing.
    EXPECT_EQ(numberAt(line, 99), std::nullopt);
    EXPECT_EQ(numberAt("A-5", 1), std::nullopt); // a minus after a name is not a sign...
    EXPECT_EQ(numberAt("A-5", 2), 5);
    EXPECT_EQ(numberAt("12abc", 0), std::nullopt); // ...nor are digits that run into letters
    // Twenty nines are more than 64 bits can hold; the result is no number rather than a wrapped
    // one.
    EXPECT_EQ(numberAt("99999999999999999999", 3), std::nullopt);
    EXPECT_EQ(numberAt("", 0), std::nullopt);
}

struct ReadingsCase {
    const char *name;
    // Wider than 32 bits so that the table can hold the first values beyond both ends, 4294967296
    // and -2147483649.
    std::int64_t value;
    // The whole text, compared exactly, line breaks included; empty where the value gets no
    // readings.
    std::string expected;
};

class Readings : public ::testing::TestWithParam<ReadingsCase>
{
};

TEST_P(Readings, ShowEveryWidthAndBase)
{
    EXPECT_EQ(readings(GetParam().value), GetParam().expected);
}

// 65535 and -3 fit a 16-bit reading and get four hexadecimal digits. 90000 and -131071 don't: they
// get eight digits, an additional unsigned 32-bit line, and a note that the 16-bit lines show the
// lower half only, for example 90000 − 65536 = 24464.
INSTANTIATE_TEST_SUITE_P(
    Values, Readings,
    ::testing::Values(
        ReadingsCase{"Zero", 0,
                     "16 Bit ohne Vorzeichen: 0\n16 Bit mit Vorzeichen: 0\n32 Bit mit Vorzeichen: "
                     "0\nhexadezimal: $0000\nbinär: 0000 0000 0000 0000"},
        ReadingsCase{"One", 1,
                     "16 Bit ohne Vorzeichen: 1\n16 Bit mit Vorzeichen: 1\n32 Bit mit Vorzeichen: "
                     "1\nhexadezimal: $0001\nbinär: 0000 0000 0000 0001"},
        ReadingsCase{"LargestSigned16", 32767,
                     "16 Bit ohne Vorzeichen: 32767\n16 Bit mit Vorzeichen: 32767\n32 Bit mit "
                     "Vorzeichen: 32767\nhexadezimal: $7FFF\nbinär: 0111 1111 1111 1111"},
        ReadingsCase{"SignBit16", 32768,
                     "16 Bit ohne Vorzeichen: 32768\n16 Bit mit Vorzeichen: -32768\n32 Bit mit "
                     "Vorzeichen: 32768\nhexadezimal: $8000\nbinär: 1000 0000 0000 0000"},
        ReadingsCase{"LargestWord", 65535,
                     "16 Bit ohne Vorzeichen: 65535\n16 Bit mit Vorzeichen: -1\n32 Bit mit "
                     "Vorzeichen: 65535\nhexadezimal: $FFFF\nbinär: 1111 1111 1111 1111"},
        ReadingsCase{"MinusThree", -3,
                     "16 Bit ohne Vorzeichen: 65533\n16 Bit mit Vorzeichen: -3\n32 Bit mit "
                     "Vorzeichen: -3\nhexadezimal: $FFFD\nbinär: 1111 1111 1111 1101"},
        ReadingsCase{"NegativeBeyond16", -131071,
                     "16 Bit ohne Vorzeichen: 1 (nur die unteren 16 Bit)\n16 Bit mit Vorzeichen: "
                     "1 (nur die unteren 16 Bit)\n32 Bit ohne Vorzeichen: 4294836225\n32 Bit mit "
                     "Vorzeichen: -131071\nhexadezimal: $FFFE0001\nbinär: 1111 1111 1111 1110 "
                     "0000 0000 0000 0001"},
        ReadingsCase{"MostNegative", -2147483648LL,
                     "16 Bit ohne Vorzeichen: 0 (nur die unteren 16 Bit)\n16 Bit mit Vorzeichen: "
                     "0 (nur die unteren 16 Bit)\n32 Bit ohne Vorzeichen: 2147483648\n32 Bit mit "
                     "Vorzeichen: -2147483648\nhexadezimal: $80000000\nbinär: 1000 0000 0000 0000 "
                     "0000 0000 0000 0000"},
        ReadingsCase{"Product", 90000,
                     "16 Bit ohne Vorzeichen: 24464 (nur die unteren 16 Bit)\n16 Bit mit "
                     "Vorzeichen: 24464 (nur die unteren 16 Bit)\n32 Bit ohne Vorzeichen: "
                     "90000\n32 Bit mit Vorzeichen: 90000\nhexadezimal: $00015F90\nbinär: 0000 "
                     "0000 0000 0001 0101 1111 1001 0000"},
        ReadingsCase{"TooWide", 4294967296LL, ""}, ReadingsCase{"TooNegative", -2147483649LL, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ListingHelp, ExplainsEveryLineOfTheFourListings)
{
    // Every line of the listings shown on the pages, as laid out there.
    for (int number = 1; number <= listings::pageCount; ++number) {
        // Pages are numbered from 1, hence the loop's bounds.
        const listings::Page &page = listings::page(number);
        for (const listings::Listing listing : {page.highLevel, page.registerLevel}) {
            for (const listings::Line &line : listing) {
                // Blank lines are left out because empty text has no help, as checked at the end
                // of this test.
                if (line.kind != listings::LineKind::Blank) {
                    // EXPECT lets the loop go on, so one run names every line that lacks help.
                    EXPECT_FALSE(listingHelp(line.text).empty()) << '"' << line.text << '"';
                }
            }
        }
    }
    // The indentation is passed in as it stands in the listing, but the help starts at the
    // instruction.
    EXPECT_EQ(listingHelp("    mul cx"), "mul cx: DX:AX := AX · CX, ohne Vorzeichen; DX erhält "
                                         "die obere, AX die untere Hälfte.");
    EXPECT_EQ(listingHelp("    mov x3, ax"),
              "mov x3, ax: x3 := AX, eine Kopie; AX bleibt, wie es ist.");
    EXPECT_EQ(listingHelp(""), "");
    // A line of a result box, not of a listing, gets no help.
    EXPECT_EQ(listingHelp("X1 = 2"), "");
}

} // namespace
} // namespace demos::teaching

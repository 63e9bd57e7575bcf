// The causes of a click's differences: which lines are marked, which carry an unmarked note,
// and the facts each cause must state. Each case is a real click through in-memory fields.
#include <gtest/gtest.h>

#include <algorithm>

#include "pageclicks.h"
#include "teaching/causes.h"
#include "teaching/pageteaching.h"
#include "teachingstyle.h"

namespace tavelin::teaching
{
namespace
{

// One difference that a click should report. expectCauses pairs the entries with the reported
// differences by position, so a list of these also fixes the order in which the causes must come.
struct Expected {
    // Compared with the shows text of the line that the difference points to. The same name may
    // appear twice in one list: with basis 2 and an empty exponent, erg has one marked cause for
    // the wrong value and one unmarked note about the sentence.
    const char *line; // the register-level result the line shows
    // True when the two columns end with different values, false for a note on a line whose values
    // agree. For 65535 and 40000 the comparison is true with and without sign (−1 > −25536), so x1
    // gets an unmarked note although the reasons differ.
    bool marked;
    // Fragments rather than whole sentences: the wording between them may change without touching
    // the case, but the numbers may not.
    std::vector<std::string> facts; // each must appear in the cause
};

using testing::arithmetic;
using testing::comparison;
using testing::power;
using Page = testing::PageClick;

// A click on one page and the differences the page itself should explain. Causes that come from a
// field's text which did not convert are left to ConversionCase.
struct CauseCase {
    // Becomes the last part of the test's name through the lambda at the end of the suite.
    // GoogleTest accepts only letters, digits and underscores there, and two cases of one suite
    // must not share a name.
    const char *name;
    Page page;
    // The text typed into the page's two fields, A and B or basis and expon. They are strings
    // because an empty field is a case of its own: it computes with 0 but then shows 1, which a
    // typed 0 does not.
    std::string first, second;
    // An empty list is a strict claim: the click may then report no difference at all, not even an
    // unmarked note.
    std::vector<Expected> expected;
};

// Shared by both parameterised suites. It returns void because the ASSERT macros leave the
// function with a plain return; they end this helper, not the test that called it.
void expectCauses(const ClickResult &click, const std::vector<Difference> &actual,
                  const std::vector<Expected> &expected)
{
    // Must stop here on a mismatch, since the loop reads actual[i] for each expected entry. It
    // also catches a surplus cause, which the loop would not look at.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Difference &d = actual[i];
        // d.line is an index into this click's lines, so the click passed in must be the one the
        // differences were computed from. The check has to come before the three lookups below.
        ASSERT_LT(d.line, click.lines.size());
        // A cause belongs to a line of the register column; an index that hits the Pascal line of
        // the same result would show the same name and pass the next check alone.
        EXPECT_EQ(click.lines[d.line].column, Column::registerLevel);
        EXPECT_EQ(click.lines[d.line].shows, expected[i].line);
        EXPECT_EQ(d.marked, expected[i].marked) << d.cause;
        // A plain substring search: the facts may stand in any order in the cause, and one that
        // contains another still counts for both. Case, spaces and the typographic minus sign must
        // match exactly.
        for (const std::string &fact : expected[i].facts)
            EXPECT_NE(d.cause.find(fact), std::string::npos) << d.cause << "\n  lacks: " << fact;
        // The fault comes back as text, with an empty string for none, so a failure prints what is
        // wrong beside the whole cause.
        EXPECT_EQ(teachingstyle::houseStyleFault(d.cause), "") << d.cause;
    }
}

// The leading colons matter: inside this namespace plain testing names the project's own helpers,
// which supply arithmetic and PageClick, while TestWithParam is GoogleTest's.
class Causes : public ::testing::TestWithParam<CauseCase>
{
};

// Runs the real click and asks only the page's own explanation for differences. That is why the
// empty exponent lists its two causes on erg and none for the field on the expon line; causesOf,
// tested further down, adds those.
TEST_P(Causes, MarkTheLinesThatDifferAndStateTheFacts)
{
    const auto &c = GetParam();
    // Kept in a variable because it is used twice: the differences are derived from it, and their
    // line indices are resolved against it.
    const ClickResult click = c.page.click(c.first, c.second);
    expectCauses(click, teaching::about(*c.page.page).differences(click), c.expected);
}

// Many numbers follow from DX keeping the high half of the product when div runs. For 300 and 300
// the product 90000 is 1 · 65536 + 24464, so DX is 1 and the dividend is 65536 + 300 = 65836,
// giving 219 remainder 136 instead of 1 remainder 0. A result that agrees by luck is simply not
// listed: for 256 and 256 the dividend 65792 gives 257 remainder 0, so x4 is marked but x5 is
// absent.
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
                    {"5 − 8 = −3", "$FFFD", "65533", "CF = 1", "Zweierkomplement mit 16 Bit",
                     "ebenfalls für −3", "Pascal-Spalte rechnet A − B als Integer"}}}},
        CauseCase{
            "DifferenceBeyondSigned16",
            arithmetic,
            "5",
            "40000",
            {{"x2",
              true,
              {"5 − 40000 = −39995", "$63C5", "25541", "Zweierkomplement mit 16 Bit ist −32768"}},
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
        CauseCase{"ComparisonBothLarge",
                  comparison,
                  "65535",
                  "40000",
                  {{"x1",
                    false,
                    {"Gleiche Werte, aber aus verschiedenen Gründen", "65535 > 40000 ist wahr",
                     "−1 > −25536 ist ebenfalls wahr"}}}},
        CauseCase{"JgReadsALargeAAsNegative",
                  comparison,
                  "40000",
                  "5",
                  {{"x1",
                    true,
                    {"40000 > 5 ist wahr", "ZF = 0, SF = 1 und OF = 0", "ZF = 0 und SF = OF",
                     "Der Befehl cmp setzt die Flags für beide Lesarten zugleich",
                     "jg wertet die Lesart mit Vorzeichen aus",
                     "40000 ($9C40) steht im Zweierkomplement mit 16 Bit für −25536",
                     "−25536 > 5 ist falsch", "springt jg nicht", "x1 wird 2"}}}},
        CauseCase{"JgReadsALargeBAsNegative",
                  comparison,
                  "5",
                  "40000",
                  {{"x1",
                    true,
                    {"5 > 40000 ist falsch", "ZF = 0, SF = 0 und OF = 0", "5 > −25536 ist wahr",
                     "also springt jg,", "x1 wird 1"}}}},
        CauseCase{"JgJumpsOnOverflow",
                  comparison,
                  "32767",
                  "65535",
                  {{"x1",
                    true,
                    {"ZF = 0, SF = 1 und OF = 1",
                     "65535 ($FFFF) steht im Zweierkomplement mit 16 Bit für −1",
                     "32767 > −1 ist wahr", "x1 wird 1"}}}},
        CauseCase{"PowerAgreesForPositiveExponents", power, "3", "19", {}},
        // Beyond 32 bits both columns keep the same low 32 bits: a note, no mark.
        CauseCase{"PowerWrapsAlikeInBothColumns",
                  power,
                  "3",
                  "21",
                  {{"erg",
                    false,
                    {"3 hoch 21 = 10460353203 passt nicht in einen Integer", "unteren 32 Bit",
                     "$6F7C52B3", "gelesen 1870418611", "denselben Wert"}}}},
        CauseCase{
            "PowerTwoHochFortyIsZeroInBoth",
            power,
            "2",
            "40",
            {{"erg",
              false,
              {"2 hoch 40 = 1099511627776", "Division durch 2^32", "$00000000", "gelesen 0."}}}},
        CauseCase{"PowerNegativeBaseWraps",
                  power,
                  "-3",
                  "21",
                  {{"erg", false, {"(−3) hoch 21", "passt nicht in einen Integer"}}}},
        CauseCase{"PowerZeroEvenBase",
                  power,
                  "2",
                  "0",
                  {{"erg",
                    true,
                    {"$FFFFFFFF", "2^32-mal (4294967296-mal)", "ergeb behält den Anfangswert 1",
                     "2 hoch 4294967296", "unteren 32 Bit, als Integer gelesen 0."}}}},
        // The sentence shows the 1 the empty field got, the loop ran with expon = 0.
        CauseCase{"PowerEmptyExponentShowsOneInTheSentence",
                  power,
                  "2",
                  "",
                  {{"erg", true, {"2^32-mal (4294967296-mal)", "gelesen 0."}},
                   {"erg",
                    false,
                    {"In der Zeile „… hoch … = …“ steht für expon die 1 aus dem Eingabefeld",
                     "am Ende des Klicks", "Gerechnet wurde mit expon = 0."}}}},
        CauseCase{"PowerNegativeExponent",
                  power,
                  "3",
                  "-1",
                  {{"erg",
                    true,
                    {"Bei expon = −1 steht in ECX das Bitmuster $FFFFFFFF", "4294967295-mal",
                     "3 hoch 4294967295", "−1431655765 (Zweierkomplement)"}}}},
        CauseCase{"PowerNegativeExponentEvenBase",
                  power,
                  "2",
                  "-1",
                  {{"erg", true, {"4294967295-mal", "gelesen 0."}}}},
        CauseCase{
            "PowerZeroOddBaseAgreesByCoincidence",
            power,
            "3",
            "0",
            {{"erg",
              false,
              {"aus verschiedenen Gründen", "2^32-mal (4294967296-mal)", "3 hoch 4294967296",
               "ungerade Basis", "nicht, dass loop die Schleife bei expon = 0 übersprungen"}}}},
        CauseCase{"PowerMinusOneEvenCountAgreesByCoincidence",
                  power,
                  "-1",
                  "-2",
                  {{"erg",
                    false,
                    {"aus verschiedenen Gründen", "4294967294-mal", "(−1) hoch 4294967294",
                     "ohne Vorzeichen: Bei expon = −2 steht in ECX das Bitmuster $FFFFFFFE",
                     "(−1) hoch eine gerade Zahl ist 1"}}}},
        CauseCase{"PowerBaseOneNegativeExponent",
                  power,
                  "1",
                  "-5",
                  {{"erg",
                    false,
                    {"aus verschiedenen Gründen", "4294967291-mal", "jede Potenz von 1"}}}}),
    [](const auto &info) { return std::string(info.param.name); });

// Like CauseCase, but for causes that start in an input field: text that is no number, is out of
// range, or is cut down to a Word. The page's own differences for the same click are not listed.
struct ConversionCase {
    const char *name;
    Page page;
    std::string first, second;
    std::vector<Expected> expected; // the fields' causes, before the page's own
};

// A second fixture is needed because the parameter type belongs to the class, and the
// instantiation below must feed only the conversion test.
class ConversionCauses : public ::testing::TestWithParam<ConversionCase>
{
};

// Splits the result of causesOf into the fields' causes at the front and the page's own at the
// back, then checks each part separately. With A = −1 and B = 3, x1 has a field note in front,
// while the sum 65535 + 3 = 65538 no longer fits in 16 bits and is the page's own matter.
TEST_P(ConversionCauses, SayTheClickComputedWithZeroWhileTheFieldShowsOne)
{
    const auto &c = GetParam();
    const ClickResult click = c.page.click(c.first, c.second);
    // Not const, as the page's own causes are cut off its end below.
    std::vector<Difference> causes = causesOf(*c.page.page, click);
    const std::vector<Difference> own = teaching::about(*c.page.page).differences(click);
    // Guards the subtraction in the next line: with fewer causes than own ones, the iterator would
    // start before the beginning of the vector.
    ASSERT_GE(causes.size(), own.size());
    // The tail must equal the page's causes element by element, so causesOf may neither reorder
    // nor reword them. If the page has none, the range is empty and the comparison holds.
    EXPECT_TRUE(std::equal(own.begin(), own.end(), causes.end() - own.size()));
    // Must follow the comparison above, which still needs the tail. What stays is the fields'
    // part, in the order of the fields.
    causes.resize(causes.size() - own.size());
    expectCauses(click, causes, c.expected);
}

// The Word cases start from the 32 bits of the converted Integer: 70000 is $00011170, whose low
// half $1170 is 4464, and −1 is $FFFFFFFF, which leaves 65535. The range of the Integer comes
// first, so 2147483648 fails to convert and gives A = 0 rather than its low 16 bits. Two bad
// fields on the comparison page give two causes on the one line x1, A before B. In the quoted
// texts a long input is shortened, and the cut must not split a character of several bytes such as
// ä.
INSTANTIATE_TEST_SUITE_P(
    Fields, ConversionCauses,
    ::testing::Values(
        ConversionCase{"AllConvert", arithmetic, "8", " $FF", {}},
        // A field's cause is said on its line, but never marks it: the line's two values agree.
        ConversionCase{"PowerBasisOnItsOwnLine",
                       power,
                       "abc",
                       "4",
                       {{"basis",
                         false,
                         {"„abc“ im Eingabefeld für basis ist keine Zahl", "mit einer Ziffer",
                          "basis = 0", "zeigt jetzt 1", "nennt aber schon die 1"}}}},
        ConversionCase{"PowerOnlyBlanks",
                       power,
                       "2",
                       "  ",
                       {{"expon", false, {"nur Leerzeichen", "expon = 0", "zeigt jetzt 1"}}}},
        ConversionCase{"PowerEmpty", power, "", "2", {{"basis", false, {"war leer", "basis = 0"}}}},
        ConversionCase{
            "TooLargeForAnInteger",
            power,
            "2147483648",
            "1",
            {{"basis",
              false,
              {"„2147483648“", "zu groß", "Integer reicht von „-2147483648“ bis „2147483647“"}}}},
        ConversionCase{"TooSmallForAnInteger",
                       power,
                       "2",
                       "-2147483649",
                       {{"expon", false, {"zu klein", "„-2147483648“ bis „2147483647“"}}}},
        ConversionCase{"TooManyHexadecimalDigits",
                       power,
                       "$100000000",
                       "1",
                       {{"basis", false, {"zu groß", "$FFFFFFFF", "8 Ziffern"}}}},
        ConversionCase{"BlankAfterTheNumber",
                       power,
                       "7 ",
                       "1",
                       {{"basis", false, {"„7 “", "Hinter „7“ steht noch ein Leerzeichen"}}}},
        ConversionCase{"DecimalComma",
                       power,
                       "1,5",
                       "1",
                       {{"basis", false, {"Hinter „1“ steht noch „,5“", "nur ganze Zahlen"}}}},
        ConversionCase{"SignBeforeThePrefix",
                       power,
                       "-$1F",
                       "1",
                       {{"basis", false, {"kein Vorzeichen", "„-1“", "„$FFFFFFFF“"}}}},
        ConversionCase{"SignAlone", power, "-", "1", {{"basis", false, {"Nach dem Vorzeichen"}}}},
        // A tab shows as a blank in the quote, and the number after it begins with a digit.
        ConversionCase{"TabBeforeTheNumber",
                       power,
                       "\t5",
                       "1",
                       {{"basis", false, {"Tabulatorzeichen", "nur Leerzeichen", "basis = 0"}}}},
        ConversionCase{"PrefixAlone",
                       power,
                       "0x",
                       "1",
                       {{"basis", false, {"Nach „0x“ fehlen die hexadezimalen Ziffern"}}}},
        // B = 0 stops the click before it writes a register line: the causes stay
        // with the fields.
        ConversionCase{"ArithmeticStoppedByTheDivisor", arithmetic, "abc", "x", {}},
        ConversionCase{"ArithmeticA",
                       arithmetic,
                       "abc",
                       "3",
                       {{"x1", false, {"„abc“", "A = 0", "zeigt jetzt 1"}}}},
        // A Word takes the low 16 bits of the Integer typed; the note says which.
        ConversionCase{"WordFromMinusOne",
                       arithmetic,
                       "-1",
                       "3",
                       {{"x1",
                         false,
                         {"ergibt −1", "ein Word (0 bis 65535)", "$FFFFFFFF", "A = 65535 ($FFFF)",
                          "Mit diesem Wert rechnen beide Spalten"}}}},
        ConversionCase{"WordFromSeventyThousand",
                       arithmetic,
                       "70000",
                       "3",
                       {{"x1", false, {"$00011170", "A = 4464 ($1170)"}}}},
        ConversionCase{"WordOutOfTheIntegerRange",
                       comparison,
                       "2147483648",
                       "3",
                       {{"x1", false, {"zu groß", "zuerst als Integer", "A = 0"}}}},
        ConversionCase{
            "ComparisonBothFields",
            comparison,
            "",
            "5 ",
            {{"x1", false, {"Eingabefeld für A war leer"}}, {"x1", false, {"„5 “", "B = 0"}}}},
        ConversionCase{"LongTextIsCut",
                       arithmetic,
                       "abcdefghijklmnopqrstuvwxyz",
                       "1",
                       {{"x1", false, {"„abcdefghijklmnopqrst…“"}}}},
        ConversionCase{"CutBetweenCharacters",
                       arithmetic,
                       "aäääääääääääääää",
                       "1",
                       {{"x1", false, {"„aäääääääää…“"}}}}),
    [](const auto &info) { return std::string(info.param.name); });

// Calls fieldCause directly with hand-made reads, which also reaches texts that a whole click does
// not put on a line, such as those for a divisor of 0.
TEST(FieldCause, NamesTheVariableAndTheEffect)
{
    // Takes only the failure from the real conversion; name and value are fixed to "" and 0. The
    // value fits the failed texts, which compute with 0.
    const auto read = [](const char *typed) {
        return FieldRead{"", typed, 0, convertText(typed).failure};
    };
    // Without a failure there is nothing to say here, even though the read carries the value 0:
    // basis takes the whole Integer, so no bits are lost either.
    EXPECT_EQ(fieldCause(pages::power.fields[0], read("2")), "");
    // The field still gets its sentence on the loop page, where causesOf reports nothing because
    // the columns are not compared.
    EXPECT_NE(fieldCause(pages::doubleLoop.fields[0], read("zehn")).find("A = 0"),
              std::string::npos);
    const std::string divisor = fieldCause(*pages::arithmetic.field("B"), read("x"));
    // For B the text must go one step further than for other fields: the 0 that replaces the bad
    // input is also the divisor, so the division error has to be named.
    for (const char *fact : {"„x“", "B = 0", "zeigt jetzt 1", "Division durch Null"})
        EXPECT_NE(divisor.find(fact), std::string::npos) << divisor << "\n  lacks: " << fact;
    EXPECT_EQ(teachingstyle::houseStyleFault(divisor), "");
    // 65536 is a number, but its low 16 bits make B = 0: the click stops at the division.
    const std::string wrapped =
        fieldCause(*pages::arithmetic.field("B"), FieldRead{"B", "65536", 0, std::nullopt});
    // The read has no failure, so the cause must come from the narrowing alone: 65536 is
    // $00010000, and its low half is $0000.
    for (const char *fact : {"B = 0 ($0000)", "Division durch Null"})
        EXPECT_NE(wrapped.find(fact), std::string::npos) << wrapped << "\n  lacks: " << fact;
    // The usual closing sentence for a narrowed Word, that both columns compute with it, must be
    // missing, because this click does not get through its computation.
    EXPECT_EQ(wrapped.find("rechnen beide Spalten"), std::string::npos) << wrapped;
}

// What the register box's description says of the click as a whole.
TEST(ClickSummary, SaysWhetherTheBoxShowsThisClickOrAnEarlierOne)
{
    // Passes the same click to clickSummary and causesOf, so the summary judges the causes of
    // exactly this click. boxEmpty says whether the box has no earlier values to refer to.
    const auto summary = [](const char *A, const char *B, bool boxEmpty) {
        const ClickResult click = testing::clickArithmetic(A, B);
        return clickSummary(pages::arithmetic, click, causesOf(pages::arithmetic, click), boxEmpty);
    };
    // B = 0 writes no register line: the box still shows the last click that got to the end.
    const std::string stopped = summary("300", "0", false);
    for (const char *fact : {"mit B = 0", "„Division durch Null“", "laufen gar nicht",
                             "Werte des letzten Klicks, der bis zum Ende lief"})
        EXPECT_NE(stopped.find(fact), std::string::npos) << stopped << "\n  lacks: " << fact;
    // No statement about deviating values may appear, since the numbers in the box belong to an
    // earlier click.
    EXPECT_EQ(stopped.find("weicht"), std::string::npos) << stopped;
    // The same stopped click with an empty box: there are no older values to point to, so the
    // sentence has to say that none exists yet.
    EXPECT_NE(summary("300", "0", true).find("noch kein Wert"), std::string::npos);
    // When B's text gave the 0, the field's cause says it; the summary does not repeat it.
    EXPECT_EQ(summary("300", "65536", false), "");
    // An exact comparison, unlike the fragments above: this one sentence is the whole summary when
    // no value differs.
    EXPECT_EQ(summary("8", "5", false),
              "Nach dem letzten Klick weicht kein Wert von der Pascal-Spalte ab.");
    EXPECT_EQ(summary("5", "8", false), ""); // x2 is marked and explained on its line
    // One pair for the stopped click and one for the click without differences. The pairs that
    // give an empty summary have no sentence to check.
    for (const auto &[A, B] : {std::pair{"300", "0"}, std::pair{"8", "5"}})
        EXPECT_EQ(teachingstyle::houseStyleFault(summary(A, B, true)), "");
}

// Page 3 shows times, which are not compared: no line is marked, whatever the fields held.
TEST(CausesOf, NothingWhereTheColumnsAreNotCompared)
{
    const ClickResult click = testing::clickDoubleLoop("zehn");
    // Makes sure the conversion really failed. Otherwise the empty list below could come from good
    // input and would prove nothing about the page.
    EXPECT_TRUE(click.field("A")->failure);
    EXPECT_TRUE(causesOf(pages::doubleLoop, click).empty());
}

} // namespace
} // namespace tavelin::teaching

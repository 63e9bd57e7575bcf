// The shared facts: each states what it must, exactly, and in the house style.
#include <gtest/gtest.h>

#include "teaching/facts.h"
#include "teachingstyle.h"

namespace tavelin::teaching::facts
{
namespace
{

using listings::Op;
using machine::Flag;

// Each case pairs a text from the facts functions with pieces that must occur in it. The
// parameterized test searches the text for each piece, then hands the whole text to the style
// check, which answers with an empty string when it finds no fault. The texts are built while the
// cases are registered, before the first test runs. A separate test compares the short wordings as
// whole strings.
struct FactCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char *name;
    std::string text;
    // Matched byte for byte, so a minus must be the sign "−" and not a hyphen. Their order in the
    // text is not checked.
    std::vector<std::string> facts;
};

class SharedFacts : public ::testing::TestWithParam<FactCase>
{
};

TEST_P(SharedFacts, StateTheirFactsInStyle)
{
    const auto &c = GetParam();
    // EXPECT rather than ASSERT, so one run reports every missing piece and still reaches the
    // style check.
    for (const std::string &fact : c.facts)
        EXPECT_NE(c.text.find(fact), std::string::npos) << c.text << "\n  lacks: " << fact;
    EXPECT_EQ(teachingstyle::houseStyleFault(c.text), "") << c.text;
}

// The numbers follow from the width: 40000 has bit 15 set, so read as signed it is 40000 − 65536 =
// −25536. Likewise −2 in 32 bits is 4294967296 − 2 = 4294967294 passes.
INSTANTIATE_TEST_SUITE_P(
    Facts, SharedFacts,
    ::testing::Values(
        FactCase{"AddCarry",
                 resultFlags(Op::Add, 16),
                 {"CF = 1 bei einem Übertrag", "Bit 15", "sonst 0"}},
        FactCase{"CmpBorrow32",
                 resultFlags(Op::Cmp, 32),
                 {"Borgen über Bit 31", "außerhalb von −2147483648 bis 2147483647"}},
        FactCase{"AddOverflow16",
                 flagRule(Flag::OF, Op::Add, 16),
                 {"mit Vorzeichen", "außerhalb von −32768 bis 32767"}},
        FactCase{"IncKeepsCF", flagRule(Flag::CF, Op::Inc, 32), {"wie es ist"}},
        FactCase{"MulUpperHalf", flagRule(Flag::OF, Op::Mul, 32), {"OF = 1, wenn EDX nicht 0"}},
        FactCase{"MulUndefined", flagRule(Flag::ZF, Op::Mul, 16), {"ZF ist nach mul unbestimmt"}},
        FactCase{"DivUndefined", flagRule(Flag::CF, Op::Div, 16), {"CF ist nach div unbestimmt"}},
        FactCase{"MulFlags", mulFlags(16), {"wenn DX nicht 0", "ZF und SF", "„?“"}},
        FactCase{"TopBit16", topBitWeight(16), {"16 Bit", "Bit 15", "−32768 statt 32768"}},
        FactCase{
            "TopBit32", topBitWeight(32), {"32 Bit", "Bit 31", "−2147483648 statt 2147483648"}},
        FactCase{"Smallest16", smallestSigned(16), {"mit 16 Bit", "−32768"}},
        FactCase{"SignedReading", signedReading16(40000), {"40000 ($9C40)", "16 Bit", "−25536"}},
        FactCase{"Jg",
                 jgRule("@1") + " " + jgMeaning(),
                 {"nach @1", "ZF = 0 und SF = OF", "für beide Lesarten zugleich"}},
        FactCase{
            "DivFault", divFault(), {"CX = 0", "16 Bit", "Divisionsfehler", "DX kleiner als CX"}},
        FactCase{"ClickAtZero",
                 clickStopsAtZeroDivisor(),
                 {"„Division durch Null“", "drei Werte", "letzten Klicks, der bis zum Ende lief"}},
        FactCase{"TimedLoop",
                 timedLoop(),
                 {"(A − 1) Durchläufen", "(A − 1) Speicherbefehlen", "ab 1", "32 Bit"}},
        FactCase{"Refused",
                 refusedAboveMaximum(),
                 {"A > 50000", "nichts gemessen", "„A darf höchstens 50000 sein“"}},
        FactCase{"LoopFromZero", loopFromZero(), {"$FFFFFFFF", "2^32-mal (4294967296-mal)"}},
        FactCase{"LoopUnsigned",
                 loopUnsigned(-2),
                 {"expon = −2", "$FFFFFFFE", "4294967294-mal", "ohne Vorzeichen"}},
        FactCase{"NegativeBase", power(-1, 4294967294u), {"(−1) hoch 4294967294"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FactWording, CountsAndPowersInOneStyle)
{
    EXPECT_EQ(passes(5), "5-mal");
    // The count is widened before the shift, as 2^32 does not fit 32 bits.
    EXPECT_EQ(passes(std::uint64_t{1} << 32), "2^32-mal (4294967296-mal)");
    EXPECT_EQ(power(3, 5), "3 hoch 5");
    // The parentheses keep the minus with the base: without them, −3 hoch 2 could be read as −9
    // instead of 9.
    EXPECT_EQ(power(-3, 4294967296u), "(−3) hoch 4294967296");
    EXPECT_EQ(loopUnsigned(0), loopFromZero()); // ECX = 0 is the one count a test before would skip
    EXPECT_EQ(flagName(Flag::CF), "Übertragsflag CF");
    EXPECT_EQ(flagName(Flag::OF), "Überlaufflag OF");
}

} // namespace
} // namespace tavelin::teaching::facts

// Page 4 through in-memory fields and boxes, and the register-level power for every exponent.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "fakes.h"
#include "pages/listings.h"
#include "pages/power.h"
#include "pages/registers.h"

namespace tavelin
{
namespace
{

using testing::Lines;
using testing::MemoryBox;
using testing::MemoryBusy;
using testing::MemoryField;

struct PowerFixture : ::testing::Test {
    MemoryField edit6{"2"}, edit7{"4"};
    MemoryBox memo15, memo16;
    MemoryBusy busy;
    PowerPage page{edit6, edit7, memo15, memo16, busy};

    ClickResult click(const std::string &basis, const std::string &expon)
    {
        edit6.value = basis;
        edit7.value = expon;
        return powerClick(page);
    }
};

struct PowerCase {
    const char *name;
    const char *basis, *expon;
    const char *highLevel; // the line added to Memo15
    Lines registerLevel;   // Memo16 afterwards
};

struct PowerColumns : PowerFixture, ::testing::WithParamInterface<PowerCase> {
};

TEST_P(PowerColumns, ShowBothSentences)
{
    const auto &c = GetParam();
    click(c.basis, c.expon);
    EXPECT_EQ(memo15.lines, Lines{c.highLevel});
    EXPECT_EQ(memo16.lines, c.registerLevel);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PowerColumns,
    ::testing::Values(
        PowerCase{"StartValues", "2", "4", "2  hoch  4 =  16", {"2", "4", "2  hoch  4 =  16"}},
        PowerCase{"SignBit",
                  "2",
                  "31",
                  "2  hoch  31 =  -2147483648",
                  {"2", "31", "2  hoch  31 =  -2147483648"}},
        PowerCase{"ShiftedOut", "2", "32", "2  hoch  32 =  0", {"2", "32", "2  hoch  32 =  0"}},
        PowerCase{"WrapsModulo2To32",
                  "3",
                  "21",
                  "3  hoch  21 =  1870418611",
                  {"3", "21", "3  hoch  21 =  1870418611"}},
        PowerCase{
            "NegativeBase", "-3", "3", "-3  hoch  3 =  -27", {"-3", "3", "-3  hoch  3 =  -27"}},
        PowerCase{"FirstPower", "5", "1", "5  hoch  1 =  5", {"5", "1", "5  hoch  1 =  5"}},
        PowerCase{
            "TextAsTyped", "$10", "2", "$10  hoch  2 =  256", {"16", "2", "$10  hoch  2 =  256"}},
        PowerCase{"FailedBaseShowsOneComputesZero",
                  "abc",
                  "4",
                  "1  hoch  4 =  0",
                  {"0", "4", "1  hoch  4 =  0"}},
        // At 0 or below, `loop` decrements ECX past zero: 2^32 passes for 0, expon mod 2^32
        // below. Odd bases come back to 1 after 2^32 passes, even ones reach 0; 2^32 - 1
        // passes give the inverse modulo 2^32.
        PowerCase{"ZeroExponentTwo", "2", "0", "2  hoch  0 =  1", {"2", "0", "2  hoch  0 =  0"}},
        PowerCase{"ZeroExponentThree", "3", "0", "3  hoch  0 =  1", {"3", "0", "3  hoch  0 =  1"}},
        PowerCase{"ZeroExponentMinusThree",
                  "-3",
                  "0",
                  "-3  hoch  0 =  1",
                  {"-3", "0", "-3  hoch  0 =  1"}},
        PowerCase{"MinusOneTwo", "2", "-1", "2  hoch  -1 =  1", {"2", "-1", "2  hoch  -1 =  0"}},
        PowerCase{"MinusOneThree",
                  "3",
                  "-1",
                  "3  hoch  -1 =  1",
                  {"3", "-1", "3  hoch  -1 =  -1431655765"}},
        PowerCase{"MinusOneMinusThree",
                  "-3",
                  "-1",
                  "-3  hoch  -1 =  1",
                  {"-3", "-1", "-3  hoch  -1 =  1431655765"}},
        PowerCase{"ThirtyTwoThree",
                  "3",
                  "32",
                  "3  hoch  32 =  -501334399",
                  {"3", "32", "3  hoch  32 =  -501334399"}},
        PowerCase{"ThirtyTwoMinusThree",
                  "-3",
                  "32",
                  "-3  hoch  32 =  -501334399",
                  {"-3", "32", "-3  hoch  32 =  -501334399"}},
        PowerCase{"FailedExponentShowsOne",
                  "3",
                  "zwei",
                  "3  hoch  1 =  1",
                  {"3", "0", "3  hoch  1 =  1"}}),
    [](const auto &info) { return std::string(info.param.name); });

// A failed read: the click's record tells the field's text, why it failed and the 0 it computed
// with, and which line shows which number.
TEST_F(PowerFixture, FailedBaseIsInTheClicksRecord)
{
    const ClickResult result = click("abc", "4");
    EXPECT_EQ(result.field("basis")->typed, "abc");
    EXPECT_EQ(result.field("basis")->failure, ConversionFailure::noDigits);
    EXPECT_EQ(result.field("basis")->value, 0);
    EXPECT_EQ(result.field("expon")->value, 4);
    const std::size_t basis = *result.line(Column::registerLevel, "basis");
    const std::size_t erg = *result.line(Column::registerLevel, "erg");
    EXPECT_EQ(result.lines[basis].text, "0");
    EXPECT_EQ(result.linesAfter(basis), 2u);
    EXPECT_EQ(result.lines[erg].text, "1  hoch  4 =  0");
    EXPECT_EQ(result.lines[erg].value, 0);
    EXPECT_EQ(result.lines[*result.line(Column::highLevel, "erg")].text, "1  hoch  4 =  0");
    EXPECT_EQ(result.program->end(), listings::powerProgram(0, 4).end());
}

// The register box is cleared before its three lines: only they are the click's.
TEST_F(PowerFixture, RegisterLinesBeforeAClearAreGone)
{
    ClickResult result;
    ResultColumn column(result, memo16, Column::registerLevel);
    column.append("basis", 2);
    column.clear();
    column.append("expon", 4);
    EXPECT_EQ(result.linesAfter(0), std::nullopt);
    EXPECT_EQ(result.linesAfter(1), 0u);
    EXPECT_EQ(memo16.lines, Lines{"4"});
}

TEST_F(PowerFixture, HighLevelLinesAccumulateAndRegisterBoxIsReplaced)
{
    click("2", "4");
    click("3", "3");
    EXPECT_EQ(memo15.lines, (Lines{"2  hoch  4 =  16", "3  hoch  3 =  27"}));
    EXPECT_EQ(memo16.lines, (Lines{"3", "3", "3  hoch  3 =  27"}));
    EXPECT_EQ(edit6.focusCount, 2);
}

// A large exponent blocks the window for seconds: the indicator must be up before the
// high-level loop and stay up until the register-level result is in.
TEST_F(PowerFixture, BusyIndicatorCoversBothLoops)
{
    struct Recorder : BusyIndicator {
        PowerFixture &page;
        explicit Recorder(PowerFixture &fixture) : page(fixture) {}
        void begin() override { seen.push_back({"begin", page.memo15.lines.size()}); }
        void end() override { seen.push_back({"end", page.memo16.lines.size()}); }
        std::vector<std::pair<std::string, std::size_t>> seen;
    } recorder(*this);
    PowerPage recorded{edit6, edit7, memo15, memo16, recorder};
    edit7.value = "abc";
    powerClick(recorded);
    using Seen = decltype(recorder.seen);
    EXPECT_EQ(recorder.seen, (Seen{{"begin", 0}, {"end", 3}}));
}

// Where the window takes turns (the browser), the high-level loop runs in pieces with a turn
// between them, and ends with the same sentences.
TEST(PowerTurns, PiecesGiveTheSamePower)
{
    struct Turning : MemoryBusy {
        bool takesTurns() const override { return true; }
        void turn() override { ++turns; }
        int turns = 0;
    };
    const struct {
        const char *basis, *expon;
        int turns;
    } cases[] = {
        {"3", "12582917", 3}, // three pieces of 2^22 and 5 more
        {"-7", "4194304", 0}, // exactly one piece
        {"2", "4194305", 1},  {"5", "0", 0}, {"5", "-3", 0}, {"123456789", "8388609", 2},
    };
    for (const auto &c : cases) {
        MemoryField edit6{c.basis}, edit7{c.expon};
        MemoryBox memo15, memo16;
        MemoryBusy plain;
        PowerPage plainPage{edit6, edit7, memo15, memo16, plain};
        powerClick(plainPage);
        Turning turning;
        PowerPage turningPage{edit6, edit7, memo15, memo16, turning};
        powerClick(turningPage);
        ASSERT_EQ(memo15.lines.size(), 2u);
        EXPECT_EQ(memo15.lines[1], memo15.lines[0]) << c.basis << " hoch " << c.expon;
        EXPECT_EQ(turning.turns, c.turns) << c.basis << " hoch " << c.expon;
    }
}

TEST(RegisterLevelPower, WrappedExponentsAreInstant)
{
    const auto start = std::chrono::steady_clock::now();
    for (Integer expon : {0, -1, -2, -2147483647 - 1})
        for (Integer basis : {3, -3, 7, 2, 0, 1, -1, 123456789})
            registerLevelPower(basis, expon);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(RegisterLevelPower, WrappedExponentMatchesTheLoopRunTheLongWay)
{
    // -1 means 2^32 - 1 passes: x^(2^32 - 1) * x = x^(2^32), which is 1 for odd x.
    for (Integer basis : {3, -3, 7, 123456789, -1}) {
        const auto inverse = static_cast<std::uint32_t>(registerLevelPower(basis, -1));
        EXPECT_EQ(inverse * static_cast<std::uint32_t>(basis), 1u) << basis;
        EXPECT_EQ(registerLevelPower(basis, 0), 1) << basis;
    }
    // A negative exponent e runs 2^32 + e passes: x^(2^32 + e) = x^e for odd x as the
    // group's order divides 2^32; check e = -5 against five passes of the inverse.
    const auto inverse3 = static_cast<std::uint32_t>(registerLevelPower(3, -1));
    const std::uint32_t fifth = inverse3 * inverse3 * inverse3 * inverse3 * inverse3;
    EXPECT_EQ(static_cast<std::uint32_t>(registerLevelPower(3, -5)), fifth);
}

TEST(RegisterLevelPower, PositiveExponentsMultiplyExponTimes)
{
    for (Integer basis : {-7, -3, -1, 0, 1, 2, 3, 10, 65537, 2147483647}) {
        std::uint32_t expected = 1;
        for (Integer expon = 1; expon <= 64; ++expon) {
            expected *= static_cast<std::uint32_t>(basis);
            EXPECT_EQ(registerLevelPower(basis, expon), static_cast<Integer>(expected))
                << basis << "^" << expon;
        }
    }
}

} // namespace
} // namespace tavelin

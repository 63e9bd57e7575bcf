// Page 3: what each loop stores, the lines the click adds, and the limits of A.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "fakes.h"
#include "pages/doubleloop.h"
#include "pages/highlevel.h"
#include "pages/listings.h"
#include "pages/registers.h"

namespace tavelin
{
namespace
{

using testing::Lines;
using testing::MemoryBox;
using testing::MemoryBusy;
using testing::MemoryField;

// Counts the stores of a loop by filling the array with a marker first and counting what
// changed, pass by pass: a loop that stores the same value again is seen through its last pass.
void fill(Word value)
{
    std::fill(x.begin(), x.end(), value);
}

std::size_t changed(Word marker)
{
    return std::count_if(x.begin(), x.end(), [marker](Word w) { return w != marker; });
}

TEST(HighLevelLoop, StoresOneToAAtIndexOneToA)
{
    for (Integer A : {1, 2, 3, 17}) {
        fill(0xFFFF);
        highLevelLoop(A);
        EXPECT_EQ(x[0], 0xFFFF) << A;
        for (Integer i = 1; i <= A; ++i)
            EXPECT_EQ(x[i], i) << A;
        EXPECT_EQ(changed(0xFFFF), std::size_t(A)) << A;
    }
}

TEST(HighLevelLoop, StoresNothingBelowOne)
{
    for (Integer A : {0, -1, -5, -2147483647 - 1}) {
        fill(0xFFFF);
        highLevelLoop(A);
        EXPECT_EQ(changed(0xFFFF), 0u) << A;
    }
}

TEST(HighLevelLoop, LargestAReachesTheLastElement)
{
    fill(0xFFFF);
    highLevelLoop(maxPasses);
    EXPECT_EQ(x[maxPasses], 50000);
    EXPECT_EQ(x[0], 0xFFFF);
}

TEST(RegisterLevelLoop, LeavesOneToAMinusOneThenZero)
{
    for (Integer A : {2, 3, 4, 100, maxPasses}) {
        fill(0xFFFF);
        registerLevelLoop(A);
        for (Integer j = 0; j <= A - 2; ++j)
            ASSERT_EQ(x[j], j + 1) << A;
        EXPECT_EQ(x[A - 1], 0) << "high half of the last store, A = " << A;
        EXPECT_EQ(changed(0xFFFF), std::size_t(A)) << "nothing past x[A - 1], A = " << A;
    }
}

TEST(RegisterLevelLoop, StoresNothingWhenItsCountersCannotMeetA)
{
    for (Integer A : {1, 0, -1, -5}) {
        fill(0xFFFF);
        registerLevelLoop(A);
        EXPECT_EQ(changed(0xFFFF), 0u) << A;
    }
}

using Stores = std::vector<std::pair<std::uint32_t, std::uint32_t>>; // (element, value)

TEST(StoreSequences, HighLevelStoresATimesA)
{
    const auto run = [](Integer A) {
        Stores stores;
        highLevel::doubleLoopStores(A,
                                    [&](Integer i, Word value) { stores.emplace_back(i, value); });
        return stores;
    };
    EXPECT_EQ(run(2), (Stores{{1, 1}, {2, 2}, {1, 1}, {2, 2}}));
    EXPECT_EQ(run(3).size(), 9u);
    EXPECT_EQ(run(1), (Stores{{1, 1}}));
    EXPECT_TRUE(run(0).empty());
    EXPECT_TRUE(run(-5).empty());
    EXPECT_EQ(run(300).size(), 90000u);
}

TEST(StoreSequences, RegisterLevelStoresAMinusOneSquared)
{
    const auto run = [](Integer A) {
        Stores stores;
        model::doubleLoopStores(
            A, [&](std::uint32_t e, std::uint32_t v) { stores.emplace_back(e, v); });
        return stores;
    };
    EXPECT_EQ(run(2), (Stores{{0, 1}}));
    EXPECT_EQ(run(3), (Stores{{0, 1}, {1, 2}, {0, 1}, {1, 2}}));
    const Stores large = run(300);
    ASSERT_EQ(large.size(), 299u * 299u);
    EXPECT_EQ(large[298], (std::pair<std::uint32_t, std::uint32_t>{298, 299}));
    EXPECT_EQ(large[299], (std::pair<std::uint32_t, std::uint32_t>{0, 1}));
}

struct DoubleLoopFixture : ::testing::Test {
    MemoryField edit5{"20000"};
    MemoryBox memo10{{"Zeit =", ""}}, memo12{{"Zeit = ", ""}};
    MemoryBusy busy;
    DoubleLoopPage page{edit5, memo10, memo12, busy};

    ClickResult click(const std::string &a)
    {
        edit5.value = a;
        return doubleLoopClick(page);
    }
};

bool isTimeLine(const std::string &line)
{
    const std::string prefix = "msec = ";
    if (!line.starts_with(prefix))
        return false;
    const auto number = textToInteger(line.substr(prefix.size()));
    return number && integerToText(*number) == line.substr(prefix.size()) && *number >= 0;
}

TEST_F(DoubleLoopFixture, EachClickAddsOneTimeLineToEachBox)
{
    for (const char *a : {"2", "300", "1", "0", "-5"})
        click(a);
    const ClickResult failed = click("abc");
    ASSERT_EQ(memo10.lines.size(), 8u);
    ASSERT_EQ(memo12.lines.size(), 8u);
    EXPECT_EQ((Lines{memo10.lines[0], memo10.lines[1]}), (Lines{"Zeit =", ""}));
    EXPECT_EQ((Lines{memo12.lines[0], memo12.lines[1]}), (Lines{"Zeit = ", ""}));
    for (std::size_t i = 2; i < 8; ++i) {
        EXPECT_TRUE(isTimeLine(memo10.lines[i])) << memo10.lines[i];
        EXPECT_TRUE(isTimeLine(memo12.lines[i])) << memo12.lines[i];
    }
    EXPECT_EQ(edit5.value, "1");
    EXPECT_EQ(edit5.focusCount, 6);
    EXPECT_EQ(busy.begins, 6);
    EXPECT_EQ(busy.depth, 0);

    // The failed read is in the click's record, and so are the two times it wrote.
    EXPECT_EQ(failed.field("A")->failure, ConversionFailure::noDigits);
    EXPECT_EQ(failed.field("A")->value, 0);
    ASSERT_EQ(failed.lines.size(), 2u);
    EXPECT_EQ(failed.lines[0].text, memo10.lines.back());
    EXPECT_EQ(failed.lines[1].text, memo12.lines.back());
    EXPECT_EQ(failed.lines[1].column, Column::registerLevel);
    EXPECT_EQ(failed.lines[1].shows, "msec");
    EXPECT_EQ(failed.program->end(), listings::doubleLoopProgram(0).end());
}

TEST_F(DoubleLoopFixture, ATooLargeStoresNothingAndAddsNoLine)
{
    for (const char *a : {"50001", "2147483647"}) {
        fill(0xFFFF);
        const ClickResult result = click(a);
        EXPECT_EQ(result.error, "A darf h\xC3\xB6"
                                "chstens 50000 sein");
        EXPECT_TRUE(result.lines.empty());
        EXPECT_EQ(changed(0xFFFF), 0u);
    }
    EXPECT_EQ(memo10.lines.size(), 2u);
    EXPECT_EQ(memo12.lines.size(), 2u);
    EXPECT_EQ(busy.begins, 0);
}

TEST_F(DoubleLoopFixture, LargestAFillsBothPatterns)
{
    fill(0xFFFF);
    click("50000");
    // The register-level loop ran last: 1 to 49999, then the zero of its last store's high half;
    // x[50000] keeps the high-level loop's value.
    EXPECT_EQ(x[0], 1);
    EXPECT_EQ(x[49998], 49999);
    EXPECT_EQ(x[49999], 0);
    EXPECT_EQ(x[50000], 50000);
}

// Where the window takes turns during the loops (the browser), the stores are the same, the
// window has its turns, and the times leave them out.
TEST(DoubleLoopTurns, SameStoresTurnsBetweenPassesAndTimesWithoutThem)
{
    struct Turning : MemoryBusy {
        bool takesTurns() const override { return true; }
        void turn() override
        {
            ++turns;
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
        int turns = 0;
    };
    for (const char *a : {"3000", "2", "1"}) {
        MemoryField edit5{a};
        MemoryBox memo10, memo12;
        MemoryBusy plain;
        DoubleLoopPage plainPage{edit5, memo10, memo12, plain};
        fill(0xFFFF);
        doubleLoopClick(plainPage);
        const auto stored = x;

        Turning turning;
        DoubleLoopPage turningPage{edit5, memo10, memo12, turning};
        fill(0xFFFF);
        doubleLoopClick(turningPage);
        EXPECT_TRUE(x == stored) << a;
        EXPECT_EQ(turning.depth, 0);
        ASSERT_EQ(memo10.lines.size(), 2u);
        ASSERT_EQ(memo12.lines.size(), 2u);
        for (const auto &line : {memo10.lines[1], memo12.lines[1]}) {
            ASSERT_TRUE(isTimeLine(line)) << line;
            EXPECT_LT(*textToInteger(line.substr(7)), 150) << a << ": " << line;
        }
        // 3000 * 3000 and 2999 * 2999 stores, a turn after each 1398 passes: two in each loop.
        EXPECT_EQ(turning.turns, std::string(a) == "3000" ? 4 : 0) << a;
    }
}

// The counter is 32 bits wide: a pair of readings across its wrap still gives the time between
// them, and a difference of 2^31 or more reads negative, as the signed Integer shows it.
TEST(Ticks, ElapsedLineWrapsAndIsShownSigned)
{
    const struct {
        std::uint32_t start, end;
        const char *line;
    } cases[] = {
        {1000, 1250, "msec = 250"},
        {7, 7, "msec = 0"},
        {0xFFFFFFF0u, 0x00000010u, "msec = 32"},
        {0, 0x80000000u, "msec = -2147483648"},
        {0x10u, 0x0Fu, "msec = -1"},
    };
    for (const auto &c : cases) {
        StartTick = c.start;
        EndTick = c.end;
        EXPECT_EQ(elapsed(), c.line) << c.start << " to " << c.end;
    }
}

TEST(Ticks, ImmediateReadingsGiveAFewMilliseconds)
{
    StartTimer();
    StopTimer();
    const std::string line = elapsed();
    ASSERT_TRUE(isTimeLine(line)) << line;
    EXPECT_LE(*textToInteger(line.substr(line.find("= ") + 2)), 1000) << line;
}

} // namespace
} // namespace tavelin

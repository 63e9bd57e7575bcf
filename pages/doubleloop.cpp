// Page 3's click: two loops between tick readings, with nothing else on the timed stretch; where
// the window takes turns during the loops (the browser), the clock leaves the turns out.
#include "pages/doubleloop.h"

#include <algorithm>
#include <chrono>

#include "pages/errors.h"
#include "pages/highlevel.h"
#include "pages/pages.h"
#include "pages/registers.h"

namespace tavelin
{

std::array<Word, maxPasses + 1> x{};
std::uint32_t StartTick = 0;
std::uint32_t EndTick = 0;

namespace
{

// The time the loops gave the window its turn (turn()): the clock leaves it out, so that the
// times shown are the loops' own.
std::chrono::steady_clock::duration turnsTaken{};

} // namespace

std::uint32_t tickCount()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch() - turnsTaken;
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void StartTimer()
{
    StartTick = tickCount();
}

void StopTimer()
{
    EndTick = tickCount();
}

namespace
{

// EndTick - StartTick, wrapped to 32 bits and read as a signed Integer.
Integer elapsedMilliseconds()
{
    return static_cast<Integer>(EndTick - StartTick);
}

} // namespace

std::string tooManyPasses()
{
    return "A darf höchstens " + integerToText(maxPasses) + " sein";
}

std::string elapsed()
{
    return "msec = " + integerToText(elapsedMilliseconds());
}

void highLevelLoop(Integer A)
{
    // Volatile, so that every store is made in order: nothing merged, vectorised or hoisted.
    volatile Word *const elements = x.data();
    highLevel::doubleLoopStores(A, [elements](Integer i, Word value) { elements[i] = value; });
}

void registerLevelLoop(Integer A)
{
    if (A >= 2)
        registers::doubleLoop(x.data(), A);
}

namespace
{

// Where the window takes turns: a turn after every so many passes of A stores each, with the
// clock stopped while the window has it.
class Turns
{
public:
    Turns(BusyIndicator &busy, Integer A)
        : busy_(busy), passes_(std::max<std::int64_t>(1, workBetweenTurns / std::max(A, 1)))
    {
    }

    void afterPass(std::int64_t pass)
    {
        if (pass % passes_ != 0)
            return;
        const auto before = std::chrono::steady_clock::now();
        busy_.turn();
        turnsTaken += std::chrono::steady_clock::now() - before;
    }

private:
    BusyIndicator &busy_;
    std::int64_t passes_;
};

} // namespace

void highLevelLoop(Integer A, BusyIndicator &busy)
{
    if (!busy.takesTurns())
        return highLevelLoop(A);
    volatile Word *const elements = x.data();
    Turns turns(busy, A);
    highLevel::doubleLoopStores(
        A, [elements](Integer i, Word value) { elements[i] = value; },
        [&turns](Integer pass) { turns.afterPass(pass); });
}

void registerLevelLoop(Integer A, BusyIndicator &busy)
{
    if (!busy.takesTurns())
        return registerLevelLoop(A);
    // Only the model's loop can stop between passes; where the window takes turns (the browser)
    // it is the register level's loop anyway.
    Turns turns(busy, A);
    if (A >= 2)
        model::doubleLoop(x.data(), A, [&turns](std::uint32_t pass) { turns.afterPass(pass); });
}

namespace
{

void click(DoubleLoopPage &page, ClickResult &result)
{
    page.Edit5.setFocus();
    Integer A = 0;
    result.read("A", page.Edit5, A);
    if (A > maxPasses)
        throw DemoError(tooManyPasses());

    BusyScope busy(page.busy);
    StartTimer();
    highLevelLoop(A, page.busy);
    StopTimer();
    ResultColumn(result, page.Memo10, Column::highLevel)
        .append("msec", elapsedMilliseconds(), elapsed());
    StartTimer();
    registerLevelLoop(A, page.busy);
    StopTimer();
    ResultColumn(result, page.Memo12, Column::registerLevel)
        .append("msec", elapsedMilliseconds(), elapsed());
}

} // namespace

ClickResult doubleLoopClick(DoubleLoopPage &page)
{
    return pages::recordClick(pages::doubleLoop,
                              [&page](ClickResult &result) { click(page, result); });
}

} // namespace tavelin

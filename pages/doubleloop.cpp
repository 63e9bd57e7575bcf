// Page 3's click: two loops between tick readings, with nothing else on the timed stretch.
#include "pages/doubleloop.h"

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

std::uint32_t tickCount()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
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

void click(DoubleLoopPage &page, ClickResult &result)
{
    page.Edit5.setFocus();
    Integer A = 0;
    result.read("A", page.Edit5, A);
    if (A > maxPasses)
        throw DemoError(tooManyPasses());

    BusyScope busy(page.busy);
    StartTimer();
    highLevelLoop(A);
    StopTimer();
    ResultColumn(result, page.Memo10, Column::highLevel)
        .append("msec", elapsedMilliseconds(), elapsed());
    StartTimer();
    registerLevelLoop(A);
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

// What `make bench` times: page 3's two loops beside the reference loop, one click of pages 1, 2
// and 4 through in-memory fields and boxes, one move of page 4's step session, and building a
// worksheet's data.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "fakes.h"
#include "pages/arithmetic.h"
#include "pages/comparison.h"
#include "pages/doubleloop.h"
#include "pages/listings.h"
#include "pages/pages.h"
#include "pages/power.h"
#include "reference_loop.h"
#include "teaching/stepping.h"
#include "worksheets/worksheet.h"

namespace
{

using tavelin::Integer;
using tavelin::testing::MemoryBox;
using tavelin::testing::MemoryBusy;
using tavelin::testing::MemoryField;

constexpr int repetitions = 5;

// The best repetition is the one least disturbed by whatever else the machine was doing.
double smallest(const std::vector<double> &values)
{
    return *std::min_element(values.begin(), values.end());
}

void doubleLoop(benchmark::State &state, void (*loop)(Integer))
{
    const auto A = static_cast<Integer>(state.range(0));
    for (auto _ : state)
        loop(A);
}

#define TAVELIN_LOOP_BENCHMARK(name, loop)                                                         \
    BENCHMARK_CAPTURE(doubleLoop, name, loop)                                                      \
        ->Arg(5000)                                                                                \
        ->Arg(10000)                                                                               \
        ->Arg(20000)                                                                               \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->MinTime(0.3)                                                                             \
        ->Repetitions(repetitions)                                                                 \
        ->ComputeStatistics("min", smallest)                                                       \
        ->DisplayAggregatesOnly()

TAVELIN_LOOP_BENCHMARK(reference, bench::referenceLoop);
TAVELIN_LOOP_BENCHMARK(highLevel, tavelin::highLevelLoop);
TAVELIN_LOOP_BENCHMARK(registerLevel, tavelin::registerLevelLoop);

// The high-level boxes are never cleared by the pages; emptying them between clicks keeps the
// measurement from turning into one of a growing vector.
void arithmeticClick(benchmark::State &state)
{
    MemoryField edit1("300"), edit2("300");
    MemoryBox memo2, memo4;
    tavelin::ArithmeticPage page{edit1, edit2, memo2, memo4};
    for (auto _ : state) {
        tavelin::arithmeticClick(page);
        memo2.lines.clear();
    }
}

void comparisonClick(benchmark::State &state)
{
    MemoryField edit3("300"), edit4("-5");
    MemoryBox memo6, memo8;
    tavelin::ComparisonPage page{edit3, edit4, memo6, memo8};
    for (auto _ : state) {
        tavelin::comparisonClick(page);
        memo6.lines.clear();
        memo8.lines.clear();
    }
}

void powerClick(benchmark::State &state, const char *expon)
{
    MemoryField edit6("3"), edit7(expon);
    MemoryBox memo15, memo16;
    MemoryBusy busy;
    tavelin::PowerPage page{edit6, edit7, memo15, memo16, busy};
    for (auto _ : state) {
        tavelin::powerClick(page);
        memo15.lines.clear();
    }
}

#define TAVELIN_CLICK_OPTIONS                                                                      \
    Unit(benchmark::kMicrosecond)->Repetitions(repetitions)->DisplayAggregatesOnly()

BENCHMARK(arithmeticClick)->TAVELIN_CLICK_OPTIONS;
BENCHMARK(comparisonClick)->TAVELIN_CLICK_OPTIONS;
BENCHMARK_CAPTURE(powerClick, expon0, "0")->TAVELIN_CLICK_OPTIONS;
BENCHMARK_CAPTURE(powerClick, exponMinus1, "-1")->TAVELIN_CLICK_OPTIONS;
BENCHMARK_CAPTURE(powerClick, expon1000000, "1000000")->TAVELIN_CLICK_OPTIONS;

// One move of a step session: the session changes its position and shows the state there, which
// the machine computes directly. To end shows the last step, Back the one before it, Step one
// from the middle of the loop; each shows the state before it as well, for the changed marks.
class NullPanel : public tavelin::stepping::StepView
{
public:
    void present(const tavelin::stepping::Shown &shown) override
    {
        benchmark::DoNotOptimize(&shown);
    }
};

enum class Move { toEnd, back, step };

void stepping(benchmark::State &state, Integer expon, Move move)
{
    NullPanel panel;
    tavelin::stepping::Session session(panel);
    const auto program = tavelin::listings::powerProgram(3, expon);
    session.begin(tavelin::pages::power, program);
    if (move == Move::back)
        session.toEnd();
    for (auto _ : state) {
        state.PauseTiming();
        session.begin(tavelin::pages::power, program);
        if (move == Move::back)
            session.toEnd();
        state.ResumeTiming();
        if (move == Move::toEnd)
            session.toEnd();
        else if (move == Move::back)
            session.back();
        else
            session.forward();
    }
}

#define TAVELIN_STEP_BENCHMARK(name, expon, move)                                                  \
    BENCHMARK_CAPTURE(stepping, name, expon, move)->TAVELIN_CLICK_OPTIONS

TAVELIN_STEP_BENCHMARK(toEnd_expon2147483647, 2147483647, Move::toEnd);
TAVELIN_STEP_BENCHMARK(back_expon2147483647, 2147483647, Move::back);
TAVELIN_STEP_BENCHMARK(step_expon2147483647, 2147483647, Move::step);
TAVELIN_STEP_BENCHMARK(toEnd_exponMinus1, -1, Move::toEnd);
TAVELIN_STEP_BENCHMARK(back_exponMinus1, -1, Move::back);
TAVELIN_STEP_BENCHMARK(step_exponMinus1, -1, Move::step);

// A worksheet's data: the sheet with its trace table from the step model, and its CSV. Loops of
// 2^32 passes cost no more than short ones; the longest table shows mostPassesInFull passes.
void worksheet(benchmark::State &state, const tavelin::pages::Page *page,
               tavelin::machine::Program program, std::uint64_t passes)
{
    for (auto _ : state) {
        const auto sheet = tavelin::worksheet::sheetFor(*page, program, passes);
        benchmark::DoNotOptimize(tavelin::worksheet::csv(sheet.trace));
    }
}

#define TAVELIN_WORKSHEET_BENCHMARK(name, page, program, passes)                                   \
    BENCHMARK_CAPTURE(worksheet, name, &page, program, passes)                                     \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->Repetitions(repetitions)                                                                 \
        ->DisplayAggregatesOnly()

using tavelin::machine::Program;
namespace pages = tavelin::pages;
TAVELIN_WORKSHEET_BENCHMARK(page1_A300_B300, pages::arithmetic,
                            tavelin::listings::arithmeticProgram(300, 300), 3);
TAVELIN_WORKSHEET_BENCHMARK(page3_A0, pages::doubleLoop, tavelin::listings::doubleLoopProgram(0),
                            3);
TAVELIN_WORKSHEET_BENCHMARK(page4_expon0, pages::power, tavelin::listings::powerProgram(3, 0), 3);
TAVELIN_WORKSHEET_BENCHMARK(page3_A0_mostPasses, pages::doubleLoop,
                            tavelin::listings::doubleLoopProgram(0),
                            tavelin::worksheet::mostPassesInFull);

} // namespace

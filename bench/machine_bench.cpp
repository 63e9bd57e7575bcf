// What `make bench` times of the machine: a learner's version of a listing interpreted against
// native code doing the same (page 4's listing, page 3's shown loop), and positions in a run
// near the step limit, with the memory that run keeps.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <random>
#include <vector>

#include "machine/assembler.h"
#include "machine/machine.h"
#include "pages/listings.h"
#include "pages/registers.h"
#include "reference_loop.h"

namespace
{

using tavelin::Integer;
using tavelin::Word;
using tavelin::listings::Var;
namespace machine = tavelin::machine;

// A listing's text assembled for its page and run; the program keeps the table it runs on.
struct Own {
    tavelin::assembler::Assembled code;
    machine::Program program;
};

Own runOwn(int page, const std::string &text, std::vector<std::pair<Var, std::uint32_t>> inputs,
           bool closedForms)
{
    const tavelin::listings::Page &p = tavelin::listings::page(page);
    const auto assembled = *tavelin::assembler::assemble(text, p.declarations).assembled;
    machine::RunOptions options;
    options.closedForms = closedForms;
    return {assembled, machine::Program::run({assembled.listing(), std::move(inputs),
                                              p.declarations.hasX, false, assembled.keepAlive()},
                                             options)};
}

std::string pageListing(int page)
{
    return tavelin::listings::text(tavelin::listings::page(page).registerLevel);
}

// Page 4's listing, unchanged, interpreted instruction by instruction (the closed form off).
void powerInterpreted(benchmark::State &state)
{
    const auto expon = static_cast<std::uint32_t>(state.range(0));
    for (auto _ : state) {
        const Own own = runOwn(
            4, pageListing(4),
            {{tavelin::listings::var::basis, 3}, {tavelin::listings::var::expon, expon}}, false);
        benchmark::DoNotOptimize(own.program.steps());
    }
}

void powerNative(benchmark::State &state)
{
    const auto expon = static_cast<Integer>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(tavelin::registers::power(3, expon));
}

// Page 3's shown loop as a learner's version: A stores into x, interpreted or worked out at once.
void shownLoop(benchmark::State &state, bool closedForms)
{
    const auto A = static_cast<std::uint32_t>(state.range(0));
    for (auto _ : state) {
        const Own own = runOwn(3, pageListing(3), {{tavelin::listings::var::A, A}}, closedForms);
        benchmark::DoNotOptimize(own.program.steps());
    }
}

#if TAVELIN_HAVE_NATIVE
// The shown loop itself as x86 instructions, here only, for the comparison: the pages run the
// timed double loop, not this one.
void shownLoopNative(Word *x, Integer A)
{
    std::uintptr_t ebx = 0;
    std::uint32_t ecx = 0;
    asm volatile("1:\n\t"
                 "movw %w[ecx], (%[x], %[ebx])\n\t"
                 "add $2, %[ebx]\n\t"
                 "inc %[ecx]\n\t"
                 "cmp %[A], %[ecx]\n\t"
                 "jne 1b"
                 : [ebx] "+r"(ebx), [ecx] "+r"(ecx)
                 : [x] "r"(x), [A] "r"(A)
                 : "cc", "memory");
}

void shownLoopNativeBench(benchmark::State &state)
{
    static std::vector<Word> x(tavelin::listings::elementsOfX);
    const auto A = static_cast<Integer>(state.range(0));
    for (auto _ : state) {
        shownLoopNative(x.data(), A);
        benchmark::ClobberMemory();
    }
}
#endif

// The high-level column's double loop as a learner writes it, registers and labels their own:
// A * A stores, worked out at once (the inner loop per outer pass makes each outer pass a fixed
// step), against the same A * A stores made natively (bench::referenceLoop).
void learnersDoubleLoop(benchmark::State &state)
{
    const auto A = static_cast<std::uint32_t>(state.range(0));
    const std::string text = "mov esi, offset x\nmov edx, 1\n@aussen:\nmov eax, 1\n@innen:\n"
                             "mov [esi + eax*2], ax\ninc eax\ncmp eax, A\njle @innen\n"
                             "inc edx\ncmp edx, A\njle @aussen";
    for (auto _ : state) {
        const Own own = runOwn(3, text, {{tavelin::listings::var::A, A}}, true);
        benchmark::DoNotOptimize(own.program.elementsAt(own.program.steps()));
    }
}

void nativeDoubleLoop(benchmark::State &state)
{
    const auto A = static_cast<Integer>(state.range(0));
    for (auto _ : state) {
        bench::referenceLoop(A);
        benchmark::ClobberMemory();
    }
}

// A run near the step limit of 10^9 that sweeps all of x again and again (4000 times page 3's
// shown loop to A = 50000), interpreted: the most x the checkpoints must hold.
const Own &nearTheLimit()
{
    static const Own own = runOwn(3,
                                  "mov esi, 4000\n@o:\nmov edi, offset x\nmov ebx, 0\n"
                                  "mov ecx, 0\n@1:\nmov [ebx + edi], cx\nadd ebx, 2\ninc ecx\n"
                                  "cmp ecx, A\njne @1\ndec esi\njnz @o",
                                  {{tavelin::listings::var::A, 50000}}, false);
    return own;
}

// Page 4's listing interpreted for 10^9 instructions.
const Own &powerNearTheLimit()
{
    static const Own own = runOwn(
        4, pageListing(4),
        {{tavelin::listings::var::basis, 3}, {tavelin::listings::var::expon, 499'999'998}}, false);
    return own;
}

// Step, Back and To end each ask the program for one position: here random ones, and the end.
// Besides the mean, the slowest of them (CPU time) and the memory the run keeps.
void position(benchmark::State &state, const Own &(*run)(), bool end)
{
    const machine::Program &program = run().program;
    std::mt19937_64 random(7);
    double slowest = 0;
    for (auto _ : state) {
        const std::uint64_t k = end ? program.steps() : random() % (program.steps() + 1);
        const std::clock_t before = std::clock();
        benchmark::DoNotOptimize(program.at(k));
        slowest = std::max(slowest, static_cast<double>(std::clock() - before) / CLOCKS_PER_SEC);
    }
    state.counters["slowest_ms"] = slowest * 1e3;
    state.counters["steps"] = static_cast<double>(program.steps());
    state.counters["MiB"] = static_cast<double>(program.footprint()) / (1024 * 1024);
}

double smallest(const std::vector<double> &values)
{
    return *std::min_element(values.begin(), values.end());
}

double largest(const std::vector<double> &values)
{
    return *std::max_element(values.begin(), values.end());
}

#define TAVELIN_MACHINE_OPTIONS                                                                    \
    Unit(benchmark::kMillisecond)                                                                  \
        ->Repetitions(3)                                                                           \
        ->ComputeStatistics("min", smallest)                                                       \
        ->ComputeStatistics("max", largest)                                                        \
        ->DisplayAggregatesOnly()

BENCHMARK(powerInterpreted)->Arg(100'000'000)->TAVELIN_MACHINE_OPTIONS;
BENCHMARK(learnersDoubleLoop)->Arg(50000)->TAVELIN_MACHINE_OPTIONS;
BENCHMARK(nativeDoubleLoop)->Arg(50000)->Iterations(1)->TAVELIN_MACHINE_OPTIONS;
BENCHMARK(powerNative)->Arg(100'000'000)->TAVELIN_MACHINE_OPTIONS;
BENCHMARK_CAPTURE(shownLoop, interpreted, false)->Arg(50000)->TAVELIN_MACHINE_OPTIONS;
BENCHMARK_CAPTURE(shownLoop, closedForm, true)->Arg(50000)->TAVELIN_MACHINE_OPTIONS;
#if TAVELIN_HAVE_NATIVE
BENCHMARK(shownLoopNativeBench)->Name("shownLoop/native")->Arg(50000)->TAVELIN_MACHINE_OPTIONS;
#endif
BENCHMARK_CAPTURE(position, sweepsRandom, nearTheLimit, false)
    ->Iterations(50)
    ->TAVELIN_MACHINE_OPTIONS;
BENCHMARK_CAPTURE(position, sweepsEnd, nearTheLimit, true)->Iterations(10)->TAVELIN_MACHINE_OPTIONS;
BENCHMARK_CAPTURE(position, powerRandom, powerNearTheLimit, false)
    ->Iterations(50)
    ->TAVELIN_MACHINE_OPTIONS;

} // namespace

// The check of a whole class (tavelin2_P --check abgaben/*.asm): 200 typical hand-ins with two
// sets of numbers each, on one thread and on two; and an endless hand-in, whose cost is its own
// step limit.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "commandline/classcheck.h"
#include "pages/listings.h"
#include "pages/pages.h"

namespace
{

namespace cc = tavelin::classCheck;
using tavelin::Integer;

// The page's own listing, a version that leaves out a line, and one with a typo, in turn.
std::vector<cc::HandIn> typicalClass(int page, std::size_t count)
{
    const std::string listing(tavelin::listings::text(tavelin::listings::page(page).registerLevel));
    std::string shorter = listing; // without its first instruction
    const std::size_t first = shorter.find('\n') + 1;
    shorter.erase(first, shorter.find('\n', first) + 1 - first);
    const std::string typo = "asm\n    mv ax, A\nend";
    std::vector<cc::HandIn> handIns;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string &text = i % 10 == 9 ? typo : i % 3 == 2 ? shorter : listing;
        handIns.push_back({"abgabe" + std::to_string(i) + ".asm", text, {}, 0, 0});
    }
    return handIns;
}

void typical(benchmark::State &state, int page, std::vector<std::vector<Integer>> sets)
{
    const auto handIns = typicalClass(page, 200);
    const auto threads = static_cast<unsigned>(state.range(0));
    for (auto _ : state) {
        const auto outcomes = cc::check(tavelin::pages::all()[std::size_t(page - 1)], handIns, sets,
                                        tavelin::machine::defaultStepLimit, threads);
        benchmark::DoNotOptimize(outcomes.data());
    }
    state.counters["files"] = double(handIns.size());
}

// One hand-in that never ends: it runs to its limit and no further.
void endless(benchmark::State &state)
{
    const std::vector<cc::HandIn> handIns = {
        {"endlos.asm", "asm\n@a1:\n    inc ax\n    jmp @a1\nend", {}, 0, 0}};
    const std::vector<std::vector<Integer>> sets = {{300, 300}};
    const auto limit = static_cast<std::uint64_t>(state.range(0));
    for (auto _ : state) {
        const auto outcomes = cc::check(tavelin::pages::arithmetic, handIns, sets, limit, 1);
        benchmark::DoNotOptimize(outcomes.data());
    }
    state.counters["steps"] = double(limit);
}

BENCHMARK_CAPTURE(typical, page1_200files, 1, {{300, 300}, {65535, 7}})
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(typical, page4_200files, 4, {{3, 1000}, {-2, -1}})
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(endless)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

} // namespace

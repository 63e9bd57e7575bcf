// `make exhaustive`: the processor against the machine. Pages 1 and 2 over every pair (A, B) of
// 16-bit values: the flags after page 1's add, sub and mul and page 2's cmp, and the results
// (page 1's only for B other than 0, where the processor would stop at div). Page 4's results
// over a wide sweep of bases with exponents 1 to 64. Exits with 1 when anything differs.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "machine.h"
#include "nativeflags.h"
#include "registers.h"

namespace
{

using demos::Integer;
using demos::Word;

struct Tally {
    std::uint64_t compared = 0;
    std::uint64_t differing = 0;
};

std::mutex printing;
int printed = 0;

// The first few differences are shown; the rest are only counted.
void noteDifference(Tally &tally, const char *page, long long first, long long second)
{
    ++tally.differing;
    const std::lock_guard lock(printing);
    if (printed++ < 10)
        std::printf("  %s differs at (%lld, %lld)\n", page, first, second);
}

#if TAVELIN_HAVE_NATIVE

namespace machine = demos::machine;
using demos::listings::Reg;
using demos::listings::Var;

// The machine's flags after an instruction against the processor's; after mul only CF and OF
// are defined, and the machine must call SF and ZF unknown.
bool sameFlags(const machine::State &state, const nativeflags::Outcome &native, bool allFour)
{
    using machine::Flag;
    const bool defined = state.flag(Flag::CF) == native.cf && state.flag(Flag::OF) == native.of;
    if (!allFour)
        return defined && !state.flag(Flag::ZF) && !state.flag(Flag::SF);
    return defined && state.flag(Flag::ZF) == native.zf && state.flag(Flag::SF) == native.sf;
}

void stepTimes(demos::listings::Listing listing, machine::State &state, int times)
{
    for (int i = 0; i < times; ++i)
        machine::step(listing, state);
}

// Page 1: the flags after add, sub and mul (steps 3, 6 and 9) and, for B other than 0, the
// results at the end, the machine against the processor.
bool pageOneAgrees(Word A, Word B)
{
    const auto listing = demos::listings::page(1).registerLevel;
    machine::State state = machine::start(listing, {{Var::A, A}, {Var::B, B}});
    stepTimes(listing, state, 3);
    const auto add = nativeflags::add16(A, B);
    if (state.get(Reg::AX) != add.result || !sameFlags(state, add, true))
        return false;
    stepTimes(listing, state, 3);
    const auto sub = nativeflags::sub16(A, B);
    if (state.get(Reg::AX) != sub.result || !sameFlags(state, sub, true))
        return false;
    stepTimes(listing, state, 3);
    const auto mul = nativeflags::mul16(A, B);
    if (state.get(Reg::AX) != mul.result || state.get(Reg::DX) != mul.upper ||
        !sameFlags(state, mul, false))
        return false;
    if (B == 0) // the processor stops at div
        return true;
    stepTimes(listing, state, 5);
    const demos::ArithmeticRegisters native = demos::native::arithmetic(A, B);
    const auto x = [&state](Var v) { return state.variable(v).value_or(0x10000); };
    return state.line == listing.size() && x(Var::x1) == native.x1 && x(Var::x2) == native.x2 &&
           x(Var::x3) == native.x3 && x(Var::x4) == native.x4 && x(Var::x5) == native.x5;
}

// Page 2: the flags after cmp and x1 at the end.
bool pageTwoAgrees(Word A, Word B)
{
    const auto listing = demos::listings::page(2).registerLevel;
    machine::State state = machine::start(listing, {{Var::A, A}, {Var::B, B}});
    stepTimes(listing, state, 2);
    if (!sameFlags(state, nativeflags::cmp16(A, B), true))
        return false;
    stepTimes(listing, state, 4);
    return state.line == listing.size() &&
           state.variable(Var::x1) == demos::native::comparison(A, B);
}

void pagesOneAndTwo(std::uint32_t firstA, std::uint32_t endA, Tally &arithmetic, Tally &comparison)
{
    for (std::uint32_t a = firstA; a < endA; ++a) {
        const auto A = static_cast<Word>(a);
        for (std::uint32_t b = 0; b <= 0xFFFF; ++b) {
            const auto B = static_cast<Word>(b);
            ++comparison.compared;
            if (!pageTwoAgrees(A, B))
                noteDifference(comparison, "page 2", A, B);
            ++arithmetic.compared;
            if (!pageOneAgrees(A, B))
                noteDifference(arithmetic, "page 1", A, B);
        }
    }
}

void pageFour(const std::vector<Integer> &bases, std::size_t first, std::size_t stride,
              Tally &power)
{
    for (std::size_t i = first; i < bases.size(); i += stride)
        for (Integer expon = 1; expon <= 64; ++expon) {
            ++power.compared;
            if (demos::native::power(bases[i], expon) != demos::model::power(bases[i], expon))
                noteDifference(power, "page 4", bases[i], expon);
        }
}

// Every base near zero, every power of two and its neighbours, both ends of the range, and a
// few million spread over the whole range by a fixed pseudo-random sequence.
std::vector<Integer> sweepOfBases()
{
    std::vector<Integer> bases;
    for (Integer basis = -(1 << 17); basis <= (1 << 17); ++basis)
        bases.push_back(basis);
    for (int bit = 0; bit < 32; ++bit)
        for (const std::uint32_t neighbour : {0u, 1u, 0xFFFFFFFFu})
            for (const std::uint32_t sign : {1u, 0xFFFFFFFFu})
                bases.push_back(static_cast<Integer>(((1u << bit) + neighbour) * sign));
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    for (int i = 0; i < (1 << 22); ++i) {
        state += 0x9E3779B97F4A7C15u; // splitmix64
        std::uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        bases.push_back(static_cast<Integer>(static_cast<std::uint32_t>(z ^ (z >> 31))));
    }
    return bases;
}

// Runs work(thread, threads, tally...) on every core and adds up the tallies.
template <typename Work> std::vector<Tally> onAllCores(unsigned threads, int tallies, Work work)
{
    std::vector<std::vector<Tally>> perThread(threads, std::vector<Tally>(tallies));
    std::vector<std::thread> running;
    for (unsigned t = 0; t < threads; ++t)
        running.emplace_back([&, t] { work(t, threads, perThread[t]); });
    for (std::thread &thread : running)
        thread.join();
    std::vector<Tally> total(tallies);
    for (const auto &tallyOfThread : perThread)
        for (int i = 0; i < tallies; ++i) {
            total[i].compared += tallyOfThread[i].compared;
            total[i].differing += tallyOfThread[i].differing;
        }
    return total;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

#endif

} // namespace

int main()
{
#if TAVELIN_HAVE_NATIVE
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::printf("Native against model, on %u threads\n", threads);
    const auto start = std::chrono::steady_clock::now();

    const std::vector<Tally> pairs =
        onAllCores(threads, 2, [](unsigned t, unsigned n, std::vector<Tally> &tally) {
            pagesOneAndTwo(0x10000 * t / n, 0x10000 * (t + 1) / n, tally[0], tally[1]);
        });
    const double pairSeconds = secondsSince(start);
    std::printf("page 1: %llu pairs (A, B) compared (add, sub, mul flags; results for B > 0), "
                "%llu differing\n",
                static_cast<unsigned long long>(pairs[0].compared),
                static_cast<unsigned long long>(pairs[0].differing));
    std::printf(
        "page 2: %llu pairs (A, B) compared (cmp flags, result), %llu differing (%.1f s for "
        "pages 1 and 2)\n",
        static_cast<unsigned long long>(pairs[1].compared),
        static_cast<unsigned long long>(pairs[1].differing), pairSeconds);

    const auto powerStart = std::chrono::steady_clock::now();
    const std::vector<Integer> bases = sweepOfBases();
    const std::vector<Tally> powers =
        onAllCores(threads, 1, [&bases](unsigned t, unsigned n, std::vector<Tally> &tally) {
            pageFour(bases, t, n, tally[0]);
        });
    std::printf("page 4: %llu pairs (basis, expon) compared, %zu bases x expon 1..64, %llu "
                "differing (%.1f s)\n",
                static_cast<unsigned long long>(powers[0].compared), bases.size(),
                static_cast<unsigned long long>(powers[0].differing), secondsSince(powerStart));

    const std::uint64_t differing = pairs[0].differing + pairs[1].differing + powers[0].differing;
    std::printf("%s after %.1f s\n", differing == 0 ? "No pair differs" : "DIFFERENCES FOUND",
                secondsSince(start));
    return differing == 0 ? 0 : 1;
#else
    std::printf("No native register-level build on this processor: nothing to compare\n");
    return 0;
#endif
}

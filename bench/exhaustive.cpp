// `make exhaustive`: the processor against the machine. Pages 1 and 2 over every pair (A, B) of
// 16-bit values: the results and flags of page 1's add, sub and mul, its quotient and remainder
// (for B other than 0, where the processor would stop at div), and page 2's cmp and result.
// Page 4's results over a wide sweep of bases with exponents 1 to 64. Each pair goes through
// the machine's instruction kinds directly (machine_alu.h), which is what makes 2^32 pairs
// take minutes; that path is itself checked against whole runs of the listings on a sample.
// Exits with 1 when anything differs.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "machine/machine.h"
#include "machine/machine_alu.h"
#include "nativeflags.h"
#include "pages/listings.h"
#include "pages/registers.h"

namespace
{

using tavelin::Integer;
using tavelin::Word;

struct Tally {
    std::uint64_t compared = 0;
    std::uint64_t differing = 0;
};

std::mutex printing;
int printed = 0;

// The first few differences are shown; the rest are only counted.
void noteDifference(Tally &tally, const char *what, long long first, long long second)
{
    ++tally.differing;
    const std::lock_guard lock(printing);
    if (printed++ < 10)
        std::printf("  %s differs at (%lld, %lld)\n", what, first, second);
}

#if TAVELIN_HAVE_NATIVE

namespace alu = tavelin::machine::alu;
namespace machine = tavelin::machine;
using tavelin::listings::Op;
using tavelin::listings::Reg;
using tavelin::listings::Var;

// What the machine says of one pair of page 1: the flags after add, sub and mul (all unknown
// before), DX after mul, and what is stored.
struct PageOne {
    alu::FlagBits add, sub, mul;
    std::uint32_t dx = 0;
    std::uint32_t x1 = 0, x2 = 0, x3 = 0, x4 = 0, x5 = 0; // x4 and x5 for B other than 0
    bool operator==(const PageOne &) const = default;
};

struct PageTwo {
    alu::FlagBits cmp;
    std::uint32_t x1 = 0;
    bool operator==(const PageTwo &) const = default;
};

PageOne pageOneByKinds(Word A, Word B)
{
    PageOne p;
    const alu::Result add = alu::arithmetic(Op::Add, 16, A, B, false);
    const alu::Result sub = alu::arithmetic(Op::Sub, 16, A, B, false);
    const alu::Product mul = alu::multiply(Op::Mul, 16, A, B);
    p.add = add.flags.after({});
    p.sub = sub.flags.after({});
    p.mul = mul.flags.after({});
    p.dx = mul.high;
    p.x1 = add.value;
    p.x2 = sub.value;
    p.x3 = mul.low;
    if (B != 0) {
        const auto div = alu::divide(Op::Div, 16, A, mul.high, B);
        p.x4 = div ? div->low : 0x10000;
        p.x5 = div ? div->high : 0x10000;
    }
    return p;
}

PageTwo pageTwoByKinds(Word A, Word B)
{
    const alu::FlagBits cmp = alu::arithmetic(Op::Cmp, 16, A, B, false).flags.after({});
    return {cmp, alu::condition(Op::Jg, cmp).value_or(false) ? 1u : 2u};
}

alu::FlagBits flagsOf(const machine::State &state)
{
    alu::FlagBits bits;
    for (std::size_t f = 0; f < machine::flagCount; ++f) {
        if (state.flags[f]) {
            bits.known |= static_cast<std::uint8_t>(1u << f);
            bits.value |= static_cast<std::uint8_t>(*state.flags[f] << f);
        }
    }
    return bits;
}

// The same from whole runs of the listings, one instruction at a time.
PageOne pageOneByStepping(Word A, Word B)
{
    const machine::Program program = tavelin::listings::arithmeticProgram(A, B);
    PageOne p;
    p.add = flagsOf(program.at(3));
    p.sub = flagsOf(program.at(6));
    const machine::State afterMul = program.at(9);
    p.mul = flagsOf(afterMul);
    p.dx = afterMul.get(Reg::DX).value_or(0x10000);
    const machine::State end = program.end();
    const auto x = [&end](Var v) { return end.variable(v).value_or(0x10000); };
    p.x1 = x(tavelin::listings::var::x1);
    p.x2 = x(tavelin::listings::var::x2);
    p.x3 = x(tavelin::listings::var::x3);
    p.x4 = B != 0 ? x(tavelin::listings::var::x4) : 0;
    p.x5 = B != 0 ? x(tavelin::listings::var::x5) : 0;
    return p;
}

PageTwo pageTwoByStepping(Word A, Word B)
{
    const machine::Program program = tavelin::listings::comparisonProgram(A, B);
    return {flagsOf(program.at(2)), program.end().variable(tavelin::listings::var::x1).value_or(0)};
}

// The machine's flags against the processor's, where the processor defines them; the others
// (SF and ZF after mul) must be unknown on the machine.
bool sameFlags(alu::FlagBits machine, const nativeflags::Outcome &native, bool allFour)
{
    const std::uint8_t defined = allFour ? alu::allFlags : alu::cf | alu::of;
    const std::uint8_t value = (native.cf ? alu::cf : 0) | (native.zf ? alu::zf : 0) |
                               (native.sf ? alu::sf : 0) | (native.of ? alu::of : 0);
    return machine.known == defined && machine.value == (value & defined);
}

bool pageOneAgrees(Word A, Word B)
{
    const PageOne p = pageOneByKinds(A, B);
    const auto add = nativeflags::add16(A, B), sub = nativeflags::sub16(A, B);
    const auto mul = nativeflags::mul16(A, B);
    if (p.x1 != add.result || !sameFlags(p.add, add, true) || p.x2 != sub.result ||
        !sameFlags(p.sub, sub, true) || p.x3 != mul.result || p.dx != mul.upper ||
        !sameFlags(p.mul, mul, false))
        return false;
    if (B == 0) // the processor stops at div
        return true;
    const tavelin::ArithmeticRegisters native = tavelin::native::arithmetic(A, B);
    return p.x1 == native.x1 && p.x2 == native.x2 && p.x3 == native.x3 && p.x4 == native.x4 &&
           p.x5 == native.x5;
}

bool pageTwoAgrees(Word A, Word B)
{
    const PageTwo p = pageTwoByKinds(A, B);
    return sameFlags(p.cmp, nativeflags::cmp16(A, B), true) &&
           p.x1 == tavelin::native::comparison(A, B);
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

// Page 4 pass by pass through the machine's mul, against the processor's loop: EAX after
// expon passes of `mul basis`.
void pageFour(const std::vector<Integer> &bases, std::size_t first, std::size_t stride,
              Tally &power)
{
    for (std::size_t i = first; i < bases.size(); i += stride) {
        const auto basis = static_cast<std::uint32_t>(bases[i]);
        std::uint32_t eax = 1;
        for (Integer expon = 1; expon <= 64; ++expon) {
            eax = alu::multiply(Op::Mul, 32, eax, basis).low;
            ++power.compared;
            if (eax != static_cast<std::uint32_t>(tavelin::native::power(bases[i], expon)))
                noteDifference(power, "page 4", bases[i], expon);
        }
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

// The per-pair path against whole runs of the listings: the edges, and seeded random pairs
// and bases.
Tally samplesAgree(const std::vector<Integer> &bases)
{
    Tally tally;
    std::vector<std::pair<Word, Word>> pairs;
    const Word edges[] = {0, 1, 2, 255, 256, 300, 32767, 32768, 40000, 65534, 65535};
    for (const Word a : edges)
        for (const Word b : edges)
            pairs.emplace_back(a, b);
    std::mt19937 random(19);
    for (int n = 0; n < 200'000; ++n)
        pairs.emplace_back(static_cast<Word>(random()), static_cast<Word>(random()));
    for (const auto &[A, B] : pairs) {
        tally.compared += 2;
        if (!(pageOneByKinds(A, B) == pageOneByStepping(A, B)))
            noteDifference(tally, "page 1 kinds against stepping", A, B);
        if (!(pageTwoByKinds(A, B) == pageTwoByStepping(A, B)))
            noteDifference(tally, "page 2 kinds against stepping", A, B);
    }
    for (std::size_t i = 0; i < bases.size(); i += 997) {
        std::uint32_t eax = 1;
        for (Integer expon = 1; expon <= 64; expon += 1) {
            eax = alu::multiply(Op::Mul, 32, eax, static_cast<std::uint32_t>(bases[i])).low;
            if (expon % 9 != 1)
                continue;
            ++tally.compared;
            if (eax != static_cast<std::uint32_t>(tavelin::model::power(bases[i], expon)))
                noteDifference(tally, "page 4 kinds against stepping", bases[i], expon);
        }
    }
    return tally;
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

unsigned long long count(std::uint64_t n)
{
    return static_cast<unsigned long long>(n);
}

#endif

} // namespace

int main()
{
#if TAVELIN_HAVE_NATIVE
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::printf("Native against model, on %u threads\n", threads);
    const auto start = std::chrono::steady_clock::now();
    const std::vector<Integer> bases = sweepOfBases();

    const Tally samples = samplesAgree(bases);
    std::printf("per-pair path against whole runs: %llu samples, %llu differing (%.1f s)\n",
                count(samples.compared), count(samples.differing), secondsSince(start));

    const auto pairStart = std::chrono::steady_clock::now();
    const std::vector<Tally> pairs =
        onAllCores(threads, 2, [](unsigned t, unsigned n, std::vector<Tally> &tally) {
            pagesOneAndTwo(0x10000 * t / n, 0x10000 * (t + 1) / n, tally[0], tally[1]);
        });
    const double pairSeconds = secondsSince(pairStart);
    std::printf("page 1: %llu pairs (A, B) compared (add, sub, mul flags; results for B > 0), "
                "%llu differing\n",
                count(pairs[0].compared), count(pairs[0].differing));
    std::printf("page 2: %llu pairs (A, B) compared (cmp flags, result), %llu differing (%.1f s "
                "for pages 1 and 2)\n",
                count(pairs[1].compared), count(pairs[1].differing), pairSeconds);

    const auto powerStart = std::chrono::steady_clock::now();
    const std::vector<Tally> powers =
        onAllCores(threads, 1, [&bases](unsigned t, unsigned n, std::vector<Tally> &tally) {
            pageFour(bases, t, n, tally[0]);
        });
    std::printf("page 4: %llu pairs (basis, expon) compared, %zu bases x expon 1..64, %llu "
                "differing (%.1f s)\n",
                count(powers[0].compared), bases.size(), count(powers[0].differing),
                secondsSince(powerStart));

    const std::uint64_t differing =
        samples.differing + pairs[0].differing + pairs[1].differing + powers[0].differing;
    std::printf("%s after %.1f s\n", differing == 0 ? "No pair differs" : "DIFFERENCES FOUND",
                secondsSince(start));
    return differing == 0 ? 0 : 1;
#else
    std::printf("No native register-level build on this processor: nothing to compare\n");
    return 0;
#endif
}

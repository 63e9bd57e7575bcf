// `make exhaustive`: the native register-level columns against their C++ model, pages 1 and 2
// over every pair (A, B) of 16-bit values, page 4 over a wide sweep of bases with exponents 1 to
// 64. Exits with 1 when any pair differs.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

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

void pagesOneAndTwo(std::uint32_t firstA, std::uint32_t endA, Tally &arithmetic, Tally &comparison)
{
    namespace native = demos::native;
    namespace model = demos::model;
    for (std::uint32_t a = firstA; a < endA; ++a) {
        const auto A = static_cast<Word>(a);
        for (std::uint32_t b = 0; b <= 0xFFFF; ++b) {
            const auto B = static_cast<Word>(b);
            ++comparison.compared;
            if (native::comparison(A, B) != model::comparison(A, B))
                noteDifference(comparison, "page 2", A, B);
            if (B == 0) // page 1 stops at the division by zero before its register column
                continue;
            ++arithmetic.compared;
            if (native::arithmetic(A, B) != model::arithmetic(A, B))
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
    std::printf("page 1: %llu pairs (A, B) compared (B = 0 left out), %llu differing\n",
                static_cast<unsigned long long>(pairs[0].compared),
                static_cast<unsigned long long>(pairs[0].differing));
    std::printf("page 2: %llu pairs (A, B) compared, %llu differing (%.1f s for pages 1 and 2)\n",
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

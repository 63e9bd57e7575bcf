// The native x86 sequences against the C++ model: seeded random inputs and the edges.
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "pages/registers.h"

#if TAVELIN_HAVE_NATIVE

namespace tavelin
{
namespace
{

// Each test feeds the same inputs to a native:: routine and its model:: counterpart and stops at
// the first difference, printing the inputs. Fixed seeds make a failing random input come up again
// on the next run. The edge words include the neighbours of the byte border at 256 and of the sign
// bit at 32768, and both ends of the range.
constexpr Word edgeWords[] = {0,     1,     2,     255,   256,   257,  300,
                              32767, 32768, 32769, 40000, 65534, 65535};

TEST(NativeAgainstModel, ArithmeticOnEdgesAndAMillionSeededPairs)
{
    for (Word a : edgeWords) {
        for (Word b : edgeWords) {
            // An x86 division by 0 raises a processor exception, which would end the whole run
            // instead of failing one check.
            if (b != 0) { // the page never divides by 0
                ASSERT_EQ(native::arithmetic(a, b), model::arithmetic(a, b)) << a << ", " << b;
            }
        }
    }
    std::mt19937 random(20261216);
    // The divisor starts at 1, which keeps 0 out of the random pairs too.
    std::uniform_int_distribution<int> dividend(0, 65535), divisor(1, 65535);
    for (int n = 0; n < 1'000'000; ++n) {
        const auto a = static_cast<Word>(dividend(random));
        const auto b = static_cast<Word>(divisor(random));
        ASSERT_EQ(native::arithmetic(a, b), model::arithmetic(a, b)) << a << ", " << b;
    }
}

TEST(NativeAgainstModel, ComparisonOnEdgesAndAMillionSeededPairs)
{
    // Equal words are among these pairs, and so are pairs whose order flips with the sign: 40000
    // is above 2 unsigned, but reads as −25536 signed.
    for (Word a : edgeWords)
        for (Word b : edgeWords)
            ASSERT_EQ(native::comparison(a, b), model::comparison(a, b)) << a << ", " << b;
    std::mt19937 random(1612);
    std::uniform_int_distribution<int> word(0, 65535);
    for (int n = 0; n < 1'000'000; ++n) {
        const auto a = static_cast<Word>(word(random));
        const auto b = static_cast<Word>(word(random));
        ASSERT_EQ(native::comparison(a, b), model::comparison(a, b)) << a << ", " << b;
    }
}

TEST(NativeAgainstModel, PowerOnSeededBasesAndExponents)
{
    std::mt19937 random(4);
    std::uniform_int_distribution<Integer> basis(-2147483647 - 1, 2147483647);
    std::uniform_int_distribution<Integer> expon(1, 200);
    // The lowest value is written as a difference because 2147483648 does not fit a 32-bit int; a
    // wider literal would give the braced list mixed types, which the loop cannot deduce.
    for (Integer b : {-3, -2, -1, 0, 1, 2, 3, 2147483647, -2147483647 - 1})
        for (Integer e = 1; e <= 70; ++e)
            ASSERT_EQ(native::power(b, e), model::power(b, e)) << b << "^" << e;
    for (int n = 0; n < 100'000; ++n) {
        const Integer b = basis(random), e = expon(random);
        ASSERT_EQ(native::power(b, e), model::power(b, e)) << b << "^" << e;
    }
}

TEST(NativeAgainstModel, DoubleLoopLeavesTheSameMemory)
{
    // Two guard elements past the largest reach catch a store too far.
    constexpr std::size_t size = 50000 + 2;
    // Static, as two arrays of 50002 words each would weigh on the stack.
    static std::array<Word, size> byNative, byModel;
    for (Integer A : {2, 3, 4, 5, 17, 64, 1000, 50000}) {
        // Refilled for every A, or stores from a smaller A could hide a missing one.
        byNative.fill(0xFFFF);
        byModel.fill(0xFFFF);
        native::doubleLoop(byNative.data(), A);
        model::doubleLoop(byModel.data(), A);
        ASSERT_EQ(byNative, byModel) << A;
        // Equal arrays alone would pass if both routines wrote one element too far.
        EXPECT_EQ(byNative[A], 0xFFFF) << A;
    }
}

} // namespace
} // namespace tavelin

#endif

// The register-level columns: one function per listing, carrying out its instructions in the
// listing's order. Two builds of each: native x86 instructions where the compiler targets x86,
// and the model everywhere, which runs the listing's table on the machine (machine.h). The
// pages use `registers::`, which is the native build unless the model is forced.
#pragma once

#include <functional>

#include "machine/integers.h"

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define TAVELIN_HAVE_NATIVE 1
#else
#define TAVELIN_HAVE_NATIVE 0
#endif

namespace tavelin
{

struct ArithmeticRegisters {
    Word x1, x2, x3, x4, x5;
    bool operator==(const ArithmeticRegisters &) const = default;
};

// The model: the listing tables run to their end on the machine; page 3's timed loop, which
// differs from the listing shown, in plain C++.
namespace model
{

// The register-level double loop's stores, in order: store(element, value) stands for the 32-bit
// store of value at EDI, which points at that element; afterPass(ebx) after the pass that EBX
// counts. Needs 2 <= A; see doubleLoop.
template <typename Store, typename AfterPass>
void doubleLoopStores(Integer A, Store store, AfterPass afterPass)
{
    std::uint32_t ebx = 1;
    do {
        std::uint32_t edi = 0;
        std::uint32_t ecx = 1;
        do {
            store(edi, ecx);
            edi += 1; // add edi, 2: one 16-bit element on
            ++ecx;
        } while (ecx != static_cast<std::uint32_t>(A));
        afterPass(ebx);
        ++ebx;
    } while (ebx != static_cast<std::uint32_t>(A));
}

template <typename Store> void doubleLoopStores(Integer A, Store store)
{
    doubleLoopStores(A, store, [](std::uint32_t) {});
}

ArithmeticRegisters arithmetic(Word A, Word B); // B must not be 0
Word comparison(Word A, Word B);                // 1 when A > B as signed 16-bit values, else 2
void doubleLoop(Word *x, Integer A);            // 2 <= A <= 50000: (A - 1)^2 stores into x
Integer power(Integer basis, Integer expon);    // any expon: the body runs expon mod 2^32 times
// The same stores, with afterPass(ebx) after each of the A - 1 passes.
void doubleLoop(Word *x, Integer A, const std::function<void(std::uint32_t)> &afterPass);
} // namespace model

#if TAVELIN_HAVE_NATIVE
// The same sequences as x86 instructions, with the same preconditions.
namespace native
{
ArithmeticRegisters arithmetic(Word A, Word B);
Word comparison(Word A, Word B);
void doubleLoop(Word *x, Integer A);
Integer power(Integer basis, Integer expon); // expon >= 1
} // namespace native
#endif

#if TAVELIN_HAVE_NATIVE && !defined(TAVELIN_FORCE_MODEL)
namespace registers = native;
#else
namespace registers = model;
#endif

// The value EAX ends with after page 4's `mul` / `loop` sequence, for any exponent. `loop` tests
// ECX only after decrementing it, so an exponent of 0 or below runs the body expon mod 2^32
// times (2^32 for 0): only the model's closed form finishes those promptly.
inline Integer registerLevelPower(Integer basis, Integer expon)
{
    return expon >= 1 ? registers::power(basis, expon) : model::power(basis, expon);
}

} // namespace tavelin

// The reference loop in assembly, so that no compiler can vectorise, merge or drop its stores.
#include "reference_loop.h"

#include <cstdint>

#include "pages/doubleloop.h"

namespace bench
{

void referenceLoop(tavelin::Integer A)
{
    if (A < 1)
        return;
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
    tavelin::Word *element;
    std::uint32_t step;
    // Early-clobber on every output: `pass` starts equal to A, and were they given the same
    // register, each pass would be one step shorter than the last.
    auto pass = static_cast<std::uint32_t>(A);
    asm volatile("1:\n\t"
                 "lea 2(%[x]), %[element]\n\t"
                 "mov %[A], %[step]\n"
                 "2:\n\t"
                 "movw %w[step], (%[element])\n\t"
                 "add $2, %[element]\n\t"
                 "dec %[step]\n\t"
                 "jnz 2b\n\t"
                 "dec %[pass]\n\t"
                 "jnz 1b"
                 : [element] "=&r"(element), [step] "=&r"(step), [pass] "+&r"(pass)
                 : [x] "r"(tavelin::x.data()), [A] "r"(A)
                 : "cc", "memory");
#else
    volatile tavelin::Word *const elements = tavelin::x.data();
    for (tavelin::Integer pass = 0; pass < A; ++pass)
        for (tavelin::Integer i = 1; i <= A; ++i)
            elements[i] = static_cast<tavelin::Word>(i);
#endif
}

} // namespace bench

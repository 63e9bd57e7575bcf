// The register-level sequences as x86 instructions, in the order of the listings on the pages.
// Built only where the compiler targets x86 or x86-64.
#include "pages/registers.h"

#if TAVELIN_HAVE_NATIVE

#if defined(__x86_64__)
// In 64-bit mode `loop` counts with RCX; the address-size prefix makes it count with ECX,
// as the 32-bit listing does.
#define TAVELIN_LOOP_ECX "addr32 loop"
#else
// In 32-bit mode the address size is already 32 bits, so plain loop counts with ECX.
#define TAVELIN_LOOP_ECX "loop"
#endif

namespace tavelin::native
{

// B must not be 0, since div would fault. DX still holds the high half of the product at div: 300
// and 300 give x3 = 24464 with DX = 1, then 65836 div 300 = 219, rest 136.
ArithmeticRegisters arithmetic(Word A, Word B)
{
    ArithmeticRegisters r{};
    asm("movw %[A], %%ax\n\t"
        "movw %[B], %%cx\n\t"
        "addw %%cx, %%ax\n\t"
        "movw %%ax, %[x1]\n\t"
        "movw %[A], %%ax\n\t"
        "subw %%cx, %%ax\n\t"
        "movw %%ax, %[x2]\n\t"
        "movw %[A], %%ax\n\t"
        "mulw %%cx\n\t"
        "movw %%ax, %[x3]\n\t"
        "movw %[A], %%ax\n\t"
        "divw %%cx\n\t"
        "movw %%ax, %[x4]\n\t"
        "movw %%dx, %[x5]"
        : [x1] "=m"(r.x1), [x2] "=m"(r.x2), [x3] "=m"(r.x3), [x4] "=m"(r.x4), [x5] "=m"(r.x5)
        : [A] "m"(A), [B] "m"(B)
        : "eax", "ecx", "edx", "cc");
    return r;
}

// jg reads both numbers with a sign: A = 40000 counts as -25536, so against B = 5 the result is 2.
// Equal numbers also give 2.
Word comparison(Word A, Word B)
{
    Word x1 = 0;
    // Numeric labels stay local, so a copy of this block made by inlining does not define a symbol
    // twice.
    asm("movw %[A], %%ax\n\t"
        "cmpw %[B], %%ax\n\t"
        "jg 1f\n\t"
        "movw $2, %%ax\n\t"
        "movw %%ax, %[x1]\n\t"
        "jmp 2f\n"
        "1:\n\t"
        "movw $1, %%ax\n\t"
        "movw %%ax, %[x1]\n"
        "2:"
        : [x1] "=m"(x1)
        : [A] "m"(A), [B] "m"(B)
        : "eax", "cc");
    return x1;
}

// Both loops test at the end and only for equality, so A must be at least 2. Each store writes 32
// bits but advances 16, so A = 4 leaves 1, 2, 3, 0 and x needs room for A elements.
void doubleLoop(Word *x, Integer A)
{
    Word *edi;
    std::uint32_t ebx, ecx;
    // The three outputs are early-clobber because they are written while x and A are still needed.
    // The "memory" clobber announces the stores through the pointer.
    asm volatile("mov %[x], %[edi]\n\t"
                 "mov $1, %[ebx]\n"
                 "1:\n\t"
                 "mov $1, %[ecx]\n"
                 "2:\n\t"
                 "movl %[ecx], (%[edi])\n\t"
                 "add $2, %[edi]\n\t"
                 "inc %[ecx]\n\t"
                 "cmp %[A], %[ecx]\n\t"
                 "jne 2b\n\t"
                 "mov %[x], %[edi]\n\t"
                 "inc %[ebx]\n\t"
                 "cmp %[A], %[ebx]\n\t"
                 "jne 1b"
                 : [edi] "=&D"(edi), [ebx] "=&b"(ebx), [ecx] "=&c"(ecx)
                 : [x] "r"(x), [A] "r"(A)
                 : "cc", "memory");
}

// mul keeps the low 32 bits in EAX; the high half in EDX is dropped. loop decrements before it
// tests, so expon = 0 means 2^32 passes and a negative expon counts as its unsigned pattern.
Integer power(Integer basis, Integer expon)
{
    Integer erg = 1;
    asm("movl $1, %%eax\n\t"
        "movl %[expon], %%ecx\n"
        "1:\n\t"
        "mull %[basis]\n\t" TAVELIN_LOOP_ECX " 1b\n\t"
        "movl %%eax, %[erg]"
        : [erg] "=m"(erg)
        : [basis] "rm"(basis), [expon] "rm"(expon)
        : "eax", "ecx", "edx", "cc");
    return erg;
}

} // namespace tavelin::native

#endif

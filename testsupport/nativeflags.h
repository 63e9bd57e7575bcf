// The processor's own flags after single instructions of the listings, read with lahf and seto,
// so that the machine's flags can be compared with the real ones. Tests and `make exhaustive`
// only; x86 and x86-64 with GCC or Clang.
#pragma once

#include <cstdint>

#include "registers.h"

#if TAVELIN_HAVE_NATIVE

namespace nativeflags
{

// A result and the four flags, each flag known.
struct Outcome {
    std::uint32_t result;
    std::uint32_t upper; // mul: the upper half (DX or EDX)
    bool cf, zf, sf, of;
    bool operator==(const Outcome &) const = default;
};

// AH after lahf holds SF (bit 7), ZF (bit 6) and CF (bit 0).
inline Outcome fromFlags(std::uint32_t result, std::uint32_t upper, std::uint8_t ah,
                         std::uint8_t overflow)
{
    return {result, upper, (ah & 0x01) != 0, (ah & 0x40) != 0, (ah & 0x80) != 0, overflow != 0};
}

// One two-operand instruction on `a` and `b` of the given width, then its flags.
#define TAVELIN_FLAGS(width, mnemonic)                                                             \
    width r = a;                                                                                   \
    std::uint8_t ah = 0, overflow = 0;                                                             \
    asm(mnemonic " %[b], %[r]\n\t"                                                                 \
                 "lahf\n\t"                                                                        \
                 "seto %[of]\n\t"                                                                  \
                 "movb %%ah, %[ah]"                                                                \
        : [r] "+r"(r), [ah] "=Q"(ah), [of] "=q"(overflow)                                          \
        : [b] "r"(b)                                                                               \
        : "eax", "cc");                                                                            \
    return fromFlags(r, 0, ah, overflow)

inline Outcome add16(std::uint16_t a, std::uint16_t b)
{
    TAVELIN_FLAGS(std::uint16_t, "addw");
}
inline Outcome sub16(std::uint16_t a, std::uint16_t b)
{
    TAVELIN_FLAGS(std::uint16_t, "subw");
}
// cmp leaves its operand as it is: `result` is a again.
inline Outcome cmp16(std::uint16_t a, std::uint16_t b)
{
    TAVELIN_FLAGS(std::uint16_t, "cmpw");
}
inline Outcome add32(std::uint32_t a, std::uint32_t b)
{
    TAVELIN_FLAGS(std::uint32_t, "addl");
}
inline Outcome cmp32(std::uint32_t a, std::uint32_t b)
{
    TAVELIN_FLAGS(std::uint32_t, "cmpl");
}

#undef TAVELIN_FLAGS

// inc with CF set before, to show that inc keeps it.
inline Outcome inc32(std::uint32_t a, bool carryBefore)
{
    std::uint32_t r = a;
    std::uint8_t ah = 0, overflow = 0;
    asm("bt $0, %[carry]\n\t"
        "incl %[r]\n\t"
        "lahf\n\t"
        "seto %[of]\n\t"
        "movb %%ah, %[ah]"
        : [r] "+r"(r), [ah] "=Q"(ah), [of] "=q"(overflow)
        : [carry] "r"(std::uint32_t{carryBefore})
        : "eax", "cc");
    return fromFlags(r, 0, ah, overflow);
}

// mul: DX:AX := AX * b, or EDX:EAX := EAX * b. Only CF and OF are defined afterwards, so only
// they are read; zf and sf stay false. The operands sit in AX and DX themselves, which leaves
// 32-bit x86 enough registers for the rest.
template <typename Unsigned> Outcome mul(Unsigned a, Unsigned b)
{
    Unsigned low = a, high = 0;
    std::uint8_t carry = 0, overflow = 0;
    asm("mul %[b]\n\t"
        "setc %[cf]\n\t"
        "seto %[of]"
        : "+a"(low), "=d"(high), [cf] "=q"(carry), [of] "=q"(overflow)
        : [b] "r"(b)
        : "cc");
    return {low, high, carry != 0, false, false, overflow != 0};
}

inline Outcome mul16(std::uint16_t a, std::uint16_t b)
{
    return mul(a, b);
}

inline Outcome mul32(std::uint32_t a, std::uint32_t b)
{
    return mul(a, b);
}

} // namespace nativeflags

#endif

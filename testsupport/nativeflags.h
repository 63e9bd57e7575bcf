// The processor's own flags after single instructions of the listings, read with lahf and seto,
// so that the machine's flags can be compared with the real ones. Tests and `make exhaustive`
// only; x86 and x86-64 with GCC or Clang.
#pragma once

#include <cstdint>

#include "pages/listings.h"
#include "pages/registers.h"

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

// The instructions of a learner's own version, on operands of 8, 16 or 32 bits (T), with the
// flags set to `before` first (CF, ZF, SF and OF in bits 0 to 3, as the machine numbers them):
// OF by adding 0x7F to 0 or 1 in AL, the others by sahf from AH, which leaves OF alone. Outputs
// go to memory where they can, which leaves 32-bit x86 registers enough.
inline std::uint16_t flagsIn(std::uint8_t before)
{
    const unsigned ah =
        (before & 1 ? 0x01u : 0u) | (before & 2 ? 0x40u : 0u) | (before & 4 ? 0x80u : 0u);
    return static_cast<std::uint16_t>(ah << 8 | (before & 8 ? 1u : 0u));
}

#define TAVELIN_SET_FLAGS "movw %[in], %%ax\n\taddb $0x7F, %%al\n\tsahf\n\t"
#define TAVELIN_GET_FLAGS "\n\tlahf\n\tseto %[of]\n\tmovb %%ah, %[ah]"
#define TAVELIN_SUFFIXED(body, name)                                                               \
    if constexpr (sizeof(T) == 1) {                                                                \
        body(name "b");                                                                            \
    } else if constexpr (sizeof(T) == 2) {                                                         \
        body(name "w");                                                                            \
    } else {                                                                                       \
        body(name "l");                                                                            \
    }

// `op b, r`: the target r, in AT&T's order.
#define TAVELIN_BINARY(mnemonic)                                                                   \
    asm(TAVELIN_SET_FLAGS mnemonic " %[b], %[r]" TAVELIN_GET_FLAGS                                 \
        : [r] "+q"(r), [ah] "=m"(ah), [of] "=m"(overflow)                                          \
        : [b] "q"(b), [in] "r"(flagsIn(before))                                                    \
        : "eax", "cc")

template <typename T> Outcome binary(tavelin::listings::Op op, T a, T b, std::uint8_t before)
{
    using tavelin::listings::Op;
    T r = a;
    std::uint8_t ah = 0, overflow = 0;
    switch (op) {
    case Op::Add:
        TAVELIN_SUFFIXED(TAVELIN_BINARY, "add")
        break;
    case Op::Adc:
        TAVELIN_SUFFIXED(TAVELIN_BINARY, "adc")
        break;
    case Op::Sub:
        TAVELIN_SUFFIXED(TAVELIN_BINARY, "sub")
        break;
    case Op::Sbb:
        TAVELIN_SUFFIXED(TAVELIN_BINARY, "sbb")
        break;
    case Op::Cmp:
        TAVELIN_SUFFIXED(TAVELIN_BINARY, "cmp")
        break;
    case Op::Test:
        TAVELIN_SUFFIXED(TAVELIN_BINARY, "test")
        break;
    case Op::And:
        TAVELIN_SUFFIXED(TAVELIN_BINARY, "and")
        break;
    case Op::Or:
        TAVELIN_SUFFIXED(TAVELIN_BINARY, "or")
        break;
    case Op::Xor:
        TAVELIN_SUFFIXED(TAVELIN_BINARY, "xor")
        break;
    case Op::Imul: // two operands: 16 or 32 bits
        if constexpr (sizeof(T) == 2) {
            TAVELIN_BINARY("imulw");
        } else if constexpr (sizeof(T) == 4) {
            TAVELIN_BINARY("imull");
        }
        break;
    default:
        break;
    }
    return fromFlags(r, 0, ah, overflow);
}

#define TAVELIN_UNARY(mnemonic)                                                                    \
    asm(TAVELIN_SET_FLAGS mnemonic " %[r]" TAVELIN_GET_FLAGS                                       \
        : [r] "+q"(r), [ah] "=m"(ah), [of] "=m"(overflow)                                          \
        : [in] "r"(flagsIn(before))                                                                \
        : "eax", "cc")

// inc dec neg not.
template <typename T> Outcome unary(tavelin::listings::Op op, T a, std::uint8_t before)
{
    using tavelin::listings::Op;
    T r = a;
    std::uint8_t ah = 0, overflow = 0;
    switch (op) {
    case Op::Inc:
        TAVELIN_SUFFIXED(TAVELIN_UNARY, "inc")
        break;
    case Op::Dec:
        TAVELIN_SUFFIXED(TAVELIN_UNARY, "dec")
        break;
    case Op::Neg:
        TAVELIN_SUFFIXED(TAVELIN_UNARY, "neg")
        break;
    case Op::Not:
        TAVELIN_SUFFIXED(TAVELIN_UNARY, "not")
        break;
    default:
        break;
    }
    return fromFlags(r, 0, ah, overflow);
}

#define TAVELIN_SHIFT(mnemonic)                                                                    \
    asm(TAVELIN_SET_FLAGS mnemonic " %%cl, %[r]" TAVELIN_GET_FLAGS                                 \
        : [r] "+q"(r), [ah] "=m"(ah), [of] "=m"(overflow)                                          \
        : "c"(count), [in] "r"(flagsIn(before))                                                    \
        : "eax", "cc")

// shl shr sar by CL.
template <typename T>
Outcome shift(tavelin::listings::Op op, T a, std::uint8_t count, std::uint8_t before)
{
    using tavelin::listings::Op;
    T r = a;
    std::uint8_t ah = 0, overflow = 0;
    switch (op) {
    case Op::Shl:
        TAVELIN_SUFFIXED(TAVELIN_SHIFT, "shl")
        break;
    case Op::Shr:
        TAVELIN_SUFFIXED(TAVELIN_SHIFT, "shr")
        break;
    case Op::Sar:
        TAVELIN_SUFFIXED(TAVELIN_SHIFT, "sar")
        break;
    default:
        break;
    }
    return fromFlags(r, 0, ah, overflow);
}

// mul and imul with one operand: AX := AL * b, or DX:AX := AX * b, or EDX:EAX := EAX * b. Only
// CF and OF are defined afterwards.
template <typename T> Outcome multiply(tavelin::listings::Op op, T a, T b)
{
    std::uint8_t carry = 0, overflow = 0;
    const bool mul = op == tavelin::listings::Op::Mul;
    if constexpr (sizeof(T) == 1) {
        std::uint16_t ax = a;
        if (mul)
            asm("mulb %[b]\n\tsetc %[cf]\n\tseto %[of]"
                : "+a"(ax), [cf] "=m"(carry), [of] "=m"(overflow)
                : [b] "q"(b)
                : "cc");
        else
            asm("imulb %[b]\n\tsetc %[cf]\n\tseto %[of]"
                : "+a"(ax), [cf] "=m"(carry), [of] "=m"(overflow)
                : [b] "q"(b)
                : "cc");
        return {static_cast<std::uint32_t>(ax & 0xFF),
                static_cast<std::uint32_t>(ax >> 8),
                carry != 0,
                false,
                false,
                overflow != 0};
    } else {
        T low = a, high = 0;
        if (mul)
            asm("mul %[b]\n\tsetc %[cf]\n\tseto %[of]"
                : "+a"(low), "=d"(high), [cf] "=m"(carry), [of] "=m"(overflow)
                : [b] "r"(b)
                : "cc");
        else
            asm("imul %[b]\n\tsetc %[cf]\n\tseto %[of]"
                : "+a"(low), "=d"(high), [cf] "=m"(carry), [of] "=m"(overflow)
                : [b] "r"(b)
                : "cc");
        return {low, high, carry != 0, false, false, overflow != 0};
    }
}

// div and idiv of high:low by b, for operands the processor accepts: the quotient in `result`,
// the remainder in `upper`; every flag is undefined afterwards, so none is read.
template <typename T> Outcome divide(tavelin::listings::Op op, T low, T high, T b)
{
    const bool div = op == tavelin::listings::Op::Div;
    if constexpr (sizeof(T) == 1) {
        std::uint16_t ax = static_cast<std::uint16_t>(high << 8 | low);
        if (div)
            asm("divb %[b]" : "+a"(ax) : [b] "q"(b) : "cc");
        else
            asm("idivb %[b]" : "+a"(ax) : [b] "q"(b) : "cc");
        return {static_cast<std::uint32_t>(ax & 0xFF),
                static_cast<std::uint32_t>(ax >> 8),
                false,
                false,
                false,
                false};
    } else {
        if (div)
            asm("div %[b]" : "+a"(low), "+d"(high) : [b] "r"(b) : "cc");
        else
            asm("idiv %[b]" : "+a"(low), "+d"(high) : [b] "r"(b) : "cc");
        return {low, high, false, false, false, false};
    }
}

// cwd and cdq: DX or EDX from the sign of AX or EAX.
inline std::uint16_t cwd(std::uint16_t ax)
{
    std::uint16_t dx = 0;
    asm("cwtd" : "+a"(ax), "=d"(dx));
    return dx;
}

inline std::uint32_t cdq(std::uint32_t eax)
{
    std::uint32_t edx = 0;
    asm("cltd" : "+a"(eax), "=d"(edx));
    return edx;
}

// movzx and movsx from 8 or 16 bits (From) to 16 or 32 (To).
template <typename To, typename From> To extend(tavelin::listings::Op op, From b)
{
    To r = 0;
    const bool zero = op == tavelin::listings::Op::Movzx;
#define TAVELIN_EXTEND(mnemonic) asm(mnemonic " %[b], %[r]" : [r] "=r"(r) : [b] "q"(b))
    if constexpr (sizeof(From) == 1 && sizeof(To) == 2) {
        if (zero)
            TAVELIN_EXTEND("movzbw");
        else
            TAVELIN_EXTEND("movsbw");
    } else if constexpr (sizeof(From) == 1) {
        if (zero)
            TAVELIN_EXTEND("movzbl");
        else
            TAVELIN_EXTEND("movsbl");
    } else {
        if (zero)
            TAVELIN_EXTEND("movzwl");
        else
            TAVELIN_EXTEND("movswl");
    }
#undef TAVELIN_EXTEND
    return r;
}

#define TAVELIN_CONDITION(mnemonic)                                                                \
    asm(TAVELIN_SET_FLAGS mnemonic " %[r]"                                                         \
        : [r] "=m"(r)                                                                              \
        : [in] "r"(flagsIn(before))                                                                \
        : "eax", "c"                                                                               \
                 "c")

// Whether a conditional jump jumps on the flags `before`: setcc with the same condition.
inline bool jumps(tavelin::listings::Op op, std::uint8_t before)
{
    using tavelin::listings::Op;
    std::uint8_t r = 0;
    switch (op) {
    case Op::Je:
        TAVELIN_CONDITION("sete");
        break;
    case Op::Jne:
        TAVELIN_CONDITION("setne");
        break;
    case Op::Jg:
        TAVELIN_CONDITION("setg");
        break;
    case Op::Jge:
        TAVELIN_CONDITION("setge");
        break;
    case Op::Jl:
        TAVELIN_CONDITION("setl");
        break;
    case Op::Jle:
        TAVELIN_CONDITION("setle");
        break;
    case Op::Ja:
        TAVELIN_CONDITION("seta");
        break;
    case Op::Jae:
        TAVELIN_CONDITION("setae");
        break;
    case Op::Jb:
        TAVELIN_CONDITION("setb");
        break;
    case Op::Jbe:
        TAVELIN_CONDITION("setbe");
        break;
    default:
        break;
    }
    return r != 0;
}

// jecxz: whether it jumps for this ECX.
inline bool jecxz(std::uint32_t ecx)
{
    std::uint8_t r = 0;
    asm("jecxz 1f\n\t"
        "movb $0, %[r]\n\t"
        "jmp 2f\n"
        "1:\n\t"
        "movb $1, %[r]\n"
        "2:"
        : [r] "=m"(r)
        : "c"(ecx));
    return r != 0;
}

// The high byte of AX: `mov ah, b` into EAX, then EAX; and `movzx` of AH into 32 bits.
inline std::uint32_t intoHighByte(std::uint32_t eax, std::uint8_t b)
{
    asm("movb %[b], %%ah" : "+a"(eax) : [b] "Q"(b));
    return eax;
}

inline std::uint32_t fromHighByte(std::uint32_t eax)
{
    std::uint32_t r = 0;
    asm("movzbl %%ah, %[r]" : [r] "=Q"(r) : "a"(eax));
    return r;
}

#undef TAVELIN_CONDITION
#undef TAVELIN_SHIFT
#undef TAVELIN_UNARY
#undef TAVELIN_BINARY
#undef TAVELIN_SUFFIXED
#undef TAVELIN_GET_FLAGS
#undef TAVELIN_SET_FLAGS

} // namespace nativeflags

#endif

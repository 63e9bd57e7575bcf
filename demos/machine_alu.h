// What one instruction computes from the bit patterns of its operands, by kind: arithmetic and
// logic, shifts, multiplication and division, extension, and the jump conditions. Each returns
// its result and what it does to the flags CF, ZF, SF and OF, as the processor manuals define it
// for that instruction: set, left undefined, or kept. The machine runs every step through these;
// `make exhaustive` calls them directly, pair by pair.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "listings.h"

// Inlined wherever they are used, for the machine's inner loop.
#if defined(__GNUC__)
#define TAVELIN_INLINE inline __attribute__((always_inline))
#else
#define TAVELIN_INLINE inline
#endif

namespace demos::machine::alu
{

using listings::Op;

// The kinds of instruction: what they compute from, and what they do to the flags.
enum class Kind : std::uint8_t {
    Move,       // mov movzx movsx cwd cdq: no flag changes
    Arithmetic, // add adc sub sbb cmp test and or xor inc dec neg not
    Shift,      // shl shr sar
    Multiply,   // mul imul div idiv
    Control,    // jmp, the conditional jumps, loop, jecxz: no flag changes
};

constexpr Kind kindOf(Op op)
{
    switch (op) {
    case Op::Mov:
    case Op::Movzx:
    case Op::Movsx:
    case Op::Cwd:
    case Op::Cdq:
        return Kind::Move;
    case Op::Shl:
    case Op::Shr:
    case Op::Sar:
        return Kind::Shift;
    case Op::Mul:
    case Op::Imul:
    case Op::Div:
    case Op::Idiv:
        return Kind::Multiply;
    case Op::Jmp:
    case Op::Jg:
    case Op::Jne:
    case Op::Loop:
    case Op::Je:
    case Op::Jge:
    case Op::Jl:
    case Op::Jle:
    case Op::Ja:
    case Op::Jae:
    case Op::Jb:
    case Op::Jbe:
    case Op::Jecxz:
        return Kind::Control;
    default:
        return Kind::Arithmetic;
    }
}

// The flags as bits, in the order of machine::Flag.
inline constexpr std::uint8_t cf = 1, zf = 2, sf = 4, of = 8, allFlags = 15;

// The flags between two instructions: each known with its value, or unknown.
struct FlagBits {
    std::uint8_t value = 0; // of the known flags
    std::uint8_t known = 0;
    bool operator==(const FlagBits &) const = default;
};

// What an instruction does to the flags: it sets some to values, leaves some undefined, and
// keeps the rest as they were.
struct FlagEffect {
    std::uint8_t set = 0;
    std::uint8_t value = 0; // of the flags in `set`
    std::uint8_t undefined = 0;
    // Four bytes, all of them defined, travel in one register: three went through the stack
    // in pieces, which stalled the machine's inner loop.
    std::uint8_t unused = 0;

    FlagBits after(FlagBits before) const
    {
        const std::uint8_t kept = static_cast<std::uint8_t>(~(set | undefined) & allFlags);
        return {static_cast<std::uint8_t>((before.value & kept) | (value & set)),
                static_cast<std::uint8_t>((before.known & kept) | set)};
    }
    // The same instruction on unknown operands: what it would set is unknown.
    FlagEffect unknown() const { return {0, 0, static_cast<std::uint8_t>(set | undefined), 0}; }
    bool operator==(const FlagEffect &) const = default;
};

constexpr std::uint32_t maskOf(int width)
{
    return width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1;
}

constexpr std::uint32_t signBitOf(int width)
{
    return 1u << (width - 1);
}

// `value`'s low `width` bits read as a signed number.
constexpr std::int32_t signedOf(std::uint32_t value, int width)
{
    const std::uint32_t sign = signBitOf(width);
    return static_cast<std::int32_t>(((value & maskOf(width)) ^ sign) - sign);
}

struct Result {
    std::uint32_t value = 0;
    FlagEffect flags;
};

// add adc sub sbb cmp test and or xor on a and b; inc dec neg not on a. `carry` is CF before,
// for adc and sbb. cmp and test give the result they compute but do not write.
Result arithmetic(Op op, int width, std::uint32_t a, std::uint32_t b, bool carry);

// shl shr sar: a shifted by count, which the processor takes modulo 32.
Result shift(Op op, int width, std::uint32_t a, std::uint32_t count);

// mul and imul: the double-width product of a and b, its upper half in `high`. Two-operand imul
// keeps `low` only; its flags are the same.
struct Product {
    std::uint32_t low = 0, high = 0;
    FlagEffect flags;
};
Product multiply(Op op, int width, std::uint32_t a, std::uint32_t b);

// div and idiv of high:low by divisor: the quotient in `low`, the remainder in `high`. Nothing
// when the processor refuses: a divisor of 0, or a quotient too wide for its register.
std::optional<Product> divide(Op op, int width, std::uint32_t low, std::uint32_t high,
                              std::uint32_t divisor);

// movzx and movsx: the low `from` bits of a, widened; no flag changes.
std::uint32_t extend(Op op, int from, std::uint32_t a);

// cwd and cdq: the upper half that extends a's sign (all ones or 0); no flag changes.
std::uint32_t signExtension(int width, std::uint32_t a);

// Whether a conditional jump (je jne jg jge jl jle ja jae jb jbe) jumps on these flags; nothing
// when that depends on a flag that is unknown. Other instructions: nothing.
std::optional<bool> condition(Op jump, FlagBits flags);

// The definitions follow, here so that the machine's inner loop can inline them.

namespace detail
{
// ZF and SF of a result, set.
TAVELIN_INLINE FlagEffect zeroAndSign(std::uint32_t result, int width)
{
    std::uint8_t value = 0;
    if ((result & maskOf(width)) == 0)
        value |= zf;
    if (result & signBitOf(width))
        value |= sf;
    return {static_cast<std::uint8_t>(zf | sf), value, 0};
}

TAVELIN_INLINE FlagEffect with(FlagEffect effect, std::uint8_t flag, bool value)
{
    effect.set |= flag;
    if (value)
        effect.value |= flag;
    return effect;
}

TAVELIN_INLINE FlagEffect undefinedToo(FlagEffect effect, std::uint8_t flags)
{
    effect.undefined |= flags;
    return effect;
}
constexpr bool holds(Op jump, std::uint8_t f)
{
    const bool c = f & cf, z = f & zf, s = f & sf, o = f & of;
    switch (jump) {
    case Op::Je:
        return z;
    case Op::Jne:
        return !z;
    case Op::Jg:
        return !z && s == o;
    case Op::Jge:
        return s == o;
    case Op::Jl:
        return s != o;
    case Op::Jle:
        return z || s != o;
    case Op::Ja:
        return !c && !z;
    case Op::Jae:
        return !c;
    case Op::Jb:
        return c;
    case Op::Jbe:
        return c || z;
    default:
        return false;
    }
}

// The conditional jumps: the control instructions that read the flags.
constexpr bool isCondition(Op op)
{
    return kindOf(op) == Kind::Control && op != Op::Jmp && op != Op::Loop && op != Op::Jecxz;
}

// For each instruction and each pattern of known flags and their values: 0 no jump, 1 jump,
// 2 it depends on an unknown flag (or the instruction is no conditional jump). Worked out
// while compiling, by trying every value the unknown flags could have.
struct ConditionTable {
    std::array<std::array<std::uint8_t, 256>, listings::opCount> answer{};

    constexpr ConditionTable()
    {
        for (auto &byFlags : answer)
            byFlags.fill(2);
        for (std::size_t op = 0; op < listings::opCount; ++op) {
            if (!isCondition(static_cast<Op>(op)))
                continue;
            for (unsigned known = 0; known < 16; ++known) {
                for (unsigned value = known;; value = (value - 1) & known) { // each part of known
                    bool any[2] = {false, false};
                    const unsigned unknown = ~known & 15;
                    for (unsigned guess = unknown;; guess = (guess - 1) & unknown) {
                        any[holds(static_cast<Op>(op), static_cast<std::uint8_t>(value | guess))] =
                            true;
                        if (guess == 0)
                            break;
                    }
                    answer[op][known << 4 | value] = any[0] && any[1] ? 2 : any[1];
                    if (value == 0)
                        break;
                }
            }
        }
    }
};

inline constexpr ConditionTable conditions{};
} // namespace detail

TAVELIN_INLINE std::optional<bool> condition(Op jump, FlagBits flags)
{
    const std::uint8_t answer = detail::conditions.answer[static_cast<std::size_t>(
        jump)][(flags.known & allFlags) << 4 | (flags.value & flags.known & allFlags)];
    if (answer == 2)
        return std::nullopt;
    return answer == 1;
}

TAVELIN_INLINE Result arithmetic(Op op, int width, std::uint32_t a, std::uint32_t b, bool carry)
{
    const std::uint32_t mask = maskOf(width), sign = signBitOf(width);
    a &= mask;
    b &= mask;
    std::uint32_t r = 0;
    switch (op) {
    case Op::Add:
    case Op::Adc: {
        const std::uint64_t sum = std::uint64_t{a} + b + (op == Op::Adc && carry);
        r = static_cast<std::uint32_t>(sum) & mask;
        FlagEffect flags = detail::with(detail::zeroAndSign(r, width), cf, sum > mask);
        return {r, detail::with(flags, of, ((a ^ r) & (b ^ r) & sign) != 0)};
    }
    case Op::Sub:
    case Op::Sbb:
    case Op::Cmp: {
        const std::uint64_t subtrahend = std::uint64_t{b} + (op == Op::Sbb && carry);
        r = static_cast<std::uint32_t>(a - subtrahend) & mask;
        FlagEffect flags = detail::with(detail::zeroAndSign(r, width), cf, a < subtrahend);
        return {r, detail::with(flags, of, ((a ^ b) & (a ^ r) & sign) != 0)};
    }
    case Op::Inc: // CF is kept
        r = (a + 1) & mask;
        return {r, detail::with(detail::zeroAndSign(r, width), of, r == sign)};
    case Op::Dec:
        r = (a - 1) & mask;
        return {r, detail::with(detail::zeroAndSign(r, width), of, a == sign)};
    case Op::Neg:
        r = (0u - a) & mask;
        return {r, detail::with(detail::with(detail::zeroAndSign(r, width), cf, a != 0), of,
                                a == sign)};
    case Op::And:
    case Op::Test:
        r = a & b;
        break;
    case Op::Or:
        r = a | b;
        break;
    case Op::Xor:
        r = a ^ b;
        break;
    case Op::Not:
        return {~a & mask, {}};
    default:
        return {a, {}};
    }
    // and, or, xor and test clear CF and OF.
    return {r, detail::with(detail::with(detail::zeroAndSign(r, width), cf, false), of, false)};
}

TAVELIN_INLINE Result shift(Op op, int width, std::uint32_t a, std::uint32_t count)
{
    const std::uint32_t mask = maskOf(width);
    a &= mask;
    count &= 31;
    if (count == 0)
        return {a, {}}; // no flag changes
    std::uint32_t r = 0;
    std::optional<bool> carry; // the last bit shifted out
    switch (op) {
    case Op::Shl:
        r = (a << count) & mask;
        if (count <= static_cast<std::uint32_t>(width) - 1)
            carry = (a >> (width - count)) & 1;
        break;
    case Op::Shr:
        r = a >> count;
        if (count <= static_cast<std::uint32_t>(width) - 1)
            carry = (a >> (count - 1)) & 1;
        break;
    default: { // sar: every bit shifted in is the sign
        const std::int32_t s = signedOf(a, width);
        r = static_cast<std::uint32_t>(s >> (count > 31 ? 31 : count)) & mask;
        carry = (s >> (count - 1 > 31 ? 31 : count - 1)) & 1;
        break;
    }
    }
    // CF is undefined where shl or shr shift by the width or more; OF is defined only for a
    // count of 1.
    FlagEffect flags = carry ? detail::with(detail::zeroAndSign(r, width), cf, *carry)
                             : detail::undefinedToo(detail::zeroAndSign(r, width), cf);
    if (count != 1)
        return {r, detail::undefinedToo(flags, of)};
    const bool top = (r & signBitOf(width)) != 0;
    switch (op) {
    case Op::Shl:
        return {r, detail::with(flags, of, top != carry.value_or(false))};
    case Op::Shr:
        return {r, detail::with(flags, of, (a & signBitOf(width)) != 0)};
    default:
        return {r, detail::with(flags, of, false)};
    }
}

TAVELIN_INLINE Product multiply(Op op, int width, std::uint32_t a, std::uint32_t b)
{
    const std::uint32_t mask = maskOf(width);
    std::uint64_t product = 0;
    bool wide = false; // the product does not fit the lower half
    if (op == Op::Mul) {
        product = std::uint64_t{a & mask} * (b & mask);
        wide = (product >> width) != 0;
    } else {
        const std::int64_t p = std::int64_t{signedOf(a, width)} * signedOf(b, width);
        product = static_cast<std::uint64_t>(p);
        wide = p != signedOf(static_cast<std::uint32_t>(product), width);
    }
    // CF and OF say whether the upper half is needed; SF and ZF are undefined.
    const FlagEffect flags =
        detail::undefinedToo(detail::with(detail::with({}, cf, wide), of, wide), zf | sf);
    return {static_cast<std::uint32_t>(product) & mask,
            static_cast<std::uint32_t>(product >> width) & mask, flags};
}

TAVELIN_INLINE std::optional<Product> divide(Op op, int width, std::uint32_t low,
                                             std::uint32_t high, std::uint32_t divisor)
{
    const std::uint32_t mask = maskOf(width);
    divisor &= mask;
    if (divisor == 0)
        return std::nullopt;
    const FlagEffect flags{0, 0, allFlags}; // every flag is undefined afterwards
    const std::uint64_t dividend = std::uint64_t{high & mask} << width | (low & mask);
    if (op == Op::Div) {
        const std::uint64_t quotient = dividend / divisor;
        if (quotient > mask)
            return std::nullopt;
        return Product{static_cast<std::uint32_t>(quotient),
                       static_cast<std::uint32_t>(dividend % divisor), flags};
    }
    // idiv: the dividend has twice the width, read with its sign.
    const int bits = 2 * width;
    const std::int64_t signedDividend =
        bits == 64 ? static_cast<std::int64_t>(dividend)
                   : static_cast<std::int64_t>(dividend ^ (std::uint64_t{1} << (bits - 1))) -
                         (std::int64_t{1} << (bits - 1));
    const std::int64_t signedDivisor = signedOf(divisor, width);
    if (signedDivisor == -1 && signedDividend == INT64_MIN)
        return std::nullopt; // the quotient 2^63 fits nowhere
    const std::int64_t quotient = signedDividend / signedDivisor;
    const std::int64_t limit = std::int64_t{1} << (width - 1);
    if (quotient < -limit || quotient >= limit)
        return std::nullopt;
    return Product{static_cast<std::uint32_t>(quotient) & mask,
                   static_cast<std::uint32_t>(signedDividend % signedDivisor) & mask, flags};
}

TAVELIN_INLINE std::uint32_t extend(Op op, int from, std::uint32_t a)
{
    return op == Op::Movsx ? static_cast<std::uint32_t>(signedOf(a, from)) : a & maskOf(from);
}

TAVELIN_INLINE std::uint32_t signExtension(int width, std::uint32_t a)
{
    return (a & signBitOf(width)) ? maskOf(width) : 0;
}

} // namespace demos::machine::alu

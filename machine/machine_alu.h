// What one instruction computes from the bit patterns of its operands, by kind: arithmetic and
// logic, shifts, multiplication and division, extension, and the jump conditions. Each returns
// its result and what it does to the flags CF, ZF, SF and OF, as the processor manuals define it
// for that instruction: set, left undefined, or kept. The machine runs every step through these;
// `make exhaustive` calls them directly, pair by pair.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "machine/instructionset.h"

// Inlined wherever they are used, for the machine's inner loop.
#if defined(__GNUC__)
#define TAVELIN_INLINE inline __attribute__((always_inline))
#else
#define TAVELIN_INLINE inline
#endif

namespace tavelin::machine::alu
{

using listings::Op;

// The kinds of instruction: what they compute from, and what they do to the flags.
using Kind = isa::Kind;

constexpr Kind kindOf(Op op)
{
    return isa::instruction(op).kind;
}

// The flags as bits, in the order of machine::Flag.
inline constexpr std::uint8_t cf = isa::CF, zf = isa::ZF, sf = isa::SF, of = isa::OF,
                              allFlags = isa::allFlags;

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

// The same instructions on operands of which only some bits are known. Bits: `bits` holds the
// known ones (each unknown bit is 0 there), `known` says which they are. A result bit, and a
// flag, is known exactly where the processor gives the same for every content of the unknown
// bits, with these limits: the bitwise and additive instructions are exact bit by bit (add and
// sub by the carries of the smallest and the largest filling, which every other lies between),
// and so are their CF and the flags of and, or, xor and test; ZF, SF and OF of the additive
// ones are known where the known bits alone decide them (a known 1 in the result clears ZF).
// mul, imul, div and idiv are known when their operands are, or when the result is fixed anyway
// (a factor of 0; 0 divided by a divisor with a 1 in it). Known values are those of the
// instruction on the operands with every unknown bit 0: that is one of the fillings, and a known
// bit is the same for all of them.
struct Bits {
    std::uint32_t bits = 0;
    std::uint32_t known = 0;
    bool operator==(const Bits &) const = default;
};

struct KnownResult {
    Bits value;
    FlagEffect flags; // what it writes but cannot know is in `undefined`
};

// add adc sub sbb cmp test and or xor inc dec neg not. `same`: the source is the target
// register itself, as in `xor eax, eax`, so that both hold the same bits whatever they are.
KnownResult arithmeticBits(Op op, int width, Bits a, Bits b, FlagBits before, bool same);

// shl shr sar by a count whose low five bits are known.
KnownResult shiftBits(Op op, int width, Bits a, std::uint32_t count);

// mul and imul: the low and high halves, with the flags.
struct KnownProduct {
    Bits low, high;
    FlagEffect flags;
};
KnownProduct multiplyBits(Op op, int width, Bits a, Bits b);

// movzx and movsx from `from` bits.
Bits extendBits(Op op, int from, Bits a);

// cwd and cdq: the upper half, known when a's sign bit is.
Bits signExtensionBits(int width, Bits a);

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
    return isa::readsFlags(op);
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
    const FlagEffect flags = detail::undefinedToo(
        detail::with(detail::with({}, cf, wide), of, wide), isa::instruction(op).undefined);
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
    const FlagEffect flags{0, 0, isa::instruction(op).undefined, 0}; // every flag, in fact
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

namespace detail
{
// The effect of the instruction on the operands with their unknown bits 0, keeping as set only
// the flags in `determined`; the rest it writes become unknown.
constexpr FlagEffect onlyDetermined(FlagEffect effect, std::uint8_t determined)
{
    const auto kept = static_cast<std::uint8_t>(effect.set & determined);
    return {kept, static_cast<std::uint8_t>(effect.value & kept),
            static_cast<std::uint8_t>((effect.set | effect.undefined) & ~kept & allFlags), 0};
}

// Which of ZF and SF the known bits of a result decide.
constexpr std::uint8_t zeroAndSignDetermined(Bits r, int width)
{
    const std::uint32_t mask = maskOf(width);
    std::uint8_t determined = 0;
    if ((r.known & mask) == mask || (r.bits & r.known & mask) != 0)
        determined |= zf;
    if (r.known & signBitOf(width))
        determined |= sf;
    return determined;
}

// a + b + carry in; the carry either known (`carryKnown`) or 0 or 1. Each result bit is known
// where its operand bits are and the carry into it is the same for the smallest and the
// largest sum, and so then for every sum between them. `carryOut`: whether the carry out of
// the top bit is known.
constexpr Bits sumBits(int width, Bits a, Bits b, bool carry, bool carryKnown, bool &carryOut)
{
    const std::uint64_t mask = maskOf(width);
    const std::uint64_t unknownA = ~a.known & mask, unknownB = ~b.known & mask;
    const std::uint64_t least = (a.bits & mask) + (b.bits & mask) + (carryKnown && carry);
    const std::uint64_t most = least + unknownA + unknownB + !carryKnown;
    const std::uint64_t carriesDiffer = least ^ most;
    carryOut = ((carriesDiffer >> width) & 1) == 0;
    const auto unknown = static_cast<std::uint32_t>((carriesDiffer | unknownA | unknownB) & mask);
    return {static_cast<std::uint32_t>(least) & ~unknown & static_cast<std::uint32_t>(mask),
            ~unknown & static_cast<std::uint32_t>(mask)};
}

constexpr Bits notBits(int width, Bits a)
{
    return {~a.bits & a.known & maskOf(width), a.known & maskOf(width)};
}
} // namespace detail

inline KnownResult arithmeticBits(Op op, int width, Bits a, Bits b, FlagBits before, bool same)
{
    const std::uint32_t mask = maskOf(width), sign = signBitOf(width);
    a = {a.bits & a.known & mask, a.known & mask};
    b = same ? a : Bits{b.bits & b.known & mask, b.known & mask};
    const bool carries = op == Op::Adc || op == Op::Sbb;
    const bool carryKnown = !carries || (before.known & cf);
    const bool carry = carries && carryKnown && (before.value & cf);
    const Result concrete = arithmetic(op, width, a.bits, b.bits, carry);
    Bits r;
    std::uint8_t determined = 0;
    const auto knownIf = [](bool known, std::uint8_t flag) { return known ? flag : 0; };
    switch (op) {
    case Op::Add:
    case Op::Adc:
    case Op::Sub:
    case Op::Sbb:
    case Op::Cmp:
    case Op::Inc:
    case Op::Dec:
    case Op::Neg: {
        const bool subtracts =
            op == Op::Sub || op == Op::Sbb || op == Op::Cmp || op == Op::Dec || op == Op::Neg;
        if (op == Op::Inc || op == Op::Dec)
            b = {1, mask};
        if (op == Op::Neg) {
            b = a;
            a = {0, mask};
        }
        if (same && op != Op::Add && op != Op::Adc) {
            // x - x is 0 and sets no borrow, whatever x is; sbb leaves -CF
            r = carryKnown ? Bits{concrete.value, mask} : Bits{};
            determined = static_cast<std::uint8_t>(of | knownIf(carryKnown, cf | zf | sf));
            break;
        }
        // a - b - c is a + ~b + (1 - c): the same carries, CF is their borrow
        const Bits addend = subtracts ? detail::notBits(width, b) : b;
        const bool carryIn = subtracts ? !carry : carry;
        bool carryOut = false;
        r = detail::sumBits(width, a, addend, carryIn, carryKnown, carryOut);
        determined = knownIf(carryOut, cf);
        // OF: the operands' signs agree and the result's differs
        const bool signA = a.known & sign, signB = addend.known & sign;
        if ((signA && signB && ((a.bits ^ addend.bits) & sign)) ||
            (signA && signB && (r.known & sign)))
            determined |= of;
        break;
    }
    case Op::And:
    case Op::Test:
        r.known = (a.known & b.known) | (a.known & ~a.bits) | (b.known & ~b.bits);
        r.bits = concrete.value & r.known;
        determined = cf | of;
        break;
    case Op::Or:
        r.known = (a.known & b.known) | a.bits | b.bits;
        r.bits = concrete.value & r.known;
        determined = cf | of;
        break;
    case Op::Xor:
        r = same ? Bits{0, mask} : Bits{concrete.value & a.known & b.known, a.known & b.known};
        determined = cf | of;
        break;
    case Op::Not:
        r = detail::notBits(width, a);
        break;
    default:
        r = a;
        break;
    }
    if (op == Op::Add || op == Op::Adc) {
        if (same) { // x + x is x shifted left by one, and the carry in its lowest bit
            r = {concrete.value & mask, (a.known << 1 | (carryKnown ? 1u : 0u)) & mask};
            r.bits &= r.known;
            const std::uint32_t next = sign >> 1;
            determined =
                static_cast<std::uint8_t>(knownIf(a.known & sign, cf) |
                                          knownIf((a.known & (sign | next)) == (sign | next), of));
        }
    }
    determined |= detail::zeroAndSignDetermined(r, width);
    return {r, detail::onlyDetermined(concrete.flags, determined)};
}

inline KnownResult shiftBits(Op op, int width, Bits a, std::uint32_t count)
{
    const std::uint32_t mask = maskOf(width), sign = signBitOf(width);
    a = {a.bits & a.known & mask, a.known & mask};
    count &= 31;
    const Result concrete = shift(op, width, a.bits, count);
    if (count == 0)
        return {a, {}};
    // Where each bit comes from: the known mask shifted as the bits are, the bits shifted in
    // known (0, or for sar the sign, known where it is).
    Bits r{concrete.value, 0};
    std::uint32_t sourceKnown = a.known; // a's bits, for CF
    switch (op) {
    case Op::Shl:
        r.known = (count >= 32 ? 0 : (a.known << count) | ((1u << count) - 1)) & mask;
        break;
    case Op::Shr:
        r.known = ((a.known >> count) | ~(mask >> count)) & mask;
        break;
    default:
        sourceKnown = static_cast<std::uint32_t>(signedOf(a.known, width));
        r.known = static_cast<std::uint32_t>(static_cast<std::int32_t>(sourceKnown) >>
                                             (count > 31 ? 31 : count)) &
                  mask;
        break;
    }
    r.bits &= r.known;
    std::uint8_t determined = detail::zeroAndSignDetermined(r, width);
    // CF is the last bit shifted out
    const std::uint32_t out =
        op == Op::Shl ? (count <= static_cast<std::uint32_t>(width) ? (width - count) : 0)
                      : count - 1;
    const bool carryKnown =
        op == Op::Shl ? count <= static_cast<std::uint32_t>(width) && (sourceKnown >> out & 1)
                      : (static_cast<std::uint64_t>(sourceKnown) >> (out > 31 ? 31 : out) & 1);
    if (carryKnown)
        determined |= cf;
    if (count == 1) {
        if (op == Op::Sar || (op == Op::Shr && (a.known & sign)) ||
            (op == Op::Shl && carryKnown && (r.known & sign)))
            determined |= of;
    }
    return {r, detail::onlyDetermined(concrete.flags, determined)};
}

inline KnownProduct multiplyBits(Op op, int width, Bits a, Bits b)
{
    const std::uint32_t mask = maskOf(width);
    const bool knownA = (a.known & mask) == mask, knownB = (b.known & mask) == mask;
    const bool zero = (knownA && (a.bits & mask) == 0) || (knownB && (b.bits & mask) == 0);
    const Product p = multiply(op, width, a.bits & a.known, b.bits & b.known);
    if ((knownA && knownB) || zero)
        return {{p.low, mask}, {p.high, mask}, p.flags};
    return {{}, {}, p.flags.unknown()};
}

inline Bits extendBits(Op op, int from, Bits a)
{
    const std::uint32_t mask = maskOf(from);
    a = {a.bits & a.known & mask, a.known & mask};
    if (op == Op::Movzx)
        return {a.bits, a.known | ~mask};
    const auto known = static_cast<std::uint32_t>(signedOf(a.known, from));
    return {extend(op, from, a.bits) & known, known};
}

inline Bits signExtensionBits(int width, Bits a)
{
    if (!(a.known & signBitOf(width)))
        return {};
    return {signExtension(width, a.bits), maskOf(width)};
}

} // namespace tavelin::machine::alu

// Every instruction a learner may use, on the machine against the processor: results and the
// flags CF, ZF, SF and OF, over edge values and seeded random operands, with the flags set to
// each pattern before. A flag the manuals leave undefined must be unknown on the machine; the
// rules for which flags those are are written out here again, apart from the machine's own.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>

#include "machine/assembler.h"
#include "machine/instructionset.h"
#include "machine/machine.h"
#include "nativeflags.h"
#include "pages/listings.h"

namespace tavelin::machine
{
namespace
{

using listings::Op;
using listings::Reg;

// A one-instruction listing (or a few lines), assembled once per text.
listings::Listing listingOf(const std::string &text)
{
    static std::map<std::string, assembler::Assembled> assembled;
    auto it = assembled.find(text);
    if (it == assembled.end()) {
        auto result = assembler::assemble(text, listings::page(3).declarations);
        if (!result.assembled) {
            ADD_FAILURE() << text << ": " << result.errors.front().message;
            return {};
        }
        it = assembled.emplace(text, *result.assembled).first;
    }
    return it->second.listing();
}

std::string flagsText(const State &s)
{
    std::string text;
    for (const FlagValue f : s.flags)
        text += f ? (*f ? '1' : '0') : '?';
    return text;
}

#if TAVELIN_HAVE_NATIVE

// The machine after the first instruction of `text`, from these registers (EAX, EBX, ECX, EDX,
// EDI, ESI) and flags (CF, ZF, SF, OF in bits 0 to 3), every bit of them known.
State afterOne(const std::string &text, std::array<std::uint32_t, registerCount> registers,
               std::uint8_t flags)
{
    State state;
    for (std::size_t r = 0; r < registerCount; ++r)
        state.registers[r] = {registers[r], 0xFFFFFFFFu, false};
    for (std::size_t f = 0; f < flagCount; ++f)
        state.flags[f] = (flags >> f & 1) != 0;
    state.line = 0;
    step(listingOf(text), state);
    return state;
}

// CF ZF SF OF as the processor left them, '?' where the manuals leave them undefined.
std::string expectedFlags(const nativeflags::Outcome &native, std::uint8_t undefined)
{
    const bool values[] = {native.cf, native.zf, native.sf, native.of};
    std::string text;
    for (int f = 0; f < 4; ++f)
        text += (undefined >> f & 1) ? '?' : (values[f] ? '1' : '0');
    return text;
}

constexpr std::uint8_t CF = 1, ZF = 2, SF = 4, OF = 8;

template <typename T> std::vector<std::uint32_t> edges()
{
    std::vector<std::uint32_t> values;
    for (const std::uint32_t v :
         {0u, 1u, 2u, 0x7Fu, 0x80u, 0x81u, 0xFEu, 0xFFu, 0x100u, 0x7FFFu, 0x8000u, 0xFFFFu,
          0x10000u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu}) {
        const auto masked = static_cast<std::uint32_t>(static_cast<T>(v));
        if (std::find(values.begin(), values.end(), masked) == values.end())
            values.push_back(masked);
    }
    return values;
}

// Edge pairs with a few patterns of flags before, then seeded random ones.
template <typename T, typename Check> void overOperands(Check check, std::uint32_t seed)
{
    for (const std::uint32_t a : edges<T>())
        for (const std::uint32_t b : edges<T>())
            for (const std::uint8_t before : {0x0, 0xF, 0x5, 0xA})
                check(static_cast<T>(a), static_cast<T>(b), before);
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::uint32_t> any;
    for (int n = 0; n < 3000 && !::testing::Test::HasFailure(); ++n)
        check(static_cast<T>(any(random)), static_cast<T>(any(random)),
              static_cast<std::uint8_t>(any(random) & 15));
}

// The operands of each width: the target in AH, AX or EAX; the source in BL, BX or EBX.
template <typename T> std::string operands(bool source = true)
{
    const char *target = sizeof(T) == 1 ? "ah" : sizeof(T) == 2 ? "ax" : "eax";
    const char *other = sizeof(T) == 1 ? "bl" : sizeof(T) == 2 ? "bx" : "ebx";
    return std::string(target) + (source ? std::string(", ") + other : "");
}

template <typename T> Reg targetRegister()
{
    return sizeof(T) == 1 ? Reg::AH : sizeof(T) == 2 ? Reg::AX : Reg::EAX;
}

// EAX with `a` in its target part and the rest from `around`.
template <typename T> std::uint32_t eaxHolding(std::uint32_t a, std::uint32_t around)
{
    if constexpr (sizeof(T) == 1)
        return (around & ~0xFF00u) | (a & 0xFF) << 8;
    else
        return (around & ~static_cast<std::uint32_t>(T(~0))) | a;
}

template <typename T> void binaryAgainstProcessor(Op op)
{
    const std::string text = std::string(listings::mnemonic(op)) + " " + operands<T>();
    const std::uint8_t undefined = op == Op::Imul ? ZF | SF : 0;
    overOperands<T>(
        [&](T a, T b, std::uint8_t before) {
            const std::uint32_t around = 0xA5C3E187u;
            const State after = afterOne(text, {eaxHolding<T>(a, around), b}, before);
            const auto native = nativeflags::binary<T>(op, a, b, before);
            const std::string what = text + " with " + std::to_string(a) + ", " +
                                     std::to_string(b) + ", flags " + std::to_string(before);
            ASSERT_EQ(after.get(targetRegister<T>()), native.result) << what;
            ASSERT_EQ(after[Register::EAX].bits &
                          ~static_cast<std::uint32_t>(sizeof(T) == 1 ? 0xFF00u : T(~0)),
                      around & ~static_cast<std::uint32_t>(sizeof(T) == 1 ? 0xFF00u : T(~0)))
                << what << ": the rest of EAX";
            ASSERT_EQ(flagsText(after), expectedFlags(native, undefined)) << what;
        },
        static_cast<std::uint32_t>(op) * 100 + sizeof(T));
}

TEST(AgainstTheProcessor, TwoOperandArithmeticAndLogic)
{
    for (const Op op :
         {Op::Add, Op::Adc, Op::Sub, Op::Sbb, Op::Cmp, Op::Test, Op::And, Op::Or, Op::Xor}) {
        binaryAgainstProcessor<std::uint8_t>(op);
        binaryAgainstProcessor<std::uint16_t>(op);
        binaryAgainstProcessor<std::uint32_t>(op);
    }
    binaryAgainstProcessor<std::uint16_t>(Op::Imul);
    binaryAgainstProcessor<std::uint32_t>(Op::Imul);
}

template <typename T> void unaryAgainstProcessor(Op op)
{
    const std::string text = std::string(listings::mnemonic(op)) + " " + operands<T>(false);
    overOperands<T>(
        [&](T a, T, std::uint8_t before) {
            const State after = afterOne(text, {eaxHolding<T>(a, 0x12345678u)}, before);
            const auto native = nativeflags::unary<T>(op, a, before);
            const std::string what = text + " with " + std::to_string(a);
            ASSERT_EQ(after.get(targetRegister<T>()), native.result) << what;
            ASSERT_EQ(flagsText(after), expectedFlags(native, 0)) << what;
        },
        static_cast<std::uint32_t>(op));
}

TEST(AgainstTheProcessor, IncDecNegNot)
{
    for (const Op op : {Op::Inc, Op::Dec, Op::Neg, Op::Not}) {
        unaryAgainstProcessor<std::uint8_t>(op);
        unaryAgainstProcessor<std::uint16_t>(op);
        unaryAgainstProcessor<std::uint32_t>(op);
    }
}

// A count of 0 changes no flag; OF is defined only for a count of 1; CF is undefined where shl
// or shr shift by the width or more. The processor takes the count modulo 32.
template <typename T> std::uint8_t undefinedAfterShift(Op op, std::uint8_t count)
{
    count &= 31;
    if (count == 0)
        return 0;
    std::uint8_t undefined = count == 1 ? 0 : OF;
    if (op != Op::Sar && count >= 8 * sizeof(T))
        undefined |= CF;
    return undefined;
}

template <typename T> void shiftAgainstProcessor(Op op)
{
    const std::string text =
        std::string(listings::mnemonic(op)) + " " + operands<T>(false) + ", cl";
    overOperands<T>(
        [&](T a, T b, std::uint8_t before) {
            for (const std::uint8_t count :
                 {std::uint8_t(b), std::uint8_t(b % 34), std::uint8_t(b % 3)}) {
                const State after =
                    afterOne(text, {eaxHolding<T>(a, 0x9ABCDEF0u), 0, count}, before);
                const auto native = nativeflags::shift<T>(op, a, count, before);
                const std::string what =
                    text + " with " + std::to_string(a) + ", cl = " + std::to_string(count);
                ASSERT_EQ(after.get(targetRegister<T>()), native.result) << what;
                ASSERT_EQ(flagsText(after),
                          expectedFlags(native, undefinedAfterShift<T>(op, count)))
                    << what;
            }
        },
        static_cast<std::uint32_t>(op));
}

TEST(AgainstTheProcessor, Shifts)
{
    for (const Op op : {Op::Shl, Op::Shr, Op::Sar}) {
        shiftAgainstProcessor<std::uint8_t>(op);
        shiftAgainstProcessor<std::uint16_t>(op);
        shiftAgainstProcessor<std::uint32_t>(op);
    }
}

// The accumulator's halves: AL and AH, AX and DX, EAX and EDX.
template <typename T> std::pair<Reg, Reg> halves()
{
    if constexpr (sizeof(T) == 1)
        return {Reg::AL, Reg::AH};
    else if constexpr (sizeof(T) == 2)
        return {Reg::AX, Reg::DX};
    else
        return {Reg::EAX, Reg::EDX};
}

template <typename T> void multiplyAgainstProcessor(Op op)
{
    const std::string text = std::string(listings::mnemonic(op)) + " " +
                             (sizeof(T) == 1   ? "bl"
                              : sizeof(T) == 2 ? "bx"
                                               : "ebx");
    const auto [low, high] = halves<T>();
    overOperands<T>(
        [&](T a, T b, std::uint8_t before) {
            const State after = afterOne(text, {a, b, 0, 0x5555AAAAu}, before);
            const auto native = nativeflags::multiply<T>(op, a, b);
            const std::string what = text + " with " + std::to_string(a) + ", " + std::to_string(b);
            ASSERT_EQ(after.get(low), native.result) << what;
            ASSERT_EQ(after.get(high), native.upper) << what;
            ASSERT_EQ(flagsText(after), expectedFlags(native, ZF | SF)) << what;
        },
        static_cast<std::uint32_t>(op));
}

TEST(AgainstTheProcessor, MulAndImulWithOneOperand)
{
    for (const Op op : {Op::Mul, Op::Imul}) {
        multiplyAgainstProcessor<std::uint8_t>(op);
        multiplyAgainstProcessor<std::uint16_t>(op);
        multiplyAgainstProcessor<std::uint32_t>(op);
    }
}

// Whether the processor divides high:low by b, worked out in wide integers: not by 0, and only
// to a quotient that fits the lower half.
template <typename T> bool accepted(Op op, T low, T high, T b)
{
    constexpr int bits = 8 * sizeof(T);
    if (b == 0)
        return false;
    const std::uint64_t dividend = std::uint64_t{high} << bits | low;
    if (op == Op::Div)
        return dividend / b < (std::uint64_t{1} << bits);
    const auto sign = [](std::uint64_t v, int width) {
        const std::uint64_t top = std::uint64_t{1} << (width - 1);
        return width == 64 ? static_cast<std::int64_t>(v)
                           : static_cast<std::int64_t>(v ^ top) - static_cast<std::int64_t>(top);
    };
    const std::int64_t n = sign(dividend, 2 * bits), d = sign(b, bits);
    if (d == -1 && n == INT64_MIN)
        return false;
    const std::int64_t q = n / d;
    return q >= -(std::int64_t{1} << (bits - 1)) && q < (std::int64_t{1} << (bits - 1));
}

template <typename T> void divideAgainstProcessor(Op op)
{
    const std::string text = std::string(listings::mnemonic(op)) + " " +
                             (sizeof(T) == 1   ? "bl"
                              : sizeof(T) == 2 ? "bx"
                                               : "ebx");
    const auto [low, high] = halves<T>();
    std::mt19937 random(static_cast<std::uint32_t>(op));
    std::uniform_int_distribution<std::uint32_t> any;
    overOperands<T>(
        [&](T a, T b, std::uint8_t before) {
            // the upper half: small, to get quotients that fit, or anything
            const T h = static_cast<T>(any(random) % 3 == 0 ? any(random) : any(random) % 4);
            const std::uint32_t eax = sizeof(T) == 1 ? std::uint32_t{h} << 8 | a : a;
            const std::uint32_t edx = sizeof(T) == 1 ? 0 : h;
            const State after = afterOne(text, {eax, b, 0, edx}, before);
            const std::string what = text + " of " + std::to_string(h) + ":" + std::to_string(a) +
                                     " by " + std::to_string(b);
            if (!accepted<T>(op, a, h, b)) {
                ASSERT_EQ(after.fault, Fault::Divide) << what;
                ASSERT_TRUE(after.divideError) << what;
                ASSERT_EQ(after.line, 0u) << what << ": the state before it is kept";
                return;
            }
            const auto native = nativeflags::divide<T>(op, a, h, b);
            ASSERT_EQ(after.fault, Fault::None) << what;
            ASSERT_EQ(after.get(low), native.result) << what;
            ASSERT_EQ(after.get(high), native.upper) << what;
            ASSERT_EQ(flagsText(after), "????") << what;
        },
        static_cast<std::uint32_t>(op) + 7);
}

TEST(AgainstTheProcessor, DivAndIdivAndTheirDivideErrors)
{
    for (const Op op : {Op::Div, Op::Idiv}) {
        divideAgainstProcessor<std::uint8_t>(op);
        divideAgainstProcessor<std::uint16_t>(op);
        divideAgainstProcessor<std::uint32_t>(op);
    }
}

TEST(AgainstTheProcessor, WideningAndSignExtension)
{
    overOperands<std::uint32_t>(
        [](std::uint32_t a, std::uint32_t, std::uint8_t before) {
            const State cwd = afterOne("cwd", {a, 0, 0, 0x12345678u}, before);
            ASSERT_EQ(cwd.get(Reg::DX), nativeflags::cwd(static_cast<std::uint16_t>(a))) << a;
            ASSERT_EQ(cwd.get(Reg::EDX).value_or(0) >> 16, 0x1234u) << a;
            ASSERT_EQ(afterOne("cdq", {a}, before).get(Reg::EDX), nativeflags::cdq(a)) << a;
            for (const Op op : {Op::Movzx, Op::Movsx}) {
                const std::string name(listings::mnemonic(op));
                const auto b8 = static_cast<std::uint8_t>(a);
                const auto b16 = static_cast<std::uint16_t>(a);
                const State ax = afterOne(name + " ax, bl", {0xFFFFFFFFu, a}, before);
                ASSERT_EQ(ax.get(Reg::AX), (nativeflags::extend<std::uint16_t>(op, b8))) << a;
                ASSERT_EQ(ax.get(Reg::EAX).value_or(0) >> 16, 0xFFFFu) << a;
                ASSERT_EQ(afterOne(name + " eax, bl", {0, a}, before).get(Reg::EAX),
                          (nativeflags::extend<std::uint32_t>(op, b8)))
                    << a;
                const State eax = afterOne(name + " eax, bx", {0, a}, before);
                ASSERT_EQ(eax.get(Reg::EAX), (nativeflags::extend<std::uint32_t>(op, b16))) << a;
                ASSERT_EQ(flagsText(eax), flagsText(afterOne("jmp @1\n@1:", {}, before)))
                    << "no flag changes";
            }
        },
        11);
}

TEST(AgainstTheProcessor, HighBytes)
{
    overOperands<std::uint32_t>(
        [](std::uint32_t a, std::uint32_t b, std::uint8_t before) {
            ASSERT_EQ(afterOne("mov ah, bl", {a, b}, before).get(Reg::EAX),
                      nativeflags::intoHighByte(a, static_cast<std::uint8_t>(b)));
            ASSERT_EQ(afterOne("movzx ebx, ah", {a}, before).get(Reg::EBX),
                      nativeflags::fromHighByte(a));
        },
        12);
}

// Every conditional jump on every pattern of flags; with some flags unknown, the machine
// decides only where the processor would decide the same for every value they could have.
TEST(AgainstTheProcessor, ConditionalJumps)
{
    for (const Op op :
         {Op::Je, Op::Jne, Op::Jg, Op::Jge, Op::Jl, Op::Jle, Op::Ja, Op::Jae, Op::Jb, Op::Jbe}) {
        const listings::Listing listing =
            listingOf(std::string(listings::mnemonic(op)) + " @1\nmov eax, 0\n@1:");
        for (unsigned known = 0; known < 16; ++known) {
            for (unsigned value = 0; value < 16; ++value) {
                if (value & ~known)
                    continue;
                State state;
                for (std::size_t f = 0; f < flagCount; ++f)
                    if (known >> f & 1)
                        state.flags[f] = (value >> f & 1) != 0;
                step(listing, state);
                bool any[2] = {false, false};
                for (unsigned guess = 0; guess < 16; ++guess)
                    any[nativeflags::jumps(
                        op, static_cast<std::uint8_t>(value | (guess & ~known)))] = true;
                const std::string what = std::string(listings::mnemonic(op)) + " known " +
                                         std::to_string(known) + " value " + std::to_string(value);
                if (any[0] && any[1]) {
                    EXPECT_EQ(state.fault, Fault::Unknown) << what;
                } else {
                    EXPECT_EQ(state.fault, Fault::None) << what;
                    EXPECT_EQ(state.line, any[1] ? listing.size() : 1u) << what;
                }
            }
        }
    }
    for (const std::uint32_t ecx : {0u, 1u, 0x10000u, 0xFFFFFFFFu}) {
        const State state = afterOne("jecxz @1\nmov eax, 0\n@1:", {0, 0, ecx}, 0);
        EXPECT_EQ(state.line == 3, nativeflags::jecxz(ecx)) << ecx;
    }
}

#endif

// What is computed from unknown bits is unknown; what an instruction does not touch stays.
TEST(UnknownBits, SpreadToResultsAndFlagsButNoFurther)
{
    const auto unknownFrom = [](const std::string &text, Register unknown) {
        State state;
        for (std::size_t r = 0; r < registerCount; ++r)
            state.registers[r] = {0x01020304u, 0xFFFFFFFFu, false};
        state[unknown] = {};
        state.flags = {true, false, true, false};
        state.line = 0;
        step(listingOf(text), state);
        return state;
    };
    const State add = unknownFrom("add eax, ebx", Register::EBX);
    EXPECT_EQ(add.get(Reg::EAX), std::nullopt);
    EXPECT_EQ(flagsText(add), "????");
    const State inc = unknownFrom("inc eax", Register::EAX);
    EXPECT_EQ(flagsText(inc), "1???") << "inc keeps CF";
    const State xorSelf = unknownFrom("xor eax, eax", Register::EAX);
    EXPECT_EQ(xorSelf.get(Reg::EAX), 0u) << "0 whatever EAX held";
    EXPECT_EQ(flagsText(xorSelf), "0100");
    const State high = unknownFrom("mov ah, bl", Register::EAX);
    EXPECT_EQ(high.get(Reg::AH), 0x04u);
    EXPECT_EQ(high[Register::EAX].known, 0x0000FF00u);
    const State shift = unknownFrom("shl eax, cl", Register::ECX);
    EXPECT_EQ(shift.get(Reg::EAX), std::nullopt);
    EXPECT_EQ(flagsText(shift), "????") << "whether they change depends on the count";
    const State divide = unknownFrom("div ebx", Register::EDX);
    EXPECT_EQ(divide.fault, Fault::None);
    EXPECT_EQ(divide.get(Reg::EAX), std::nullopt);
    const State jump = unknownFrom("loop @1\n@1:", Register::ECX);
    EXPECT_EQ(jump.fault, Fault::Unknown);
}

// The zeroing idioms and what a learner starts a counter with: the processor gives the same
// whatever the register held before, and so does the machine.
TEST(UnknownBits, WhatTheProcessorFixesIsKnown)
{
    struct Case {
        const char *text;
        Reg reg;
        std::optional<std::uint32_t> value;
        const char *flags; // CF ZF SF OF afterwards, from "1010" before
    };
    const Case cases[] = {
        {"xor edx, edx", Reg::EDX, 0u, "0100"},
        {"sub edx, edx", Reg::EDX, 0u, "0100"},
        {"cmp edx, edx", Reg::EDX, std::nullopt, "0100"},
        {"and edx, 0", Reg::EDX, 0u, "0100"},
        {"or edx, -1", Reg::EDX, 0xFFFFFFFFu, "0010"},
        {"sbb edx, edx", Reg::EDX, 0xFFFFFFFFu, "1010"}, // CF was 1
        {"xor dx, dx", Reg::DX, 0u, "0100"},
        {"xor dl, dl", Reg::DL, 0u, "0100"},
        {"and dh, 0", Reg::DH, 0u, "0100"},
        {"mov dx, 0", Reg::DX, 0u, "1010"},
        {"shl edx, 31", Reg::EDX, std::nullopt, "????"}, // the low 31 bits are 0
        {"shr edx, 31", Reg::EDX, std::nullopt, "??0?"}, // the upper 31 bits are 0
        {"movzx edx, al", Reg::EDX, 0x00000004u, "1010"},
        {"imul edx, eax", Reg::EDX, std::nullopt, "????"},
    };
    for (const Case &c : cases) {
        State state;
        state[Register::EAX] = {4, 0xFFFFFFFFu, false};
        state.flags = {true, false, true, false};
        state.line = 0;
        step(listingOf(c.text), state);
        EXPECT_EQ(state.get(c.reg), c.value) << c.text;
        EXPECT_EQ(flagsText(state), c.flags) << c.text;
    }
    State shifted;
    shifted.line = 0;
    step(listingOf("shl edx, 31"), shifted);
    EXPECT_EQ(shifted[Register::EDX].known, 0x7FFFFFFFu);
    shifted.line = 0;
    step(listingOf("shr edx, 31"), shifted);
    EXPECT_EQ(shifted[Register::EDX].known, 0xFFFFFFFEu);
    State product;
    product[Register::EAX] = {0, 0xFFFFFFFFu, false};
    product.line = 0;
    step(listingOf("mul ebx"), product);
    EXPECT_EQ(product.get(Reg::EAX), 0u) << "0 times anything";
    EXPECT_EQ(product.get(Reg::EDX), 0u);
    EXPECT_EQ(flagsText(product), "0??0");
}

// Known bits exactly as the processor gives them, instruction by instruction, over every
// instruction the machine runs: from random registers and flags with random bits unknown, every
// bit and flag the machine reports known must be what it gives with those bits filled in, for
// each filling tried. The filled-in runs are the machine itself on wholly known operands, which
// AgainstTheProcessor holds to the processor. Where the known bits can be exact (results of the
// bitwise, additive, moving and shifting instructions, CF and SF, OF of the bitwise ones and
// the shifts), a bit reported unknown must also differ for some filling:
// the witnesses are the fillings with each register's unknown bits all 0 or all 1, and with
// each unknown bit alone 1.
struct Form {
    std::string text;
    bool exact = false;      // result bits exact, and CF and SF
    bool exactFlags = false; // OF too
};

// The forms each instruction is tried in: a switch over every instruction, so that one added to
// the machine without forms here fails to compile warnings-clean and fails below.
std::vector<Form> formsOf(Op op)
{
    const std::string m(listings::mnemonic(op));
    switch (op) {
    case Op::Mov:
    case Op::Movzx:
    case Op::Movsx:
        if (op == Op::Mov)
            return {{m + " eax, ebx", true, true},
                    {m + " ah, bl", true, true},
                    {m + " cx, dx", true, true}};
        return {{m + " eax, bl", true, true},
                {m + " eax, bx", true, true},
                {m + " cx, dh", true, true}};
    case Op::Cwd:
    case Op::Cdq:
        return {{m, true, true}};
    case Op::Add:
    case Op::Adc:
    case Op::Sub:
    case Op::Sbb:
    case Op::Cmp:
        return {{m + " eax, ebx", true, false}, {m + " ax, bx", true, false},
                {m + " ah, bl", true, false},   {m + " eax, eax", true, false},
                {m + " dl, dl", true, false},   {m + " ecx, 5", true, false},
                {m + " cx, -1", true, false}};
    case Op::Test:
    case Op::And:
    case Op::Or:
    case Op::Xor:
        return {{m + " eax, ebx", true, true}, {m + " ax, bx", true, true},
                {m + " ah, bl", true, true},   {m + " edx, edx", true, true},
                {m + " cl, cl", true, true},   {m + " ecx, 0", true, true},
                {m + " ecx, -1", true, true},  {m + " dx, 255", true, true}};
    case Op::Inc:
    case Op::Dec:
    case Op::Neg:
    case Op::Not:
        return {{m + " eax", true, op == Op::Not},
                {m + " bx", true, op == Op::Not},
                {m + " ch", true, op == Op::Not}};
    case Op::Shl:
    case Op::Shr:
    case Op::Sar:
        return {{m + " eax, 1", true, true},   {m + " eax, 31", true, true},
                {m + " bx, 1", true, true},    {m + " bx, 17", true, true},
                {m + " ah, 3", true, true},    {m + " dl, 9", true, true},
                {m + " eax, cl", false, false}};
    case Op::Mul:
    case Op::Imul:
    case Op::Div:
    case Op::Idiv: {
        std::vector<Form> forms = {{m + " ebx"}, {m + " bx"}, {m + " bl"}, {m + " eax"}};
        if (op == Op::Imul)
            forms.insert(forms.end(), {{m + " eax, ebx"}, {m + " cx, cx"}});
        return forms;
    }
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
        return {{m + " @1\nmov esi, 1\n@1:"}};
    }
    return {};
}

State filled(State partial, const std::array<std::uint32_t, registerCount> &fill,
             std::uint8_t flagFill)
{
    for (std::size_t r = 0; r < registerCount; ++r) {
        RegisterValue &v = partial.registers[r];
        v.bits = (v.bits & v.known) | (fill[r] & ~v.known);
        v.known = 0xFFFFFFFFu;
    }
    for (std::size_t f = 0; f < flagCount; ++f)
        if (!partial.flags[f])
            partial.flags[f] = (flagFill >> f & 1) != 0;
    return partial;
}

TEST(UnknownBits, KnownExactlyAsTheProcessorGivesThem)
{
    std::mt19937 random(1789);
    std::uniform_int_distribution<std::uint32_t> any;
    // unknown bits: none, a few, about half, most, a whole byte or half, all
    const auto unknownMask = [&]() -> std::uint32_t {
        switch (any(random) % 7) {
        case 0:
            return 0;
        case 1:
            return any(random) & any(random) & any(random);
        case 2:
            return any(random);
        case 3:
            return any(random) | any(random);
        case 4:
            return 0xFFu << (8 * (any(random) % 4));
        case 5:
            return any(random) % 2 ? 0xFFFF0000u : 0x0000FFFFu;
        default:
            return 0xFFFFFFFFu;
        }
    };
    std::size_t forms = 0, knownChecked = 0;
    for (const isa::Instruction &row : isa::instructions) {
        const Op op = row.op;
        const std::vector<Form> tried = formsOf(op);
        EXPECT_FALSE(tried.empty()) << listings::mnemonic(op) << " has no forms to try";
        for (const Form &form : tried) {
            ++forms;
            const listings::Listing listing = listingOf(form.text);
            for (int trial = 0; trial < 150 && !HasFailure(); ++trial) {
                State partial;
                for (std::size_t r = 0; r < registerCount; ++r) {
                    std::uint32_t value = any(random);
                    if (r == 3 && any(random) % 2)
                        value &= 0xFF; // a small EDX, so that some divisions go through
                    const std::uint32_t unknown = r < 4 ? unknownMask() : 0;
                    partial.registers[r] = {value & ~unknown, ~unknown, false};
                }
                const std::uint32_t flagUnknown = any(random) % 3 == 0 ? any(random) & 15 : 0;
                for (std::size_t f = 0; f < flagCount; ++f)
                    if (!(flagUnknown >> f & 1))
                        partial.flags[f] = (any(random) >> f & 1) != 0;
                partial.line = 0;
                State after = partial;
                step(listing, after);

                // every filling tried: random ones and the witnesses
                std::vector<std::pair<std::array<std::uint32_t, registerCount>, std::uint8_t>>
                    fillings;
                fillings.push_back({{}, 0});
                for (int n = 0; n < 4; ++n)
                    fillings.push_back({{any(random), any(random), any(random), any(random)},
                                        static_cast<std::uint8_t>(any(random) & 15)});
                if (form.exact) {
                    // each register's unknown bits all 0 or all 1, and the flags' too: among
                    // them the smallest and the largest sum, of a - b too
                    for (unsigned ones = 1; ones < 32; ++ones)
                        fillings.push_back({{ones & 1 ? ~0u : 0u, ones & 2 ? ~0u : 0u,
                                             ones & 4 ? ~0u : 0u, ones & 8 ? ~0u : 0u},
                                            static_cast<std::uint8_t>(ones & 16 ? 15 : 0)});
                    for (std::size_t r = 0; r < 4; ++r)
                        for (int bit = 0; bit < 32; ++bit)
                            if (!(partial.registers[r].known >> bit & 1)) {
                                std::array<std::uint32_t, registerCount> fill{};
                                fill[r] = 1u << bit;
                                fillings.push_back({fill, 0});
                            }
                    for (std::size_t f = 0; f < flagCount; ++f)
                        if (flagUnknown >> f & 1)
                            fillings.push_back({{}, static_cast<std::uint8_t>(1u << f)});
                }
                const auto what = [&] {
                    std::ostringstream text;
                    text << form.text << " from" << std::hex;
                    for (const RegisterValue &v : partial.registers)
                        text << " " << v.bits << "/" << v.known;
                    return text.str() + ", flags " + flagsText(partial);
                };
                std::array<std::uint32_t, registerCount> differs{};
                std::uint8_t flagsDiffer = 0;
                std::optional<State> first;
                for (const auto &[fill, flagFill] : fillings) {
                    State whole = filled(partial, fill, flagFill);
                    step(listing, whole);
                    if (after.fault == Fault::Divide) {
                        ASSERT_EQ(whole.fault, Fault::Divide) << what();
                    }
                    if (whole.fault != Fault::None || after.fault != Fault::None)
                        continue;
                    ASSERT_EQ(whole.line, after.line) << what() << ": where it goes on";
                    for (std::size_t r = 0; r < registerCount; ++r) {
                        const RegisterValue &p = after.registers[r];
                        ASSERT_EQ(p.bits & p.known, whole.registers[r].bits & p.known)
                            << what() << ", register " << r;
                        ++knownChecked;
                    }
                    for (std::size_t f = 0; f < flagCount; ++f) {
                        if (after.flags[f]) {
                            ASSERT_EQ(after.flags[f], whole.flags[f]) << what() << ", flag " << f;
                        }
                    }
                    if (!first) {
                        first = whole;
                        continue;
                    }
                    for (std::size_t r = 0; r < registerCount; ++r)
                        differs[r] |= whole.registers[r].bits ^ first->registers[r].bits;
                    for (std::size_t f = 0; f < flagCount; ++f)
                        if (whole.flags[f] != first->flags[f])
                            flagsDiffer |= static_cast<std::uint8_t>(1u << f);
                }
                if (!form.exact || !first)
                    continue;
                for (std::size_t r = 0; r < registerCount; ++r)
                    ASSERT_EQ(~after.registers[r].known & ~differs[r], 0u)
                        << what() << ": bits of register " << r
                        << " the same for every filling but reported unknown";
                // CF and SF always, OF where the form is exact for it. ZF is not: whether every
                // unknown bit of the result can be 0 at once, as in `xor eax, ebx` with EBX
                // unknown, the witnesses need not show.
                const std::uint8_t checked = form.exactFlags ? (1 | 4 | 8) : (1 | 4);
                for (std::size_t f = 0; f < flagCount; ++f) {
                    if ((checked >> f & 1) && !after.flags[f] && first->flags[f]) {
                        ASSERT_TRUE(flagsDiffer >> f & 1)
                            << what() << ": flag " << f
                            << " the same for every filling but reported unknown";
                    }
                }
            }
        }
    }
    EXPECT_GT(forms, 100u);
    EXPECT_GT(knownChecked, 100000u);
}

// The instruction table's flag columns, which the help and the flag notes word, against what
// the machine's semantics do on known operands from random flags: a flag outside `writes` is
// never touched, each flag in it changes for some operands, `undefined` is unknown after every
// run that writes flags, nothing else is ever unknown but `sometimes`, and `cleared` is 0.
TEST(InstructionTable, SaysWhatEachInstructionDoesToTheFlags)
{
    std::mt19937 random(2026);
    std::uniform_int_distribution<std::uint32_t> any;
    for (const isa::Instruction &row : isa::instructions) {
        std::uint8_t touched = 0, everUnknown = 0, alwaysUnknown = isa::allFlags;
        for (const Form &form : formsOf(row.op)) {
            const listings::Listing listing = listingOf(form.text);
            for (int trial = 0; trial < 200; ++trial) {
                State before;
                for (RegisterValue &r : before.registers)
                    r = {any(random) % 4 == 0 ? any(random) & 0xFF : any(random), ~0u, false};
                for (std::size_t f = 0; f < flagCount; ++f)
                    before.flags[f] = (any(random) >> f & 1) != 0;
                before.line = 0;
                State after = before;
                step(listing, after);
                if (after.fault != Fault::None)
                    continue;
                std::uint8_t changed = 0, unknown = 0, ones = 0;
                for (std::size_t f = 0; f < flagCount; ++f) {
                    const auto bit = static_cast<std::uint8_t>(1u << f);
                    changed |= after.flags[f] != before.flags[f] ? bit : 0;
                    unknown |= after.flags[f] ? 0 : bit;
                    ones |= after.flags[f].value_or(false) ? bit : 0;
                }
                ASSERT_EQ((ones | unknown) & row.cleared, 0)
                    << form.text << ": a flag it clears is not 0";
                touched |= changed;
                everUnknown |= unknown;
                if (changed) // a shift by 0 writes none
                    alwaysUnknown &= unknown;
            }
        }
        const std::string name(row.mnemonic);
        EXPECT_EQ(touched & ~row.writes, 0) << name << " changes a flag it keeps";
        EXPECT_EQ(touched, row.writes) << name << " never changes a flag it writes";
        EXPECT_EQ(row.undefined & ~alwaysUnknown, 0) << name << ": undefined, yet known";
        EXPECT_EQ(everUnknown & ~(row.undefined | row.sometimes), 0)
            << name << " leaves a flag undefined that the table does not say";
    }
}

// Every name in the tables is what the assembler reads, as that row's instruction or register.
TEST(InstructionTable, EveryNameAssemblesAsItsRow)
{
    for (const isa::Instruction &row : isa::instructions) {
        std::vector<std::string_view> names = {row.mnemonic};
        for (const std::string_view alias : row.aliases)
            if (!alias.empty())
                names.push_back(alias);
        for (const std::string_view name : names) {
            const std::string text = formsOf(row.op).front().text;
            const std::string renamed = std::string(name) + text.substr(row.mnemonic.size());
            EXPECT_EQ(listingOf(renamed).front().instruction.op, row.op) << renamed;
        }
    }
}

// Each register lies where the processor has it: writing all ones into it sets exactly its
// bits of its 32-bit register and nothing else.
TEST(InstructionTable, EachRegisterLiesInItsPlace)
{
    struct Place {
        const char *name;
        Register whole;
        std::uint32_t bits;
    };
    const Place places[] = {
        {"eax", Register::EAX, 0xFFFFFFFF}, {"ax", Register::EAX, 0xFFFF},
        {"al", Register::EAX, 0xFF},        {"ah", Register::EAX, 0xFF00},
        {"ebx", Register::EBX, 0xFFFFFFFF}, {"bx", Register::EBX, 0xFFFF},
        {"bl", Register::EBX, 0xFF},        {"bh", Register::EBX, 0xFF00},
        {"ecx", Register::ECX, 0xFFFFFFFF}, {"cx", Register::ECX, 0xFFFF},
        {"cl", Register::ECX, 0xFF},        {"ch", Register::ECX, 0xFF00},
        {"edx", Register::EDX, 0xFFFFFFFF}, {"dx", Register::EDX, 0xFFFF},
        {"dl", Register::EDX, 0xFF},        {"dh", Register::EDX, 0xFF00},
        {"edi", Register::EDI, 0xFFFFFFFF}, {"di", Register::EDI, 0xFFFF},
        {"esi", Register::ESI, 0xFFFFFFFF}, {"si", Register::ESI, 0xFFFF},
    };
    ASSERT_EQ(std::size(places), isa::registers.size());
    for (const Place &place : places) {
        State state;
        for (RegisterValue &r : state.registers)
            r = {0, ~0u, false};
        state.line = 0;
        step(listingOf(std::string("mov ") + place.name + ", -1"), state);
        for (std::size_t r = 0; r < registerCount; ++r)
            EXPECT_EQ(state.registers[r].bits,
                      r == static_cast<std::size_t>(place.whole) ? place.bits : 0u)
                << place.name << ", register " << r;
    }
}

} // namespace
} // namespace tavelin::machine

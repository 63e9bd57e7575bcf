// Inside the machine: a listing decoded once for quick running, the registers and flags packed,
// the bytes of x, and one step, split by the kind of instruction. Shared by the machine's own
// files only.
#pragma once

#include <vector>

#include "machine/machine.h"
#include "machine/machine_alu.h"

namespace tavelin::machine::code
{

using listings::Op;

// The step functions below are inlined into the running loop, which makes it several times
// faster.
#define TAVELIN_HOT TAVELIN_INLINE

inline constexpr std::uint8_t noRegister = 0xFF;

// An operand, decoded.
struct Ref {
    enum class Kind : std::uint8_t { None, Register, Variable, Immediate, Memory, Offset, Label };
    Kind kind = Kind::None;
    std::uint8_t reg = 0;    // Register: which 32-bit register
    std::uint8_t shift = 0;  // Register: 8 for AH to BH
    std::uint8_t width = 0;  // bits
    std::uint32_t mask = 0;  // of `width` bits
    std::uint32_t value = 0; // Immediate: the constant; Variable: its index
    // Memory: [base + index * scale + displacement], plus x's address for "x[...]"
    std::uint8_t base = noRegister, index = noRegister, scale = 1;
    bool plusX = false;
    std::int32_t displacement = 0;
};

// How the running loop takes an instruction: the common forms on registers, variables and
// constants directly, everything else through step().
enum class Fast : std::uint8_t {
    Generic,
    End, // past the last instruction
    Loop,
    Jump,
    Branch,
    Store, // mov [...], a register or constant
    Load,  // mov a register, [...]
    // mov, the arithmetic (add sub cmp test and or xor inc dec neg) and mul or one-operand
    // imul, with a register as target: of 32 or 16 bits, from a register, variable or constant
    Plain,
};
inline constexpr int plainForms = 3 * 2 * 3; // operation, width, source

// An instruction, decoded.
struct Instr {
    Op op = Op::Mov;
    std::uint8_t width = 32; // the operation's width in bits
    bool head = false;       // the first instruction of a loop that may be worked out at once
    Fast fast = Fast::Generic;
    bool straight = false; // `next` is the instruction right after it in the code
    Ref target, source;
    std::uint32_t next = 0; // the instruction after it; the code's size at the end
    std::uint32_t jump = 0; // where a taken jump goes on
    std::uint32_t line = 0; // its line in the listing
};

struct Code {
    std::vector<Instr> instrs; // and one more, Fast::End, after the last
    std::uint32_t first = 0;   // where the run starts
    std::size_t listingSize = 0;
    std::vector<std::uint32_t> atLine; // the instruction at each line (or the end)
    bool hasX = false;
    bool storesOnlyShown = false;
    bool loads = false; // some instruction reads x

    std::uint32_t end() const { return static_cast<std::uint32_t>(instrs.size() - 1); }
};

Code decode(listings::Listing listing, bool hasX, bool storesOnlyShown);

// Where a register as the listings name it lives: which 32-bit register, and how far up.
struct Place {
    std::uint8_t reg, shift;
};
Place placeOf(listings::Reg reg);

// The machine's state, packed for running: the same as State.
struct Core {
    std::array<std::uint32_t, 8> bits{};
    std::array<std::uint32_t, 8> known{};
    std::uint8_t inX = 0;   // one bit per register: it holds an address in x
    std::uint8_t flags = 0; // their values in bits 0 to 3, which are known in bits 4 to 7
    std::array<std::uint32_t, listings::varCount> vars{};
    std::uint16_t varsKnown = 0;
    std::uint32_t pc = 0; // the instruction about to run
    Fault fault = Fault::None;
    std::optional<Store> store;
    bool operator==(const Core &) const = default;
};

TAVELIN_HOT alu::FlagBits flagsOf(const Core &c)
{
    return {static_cast<std::uint8_t>(c.flags & 15), static_cast<std::uint8_t>(c.flags >> 4)};
}

TAVELIN_HOT void setFlags(Core &c, alu::FlagBits f)
{
    c.flags = static_cast<std::uint8_t>((f.value & f.known & 15) | (f.known & 15) << 4);
}

// What an instruction's effect on the flags leaves in c.
TAVELIN_HOT void applyFlags(Core &c, alu::FlagEffect effect)
{
    setFlags(c, effect.after(flagsOf(c)));
}

State toState(const Core &core, const Code &code);
Core toCore(const State &state, const Code &code);

// x's bytes, each known or not, and which of them changed since the last look.
class Memory
{
public:
    // All of x known and 0, as the program starts with it.
    Memory();
    ~Memory();
    Memory(const Memory &) = delete;
    Memory &operator=(const Memory &) = delete;

    // Which of the bits of `width` from `offset` are known: whole bytes.
    std::uint32_t knownMask(std::uint32_t offset, int width) const
    {
        std::uint32_t mask = 0;
        for (int i = 0; i < width / 8; ++i)
            mask |= known_[offset + i] ? 0xFFu << (8 * i) : 0;
        return mask;
    }

    std::uint32_t read(std::uint32_t offset, int width, bool &known) const
    {
        std::uint32_t value = 0;
        for (int i = width / 8 - 1; i >= 0; --i) {
            value = value << 8 | bytes_[offset + i];
            known = known && known_[offset + i];
        }
        return value;
    }

    void write(std::uint32_t offset, int width, std::uint32_t value, bool known)
    {
        for (int i = 0; i < width / 8; ++i) {
            const std::uint32_t at = offset + i;
            bytes_[at] = known ? static_cast<std::uint8_t>(value >> (8 * i)) : 0;
            known_[at] = known;
            changes_ += marked_[at] ^ 1;
            marked_[at] = 1;
        }
    }

    // `count` stores of `width` bits: the p-th at offset + stride * p, of value + step * p
    // (masked by `mask`); the same bytes as `count` calls of write(), in that order.
    void writeSeries(std::uint32_t offset, std::int32_t stride, std::uint32_t value,
                     std::uint32_t step, std::uint64_t count, int width, std::uint32_t mask,
                     bool known);

    // One byte as the checkpoints keep it: offset, known, value.
    static std::uint32_t pack(std::uint32_t offset, bool known, std::uint8_t value)
    {
        return offset << 9 | std::uint32_t{known} << 8 | value;
    }
    void unpack(std::uint32_t packed)
    {
        bytes_[packed >> 9] = static_cast<std::uint8_t>(packed);
        known_[packed >> 9] = (packed >> 8) & 1;
    }

    // The bytes changed since the last call, packed.
    std::vector<std::uint32_t> takeChanges();
    std::size_t changes() const { return changes_; }

    std::vector<Word> elements() const;
    const std::vector<std::uint8_t> &bytes() const { return bytes_; }
    const std::vector<std::uint8_t> &known() const { return known_; }
    void assign(const std::vector<std::uint8_t> &bytes, const std::vector<std::uint8_t> &known);

private:
    std::vector<std::uint8_t> bytes_, known_;
    std::vector<std::uint8_t> marked_; // changed since the last takeChanges()
    std::size_t changes_ = 0;
};

// A read operand: its bits, whether all of them are known, and whether it is an address in x;
// `knownBits` says which of its bits are known (unknown ones are 0 in `bits`).
struct Value {
    std::uint32_t bits = 0;
    bool known = false;
    bool inX = false;
    std::uint32_t knownBits = 0;

    alu::Bits asBits() const { return {bits & knownBits, knownBits}; }
};

// What an instruction did besides writing its results.
struct Effect {
    alu::FlagEffect flags;
    bool jumps = false;
};

// Where a memory operand points: a byte of x, or a fault. `inX`: the address is known and
// counts from x, though it may lie past x's end.
struct Address {
    std::uint32_t offset = 0;
    Fault fault = Fault::None;
    bool inX = false;
};

// The byte of x a memory operand starts at, in `offset`, and what keeps the processor from
// using it. `inX`: the address is known and counts from x, though it may lie past x's end.
TAVELIN_HOT Fault offsetOf(const Core &c, const Ref &r, const Code &code, std::uint32_t &offset,
                           bool &inX)
{
    inX = false;
    offset = static_cast<std::uint32_t>(r.displacement);
    if (!code.hasX)
        return Fault::NoX;
    int pointers = r.plusX;
    if (r.base != noRegister) {
        if (c.known[r.base] != 0xFFFFFFFFu)
            return Fault::Unknown;
        offset += c.bits[r.base];
        pointers += c.inX >> r.base & 1;
    }
    if (r.index != noRegister) {
        if (c.known[r.index] != 0xFFFFFFFFu)
            return Fault::Unknown;
        offset += c.bits[r.index] * r.scale;
        pointers += (c.inX >> r.index & 1) * r.scale; // a scaled address is no address in x
    }
    if (pointers != 1)
        return Fault::OutsideX;
    inX = true;
    return offset > listings::bytesOfX - r.width / 8 ? Fault::OutsideX : Fault::None;
}

TAVELIN_HOT Address addressOf(const Core &c, const Ref &r, const Code &code)
{
    Address address;
    address.fault = offsetOf(c, r, code, address.offset, address.inX);
    return address;
}

TAVELIN_HOT Value readRegister(const Core &c, std::uint8_t reg, std::uint8_t shift,
                               std::uint32_t mask, int width)
{
    const std::uint32_t knownBits = (c.known[reg] >> shift) & mask;
    return {(c.bits[reg] >> shift) & mask & knownBits, knownBits == mask,
            width == 32 && (c.inX >> reg & 1), knownBits};
}

TAVELIN_HOT Value read(Core &c, const Ref &r, const Code &code, const Memory *memory)
{
    switch (r.kind) {
    case Ref::Kind::Register:
        return readRegister(c, r.reg, r.shift, r.mask, r.width);
    case Ref::Kind::Variable: {
        const bool known = (c.varsKnown >> r.value & 1) != 0;
        return {c.vars[r.value], known, false, known ? r.mask : 0};
    }
    case Ref::Kind::Immediate:
        return {r.value, true, false, r.mask};
    case Ref::Kind::Offset:
        return {0, true, true, r.mask}; // counted from x itself
    case Ref::Kind::Memory: {
        if (code.storesOnlyShown)
            return {};
        const Address address = addressOf(c, r, code);
        if (address.fault != Fault::None) {
            c.fault = address.fault;
            return {};
        }
        if (!memory)
            return {};
        bool known = true;
        const std::uint32_t bits = memory->read(address.offset, r.width, known);
        const std::uint32_t knownBits = memory->knownMask(address.offset, r.width);
        return {bits & knownBits, known, false, knownBits};
    }
    default:
        return {};
    }
}

// Where a write to `r` goes: checked before the instruction changes anything.
TAVELIN_HOT Address targetOf(Core &c, const Ref &r, const Code &code)
{
    if (r.kind != Ref::Kind::Memory || code.storesOnlyShown)
        return {};
    const Address address = addressOf(c, r, code);
    c.fault = address.fault;
    return address;
}

// `knownBits`: which of the `width` bits written are known.
TAVELIN_HOT void writeRegisterBits(Core &c, std::uint8_t reg, std::uint8_t shift,
                                   std::uint32_t mask, int width, std::uint32_t bits,
                                   std::uint32_t knownBits, bool inX = false)
{
    const std::uint32_t m = mask << shift;
    knownBits &= mask;
    bits &= knownBits; // unknown bits are kept as 0, so that equal states compare equal
    c.bits[reg] = (c.bits[reg] & ~m) | ((bits << shift) & m);
    c.known[reg] = (c.known[reg] & ~m) | (knownBits << shift);
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << reg);
    const auto pointers =
        static_cast<std::uint8_t>((inX && width == 32) ? (c.inX | bit) : (c.inX & ~bit));
    if (pointers != c.inX) // stored only when it changes: no chain through memory
        c.inX = pointers;
}

TAVELIN_HOT void writeRegister(Core &c, std::uint8_t reg, std::uint8_t shift, std::uint32_t mask,
                               int width, std::uint32_t bits, bool known, bool inX = false)
{
    writeRegisterBits(c, reg, shift, mask, width, bits, known ? mask : 0, inX);
}

void recordStore(Core &c, const Ref &r, const Code &code, Address address, std::uint32_t bits,
                 bool known);

// `knownBits`: which bits written are known. A variable is known only as a whole, a byte of x
// only with all of its bits.
TAVELIN_HOT void writeBits(Core &c, const Ref &r, const Code &code, Memory *memory, Address address,
                           std::uint32_t bits, std::uint32_t knownBits, bool inX = false)
{
    knownBits &= r.mask;
    const bool known = knownBits == r.mask;
    switch (r.kind) {
    case Ref::Kind::Register:
        writeRegisterBits(c, r.reg, r.shift, r.mask, r.width, bits, knownBits, inX);
        break;
    case Ref::Kind::Variable: {
        c.vars[r.value] = known ? bits & r.mask : 0;
        const std::uint16_t bit = static_cast<std::uint16_t>(1u << r.value);
        c.varsKnown = known ? (c.varsKnown | bit) : (c.varsKnown & ~bit);
        break;
    }
    case Ref::Kind::Memory:
        if (memory && !code.storesOnlyShown) {
            if (known || knownBits == 0) {
                memory->write(address.offset, r.width, bits & r.mask, known);
            } else {
                for (int i = 0; i < r.width / 8; ++i)
                    memory->write(address.offset + static_cast<std::uint32_t>(i), 8,
                                  bits >> (8 * i), (knownBits >> (8 * i) & 0xFF) == 0xFF);
            }
        }
        recordStore(c, r, code, address, bits & r.mask, known);
        break;
    default:
        break;
    }
}

TAVELIN_HOT void write(Core &c, const Ref &r, const Code &code, Memory *memory, Address address,
                       std::uint32_t bits, bool known, bool inX = false)
{
    writeBits(c, r, code, memory, address, bits, known ? r.mask : 0, inX);
}

// The source is the target register itself, as in `xor eax, eax`.
TAVELIN_HOT bool sameRegister(const Instr &in)
{
    return in.target.kind == Ref::Kind::Register && in.source.kind == Ref::Kind::Register &&
           in.target.reg == in.source.reg && in.target.shift == in.source.shift &&
           in.target.width == in.source.width;
}

// The accumulator halves of mul and div: AL and AH, AX and DX, or EAX and EDX.
struct Halves {
    std::uint8_t low, high, highShift;
};

TAVELIN_HOT Halves halvesOf(int width)
{
    if (width == 8)
        return {0, 0, 8};
    return {0, 3, 0}; // EAX, EDX
}

// mov, movzx, movsx, cwd, cdq: no flag changes.
TAVELIN_HOT Effect moveKind(Core &c, const Instr &in, const Code &code, Memory *memory)
{
    const std::uint32_t mask = alu::maskOf(in.width);
    if (in.op == Op::Cwd || in.op == Op::Cdq) {
        const Value a = readRegister(c, 0, 0, mask, in.width);
        const alu::Bits upper = alu::signExtensionBits(in.width, a.asBits());
        writeRegisterBits(c, 3, 0, mask, in.width, upper.bits, upper.known);
        return {};
    }
    const Address address = targetOf(c, in.target, code);
    if (c.fault != Fault::None)
        return {};
    const Value v = read(c, in.source, code, memory);
    if (c.fault != Fault::None)
        return {};
    const alu::Bits bits =
        in.op == Op::Mov ? v.asBits() : alu::extendBits(in.op, in.source.width, v.asBits());
    writeBits(c, in.target, code, memory, address, bits.bits & mask, bits.known & mask,
              in.op == Op::Mov && v.inX);
    return {};
}

// add adc sub sbb cmp test and or xor inc dec neg not.
TAVELIN_HOT Effect arithmeticKind(Core &c, const Instr &in, const Code &code, Memory *memory)
{
    const Address address = targetOf(c, in.target, code);
    if (c.fault != Fault::None)
        return {};
    const Value a = read(c, in.target, code, memory);
    const Value b = read(c, in.source, code, memory);
    if (c.fault != Fault::None)
        return {};
    const alu::KnownResult r =
        alu::arithmeticBits(in.op, in.width, a.asBits(), b.asBits(), flagsOf(c), sameRegister(in));
    if (in.op != Op::Cmp && in.op != Op::Test) {
        bool inX = false; // an address in x plus or minus a number stays one
        if (in.op == Op::Add)
            inX = a.inX != b.inX;
        else if (in.op == Op::Sub)
            inX = a.inX && !b.inX;
        else if (in.op == Op::Inc || in.op == Op::Dec)
            inX = a.inX;
        writeBits(c, in.target, code, memory, address, r.value.bits, r.value.known, inX);
    }
    return {r.flags};
}

// shl shr sar.
TAVELIN_HOT Effect shiftKind(Core &c, const Instr &in, const Code &code, Memory *memory)
{
    const Address address = targetOf(c, in.target, code);
    if (c.fault != Fault::None)
        return {};
    const Value a = read(c, in.target, code, memory);
    const Value count = read(c, in.source, code, memory);
    if (c.fault != Fault::None)
        return {};
    if ((count.knownBits & 31) != 31) { // whether anything changes is unknown
        write(c, in.target, code, memory, address, 0, false);
        return {{0, 0, alu::allFlags}};
    }
    const alu::KnownResult r = alu::shiftBits(in.op, in.width, a.asBits(), count.bits);
    if ((count.bits & 31) != 0)
        writeBits(c, in.target, code, memory, address, r.value.bits, r.value.known);
    return {r.flags};
}

// mul imul div idiv.
TAVELIN_HOT Effect multiplyKind(Core &c, const Instr &in, const Code &code, Memory *memory)
{
    const std::uint32_t mask = alu::maskOf(in.width);
    const Value b = read(c, in.source, code, memory);
    if (c.fault != Fault::None)
        return {};
    if (in.target.kind != Ref::Kind::None) { // imul with two operands
        const Value a = read(c, in.target, code, memory);
        const alu::KnownProduct p = alu::multiplyBits(in.op, in.width, a.asBits(), b.asBits());
        writeBits(c, in.target, code, memory, {}, p.low.bits, p.low.known);
        return {p.flags};
    }
    const Halves h = halvesOf(in.width);
    const Value low = readRegister(c, h.low, 0, mask, in.width);
    if (in.op == Op::Mul || in.op == Op::Imul) {
        const alu::KnownProduct p = alu::multiplyBits(in.op, in.width, low.asBits(), b.asBits());
        writeRegisterBits(c, h.low, 0, mask, in.width, p.low.bits, p.low.known);
        writeRegisterBits(c, h.high, h.highShift, mask, in.width, p.high.bits, p.high.known);
        return {p.flags};
    }
    const Value high = readRegister(c, h.high, h.highShift, mask, in.width);
    const alu::FlagEffect undefined{0, 0, alu::allFlags};
    if (b.known && (b.bits & mask) == 0) {
        c.fault = Fault::Divide;
        return {};
    }
    if (low.known && high.known && (low.bits | high.bits) == 0 && (b.bits & b.knownBits) != 0) {
        // 0 divided by a divisor with a 1 in it: 0, remainder 0, whatever the other bits are
        writeRegister(c, h.low, 0, mask, in.width, 0, true);
        writeRegister(c, h.high, h.highShift, mask, in.width, 0, true);
        return {undefined};
    }
    if (!(low.known && high.known && b.known)) {
        writeRegister(c, h.low, 0, mask, in.width, 0, false);
        writeRegister(c, h.high, h.highShift, mask, in.width, 0, false);
        return {undefined};
    }
    const auto q = alu::divide(in.op, in.width, low.bits, high.bits, b.bits);
    if (!q) {
        c.fault = Fault::Divide;
        return {};
    }
    writeRegister(c, h.low, 0, mask, in.width, q->low, true);
    writeRegister(c, h.high, h.highShift, mask, in.width, q->high, true);
    return {undefined};
}

// jmp, the conditional jumps, loop and jecxz: no flag changes.
TAVELIN_HOT Effect controlKind(Core &c, const Instr &in)
{
    switch (in.op) {
    case Op::Jmp:
        return {{}, true};
    case Op::Loop:
    case Op::Jecxz: {
        const std::uint8_t ecx = 2;
        if (c.known[ecx] != 0xFFFFFFFFu) {
            c.fault = Fault::Unknown;
            return {};
        }
        if (in.op == Op::Jecxz)
            return {{}, c.bits[ecx] == 0};
        c.bits[ecx] -= 1; // ECX := ECX - 1, then back while it is not 0
        if (c.inX & (1u << ecx))
            c.inX &= static_cast<std::uint8_t>(~(1u << ecx));
        return {{}, c.bits[ecx] != 0};
    }
    default: {
        const auto jumps = alu::condition(in.op, flagsOf(c));
        if (!jumps)
            c.fault = Fault::Unknown;
        return {{}, jumps.value_or(false)};
    }
    }
}

// Runs the instruction at c.pc and moves on. Returns false, changing nothing but c.fault, when
// the processor refuses it.
TAVELIN_HOT bool step(Core &c, const Code &code, Memory *memory)
{
    const Instr &in = code.instrs[c.pc];
    Effect effect;
    switch (alu::kindOf(in.op)) {
    case alu::Kind::Move:
        effect = moveKind(c, in, code, memory);
        break;
    case alu::Kind::Arithmetic:
        effect = arithmeticKind(c, in, code, memory);
        break;
    case alu::Kind::Shift:
        effect = shiftKind(c, in, code, memory);
        break;
    case alu::Kind::Multiply:
        effect = multiplyKind(c, in, code, memory);
        break;
    case alu::Kind::Control:
        effect = controlKind(c, in);
        break;
    }
    if (c.fault != Fault::None)
        return false;
    applyFlags(c, effect.flags);
    c.pc = effect.jumps ? in.jump : in.next;
    return true;
}

// Runs up to `budget` instructions and returns how many ran. Stops early at the end, at a
// fault (c.pc at the refused instruction), or, with `heads`, on coming to a loop's head.
std::uint64_t run(Core &c, const Code &code, Memory *memory, std::uint64_t budget, bool heads);

} // namespace tavelin::machine::code

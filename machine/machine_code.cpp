// Decoding a listing for the machine, converting its packed state, and the running loop.
#include "machine/machine_code.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <mutex>
#include <optional>

namespace tavelin::machine::code
{
namespace
{

using listings::LineKind;
using listings::Listing;
using listings::Operand;
using listings::Reg;
using OperandKind = Operand::Kind;

} // namespace

// Partial registers have no storage of their own. Each name resolves to its row's parent, and the
// row's offset becomes the shift by which storeFast() brings the parent's bits down, as for AH
// within EAX.
Place placeOf(Reg reg)
{
    const isa::Register &row = isa::registerRow(reg);
    return {row.parent, row.offset};
}

namespace
{

// The first instruction line from `line` on, or the listing's size; `end` stops the run.
std::size_t nextInstruction(Listing listing, std::size_t line)
{
    while (line < listing.size() && listing[line].kind != LineKind::Instruction) {
        // Only reached on a line that is not an instruction. Stopping here and running off the
        // listing give the same answer, listing.size(), which decode() turns into the index past
        // the last instruction.
        if (listing[line].kind == LineKind::End)
            return listing.size();
        ++line;
    }
    return line;
}

// Zero means that the operand settles no width, either because its kind has none or because none
// was written. instructionWidth() then asks the next operand.
int operandWidth(const Operand &operand)
{
    if (operand.kind == OperandKind::Register)
        return listings::widthOf(operand.reg);
    if (operand.kind == OperandKind::Label || operand.kind == OperandKind::None)
        return 0;
    return operand.width;
}

// The width an instruction works at: its target's, else its one operand's. Tables written
// without widths take a register operand's, else 32 bits (`mul basis`).
int instructionWidth(const listings::Instruction &in)
{
    if (in.op == Op::Cwd || in.op == Op::Cdq) // AX to DX:AX, EAX to EDX:EAX
        return in.op == Op::Cwd ? 16 : 32;
    // The target is asked first, and a zero passes the question on: a memory target written
    // without a width, stored from a 16-bit register, works at 16 bits.
    int width = operandWidth(in.target);
    if (width == 0)
        width = operandWidth(in.source);
    if (width == 0) {
        for (const Operand *operand : {&in.target, &in.source})
            if (operand->kind == OperandKind::Register)
                return listings::widthOf(operand->reg);
        width = 32;
    }
    return width;
}

// Flattens a listing's operand into the form the handlers read. A width written on the operand
// wins over the instruction's, and a register's own width wins over both.
Ref refOf(const Operand &operand, int instructionWidth)
{
    Ref r;
    r.width = static_cast<std::uint8_t>(operand.width != 0 ? operand.width : instructionWidth);
    switch (operand.kind) {
    case OperandKind::None:
        r.kind = Ref::Kind::None;
        break;
    case OperandKind::Register: {
        r.kind = Ref::Kind::Register;
        const Place place = placeOf(operand.reg);
        r.reg = place.reg;
        r.shift = place.shift;
        r.width = static_cast<std::uint8_t>(listings::widthOf(operand.reg));
        break;
    }
    case OperandKind::Variable:
        r.kind = Ref::Kind::Variable;
        // The variable's number serves twice later on: as the index into Core::vars and as the bit
        // to test in Core::varsKnown.
        r.value = static_cast<std::uint32_t>(operand.var);
        break;
    case OperandKind::Immediate:
        r.kind = Ref::Kind::Immediate;
        // Cut to the width here so that the handlers can use the value as it is: -1 at 16 bits is
        // kept as 0xFFFF.
        r.value = operand.immediate & alu::maskOf(r.width);
        break;
    case OperandKind::Label:
        r.kind = Ref::Kind::Label;
        break;
    case OperandKind::OffsetOfX:
        r.kind = Ref::Kind::Offset;
        break;
    case OperandKind::ElementOfX:
        r.kind = Ref::Kind::Memory;
        // Base and index are optional, and just the parent register's number is kept. A missing
        // one leaves the Ref's default in place.
        if (operand.base)
            r.base = placeOf(*operand.base).reg;
        if (operand.index)
            r.index = placeOf(*operand.index).reg;
        r.scale = operand.scale;
        r.plusX = operand.plusX;
        r.displacement = operand.displacement;
        break;
    }
    // Has to come after the switch, since the register case replaces the width that the mask is
    // made from.
    r.mask = alu::maskOf(r.width);
    return r;
}

// jecxz goes through step().
Fast controlFast(Op op)
{
    // Any control instruction not named here is taken for a conditional jump and ends up in
    // alu::condition() by way of branchFast(). A new kind of control instruction needs its own
    // case.
    return op == Op::Loop    ? Fast::Loop
           : op == Op::Jmp   ? Fast::Jump
           : op == Op::Jecxz ? Fast::Generic
                             : Fast::Branch;
}

// mov, the arithmetic and mul or one-operand imul on a register of 32 or 16 bits (at its low
// bits), from a register like it, a variable or a constant: the position of its handler.
std::optional<int> plainForm(const Instr &in)
{
    // 0 for moves, 1 for arithmetic, 2 for the multiplications. The number is also the rank of the
    // group in TAVELIN_PLAIN_FORMS.
    int operation = 0;
    switch (in.op) {
    case Op::Mov:
        break;
    case Op::Add:
    case Op::Sub:
    case Op::Cmp:
    case Op::Test:
    case Op::And:
    case Op::Or:
    case Op::Xor:
    case Op::Inc:
    case Op::Dec:
    case Op::Neg:
        operation = 1;
        break;
    case Op::Mul:
    case Op::Imul:
        operation = 2;
        break;
    default:
        return std::nullopt;
    }
    const Ref &target = in.target;
    // A multiplication qualifies only without a target, its product going to fixed registers, so
    // imul with a target operand is turned down. The others need a register that starts at bit 0,
    // which rules out AH and its like.
    if (operation == 2 ? target.kind != Ref::Kind::None
                       : target.kind != Ref::Kind::Register || target.shift != 0)
        return std::nullopt;
    if ((in.width != 32 && in.width != 16) || (operation != 2 && target.width != in.width))
        return std::nullopt;
    const Ref &source = in.source;
    int kind = 0;
    switch (source.kind) {
    case Ref::Kind::Register:
        if (source.shift != 0 || source.width != in.width)
            return std::nullopt;
        break;
    case Ref::Kind::Variable:
        kind = 1;
        break;
    case Ref::Kind::Immediate:
    // Instructions without a source, such as inc and neg, share the constant's handlers, where
    // knownOf() answers true without looking at a register or variable.
    case Ref::Kind::None:
        kind = 2;
        break;
    default:
        return std::nullopt;
    }
    if (source.kind != Ref::Kind::None && source.width != in.width)
        return std::nullopt;
    // Six forms to an operation, three to a width, one to a source kind. A 16-bit add from a
    // variable gives 1 * 6 + 3 + 1 = 10, which is arithmetic16v, counting from 0 in
    // TAVELIN_PLAIN_FORMS. Reordering either side breaks the match.
    return operation * 6 + (in.width == 16) * 3 + kind;
}

// Picks the handler once, at decoding, so that the run makes no such choice again. What no test
// claims stays Generic and goes through step(). Arithmetic with an operand in memory ends there
// too, as plainForm() turns it down.
Fast fastOf(const Instr &in)
{
    if (alu::kindOf(in.op) == alu::Kind::Control)
        return controlFast(in.op);
    if (in.op == Op::Mov && in.target.kind == Ref::Kind::Memory &&
        (in.source.kind == Ref::Kind::Register || in.source.kind == Ref::Kind::Immediate))
        return Fast::Store;
    if (in.op == Op::Mov && in.source.kind == Ref::Kind::Memory &&
        in.target.kind == Ref::Kind::Register)
        return Fast::Load;
    if (const auto form = plainForm(in))
        return static_cast<Fast>(static_cast<int>(Fast::Plain) + *form);
    return Fast::Generic;
}

} // namespace

// Works in two passes: the first numbers the instruction lines, the second fills the instructions
// in. A jump forward needs the number of an instruction that has not been decoded yet, so the
// numbers must be complete first.
Code decode(Listing listing, bool hasX, bool storesOnlyShown)
{
    Code code;
    code.listingSize = listing.size();
    code.hasX = hasX;
    code.storesOnlyShown = storesOnlyShown;
    // Lines that hold no instruction keep a 0 here that means nothing. Lookups must therefore go
    // through nextInstruction() or check the line's kind first.
    std::vector<std::uint32_t> indexOfLine(listing.size() + 1);
    for (std::size_t line = 0; line < listing.size(); ++line) {
        if (listing[line].kind == LineKind::Instruction) {
            indexOfLine[line] = static_cast<std::uint32_t>(code.instrs.size());
            Instr in;
            in.line = static_cast<std::uint32_t>(line);
            code.instrs.push_back(in);
        }
    }
    const auto end = static_cast<std::uint32_t>(code.instrs.size());
    // Maps a line to the instruction that runs next from there. A line equal to listing.size() is
    // allowed, as happens after the last line, and gives `end`.
    const auto instructionAt = [&](std::size_t line) {
        const std::size_t found = nextInstruction(listing, line);
        return found >= listing.size() ? end : indexOfLine[found];
    };
    for (Instr &in : code.instrs) {
        const listings::Instruction &decoded = listing[in.line].instruction;
        in.op = decoded.op;
        in.width = static_cast<std::uint8_t>(instructionWidth(decoded));
        in.target = refOf(decoded.target, in.width);
        in.source = refOf(decoded.source, in.width);
        in.next = instructionAt(in.line + 1);
        // A label may be followed by lines that are not instructions, so the jump is resolved to
        // the next real one, or to `end` if none follows.
        if (decoded.target.kind == OperandKind::Label)
            in.jump = instructionAt(listings::lineAfterLabel(listing, decoded.target.label));
        // A target in memory counts as a load too, unless the instruction is mov: the others work
        // on what is already there, while mov just overwrites it.
        const bool loads = in.source.kind == Ref::Kind::Memory ||
                           (in.target.kind == Ref::Kind::Memory && in.op != Op::Mov);
        in.fast = fastOf(in);
        code.loads = code.loads || loads;
    }
    // Lets run() add one to its pointer instead of reading `next`. This is false where an `end`
    // line stands between two instructions: the first one's `next` is then past the last
    // instruction, not i + 1. For the last instruction it holds, as the entry appended below sits
    // right there.
    for (std::size_t i = 0; i < code.instrs.size(); ++i)
        code.instrs[i].straight = code.instrs[i].next == i + 1;
    // A closing entry whose handler leaves the run. Falling off the code or jumping to `end` lands
    // on it, so the loop needs no bounds check on its pointer.
    Instr past;
    past.fast = Fast::End;
    code.instrs.push_back(past);
    code.first = instructionAt(0);
    // One entry more than there are lines, all starting as `end`. A state placed on a line without
    // an instruction therefore counts as finished in toCore(), while `first` above skips ahead to
    // the next instruction.
    code.atLine.resize(listing.size() + 1, end);
    for (std::size_t line = 0; line < listing.size(); ++line)
        if (listing[line].kind == LineKind::Instruction)
            code.atLine[line] = indexOfLine[line];
    return code;
}

// Unpacks the bit sets into one entry per register, flag and variable. Unknown register bits come
// out as 0, and unknown flags and variables stay empty, so cores that differ only in unknown bits
// of registers give the same registers.
State toState(const Core &core, const Code &code)
{
    State state;
    for (std::size_t r = 0; r < registerCount; ++r)
        state.registers[r] = {core.bits[r] & core.known[r], core.known[r],
                              (core.inX >> r & 1) != 0};
    for (std::size_t f = 0; f < flagCount; ++f)
        if (flagsOf(core).known >> f & 1)
            state.flags[f] = (flagsOf(core).value >> f & 1) != 0;
    for (std::size_t v = 0; v < listings::varCount; ++v)
        if (core.varsKnown >> v & 1)
            state.variables[v] = core.vars[v];
    state.store = core.store;
    // The closing entry belongs to no line, so it is reported as the line after the last one.
    // toCore() reads that back as end().
    state.line = core.pc == code.end() ? code.listingSize : code.instrs[core.pc].line;
    state.fault = core.fault;
    // Derived from the fault for the reader's convenience. toCore() restores `fault` alone and
    // does not look at this.
    state.divideError = core.fault == Fault::Divide;
    return state;
}

// The way back from toState(), which needs the same Code: `line` is translated by its atLine
// table.
Core toCore(const State &state, const Code &code)
{
    Core core;
    for (std::size_t r = 0; r < registerCount; ++r) {
        core.bits[r] = state.registers[r].bits & state.registers[r].known;
        core.known[r] = state.registers[r].known;
        // One bit for each register, in a single byte, so this packing holds for at most eight
        // registers.
        if (state.registers[r].inX)
            core.inX |= static_cast<std::uint8_t>(1u << r);
    }
    alu::FlagBits flags;
    for (std::size_t f = 0; f < flagCount; ++f) {
        // The outer test asks whether the flag is known, the inner one whether it is set. A flag's
        // value bit is thus set only together with its known bit.
        if (state.flags[f]) {
            flags.known |= static_cast<std::uint8_t>(1u << f);
            if (*state.flags[f])
                flags.value |= static_cast<std::uint8_t>(1u << f);
        }
    }
    setFlags(core, flags);
    for (std::size_t v = 0; v < listings::varCount; ++v) {
        if (state.variables[v]) {
            core.vars[v] = *state.variables[v];
            core.varsKnown |= static_cast<std::uint16_t>(1u << v);
        }
    }
    core.store = state.store;
    core.pc = state.line >= code.listingSize ? code.end() : code.atLine[state.line];
    core.fault = state.fault;
    return core;
}

namespace
{

// The buffers of the latest Memory that ended, set back to the start: fresh pages from the
// system for every run would cost more than a short run itself. One for the whole program, taken
// and given back under a lock, as runs end on any thread (the own-version window's on threads
// that end with them). Kept per thread, they would be freed as the thread ends, and MinGW frees
// a thread_local's storage before it runs its destructor. Never destroyed: a run may still end
// while the program does.
struct Spare {
    std::vector<std::uint8_t> bytes, known, marked;
};

struct SparePool {
    std::mutex mutex;
    std::optional<Spare> spare;
};

SparePool &sparePool()
{
    static auto *pool = new SparePool;
    return *pool;
}

} // namespace

Memory::Memory()
{
    // Swapping with an empty optional takes the buffers and leaves the pool empty, so a second
    // Memory alive at the same time finds nothing and allocates its own. The lock covers just the
    // swap.
    std::optional<Spare> spare;
    {
        SparePool &pool = sparePool();
        const std::lock_guard lock(pool.mutex);
        spare.swap(pool.spare);
    }
    if (spare) {
        bytes_ = std::move(spare->bytes);
        known_ = std::move(spare->known);
        marked_ = std::move(spare->marked);
        return;
    }
    // The starting state: every byte is 0, known, and unmarked. The destructor brings used buffers
    // back to exactly this, which is why the branch above can take them as they are.
    bytes_.assign(listings::bytesOfX, 0);
    known_.assign(listings::bytesOfX, 1);
    marked_.assign(listings::bytesOfX, 0);
}

Memory::~Memory()
{
    SparePool &pool = sparePool();
    {
        const std::lock_guard lock(pool.mutex);
        // A first look, so that buffers nobody will take are not cleared for nothing. The clearing
        // then runs outside the lock and does not hold up other threads.
        if (pool.spare)
            return;
    }
    std::fill(bytes_.begin(), bytes_.end(), 0);
    std::fill(known_.begin(), known_.end(), 1);
    if (changes_ != 0) // otherwise takeChanges() has cleared every mark
        std::fill(marked_.begin(), marked_.end(), 0);
    const std::lock_guard lock(pool.mutex);
    // Asked again because another thread may have filled the pool during the clearing. In that
    // case these buffers are simply freed with the object.
    if (!pool.spare)
        pool.spare.emplace(Spare{std::move(bytes_), std::move(known_), std::move(marked_)});
}

// Hands over the bytes written since the last call, in ascending order of offset, each packed with
// its current value. Clearing the marks as it goes starts the next round of changes.
std::vector<std::uint32_t> Memory::takeChanges()
{
    std::vector<std::uint32_t> packed;
    packed.reserve(changes_);
    // Relies on changes_ being the exact number of marks, which lets the scan end early: with
    // bytes 10, 11 and 12 marked, nothing after offset 12 is looked at.
    for (std::uint32_t at = 0; at < marked_.size() && packed.size() < changes_; ++at) {
        if (marked_[at]) {
            packed.push_back(pack(at, known_[at] != 0, bytes_[at]));
            marked_[at] = 0;
        }
    }
    changes_ = 0;
    return packed;
}

namespace
{

// How many of `length` bytes, each 0 or 1, are 1: eight at a time.
std::size_t ones(const std::uint8_t *bytes, std::size_t length)
{
    std::size_t n = 0, i = 0;
    for (; i + 8 <= length; i += 8) {
        std::uint64_t word;
        // Copied rather than read through a cast pointer, as the address need not be aligned. The
        // host's byte order does not matter to a count of bits.
        std::memcpy(&word, bytes + i, sizeof word);
        n += static_cast<std::size_t>(std::popcount(word));
    }
    for (; i < length; ++i)
        n += bytes[i];
    return n;
}

} // namespace

// Has the effect of `count` stores in a row, pass p writing value + step * p at offset + stride *
// p. No offset is checked here, so the caller must know that all passes stay inside x.
void Memory::writeSeries(std::uint32_t offset, std::int32_t stride, std::uint32_t value,
                         std::uint32_t step, std::uint64_t count, int width, std::uint32_t mask,
                         bool known)
{
    // Without this, count - 1 below would wrap around for a negative stride.
    if (count == 0)
        return;
    const auto bytesPer = static_cast<std::uint32_t>(width / 8);
    // Computed modulo 2^32, which makes a negative stride work in unsigned numbers: offset 8 and
    // stride -2 give 2 for p = 3.
    const auto pass = [&](std::uint64_t p) {
        return static_cast<std::uint32_t>(offset + static_cast<std::uint32_t>(stride) *
                                                       static_cast<std::uint32_t>(p));
    };
    std::uint8_t *bytes = bytes_.data();
    std::uint8_t *const marked = marked_.data();
    // Negated in 64 bits because the lowest 32-bit number has no positive counterpart in 32. A
    // stride of 0 also takes this branch, all its stores falling on one place.
    if (static_cast<std::uint32_t>(stride < 0 ? -std::int64_t{stride} : stride) != bytesPer) {
        // Stores that may overlap or leave gaps: one by one, later ones winning.
        std::uint8_t *const knownBytes = known_.data();
        // Counted in a local: a store through a byte pointer may alias any object, so the member
        // would otherwise have to be reloaded and stored for each byte.
        std::size_t changes = changes_;
        for (std::uint64_t p = 0; p < count; ++p) {
            const std::uint32_t at = pass(p);
            const std::uint32_t v =
                known ? (value + step * static_cast<std::uint32_t>(p)) & mask : 0;
            for (std::uint32_t i = 0; i < bytesPer; ++i) {
                bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
                knownBytes[at + i] = known;
                // Adds 1 only for a byte not marked before. A byte written twice thus counts once,
                // as takeChanges() needs.
                changes += marked[at + i] ^ 1;
                marked[at + i] = 1;
            }
        }
        changes_ = changes;
        return;
    }
    // Side by side without overlap: one stretch of x, whatever the order.
    const std::uint32_t low = stride < 0 ? pass(count - 1) : offset;
    const std::size_t length = count * bytesPer;
    // Must come before the marks are set. For 16-bit stores with offset 8, stride -2 and count 4,
    // `low` is 2 and the length 8, covering bytes 2 to 9. If three of them were marked already, 5
    // are added.
    changes_ += length - ones(marked + low, length);
    std::fill_n(marked + low, length, std::uint8_t{1});
    std::fill_n(known_.data() + low, length, static_cast<std::uint8_t>(known));
    if (!known) {
        std::fill_n(bytes + low, length, std::uint8_t{0});
        return;
    }
    // Little-endian, as x86 stores them, whatever the host.
    const auto fill = [&]<typename Unit>(Unit) {
        // Starts at `offset`, not `low`, as the first value belongs to the first pass. With 8-bit
        // stores from offset 9, stride -1, value 5 and step 1, byte 9 gets 5, byte 8 gets 6 and
        // byte 7 gets 7.
        std::uint8_t *at = bytes + offset;
        const std::ptrdiff_t by = stride;
        std::uint32_t v = value;
        for (std::uint64_t p = 0; p < count; ++p, at += by, v += step) {
            std::array<std::uint8_t, sizeof(Unit)> little;
            for (std::size_t i = 0; i < sizeof(Unit); ++i)
                little[i] = static_cast<std::uint8_t>((v & mask) >> (8 * i));
            std::memcpy(at, little.data(), sizeof(Unit));
        }
    };
    // The argument's value is not used. Its type fixes the size of each copy at compile time.
    if (bytesPer == 1)
        fill(std::uint8_t{});
    else if (bytesPer == 2)
        fill(std::uint16_t{});
    else
        fill(std::uint32_t{});
}

// Joins each pair of bytes with the lower address as the low half: 0x34 followed by 0x12 is
// 0x1234. The known marks are not consulted, so the result does not tell which elements are
// unknown.
std::vector<Word> Memory::elements() const
{
    std::vector<Word> elements(listings::elementsOfX);
    for (std::size_t i = 0; i < elements.size(); ++i)
        elements[i] = static_cast<Word>(bytes_[2 * i] | bytes_[2 * i + 1] << 8);
    return elements;
}

// The new contents become the baseline, with no changes pending. marked_ keeps its size, so both
// vectors need listings::bytesOfX entries.
void Memory::assign(const std::vector<std::uint8_t> &bytes, const std::vector<std::uint8_t> &known)
{
    bytes_ = bytes;
    known_ = known;
    if (changes_ != 0)
        std::fill(marked_.begin(), marked_.end(), 0);
    changes_ = 0;
}

void recordStore(Core &c, const Ref &r, const Code &code, Address address, std::uint32_t bits,
                 bool known)
{
    if (code.storesOnlyShown)
        address = addressOf(c, r, code);
    // An unknown value or an address outside x also wipes the store recorded before, so c.store
    // never describes an older store than the latest one.
    if (!known || !address.inX) {
        c.store.reset();
        return;
    }
    // The offset becomes an element number plus a flag for an odd byte, the value two halves. A
    // 32-bit store of 0x00050003 at offset 6 gives element 3 with halves 3 and 5. At offset 7 it
    // is still element 3, with the flag set.
    c.store = Store{address.offset / 2, static_cast<std::uint16_t>(bits), r.width,
                    static_cast<std::uint16_t>(bits >> 16), (address.offset & 1) != 0};
}

namespace
{

// The running loop's own operand access: registers at their low `Width` bits, variables and
// constants, each form a handler of its own. Plain numbers rather than a Value: in the one
// large function a Value ended up in a stack slot, which chained each step to the one before.
template <int Width, Ref::Kind Kind> TAVELIN_HOT std::uint32_t bitsOf(const Core &c, const Ref &r)
{
    if constexpr (Kind == Ref::Kind::Register)
        return c.bits[r.reg] & alu::maskOf(Width);
    else if constexpr (Kind == Ref::Kind::Variable)
        return c.vars[r.value];
    else
        return r.value;
}

template <int Width, Ref::Kind Kind> TAVELIN_HOT bool knownOf(const Core &c, const Ref &r)
{
    constexpr std::uint32_t mask = alu::maskOf(Width);
    // One unknown bit within the width makes the whole operand unknown here. Unknown bits above
    // the width do not matter.
    if constexpr (Kind == Ref::Kind::Register)
        return (c.known[r.reg] & mask) == mask;
    else if constexpr (Kind == Ref::Kind::Variable)
        return (c.varsKnown >> r.value & 1) != 0;
    else
        return true;
}

template <int Width, Ref::Kind Kind> TAVELIN_HOT bool inXOf(const Core &c, const Ref &r)
{
    // Only a full 32-bit register can carry an address in x, so a 16-bit copy of one is a plain
    // number.
    if constexpr (Kind == Ref::Kind::Register && Width == 32)
        return (c.inX >> r.reg & 1) != 0;
    else
        return false;
}

template <int Width>
TAVELIN_HOT void writeFast(Core &c, std::uint8_t reg, std::uint32_t bits, bool known, bool inX)
{
    // Bits above the width survive: writing 0xABCD at 16 bits over 0x12345678 leaves 0x1234ABCD.
    // An unknown result is stored as zero bits with their known bits cleared. A 16-bit write also
    // ends the register's standing as an address in x.
    constexpr std::uint32_t mask = alu::maskOf(Width);
    c.bits[reg] = (c.bits[reg] & ~mask) | (known ? bits & mask : 0);
    c.known[reg] = known ? (c.known[reg] | mask) : (c.known[reg] & ~mask);
    const auto bit = static_cast<std::uint8_t>(1u << reg);
    const auto pointers =
        static_cast<std::uint8_t>((Width == 32 && inX) ? (c.inX | bit) : (c.inX & ~bit));
    if (pointers != c.inX) // stored only when it changes: no chain through memory
        c.inX = pointers;
}

// The plain forms take only operands whose bits are all known: others go the way step() goes,
// which knows them bit by bit.
template <int Width, Ref::Kind Kind>
TAVELIN_HOT void moveFast(Core &c, const Instr &in, const Code &code)
{
    if (!knownOf<Width, Kind>(c, in.source)) [[unlikely]] {
        // There is no memory to pass on, since plainForm() admits no operand that lies in memory.
        moveKind(c, in, code, nullptr);
        return;
    }
    writeFast<Width>(c, in.target.reg, bitsOf<Width, Kind>(c, in.source),
                     knownOf<Width, Kind>(c, in.source), inXOf<Width, Kind>(c, in.source));
}

template <int Width, Ref::Kind Kind>
TAVELIN_HOT void arithmeticFast(Core &c, const Instr &in, const Code &code)
{
    constexpr auto Register = Ref::Kind::Register;
    if (!knownOf<Width, Register>(c, in.target) || !knownOf<Width, Kind>(c, in.source))
        [[unlikely]] {
        applyFlags(c, arithmeticKind(c, in, code, nullptr).flags);
        return;
    }
    const std::uint32_t a = bitsOf<Width, Register>(c, in.target);
    const std::uint32_t b = bitsOf<Width, Kind>(c, in.source);
    const alu::Result r = alu::arithmetic(in.op, Width, a, b, false);
    const bool known = knownOf<Width, Register>(c, in.target) && knownOf<Width, Kind>(c, in.source);
    if (in.op != Op::Cmp && in.op != Op::Test) {
        // Read before writeFast() below changes the target's mark. An address plus or minus a
        // number is still an address, and so is one after inc or dec. The sum of two addresses is
        // not, nor is their difference, which is a mere distance. The remaining operations drop
        // the mark.
        const bool aInX = inXOf<Width, Register>(c, in.target);
        const bool bInX = inXOf<Width, Kind>(c, in.source);
        const bool pointer = in.op == Op::Add   ? aInX != bInX
                             : in.op == Op::Sub ? aInX && !bInX
                                                : (in.op == Op::Inc || in.op == Op::Dec) && aInX;
        writeFast<Width>(c, in.target.reg, r.value, known, pointer);
    }
    applyFlags(c, known ? r.flags : r.flags.unknown());
}

// mul and imul with one operand: the product in DX:AX or EDX:EAX. CF and OF are set, SF and
// ZF undefined, so afterwards every flag is either known or not.
template <int Width, Ref::Kind Kind>
TAVELIN_HOT void multiplyFast(Core &c, const Instr &in, const Code &code)
{
    constexpr std::uint32_t mask = alu::maskOf(Width);
    // Registers are numbered with EAX as 0, ECX as 2 and EDX as 3, which is not the order of x86's
    // own encoding. The accumulator is an operand too, so it has to be known as well as the
    // source.
    if (!knownOf<Width, Kind>(c, in.source) || (c.known[0] & mask) != mask) [[unlikely]] {
        applyFlags(c, multiplyKind(c, in, code, nullptr).flags);
        return;
    }
    const std::uint32_t a = c.bits[0] & mask;
    const std::uint32_t b = bitsOf<Width, Kind>(c, in.source);
    const bool known = knownOf<Width, Kind>(c, in.source) && (c.known[0] & mask) == mask;
    std::uint64_t product;
    bool wide;
    if (in.op == Op::Mul) {
        product = std::uint64_t{a} * b;
        // Unsigned, the product is wide when the upper half is not zero: at 16 bits, 0x100 * 0x100
        // = 0x10000 is.
        wide = (product >> Width) != 0;
    } else {
        const std::int64_t p = std::int64_t{alu::signedOf(a, Width)} * alu::signedOf(b, Width);
        product = static_cast<std::uint64_t>(p);
        // Signed, it is wide when the lower half, read as a signed number, is not the product. At
        // 16 bits, -1 * 2 = -2 is not wide although its upper half is 0xFFFF, while 0x4000 * 2 =
        // 0x8000 is, as it would read as -32768.
        wide = p != alu::signedOf(static_cast<std::uint32_t>(p), Width);
    }
    writeFast<Width>(c, 0, static_cast<std::uint32_t>(product), known, false);
    writeFast<Width>(c, 3, static_cast<std::uint32_t>(product >> Width), known, false);
    constexpr std::uint8_t carryAndOverflow = alu::cf | alu::of;
    // The low four bits hold the values and the high four say which are known. This replaces the
    // whole byte, which leaves SF and ZF unknown.
    c.flags = known
                  ? static_cast<std::uint8_t>((wide ? carryAndOverflow : 0) | carryAndOverflow << 4)
                  : 0;
}

// mov [...], a register or constant: false, with c.fault set, when the address is refused.
TAVELIN_HOT bool storeFast(Core &c, const Instr &in, const Code &code, Memory *memory)
{
    const Ref &to = in.target, &from = in.source;
    std::uint32_t offset = 0;
    bool inX = false;
    const Fault fault = offsetOf(c, to, code, offset, inX);
    // When only the shown store matters, a refused address does not stop the run, and an unknown
    // one merely counts as not in x. Otherwise a fault leaves before anything has been written.
    if (code.storesOnlyShown) {
        inX = inX && fault != Fault::Unknown;
    } else if (fault != Fault::None) {
        c.fault = fault;
        return false;
    }
    std::uint32_t bits = from.value;
    bool known = true;
    if (from.kind == Ref::Kind::Register) {
        // The shift serves registers such as AH: with EAX at 0x1234, a shift of 8 and a mask of
        // 0xFF give 0x12.
        bits = (c.bits[from.reg] >> from.shift) & from.mask;
        const std::uint32_t knownBits = (c.known[from.reg] >> from.shift) & from.mask;
        known = knownBits == from.mask;
        if (!known && knownBits != 0) [[unlikely]] {
            // some bytes known: written one by one, as step() does
            writeBits(c, to, code, memory, {offset, Fault::None, inX}, bits, knownBits);
            return true;
        }
    }
    // Without a memory the store is still recorded in c.store below, by the same rule as in
    // recordStore().
    if (memory && !code.storesOnlyShown)
        memory->write(offset, to.width, bits, known);
    if (known && inX)
        c.store = Store{offset / 2, static_cast<std::uint16_t>(bits), to.width,
                        static_cast<std::uint16_t>(bits >> 16), (offset & 1) != 0};
    else
        c.store.reset();
    return true;
}

// mov a register, [...]: false, with c.fault set, when the address is refused.
TAVELIN_HOT bool loadFast(Core &c, const Instr &in, const Code &code, const Memory *memory)
{
    const Ref &to = in.target, &from = in.source;
    std::uint32_t offset = 0, bits = 0;
    bool inX = false, known = false;
    // If only stores are shown, the address is not even worked out and the target just becomes
    // unknown. Without a memory the address is still checked and can fault, but the value is
    // unknown as well.
    if (!code.storesOnlyShown) {
        const Fault fault = offsetOf(c, from, code, offset, inX);
        if (fault != Fault::None) {
            c.fault = fault;
            return false;
        }
        if (memory) {
            known = true;
            bits = memory->read(offset, from.width, known);
            if (!known) [[unlikely]] {
                // Some of the bytes may be known even so, and the mask passes that on bit by bit
                // instead of giving up the whole register.
                writeRegisterBits(c, to.reg, to.shift, to.mask, to.width, bits,
                                  memory->knownMask(offset, from.width));
                return true;
            }
        }
    }
    writeRegister(c, to.reg, to.shift, to.mask, to.width, bits, known);
    return true;
}

// Everything else, through step(); kept out of the running loop, whose fast forms are better
// off in a function of modest size.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
bool stepElsewhere(Core &c, const Code &code, Memory *memory)
{
    return step(c, code, memory);
}

// The loop instruction: false, with c.fault set, when ECX is unknown.
TAVELIN_HOT bool loopFast(Core &c, const Instr *&in, const Instr *base)
{
    if (c.known[2] != 0xFFFFFFFFu) {
        c.fault = Fault::Unknown;
        return false;
    }
    // Decremented before the test, and no flag changes. An ECX of 1 falls through, while 0 wraps
    // to 0xFFFFFFFF and jumps.
    c.bits[2] -= 1;
    // Bit 2 is ECX's: once counted down, it no longer passes for an address in x. The test spares
    // a store in the usual case.
    if (c.inX & 4u)
        c.inX &= static_cast<std::uint8_t>(~4u);
    in = base + (c.bits[2] != 0 ? in->jump : in->next);
    return true;
}

// A conditional jump: false, with c.fault set, when the flags it reads are unknown.
TAVELIN_HOT bool branchFast(Core &c, const Instr *&in, const Instr *base)
{
    const auto jumps = alu::condition(in->op, flagsOf(c));
    if (!jumps) {
        // `in` has not moved yet, so the run stops with c.pc on the jump itself.
        c.fault = Fault::Unknown;
        return false;
    }
    in = base + (*jumps ? in->jump : in->next);
    return true;
}

} // namespace

// The instructions run one after the other, each through the handler for its form, reached by
// a computed jump (labels as values). The one in hand is a pointer: going straight on is
// adding one, so only jumps wait for their target to load. Compilers without labels as values
// take every instruction through step().
std::uint64_t run(Core &c, const Code &code, Memory *memory, std::uint64_t budget, bool heads)
{
    // Counts completed instructions. A refused one leaves through `out` uncounted, with c.pc still
    // on it: if the third instruction faults, 2 is returned.
    std::uint64_t done = 0;
#if defined(__GNUC__)
    const Instr *const base = code.instrs.data();
    // From here on `in` is the position and c.pc goes stale. It is brought up to date only around
    // step() and on leaving.
    const Instr *in = base + c.pc;
    // in the order of Fast, the plain forms by operation, width and source
#define TAVELIN_PLAIN_FORMS(X)                                                                     \
    X(move32r, moveFast, 32, Register)                                                             \
    X(move32v, moveFast, 32, Variable)                                                             \
    X(move32i, moveFast, 32, Immediate)                                                            \
    X(move16r, moveFast, 16, Register)                                                             \
    X(move16v, moveFast, 16, Variable)                                                             \
    X(move16i, moveFast, 16, Immediate)                                                            \
    X(arithmetic32r, arithmeticFast, 32, Register)                                                 \
    X(arithmetic32v, arithmeticFast, 32, Variable)                                                 \
    X(arithmetic32i, arithmeticFast, 32, Immediate)                                                \
    X(arithmetic16r, arithmeticFast, 16, Register)                                                 \
    X(arithmetic16v, arithmeticFast, 16, Variable)                                                 \
    X(arithmetic16i, arithmeticFast, 16, Immediate)                                                \
    X(multiply32r, multiplyFast, 32, Register)                                                     \
    X(multiply32v, multiplyFast, 32, Variable)                                                     \
    X(multiply32i, multiplyFast, 32, Immediate)                                                    \
    X(multiply16r, multiplyFast, 16, Register)                                                     \
    X(multiply16v, multiplyFast, 16, Variable)                                                     \
    X(multiply16i, multiplyFast, 16, Immediate)
#define TAVELIN_LABEL(label, handler, width, kind) &&label,
    // Indexed by Fast, so the order must be that of the enumeration. The assertion below catches a
    // missing entry but not two that are swapped.
    static void *const handlers[] = {
        &&generic, &&end,   &&loop, &&jump,
        &&branch,  &&store, &&load, TAVELIN_PLAIN_FORMS(TAVELIN_LABEL)};
    static_assert(sizeof handlers / sizeof *handlers == static_cast<int>(Fast::Plain) + plainForms);
// The budget and the heads are tested after an instruction has moved `in`. A run that starts on a
// head therefore gets past it and stops in front of the next one reached, which may be the same
// one again.
#define TAVELIN_NEXT()                                                                             \
    do {                                                                                           \
        ++done;                                                                                    \
        if (done >= budget || (heads && in->head))                                                 \
            goto out;                                                                              \
        goto *handlers[static_cast<int>(in->fast)];                                                \
    } while (false)
// The plain forms have no address to be refused, so their handlers return nothing and the run goes
// on without a test.
#define TAVELIN_HANDLER(label, handler, width, kind)                                               \
    label:                                                                                         \
    handler<width, Ref::Kind::kind>(c, *in, code);                                                 \
    in = in->straight ? in + 1 : base + in->next;                                                  \
    TAVELIN_NEXT();

    // TAVELIN_NEXT() looks at the budget only after an instruction, so without this a budget of 0
    // would still run one.
    if (budget == 0)
        goto out;
    goto *handlers[static_cast<int>(in->fast)];
    TAVELIN_PLAIN_FORMS(TAVELIN_HANDLER)
end:
    goto out;
loop:
    if (!loopFast(c, in, base))
        goto out;
    TAVELIN_NEXT();
jump:
    in = base + in->jump;
    TAVELIN_NEXT();
branch:
    if (!branchFast(c, in, base))
        goto out;
    TAVELIN_NEXT();
store:
    if (!storeFast(c, *in, code, memory))
        goto out;
    in = in->straight ? in + 1 : base + in->next;
    TAVELIN_NEXT();
load:
    if (!loadFast(c, *in, code, memory))
        goto out;
    in = in->straight ? in + 1 : base + in->next;
    TAVELIN_NEXT();
generic:
    // step() finds its instruction through c.pc and moves it, so the position is written out
    // before the call and read back after it.
    c.pc = static_cast<std::uint32_t>(in - base);
    if (!stepElsewhere(c, code, memory))
        goto out;
    in = base + c.pc;
    TAVELIN_NEXT();
out:
    // Every way out passes here, which makes c.pc valid again for the caller, be it on a head, on
    // a refused instruction or at the end.
    c.pc = static_cast<std::uint32_t>(in - base);
#undef TAVELIN_HANDLER
#undef TAVELIN_NEXT
#undef TAVELIN_LABEL
#undef TAVELIN_PLAIN_FORMS
#else
    // The same rules by other means: step() keeps c.pc itself, the end is tested by hand, and the
    // head is looked at after the instruction has been counted.
    while (done < budget && c.pc != code.end() && step(c, code, memory)) {
        ++done;
        if (heads && code.instrs[c.pc].head)
            break;
    }
#endif
    return done;
}

} // namespace tavelin::machine::code

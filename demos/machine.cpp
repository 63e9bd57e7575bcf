// One instruction at a time, and the loops' closed forms.
#include "machine.h"

#include <algorithm>
#include <utility>

namespace demos::machine
{
namespace
{

using listings::Instruction;
using listings::LineKind;
using listings::Listing;
using listings::Op;
using listings::Operand;
using listings::Reg;
using Kind = Operand::Kind;

// Widths here are 16 or 32, and any width other than 16 gets the full 32-bit mask.
constexpr std::uint32_t maskOf(int width)
{
    return width == 16 ? 0xFFFFu : 0xFFFFFFFFu;
}

// Where a listing's register name lives: the 32-bit register that holds it and how many of its low
// bits the name covers. AX and EAX share one `r` and differ only in `width`, so a write to one
// shows in the other.
struct Place {
    Register r;
    int width;
};

Place placeOf(Reg reg)
{
    switch (reg) {
    case Reg::AX:
        return {Register::EAX, 16};
    case Reg::CX:
        return {Register::ECX, 16};
    case Reg::DX:
        return {Register::EDX, 16};
    case Reg::EAX:
        return {Register::EAX, 32};
    case Reg::EBX:
        return {Register::EBX, 32};
    case Reg::ECX:
        return {Register::ECX, 32};
    case Reg::EDX:
        return {Register::EDX, 32};
    case Reg::EDI:
        break;
    }
    return {Register::EDI, 32};
}

// The operand size: that of a register operand, else 32 bits (`mul basis`).
int widthOf(const Instruction &instruction)
{
    // The target is looked at first, so its register decides when both operands are registers. A
    // store such as `mov [ebx + edi], cx` has no register as target and takes its 16 bits from CX.
    for (const Operand *operand : {&instruction.target, &instruction.source}) {
        if (operand->kind == Kind::Register)
            return placeOf(operand->reg).width;
    }
    return 32;
}

// Replaces the low `width` bits and leaves the bits above them, and whether those are known, as
// they were. Writing 0xABCD to AX while EAX holds 0x12345678 gives 0x1234ABCD. An empty `value`
// makes the low bits unknown.
void write(RegisterValue &r, int width, std::optional<std::uint32_t> value, bool inX = false)
{
    const std::uint32_t mask = maskOf(width);
    // Unknown bits are stored as 0, so states that know the same bits also compare equal with
    // State's defaulted ==.
    r.bits = (r.bits & ~mask) | (value.value_or(0) & mask);
    r.known = value ? (r.known | mask) : (r.known & ~mask);
    // The address mark is replaced on every write, even a 16-bit one, so a caller that moves an
    // address has to pass it on.
    r.inX = inX;
}

void setFlags(State &state, std::optional<bool> cf, std::optional<bool> zf, std::optional<bool> sf,
              std::optional<bool> of)
{
    // The order has to be that of the enumerators of Flag, because State::flag() uses them as
    // indices.
    state.flags = {cf, zf, sf, of};
}

void unknownFlags(State &state)
{
    state.flags = {};
}

// The first instruction line from `line` on, or the listing's size.
std::size_t nextInstruction(Listing listing, std::size_t line)
{
    while (line < listing.size() && listing[line].kind != LineKind::Instruction) {
        // An End line stops the search, so instructions listed after it are not reached from here.
        // Blank, label and statement lines are passed over and do not count as steps.
        if (listing[line].kind == LineKind::End)
            return listing.size();
        ++line;
    }
    return line;
}

// Fetches an operand's value cut to `width` bits, or nothing when some bit of it is unknown. An
// array element also reads as nothing, since State keeps only the latest store and not the
// contents of x.
std::optional<std::uint32_t> read(const State &state, const Operand &operand, int width)
{
    std::optional<std::uint32_t> value;
    switch (operand.kind) {
    case Kind::Register:
        value = state.get(operand.reg);
        break;
    case Kind::Variable:
        value = state.variable(operand.var);
        break;
    case Kind::Immediate:
        value = operand.immediate;
        break;
    case Kind::OffsetOfX:
        value = 0; // counted from x itself; see RegisterValue::inX
        break;
    case Kind::ElementOfX:
    case Kind::Label:
    case Kind::None:
        break;
    }
    if (value)
        *value &= maskOf(width);
    return value;
}

// Whether `div` at the state's line would stop the processor: a divisor of 0, or a quotient
// too wide for AX or EAX.
bool refusesDivide(Listing listing, const State &state)
{
    // At the end of the listing there is no instruction to look at, so this test has to come
    // before the indexing below.
    if (state.line >= listing.size())
        return false;
    const Instruction &instruction = listing[state.line].instruction;
    if (instruction.op != Op::Div)
        return false;
    const int width = widthOf(instruction);
    const auto divisor = read(state, instruction.source, width);
    const auto low = state[Register::EAX].value(width);
    const auto high = state[Register::EDX].value(width);
    if (!divisor || !low || !high)
        return false; // unknown operands do not occur in the listings
    const std::uint64_t dividend = std::uint64_t{*high} << width | *low;
    // The zero test must come first, as it keeps the division on its right from running. With DX =
    // 1, AX = 0 and a divisor of 1 the quotient is 65536, one more than AX can hold, so the div is
    // refused.
    return *divisor == 0 || dividend / *divisor > maskOf(width);
}

void writeTarget(State &state, const Operand &target, std::optional<std::uint32_t> value, bool inX)
{
    switch (target.kind) {
    case Kind::Register: {
        const Place place = placeOf(target.reg);
        write(state[place.r], place.width, value, inX);
        break;
    }
    case Kind::Variable:
        // A variable has no address mark, so `inX` is dropped here. The value arrives already cut
        // to the operand width and replaces the whole entry.
        state.variables[static_cast<std::size_t>(target.var)] = value;
        break;
    case Kind::ElementOfX: {
        const RegisterValue &edi = state[Register::EDI];
        const auto ebx = state[Register::EBX].value();
        // A store is recorded only when EDI holds an address in x and the offset and value are
        // known. Otherwise the earlier store is forgotten, so that it can't pass for the latest
        // one.
        if (edi.inX && edi.value() && ebx && value) {
            // Elements are 16 bits wide, so an offset of 4 bytes from x is element 2. The sum
            // wraps at 2^32 as the 32-bit address would.
            const std::uint32_t byte = *edi.value() + *ebx;
            state.store = Store{byte / 2, static_cast<std::uint16_t>(*value)};
        } else {
            state.store.reset();
        }
        break;
    }
    default:
        break;
    }
}

// Runs one arithmetic instruction; returns whether a jump is taken.
bool execute(State &state, const Instruction &instruction)
{
    const int width = widthOf(instruction);
    const std::uint32_t mask = maskOf(width);
    const std::uint32_t sign = width == 16 ? 0x8000u : 0x80000000u;
    // Both operands are copied out before anything is written, so mul and div may overwrite EAX
    // and EDX even if one of them is the source.
    const auto target = read(state, instruction.target, width);
    const auto source = read(state, instruction.source, width);
    const auto zero = [&](std::uint32_t r) { return r == 0; };
    const auto negative = [&](std::uint32_t r) { return (r & sign) != 0; };

    switch (instruction.op) {
    case Op::Mov:
        // Copying a register carries its address mark along, which is how an `offset x` loaded
        // into one register can reach another. Arithmetic results are written without the mark. No
        // flag changes.
        writeTarget(state, instruction.target, source,
                    instruction.source.kind == Kind::OffsetOfX ||
                        (instruction.source.kind == Kind::Register &&
                         state[placeOf(instruction.source.reg).r].inX));
        return false;
    case Op::Add:
    case Op::Sub:
    case Op::Cmp: {
        if (!target || !source) {
            unknownFlags(state);
            if (instruction.op != Op::Cmp)
                writeTarget(state, instruction.target, std::nullopt, false);
            return false;
        }
        const std::uint32_t a = *target, b = *source;
        std::uint32_t r = 0;
        if (instruction.op == Op::Add) {
            r = (a + b) & mask;
            // CF is the carry out of the operand width: 0xFFFF + 1 in 16 bits gives 0 with CF and
            // ZF set. OF is set when both operands have the same sign and the result has the
            // other, as in 0x7FFF + 1 = 0x8000.
            setFlags(state, std::uint64_t{a} + b > mask, zero(r), negative(r),
                     negative((a ^ r) & (b ^ r)));
        } else {
            r = (a - b) & mask;
            // CF is the borrow, and OF is set when the operands differ in sign and the result's
            // sign differs from a's. In 16 bits 3 - 5 gives 0xFFFE with CF and SF set and OF
            // clear, so a following jg does not jump.
            setFlags(state, a < b, zero(r), negative(r), negative((a ^ b) & (a ^ r)));
        }
        if (instruction.op != Op::Cmp)
            writeTarget(state, instruction.target, r, false);
        return false;
    }
    case Op::Inc: {
        const auto cf = state.flag(Flag::CF); // inc leaves CF alone
        if (!target) {
            setFlags(state, cf, std::nullopt, std::nullopt, std::nullopt);
            writeTarget(state, instruction.target, std::nullopt, false);
            return false;
        }
        const std::uint32_t r = (*target + 1) & mask;
        // Only the step from the largest positive number overflows, and its result is exactly the
        // sign bit: 0x7FFF becomes 0x8000.
        setFlags(state, cf, zero(r), negative(r), r == sign);
        writeTarget(state, instruction.target, r, false);
        return false;
    }
    case Op::Mul: {
        // DX:AX := AX * operand, or EDX:EAX := EAX * operand. CF and OF tell whether the upper
        // half is in use; SF and ZF are undefined.
        RegisterValue &low = state[Register::EAX];
        RegisterValue &high = state[Register::EDX];
        const auto factor = low.value(width);
        if (!factor || !source) {
            write(low, width, std::nullopt);
            write(high, width, std::nullopt);
            unknownFlags(state);
            return false;
        }
        // The product is formed in 64 bits so that the upper half survives. In 16 bits 0x0100 *
        // 0x0200 = 0x20000 leaves 0 in AX and 2 in DX and sets CF and OF.
        const std::uint64_t product = std::uint64_t{*factor} * *source;
        const auto upper = static_cast<std::uint32_t>(product >> width) & mask;
        write(low, width, static_cast<std::uint32_t>(product) & mask);
        write(high, width, upper);
        setFlags(state, upper != 0, std::nullopt, std::nullopt, upper != 0);
        return false;
    }
    case Op::Div: {
        // AX := DX:AX div operand, DX := the remainder (or the 32-bit registers); every flag
        // is undefined afterwards. refusesDivide() has ruled out a fault.
        RegisterValue &low = state[Register::EAX];
        RegisterValue &high = state[Register::EDX];
        // Both halves of the dividend are read before either is overwritten with the quotient or
        // the remainder.
        const auto l = low.value(width), h = high.value(width);
        unknownFlags(state);
        if (!l || !h || !source || *source == 0) {
            write(low, width, std::nullopt);
            write(high, width, std::nullopt);
            return false;
        }
        const std::uint64_t dividend = std::uint64_t{*h} << width | *l;
        write(low, width, static_cast<std::uint32_t>(dividend / *source));
        write(high, width, static_cast<std::uint32_t>(dividend % *source));
        return false;
    }
    case Op::Jg: {
        const auto zf = state.flag(Flag::ZF), sf = state.flag(Flag::SF), of = state.flag(Flag::OF);
        // Signed "greater": SF differs from OF exactly when the true difference is negative, even
        // if the subtraction overflowed. If one of the three flags is unknown, the jump is not
        // taken.
        return zf && sf && of && !*zf && *sf == *of;
    }
    case Op::Jne: {
        const auto zf = state.flag(Flag::ZF);
        return zf && !*zf;
    }
    case Op::Jmp:
        return true;
    case Op::Loop: {
        // ECX := ECX - 1, then back while ECX is not 0; no flag changes.
        RegisterValue &ecx = state[Register::ECX];
        const auto count = ecx.value();
        // The count is lowered before it is tested, so a count of 0 becomes 0xFFFFFFFF and the
        // jump is taken. That is why a loop entered with ECX = 0 makes 2^32 passes.
        write(ecx, 32, count ? std::optional<std::uint32_t>(*count - 1) : std::nullopt);
        return count && *count - 1 != 0;
    }
    }
    return false;
}

} // namespace

std::optional<std::uint32_t> RegisterValue::value(int width) const
{
    const std::uint32_t mask = maskOf(width);
    // One unknown bit in the asked width makes the whole value unknown. After a write to AX alone,
    // value(16) succeeds while value(32) gives nothing.
    if ((known & mask) != mask)
        return std::nullopt;
    return bits & mask;
}

std::optional<std::uint32_t> State::get(listings::Reg reg) const
{
    const Place place = placeOf(reg);
    return (*this)[place.r].value(place.width);
}

State start(Listing listing, std::initializer_list<std::pair<listings::Var, std::uint32_t>> inputs)
{
    State state;
    for (const auto &[var, value] : inputs)
        state.variables[static_cast<std::size_t>(var)] = value;
    state.line = nextInstruction(listing, 0);
    // The test is made on arrival at an instruction, here and in step(), so a refused div is
    // marked in the state before it and never executed.
    state.divideError = refusesDivide(listing, state);
    return state;
}

void step(Listing listing, State &state)
{
    if (state.line >= listing.size() || state.divideError)
        return;
    const Instruction &instruction = listing[state.line].instruction;
    const bool jumps = execute(state, instruction);
    // A label that is not found yields the listing's size, which ends the run. Either way the line
    // found may be no instruction, so nextInstruction() has the last word.
    const std::size_t next =
        jumps ? listings::lineAfterLabel(listing, instruction.target.label) : state.line + 1;
    state.line = nextInstruction(listing, next);
    state.divideError = refusesDivide(listing, state);
}

std::uint32_t wrappedPower(std::uint32_t basis, std::uint64_t count)
{
    // Bit n of `count` decides whether basis^(2^n) is multiplied in. For 3^5, with 5 = 101 in
    // binary, the result goes 1, 3, 3, 243. Unsigned overflow does the reduction modulo 2^32, and
    // a count of 0 gives 1 for every basis.
    std::uint32_t result = 1;
    for (; count != 0; count >>= 1) {
        if (count & 1)
            result *= basis;
        basis *= basis;
    }
    return result;
}

namespace
{

using listings::Var;

// The loops of pages 3 and 4: the instructions before the loop, in it, and after it.
struct LoopShape {
    std::uint64_t before, body, after;
};

// These counts must match the instruction lines of the listings on pages 3 and 4, because steps(),
// topOfPass() and at() all calculate with them. An instruction added to a loop has to be added
// here too.
constexpr LoopShape doubleLoopShape{3, 5, 0};
constexpr LoopShape powerShape{2, 2, 1};

LoopShape shapeOf(int page)
{
    return page == 3 ? doubleLoopShape : powerShape;
}

// How often a counter that is tested only after each step meets `end`: 2^32 times for 0.
std::uint64_t passesUntil(std::uint32_t end)
{
    return end == 0 ? std::uint64_t{1} << 32 : end;
}

// Counts by running, on a copy of the state. The refused div itself is not counted, so the state
// after the last step is the one with divideError set. It takes as long as the program does, so it
// is used only for pages 1 and 2.
std::uint64_t replaySteps(Listing listing, const State &start)
{
    State state = start;
    std::uint64_t steps = 0;
    while (state.line < listing.size() && !state.divideError) {
        step(listing, state);
        ++steps;
    }
    return steps;
}

} // namespace

Program::Program(int page, State start, std::uint64_t passes)
    : page_(page), start_(std::move(start)), passes_(passes)
{
    if (page_ <= 2) {
        steps_ = replaySteps(listing(), start_);
    } else {
        const LoopShape shape = shapeOf(page_);
        // With 3 passes page 4 takes 2 + 2 * 3 + 1 = 9 steps. Even 2^32 passes of 5 instructions
        // fit easily in 64 bits.
        steps_ = shape.before + shape.body * passes_ + shape.after;
    }
}

Program Program::arithmetic(Word A, Word B)
{
    return {1, start(listings::page(1).registerLevel, {{Var::A, A}, {Var::B, B}}), 0};
}

Program Program::comparison(Word A, Word B)
{
    return {2, start(listings::page(2).registerLevel, {{Var::A, A}, {Var::B, B}}), 0};
}

Program Program::doubleLoop(Integer A)
{
    // The conversion is modulo 2^32, so an end value of -1 becomes 4294967295 and the loop makes
    // that many passes.
    const auto a = static_cast<std::uint32_t>(A);
    return {3, start(listings::page(3).registerLevel, {{Var::A, a}}), passesUntil(a)};
}

Program Program::power(Integer basis, Integer expon)
{
    const auto e = static_cast<std::uint32_t>(expon);
    return {4,
            start(listings::page(4).registerLevel,
                  {{Var::basis, static_cast<std::uint32_t>(basis)}, {Var::expon, e}}),
            passesUntil(e)};
}

// The registers at the top of the loop after `pass` whole passes, worked out at once. The flags
// and whatever else a pass overwrites before reading are left unknown: callers run at least one
// whole pass from here, which sets them as the processor would.
State Program::topOfPass(std::uint64_t pass) const
{
    State state = start_;
    // Running the real instructions before the loop brings `line` to the top of the loop and sets
    // up whatever the formulas below do not replace, such as the address in EDI.
    for (std::uint64_t i = 0; i < shapeOf(page_).before; ++i)
        step(listing(), state);
    unknownFlags(state);
    const auto low32 = static_cast<std::uint32_t>(pass);
    if (page_ == 3) {
        // Each pass moves the byte offset on by one 2-byte element and the counter by 1, both
        // modulo 2^32. After 3 passes EBX is 6 and ECX is 3.
        write(state[Register::EBX], 32, 2 * low32);
        write(state[Register::ECX], 32, low32);
        state.store.reset();
    } else {
        const auto basis = *state.variable(Var::basis);
        // EAX has been multiplied by the basis once per pass, while ECX counts down from the
        // exponent. With basis 3 and exponent 5, two passes leave EAX = 9 and ECX = 3. EDX becomes
        // unknown because the next mul writes it anew.
        write(state[Register::EAX], 32, wrappedPower(basis, pass));
        write(state[Register::ECX], 32, *state.variable(Var::expon) - low32);
        write(state[Register::EDX], 32, std::nullopt);
    }
    return state;
}

State Program::at(std::uint64_t k) const
{
    k = std::min(k, steps_);
    State state = start_;
    std::uint64_t toRun = k;
    if (page_ >= 3) {
        const LoopShape shape = shapeOf(page_);
        const std::uint64_t inLoop = k > shape.before ? k - shape.before : 0;
        const std::uint64_t whole = inLoop / shape.body;
        if (whole >= 1) {
            // Starts one pass earlier than necessary, so that the last whole pass really runs and
            // sets the flags, EDX and the latest store. For step 20 on page 3, 17 steps lie in the
            // loop, which is 3 whole passes and 2 steps. It starts at the top after 2 passes and
            // runs 5 + 2 = 7 instructions.
            state = topOfPass(whole - 1);
            toRun = shape.body + inLoop % shape.body;
        }
    }
    // If no whole pass has been completed, or on pages 1 and 2, this replays all `k` steps from
    // the start.
    for (std::uint64_t i = 0; i < toRun; ++i)
        step(listing(), state);
    return state;
}

} // namespace demos::machine

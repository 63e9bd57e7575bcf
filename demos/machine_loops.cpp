// Finding the loops that can be worked out at once, and working them out.
#include "machine_loops.h"

#include <algorithm>
#include <bit>
#include <map>

namespace demos::machine::loops
{
namespace
{

using code::Code;
using code::Core;
using code::Instr;
using code::Ref;
using listings::Op;

bool isControl(Op op)
{
    return alu::kindOf(op) == alu::Kind::Control;
}

bool isArithmetic(Op op)
{
    return alu::kindOf(op) == alu::Kind::Arithmetic;
}

// How a value changes from pass to pass: not at all, by a constant each pass, or otherwise.
// Garbage: what a location holds at the top of a pass when the pass overwrites it in a way
// that cannot be followed; reading it first makes the loop unfit.
enum class Degree : std::uint8_t { Invariant, Affine, Other, Garbage };

// Relies on the declaration order of Degree: Invariant, Affine, Other, Garbage, from best to
// worst. Reordering the enumerators would change every comparison with Degree::Affine as well.
Degree worst(Degree a, Degree b)
{
    return std::max(a, b);
}

// Registers 0 to 7, variables from 8 on.
using Key = std::uint8_t;
constexpr Key variableKey = 8;

// One location an instruction changes, with the bits touched: `width` bits starting at bit
// `shift`. Add and Multiply are the two forms that can be solved for any pass; Other covers the
// rest.
struct Write {
    enum class How : std::uint8_t { Add, Multiply, Other };
    Key key;
    std::uint8_t width;
    std::uint8_t shift;
    How how;
};

// What an instruction writes besides x and the flags.
std::vector<Write> writesOf(const Instr &in)
{
    std::vector<Write> writes;
    const auto of = [](const Ref &r, Write::How how) {
        const Key key =
            r.kind == Ref::Kind::Variable ? static_cast<Key>(variableKey + r.value) : r.reg;
        return Write{key, r.width, r.shift, how};
    };
    // A store to memory yields no Write, since only registers and variables are followed;
    // analyse() records stores separately.
    const bool toLocation =
        in.target.kind == Ref::Kind::Register || in.target.kind == Ref::Kind::Variable;
    switch (in.op) {
    case Op::Add:
    case Op::Sub:
    case Op::Inc:
    case Op::Dec:
        if (toLocation)
            writes.push_back(of(in.target, Write::How::Add));
        break;
    case Op::Cmp:
    case Op::Test:
        break;
    case Op::Mul:
    case Op::Imul:
        if (in.target.kind != Ref::Kind::None) {
            writes.push_back(of(in.target, Write::How::Multiply));
        } else if (in.width == 8) {
            // The one-operand byte multiply leaves its 16-bit result over both halves of AX, so it
            // spoils the accumulator as a product instead of scaling it.
            writes.push_back({0, 16, 0, Write::How::Other}); // AX: AL and AH together
        } else {
            // The one-operand form puts the low half of the result in register 0 and the high half
            // in register 3. The low half is multiplied by the same factor each time, modulo
            // 2^width; the high half has no such rule, so it is Other.
            writes.push_back({0, in.width, 0, Write::How::Multiply});
            writes.push_back({3, in.width, 0, Write::How::Other});
        }
        break;
    case Op::Cwd:
    case Op::Cdq:
        writes.push_back({3, in.width, 0, Write::How::Other});
        break;
    case Op::Loop:
        // `loop` takes 1 from register 2 in all 32 bits, which makes it a counter like any `dec`.
        writes.push_back({2, 32, 0, Write::How::Add});
        break;
    default:
        if (toLocation && !isControl(in.op))
            writes.push_back(of(in.target, Write::How::Other));
        break;
    }
    return writes;
}

// What the body does to each location it writes: counts it, multiplies it, or something else.
struct Plan {
    Write::How how = Write::How::Other;
    std::uint8_t width = 0;
};

// Merges the writes of the whole body, tail included, into one plan per location. A location stays
// a counter or a product only if each write to it has the same kind and width and starts at bit 0:
// two `add eax` make a counter, while `add eax` with `add ax` or `mul` falls back to Other. An
// 8-bit multiply also falls back.
std::map<Key, Plan> plansOf(const Code &code, std::uint32_t head, std::uint32_t tail)
{
    std::map<Key, Plan> plans;
    std::map<Key, bool> consistent;
    for (std::uint32_t i = head; i <= tail; ++i) {
        for (const Write &w : writesOf(code.instrs[i])) {
            // The first write to a location sets its plan, and later ones are only compared with
            // it, so `width` is the first write's even when the plan ends as Other.
            const auto [it, fresh] = plans.try_emplace(w.key, Plan{w.how, w.width});
            bool &same = consistent.try_emplace(w.key, true).first->second;
            same = same && w.shift == 0 && it->second.how == w.how && it->second.width == w.width;
            if (w.how == Write::How::Multiply && w.width == 8)
                same = false;
        }
    }
    for (auto &[key, plan] : plans)
        if (!consistent[key])
            plan.how = Write::How::Other;
    return plans;
}

// The degree of each location as the body runs, from the top of a pass.
class Walk
{
public:
    // Seeds each written location with what it holds when a pass begins: a counter is Affine, a
    // product is Other because it does not grow by a constant, and anything else is Garbage until
    // the body writes it.
    explicit Walk(std::map<Key, Plan> plans) : plans_(std::move(plans))
    {
        for (const auto &[key, plan] : plans_)
            now_[key] = {plan.how == Write::How::Add        ? Degree::Affine
                         : plan.how == Write::How::Multiply ? Degree::Other
                                                            : Degree::Garbage,
                         plan.width};
    }

    Degree read(const Ref &r) const
    {
        switch (r.kind) {
        case Ref::Kind::Register:
        case Ref::Kind::Variable: {
            const Key key =
                r.kind == Ref::Kind::Variable ? static_cast<Key>(variableKey + r.value) : r.reg;
            const auto it = now_.find(key);
            // Absence from the map carries meaning: a location the body does not write has the
            // same value in each pass.
            if (it == now_.end())
                return Degree::Invariant; // the body never writes it
            if (it->second.degree == Degree::Garbage)
                return Degree::Garbage;
            // a narrower read of the low bits keeps the degree; any other reads more bits
            if (r.shift == 0 && r.width <= it->second.width)
                return it->second.degree;
            // After a write to AL, a read of EAX or AH lands here: it covers bits that the
            // followed degree says nothing about.
            return Degree::Other;
        }
        case Ref::Kind::Memory:
            return Degree::Other;
        default:
            return Degree::Invariant;
        }
    }

    // Must be called for writes of the same body the plans came from, as at() throws for an
    // unlisted key. Counters and products are left alone: a counter is still start + step * p plus
    // a constant after an `inc` halfway through the pass.
    void write(const Write &w, Degree degree)
    {
        const Plan &plan = plans_.at(w.key);
        if (plan.how != Write::How::Other)
            return; // a counter or a product keeps its form
        now_[w.key] = {w.shift == 0 ? degree : Degree::Other, w.width};
    }

    const Plan &plan(Key key) const { return plans_.at(key); }
    const std::map<Key, Plan> &plans() const { return plans_; }

private:
    // What is known of a location at the current instruction: the degree holds for its low `width`
    // bits only, the width of the last write followed.
    struct Now {
        Degree degree;
        std::uint8_t width;
    };
    std::map<Key, Plan> plans_;
    std::map<Key, Now> now_;
};

// The degree of what an instruction computes from operands of degrees a and b.
Degree resultOf(Op op, Degree a, Degree b)
{
    switch (op) {
    case Op::Mov:
    case Op::Inc:
    case Op::Dec:
    case Op::Neg:
        return a == Degree::Garbage ? a : (op == Op::Mov ? b : a);
    case Op::Add:
    case Op::Sub:
    case Op::Cmp:
        // Sums and differences of affine values stay affine, since all of it is modulo 2^width.
        return worst(a, b);
    default:
        // Cautious for the rest: constant operands give a constant, and any changing operand makes
        // the result at least Other, even where the true result would still be affine, as for a
        // shift left by a constant.
        return worst(a, b) == Degree::Invariant ? Degree::Invariant
                                                : worst(Degree::Other, worst(a, b));
    }
}

Location locationOf(Key key, std::uint8_t width)
{
    return key >= variableKey ? Location{true, static_cast<std::uint8_t>(key - variableKey), width}
                              : Location{false, key, width};
}

// Decides from the instructions alone whether head to tail can be solved. It first refuses
// unsuitable instructions, then walks one pass following degrees, and last settles the exit test
// and collects the factors of each product. The checks before and during the walk guarantee what
// makeStores() and topOfPass() extrapolate from.
std::optional<Loop> analyse(const Code &code, std::uint32_t head, std::uint32_t tail)
{
    for (std::uint32_t i = head; i < tail; ++i) {
        const Instr &in = code.instrs[i];
        // straight on, nothing read from x, no flag read, no divide error
        if (in.next != i + 1 || isControl(in.op) || in.op == Op::Div || in.op == Op::Idiv ||
            in.op == Op::Adc || in.op == Op::Sbb || in.source.kind == Ref::Kind::Memory ||
            (in.target.kind == Ref::Kind::Memory && in.op != Op::Mov))
            return std::nullopt;
    }
    Loop loop;
    loop.head = head;
    loop.tail = tail;
    loop.body = tail - head + 1;
    // The plans cover the tail too, so that a closing `loop` counts as a write to register 2,
    // though the walk below stops before the tail.
    Walk walk(plansOf(code, head, tail));
    std::optional<std::uint32_t> zfFrom; // the last instruction that writes ZF
    Degree zfDegree = Degree::Other;
    for (std::uint32_t i = head; i < tail; ++i) {
        const Instr &in = code.instrs[i];
        // One-operand multiplies read the accumulator and not their target; it is looked up
        // further down.
        const bool twoOperands = in.op != Op::Mul && in.op != Op::Div && in.op != Op::Idiv &&
                                 !(in.op == Op::Imul && in.target.kind == Ref::Kind::None);
        // Plain moves overwrite their target and do not read it, so a Garbage target must not
        // disqualify them: this is how a scratch register is set anew in each pass.
        const Degree target = twoOperands && in.op != Op::Mov && in.op != Op::Movzx &&
                                      in.op != Op::Movsx && in.target.kind != Ref::Kind::Memory
                                  ? walk.read(in.target)
                                  : Degree::Invariant;
        Degree source = walk.read(in.source);
        if (in.op == Op::Cwd || in.op == Op::Cdq) {
            Ref accumulator; // cwd and cdq read AX or EAX
            accumulator.kind = Ref::Kind::Register;
            accumulator.width = in.width;
            source = walk.read(accumulator);
        }
        // Widening a counter breaks its constant step where the narrow value wraps: a byte going
        // from 255 to 0 steps by 1 modulo 256, but widened it drops by 255.
        if (in.op == Op::Movzx || in.op == Op::Movsx)
            source = source == Degree::Invariant ? source : worst(source, Degree::Other);
        if (target == Degree::Garbage || source == Degree::Garbage)
            return std::nullopt;
        // Only a `mov` gets here with a memory target. Address registers and stored value must be
        // constant or affine, because makeStores() derives later passes from the first two by
        // straight-line steps. The store changes no register or flag, hence the `continue`.
        if (in.target.kind == Ref::Kind::Memory) {
            for (const std::uint8_t reg : {in.target.base, in.target.index}) {
                if (reg == code::noRegister)
                    continue;
                Ref address;
                address.kind = Ref::Kind::Register;
                address.reg = reg;
                address.width = 32;
                if (walk.read(address) > Degree::Affine)
                    return std::nullopt;
            }
            if (source > Degree::Affine)
                return std::nullopt;
            loop.stores.push_back(i);
            continue;
        }
        Degree result = resultOf(in.op, target, source);
        if (in.op == Op::Mul || (in.op == Op::Imul && in.target.kind == Ref::Kind::None)) {
            Ref accumulator;
            accumulator.kind = Ref::Kind::Register;
            accumulator.width = in.width;
            // The accumulator is a hidden operand of the one-operand multiply, so reading it as
            // Garbage has to be refused here; the general check above saw only the written
            // operands.
            result = worst(Degree::Other, walk.read(accumulator));
            if (result == Degree::Garbage)
                return std::nullopt;
        }
        for (const Write &w : writesOf(in)) {
            const Plan &plan = walk.plan(w.key);
            // a counter grows by the same amount each pass, a product by the same factor
            if (plan.how != Write::How::Other && source != Degree::Invariant)
                return std::nullopt;
            walk.write(w, result);
        }
        // Tracks the last instruction the walk treats as setting ZF, as that is what a closing
        // `jne` looks at. Those outside the arithmetic kind get degree Other, which makes the loop
        // unfit if they turn out to be the last.
        const bool writesZf = (isArithmetic(in.op) && in.op != Op::Not) || in.op == Op::Shl ||
                              in.op == Op::Shr || in.op == Op::Sar || in.op == Op::Mul ||
                              in.op == Op::Imul;
        if (writesZf) {
            zfFrom = i;
            zfDegree = isArithmetic(in.op) ? result : Degree::Other;
        }
    }
    for (const auto &[key, plan] : walk.plans()) {
        if (plan.how == Write::How::Add)
            loop.counters.push_back(locationOf(key, plan.width));
    }
    const Instr &back = code.instrs[tail];
    // `loop` tests register 2 after its own decrement. If the body also sets that register in
    // another way, its plan is no longer a 32-bit counter and the exit cannot be solved.
    if (back.op == Op::Loop) {
        const Plan &ecx = walk.plan(2);
        if (ecx.how != Write::How::Add || ecx.width != 32)
            return std::nullopt;
        loop.exitTest = tail;
    } else {
        // With a `jne`, some instruction of the body must set ZF, or the first pass would depend
        // on flags from before the loop. The tested result must be affine so that firstZero() can
        // solve for it.
        if (!zfFrom || zfDegree > Degree::Affine)
            return std::nullopt;
        loop.exitTest = *zfFrom;
    }
    // Gathers the multiplications by accumulator or target register, so several in one pass end up
    // as factors of a single product.
    for (std::uint32_t i = head; i < tail; ++i) {
        const Instr &in = code.instrs[i];
        if (in.op != Op::Mul && in.op != Op::Imul)
            continue;
        const Key key = in.target.kind == Ref::Kind::None ? 0 : in.target.reg;
        if (walk.plan(key).how != Write::How::Multiply)
            continue; // set anew in each pass before it is read
        const Location where = locationOf(key, in.width);
        auto product = std::find_if(loop.products.begin(), loop.products.end(), [&](auto &p) {
            return p.where.index == where.index && !p.where.variable;
        });
        if (product == loop.products.end()) {
            loop.products.push_back({where, {}});
            product = loop.products.end() - 1;
        }
        product->factors.push_back(in.source);
    }
    return loop;
}

// Returns the bits even when they are not known; `known` is the only sign of it. A register counts
// as known only when all of its low `width` bits are, a variable by its single bit in varsKnown.
std::uint32_t valueAt(const Core &core, const Location &l, bool &known)
{
    const std::uint32_t mask = alu::maskOf(l.width);
    if (l.variable) {
        known = (core.varsKnown >> l.index & 1) != 0;
        return core.vars[l.index] & mask;
    }
    known = (core.known[l.index] & mask) == mask;
    return core.bits[l.index] & mask;
}

void setAt(Core &core, const Location &l, std::uint32_t value, bool known, bool inX)
{
    if (l.variable) {
        core.vars[l.index] = known ? value : 0;
        const auto bit = static_cast<std::uint16_t>(1u << l.index);
        core.varsKnown = known ? (core.varsKnown | bit) : (core.varsKnown & ~bit);
    } else {
        code::writeRegister(core, l.index, 0, alu::maskOf(l.width), l.width, value, known, inX);
    }
}

// What workOut() needs from a pass run for real; two of these give the start and the step of the
// exit value and of each store.
struct Pass {
    std::uint32_t exit = 0; // what the tail tests against 0
    std::vector<StoreSample> stores;
    bool goesOn = false;
};

// Runs one pass from the loop's head, noting the exit value and the stores.
bool runPass(const Loop &loop, const Code &code, Core &c, Pass &pass)
{
    for (std::uint32_t i = loop.head; i <= loop.tail; ++i) {
        const Instr &in = code.instrs[i];
        // The tested result is computed here, before the step: `cmp` and `test` keep it nowhere,
        // and an instruction such as `dec` would already have changed its operand.
        if (i == loop.exitTest && in.op != Op::Loop) {
            const code::Value a = code::read(c, in.target, code, nullptr);
            const code::Value b = code::read(c, in.source, code, nullptr);
            if (!a.known || (in.source.kind != Ref::Kind::None && !b.known))
                return false; // partly known: the interpreter follows it bit by bit
            pass.exit =
                alu::arithmetic(in.op, in.width, a.bits, b.bits, code::flagsOf(c).value & alu::cf)
                    .value;
        }
        // Address and value are taken before the step for the same reason. A wholly unknown value
        // is accepted and recorded as such; only a partly known one is refused.
        if (in.target.kind == Ref::Kind::Memory) {
            const code::Value v = code::read(c, in.source, code, nullptr);
            if (!v.known && v.knownBits != 0)
                return false; // stored byte by byte: interpreted
            pass.stores.push_back(
                {code::addressOf(c, in.target, code).offset, v.bits & in.target.mask, v.known});
        }
        if (!code::step(c, code, nullptr))
            return false;
    }
    // By now the tail has been stepped, so this is register 2 after the decrement, the value
    // `loop` compared with 0.
    if (code.instrs[loop.tail].op == Op::Loop)
        pass.exit = c.bits[2];
    pass.goesOn = c.pc == loop.head;
    return true;
}

// The least p >= 0 with start + step * p = 0 modulo 2^width; nothing when there is none.
std::optional<std::uint64_t> firstZero(std::uint32_t start, std::uint32_t step, int width)
{
    const std::uint64_t mask = alu::maskOf(width);
    const std::uint64_t wanted = (0 - std::uint64_t{start}) & mask;
    step &= static_cast<std::uint32_t>(mask);
    if (step == 0)
        return wanted == 0 ? std::optional<std::uint64_t>(0) : std::nullopt;
    const int twos = std::countr_zero(step);
    // Multiples of the step are all divisible by 2^twos, so a wanted value that is not can never
    // be reached.
    if (wanted & ((std::uint64_t{1} << twos) - 1))
        return std::nullopt;
    // Dividing the equation by 2^twos leaves an odd step, which has an inverse, and a smaller
    // modulus. Solutions repeat with that modulus, so the remainder returned is the least one.
    const std::uint64_t modulus = (std::uint64_t{1} << width) >> twos;
    const std::uint64_t odd = step >> twos;
    // An odd number is its own inverse in the low 3 bits, so five rounds give 6, 12, 24, 48 and
    // then more than 64 correct bits, enough for any width up to 32.
    std::uint64_t inverse = odd; // Newton's iteration doubles the correct low bits each time
    for (int i = 0; i < 5; ++i)
        inverse *= 2 - odd * inverse;
    return ((wanted >> twos) * (inverse & (modulus - 1))) & (modulus - 1);
}

// The first pass whose store would fall outside x, counting from pass 0 at `first` and
// moving by `step` bytes (read with its sign) each pass; nothing when it stays put.
std::optional<std::uint64_t> firstOutside(std::uint32_t first, std::uint32_t next, int width)
{
    const auto step = static_cast<std::int32_t>(next - first);
    const std::uint64_t last = listings::bytesOfX - width / 8; // the last byte it may start at
    if (step > 0)
        return (last - first) / static_cast<std::uint64_t>(step) + 1;
    if (step < 0)
        return first / static_cast<std::uint64_t>(-std::int64_t{step}) + 1;
    return std::nullopt;
}

// Compares places only, not values: a changing value at a fixed place is overwritten by the next
// pass anyway. False after a single pass, when `next` is empty.
bool storesMove(const Closed &closed)
{
    for (std::size_t j = 0; j < closed.first.size() && j < closed.next.size(); ++j)
        if (closed.first[j].offset != closed.next[j].offset)
            return true;
    return false;
}

// The stores of passes 0 to n - 1 made into x: of the last pass only, when every pass writes
// the same places.
void makeStores(const Loop &loop, const Closed &closed, const Code &code, std::uint64_t n,
                code::Memory &memory)
{
    if (code.storesOnlyShown || n == 0 || loop.stores.empty())
        return;
    // Extends the first two passes in a straight line, modulo 2^32; callers mask the value to the
    // store's width. A byte going 255, 0 gives 255 - 255 * 2 for pass 2, whose low byte is 1, as
    // it should be. Pass 0 returns early because `next` may be empty.
    const auto sample = [&](std::size_t j, std::uint64_t p) {
        if (p == 0)
            return closed.first[j];
        const StoreSample &a = closed.first[j], &b = closed.next[j];
        const auto pass = static_cast<std::uint32_t>(p);
        return StoreSample{a.offset + (b.offset - a.offset) * pass,
                           a.value + (b.value - a.value) * pass, a.known && b.known};
    };
    if (loop.stores.size() == 1) {
        const Ref &target = code.instrs[loop.stores[0]].target;
        const StoreSample &a = closed.first[0];
        const std::uint64_t from = storesMove(closed) ? 0 : n - 1;
        // Pass 0 is written by itself because its value may be known while that of the second pass
        // is not, or the reverse. With a moving store and n = 5, this writes pass 0 and the series
        // below passes 1 to 4; with a fixed place, only pass 4 is written.
        if (from == 0)
            memory.write(a.offset, target.width, a.value & target.mask, a.known);
        if (n > std::max<std::uint64_t>(from, 1)) {
            const StoreSample &b = closed.next[0];
            const std::uint64_t p = std::max<std::uint64_t>(from, 1);
            const StoreSample s = sample(0, p);
            memory.writeSeries(s.offset, static_cast<std::int32_t>(b.offset - a.offset), s.value,
                               b.value - a.value, n - p, target.width, target.mask, s.known);
        }
        return;
    }
    // Several stores may overlap, so they are made pass by pass in program order, letting the
    // later one win.
    for (std::uint64_t p = storesMove(closed) ? 0 : n - 1; p < n; ++p) {
        for (std::size_t j = 0; j < loop.stores.size(); ++j) {
            const Ref &target = code.instrs[loop.stores[j]].target;
            const StoreSample s = sample(j, p);
            memory.write(s.offset, target.width, s.value & target.mask, s.known);
        }
    }
}

// The machine at the top of pass `pass` (at least 1): the counters and products worked out,
// the rest as after the first pass; whatever else a pass reads it has written before.
Core topOfPass(const Loop &loop, const Closed &closed, const Code &code, std::uint64_t pass)
{
    Core core = closed.second;
    core.pc = loop.head;
    const auto p = static_cast<std::uint32_t>(pass);
    for (const Location &l : loop.counters) {
        bool known0 = false, known1 = false;
        const std::uint32_t v0 = valueAt(closed.entry, l, known0);
        const std::uint32_t v1 = valueAt(closed.second, l, known1);
        const bool inX = !l.variable && (closed.second.inX >> l.index & 1);
        // Entry 10 and second pass 8 give 10 - 2 * 3 = 4 at the top of pass 3. Unsigned wrapping
        // makes falling counters come out right.
        setAt(core, l, v0 + (v1 - v0) * p, known1, inX);
    }
    for (const auto &[where, factors] : loop.products) {
        bool known = false;
        const std::uint32_t v0 = valueAt(closed.entry, where, known);
        std::uint32_t factor = 1;
        Core entry = closed.entry;
        for (const Ref &f : factors)
            factor *= code::read(entry, f, code, nullptr).bits;
        // Called only to set `known` from the second pass; the value returned is dropped.
        valueAt(closed.second, where, known);
        setAt(core, where, v0 * wrappedPower(factor, pass), known, false);
    }
    return core;
}

} // namespace

// Tails are tried in rising order and a head already marked is skipped, so at most one loop is
// kept per head, the shortest that qualifies. Outer loops drop out because analyse() refuses
// control instructions inside a body.
std::vector<Loop> find(Code &code)
{
    std::vector<Loop> loops;
    for (std::uint32_t tail = 0; tail < code.end(); ++tail) {
        const Instr &back = code.instrs[tail];
        if ((back.op != Op::Loop && back.op != Op::Jne) || back.jump > tail ||
            code.instrs[back.jump].head)
            continue;
        if (auto loop = analyse(code, back.jump, tail)) {
            code.instrs[back.jump].head = true;
            loops.push_back(std::move(*loop));
        }
    }
    return loops;
}

namespace
{
// Whether each counter and product is wholly known or wholly unknown in `c`: the closed forms
// carry no partly known value.
bool wholeOrUnknown(const Loop &loop, const Core &c)
{
    const auto whole = [&](const Location &l) {
        // A variable has one known bit for its whole value, so it cannot be partly known.
        if (l.variable)
            return true;
        const std::uint32_t known = c.known[l.index] & alu::maskOf(l.width);
        return known == 0 || known == alu::maskOf(l.width);
    };
    return std::all_of(loop.counters.begin(), loop.counters.end(), whole) &&
           std::all_of(loop.products.begin(), loop.products.end(),
                       [&](const Loop::Product &p) { return whole(p.where); });
}
} // namespace

// Runs two real passes and solves the rest from their differences. The result may cover fewer
// passes than the loop makes: it stops early when the second pass cannot be run or a later store
// would leave x.
std::optional<Closed> workOut(const Loop &loop, const Code &code, const Core &entry,
                              std::uint64_t passLimit)
{
    if (!wholeOrUnknown(loop, entry))
        return std::nullopt;
    Closed closed;
    closed.entry = entry;
    Core c = entry;
    Pass first, next;
    if (!runPass(loop, code, c, first))
        return std::nullopt;
    closed.second = c;
    closed.first = first.stores;
    closed.passes = 1;
    if (!first.goesOn)
        return closed;
    if (!runPass(loop, code, c, next) || !wholeOrUnknown(loop, closed.second) ||
        !wholeOrUnknown(loop, c))
        return closed; // the second pass is refused: the interpreter shows where
    closed.next = next.stores;
    closed.passes = 2;
    if (!next.goesOn)
        return closed;
    const Instr &test = code.instrs[loop.exitTest];
    const int width = test.op == Op::Loop ? 32 : test.width;
    std::optional<std::uint64_t> passes;
    // Exit values 9 and 8 reach 0 in pass 9, counted from 0, so ten passes are made: hence the 1
    // added.
    if (const auto zero = firstZero(first.exit, next.exit - first.exit, width))
        passes = *zero + 1;
    if (!code.storesOnlyShown) {
        for (std::size_t j = 0; j < loop.stores.size(); ++j) {
            const int storeWidth = code.instrs[loop.stores[j]].target.width;
            // The index of the first pass that leaves x equals the number of whole passes before
            // it, so it needs no 1 added. If the exit comes after 10 passes but a store leaves x
            // in pass 6, only 6 are worked out.
            if (const auto outside =
                    firstOutside(first.stores[j].offset, next.stores[j].offset, storeWidth))
                passes = std::min(passes.value_or(*outside), *outside);
        }
    }
    // Neither an exit nor a store leaving x bounds the loop. Two passes have already been run, so
    // a limit below 2 cannot be honoured.
    if (!passes) {
        if (passLimit < 2)
            return std::nullopt;
        closed.endless = true;
        passes = passLimit;
    }
    closed.passes = *passes;
    return closed;
}

// Jumps to the top of the last whole pass and really runs that pass and the remainder, because
// scratch registers and flags are right only after a full pass. With a body of 4 and 22 steps,
// whole is 5 and rest 2: stores of passes 0 to 3 are made at once, the state is that at the top of
// pass 4, and 6 steps are run. With fewer than two whole passes everything runs from the entry
// state.
code::Core at(const Loop &loop, const Closed &closed, const Code &code, std::uint64_t steps,
              code::Memory *memory)
{
    const std::uint64_t whole = steps / loop.body, rest = steps % loop.body;
    Core core = whole <= 1 ? closed.entry : topOfPass(loop, closed, code, whole - 1);
    const std::uint64_t fromPass = whole == 0 ? 0 : whole - 1;
    if (memory)
        makeStores(loop, closed, code, fromPass, *memory);
    code::run(core, code, memory, whole == 0 ? rest : loop.body + rest, false);
    return core;
}

// Mirrors makeStores(), which writes a fixed set of places once, however many passes there are.
std::uint64_t storesMade(const Loop &loop, const Closed &closed)
{
    return loop.stores.size() * (storesMove(closed) ? closed.passes : 1);
}

} // namespace demos::machine::loops

// Finding the loops that can be worked out at once, and working them out.
#include "machine/machine_loops.h"

#include <algorithm>
#include <bit>
#include <map>
#include <tuple>

namespace tavelin::machine::loops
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

Degree worst(Degree a, Degree b)
{
    return std::max(a, b);
}

// Registers 0 to 7, variables from 8 on.
using Key = std::uint8_t;
constexpr Key variableKey = 8;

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
            writes.push_back({0, 16, 0, Write::How::Other}); // AX: AL and AH together
        } else {
            writes.push_back({0, in.width, 0, Write::How::Multiply});
            writes.push_back({3, in.width, 0, Write::How::Other});
        }
        break;
    case Op::Cwd:
    case Op::Cdq:
        writes.push_back({3, in.width, 0, Write::How::Other});
        break;
    case Op::Loop:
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

// The inner loop whose body holds instruction i, if any.
const Loop *innerAt(const std::vector<Loop> &inner, std::uint32_t i)
{
    for (const Loop &l : inner)
        if (i >= l.head && i <= l.tail)
            return &l;
    return nullptr;
}

// What the body writes: an inner loop's writes are set anew in each pass, from what is the same
// in every pass.
std::map<Key, Plan> plansOf(const Code &code, std::uint32_t head, std::uint32_t tail,
                            const std::vector<Loop> &inner)
{
    std::map<Key, Plan> plans;
    std::map<Key, bool> consistent;
    for (std::uint32_t i = head; i <= tail; ++i) {
        for (Write w : writesOf(code.instrs[i])) {
            if (innerAt(inner, i))
                w = {w.key, 32, 0, Write::How::Other};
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
            if (it == now_.end())
                return Degree::Invariant; // the body never writes it
            if (it->second.degree == Degree::Garbage)
                return Degree::Garbage;
            // a narrower read of the low bits keeps the degree; any other reads more bits
            if (r.shift == 0 && r.width <= it->second.width)
                return it->second.degree;
            return Degree::Other;
        }
        case Ref::Kind::Memory:
            return Degree::Other;
        default:
            return Degree::Invariant;
        }
    }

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
        return worst(a, b);
    default:
        return worst(a, b) == Degree::Invariant ? Degree::Invariant
                                                : worst(Degree::Other, worst(a, b));
    }
}

// The registers and variables an instruction reads, by key: an operand it reads, an address's
// registers, and what it reads without naming it (the accumulator of mul, ECX of loop).
std::vector<Key> readsOf(const Instr &in)
{
    std::vector<Key> keys;
    const auto add = [&keys](const Ref &r) {
        if (r.kind == Ref::Kind::Register)
            keys.push_back(r.reg);
        else if (r.kind == Ref::Kind::Variable)
            keys.push_back(static_cast<Key>(variableKey + r.value));
        else if (r.kind == Ref::Kind::Memory)
            for (const std::uint8_t reg : {r.base, r.index})
                if (reg != code::noRegister)
                    keys.push_back(reg);
    };
    add(in.source);
    const bool replaces = in.op == Op::Mov || in.op == Op::Movzx || in.op == Op::Movsx;
    if (!replaces || in.target.kind == Ref::Kind::Memory)
        add(in.target);
    switch (in.op) {
    case Op::Mul:
    case Op::Imul:
    case Op::Cwd:
    case Op::Cdq:
        keys.push_back(0);
        break;
    case Op::Div:
    case Op::Idiv:
        keys.push_back(0);
        keys.push_back(3);
        break;
    case Op::Loop:
    case Op::Jecxz:
        keys.push_back(2);
        break;
    default:
        break;
    }
    return keys;
}

// What a loop takes from before it: each register or variable whose first use in the body
// reads it, or writes only part of it.
std::vector<Key> inputsOf(const Code &code, const Loop &loop)
{
    std::vector<Key> inputs;
    std::vector<bool> set(variableKey + listings::varCount, false);
    for (std::uint32_t i = loop.head; i <= loop.tail; ++i) {
        const Instr &in = code.instrs[i];
        for (const Key key : readsOf(in))
            if (!set[key]) {
                inputs.push_back(key);
                set[key] = true;
            }
        for (const Write &w : writesOf(in)) {
            if (!set[w.key] && w.key < variableKey && (w.width < 32 || w.shift != 0))
                inputs.push_back(w.key);
            set[w.key] = true;
        }
    }
    return inputs;
}

Location locationOf(Key key, std::uint8_t width)
{
    return key >= variableKey ? Location{true, static_cast<std::uint8_t>(key - variableKey), width}
                              : Location{false, key, width};
}

// Whether a conditional jump back reads a comparison of two numbers (signed or not), whose
// result moves from jumping to not jumping once as one of them grows.
bool isOrdering(Op op)
{
    return isa::isOrdering(op);
}

bool isSignedOrdering(Op op)
{
    return isa::instruction(op).test == isa::Test::Signed;
}

// The loops of `found` that lie in the body from head to tail, and in no other of them.
std::vector<Loop> innerLoops(const std::vector<Loop> &found, std::uint32_t head, std::uint32_t tail)
{
    std::vector<Loop> inner;
    for (const Loop &l : found) {
        if (l.head <= head || l.tail >= tail)
            continue;
        const bool outermost = std::none_of(found.begin(), found.end(), [&](const Loop &o) {
            return &o != &l && o.head > head && o.tail < tail && o.head <= l.head &&
                   o.tail >= l.tail;
        });
        if (outermost)
            inner.push_back(l);
    }
    std::sort(inner.begin(), inner.end(),
              [](const Loop &a, const Loop &b) { return a.head < b.head; });
    return inner;
}

std::optional<Loop> analyse(const Code &code, std::uint32_t head, std::uint32_t tail,
                            const std::vector<Loop> &found)
{
    std::vector<Loop> inner = innerLoops(found, head, tail);
    constexpr std::uint32_t none = 0xFFFFFFFFu;
    const bool topTested = code.instrs[tail].op == Op::Jmp;
    std::uint32_t exitJump = none; // the one jump out of a loop tested at its top
    for (std::uint32_t i = head; i < tail; ++i) {
        if (const Loop *l = innerAt(inner, i)) {
            if (l->midExit && code.instrs[l->exitJump].jump != l->tail + 1)
                return std::nullopt;
            i = l->tail;
            continue;
        }
        const Instr &in = code.instrs[i];
        if (topTested && exitJump == none && alu::detail::isCondition(in.op) && in.jump > tail) {
            exitJump = i;
            continue;
        }
        // straight on, nothing read from x, no flag read, no divide error
        if (in.next != i + 1 || isControl(in.op) || in.op == Op::Div || in.op == Op::Idiv ||
            in.op == Op::Adc || in.op == Op::Sbb || in.source.kind == Ref::Kind::Memory ||
            (in.target.kind == Ref::Kind::Memory && in.op != Op::Mov))
            return std::nullopt;
    }
    Loop loop;
    loop.head = head;
    loop.tail = tail;
    if (topTested && exitJump == none)
        return std::nullopt;
    loop.body = tail - head + 1;
    loop.midExit = topTested;
    loop.exitJump = topTested ? exitJump : 0;
    Walk walk(plansOf(code, head, tail, inner));
    std::uint32_t zfFrom = none; // the last instruction that writes ZF
    Degree zfDegree = Degree::Other;
    Degree exitTarget = Degree::Other, exitSource = Degree::Other; // what it compares
    struct Decision {
        std::uint32_t zfFrom;
        Degree zfDegree, target, source;
    } atExit{none, Degree::Other, Degree::Other, Degree::Other};
    for (std::uint32_t i = head; i < tail; ++i) {
        if (const Loop *l = innerAt(inner, i)) {
            // it runs the same way in every pass when all it takes from before is the same
            for (const Key key : inputsOf(code, *l)) {
                Ref r;
                r.kind = key >= variableKey ? Ref::Kind::Variable : Ref::Kind::Register;
                r.reg = key;
                r.value = static_cast<std::uint32_t>(key - variableKey);
                r.width = 32;
                if (walk.read(r) != Degree::Invariant)
                    return std::nullopt;
            }
            for (std::uint32_t j = l->head; j <= l->tail; ++j)
                for (const Write &w : writesOf(code.instrs[j]))
                    walk.write({w.key, 32, 0, Write::How::Other}, Degree::Invariant);
            zfFrom = none; // the flags it leaves do not move from pass to pass
            i = l->tail;
            continue;
        }
        if (i == exitJump) { // the flags it reads are those written so far in the pass
            atExit = {zfFrom, zfDegree, exitTarget, exitSource};
            continue;
        }
        const Instr &in = code.instrs[i];
        const bool twoOperands = in.op != Op::Mul && in.op != Op::Div && in.op != Op::Idiv &&
                                 !(in.op == Op::Imul && in.target.kind == Ref::Kind::None);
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
        if (in.op == Op::Movzx || in.op == Op::Movsx)
            source = source == Degree::Invariant ? source : worst(source, Degree::Other);
        if (target == Degree::Garbage || source == Degree::Garbage)
            return std::nullopt;
        if (in.target.kind == Ref::Kind::Memory) {
            if (!inner.empty())
                return std::nullopt;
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
        const bool writesZf = (isArithmetic(in.op) && in.op != Op::Not) || in.op == Op::Shl ||
                              in.op == Op::Shr || in.op == Op::Sar || in.op == Op::Mul ||
                              in.op == Op::Imul;
        if (writesZf) {
            zfFrom = i;
            zfDegree = isArithmetic(in.op) ? result : Degree::Other;
            exitTarget = target;
            exitSource = source;
        }
    }
    for (const auto &[key, plan] : walk.plans()) {
        if (plan.how == Write::How::Add)
            loop.counters.push_back(locationOf(key, plan.width));
    }
    if (topTested)
        std::tie(zfFrom, zfDegree, exitTarget, exitSource) =
            std::tie(atExit.zfFrom, atExit.zfDegree, atExit.target, atExit.source);
    // what decides whether the loop goes on: the jump back, or the jump out when not taken
    const Instr &back = code.instrs[topTested ? exitJump : tail];
    if (topTested && back.op != Op::Je && !isOrdering(back.op))
        return std::nullopt;
    if (back.op == Op::Loop) {
        const Plan &ecx = walk.plan(2);
        if (ecx.how != Write::How::Add || ecx.width != 32)
            return std::nullopt;
        loop.exitTest = tail;
    } else if (back.op == Op::Jne || back.op == Op::Je) {
        if (zfFrom == none || zfDegree > Degree::Affine)
            return std::nullopt;
        loop.exitTest = zfFrom;
    } else {
        // a counter against a fixed value: cmp and sub compare as the jump reads them; inc
        // and dec keep CF, so only the signed jumps read them alone
        if (zfFrom == none)
            return std::nullopt;
        const Op test = code.instrs[zfFrom].op;
        const bool compares = test == Op::Cmp || test == Op::Sub ||
                              ((test == Op::Inc || test == Op::Dec) && isSignedOrdering(back.op));
        if (!compares || worst(exitTarget, exitSource) > Degree::Affine ||
            std::min(exitTarget, exitSource) != Degree::Invariant)
            return std::nullopt;
        loop.exitTest = zfFrom;
    }
    for (std::uint32_t i = head; i < tail; ++i) {
        if (const Loop *l = innerAt(inner, i)) {
            i = l->tail;
            continue;
        }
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
    loop.inner = std::move(inner);
    return loop;
}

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

struct Pass {
    std::uint32_t exit = 0;   // what the tail tests against 0
    std::uint32_t left = 0;   // what the exit test compares: its target
    std::uint32_t right = 0;  // and its source
    alu::FlagBits before;     // the flags before the exit test
    std::uint64_t steps = 0;  // instructions run
    std::uint64_t toExit = 0; // up to the jump out of a loop tested at its top
    std::vector<StoreSample> stores;
    std::vector<Closed> inner; // the inner loops, worked out
    bool goesOn = false;
};

// Passes an inner loop may make before it counts as endless: its outer loop is then interpreted.
constexpr std::uint64_t innerPassLimit = std::uint64_t{1} << 40;

// Runs the inner loop at c.pc at once, to its end.
bool runInner(const Loop &inner, const Code &code, Core &c, Pass &pass)
{
    std::optional<Closed> closed = workOut(inner, code, c, innerPassLimit);
    if (!closed || closed->endless)
        return false;
    const std::uint64_t steps = stepsOf(*closed);
    c = at(inner, *closed, code, steps, nullptr);
    if (c.fault != Fault::None || c.pc != inner.tail + 1)
        return false;
    pass.steps += steps;
    pass.inner.push_back(std::move(*closed));
    return true;
}

// Runs one pass from the loop's head, noting the exit value and the stores.
bool runPass(const Loop &loop, const Code &code, Core &c, Pass &pass)
{
    for (std::uint32_t i = loop.head; i <= loop.tail; ++i) {
        if (const Loop *inner = innerAt(loop.inner, i)) {
            if (!runInner(*inner, code, c, pass))
                return false;
            i = inner->tail;
            continue;
        }
        const Instr &in = code.instrs[i];
        if (i == loop.exitTest && in.op != Op::Loop) {
            const code::Value a = code::read(c, in.target, code, nullptr);
            const code::Value b = code::read(c, in.source, code, nullptr);
            if (!a.known || (in.source.kind != Ref::Kind::None && !b.known))
                return false; // partly known: the interpreter follows it bit by bit
            pass.left = a.bits;
            pass.right = b.bits;
            pass.before = code::flagsOf(c);
            pass.exit =
                alu::arithmetic(in.op, in.width, a.bits, b.bits, code::flagsOf(c).value & alu::cf)
                    .value;
        }
        if (in.target.kind == Ref::Kind::Memory) {
            const code::Value v = code::read(c, in.source, code, nullptr);
            if (!v.known && v.knownBits != 0)
                return false; // stored byte by byte: interpreted
            pass.stores.push_back(
                {code::addressOf(c, in.target, code).offset, v.bits & in.target.mask, v.known});
        }
        if (!code::step(c, code, nullptr))
            return false;
        ++pass.steps;
        if (loop.midExit && i == loop.exitJump) {
            pass.toExit = pass.steps;
            if (c.pc != i + 1)
                return true; // it leaves here
        }
    }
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
    if (wanted & ((std::uint64_t{1} << twos) - 1))
        return std::nullopt;
    const std::uint64_t modulus = (std::uint64_t{1} << width) >> twos;
    const std::uint64_t odd = step >> twos;
    std::uint64_t inverse = odd; // Newton's iteration doubles the correct low bits each time
    for (int i = 0; i < 5; ++i)
        inverse *= 2 - odd * inverse;
    return ((wanted >> twos) * (inverse & (modulus - 1))) & (modulus - 1);
}

// Where an exit test that compares ends the loop: the first pass p below `limit` after which
// the jump back is not taken, none when there is none below it, or undecided (interpret it).
struct Search {
    bool decided = false;
    std::optional<std::uint64_t> pass;
};

Search firstExit(const Instr &test, Op jump, bool leavesWhenTaken, const Pass &first,
                 const Pass &next, std::uint64_t limit)
{
    const int width = test.width;
    const std::uint32_t mask = alu::maskOf(width);
    const std::uint32_t dl = (next.left - first.left) & mask,
                        dr = (next.right - first.right) & mask;
    if (dl != 0 && dr != 0)
        return {};
    const auto goesOn = [&](std::uint64_t p) {
        const auto k = static_cast<std::uint32_t>(p);
        const alu::Result r =
            alu::arithmetic(test.op, width, first.left + dl * k, first.right + dr * k, false);
        const auto taken = alu::condition(jump, r.flags.after(first.before));
        return taken ? std::optional<bool>(*taken != leavesWhenTaken) : std::nullopt;
    };
    const std::uint32_t start = dl != 0 ? first.left : first.right, step = dl | dr;
    if (step == 0) {
        const auto once = goesOn(0);
        return once ? Search{true, *once ? std::nullopt : std::optional<std::uint64_t>(0)}
                    : Search{};
    }
    // Read as the jump reads it, the moving number grows (or shrinks) by the same amount each
    // pass until it wraps around; in between, the jump is taken up to one pass and not after.
    const bool isSigned = isSignedOrdering(jump);
    const std::int64_t low = isSigned ? -(std::int64_t{1} << (width - 1)) : 0;
    const std::int64_t high = low + (std::int64_t{1} << width) - 1;
    const std::int64_t d = alu::signedOf(step, width);
    const auto valueAtPass = [&](std::uint64_t p) -> std::int64_t {
        const std::uint32_t bits = (start + step * static_cast<std::uint32_t>(p)) & mask;
        return isSigned ? alu::signedOf(bits, width) : std::int64_t{bits};
    };
    std::uint64_t p0 = 0;
    for (int stretch = 0; stretch < 64 && p0 < limit; ++stretch) {
        const std::int64_t v = valueAtPass(p0);
        const auto length = static_cast<std::uint64_t>(d > 0 ? (high - v) / d : (v - low) / -d);
        const std::uint64_t last = std::min(p0 + length, limit - 1);
        const auto atStart = goesOn(p0), atLast = goesOn(last);
        if (!atStart || !atLast)
            return {};
        if (!*atStart)
            return {true, p0};
        if (*atLast) {
            p0 = last + 1;
            continue;
        }
        std::uint64_t yes = p0, no = last;
        while (no - yes > 1) {
            const std::uint64_t middle = yes + (no - yes) / 2;
            const auto g = goesOn(middle);
            if (!g)
                return {};
            (*g ? yes : no) = middle;
        }
        return {true, no};
    }
    return {p0 >= limit, std::nullopt};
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
    if (!loop.inner.empty()) { // every pass stores what the first one did
        for (std::size_t j = 0; n > 0 && j < loop.inner.size(); ++j)
            at(loop.inner[j], closed.inner[j], code, stepsOf(closed.inner[j]), &memory);
        return;
    }
    if (code.storesOnlyShown || n == 0 || loop.stores.empty())
        return;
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
        setAt(core, l, v0 + (v1 - v0) * p, known1, inX);
    }
    for (const auto &[where, factors] : loop.products) {
        bool known = false;
        const std::uint32_t v0 = valueAt(closed.entry, where, known);
        std::uint32_t factor = 1;
        Core entry = closed.entry;
        for (const Ref &f : factors)
            factor *= code::read(entry, f, code, nullptr).bits;
        valueAt(closed.second, where, known);
        setAt(core, where, v0 * wrappedPower(factor, pass), known, false);
    }
    return core;
}

// Runs `budget` instructions of the loop's body from c, its inner loops worked out at once.
std::uint64_t runBody(const Loop &loop, const Code &code, Core &c, std::uint64_t budget,
                      code::Memory *memory)
{
    if (loop.inner.empty())
        return code::run(c, code, memory, budget, false);
    std::uint64_t done = 0;
    while (done < budget) {
        if (const Loop *inner = innerAt(loop.inner, c.pc); inner && c.pc == inner->head) {
            const std::optional<Closed> closed = workOut(*inner, code, c, innerPassLimit);
            if (!closed)
                return done + code::run(c, code, memory, budget - done, false);
            const std::uint64_t steps = std::min(stepsOf(*closed), budget - done);
            c = at(*inner, *closed, code, steps, memory);
            done += steps;
            if (c.fault != Fault::None)
                break;
            continue;
        }
        if (code::run(c, code, memory, 1, false) == 0)
            break;
        ++done;
    }
    return done;
}

} // namespace

std::vector<Loop> find(Code &code)
{
    std::vector<Loop> loops;
    for (std::uint32_t tail = 0; tail < code.end(); ++tail) {
        const Instr &back = code.instrs[tail];
        if ((back.op != Op::Loop && back.op != Op::Jne && back.op != Op::Jmp &&
             !isOrdering(back.op)) ||
            back.jump > tail || code.instrs[back.jump].head)
            continue;
        if (auto loop = analyse(code, back.jump, tail, loops)) {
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
    closed.inner = first.inner;
    closed.passSteps = first.steps;
    closed.lastSteps = first.steps;
    closed.passes = 1;
    if (!first.goesOn)
        return closed;
    // The second pass is refused: the interpreter shows where.
    if (!runPass(loop, code, c, next) || !wholeOrUnknown(loop, closed.second) ||
        !wholeOrUnknown(loop, c))
        return loop.inner.empty() ? std::optional<Closed>(closed) : std::nullopt;
    closed.next = next.stores;
    closed.passes = 2;
    closed.lastSteps = next.steps;
    if (!next.goesOn)
        return closed;
    // the inner loops run the same way in every pass
    if (next.steps != first.steps || next.inner.size() != first.inner.size())
        return std::nullopt;
    for (std::size_t j = 0; j < first.inner.size(); ++j) {
        const Closed &a = first.inner[j], &b = next.inner[j];
        if (a.passes != b.passes || a.first != b.first || a.next != b.next)
            return std::nullopt;
    }
    const Instr &test = code.instrs[loop.exitTest];
    const Op jump = code.instrs[loop.midExit ? loop.exitJump : loop.tail].op;
    const bool againstZero = jump == Op::Loop || jump == Op::Jne || jump == Op::Je;
    const int width = test.op == Op::Loop ? 32 : test.width;
    std::optional<std::uint64_t> passes, leaving; // passes in all; those up to the exit test
    if (againstZero) {
        if (const auto zero = firstZero(first.exit, next.exit - first.exit, width))
            leaving = *zero + 1;
    }
    if (!code.storesOnlyShown) {
        for (std::size_t j = 0; j < loop.stores.size(); ++j) {
            const int storeWidth = code.instrs[loop.stores[j]].target.width;
            if (const auto outside =
                    firstOutside(first.stores[j].offset, next.stores[j].offset, storeWidth))
                passes = std::min(passes.value_or(*outside), *outside);
        }
    }
    if (!againstZero) {
        // one pass more than stores fit: a loop tested at its top may leave before storing
        const std::uint64_t limit = passes ? *passes + 1 : std::max<std::uint64_t>(passLimit, 2);
        const Search exit = firstExit(test, jump, loop.midExit, first, next, limit);
        if (!exit.decided)
            return std::nullopt;
        if (exit.pass)
            leaving = *exit.pass + 1;
    }
    closed.lastSteps = first.steps;
    // the passes that store: a loop tested at its top stores nothing in its last pass when all
    // its stores come after the jump out
    const bool storesAfterExit =
        loop.midExit && std::all_of(loop.stores.begin(), loop.stores.end(),
                                    [&](std::uint32_t i) { return i > loop.exitJump; });
    if (leaving && (!passes || *leaving - (storesAfterExit ? 1 : 0) <= *passes)) {
        passes = leaving; // the last pass ends at the jump out
        if (loop.midExit)
            closed.lastSteps = first.toExit;
    }
    if (!passes) {
        if (passLimit < 2 || !loop.inner.empty())
            return std::nullopt;
        closed.endless = true;
        passes = passLimit;
    }
    closed.passes = *passes;
    return closed;
}

std::uint64_t stepsOf(const Closed &closed)
{
    return closed.passes == 0 ? 0 : (closed.passes - 1) * closed.passSteps + closed.lastSteps;
}

code::Core at(const Loop &loop, const Closed &closed, const Code &code, std::uint64_t steps,
              code::Memory *memory)
{
    const std::uint64_t whole = steps / closed.passSteps, rest = steps % closed.passSteps;
    Core core = whole <= 1 ? closed.entry : topOfPass(loop, closed, code, whole - 1);
    const std::uint64_t fromPass = whole == 0 ? 0 : whole - 1;
    if (memory)
        makeStores(loop, closed, code, fromPass, *memory);
    runBody(loop, code, core, whole == 0 ? rest : closed.passSteps + rest, memory);
    return core;
}

std::uint64_t storesMade(const Loop &loop, const Closed &closed)
{
    std::uint64_t made = loop.stores.size() * (storesMove(closed) ? closed.passes : 1);
    for (std::size_t j = 0; j < loop.inner.size() && j < closed.inner.size(); ++j)
        made += storesMade(loop.inner[j], closed.inner[j]);
    return made;
}

std::uint64_t cost(const Loop &loop, const Closed &closed)
{
    std::uint64_t work =
        2 * loop.body + loop.stores.size() * (storesMove(closed) ? closed.passes : 1);
    for (std::size_t j = 0; j < loop.inner.size() && j < closed.inner.size(); ++j)
        work += 2 * cost(loop.inner[j], closed.inner[j]);
    return work;
}

} // namespace tavelin::machine::loops

// A run kept for stepping: checkpoints of the interpreted stretches (x's bytes as changes since
// the one before, or whole now and then), and the loops worked out at once; every position is
// found from the nearest checkpoint before it.
#include "machine/machine.h"

#include <algorithm>

#include "machine/machine_code.h"
#include "machine/machine_loops.h"

namespace tavelin::machine
{

using code::Core;

class Timeline
{
public:
    // A loop worked out at once, entered at `start`.
    struct Segment {
        std::uint64_t start = 0;
        std::size_t loop = 0;
        loops::Closed closed;
    };
    // x as a whole: its bytes, and one bit per byte for whether it is known.
    struct Image {
        std::vector<std::uint8_t> bytes;
        std::vector<std::uint8_t> known;
    };
    // Each flag's latest writer: its listing line + 1, or 0 while no instruction has written it.
    using Writers = std::array<std::uint32_t, flagCount>;
    struct Checkpoint {
        std::uint64_t step = 0;
        Core core;
        Writers writers{};
        std::vector<std::uint32_t> changes; // bytes of x changed since the checkpoint before
        std::shared_ptr<const Image> image; // or x as a whole
    };

    listings::Listing listing;
    std::shared_ptr<const void> keepAlive; // what holds the listing's lines
    code::Code code;
    std::vector<loops::Loop> loops;
    std::vector<Segment> segments;
    std::vector<Checkpoint> checkpoints;
    std::uint64_t steps = 0;
    std::uint64_t passes = 0;
    std::uint64_t stepLimit = defaultStepLimit;
    Ending ending = Ending::End;
    Fault fault = Fault::None; // of the instruction after the last step
    bool keepsX = false;       // x's contents are kept, for loads and for elementsAt
    // For each instruction, the flags that it or any instruction that can follow it may write.
    std::vector<std::uint8_t> reach;
    // How many steps before a checkpoint, or before the position asked for, are taken one at a
    // time, noting which instruction writes which flag; a loop that writes a flag at all mostly
    // writes it within these. The rest run at full speed.
    std::uint64_t notedTail = 64;

    std::uint64_t stepsOf(const Segment &s) const { return loops::stepsOf(s.closed); }
    const loops::Loop &loopAt(std::uint32_t head) const
    {
        return *std::find_if(loops.begin(), loops.end(),
                             [head](const loops::Loop &l) { return l.head == head; });
    }
    Core coreAt(std::uint64_t step, code::Memory *memory) const;

    // A replay from a checkpoint that notes the flags' writers.
    struct Replay {
        Core core;
        std::uint8_t unnoted = 0; // flags whose writer may have run at full speed, unnoted
        std::uint64_t interpreted = 0;
        std::optional<Store> ahead; // the store the instruction at core.pc makes
    };
    // From checkpoint `from` to `until`, noting in `writers` the latest writer of each flag in
    // `wanted`. Without `stops`, the last steps of each interpreted stretch are taken one at a
    // time and the rest at full speed; with it (the code with a head on each instruction that
    // may write a flag still wanted), every writer is noted.
    Replay replay(std::size_t from, std::uint64_t until, Writers &writers, std::uint8_t wanted,
                  const code::Code *stops) const;
    // The writers after `steps` steps of a loop worked out at once, from those before it.
    void noteSegment(const Segment &s, std::uint64_t steps, Writers &writers, std::uint8_t wanted,
                     std::uint8_t &unnoted) const;
    // The code with a head on each instruction that may write one of `flags`.
    code::Code stopsFor(std::uint8_t flags) const;
    // The flags of `unnoted` replayed again from checkpoint `from`, stopping at every writer.
    void noteRest(std::size_t from, std::uint64_t until, Writers &writers, std::uint8_t unnoted,
                  std::uint64_t &interpreted) const;

private:
    void restore(std::size_t checkpoint, code::Memory &memory) const;
};

namespace
{

constexpr std::size_t maxSegments = 4096;
constexpr std::uint64_t progressEvery = std::uint64_t{1} << 22;

// The flags an instruction writes, with a value or undefined, when it runs on `c`; with no `c`,
// those it may write. A shift by 0 writes none.
std::uint8_t flagsWritten(const code::Instr &in, const Core *c, const code::Code &code)
{
    switch (alu::kindOf(in.op)) {
    case alu::Kind::Move:
    case alu::Kind::Control:
        return 0;
    case alu::Kind::Arithmetic: {
        const alu::FlagEffect f = alu::arithmetic(in.op, in.width, 0, 0, false).flags;
        return static_cast<std::uint8_t>((f.set | f.undefined) & alu::allFlags);
    }
    case alu::Kind::Shift:
        if (c) {
            Core probe = *c;
            const code::Value count = code::read(probe, in.source, code, nullptr);
            if (count.known && (count.bits & 31) == 0)
                return 0;
        }
        return alu::allFlags;
    case alu::Kind::Multiply:
        return alu::allFlags;
    }
    return 0;
}

// For each instruction, the flags it or any instruction reachable from it may write.
std::vector<std::uint8_t> reachOf(const code::Code &code)
{
    std::vector<std::uint8_t> reach(code.instrs.size(), 0);
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t i = code.instrs.size() - 1; i-- > 0;) {
            const code::Instr &in = code.instrs[i];
            std::uint8_t r = flagsWritten(in, nullptr, code);
            if (in.op != listings::Op::Jmp)
                r |= reach[in.next];
            if (alu::kindOf(in.op) == alu::Kind::Control)
                r |= reach[in.jump];
            if (r != reach[i]) {
                reach[i] = r;
                changed = true;
            }
        }
    }
    return reach;
}

void note(Timeline::Writers &writers, std::uint8_t flags, std::uint32_t line)
{
    for (std::size_t f = 0; f < flagCount; ++f)
        if (flags >> f & 1)
            writers[f] = line + 1;
}

// Runs as code::run does, one instruction at a time, noting in `writers` the line of each that
// writes one of `wanted`, and taking those out of `unnoted`.
std::uint64_t runNoting(Core &c, const code::Code &code, code::Memory *memory, std::uint64_t budget,
                        bool heads, Timeline::Writers &writers, std::uint8_t wanted,
                        std::uint8_t &unnoted)
{
    std::uint64_t done = 0;
    while (done < budget && c.pc != code.end()) {
        const code::Instr &in = code.instrs[c.pc];
        const std::uint8_t written = flagsWritten(in, &c, code) & wanted;
        if (!code::step(c, code, memory))
            break;
        note(writers, written, in.line);
        unnoted &= static_cast<std::uint8_t>(~written);
        ++done;
        if (heads && code.instrs[c.pc].head)
            break;
    }
    return done;
}

// Checkpoints every 2^k units of work: at most about 256 of them up to the step limit.
std::uint64_t intervalFor(std::uint64_t stepLimit)
{
    std::uint64_t interval = std::uint64_t{1} << 12;
    while (interval < stepLimit / 256)
        interval <<= 1;
    return interval;
}

std::shared_ptr<const Timeline::Image> imageOf(const code::Memory &memory)
{
    auto image = std::make_shared<Timeline::Image>();
    image->bytes = memory.bytes();
    image->known.assign((memory.known().size() + 7) / 8, 0);
    for (std::size_t i = 0; i < memory.known().size(); ++i)
        if (memory.known()[i])
            image->known[i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
    return image;
}

// Runs a listing once, keeping what is needed to show every position of it.
class Recorder
{
public:
    Recorder(Timeline &t, const RunOptions &options, Core start)
        : t_(t), options_(options), core_(start), interval_(intervalFor(options.stepLimit))
    {
        if (t.keepsX)
            memory_.emplace();
    }

    void record()
    {
        checkpoint();
        while (core_.pc != t_.code.end() && core_.fault == Fault::None) {
            if (options_.stop.stop_requested()) {
                t_.ending = Ending::Cancelled;
                break;
            }
            if (work_ >= options_.stepLimit) {
                t_.ending = Ending::StepLimit;
                break;
            }
            const bool atHead = t_.code.instrs[core_.pc].head;
            if (atHead && t_.segments.size() < maxSegments && workOut())
                continue;
            const std::uint64_t toCheckpoint = interval_ - (work_ - checkpointWork_);
            std::uint64_t chunk =
                atHead ? 1 : std::min({toCheckpoint, options_.stepLimit - work_, progressEvery});
            // The last steps before a checkpoint are noted one by one, the rest run at full speed.
            const bool noting = atHead || toCheckpoint <= t_.notedTail;
            if (!noting)
                chunk = std::min(chunk, toCheckpoint - t_.notedTail);
            const bool heads = t_.segments.size() < maxSegments;
            const std::uint8_t reachable = t_.reach[core_.pc];
            const std::uint64_t done = noting ? runNoting(core_, t_.code, memory(), chunk, heads,
                                                          writers_, alu::allFlags, unnoted_)
                                              : code::run(core_, t_.code, memory(), chunk, heads);
            if (!noting && done != 0)
                unnoted_ |= reachable;
            advance(done, done);
        }
        if (core_.fault != Fault::None) {
            t_.ending = Ending::Fault;
            t_.fault = core_.fault;
        }
        t_.steps = step_;
    }

private:
    code::Memory *memory() { return memory_ ? &*memory_ : nullptr; }

    // The loop at the head just reached, worked out; false when it must be interpreted.
    bool workOut()
    {
        const loops::Loop &loop = t_.loopAt(core_.pc);
        const std::uint64_t passLimit = (options_.stepLimit - work_) / loop.body;
        auto closed = loops::workOut(loop, t_.code, core_, passLimit);
        if (!closed)
            return false;
        const std::uint64_t steps = loops::stepsOf(*closed);
        core_ = loops::at(loop, *closed, t_.code, steps, memory());
        if (t_.segments.empty())
            t_.passes = closed->passes;
        const std::uint64_t work =
            closed->endless ? options_.stepLimit - work_ : loops::cost(loop, *closed);
        t_.segments.push_back(
            {step_, static_cast<std::size_t>(&loop - t_.loops.data()), std::move(*closed)});
        t_.noteSegment(t_.segments.back(), steps, writers_, alu::allFlags, unnoted_);
        advance(steps, work);
        return true;
    }

    void advance(std::uint64_t steps, std::uint64_t work)
    {
        step_ += steps;
        work_ += work;
        if (work_ - checkpointWork_ >= interval_)
            checkpoint();
        if (options_.progress && work_ >= nextProgress_) {
            options_.progress(step_);
            nextProgress_ = work_ + progressEvery;
        }
    }

    void checkpoint()
    {
        if (unnoted_ != 0 && !t_.checkpoints.empty()) {
            std::uint64_t interpreted = 0;
            t_.noteRest(t_.checkpoints.size() - 1, step_, writers_, unnoted_, interpreted);
            unnoted_ = 0;
        }
        Timeline::Checkpoint cp{step_, core_, writers_, {}, {}};
        cp.core.fault = Fault::None;
        if (memory_ && memory_->changes() != 0) {
            const std::size_t imageBytes = listings::bytesOfX + listings::bytesOfX / 8;
            if (changesSinceImage_ + 4 * memory_->changes() > imageBytes) {
                memory_->takeChanges();
                cp.image = imageOf(*memory_);
                changesSinceImage_ = 0;
            } else {
                cp.changes = memory_->takeChanges();
                changesSinceImage_ += 4 * cp.changes.size();
            }
        }
        t_.checkpoints.push_back(std::move(cp));
        checkpointWork_ = work_;
    }

    Timeline &t_;
    const RunOptions &options_;
    Core core_;
    std::optional<code::Memory> memory_;
    std::uint64_t interval_;
    std::uint64_t step_ = 0, work_ = 0, checkpointWork_ = 0, nextProgress_ = progressEvery;
    std::size_t changesSinceImage_ = 0;
    Timeline::Writers writers_{};
    std::uint8_t unnoted_ = 0; // flags whose latest writer ran at full speed, unnoted
};

// Runs the instruction at core.pc on a copy: a fault there belongs to the state before it.
void probe(Core &core, const code::Code &code)
{
    if (core.pc == code.end())
        return;
    Core next = core;
    if (!code::step(next, code, nullptr))
        core.fault = next.fault;
}

std::string widthText(int width)
{
    return std::to_string(width) + " Bit";
}

// Why the instruction at `core` is refused, in words.
std::string faultText(const code::Code &code, Core core)
{
    const code::Instr &in = code.instrs[core.pc];
    switch (core.fault) {
    case Fault::Divide: {
        const code::Value divisor = code::read(core, in.source, code, nullptr);
        if (divisor.known && divisor.bits == 0)
            return "Divisionsfehler: Der Divisor ist 0, und durch 0 kann der Prozessor nicht "
                   "teilen.";
        return "Divisionsfehler: Der Quotient passt nicht in " + widthText(in.width) +
               ", darum bricht der Prozessor ab.";
    }
    case Fault::OutsideX: {
        const code::Ref &memory = in.target.kind == code::Ref::Kind::Memory ? in.target : in.source;
        const code::Address address = code::addressOf(core, memory, code);
        if (!address.inX)
            return "Die Adresse zeigt nicht in Array x: Genau ein Register darin (oder x[…]) "
                   "muss eine Adresse in Array x halten, etwa aus „mov edi, offset x“.";
        // Addresses wrap at 2^32: x + 4294967294 is the byte two below x.
        const auto distance = static_cast<std::int32_t>(address.offset);
        const std::string where = distance < 0
                                      ? "x \u2212 " + std::to_string(-std::int64_t{distance})
                                      : "x + " + std::to_string(distance);
        return "Die Adresse " + where +
               " liegt außerhalb von Array x: Array x hat die Bytes 0 bis " +
               std::to_string(listings::bytesOfX - 1) + " (" +
               std::to_string(listings::elementsOfX) + " Words).";
    }
    case Fault::NoX:
        return "Auf dieser Seite gibt es kein Array x, also keinen Speicher, auf den [...] "
               "zeigen könnte.";
    case Fault::Unknown: {
        const bool readsEcx = isa::instruction(in.op).test == isa::Test::Counter;
        if (readsEcx && core.known[2] != 0)
            return "ECX ist nur zum Teil bekannt: Der Befehl " +
                   std::string(listings::mnemonic(in.op)) +
                   " prüft alle 32 Bit von ECX, doch einige davon hat noch kein Befehl gesetzt, "
                   "etwa die oberen 16 nach „mov cx, …“.";
        if (readsEcx)
            return "ECX ist noch unbekannt: Es wurde vorher nicht gesetzt.";
        if (in.target.kind == code::Ref::Kind::Memory || in.source.kind == code::Ref::Kind::Memory)
            return "Die Adresse enthält ein Register, das noch unbekannt ist.";
        // Unknown: never written, or left undefined by the last writer (mul, div).
        return "Der Sprung hängt von einem Flag ab, dessen Wert unbekannt ist: Entweder hat es "
               "noch kein Befehl gesetzt, oder der Befehl, der es zuletzt verändert hat, lässt es "
               "unbestimmt (wie mul bei ZF und SF).";
    }
    case Fault::None:
        break;
    }
    return {};
}

} // namespace

void Timeline::restore(std::size_t checkpoint, code::Memory &memory) const
{
    std::size_t from = checkpoint;
    while (from > 0 && !checkpoints[from].image)
        --from;
    if (const auto &image = checkpoints[from].image) {
        std::vector<std::uint8_t> known(image->bytes.size());
        for (std::size_t i = 0; i < known.size(); ++i)
            known[i] = (image->known[i / 8] >> (i % 8)) & 1;
        memory.assign(image->bytes, known);
    }
    for (std::size_t i = from + 1; i <= checkpoint; ++i)
        for (const std::uint32_t packed : checkpoints[i].changes)
            memory.unpack(packed);
}

Core Timeline::coreAt(std::uint64_t step, code::Memory *memory) const
{
    auto segment = std::upper_bound(segments.begin(), segments.end(), step,
                                    [](std::uint64_t k, const Segment &s) { return k < s.start; });
    if (!memory && segment != segments.begin()) {
        const Segment &s = *(segment - 1);
        if (step <= s.start + stepsOf(s))
            return loops::at(loops[s.loop], s.closed, code, step - s.start, nullptr);
    }
    const auto cp =
        std::upper_bound(checkpoints.begin(), checkpoints.end(), step,
                         [](std::uint64_t k, const Checkpoint &c) { return k < c.step; }) -
        1;
    if (memory)
        restore(static_cast<std::size_t>(cp - checkpoints.begin()), *memory);
    Core core = cp->core;
    std::uint64_t at = cp->step;
    segment = std::lower_bound(segments.begin(), segments.end(), at,
                               [](const Segment &s, std::uint64_t k) { return s.start < k; });
    while (at < step) {
        if (segment != segments.end() && segment->start == at) {
            const std::uint64_t length = stepsOf(*segment);
            const loops::Loop &loop = loops[segment->loop];
            if (step < at + length)
                return loops::at(loop, segment->closed, code, step - at, memory);
            core = loops::at(loop, segment->closed, code, length, memory);
            at += length;
            ++segment;
            continue;
        }
        const std::uint64_t until =
            segment != segments.end() ? std::min(step, segment->start) : step;
        const std::uint64_t done = code::run(core, code, memory, until - at, false);
        if (done < until - at)
            break;
        at += done;
    }
    return core;
}

void Timeline::noteSegment(const Segment &s, std::uint64_t steps, Writers &writers,
                           std::uint8_t wanted, std::uint8_t &unnoted) const
{
    const loops::Loop &loop = loops[s.loop];
    std::uint8_t body = 0;
    for (std::uint32_t i = loop.head; i <= loop.tail; ++i)
        body |= flagsWritten(code.instrs[i], nullptr, code);
    wanted &= body;
    // The pass under way, then whole passes back: the body reads nothing from x, so its
    // registers and flags are found without it. Only a shift by a count that is 0 in some
    // passes can leave a flag unwritten for a pass; past 64 such passes it counts as unwritten.
    constexpr std::uint64_t passesBack = 64;
    std::uint64_t pass = steps / loop.body;
    std::uint64_t length = steps % loop.body;
    for (std::uint64_t back = 0; wanted != 0 && back <= passesBack; ++back) {
        Core core = loops::at(loop, s.closed, code, pass * loop.body, nullptr);
        Writers found{};
        std::uint8_t open = wanted;
        runNoting(core, code, nullptr, length, false, found, wanted, open);
        for (std::size_t f = 0; f < flagCount; ++f)
            if ((wanted & ~open) >> f & 1)
                writers[f] = found[f];
        unnoted &= open | static_cast<std::uint8_t>(~wanted);
        wanted = open;
        if (pass == 0)
            break;
        --pass;
        length = loop.body;
    }
}

code::Code Timeline::stopsFor(std::uint8_t flags) const
{
    code::Code stops = code;
    for (code::Instr &in : stops.instrs)
        in.head = (flagsWritten(in, nullptr, code) & flags) != 0;
    return stops;
}

Timeline::Replay Timeline::replay(std::size_t from, std::uint64_t until, Writers &writers,
                                  std::uint8_t wanted, const code::Code *stops) const
{
    std::optional<code::Memory> memory;
    if (keepsX && code.loads) {
        memory.emplace();
        restore(from, *memory);
    }
    code::Memory *const m = memory ? &*memory : nullptr;
    Replay r{checkpoints[from].core, 0, 0, std::nullopt};
    Core &core = r.core;
    std::uint64_t at = checkpoints[from].step;
    auto segment = std::lower_bound(segments.begin(), segments.end(), at,
                                    [](const Segment &s, std::uint64_t k) { return s.start < k; });
    while (at < until) {
        if (segment != segments.end() && segment->start == at) {
            const std::uint64_t steps = std::min(stepsOf(*segment), until - at);
            noteSegment(*segment, steps, writers, wanted, r.unnoted);
            core = loops::at(loops[segment->loop], segment->closed, code, steps, m);
            at += steps;
            ++segment;
            continue;
        }
        const std::uint64_t upto =
            segment != segments.end() ? std::min(until, segment->start) : until;
        std::uint64_t done = 0;
        if (stops) {
            // at full speed up to the next instruction that may write a wanted flag, which is
            // taken on its own
            while (at + done < upto) {
                const std::uint64_t before = done;
                if (stops->instrs[core.pc].head)
                    done += runNoting(core, code, m, 1, false, writers, wanted, r.unnoted);
                else
                    done += code::run(core, *stops, m, upto - at - done, true);
                if (done == before)
                    break;
            }
        } else {
            const std::uint64_t fast = upto - at > notedTail ? upto - at - notedTail : 0;
            if (fast != 0) {
                r.unnoted |= reach[core.pc] & wanted;
                done = code::run(core, code, m, fast, false);
            }
            if (done == fast)
                done +=
                    runNoting(core, code, m, upto - at - done, false, writers, wanted, r.unnoted);
        }
        r.interpreted += done;
        at += done;
        if (at < upto)
            break; // a fault: it ends the run
    }
    if (core.pc != code.end() && core.fault == Fault::None) {
        // what the instruction about to run stores, on a copy, with x as it stands
        Core next = core;
        if (code.instrs[core.pc].target.kind == code::Ref::Kind::Memory &&
            code::step(next, code, m))
            r.ahead = next.store;
    }
    return r;
}

void Timeline::noteRest(std::size_t from, std::uint64_t until, Writers &writers,
                        std::uint8_t unnoted, std::uint64_t &interpreted) const
{
    const code::Code stops = stopsFor(unnoted);
    Writers again = checkpoints[from].writers;
    interpreted += replay(from, until, again, unnoted, &stops).interpreted;
    for (std::size_t f = 0; f < flagCount; ++f)
        if (unnoted >> f & 1)
            writers[f] = again[f];
}

Program Program::run(Setup setup, const RunOptions &options)
{
    auto t = std::make_shared<Timeline>();
    t->listing = setup.listing;
    t->keepAlive = std::move(setup.keepAlive);
    t->code = code::decode(setup.listing, setup.hasX, setup.storesOnlyShown);
    t->keepsX = setup.hasX && !setup.storesOnlyShown;
    t->stepLimit = options.stepLimit;
    if (options.closedForms)
        t->loops = loops::find(t->code);
    t->reach = reachOf(t->code);
    t->notedTail = intervalFor(options.stepLimit) / 256;
    Core start;
    for (const auto &[var, value] : setup.inputs) {
        start.vars[static_cast<std::size_t>(var)] = value;
        start.varsKnown |= static_cast<std::uint16_t>(1u << static_cast<unsigned>(var));
    }
    start.pc = t->code.first;
    Recorder(*t, options, start).record();
    return Program(std::move(t));
}

listings::Listing Program::listing() const
{
    return timeline_->listing;
}

std::uint64_t Program::steps() const
{
    return timeline_->steps;
}

std::uint64_t Program::passes() const
{
    return timeline_->passes;
}

State Program::at(std::uint64_t step) const
{
    const Timeline &t = *timeline_;
    step = std::min(step, t.steps);
    std::optional<code::Memory> memory;
    if (t.keepsX && t.code.loads)
        memory.emplace();
    Core core = t.coreAt(step, memory ? &*memory : nullptr);
    core.fault = step == t.steps ? t.fault : Fault::None;
    return code::toState(core, t.code);
}

Position Program::position(std::uint64_t step) const
{
    const Timeline &t = *timeline_;
    step = std::min(step, t.steps);
    const auto cp = std::upper_bound(
                        t.checkpoints.begin(), t.checkpoints.end(), step,
                        [](std::uint64_t k, const Timeline::Checkpoint &c) { return k < c.step; }) -
                    1;
    const auto from = static_cast<std::size_t>(cp - t.checkpoints.begin());
    Timeline::Writers writers = cp->writers;
    Timeline::Replay r = t.replay(from, step, writers, alu::allFlags, nullptr);
    Position position;
    position.interpreted = r.interpreted;
    if (r.unnoted != 0)
        t.noteRest(from, step, writers, r.unnoted, position.interpreted);
    r.core.fault = step == t.steps ? t.fault : Fault::None;
    position.state = code::toState(r.core, t.code);
    for (std::size_t f = 0; f < flagCount; ++f)
        if (writers[f] != 0)
            position.writers[f] = writers[f] - 1;
    if (r.core.fault == Fault::None)
        position.ahead = r.ahead;
    return position;
}

Ending Program::ending() const
{
    return timeline_->ending;
}

std::string Program::endingText() const
{
    const Timeline &t = *timeline_;
    switch (t.ending) {
    case Ending::Fault: {
        Core core = t.coreAt(t.steps, nullptr);
        core.fault = t.fault;
        return faultText(t.code, core);
    }
    case Ending::StepLimit:
        return "Endlosschleife? Nach " + std::to_string(t.steps) + " Schritten abgebrochen.";
    case Ending::Cancelled:
        return "Abgebrochen nach " + std::to_string(t.steps) + " Schritten.";
    case Ending::End:
        break;
    }
    return {};
}

std::vector<Word> Program::elementsAt(std::uint64_t step) const
{
    const Timeline &t = *timeline_;
    if (!t.keepsX)
        return {};
    code::Memory memory;
    t.coreAt(std::min(step, t.steps), &memory);
    return memory.elements();
}

std::size_t Program::footprint() const
{
    const Timeline &t = *timeline_;
    std::size_t bytes = sizeof(Timeline) + t.code.instrs.size() * sizeof(code::Instr) +
                        t.code.atLine.size() * sizeof(std::uint32_t);
    for (const auto &s : t.segments)
        bytes +=
            sizeof(s) + (s.closed.first.size() + s.closed.next.size()) * sizeof(loops::StoreSample);
    for (const auto &cp : t.checkpoints) {
        bytes += sizeof(cp) + cp.changes.size() * sizeof(std::uint32_t);
        if (cp.image)
            bytes += cp.image->bytes.size() + cp.image->known.size();
    }
    return bytes;
}

std::optional<std::uint32_t> RegisterValue::value(int width) const
{
    const std::uint32_t mask = alu::maskOf(width);
    if ((known & mask) != mask)
        return std::nullopt;
    return bits & mask;
}

std::optional<std::uint32_t> State::get(listings::Reg reg) const
{
    const code::Place place = code::placeOf(reg);
    const RegisterValue &r = registers[place.reg];
    const std::uint32_t mask = alu::maskOf(listings::widthOf(reg)) << place.shift;
    if ((r.known & mask) != mask)
        return std::nullopt;
    return (r.bits & mask) >> place.shift;
}

State start(listings::Listing listing,
            std::initializer_list<std::pair<listings::Var, std::uint32_t>> inputs)
{
    const code::Code code = code::decode(listing, true, true);
    Core core;
    for (const auto &[var, value] : inputs) {
        core.vars[static_cast<std::size_t>(var)] = value;
        core.varsKnown |= static_cast<std::uint16_t>(1u << static_cast<unsigned>(var));
    }
    core.pc = code.first;
    probe(core, code);
    return code::toState(core, code);
}

void step(listings::Listing listing, State &state)
{
    if (state.line >= listing.size() || state.fault != Fault::None)
        return;
    const code::Code code = code::decode(listing, true, true);
    Core core = code::toCore(state, code);
    if (!code::step(core, code, nullptr)) {
        state.fault = core.fault;
        state.divideError = core.fault == Fault::Divide;
        return;
    }
    probe(core, code);
    state = code::toState(core, code);
}

std::uint32_t wrappedPower(std::uint32_t basis, std::uint64_t count)
{
    std::uint32_t result = 1;
    for (; count != 0; count >>= 1) {
        if (count & 1)
            result *= basis;
        basis *= basis;
    }
    return result;
}

} // namespace tavelin::machine

// Loops the machine works out at once. A loop qualifies when its body runs straight from its
// first instruction to the `loop` or conditional jump that jumps back, reads nothing from x, and
// changes from pass to pass only counters (a register or variable plus a constant) and products
// (EAX or AX times a constant); its exit test and its stores into x then follow a counter. The
// exit test is a result against 0 (`loop`, `jne`), or a comparison of a counter with a fixed
// value (`cmp` or `sub`, `inc` or `dec` before jl, jle, jg, jge, jb, jbe, ja, jae); a loop
// tested at its top (`cmp`, a jump out, ..., `jmp` back) is taken the same way. A body may
// hold whole loops of its own when everything they read is the same in every pass: each pass
// then runs them the same way, worked out at once, and the pass is a fixed step again. Which
// loops qualify is found from the code alone; how many passes one makes is found on arriving at
// it, by running its first two passes and solving for the pass where the exit test comes true.
#pragma once

#include <optional>
#include <vector>

#include "machine/machine_code.h"

namespace tavelin::machine::loops
{

// A register's low `width` bits, or a variable.
struct Location {
    bool variable = false;
    std::uint8_t index = 0;
    std::uint8_t width = 32;
};

struct Loop {
    std::uint32_t head = 0; // the first instruction of the body
    std::uint32_t tail = 0; // the `loop` or `jne` back to it
    std::uint32_t body = 0; // instructions per pass
    std::vector<Location> counters;
    struct Product {
        Location where;
        std::vector<code::Ref> factors;
    };
    std::vector<Product> products;
    std::uint32_t exitTest = 0; // the instruction whose result the tail tests against 0
    // A loop tested at its top: the tail is a jmp back, and this conditional jump leaves the
    // body when taken; the last pass ends there.
    bool midExit = false;
    std::uint32_t exitJump = 0;
    std::vector<std::uint32_t> stores;
    std::vector<Loop> inner; // loops inside the body, in their order; then it stores nothing itself
};

// The loops of a code that qualify; marks their heads in `code`.
std::vector<Loop> find(code::Code &code);

// One store of a pass: where, what, and whether its bits are known.
struct StoreSample {
    std::uint32_t offset = 0;
    std::uint32_t value = 0;
    bool known = false;
    bool operator==(const StoreSample &) const = default;
};

// A loop worked out from the state it is entered with.
struct Closed {
    std::uint64_t passes = 0;
    std::uint64_t passSteps = 0; // instructions per pass, the inner loops' passes among them
    std::uint64_t lastSteps = 0; // of the last pass: fewer where it leaves at midExit
    bool endless = false;        // it would never end: `passes` is what the step limit leaves
    code::Core entry;            // at the top of the first pass
    code::Core second;           // at the top of the second pass
    std::vector<StoreSample> first, next; // the stores of the first two passes
    std::vector<Closed> inner;            // the inner loops, as every pass runs them
};

// Works the loop out from `entry` (at its head), for at most `passLimit` passes of a loop that
// never ends; nothing when it must be interpreted (a fault in its first pass, or an exit that
// depends on unknown bits).
std::optional<Closed> workOut(const Loop &loop, const code::Code &code, const code::Core &entry,
                              std::uint64_t passLimit);

// The instructions the worked-out loop runs: (passes - 1) * passSteps + lastSteps.
std::uint64_t stepsOf(const Closed &closed);

// The machine after `steps` instructions of the worked-out loop (at most stepsOf()), with
// the stores made into `memory` when given.
code::Core at(const Loop &loop, const Closed &closed, const code::Code &code, std::uint64_t steps,
              code::Memory *memory);

// How many stores into x the loop's passes make: what it costs to make them.
std::uint64_t storesMade(const Loop &loop, const Closed &closed);
// What working it out cost, counted as instructions interpreted: its first two passes and its
// stores.
std::uint64_t cost(const Loop &loop, const Closed &closed);

} // namespace tavelin::machine::loops

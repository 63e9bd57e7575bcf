// Loops the machine works out at once. A loop qualifies when its body runs straight from its
// first instruction to the `loop` or `jne` that jumps back, reads nothing from x, and changes
// from pass to pass only counters (a register or variable plus a constant) and products (EAX or
// AX times a constant); its exit test and its stores into x then follow a counter. Which loops
// qualify is found from the code alone; how many passes one makes is found on arriving at it, by
// running its first two passes and solving for the pass where the exit test comes true.
#pragma once

#include <optional>
#include <vector>

#include "machine_code.h"

namespace demos::machine::loops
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
    std::vector<std::uint32_t> stores;
};

// The loops of a code that qualify; marks their heads in `code`.
std::vector<Loop> find(code::Code &code);

// One store of a pass: where, what, and whether its bits are known.
struct StoreSample {
    std::uint32_t offset = 0;
    std::uint32_t value = 0;
    bool known = false;
};

// A loop worked out from the state it is entered with.
struct Closed {
    std::uint64_t passes = 0;
    bool endless = false; // it would never end: `passes` is what the step limit leaves
    code::Core entry;     // at the top of the first pass
    code::Core second;    // at the top of the second pass
    std::vector<StoreSample> first, next; // the stores of the first two passes
};

// Works the loop out from `entry` (at its head), for at most `passLimit` passes of a loop that
// never ends; nothing when it must be interpreted (a fault in its first pass, or an exit that
// depends on unknown bits).
std::optional<Closed> workOut(const Loop &loop, const code::Code &code, const code::Core &entry,
                              std::uint64_t passLimit);

// The machine after `steps` instructions of the worked-out loop (at most passes * body), with
// the stores made into `memory` when given.
code::Core at(const Loop &loop, const Closed &closed, const code::Code &code, std::uint64_t steps,
              code::Memory *memory);

// How many stores into x the loop's passes make: what it costs to make them.
std::uint64_t storesMade(const Loop &loop, const Closed &closed);

} // namespace demos::machine::loops

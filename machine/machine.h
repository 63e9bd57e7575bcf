// The processor as the listings use it: six 32-bit registers, the flags CF, ZF, SF and OF, the
// array x where the program declares it, and one instruction at a time over a listing table. What
// has not been written yet, or what an instruction leaves undefined, is unknown, and so is whatever
// is computed from unknown bits. A Program is one listing on one set of inputs, run to its end: it
// gives the state after any number of steps. Loops whose passes it can work out at once (counted
// loops of the usual shapes) cost the same for 2^32 passes as for one; everything else is
// interpreted up to a step limit, with checkpoints, so that every position is at hand quickly.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "machine/integers.h"
#include "machine/program.h"
#include "machine/stoptoken.h"

namespace tavelin::machine
{

// The 32-bit registers; AX, CX and DX are the low halves of EAX, ECX and EDX, and so on.
enum class Register : std::uint8_t { EAX, EBX, ECX, EDX, EDI, ESI };
inline constexpr std::size_t registerCount = 6;

// A register's bits, each known or unknown.
struct RegisterValue {
    std::uint32_t bits = 0;
    std::uint32_t known = 0; // the mask of the bits that are known
    bool inX = false;        // an address inside x: `bits` counts bytes from x's first element

    // The low `width` (8, 16 or 32) bits, when all of them are known.
    std::optional<std::uint32_t> value(int width = 32) const;
    bool operator==(const RegisterValue &) const = default;
};

enum class Flag : std::uint8_t { CF, ZF, SF, OF };
inline constexpr std::size_t flagCount = 4;
using FlagValue = std::optional<bool>; // nothing: unknown

// The latest store into the array x, as `mov [ebx + edi], cx` makes it: the element
// written (the byte address / 2) and the low 16 bits stored. A learner's store may be 8 or 32
// bits wide, or start at an element's upper byte.
struct Store {
    std::uint32_t element;
    std::uint16_t value;
    std::uint8_t width = 16;
    std::uint16_t high = 0; // bits 16 to 31 of a 32-bit store
    bool upperByte = false; // it starts at the element's upper byte
    bool operator==(const Store &) const = default;
};

// Why the processor refuses the instruction at State::line.
enum class Fault : std::uint8_t {
    None,
    Divide,   // div or idiv by 0, or a quotient too wide for its register
    OutsideX, // a memory operand that is not inside x
    NoX,      // a memory operand in a program without x
    Unknown,  // a jump, a loop or an address that depends on unknown bits
};

// The machine between two instructions.
struct State {
    std::array<RegisterValue, registerCount> registers{};
    std::array<FlagValue, flagCount> flags{};
    // The program.s variables: the inputs from the start, the results once written.
    std::array<std::optional<std::uint32_t>, listings::varCount> variables{};
    std::optional<Store> store; // the latest store into x
    std::size_t line = 0;       // the instruction line about to run; the listing's size at its end
    bool divideError = false;   // the instruction at `line` is a div the processor refuses
    Fault fault = Fault::None;  // the instruction at `line` is refused, and why

    // A register as the listings name it: AX is the low 16 bits of EAX, and so on.
    std::optional<std::uint32_t> get(listings::Reg reg) const;
    RegisterValue &operator[](Register r) { return registers[static_cast<std::size_t>(r)]; }
    const RegisterValue &operator[](Register r) const
    {
        return registers[static_cast<std::size_t>(r)];
    }
    FlagValue flag(Flag f) const { return flags[static_cast<std::size_t>(f)]; }
    std::optional<std::uint32_t> variable(listings::Var v) const
    {
        return variables[static_cast<std::size_t>(v)];
    }
    bool operator==(const State &) const = default;
};

// Where a listing's instructions start, with the inputs in their variables.
State start(listings::Listing listing,
            std::initializer_list<std::pair<listings::Var, std::uint32_t>> inputs);

// Runs the instruction at state.line and moves on to the next instruction line (a taken jump to
// the first one after its label); then notes in `fault` whether the processor would refuse the
// next. Does nothing at the end or at a fault; an instruction the processor refuses changes
// nothing but `fault`. x is there, but its contents are not kept: a store is only shown in
// State::store, and a load reads unknown bits.
void step(listings::Listing listing, State &state);

// What a run starts from: a listing, its inputs, and whether it declares the array x.
struct Setup {
    listings::Listing listing;
    std::vector<std::pair<listings::Var, std::uint32_t>> inputs;
    bool hasX = false;
    // Stores are shown in State::store but not made, and none outside x is refused: for a
    // listing shown for what it means, which may write past x. Loads read unknown bits.
    bool storesOnlyShown = false;
    // Kept as long as the program: what holds the listing's lines where nothing else keeps
    // them (assembler::Assembled::keepAlive()).
    std::shared_ptr<const void> keepAlive{};
};

inline constexpr std::uint64_t defaultStepLimit = 1'000'000'000;

struct RunOptions {
    // How many instructions the machine interprets at most; a loop worked out at once counts
    // as one pass and what it stores.
    std::uint64_t stepLimit = defaultStepLimit;
    bool closedForms = true; // off: every loop is interpreted, pass by pass
    std::stop_token stop;    // a stop request ends the run as Ending::Cancelled
    // Called now and then with the instructions run so far, on the thread that runs.
    std::function<void(std::uint64_t steps)> progress;
};

// How a run ended.
enum class Ending : std::uint8_t {
    End,       // the listing's end
    Fault,     // the processor refuses an instruction: see State::fault at the end
    StepLimit, // "Endlosschleife?"
    Cancelled,
};

class Timeline;

// What the step view needs at one position, found in one replay from the nearest checkpoint.
struct Position {
    State state;
    // For each flag, the listing line of the instruction that last wrote it, with a value or
    // undefined; nothing while no instruction has.
    std::array<std::optional<std::size_t>, flagCount> writers{};
    // The store into x the instruction about to run makes: the element and the value, from the
    // machine's state and that instruction's operands. Nothing when it stores nothing into x,
    // or its address or value is unknown, or the processor refuses it.
    std::optional<Store> ahead;
    std::uint64_t interpreted = 0; // instructions run to answer, for the tests
};

// One listing on one set of inputs, run to its end.
class Program
{
public:
    // Runs the whole listing now; may take seconds for a long interpreted run (see RunOptions).
    static Program run(Setup setup, const RunOptions &options = {});

    listings::Listing listing() const;
    // How many instructions run until the end, a fault, the step limit or a cancel.
    std::uint64_t steps() const;
    // Passes through the first loop the run works out at once: a loop counted up to an end value
    // counts it modulo 2^32, so an end value of 0 gives 2^32 passes. 0 when there is none.
    std::uint64_t passes() const;
    // The state after `step` instructions (at most steps()).
    State at(std::uint64_t step) const;
    State end() const { return at(steps()); }
    // The state after `step` instructions with the flags' writers and the store about to be
    // made; costs about what at() does, however long ago a flag was written.
    Position position(std::uint64_t step) const;

    Ending ending() const;
    // A German sentence for a fault or the step limit, without the line; empty otherwise.
    std::string endingText() const;
    // x's 50001 elements after `step` instructions; empty where the program has no x or where
    // stores are only shown.
    std::vector<Word> elementsAt(std::uint64_t step) const;
    // The bytes the run keeps so that every position can be shown.
    std::size_t footprint() const;

private:
    explicit Program(std::shared_ptr<const Timeline> timeline) : timeline_(std::move(timeline)) {}
    std::shared_ptr<const Timeline> timeline_;
};

// basis^count modulo 2^32, by square-and-multiply.
std::uint32_t wrappedPower(std::uint32_t basis, std::uint64_t count);

} // namespace tavelin::machine

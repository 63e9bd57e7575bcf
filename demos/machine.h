// The processor as the listings use it: five 32-bit registers, the flags CF, ZF, SF and OF, and
// one instruction at a time over a listing table. What has not been written yet, or what an
// instruction leaves undefined, is unknown. A Program is one page's listing on the numbers of
// one click; it gives the state after any number of steps directly, without running the steps
// before it, so that even 2^32 passes of a loop cost no more than one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "integers.h"
#include "listings.h"

namespace demos::machine
{

// The 32-bit registers; AX, CX and DX are the low halves of EAX, ECX and EDX.
enum class Register : std::uint8_t { EAX, EBX, ECX, EDX, EDI };
inline constexpr std::size_t registerCount = 5;

// A register's bits, each known or unknown.
struct RegisterValue {
    std::uint32_t bits = 0;
    std::uint32_t known = 0; // the mask of the bits that are known
    bool inX = false;        // an address inside x: `bits` counts bytes from x's first element

    // The low `width` (16 or 32) bits, when all of them are known.
    std::optional<std::uint32_t> value(int width = 32) const;
    bool operator==(const RegisterValue &) const = default;
};

enum class Flag : std::uint8_t { CF, ZF, SF, OF };
inline constexpr std::size_t flagCount = 4;
using FlagValue = std::optional<bool>; // nothing: unknown

// A store into the array x by page 3's `mov [ebx + edi], cx`.
struct Store {
    std::uint32_t element; // the index of the element written
    std::uint16_t value;
    bool operator==(const Store &) const = default;
};

// The machine between two instructions.
struct State {
    std::array<RegisterValue, registerCount> registers{};
    std::array<FlagValue, flagCount> flags{};
    // The page's variables: the inputs from the start, the results once written.
    std::array<std::optional<std::uint32_t>, listings::varCount> variables{};
    std::optional<Store> store; // the latest store into x
    std::size_t line = 0;       // the instruction line about to run; the listing's size at its end
    bool divideError = false;   // the instruction at `line` is a div the processor refuses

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
// the first one after its label). Does nothing at the end or at a divide error.
void step(listings::Listing listing, State &state);

// One page's register-level listing on the numbers of one click.
class Program
{
public:
    static Program arithmetic(Word A, Word B);
    static Program comparison(Word A, Word B);
    static Program doubleLoop(Integer A);
    static Program power(Integer basis, Integer expon);

    int page() const { return page_; }
    listings::Listing listing() const { return listings::page(page_).registerLevel; }
    // How many instructions run until the end, or until a divide error stops the processor.
    std::uint64_t steps() const { return steps_; }
    // Passes through the loop of pages 3 and 4: the counter counts to the end value modulo 2^32,
    // so an end value of 0 gives 2^32 passes. 0 on pages 1 and 2.
    std::uint64_t passes() const { return passes_; }
    // The state after `step` instructions (at most steps()).
    State at(std::uint64_t step) const;
    State end() const { return at(steps_); }

private:
    Program(int page, State start, std::uint64_t passes);
    State topOfPass(std::uint64_t pass) const;

    int page_;
    State start_;
    std::uint64_t passes_;
    std::uint64_t steps_;
};

// basis^count modulo 2^32, by square-and-multiply.
std::uint32_t wrappedPower(std::uint32_t basis, std::uint64_t count);

} // namespace demos::machine

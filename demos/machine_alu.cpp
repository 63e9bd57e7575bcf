// The instructions' arithmetic and flags, one function per kind.
#include "machine_alu.h"

#include <array>

namespace demos::machine::alu
{
namespace
{

constexpr bool holds(Op jump, std::uint8_t f)
{
    const bool c = f & cf, z = f & zf, s = f & sf, o = f & of;
    switch (jump) {
    case Op::Je:
        return z;
    case Op::Jne:
        return !z;
    case Op::Jg:
        return !z && s == o;
    case Op::Jge:
        return s == o;
    case Op::Jl:
        return s != o;
    case Op::Jle:
        return z || s != o;
    case Op::Ja:
        return !c && !z;
    case Op::Jae:
        return !c;
    case Op::Jb:
        return c;
    case Op::Jbe:
        return c || z;
    default:
        return false;
    }
}

// For each condition and each (value, known) pair of flags: 0 no jump, 1 jump, 2 it depends
// on an unknown flag. Worked out once by trying every value the unknown flags could have.
struct ConditionTable {
    std::array<std::array<std::uint8_t, 256>, listings::opCount> answer{};

    constexpr ConditionTable()
    {
        for (std::size_t op = 0; op < listings::opCount; ++op) {
            for (unsigned known = 0; known < 16; ++known) {
                for (unsigned value = 0; value < 16; ++value) {
                    bool any[2] = {false, false};
                    for (unsigned guess = 0; guess < 16; ++guess) {
                        const unsigned f = (value & known) | (guess & ~known);
                        any[holds(static_cast<Op>(op), static_cast<std::uint8_t>(f))] = true;
                    }
                    answer[op][known << 4 | value] = any[0] && any[1] ? 2 : any[1];
                }
            }
        }
    }
};

bool isCondition(Op op)
{
    switch (op) {
    case Op::Je:
    case Op::Jne:
    case Op::Jg:
    case Op::Jge:
    case Op::Jl:
    case Op::Jle:
    case Op::Ja:
    case Op::Jae:
    case Op::Jb:
    case Op::Jbe:
        return true;
    default:
        return false;
    }
}

} // namespace

std::optional<bool> condition(Op jump, FlagBits flags)
{
    static constexpr ConditionTable table;
    if (!isCondition(jump))
        return std::nullopt;
    const std::uint8_t answer =
        table.answer[static_cast<std::size_t>(jump)]
                    [(flags.known & allFlags) << 4 | (flags.value & flags.known & allFlags)];
    if (answer == 2)
        return std::nullopt;
    return answer == 1;
}

} // namespace demos::machine::alu

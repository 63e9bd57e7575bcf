// The instructions and registers the machine knows, one row each. The assembler reads its
// mnemonics and operand forms here, the machine its kinds, flags and jump conditions, the loop
// analysis which jumps compare two numbers, and the teaching part words its help and flag notes
// from the columns. A new instruction is one row here, its semantics in machine_alu.h and its
// words for a learner in teaching/instructiontexts.h; a new register is one row in each table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "machine/program.h"

namespace tavelin::isa
{

using listings::Op;
using listings::Reg;

// The flags as bits, in the order of machine::Flag.
inline constexpr std::uint8_t CF = 1, ZF = 2, SF = 4, OF = 8, allFlags = 15;

// What an instruction's operands must be.
enum class Form : std::uint8_t {
    Binary, // mov, add, ...: target and source of the same width
    Extend, // movzx, movsx: a wider register from a narrower source
    Unary,  // inc, dec, neg, not
    Shift,  // shl, shr, sar: a target and a count
    Factor, // mul, div, idiv: one operand, the other is AL, AX or EAX
    Imul,   // one operand like mul, or two like add
    None,   // cwd, cdq
    Jump,   // a label
};

// What it computes from, and what it does to the flags.
enum class Kind : std::uint8_t {
    Move,       // no flag changes
    Arithmetic, // the additive and bitwise instructions
    Shift,
    Multiply, // and divide
    Control,  // the jumps: no flag changes
};

// What a jump asks before it jumps.
enum class Test : std::uint8_t {
    None,     // no jump
    Always,   // jmp
    Equal,    // ZF: je, jne
    Signed,   // the order of two numbers read with a sign: jg, jge, jl, jle
    Unsigned, // the order read without a sign: ja, jae, jb, jbe
    Counter,  // ECX, not the flags: loop, jecxz
};

struct Instruction {
    Op op;
    std::string_view mnemonic;
    std::array<std::string_view, 2> aliases; // other names of the same instruction
    Form form;
    Kind kind;
    Test test;
    std::uint8_t writes;    // the flags it writes, to values or undefined; the rest it keeps
    std::uint8_t undefined; // those it always leaves undefined when it writes
    std::uint8_t sometimes; // those it leaves undefined for some operands only
    std::uint8_t cleared;   // those it always sets to 0
};

// In the order of listings::Op. Each row: the op, its mnemonic and other names, its operands,
// kind and jump test; the flags it writes, of those the ones it leaves undefined always or for
// some operands, and the ones it sets to 0.
// clang-format off
inline constexpr std::array<Instruction, listings::opCount> instructions = {{
    {Op::Mov, "mov", {}, Form::Binary, Kind::Move, Test::None, 0, 0, 0, 0},
    {Op::Add, "add", {}, Form::Binary, Kind::Arithmetic, Test::None, allFlags, 0, 0, 0},
    {Op::Sub, "sub", {}, Form::Binary, Kind::Arithmetic, Test::None, allFlags, 0, 0, 0},
    {Op::Mul, "mul", {}, Form::Factor, Kind::Multiply, Test::None, allFlags, ZF | SF, 0, 0},
    {Op::Div, "div", {}, Form::Factor, Kind::Multiply, Test::None, allFlags, allFlags, 0, 0},
    {Op::Cmp, "cmp", {}, Form::Binary, Kind::Arithmetic, Test::None, allFlags, 0, 0, 0},
    {Op::Inc, "inc", {}, Form::Unary, Kind::Arithmetic, Test::None, ZF | SF | OF, 0, 0, 0},
    {Op::Jg, "jg", {"jnle"}, Form::Jump, Kind::Control, Test::Signed, 0, 0, 0, 0},
    {Op::Jmp, "jmp", {}, Form::Jump, Kind::Control, Test::Always, 0, 0, 0, 0},
    {Op::Jne, "jne", {"jnz"}, Form::Jump, Kind::Control, Test::Equal, 0, 0, 0, 0},
    {Op::Loop, "loop", {}, Form::Jump, Kind::Control, Test::Counter, 0, 0, 0, 0},
    {Op::Movzx, "movzx", {}, Form::Extend, Kind::Move, Test::None, 0, 0, 0, 0},
    {Op::Movsx, "movsx", {}, Form::Extend, Kind::Move, Test::None, 0, 0, 0, 0},
    {Op::Adc, "adc", {}, Form::Binary, Kind::Arithmetic, Test::None, allFlags, 0, 0, 0},
    {Op::Sbb, "sbb", {}, Form::Binary, Kind::Arithmetic, Test::None, allFlags, 0, 0, 0},
    {Op::Dec, "dec", {}, Form::Unary, Kind::Arithmetic, Test::None, ZF | SF | OF, 0, 0, 0},
    {Op::Neg, "neg", {}, Form::Unary, Kind::Arithmetic, Test::None, allFlags, 0, 0, 0},
    {Op::Test, "test", {}, Form::Binary, Kind::Arithmetic, Test::None, allFlags, 0, 0, CF | OF},
    {Op::And, "and", {}, Form::Binary, Kind::Arithmetic, Test::None, allFlags, 0, 0, CF | OF},
    {Op::Or, "or", {}, Form::Binary, Kind::Arithmetic, Test::None, allFlags, 0, 0, CF | OF},
    {Op::Xor, "xor", {}, Form::Binary, Kind::Arithmetic, Test::None, allFlags, 0, 0, CF | OF},
    {Op::Not, "not", {}, Form::Unary, Kind::Arithmetic, Test::None, 0, 0, 0, 0},
    {Op::Shl, "shl", {"sal"}, Form::Shift, Kind::Shift, Test::None, allFlags, 0, CF | OF, 0},
    {Op::Shr, "shr", {}, Form::Shift, Kind::Shift, Test::None, allFlags, 0, CF | OF, 0},
    {Op::Sar, "sar", {}, Form::Shift, Kind::Shift, Test::None, allFlags, 0, OF, 0},
    {Op::Imul, "imul", {}, Form::Imul, Kind::Multiply, Test::None, allFlags, ZF | SF, 0, 0},
    {Op::Idiv, "idiv", {}, Form::Factor, Kind::Multiply, Test::None, allFlags, allFlags, 0, 0},
    {Op::Cwd, "cwd", {}, Form::None, Kind::Move, Test::None, 0, 0, 0, 0},
    {Op::Cdq, "cdq", {}, Form::None, Kind::Move, Test::None, 0, 0, 0, 0},
    {Op::Je, "je", {"jz"}, Form::Jump, Kind::Control, Test::Equal, 0, 0, 0, 0},
    {Op::Jge, "jge", {"jnl"}, Form::Jump, Kind::Control, Test::Signed, 0, 0, 0, 0},
    {Op::Jl, "jl", {"jnge"}, Form::Jump, Kind::Control, Test::Signed, 0, 0, 0, 0},
    {Op::Jle, "jle", {"jng"}, Form::Jump, Kind::Control, Test::Signed, 0, 0, 0, 0},
    {Op::Ja, "ja", {"jnbe"}, Form::Jump, Kind::Control, Test::Unsigned, 0, 0, 0, 0},
    {Op::Jae, "jae", {"jnb", "jnc"}, Form::Jump, Kind::Control, Test::Unsigned, 0, 0, 0, 0},
    {Op::Jb, "jb", {"jnae", "jc"}, Form::Jump, Kind::Control, Test::Unsigned, 0, 0, 0, 0},
    {Op::Jbe, "jbe", {"jna"}, Form::Jump, Kind::Control, Test::Unsigned, 0, 0, 0, 0},
    {Op::Jecxz, "jecxz", {}, Form::Jump, Kind::Control, Test::Counter, 0, 0, 0, 0},
}};
// clang-format on

constexpr const Instruction &instruction(Op op)
{
    return instructions[static_cast<std::size_t>(op)];
}

// The instruction a name in lower case stands for, its own or another ("jz" for je); nothing
// for a word that names none.
constexpr const Instruction *named(std::string_view lower)
{
    if (lower.empty())
        return nullptr;
    for (const Instruction &row : instructions) {
        if (row.mnemonic == lower || row.aliases[0] == lower || row.aliases[1] == lower)
            return &row;
    }
    return nullptr;
}

// Whether a jump reads the flags: the conditional jumps, not jmp, loop or jecxz.
constexpr bool readsFlags(Op op)
{
    const Test test = instruction(op).test;
    return test == Test::Equal || test == Test::Signed || test == Test::Unsigned;
}

// Whether a jump compares two numbers by their order, with or without a sign.
constexpr bool isOrdering(Op op)
{
    return instruction(op).test == Test::Signed || instruction(op).test == Test::Unsigned;
}

// The 32-bit registers in the machine's order (machine::Register).
inline constexpr std::array<Reg, 6> wholeRegisters = {Reg::EAX, Reg::EBX, Reg::ECX,
                                                      Reg::EDX, Reg::EDI, Reg::ESI};

struct Register {
    Reg reg;
    std::string_view name; // as the listings write it, in lower case
    int width;             // bits
    std::uint8_t parent;   // the 32-bit register it is part of, by its index in wholeRegisters
    std::uint8_t offset;   // its lowest bit there: 8 for AH to BH, else 0
};

// In the order of listings::Reg.
inline constexpr std::array<Register, listings::regCount> registers = {{
    {Reg::AX, "ax", 16, 0, 0},   {Reg::CX, "cx", 16, 2, 0},   {Reg::DX, "dx", 16, 3, 0},
    {Reg::EAX, "eax", 32, 0, 0}, {Reg::EBX, "ebx", 32, 1, 0}, {Reg::ECX, "ecx", 32, 2, 0},
    {Reg::EDX, "edx", 32, 3, 0}, {Reg::EDI, "edi", 32, 4, 0}, {Reg::BX, "bx", 16, 1, 0},
    {Reg::SI, "si", 16, 5, 0},   {Reg::DI, "di", 16, 4, 0},   {Reg::ESI, "esi", 32, 5, 0},
    {Reg::AL, "al", 8, 0, 0},    {Reg::CL, "cl", 8, 2, 0},    {Reg::DL, "dl", 8, 3, 0},
    {Reg::BL, "bl", 8, 1, 0},    {Reg::AH, "ah", 8, 0, 8},    {Reg::CH, "ch", 8, 2, 8},
    {Reg::DH, "dh", 8, 3, 8},    {Reg::BH, "bh", 8, 1, 8},
}};

constexpr const Register &registerRow(Reg reg)
{
    return registers[static_cast<std::size_t>(reg)];
}

// The register a name in lower case stands for; nothing for a word that names none.
constexpr const Register *registerNamed(std::string_view lower)
{
    for (const Register &row : registers) {
        if (row.name == lower)
            return &row;
    }
    return nullptr;
}

// The 32-bit register `reg` is part of (itself, when it is one).
constexpr Reg wholeRegister(Reg reg)
{
    return wholeRegisters[registerRow(reg).parent];
}

// Each row stands at its own enumerator's place.
constexpr bool inOrder()
{
    for (std::size_t i = 0; i < instructions.size(); ++i)
        if (static_cast<std::size_t>(instructions[i].op) != i)
            return false;
    for (std::size_t i = 0; i < registers.size(); ++i)
        if (static_cast<std::size_t>(registers[i].reg) != i ||
            registerRow(wholeRegisters[registers[i].parent]).width != 32)
            return false;
    return true;
}
static_assert(inOrder(), "a row of the instruction or register table is out of place");

} // namespace tavelin::isa

// A listing as the machine runs it: its lines, each shown exactly as written and, for an
// instruction, what it means (an operation, its operands: registers, variables, constants,
// labels, the array x). The pages' listings (pages/listings.h) and a learner's own version, made
// by the assembler, are tables of this kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavelin::listings
{

// What a register-level instruction does. The pages' listings use the first eleven; the rest
// are there for a learner's own version. jz and jnz are je and jne under another name.
enum class Op : std::uint8_t {
    Mov,
    Add,
    Sub,
    Mul,
    Div,
    Cmp,
    Inc,
    Jg,
    Jmp,
    Jne,
    Loop,
    Movzx,
    Movsx,
    Adc,
    Sbb,
    Dec,
    Neg,
    Test,
    And,
    Or,
    Xor,
    Not,
    Shl,
    Shr,
    Sar,
    Imul,
    Idiv,
    Cwd,
    Cdq,
    Je,
    Jge,
    Jl,
    Jle,
    Ja,
    Jae,
    Jb,
    Jbe,
    Jecxz,
};
inline constexpr std::size_t opCount = static_cast<std::size_t>(Op::Jecxz) + 1;

// The registers: AX, CX and DX are the low 16 bits of EAX, ECX and EDX (the pages' listings
// use these eight); BX, SI and DI those of EBX, ESI and EDI; AL to BL the low bytes and AH to
// BH the second bytes of EAX to EBX.
enum class Reg : std::uint8_t {
    AX,
    CX,
    DX,
    EAX,
    EBX,
    ECX,
    EDX,
    EDI,
    BX,
    SI,
    DI,
    ESI,
    AL,
    CL,
    DL,
    BL,
    AH,
    CH,
    DH,
    BH,
};
inline constexpr std::size_t regCount = static_cast<std::size_t>(Reg::BH) + 1;

// How the listings write them: "mov", "ax".
std::string_view mnemonic(Op op);
std::string_view name(Reg reg);
// 8, 16 or 32 bits.
int widthOf(Reg reg);

// A variable of a program in memory, by its place: a program declares at most varCount of them,
// each with its name and width (Declarations), and the machine keeps each one's value at its
// place. The pages name theirs in listings.h.
enum class Var : std::uint8_t {};
inline constexpr std::size_t varCount = 10;

// A page's variable as its listings name it, with its width: 16 bits for a Word, 32 for an
// Integer.
struct Variable {
    std::string_view name;
    Var var;
    int width;
};

// What a page's register-level listing may name: its variables and whether the array x of
// 50001 Words is there (page 3).
struct Declarations {
    std::span<const Variable> variables;
    bool hasX = false;
};

// The array x: 50001 Words, 100002 bytes.
inline constexpr std::uint32_t elementsOfX = 50001;
inline constexpr std::uint32_t bytesOfX = 2 * elementsOfX;

// One operand of an instruction.
struct Operand {
    enum class Kind : std::uint8_t {
        None,
        Register,   // `reg`
        Variable,   // `var`, a variable in memory
        Immediate,  // `immediate`, a constant written in the instruction
        Label,      // `label`, a jump's destination such as "@1"
        OffsetOfX,  // "offset x": the address of the array x
        ElementOfX, // "[ebx + edi]": memory inside x, at base + index * scale + displacement
    };
    Kind kind = Kind::None;
    Reg reg = Reg::AX;
    Var var{};
    std::uint32_t immediate = 0; // a negative constant as its 32-bit two's complement
    std::string_view label;
    // The operand's width in bits where the register does not say it: a variable's, or the
    // memory's ("word ptr"); 0 when the other operand gives it.
    int width = 0;
    // ElementOfX: the 32-bit registers of the address. Page 3's "[ebx + edi]" is base EBX and
    // index EDI; either may be left out.
    std::optional<Reg> base = Reg::EBX;
    std::optional<Reg> index = Reg::EDI;
    std::uint8_t scale = 1;        // 1, 2, 4 or 8
    std::int32_t displacement = 0; // bytes
    bool plusX = false;            // written "x[...]": the address of x is added as well
    bool operator==(const Operand &) const = default;
};

// A decoded instruction. Two-operand instructions (mov, add, sub, cmp, and the shifts with
// their count) name their destination `target` and their second operand `source`; mul, div,
// idiv and one-operand imul take their one operand in `source` (the other is AL, AX or EAX, the
// result goes to AX, DX:AX or EDX:EAX); two-operand imul multiplies `target` by `source`; inc,
// dec, neg and not change `target`; cwd and cdq have none; jumps and loop name their label in
// `target`.
struct Instruction {
    Op op = Op::Mov;
    Operand target;
    Operand source;
    bool operator==(const Instruction &) const = default;
};

// What a high-level line says, by the number its listing gives it (listings.h): the machine
// runs instructions only and passes over these lines.
enum class Statement : std::uint8_t {};

// What kind of line it is. Only Instruction lines are steps of the machine.
enum class LineKind : std::uint8_t { Blank, Asm, End, Label, Instruction, Statement };

// One shown line.
struct Line {
    std::string_view text; // exactly as shown on the page
    LineKind kind = LineKind::Blank;
    Instruction instruction{}; // for LineKind::Instruction
    Statement statement{};     // for LineKind::Statement
    std::string_view label;    // the name a label defines, "@1": on its own line (LineKind::Label)
                               // or before the instruction on its line
    int highLevelLine = -1;    // the page's high-level line this instruction carries out
};

using Listing = std::span<const Line>;

// The listing as the window stores it: its lines joined by "\n".
std::string text(Listing listing);

// The index of the line where a jump to the label `name` goes on: the line after "@1:" alone,
// or the line "@1: mov ax, 1" itself; the size of the listing when there is no such label.
std::size_t lineAfterLabel(Listing listing, std::string_view name);

} // namespace tavelin::listings

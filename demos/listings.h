// The eight listings the pages show, one table each: every line exactly as the page shows it
// (every space kept) and what it means, the decoded instruction of a register-level line or the
// statement of a high-level one. The window's stored texts are checked against these tables;
// the machine, the stepping and the listing help read them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace demos::listings
{

// What a register-level instruction does.
enum class Op : std::uint8_t { Mov, Add, Sub, Mul, Div, Cmp, Inc, Jg, Jmp, Jne, Loop };

// The registers the listings name: AX, CX and DX are the low 16 bits of EAX, ECX and EDX.
enum class Reg : std::uint8_t { AX, CX, DX, EAX, EBX, ECX, EDX, EDI };

// A variable of a page's program: its inputs and results. A, B and x1 to x5 are Words on pages
// 1 and 2; page 3's A and page 4's basis, expon and erg are Integers.
enum class Var : std::uint8_t { A, B, x1, x2, x3, x4, x5, basis, expon, erg };
inline constexpr std::size_t varCount = 10;

// One operand of an instruction.
struct Operand {
    enum class Kind : std::uint8_t {
        None,
        Register,   // `reg`
        Variable,   // `var`, a variable in memory
        Immediate,  // `immediate`, a constant written in the instruction
        Label,      // `label`, a jump's destination such as "@1"
        OffsetOfX,  // "offset x": the address of the array x
        ElementOfX, // "[ebx + edi]": the memory EBX bytes after the address in EDI, inside x
    };
    Kind kind = Kind::None;
    Reg reg = Reg::AX;
    Var var = Var::A;
    std::uint32_t immediate = 0;
    std::string_view label;
};

// A decoded instruction. Two-operand instructions (mov, add, sub, cmp) name their destination
// `target` and their second operand `source`; mul and div take their one operand in `source`
// (the other is AX or EAX, the result goes to DX:AX or EDX:EAX); inc changes `target`; jumps and
// loop name their label in `target`.
struct Instruction {
    Op op = Op::Mov;
    Operand target;
    Operand source;
};

// What a high-level line says.
enum class Statement : std::uint8_t {
    Sum,          // x1 := A + B
    Difference,   // x2 := A - B
    Product,      // x3 := A * B
    Quotient,     // x4 := A div B
    Remainder,    // x5 := A mod B
    IfGreater,    // if A > B then x1:=1
    Else,         // else x1:=2
    ForK,         // for k:= 1 to A do
    ForI,         // for i:= 1 to A do
    StoreElement, // x[i]:= i
    ForExpon,     // for i:= 1 to expon do
    Multiply,     // ergeb:= ergeb * basis
};

// What kind of line it is. Only Instruction lines are steps of the machine.
enum class LineKind : std::uint8_t { Blank, Asm, End, Label, Instruction, Statement };

// One shown line.
struct Line {
    std::string_view text; // exactly as shown on the page
    LineKind kind = LineKind::Blank;
    Instruction instruction{}; // for LineKind::Instruction
    Statement statement{};     // for LineKind::Statement
    std::string_view label;    // for LineKind::Label: the name it defines, "@1"
    int highLevelLine = -1;    // the page's high-level line this instruction carries out
};

using Listing = std::span<const Line>;

// A page's two listings.
struct Page {
    Listing highLevel;
    Listing registerLevel;
};

inline constexpr int pageCount = 4;

// Page 1 to 4.
const Page &page(int number);

// The listing as the window stores it: its lines joined by "\n".
std::string text(Listing listing);

// The index of the first line after the label `name`, where a jump to it goes on; the size of
// the listing when there is no such label.
std::size_t lineAfterLabel(Listing listing, std::string_view name);

} // namespace demos::listings

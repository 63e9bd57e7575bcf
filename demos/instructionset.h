// The instructions and registers the machine knows, one row each. The assembler reads its
// mnemonics and operand forms here, the machine its kinds, flags and jump conditions, the loop
// analysis which jumps compare two numbers, and the help and the flag notes their words. A new
// instruction is one row here and its semantics in machine_alu.h; a new register is one row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "listings.h"

namespace demos::isa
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
    std::string_view help;  // what it does, for a learner; the flags are worded from the masks
};

// In the order of listings::Op. Each row: the op, its mnemonic and other names, its operands,
// kind and jump test; the flags it writes, of those the ones it leaves undefined always or for
// some operands, and the ones it sets to 0; its help.
// clang-format off
inline constexpr std::array<Instruction, listings::opCount> instructions = {{
    {Op::Mov, "mov", {}, Form::Binary, Kind::Move, Test::None, 0, 0, 0, 0,
     "Kopiert den zweiten Operanden in den ersten; der zweite bleibt, wie er ist. Beide haben "
     "dieselbe Breite."},
    {Op::Add, "add", {}, Form::Binary, Kind::Arithmetic, Test::None, allFlags, 0, 0, 0,
     "Addiert den zweiten Operanden zum ersten: Ziel := Ziel + Quelle. Vom Ergebnis bleiben so "
     "viele Bits, wie das Ziel hat; ein Übertrag über das oberste Bit hinaus kommt nach CF."},
    {Op::Sub, "sub", {}, Form::Binary, Kind::Arithmetic, Test::None, allFlags, 0, 0, 0,
     "Subtrahiert den zweiten Operanden vom ersten: Ziel := Ziel − Quelle. Ist die Quelle, ohne "
     "Vorzeichen gelesen, größer als das Ziel, muss der Prozessor borgen: CF = 1, sonst CF = 0. "
     "Das Ziel erhält die Differenz im Zweierkomplement, etwa $FFFF (−1) für 0 − 1 in 16 Bit."},
    {Op::Mul, "mul", {}, Form::Factor, Kind::Multiply, Test::None, allFlags, ZF | SF, 0, 0,
     "Multipliziert ohne Vorzeichen den Operanden mit AL, AX oder EAX, je nachdem, ob er 8, 16 "
     "oder 32 Bit breit ist. Das Produkt ist doppelt so breit: AX := AL · Operand, DX:AX := AX · "
     "Operand, EDX:EAX := EAX · Operand. CF = OF = 1, wenn die obere Hälfte nicht 0 ist, sonst 0."},
    {Op::Div, "div", {}, Form::Factor, Kind::Multiply, Test::None, allFlags, allFlags, 0, 0,
     "Teilt ohne Vorzeichen AX, DX:AX oder EDX:EAX durch den Operanden: Der Quotient kommt nach "
     "AL, AX oder EAX, der Rest nach AH, DX oder EDX. Vorher muss die obere Hälfte (AH, DX oder "
     "EDX) stimmen, meist 0, etwa mit xor edx, edx. Ist der Operand 0 oder passt der Quotient "
     "nicht in sein Register, löst der Prozessor einen Divisionsfehler aus, und das Programm "
     "bricht ab."},
    {Op::Cmp, "cmp", {}, Form::Binary, Kind::Arithmetic, Test::None, allFlags, 0, 0, 0,
     "Rechnet erster Operand − zweiter Operand wie sub, aber nur für die Flags; der erste Operand "
     "bleibt, wie er ist. Ein bedingter Sprung danach wertet die Flags aus."},
    {Op::Inc, "inc", {}, Form::Unary, Kind::Arithmetic, Test::None, ZF | SF | OF, 0, 0, 0,
     "Zählt den Operanden um 1 hoch, wie add mit 1, nur ohne CF zu ändern."},
    {Op::Jg, "jg", {"jnle"}, Form::Jump, Kind::Control, Test::Signed, 0, 0, 0, 0,
     "Springt, wenn ZF = 0 und SF = OF ist. Nach cmp heißt das: Der erste Operand ist, mit "
     "Vorzeichen gelesen, größer als der zweite."},
    {Op::Jmp, "jmp", {}, Form::Jump, Kind::Control, Test::Always, 0, 0, 0, 0,
     "Springt immer zur Sprungmarke, ohne Bedingung."},
    {Op::Jne, "jne", {"jnz"}, Form::Jump, Kind::Control, Test::Equal, 0, 0, 0, 0,
     "Springt, wenn ZF = 0 ist. Nach cmp heißt das: Die beiden Operanden sind verschieden."},
    {Op::Loop, "loop", {}, Form::Jump, Kind::Control, Test::Counter, 0, 0, 0, 0,
     "Zählt ECX um 1 herunter und springt, wenn ECX danach nicht 0 ist. Steht ECX schon beim "
     "Eintritt in die Schleife auf 0, macht das erste loop daraus $FFFFFFFF: Die Schleife läuft "
     "dann 2^32-mal (4294967296-mal)."},
    {Op::Movzx, "movzx", {}, Form::Extend, Kind::Move, Test::None, 0, 0, 0, 0,
     "Kopiert einen 8- oder 16-Bit-Wert in ein breiteres Register und füllt dessen obere Bits mit "
     "0: Der Wert bleibt ohne Vorzeichen gelesen derselbe."},
    {Op::Movsx, "movsx", {}, Form::Extend, Kind::Move, Test::None, 0, 0, 0, 0,
     "Kopiert einen 8- oder 16-Bit-Wert in ein breiteres Register und füllt dessen obere Bits mit "
     "dem obersten Bit des Werts, seinem Vorzeichen: Der Wert bleibt mit Vorzeichen gelesen "
     "derselbe, aus $FF (−1) wird $FFFF oder $FFFFFFFF."},
    {Op::Adc, "adc", {}, Form::Binary, Kind::Arithmetic, Test::None, allFlags, 0, 0, 0,
     "Addiert den zweiten Operanden und dazu CF zum ersten: Ziel := Ziel + Quelle + CF. So setzt "
     "man eine Addition fort, die für ein Register zu breit ist."},
    {Op::Sbb, "sbb", {}, Form::Binary, Kind::Arithmetic, Test::None, allFlags, 0, 0, 0,
     "Subtrahiert den zweiten Operanden und dazu CF vom ersten: Ziel := Ziel − Quelle − CF. So "
     "ergibt sbb r, r den Wert 0, wenn CF = 0 war, sonst −1 (alle Bits 1)."},
    {Op::Dec, "dec", {}, Form::Unary, Kind::Arithmetic, Test::None, ZF | SF | OF, 0, 0, 0,
     "Zählt den Operanden um 1 herunter, wie sub mit 1, nur ohne CF zu ändern."},
    {Op::Neg, "neg", {}, Form::Unary, Kind::Arithmetic, Test::None, allFlags, 0, 0, 0,
     "Kehrt das Vorzeichen um: Ziel := 0 − Ziel, im Zweierkomplement. CF = 0, wenn der Operand 0 "
     "war, sonst 1. Nur der kleinste Wert, etwa −128 ($80) in 8 Bit, bleibt, wie er ist; dann wird"
     " OF = 1."},
    {Op::Test, "test", {}, Form::Binary, Kind::Arithmetic, Test::None, allFlags, 0, 0, CF | OF,
     "Verknüpft beide Operanden bitweise mit Und wie and, aber nur für die Flags; der erste "
     "Operand bleibt, wie er ist. So wird ZF bei test r, r genau dann 1, wenn r = 0 ist."},
    {Op::And, "and", {}, Form::Binary, Kind::Arithmetic, Test::None, allFlags, 0, 0, CF | OF,
     "Verknüpft den ersten Operanden bitweise mit dem zweiten (Und) und legt das Ergebnis im "
     "ersten ab: Ein Bit ist 1, wenn das Bit an derselben Stelle in beiden Operanden 1 ist. So "
     "ergibt and r, 0 immer 0."},
    {Op::Or, "or", {}, Form::Binary, Kind::Arithmetic, Test::None, allFlags, 0, 0, CF | OF,
     "Verknüpft den ersten Operanden bitweise mit dem zweiten (Oder) und legt das Ergebnis im "
     "ersten ab: Ein Bit ist 1, wenn das Bit an derselben Stelle in mindestens einem der Operanden"
     " 1 ist."},
    {Op::Xor, "xor", {}, Form::Binary, Kind::Arithmetic, Test::None, allFlags, 0, 0, CF | OF,
     "Verknüpft den ersten Operanden bitweise mit dem zweiten (exklusives Oder) und legt das "
     "Ergebnis im ersten ab: Ein Bit ist 1, wenn das Bit an derselben Stelle in genau einem der "
     "Operanden 1 ist. So ergibt xor r, r immer 0, ganz gleich, was vorher in r stand."},
    {Op::Not, "not", {}, Form::Unary, Kind::Arithmetic, Test::None, 0, 0, 0, 0,
     "Kippt jedes Bit des Operanden: Aus 0 wird 1, aus 1 wird 0."},
    {Op::Shl, "shl", {"sal"}, Form::Shift, Kind::Shift, Test::None, allFlags, 0, CF | OF, 0,
     "Schiebt die Bits des Ziels um die Schiebeweite (eine Zahl oder CL) nach links; von rechts "
     "kommen Nullen nach. Jeder Schritt um eine Stelle verdoppelt den Wert, solange links keine 1 "
     "hinausfällt. Das zuletzt hinausgeschobene Bit kommt nach CF. Der Prozessor nimmt von der "
     "Schiebeweite nur den Rest beim Teilen durch 32 (aus 33 wird 1); ist dieser 0, bleiben die "
     "Flags, wie sie sind. OF ist nur bei diesem Rest 1 bestimmt, CF nur, wenn der Rest kleiner "
     "als die Breite des Ziels ist (bei 8 oder 16 Bit kann er größer sein; dann wird das Ziel 0)."},
    {Op::Shr, "shr", {}, Form::Shift, Kind::Shift, Test::None, allFlags, 0, CF | OF, 0,
     "Schiebt die Bits des Ziels um die Schiebeweite (eine Zahl oder CL) nach rechts; von links "
     "kommen Nullen nach. Jeder Schritt um eine Stelle halbiert den Wert ohne Vorzeichen, "
     "abgerundet. Das zuletzt hinausgeschobene Bit kommt nach CF. Der Prozessor nimmt von der "
     "Schiebeweite nur den Rest beim Teilen durch 32 (aus 33 wird 1); ist dieser 0, bleiben die "
     "Flags, wie sie sind. OF ist nur bei diesem Rest 1 bestimmt (das alte oberste Bit), CF nur, "
     "wenn der Rest kleiner als die Breite des Ziels ist (bei 8 oder 16 Bit kann er größer sein; "
     "dann wird das Ziel 0)."},
    {Op::Sar, "sar", {}, Form::Shift, Kind::Shift, Test::None, allFlags, 0, OF, 0,
     "Schiebt die Bits des Ziels um die Schiebeweite (eine Zahl oder CL) nach rechts; von links "
     "kommt jedes Mal das oberste Bit, das Vorzeichen, nach. Jeder Schritt um eine Stelle halbiert"
     " den Wert mit Vorzeichen, abgerundet nach unten: Aus −3 wird −2. Das zuletzt "
     "hinausgeschobene Bit kommt nach CF. Der Prozessor nimmt von der Schiebeweite nur den Rest "
     "beim Teilen durch 32 (aus 33 wird 1); ist dieser 0, bleiben die Flags, wie sie sind. OF ist "
     "nur bei diesem Rest 1 bestimmt (dann 0). Ist der Rest so groß wie die Breite des Ziels oder "
     "größer, besteht das Ziel danach nur noch aus Vorzeichenbits."},
    {Op::Imul, "imul", {}, Form::Imul, Kind::Multiply, Test::None, allFlags, ZF | SF, 0, 0,
     "Multipliziert mit Vorzeichen. Mit einem Operanden wie mul: Das doppelt so breite Produkt "
     "kommt nach AX, DX:AX oder EDX:EAX. Mit zwei Operanden (16 oder 32 Bit): Ziel := Ziel · "
     "Quelle; vom Produkt bleibt nur, was ins Ziel passt. CF = OF = 1, wenn das Produkt mit "
     "Vorzeichen nicht in die untere Hälfte passt, sonst 0."},
    {Op::Idiv, "idiv", {}, Form::Factor, Kind::Multiply, Test::None, allFlags, allFlags, 0, 0,
     "Teilt mit Vorzeichen AX, DX:AX oder EDX:EAX durch den Operanden: Der Quotient kommt nach AL,"
     " AX oder EAX, gerundet in Richtung 0, der Rest mit dem Vorzeichen des Dividenden nach AH, DX"
     " oder EDX. Vorher muss die obere Hälfte das Vorzeichen enthalten: Dafür sorgt cwd bei 16 "
     "Bit, cdq bei 32 Bit, bei 8 Bit etwa movsx ax, al. Ist der Operand 0 oder passt der Quotient "
     "nicht in sein Register, löst der Prozessor einen Divisionsfehler aus, und das Programm "
     "bricht ab."},
    {Op::Cwd, "cwd", {}, Form::None, Kind::Move, Test::None, 0, 0, 0, 0,
     "Füllt DX mit dem obersten Bit von AX: DX := $FFFF, wenn AX mit Vorzeichen gelesen negativ "
     "ist, sonst 0. So wird AX zum 32-Bit-Dividenden DX:AX für idiv."},
    {Op::Cdq, "cdq", {}, Form::None, Kind::Move, Test::None, 0, 0, 0, 0,
     "Füllt EDX mit dem obersten Bit von EAX: EDX := $FFFFFFFF, wenn EAX mit Vorzeichen gelesen "
     "negativ ist, sonst 0. So wird EAX zum 64-Bit-Dividenden EDX:EAX für idiv."},
    {Op::Je, "je", {"jz"}, Form::Jump, Kind::Control, Test::Equal, 0, 0, 0, 0,
     "Springt, wenn ZF = 1 ist. Nach cmp heißt das: Die beiden Operanden sind gleich."},
    {Op::Jge, "jge", {"jnl"}, Form::Jump, Kind::Control, Test::Signed, 0, 0, 0, 0,
     "Springt, wenn SF = OF ist. Nach cmp heißt das: Der erste Operand ist, mit Vorzeichen "
     "gelesen, größer als der zweite oder gleich."},
    {Op::Jl, "jl", {"jnge"}, Form::Jump, Kind::Control, Test::Signed, 0, 0, 0, 0,
     "Springt, wenn SF ≠ OF ist. Nach cmp heißt das: Der erste Operand ist, mit Vorzeichen "
     "gelesen, kleiner als der zweite."},
    {Op::Jle, "jle", {"jng"}, Form::Jump, Kind::Control, Test::Signed, 0, 0, 0, 0,
     "Springt, wenn ZF = 1 oder SF ≠ OF ist. Nach cmp heißt das: Der erste Operand ist, mit "
     "Vorzeichen gelesen, kleiner als der zweite oder gleich."},
    {Op::Ja, "ja", {"jnbe"}, Form::Jump, Kind::Control, Test::Unsigned, 0, 0, 0, 0,
     "Springt, wenn CF = 0 und ZF = 0 ist. Nach cmp heißt das: Der erste Operand ist, ohne "
     "Vorzeichen gelesen, größer als der zweite."},
    {Op::Jae, "jae", {"jnb", "jnc"}, Form::Jump, Kind::Control, Test::Unsigned, 0, 0, 0, 0,
     "Springt, wenn CF = 0 ist. Nach cmp heißt das: Der erste Operand ist, ohne Vorzeichen "
     "gelesen, größer als der zweite oder gleich."},
    {Op::Jb, "jb", {"jnae", "jc"}, Form::Jump, Kind::Control, Test::Unsigned, 0, 0, 0, 0,
     "Springt, wenn CF = 1 ist. Nach cmp heißt das: Der erste Operand ist, ohne Vorzeichen "
     "gelesen, kleiner als der zweite."},
    {Op::Jbe, "jbe", {"jna"}, Form::Jump, Kind::Control, Test::Unsigned, 0, 0, 0, 0,
     "Springt, wenn CF = 1 oder ZF = 1 ist. Nach cmp heißt das: Der erste Operand ist, ohne "
     "Vorzeichen gelesen, kleiner als der zweite oder gleich."},
    {Op::Jecxz, "jecxz", {}, Form::Jump, Kind::Control, Test::Counter, 0, 0, 0, 0,
     "Springt, wenn ECX = 0 ist; die Flags liest er nicht. Vor eine Schleife mit loop gesetzt, "
     "springt der Befehl jecxz bei ECX = 0 über sie hinweg; sonst liefe sie 2^32-mal "
     "(4294967296-mal)."},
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
    std::string_view help; // what it is for; where it lies is worded from the columns
};

// In the order of listings::Reg.
inline constexpr std::array<Register, listings::regCount> registers = {{
    {Reg::AX, "ax", 16, 0, 0, {}},
    {Reg::CX, "cx", 16, 2, 0, {}},
    {Reg::DX, "dx", 16, 3, 0, {}},
    {Reg::EAX, "eax", 32, 0, 0,
     "Die Befehle mul und imul mit einem Operanden nehmen einen Faktor aus AL, AX oder EAX und "
     "legen das Produkt in AX, DX:AX oder EDX:EAX ab; div und idiv teilen AX, DX:AX oder "
     "EDX:EAX und legen den Quotienten in AL, AX oder EAX ab, bei 8 Bit den Rest in AH."},
    {Reg::EBX, "ebx", 32, 1, 0,
     "Es hat bei den Befehlen hier keine feste Aufgabe und dient für Zahlen oder Adressen wie "
     "[ebx + edi]."},
    {Reg::ECX, "ecx", 32, 2, 0,
     "Das Zählregister: Der Befehl loop zählt ECX herunter, jecxz springt bei ECX = 0, und shl, "
     "shr und sar schieben um CL, wenn die Schiebeweite keine Zahl ist."},
    {Reg::EDX, "edx", 32, 3, 0,
     "Bei mul und imul mit einem Operanden von 16 oder 32 Bit kommt die obere Hälfte des "
     "Produkts nach DX oder EDX; bei div und idiv mit 16 oder 32 Bit stehen dort vorher die "
     "obere Hälfte des Dividenden und danach der Rest."},
    {Reg::EDI, "edi", 32, 4, 0,
     "Es hat bei den Befehlen hier keine feste Aufgabe und dient für Zahlen oder Adressen, oft "
     "für die des Arrays x (mov edi, offset x)."},
    {Reg::BX, "bx", 16, 1, 0, {}},
    {Reg::SI, "si", 16, 5, 0, {}},
    {Reg::DI, "di", 16, 4, 0, {}},
    {Reg::ESI, "esi", 32, 5, 0,
     "Es hat bei den Befehlen hier keine feste Aufgabe und dient für Zahlen oder Adressen wie "
     "[esi]."},
    {Reg::AL, "al", 8, 0, 0, {}},
    {Reg::CL, "cl", 8, 2, 0,
     "Die Befehle shl, shr und sar schieben um CL, wenn die Schiebeweite keine Zahl ist."},
    {Reg::DL, "dl", 8, 3, 0, {}},
    {Reg::BL, "bl", 8, 1, 0, {}},
    {Reg::AH, "ah", 8, 0, 8,
     "Bei mul und imul mit einem Operanden von 8 Bit kommt die obere Hälfte des Produkts nach "
     "AH, bei div und idiv mit 8 Bit der Rest."},
    {Reg::CH, "ch", 8, 2, 8, {}},
    {Reg::DH, "dh", 8, 3, 8, {}},
    {Reg::BH, "bh", 8, 1, 8, {}},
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

} // namespace demos::isa

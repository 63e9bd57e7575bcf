// The listings' tables.
#include "listings.h"

#include <array>

namespace demos::listings
{
namespace
{

using K = Operand::Kind;

constexpr Operand reg(Reg r)
{
    Operand o;
    o.kind = K::Register;
    o.reg = r;
    return o;
}

constexpr Operand var(Var v)
{
    Operand o;
    o.kind = K::Variable;
    o.var = v;
    return o;
}

constexpr Operand imm(std::uint32_t value)
{
    Operand o;
    o.kind = K::Immediate;
    o.immediate = value;
    return o;
}

constexpr Operand label(std::string_view name)
{
    Operand o;
    o.kind = K::Label;
    o.label = name;
    return o;
}

constexpr Operand of(K kind)
{
    Operand o;
    o.kind = kind;
    return o;
}

constexpr Line ins(std::string_view text, Op op, Operand target, Operand source = {},
                   int highLevelLine = -1)
{
    Line line;
    line.text = text;
    line.kind = LineKind::Instruction;
    line.instruction = {op, target, source};
    line.highLevelLine = highLevelLine;
    return line;
}

constexpr Line statement(std::string_view text, Statement what)
{
    Line line;
    line.text = text;
    line.kind = LineKind::Statement;
    line.statement = what;
    return line;
}

constexpr Line labelLine(std::string_view text, std::string_view name)
{
    Line line;
    line.text = text;
    line.kind = LineKind::Label;
    line.label = name;
    return line;
}

constexpr Line plain(std::string_view text, LineKind kind)
{
    Line line;
    line.text = text;
    line.kind = kind;
    return line;
}

constexpr Operand none{};

// Page 1.
constexpr std::array arithmeticHigh = {
    statement("  x1 := A + B;", Statement::Sum),
    statement("  x2 := A - B;", Statement::Difference),
    statement("  x3 := A * B;", Statement::Product),
    statement("  x4 := A  div  B;", Statement::Quotient),
    statement("  x5 := A mod B;", Statement::Remainder),
};
constexpr std::array arithmeticRegisters = {
    plain("asm", LineKind::Asm),
    ins("    mov ax, A", Op::Mov, reg(Reg::AX), var(Var::A), 0),
    ins("    mov cx, B", Op::Mov, reg(Reg::CX), var(Var::B), 0),
    ins("    add ax, cx", Op::Add, reg(Reg::AX), reg(Reg::CX), 0),
    ins("    mov x1, ax", Op::Mov, var(Var::x1), reg(Reg::AX), 0),
    ins("    mov ax, A", Op::Mov, reg(Reg::AX), var(Var::A), 1),
    ins("    sub ax, cx", Op::Sub, reg(Reg::AX), reg(Reg::CX), 1),
    ins("    mov x2, ax", Op::Mov, var(Var::x2), reg(Reg::AX), 1),
    ins("    mov ax, A", Op::Mov, reg(Reg::AX), var(Var::A), 2),
    ins("    mul cx", Op::Mul, none, reg(Reg::CX), 2),
    ins("    mov x3, ax", Op::Mov, var(Var::x3), reg(Reg::AX), 2),
    ins("    mov ax, A", Op::Mov, reg(Reg::AX), var(Var::A), 3),
    ins("    div cx", Op::Div, none, reg(Reg::CX), 3),
    ins("    mov x4, ax", Op::Mov, var(Var::x4), reg(Reg::AX), 3),
    ins("    mov x5, dx", Op::Mov, var(Var::x5), reg(Reg::DX), 4),
    plain("end;  ", LineKind::End),
};

// Page 2.
constexpr std::array comparisonHigh = {
    statement("   if A > B then x1:=1 ", Statement::IfGreater),
    statement("           else x1:=2;", Statement::Else),
};
constexpr std::array comparisonRegisters = {
    plain("asm", LineKind::Asm),
    ins("   mov ax, A", Op::Mov, reg(Reg::AX), var(Var::A), 0),
    ins("   cmp ax, B", Op::Cmp, reg(Reg::AX), var(Var::B), 0),
    ins("   jg @1", Op::Jg, label("@1"), none, 0),
    ins("   mov ax, 2", Op::Mov, reg(Reg::AX), imm(2), 1),
    ins("   mov x1, ax", Op::Mov, var(Var::x1), reg(Reg::AX), 1),
    ins("   jmp @2", Op::Jmp, label("@2")),
    labelLine("   @1:", "@1"),
    ins("   mov ax, 1", Op::Mov, reg(Reg::AX), imm(1), 0),
    ins("   mov x1, ax", Op::Mov, var(Var::x1), reg(Reg::AX), 0),
    labelLine("   @2:", "@2"),
    plain("end;", LineKind::End),
};

// Page 3.
constexpr std::array doubleLoopHigh = {
    statement("     for k:= 1 to A do", Statement::ForK),
    statement("         for i:= 1 to A do ", Statement::ForI),
    statement("x[i]:= i;", Statement::StoreElement),
    plain("", LineKind::Blank),
};
constexpr std::array doubleLoopRegisters = {
    plain("asm", LineKind::Asm),
    ins("   mov edi, offset x", Op::Mov, reg(Reg::EDI), of(K::OffsetOfX)),
    ins("   mov ebx, 0", Op::Mov, reg(Reg::EBX), imm(0)),
    ins("   mov ecx, 0", Op::Mov, reg(Reg::ECX), imm(0), 1),
    labelLine("   @1:", "@1"),
    ins("   mov [ebx + edi], cx", Op::Mov, of(K::ElementOfX), reg(Reg::CX), 2),
    ins("   add ebx, 2", Op::Add, reg(Reg::EBX), imm(2)),
    ins("   inc ecx", Op::Inc, reg(Reg::ECX), none, 1),
    ins("   cmp ecx, A", Op::Cmp, reg(Reg::ECX), var(Var::A), 1),
    ins("   jne @1", Op::Jne, label("@1"), none, 1),
    plain("end;", LineKind::End),
    plain(" ", LineKind::Blank),
};

// Page 4.
constexpr std::array powerHigh = {
    statement("for i:= 1 to expon do", Statement::ForExpon),
    statement("      ergeb:= ergeb * basis", Statement::Multiply),
};
constexpr std::array powerRegisters = {
    plain("asm", LineKind::Asm),
    ins("   mov eax, 1", Op::Mov, reg(Reg::EAX), imm(1)),
    ins("   mov ecx, expon", Op::Mov, reg(Reg::ECX), var(Var::expon), 0),
    labelLine("   @a1:", "@a1"),
    ins("   mul basis", Op::Mul, none, var(Var::basis), 1),
    ins("   loop @a1", Op::Loop, label("@a1"), none, 0),
    ins("   mov erg, eax", Op::Mov, var(Var::erg), reg(Reg::EAX)),
    plain("end", LineKind::End),
};

constexpr std::array<Page, pageCount> pages = {{
    {arithmeticHigh, arithmeticRegisters},
    {comparisonHigh, comparisonRegisters},
    {doubleLoopHigh, doubleLoopRegisters},
    {powerHigh, powerRegisters},
}};

} // namespace

const Page &page(int number)
{
    return pages.at(static_cast<std::size_t>(number - 1));
}

std::string text(Listing listing)
{
    std::string joined;
    for (const Line &line : listing) {
        if (&line != listing.data())
            joined += '\n';
        joined += line.text;
    }
    return joined;
}

std::size_t lineAfterLabel(Listing listing, std::string_view name)
{
    for (std::size_t i = 0; i < listing.size(); ++i) {
        if (listing[i].kind == LineKind::Label && listing[i].label == name)
            return i + 1;
    }
    return listing.size();
}

} // namespace demos::listings

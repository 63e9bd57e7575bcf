// The assembler: the pages' listings decode as written out by hand here, the syntax a learner
// may use, and a table of texts that do not assemble, each with its line, column and message.
#include <gtest/gtest.h>

#include "machine/assembler.h"
#include "pages/listings.h"

namespace tavelin::assembler
{
namespace
{

using listings::Instruction;
using listings::LineKind;
using listings::Op;
using listings::Operand;
using listings::Reg;
using listings::Var;
using Kind = Operand::Kind;

// Assembles text against one page's declarations and compares the decoded lines, or the reported
// errors, with expectations written by hand. Small builders make the expected operands, ins() and
// labelLine() wrap them into lines, and assembled() turns a result into a listing or records a
// test failure. Whole page listings go through expectDecoded(), single instructions through one(),
// and faulty texts through the Wrong table. Operands are compared as whole values, so an
// expectation has to match in its width and unused fields too.
Operand reg(Reg r)
{
    Operand o;
    o.kind = Kind::Register;
    o.reg = r;
    o.width = listings::widthOf(r);
    return o;
}

// The width is a parameter because it depends on the page: A is a 16-bit variable on page 1 and a
// 32-bit one on page 3.
Operand var(Var v, int width)
{
    Operand o;
    o.kind = Kind::Variable;
    o.var = v;
    o.width = width;
    return o;
}

// The value is held in 32 bits whatever the operand's width, so a negative constant is expected
// sign-extended: -128 for an 8-bit register is 0xFFFFFF80 with width 8.
Operand imm(std::uint32_t value, int width)
{
    Operand o;
    o.kind = Kind::Immediate;
    o.immediate = value;
    o.width = width;
    return o;
}

// The name includes the "@" and is given in lower case, the form in which labels are decoded. The
// operand keeps only a view, so the characters must outlive it; the string literals used here do.
Operand label(std::string_view name)
{
    Operand o;
    o.kind = Kind::Label;
    o.label = name;
    return o;
}

Operand offsetOfX()
{
    Operand o;
    o.kind = Kind::OffsetOfX;
    o.width = 32;
    return o;
}

// Describes the address base + index * scale + displacement. plusX is set when the text names the
// array, as in x[ebx - 2], so that the start of x belongs to the address; a plain [ebx + edi]
// leaves it false because a register carries that start. The width is that of the memory accessed,
// not of the address registers.
Operand element(std::optional<Reg> base, std::optional<Reg> index, int width,
                std::uint8_t scale = 1, std::int32_t displacement = 0, bool plusX = false)
{
    Operand o;
    o.kind = Kind::ElementOfX;
    o.base = base;
    o.index = index;
    o.width = width;
    o.scale = scale;
    o.displacement = displacement;
    o.plusX = plusX;
    return o;
}

// A line of a listing as decoded by hand: its kind, and the instruction or label.
struct Decoded {
    LineKind kind;
    Instruction instruction{};
    std::string_view label{};
};

// Where the single operand goes depends on the instruction: jumps, inc and neg have it as target,
// while mul, div and the one-operand imul leave the target empty and have it as source.
Decoded ins(Op op, Operand target, Operand source = {})
{
    return {LineKind::Instruction, {op, target, source}};
}

constexpr Decoded asmLine{LineKind::Asm}, endLine{LineKind::End}, blankLine{LineKind::Blank};

// For a label alone on its line. A label in front of an instruction is decoded as an Instruction
// line that also carries the label.
Decoded labelLine(std::string_view name)
{
    return {LineKind::Label, {}, name};
}

// A text that does not assemble is recorded as a non-fatal failure with its first message, and an
// empty listing is returned. Callers therefore have to cope with an empty listing before they
// index it.
listings::Listing assembled(const Result &result)
{
    if (!result.assembled) {
        ADD_FAILURE() << "line " << result.errors.front().line << ": "
                      << result.errors.front().message;
        return {};
    }
    return result.assembled->listing();
}

// Joins the page's register-level lines into one text and assembles that, so it also checks that
// splitting the text gives back the same lines.
void expectDecoded(int page, const std::vector<Decoded> &expected)
{
    const listings::Page &p = listings::page(page);
    const Result result = assemble(listings::text(p.registerLevel), p.declarations);
    const listings::Listing listing = assembled(result);
    // Fatal, because the loop indexes the expectation and the page's own lines by the same i. It
    // leaves only this helper, not the calling test.
    ASSERT_EQ(listing.size(), expected.size()) << "page " << page;
    for (std::size_t i = 0; i < listing.size(); ++i) {
        EXPECT_EQ(listing[i].text, p.registerLevel[i].text);
        EXPECT_EQ(listing[i].kind, expected[i].kind) << listing[i].text;
        EXPECT_EQ(listing[i].instruction, expected[i].instruction) << listing[i].text;
        EXPECT_EQ(listing[i].label, expected[i].label) << listing[i].text;
    }
}

// Operand widths in bits.
constexpr int word = 16, integer = 32;

TEST(PageListings, ArithmeticDecodesAsWrittenByHand)
{
    // A is loaded again before each operation because the previous result has overwritten AX. CX
    // keeps B throughout. After div the quotient is in AX and the remainder in DX, which is why x5
    // is stored from DX.
    expectDecoded(
        1, {asmLine, ins(Op::Mov, reg(Reg::AX), var(listings::var::A, word)),
            ins(Op::Mov, reg(Reg::CX), var(listings::var::B, word)),
            ins(Op::Add, reg(Reg::AX), reg(Reg::CX)),
            ins(Op::Mov, var(listings::var::x1, word), reg(Reg::AX)),
            ins(Op::Mov, reg(Reg::AX), var(listings::var::A, word)),
            ins(Op::Sub, reg(Reg::AX), reg(Reg::CX)),
            ins(Op::Mov, var(listings::var::x2, word), reg(Reg::AX)),
            ins(Op::Mov, reg(Reg::AX), var(listings::var::A, word)), ins(Op::Mul, {}, reg(Reg::CX)),
            ins(Op::Mov, var(listings::var::x3, word), reg(Reg::AX)),
            ins(Op::Mov, reg(Reg::AX), var(listings::var::A, word)), ins(Op::Div, {}, reg(Reg::CX)),
            ins(Op::Mov, var(listings::var::x4, word), reg(Reg::AX)),
            ins(Op::Mov, var(listings::var::x5, word), reg(Reg::DX)), endLine});
}

TEST(PageListings, ComparisonDecodesAsWrittenByHand)
{
    // If A is greater than B, jg skips to @1 and x1 becomes 1. Otherwise 2 is stored, and jmp @2
    // is needed to keep the code from running on into the store of 1.
    expectDecoded(
        2, {asmLine, ins(Op::Mov, reg(Reg::AX), var(listings::var::A, word)),
            ins(Op::Cmp, reg(Reg::AX), var(listings::var::B, word)), ins(Op::Jg, label("@1")),
            ins(Op::Mov, reg(Reg::AX), imm(2, word)),
            ins(Op::Mov, var(listings::var::x1, word), reg(Reg::AX)), ins(Op::Jmp, label("@2")),
            labelLine("@1"), ins(Op::Mov, reg(Reg::AX), imm(1, word)),
            ins(Op::Mov, var(listings::var::x1, word), reg(Reg::AX)), labelLine("@2"), endLine});
}

TEST(PageListings, DoubleLoopDecodesAsWrittenByHand)
{
    // EDI holds the start of x and EBX a byte offset that grows by 2 per 16-bit element, while ECX
    // counts by 1. The store writes CX, the low half of the counter, so the third pass puts 2 at
    // offset 4. The listing ends with a blank line, which must be decoded as a line of its own.
    expectDecoded(3, {asmLine, ins(Op::Mov, reg(Reg::EDI), offsetOfX()),
                      ins(Op::Mov, reg(Reg::EBX), imm(0, integer)),
                      ins(Op::Mov, reg(Reg::ECX), imm(0, integer)), labelLine("@1"),
                      ins(Op::Mov, element(Reg::EBX, Reg::EDI, word), reg(Reg::CX)),
                      ins(Op::Add, reg(Reg::EBX), imm(2, integer)), ins(Op::Inc, reg(Reg::ECX)),
                      ins(Op::Cmp, reg(Reg::ECX), var(listings::var::A, integer)),
                      ins(Op::Jne, label("@1")), endLine, blankLine});
}

TEST(PageListings, PowerDecodesAsWrittenByHand)
{
    // EAX starts at 1 and is multiplied by basis before loop decrements ECX and tests it, so expon
    // = 3 gives three multiplications. The product's low half stays in EAX and is stored in erg.
    expectDecoded(4, {asmLine, ins(Op::Mov, reg(Reg::EAX), imm(1, integer)),
                      ins(Op::Mov, reg(Reg::ECX), var(listings::var::expon, integer)),
                      labelLine("@a1"), ins(Op::Mul, {}, var(listings::var::basis, integer)),
                      ins(Op::Loop, label("@a1")),
                      ins(Op::Mov, var(listings::var::erg, integer), reg(Reg::EAX)), endLine});
}

// One line, assembled for page 3 (which has x) or page 1 (which has the Words A to x5).
Instruction one(std::string_view line, int page = 3)
{
    const Result result = assemble(line, listings::page(page).declarations);
    const listings::Listing listing = assembled(result);
    // An empty listing means that assembled() has already recorded the failure; the blank
    // instruction lets the comparison go on without indexing into nothing.
    return listing.empty() ? Instruction{} : listing.front().instruction;
}

TEST(Syntax, WhatALearnerMayWrite)
{
    // Mnemonics, registers and variable names are matched without regard to case: "a" finds the
    // variable A.
    EXPECT_EQ(one("MOV AX, a", 1),
              (Instruction{Op::Mov, reg(Reg::AX), var(listings::var::A, word)}));
    EXPECT_EQ(one("  mov al, $Ff   ; the low byte"),
              (Instruction{Op::Mov, reg(Reg::AL), imm(0xFF, 8)}));
    // The constant keeps its 32-bit form 0xFFFFFFFF, while the width 16 comes from ax.
    EXPECT_EQ(one("mov ax, -1"), (Instruction{Op::Mov, reg(Reg::AX), imm(0xFFFFFFFFu, word)}));
    EXPECT_EQ(one("sub dh, -128"), (Instruction{Op::Sub, reg(Reg::DH), imm(0xFFFFFF80u, 8)}));
    // Neither the address registers nor the 7 tell how wide the store is, so word ptr has to, and
    // the constant takes that width.
    EXPECT_EQ(one("mov word ptr [ebx + edi*2 + 4], 7"),
              (Instruction{Op::Mov, element(Reg::EBX, Reg::EDI, word, 2, 4), imm(7, word)}));
    // Naming x sets plusX, and the subtraction becomes a displacement of -2. The assembler accepts
    // an address that would lie before x when ebx is 0.
    EXPECT_EQ(one("mov ax, x[ebx - 2]"),
              (Instruction{Op::Mov, reg(Reg::AX), element(Reg::EBX, {}, word, 1, -2, true)}));
    // The widths may differ here, unlike with mov: the source is 8 bits wide and the target 32.
    EXPECT_EQ(one("movzx eax, byte ptr [esi]"),
              (Instruction{Op::Movzx, reg(Reg::EAX), element(Reg::ESI, {}, 8)}));
    EXPECT_EQ(one("imul eax, ebx"), (Instruction{Op::Imul, reg(Reg::EAX), reg(Reg::EBX)}));
    // With one operand the target stays empty, as with mul; the two-operand form above names its
    // target.
    EXPECT_EQ(one("imul cx"), (Instruction{Op::Imul, {}, reg(Reg::CX)}));
    // A shift count is 8 bits wide whatever the target's width, just like cl in the next case.
    EXPECT_EQ(one("sar dx, 3"), (Instruction{Op::Sar, reg(Reg::DX), imm(3, 8)}));
    EXPECT_EQ(one("shl eax, cl"), (Instruction{Op::Shl, reg(Reg::EAX), reg(Reg::CL)}));
    EXPECT_EQ(one("cdq"), (Instruction{Op::Cdq, {}, {}}));
    // Page 3 is the default of one(), so A is a 32-bit variable here.
    EXPECT_EQ(one("neg A"), (Instruction{Op::Neg, var(listings::var::A, integer), {}}));
}

TEST(Syntax, LabelsAliasesAndTheLinesAroundTheInstructions)
{
    // Mixes both kinds of line ending, tabs, upper case, a comment and a last line without a line
    // break.
    const std::string text = "\r\n"
                             "  ASM\r\n"
                             "    mov ecx, 3 ; count down\n"
                             "\t@Loop:\n"
                             "    dec ecx\n"
                             "    jnz @LOOP\n"
                             "    jz @loop\n"
                             "  END;  \n"
                             "   ";
    const Result result = assemble(text, listings::page(3).declarations);
    const listings::Listing listing = assembled(result);
    // The blank first line and the spaces after the last line break count as lines, so that
    // indexes into the listing match the lines of the text.
    ASSERT_EQ(listing.size(), 9u);
    EXPECT_EQ(listing[0].kind, LineKind::Blank);
    EXPECT_EQ(listing[1].kind, LineKind::Asm);
    // The carriage return is dropped; indentation and upper case remain.
    EXPECT_EQ(listing[1].text, "  ASM");
    EXPECT_EQ(listing[2].text, "    mov ecx, 3 ; count down");
    EXPECT_EQ(listing[3].kind, LineKind::Label);
    // The label stands alone at index 3, so a jump to it continues at index 4. The lookup uses the
    // decoded, lower-case name although the text says "@Loop".
    EXPECT_EQ(listings::lineAfterLabel(listing, listing[5].instruction.target.label), 4u);
    // jnz is another name for jne, and jz below for je: each pair decodes to one Op.
    EXPECT_EQ(listing[5].instruction, (Instruction{Op::Jne, label("@loop"), {}}));
    EXPECT_EQ(listing[6].instruction, (Instruction{Op::Je, label("@loop"), {}}));
    EXPECT_EQ(listing[7].kind, LineKind::End);
    EXPECT_EQ(listing[8].kind, LineKind::Blank);
    // The text is joined again with plain line feeds. Apart from the dropped carriage returns it
    // is what was typed, comment and trailing spaces included.
    EXPECT_EQ(listings::text(listing), "\n  ASM\n    mov ecx, 3 ; count down\n\t@Loop:\n"
                                       "    dec ecx\n    jnz @LOOP\n    jz @loop\n  END;  \n   ");
}

// "@1: mov ax, 1" is a label and an instruction: a jump to @1 runs that instruction.
TEST(Syntax, ALabelBeforeAnInstructionOnItsLine)
{
    const Result result = assemble("  mov ecx, 3\n@Top: dec ecx ; count down\n  jnz @top\n",
                                   listings::page(3).declarations);
    const listings::Listing listing = assembled(result);
    // The final line break is followed by an empty fourth line.
    ASSERT_EQ(listing.size(), 4u);
    EXPECT_EQ(listing[1].kind, LineKind::Instruction);
    EXPECT_EQ(listing[1].label, "@top");
    EXPECT_EQ(listing[1].instruction, (Instruction{Op::Dec, reg(Reg::ECX), {}}));
    EXPECT_EQ(listing[2].instruction, (Instruction{Op::Jne, label("@top"), {}}));
    // The label shares its line with dec ecx, so the result is that line itself, index 1. Going on
    // to index 2 would skip the decrement.
    EXPECT_EQ(listings::lineAfterLabel(listing, "@top"), 1u);
    // A name that is not found gives the number of lines, one past the last index.
    EXPECT_EQ(listings::lineAfterLabel(listing, "@none"), 4u);
}

struct Wrong {
    const char *name;
    int page;
    std::string_view text;
    int line, column;
    std::string_view message;
};

class Errors : public ::testing::TestWithParam<Wrong>
{
};

TEST_P(Errors, NameTheirLineColumnAndCause)
{
    // Each text is assembled for its own page because names depend on the declarations: expon is
    // unknown on page 1.
    const Wrong &w = GetParam();
    const Result result = assemble(w.text, listings::page(w.page).declarations);
    EXPECT_FALSE(result.assembled);
    ASSERT_FALSE(result.errors.empty());
    // Only the first error is compared, so a row says nothing about errors that may follow it.
    EXPECT_EQ(result.errors.front(), (Error{w.line, w.column, std::string(w.message)}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Errors,
    ::testing::Values(
        Wrong{"UnknownInstruction", 1, "asm\n  mvo ax, 1", 2, 3, "Unbekannter Befehl „mvo“."},
        Wrong{"UnknownName", 1, "mov ax, ebp", 1, 9,
              "„ebp“ ist weder ein Register noch eine Variable dieser Seite."},
        Wrong{"VariableOfAnotherPage", 1, "mov eax, expon", 1, 10,
              "„expon“ ist weder ein Register noch eine Variable dieser Seite."},
        Wrong{"DifferentWidths", 1, "mov ax, ebx", 1, 9,
              "Die Operanden sind verschieden breit: „ax“ hat 16 Bit, „ebx“ hat 32 Bit."},
        Wrong{"WordVariableInto32Bits", 1, "mov eax, A", 1, 10,
              "Die Operanden sind verschieden breit: „eax“ hat 32 Bit, „A“ hat 16 Bit."},
        Wrong{"ConstantTooLarge", 1, "mov ax, 70000", 1, 9,
              "Die Zahl 70000 passt nicht in 16 Bit (−32768 bis 65535)."},
        Wrong{"NegativeConstantTooSmall", 1, "add al, -129", 1, 9,
              "Die Zahl −129 passt nicht in 8 Bit (−128 bis 255)."},
        Wrong{"MissingLabel", 2, "jg @3\n@1:", 1, 4,
              "Die Sprungmarke „@3“ gibt es nicht: Der Sprung ginge ins Leere."},
        Wrong{"LabelTwice", 2, "@1:\n  mov ax, 1\n  @1:", 3, 3,
              "Die Sprungmarke „@1“ steht schon in Zeile 1."},
        Wrong{"JumpToARegister", 2, "jmp ax", 1, 5,
              "„jmp“ springt zu einer Sprungmarke wie „@1“, nicht zu „ax“."},
        Wrong{"TooFewOperands", 1, "mov ax", 1, 7,
              "„mov“ braucht zwei Operanden: Ziel und Quelle."},
        Wrong{"TooManyOperands", 1, "cwd ax", 1, 5, "„cwd“ hat keine Operanden."},
        Wrong{"ConstantAsTarget", 1, "mov 5, ax", 1, 5,
              "Das Ziel von „mov“ kann keine Zahl sein, nur ein Register oder eine Variable."},
        Wrong{"MultiplyByAConstant", 1, "mul 5", 1, 5,
              "Der Operand von „mul“ kann keine Zahl sein, nur ein Register oder eine "
              "Variable."},
        Wrong{"TwoMemoryOperands", 1, "mov x1, B", 1, 9,
              "„mov“ verbindet nicht zwei Speicheroperanden: „x1“ und „B“ liegen beide im "
              "Speicher. Lade einen davon erst in ein Register."},
        Wrong{"MemoryOfNoStatedWidth", 3, "inc [ebx + edi]", 1, 5,
              "Wie breit ist „[ebx + edi]“? Schreib byte ptr, word ptr oder dword ptr davor."},
        Wrong{"NoXOnThisPage", 1, "mov edi, offset x", 1, 17,
              "Auf dieser Seite gibt es kein Array x."},
        Wrong{"SixteenBitAddress", 3, "mov ax, [bx]", 1, 10,
              "Adressen rechnet der Prozessor hier mit 32-Bit-Registern: ebx statt bx."},
        Wrong{"ExtendToNarrower", 3, "movzx ax, bx", 1, 11,
              "„movzx“ erweitert auf mehr Bit: Die Quelle muss schmaler sein als „ax“."},
        Wrong{"ShiftCountInAnotherRegister", 3, "shl eax, bl", 1, 10,
              "Um wie viele Stellen verschoben wird, steht in cl oder ist eine Zahl von 0 bis "
              "255."},
        Wrong{"ByteRegisterInAnAddress", 3, "mov [al + edi], cx", 1, 6,
              "Adressen rechnet der Prozessor hier mit 32-Bit-Registern: eax statt al."},
        Wrong{"HighByteRegisterInAnAddress", 3, "mov cx, [edi + dh]", 1, 16,
              "Adressen rechnet der Prozessor hier mit 32-Bit-Registern: edx statt dh."},
        Wrong{"IndexRegisterOf16BitsInAnAddress", 3, "mov cx, [ebx + si*2]", 1, 16,
              "Adressen rechnet der Prozessor hier mit 32-Bit-Registern: esi statt si."},
        Wrong{"LabelWithoutColon", 2, "@1 mov ax, 1", 1, 4,
              "Eine Sprungmarke endet mit einem Doppelpunkt, etwa „@1:“."},
        Wrong{"LabelBeforeALabel", 2, "@1: @2:", 1, 5,
              "Nach der Sprungmarke steht ein Befehl wie „mov“ oder nichts mehr."},
        Wrong{"LabelWithInstructionTwice", 2, "@1: mov ax, 1\n@1: mov ax, 2", 2, 1,
              "Die Sprungmarke „@1“ steht schon in Zeile 1."},
        Wrong{"WrongInstructionAfterLabel", 2, "@1: mvo ax, 1", 1, 5, "Unbekannter Befehl „mvo“."},
        Wrong{"EmptyText", 1, "", 1, 1, "Die Fassung enthält keinen Befehl."},
        Wrong{"OnlyBlanksAndAComment", 1, "\n   \n; mov ax, 1\n", 1, 1,
              "Die Fassung enthält keinen Befehl."},
        Wrong{"AsmEndAndALabelButNoInstruction", 2, "asm\n@1:\nend;", 1, 1,
              "Die Fassung enthält keinen Befehl."},
        Wrong{"InstructionAfterEnd", 1, "asm\nend;\n  mov ax, 1", 3, 3,
              "Nach end steht nichts mehr, was der Prozessor ausführt."},
        Wrong{"MissingComma", 1, "mov ax cx", 1, 8, "Hier fehlt ein Komma zwischen den Operanden."},
        Wrong{"ForeignCharacter", 1, "mov ä, 1", 1, 5,
              "Das Zeichen „ä“ gehört nicht in einen Befehl."},
        Wrong{"NumberWithALetter", 1, "mov ax, 12h", 1, 9,
              "Das ist keine Zahl: Dezimalzahlen schreibt man wie 255, hexadezimale mit $ davor "
              "wie $FF."}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Errors, OneForEachWrongLineInTheOrderOfTheLines)
{
    const Result result =
        assemble("mvo ax\n  mov ax, 1\nmov ax, ebx\njmp @9\n", listings::page(1).declarations);
    EXPECT_FALSE(result.assembled);
    // Fatal because the three entries are indexed below. The count also shows that the correct
    // line adds no error and that no wrong line is reported twice.
    ASSERT_EQ(result.errors.size(), 3u);
    EXPECT_EQ(result.errors[0].line, 1);
    EXPECT_EQ(result.errors[1].line, 3);
    EXPECT_EQ(result.errors[2].line, 4);
}

} // namespace
} // namespace tavelin::assembler

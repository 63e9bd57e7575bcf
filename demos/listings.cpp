// The listings' tables: the high-level ones written out, the register-level ones assembled from
// their text when first asked for.
#include "listings.h"

#include <array>
#include <stdexcept>
#include <vector>

#include "assembler.h"
#include "instructionset.h"

namespace demos::listings
{
namespace
{

constexpr Line statement(std::string_view text, Statement what)
{
    Line line;
    line.text = text;
    line.kind = LineKind::Statement;
    line.statement = what;
    return line;
}

constexpr Line blank(std::string_view text)
{
    Line line;
    line.text = text;
    return line;
}

// A register-level line as the page shows it, and the high-level line it carries out.
struct Shown {
    std::string_view text;
    // Index from 0 into the page's high-level table; -1 marks a line tied to none of its
    // statements, such as asm or a label.
    int highLevelLine = -1;
};

// Pages 1 and 2.
constexpr std::array<Variable, 7> words = {{{"A", Var::A, 16},
                                            {"B", Var::B, 16},
                                            {"x1", Var::x1, 16},
                                            {"x2", Var::x2, 16},
                                            {"x3", Var::x3, 16},
                                            {"x4", Var::x4, 16},
                                            {"x5", Var::x5, 16}}};

// Page 1.
constexpr std::array arithmeticHigh = {
    statement("  x1 := A + B;", Statement::Sum),
    statement("  x2 := A - B;", Statement::Difference),
    statement("  x3 := A * B;", Statement::Product),
    statement("  x4 := A  div  B;", Statement::Quotient),
    statement("  x5 := A mod B;", Statement::Remainder),
};
// cx keeps B up to the div, while ax is loaded with A anew because each calculation overwrites it.
// The div leaves the quotient in ax and the remainder in dx, so it serves both x4 and x5.
constexpr std::array<Shown, 16> arithmeticRegisters = {{
    {"asm"},
    {"    mov ax, A", 0},
    {"    mov cx, B", 0},
    {"    add ax, cx", 0},
    {"    mov x1, ax", 0},
    {"    mov ax, A", 1},
    {"    sub ax, cx", 1},
    {"    mov x2, ax", 1},
    {"    mov ax, A", 2},
    {"    mul cx", 2},
    {"    mov x3, ax", 2},
    {"    mov ax, A", 3},
    {"    div cx", 3},
    {"    mov x4, ax", 3},
    {"    mov x5, dx", 4},
    {"end;  "},
}};

// Page 2.
constexpr std::array comparisonHigh = {
    statement("   if A > B then x1:=1 ", Statement::IfGreater),
    statement("           else x1:=2;", Statement::Else),
};
// The else part comes first: when jg does not jump, control falls into it, and jmp @2 then skips
// the then part at @1.
constexpr std::array<Shown, 12> comparisonRegisters = {{
    {"asm"},
    {"   mov ax, A", 0},
    {"   cmp ax, B", 0},
    {"   jg @1", 0},
    {"   mov ax, 2", 1},
    {"   mov x1, ax", 1},
    {"   jmp @2"},
    {"   @1:"},
    {"   mov ax, 1", 0},
    {"   mov x1, ax", 0},
    {"   @2:"},
    {"end;"},
}};

// Page 3.
constexpr std::array<Variable, 1> doubleLoopVariables = {{{"A", Var::A, 32}}};
constexpr std::array doubleLoopHigh = {
    statement("     for k:= 1 to A do", Statement::ForK),
    statement("         for i:= 1 to A do ", Statement::ForI),
    statement("x[i]:= i;", Statement::StoreElement),
    blank(""),
};
// ebx is the byte offset into x and grows by 2 with each pass, the size of the 16-bit cx being
// stored.
constexpr std::array<Shown, 12> doubleLoopRegisters = {{
    {"asm"},
    {"   mov edi, offset x"},
    {"   mov ebx, 0"},
    {"   mov ecx, 0", 1},
    {"   @1:"},
    {"   mov [ebx + edi], cx", 2},
    {"   add ebx, 2"},
    {"   inc ecx", 1},
    {"   cmp ecx, A", 1},
    {"   jne @1", 1},
    {"end;"},
    {" "},
}};

// Page 4.
constexpr std::array<Variable, 3> powerVariables = {
    {{"basis", Var::basis, 32}, {"expon", Var::expon, 32}, {"erg", Var::erg, 32}}};
constexpr std::array powerHigh = {
    statement("for i:= 1 to expon do", Statement::ForExpon),
    statement("      ergeb:= ergeb * basis", Statement::Multiply),
};
// mul takes eax as its unnamed factor and leaves the product's low half there, so the result
// builds up in eax: with basis 3 and expon 2 it goes 1, 3, 9.
constexpr std::array<Shown, 8> powerRegisters = {{
    {"asm"},
    {"   mov eax, 1"},
    {"   mov ecx, expon", 0},
    {"   @a1:"},
    {"   mul basis", 1},
    {"   loop @a1", 0},
    {"   mov erg, eax"},
    {"end"},
}};

// A register-level listing as its table: the assembled text, with each line's high-level line.
class Assembled
{
public:
    // Joins the lines into one text, assembles it, then adds the high-level indexes by position,
    // which relies on getting back one Line for each Shown. A listing with an error throws
    // std::logic_error.
    Assembled(std::span<const Shown> shown, const Declarations &declarations)
    {
        std::string text;
        for (const Shown &line : shown)
            text += std::string(line.text) + (&line == &shown.back() ? "" : "\n");
        auto result = assembler::assemble(text, declarations);
        if (!result.assembled)
            throw std::logic_error("a page's listing does not assemble: " +
                                   result.errors.front().message);
        assembled_ = std::move(*result.assembled);
        // Taken only after the move into the member, since the lines view text that the assembled
        // result owns.
        const Listing listing = assembled_->listing();
        lines_.assign(listing.begin(), listing.end());
        for (std::size_t i = 0; i < lines_.size(); ++i)
            lines_[i].highLevelLine = shown[i].highLevelLine;
    }

    Listing listing() const { return lines_; }

private:
    std::optional<assembler::Assembled> assembled_; // owns the text the lines view
    std::vector<Line> lines_;
};

// The assembled listings must be declared before pages, because members are initialised in
// declaration order and pages calls their listing(). Each page's declarations are given twice, to
// the assembler and to its Page, and have to agree.
struct Pages {
    Assembled arithmetic{arithmeticRegisters, {words, false}};
    Assembled comparison{comparisonRegisters, {words, false}};
    Assembled doubleLoop{doubleLoopRegisters, {doubleLoopVariables, true}};
    Assembled power{powerRegisters, {powerVariables, false}};
    std::array<Page, pageCount> pages = {{
        {arithmeticHigh, arithmetic.listing(), {words, false}},
        {comparisonHigh, comparison.listing(), {words, false}},
        {doubleLoopHigh, doubleLoop.listing(), {doubleLoopVariables, true}},
        {powerHigh, power.listing(), {powerVariables, false}},
    }};
};

} // namespace

std::string_view mnemonic(Op op)
{
    return isa::instruction(op).mnemonic;
}

std::string_view name(Reg reg)
{
    return isa::registerRow(reg).name;
}

int widthOf(Reg reg)
{
    return isa::registerRow(reg).width;
}

const Page &page(int number)
{
    // Built on the first call and kept to the end of the program, so the returned reference stays
    // valid. If building throws, the next call tries again.
    static const Pages pages;
    // Pages count from 1. For 0 the index -1 turns into a huge size_t, so at() throws
    // std::out_of_range, as it does past the last page.
    return pages.pages.at(static_cast<std::size_t>(number - 1));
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

// Gives the index where execution goes on after a jump to the label: in page 2's listing @1 stands
// alone at index 7, so the answer is 8. An unknown label gives the listing's size, as does a label
// alone on the last line.
std::size_t lineAfterLabel(Listing listing, std::string_view name)
{
    for (std::size_t i = 0; i < listing.size(); ++i) {
        if (listing[i].label == name) // "@1:" alone, or before an instruction on its line
            return listing[i].kind == LineKind::Label ? i + 1 : i;
    }
    return listing.size();
}

} // namespace demos::listings

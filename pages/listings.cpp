// The listings' tables: the high-level ones written out, the register-level ones assembled from
// their text when first asked for.
#include "pages/listings.h"

#include <array>
#include <stdexcept>
#include <vector>

#include "machine/assembler.h"
#include "machine/instructionset.h"

namespace tavelin::listings
{
namespace
{

// Holds both listings of the pages and starts the register-level ones on given numbers. The
// high-level tables are complete at compile time, while the register-level rows are joined into
// one text, assembled, and then given the number of the high-level line they carry out. The first
// call of page() does this for all four pages and keeps the result. The program functions take
// their listing from page() and pass the click's numbers as start values of its variables.
constexpr Line says(std::string_view text, Statement what)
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
    int highLevelLine = -1;
};

// Pages 1 and 2.
constexpr std::array<Variable, 7> words = {{{"A", var::A, 16},
                                            {"B", var::B, 16},
                                            {"x1", var::x1, 16},
                                            {"x2", var::x2, 16},
                                            {"x3", var::x3, 16},
                                            {"x4", var::x4, 16},
                                            {"x5", var::x5, 16}}};

// Page 1.
constexpr std::array arithmeticHigh = {
    says("  x1 := A + B;", statement::Sum),         says("  x2 := A - B;", statement::Difference),
    says("  x3 := A * B;", statement::Product),     says("  x4 := A  div  B;", statement::Quotient),
    says("  x5 := A mod B;", statement::Remainder),
};
// CX keeps B from the first sum to the division, while AX is loaded with A afresh because each
// operation overwrites it. x5 needs no division of its own: `div` leaves the remainder in DX.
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
    says("   if A > B then x1:=1 ", statement::IfGreater),
    says("           else x1:=2;", statement::Else),
};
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
constexpr std::array<Variable, 1> doubleLoopVariables = {{{"A", var::A, 32}}};
constexpr std::array doubleLoopHigh = {
    says("     for k:= 1 to A do", statement::ForK),
    says("         for i:= 1 to A do ", statement::ForI),
    says("x[i]:= i;", statement::StoreElement),
    blank(""),
};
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
    {{"basis", var::basis, 32}, {"expon", var::expon, 32}, {"erg", var::erg, 32}}};
constexpr std::array powerHigh = {
    says("for i:= 1 to expon do", statement::ForExpon),
    says("      ergeb:= ergeb * basis", statement::Multiply),
};
// `mul` puts the low half of the product in EAX, which the next pass multiplies again; `loop`
// decrements ECX and repeats until it is 0. With basis 2 and expon 3, EAX goes 1, 2, 4, 8.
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
    Assembled(std::span<const Shown> shown, const Declarations &declarations)
    {
        std::string text;
        // Newlines go between the rows and not after the last, so the text has as many rows as
        // `shown` has entries.
        for (const Shown &line : shown)
            text += std::string(line.text) + (&line == &shown.back() ? "" : "\n");
        auto result = assembler::assemble(text, declarations);
        if (!result.assembled)
            throw std::logic_error("a page's listing does not assemble: " +
                                   result.errors.front().message);
        // Moved into the member before the listing is taken, because the lines view text that this
        // object owns and `result` ends with the constructor.
        assembled_ = std::move(*result.assembled);
        const Listing listing = assembled_->listing();
        lines_.assign(listing.begin(), listing.end());
        // Matches rows by index alone: the assembler has to return one line for each entry of
        // `shown`, labels and blank rows included.
        for (std::size_t i = 0; i < lines_.size(); ++i)
            lines_[i].highLevelLine = shown[i].highLevelLine;
    }

    Listing listing() const { return lines_; }

private:
    std::optional<assembler::Assembled> assembled_; // owns the text the lines view
    std::vector<Line> lines_;
};

// Members are initialised in the order they are declared, so the four assembled listings must
// stand above `pages`, which takes its register-level listings from them.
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

const Page &page(int number)
{
    // Built once, on the first call, even when several threads arrive together. If a listing fails
    // to assemble, the exception reaches the caller and the next call tries again.
    static const Pages pages;
    // A number outside 1 to 4 throws std::out_of_range: 0 wraps to a huge index, 5 gives index 4.
    return pages.pages.at(static_cast<std::size_t>(number - 1));
}

machine::Program arithmeticProgram(Word A, Word B)
{
    return machine::Program::run({page(1).registerLevel, {{var::A, A}, {var::B, B}}});
}

machine::Program comparisonProgram(Word A, Word B)
{
    return machine::Program::run({page(2).registerLevel, {{var::A, A}, {var::B, B}}});
}

// A goes into memory as its 32-bit pattern, so -1 starts as 0xFFFFFFFF.
machine::Program doubleLoopProgram(Integer A)
{
    return machine::Program::run(
        {page(3).registerLevel, {{var::A, static_cast<std::uint32_t>(A)}}, true, true});
}

machine::Program powerProgram(Integer basis, Integer expon)
{
    return machine::Program::run({page(4).registerLevel,
                                  {{var::basis, static_cast<std::uint32_t>(basis)},
                                   {var::expon, static_cast<std::uint32_t>(expon)}}});
}

} // namespace tavelin::listings

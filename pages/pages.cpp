// The four pages, each described once.
#include "pages/pages.h"

#include <array>

#include "pages/arithmetic.h"
#include "pages/comparison.h"
#include "pages/doubleloop.h"
#include "pages/highlevel.h"
#include "pages/listings.h"
#include "pages/power.h"

namespace tavelin::pages
{
namespace
{

using listings::Reg;
using machine::Flag;

// Describes the four pages as data, so that other code can treat them alike. Each entry of the
// table joins a page's fields, control names and register rows with functions that build its
// program, give its expected results and run its click. Numbers arrive as a span in the order of
// the page's fields, and both the program and the expected results are computed from them, which
// makes the two comparable. The handlers receive the form's controls in that same order.
constexpr std::array allFlags = {Flag::CF, Flag::ZF, Flag::SF, Flag::OF};

// Keeps the low 16 bits: 65537 becomes 1 and -1 becomes 65535. Inputs travel as Integer for every
// page, so pages 1 and 2 narrow them here.
Word word(Integer value)
{
    return static_cast<Word>(value);
}

// Page 1.
constexpr std::array arithmeticFields = {
    Field{"A", Width::word, "Edit1", "x1"},
    Field{"B", Width::word, "Edit2", "x1", true},
};
// The three registers that page 1's listing uses; DX is there because `mul` and `div` write it.
constexpr std::array arithmeticRows = {
    RegisterRow{"AX", "AX", Reg::AX, 16},
    RegisterRow{"CX", "CX", Reg::CX, 16},
    RegisterRow{"DX", "DX", Reg::DX, 16},
};

// Needs two inputs, A then B. The result has five entries, or three when B is 0, so callers must
// not count on x4 and x5.
std::vector<Expected> arithmeticExpected(std::span<const Integer> inputs)
{
    const Word A = word(inputs[0]), B = word(inputs[1]);
    std::vector<Expected> expected = {
        {"x1", "x1", 0, Width::word, highLevel::sum(A, B)},
        {"x2", "x2", 0, Width::word, highLevel::difference(A, B)},
        {"x3", "x3", 0, Width::word, highLevel::product(A, B)},
    };
    if (B != 0) { // else the high-level column stops at x4 := A div B
        expected.push_back({"x4", "x4", 0, Width::word, highLevel::quotient(A, B)});
        expected.push_back({"x5", "x5", 0, Width::word, highLevel::remainder(A, B)});
    }
    return expected;
}

// Page 2.
constexpr std::array comparisonFields = {
    Field{"A", Width::word, "Edit3", "x1"},
    Field{"B", Width::word, "Edit4", "x1"},
};
constexpr std::array comparisonRows = {RegisterRow{"AX", "AX", Reg::AX, 16}};

std::vector<Expected> comparisonExpected(std::span<const Integer> inputs)
{
    return {{"x1", "x1", 0, Width::word, highLevel::comparison(word(inputs[0]), word(inputs[1]))}};
}

// Page 3.
constexpr std::array doubleLoopFields = {Field{"A", Width::integer, "Edit5", ""}};
// EDI's caption differs from its key: the key ends the value label's name, the caption is what the
// panel shows.
constexpr std::array doubleLoopRows = {
    RegisterRow{"EDI", "EDI = x +", Reg::EDI, 32},
    RegisterRow{"EBX", "EBX", Reg::EBX, 32},
    RegisterRow{"ECX", "ECX", Reg::ECX, 32},
};

// x[i] := i for i from 1 to A; nothing when A is too large for x, as the click then refuses.
std::vector<Expected> doubleLoopExpected(std::span<const Integer> inputs)
{
    const Integer A = inputs[0];
    std::vector<Expected> expected;
    if (A > highLevel::lastIndexOfX)
        return expected;
    // A = 3 gives x[1], x[2] and x[3] with the values 1, 2 and 3; an A of 0 or below gives an
    // empty list. The value passes through Word because an element of x has 16 bits.
    for (Integer i = 1; i <= A; ++i) {
        expected.push_back({"x[" + std::to_string(i) + "]", "x", static_cast<std::uint32_t>(i),
                            Width::word, Integer{static_cast<Word>(i)}});
    }
    return expected;
}

// The click stops before either loop runs.
std::string doubleLoopRefusal(std::span<const Integer> inputs)
{
    // An A equal to maxPasses is still accepted; the empty string means that the click takes the
    // number.
    return inputs[0] > maxPasses ? tooManyPasses() : std::string();
}

// Page 4.
constexpr std::array powerFields = {
    Field{"basis", Width::integer, "Edit6", "basis", false, true},
    Field{"expon", Width::integer, "Edit7", "expon", false, true},
};
// EDX has a row although the listing never names it: the 32-bit `mul` writes the upper half of
// each product there.
constexpr std::array powerRows = {
    RegisterRow{"EAX", "EAX", Reg::EAX, 32},
    RegisterRow{"ECX", "ECX", Reg::ECX, 32},
    RegisterRow{"EDX", "EDX", Reg::EDX, 32},
};

std::vector<Expected> powerExpected(std::span<const Integer> inputs)
{
    return {{"erg", "erg", 0, Width::integer, highLevel::power(inputs[0], inputs[1])}};
}

// Entries are filled by position, so their values must follow the order of Page's members, and
// page n must stand at index n - 1. The box names follow Boxes, listings before results, which is
// why Memo3 precedes Memo2 on page 1. Only page 3 sets `refusal`; on the others it is null and has
// to be tested before a call.
constexpr std::array<Page, 4> table = {{
    {1,
     "plus, minus, mal, geteilt",
     arithmeticFields,
     {"Memo1", "Memo3", "Memo2", "Memo4"},
     "Button1",
     "RegisterPanel1",
     arithmeticRows,
     false,
     allFlags,
     [](std::span<const Integer> in) {
         return listings::arithmeticProgram(word(in[0]), word(in[1]));
     },
     arithmeticExpected,
     [](Form &f) {
         // The indices follow arithmeticFields: 0 is A, 1 is B. `page` merely refers to the form's
         // controls and lives until the handler returns.
         ArithmeticPage page{*f.fields[0], *f.fields[1], f.highLevelResults, f.registerResults};
         return arithmeticClick(page);
     }},
    {2,
     "Vergleich von 2 Integer-Zahlen",
     comparisonFields,
     {"Memo5", "Memo7", "Memo6", "Memo8"},
     "Button2",
     "RegisterPanel2",
     comparisonRows,
     false,
     allFlags,
     [](std::span<const Integer> in) {
         return listings::comparisonProgram(word(in[0]), word(in[1]));
     },
     comparisonExpected,
     [](Form &f) {
         ComparisonPage page{*f.fields[0], *f.fields[1], f.highLevelResults, f.registerResults};
         return comparisonClick(page);
     }},
    {3,
     "eine Doppel-Schleife",
     doubleLoopFields,
     {"Memo9", "Memo11", "Memo10", "Memo12"},
     "Button3",
     "RegisterPanel3",
     doubleLoopRows,
     true,
     allFlags,
     [](std::span<const Integer> in) { return listings::doubleLoopProgram(in[0]); },
     doubleLoopExpected,
     [](Form &f) {
         // Pages 3 and 4 also hand on the busy indicator, since their loops can run long.
         DoubleLoopPage page{*f.fields[0], f.highLevelResults, f.registerResults, f.busy};
         return doubleLoopClick(page);
     },
     doubleLoopRefusal},
    {4,
     "Potenzrechnung",
     powerFields,
     {"Memo13", "Memo14", "Memo15", "Memo16"},
     "Button4",
     "RegisterPanel4",
     powerRows,
     false,
     allFlags,
     [](std::span<const Integer> in) { return listings::powerProgram(in[0], in[1]); },
     powerExpected,
     [](Form &f) {
         // Index 0 is basis and 1 is expon, as in powerFields; swapping them would compute expon
         // to the power of basis.
         PowerPage page{*f.fields[0], *f.fields[1], f.highLevelResults, f.registerResults, f.busy};
         return powerClick(page);
     }},
}};

} // namespace

// These refer to the table's own entries rather than copies, and are set before any dynamic
// initialisation, so static objects in other files can use them.
const Page &arithmetic = table[0];
const Page &comparison = table[1];
const Page &doubleLoop = table[2];
const Page &power = table[3];

// The span views the static table, so it stays valid for the whole run.
std::span<const Page> all()
{
    return table;
}

} // namespace tavelin::pages

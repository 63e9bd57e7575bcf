// The page descriptors against the listings and the handlers they describe: each register row is
// a register the listing uses, each field is read by the handler with the width it states, and
// the program, results and declarations agree with the click.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "pageclicks.h"
#include "pages/highlevel.h"

namespace tavelin::pages
{
namespace
{

using listings::Operand;
using listings::Reg;
using testing::everyPage;

// The registers an instruction reads or writes, those it names and those it uses unnamed.
std::set<Reg> registersOf(const listings::Instruction &instruction)
{
    std::set<Reg> used;
    for (const Operand *operand : {&instruction.target, &instruction.source}) {
        if (operand->kind == Operand::Kind::Register)
            used.insert(operand->reg);
        // An element of x is addressed through EBX and EDI, though the operand names neither.
        if (operand->kind == Operand::Kind::ElementOfX)
            used.insert({Reg::EBX, Reg::EDI});
    }
    // mul and div count as 16 bits wide when their source is AX, CX or DX; any other source, a
    // variable included, counts as 32 bits here.
    const bool wide = !(instruction.source.kind == Operand::Kind::Register &&
                        (instruction.source.reg == Reg::AX || instruction.source.reg == Reg::CX ||
                         instruction.source.reg == Reg::DX));
    // Both use registers they do not name: "mul cx" leaves its product in DX:AX, and "div ecx"
    // takes its dividend from EDX:EAX and leaves the quotient in EAX and the remainder in EDX.
    if (instruction.op == listings::Op::Mul || instruction.op == listings::Op::Div) {
        used.insert(wide ? Reg::EAX : Reg::AX);
        used.insert(wide ? Reg::EDX : Reg::DX);
    }
    if (instruction.op == listings::Op::Loop)
        used.insert(Reg::ECX);
    return used;
}

// The words of a listing: names of registers, variables, labels.
std::set<std::string> wordsOf(listings::Listing listing)
{
    std::set<std::string> words;
    for (const listings::Line &line : listing) {
        std::string word;
        // The added blank ends a word that reaches the end of the line, which would otherwise be
        // lost: "mov x1, ax" gives mov, x1 and ax.
        for (const char c : std::string(line.text) + ' ') {
            // The cast is needed where char is signed: the bytes of an umlaut would be negative
            // there, and isalnum is undefined for such values.
            if (std::isalnum(static_cast<unsigned char>(c))) {
                word += c;
            } else if (!word.empty()) {
                words.insert(word);
                word.clear();
            }
        }
    }
    return words;
}

// Checks one direction: a row for a register the listing does not use fails, while a used register
// without a row passes.
TEST(PageDescriptors, EveryRegisterRowIsARegisterTheListingUses)
{
    for (const Page &page : all()) {
        std::set<Reg> used;
        bool storesIntoX = false;
        for (const listings::Line &line : page.registerLevel()) {
            if (line.kind != listings::LineKind::Instruction)
                continue;
            used.merge(registersOf(line.instruction));
            // Only a target counts: a listing that merely reads elements of x must have elementRow
            // false.
            storesIntoX |= line.instruction.target.kind == Operand::Kind::ElementOfX;
        }
        ASSERT_FALSE(page.registers.empty()) << page.title;
        for (const RegisterRow &row : page.registers)
            EXPECT_TRUE(used.contains(row.reg)) << page.title << ": " << row.key;
        EXPECT_EQ(page.elementRow, storesIntoX) << page.title;
        EXPECT_EQ(page.flags.size(), machine::flagCount) << page.title;
    }
}

TEST(PageDescriptors, NumbersAndTitlesFollowTheTabs)
{
    ASSERT_EQ(all().size(), std::size_t(listings::pageCount));
    for (std::size_t i = 0; i < all().size(); ++i) {
        EXPECT_EQ(all()[i].number, int(i) + 1);
        // Compares addresses, so everyPage must point to the very descriptors in all(), in the
        // same order.
        EXPECT_EQ(everyPage[i].page, &all()[i]);
    }
    EXPECT_EQ(arithmetic.title, "plus, minus, mal, geteilt");
    EXPECT_EQ(power.start, "Button4");
}

// Texts that every page reads differently as a Word and as an Integer.
TEST(PageDescriptors, EveryFieldIsReadByTheHandlerAtItsWidth)
{
    for (const testing::PageClick &page : everyPage) {
        // 70000 does not fit a Word, which reads it as 70000 - 65536 = 4464, while an Integer
        // keeps 70000.
        const ClickResult click = page.click("70000", "3");
        std::vector<std::string> read, described;
        for (const FieldRead &field : click.fields)
            read.push_back(field.variable);
        for (const Field &field : page.page->fields)
            described.push_back(std::string(field.variable));
        EXPECT_EQ(read, described) << page.page->title;

        const std::set<std::string> words = wordsOf(page.page->registerLevel());
        for (const Field &field : page.page->fields) {
            EXPECT_TRUE(words.contains(std::string(field.variable)))
                << page.page->title << ": " << field.variable;
            // Only the first field got the 70000; the 3 in a second one reads the same at both
            // widths.
            if (field.variable == page.page->fields.front().variable) {
                EXPECT_EQ(click.field(field.variable)->value,
                          field.width == Width::word ? 4464 : 70000)
                    << page.page->title;
            }
            if (!field.shownOn.empty()) {
                EXPECT_TRUE(click.line(Column::registerLevel, field.shownOn))
                    << page.page->title << ": " << field.shownOn;
            }
        }
    }
}

TEST(PageDescriptors, ProgramForTheClicksNumbersIsTheClicksOwn)
{
    for (const testing::PageClick &page : everyPage) {
        // The pairs cover a plain click, a zero divisor on page 1 and a text that fails to read
        // and is computed as 0.
        for (const auto &[first, second] : {std::pair{"300", "300"}, {"-3", "0"}, {"abc", "7"}}) {
            const ClickResult click = page.click(first, second);
            // The program is built again from the numbers the click read, so the descriptor's way
            // from inputs to program has to meet the handler's own.
            const machine::Program program = page.page->program(page.page->inputs(click));
            ASSERT_TRUE(click.program);
            EXPECT_EQ(program.steps(), click.program->steps()) << page.page->title;
            EXPECT_EQ(program.end(), click.program->end()) << page.page->title;
        }
    }
}

// The results a learner's own version is compared on: their high-level values, and each held in
// a variable the page declares, at that variable's width.
TEST(PageDescriptors, ExpectedResultsAreDeclaredAndJudgedAtTheirWidth)
{
    // Inputs stand in the order of the fields. With 5 and 8, x2 is 5 - 8 = -3, x4 is 5 div 8 = 0
    // and x5 is the remainder 5. 50001 is one past the last index of x, so no results are
    // expected, and 2 to the power of 31 wraps to the smallest Integer.
    struct Case {
        const Page *page;
        std::vector<Integer> inputs;
        std::vector<std::string> names;
        std::vector<Integer> highLevel;
    } cases[] = {
        {&arithmetic, {5, 8}, {"x1", "x2", "x3", "x4", "x5"}, {13, -3, 40, 0, 5}},
        {&arithmetic, {300, 0}, {"x1", "x2", "x3"}, {300, 300, 0}}, // stops at x4 := A div B
        {&comparison, {40000, 5}, {"x1"}, {1}},
        {&doubleLoop, {3}, {"x[1]", "x[2]", "x[3]"}, {1, 2, 3}},
        {&doubleLoop, {50001}, {}, {}},
        {&power, {2, 31}, {"erg"}, {-2147483647 - 1}},
    };
    for (const Case &c : cases) {
        const std::vector<Expected> expected = c.page->expected(c.inputs);
        std::vector<std::string> names;
        std::vector<Integer> values;
        for (const Expected &e : expected) {
            names.push_back(e.name);
            values.push_back(e.highLevel);
            const listings::Declarations &declarations = c.page->declarations();
            // The array is not among the declared variables this test searches: hasX stands for
            // it, so this branch must leave before the search.
            if (e.variable == "x") { // the array: an element of Words
                EXPECT_TRUE(declarations.hasX) << e.name;
                EXPECT_EQ(e.width, Width::word) << e.name;
                EXPECT_LT(e.element, listings::elementsOfX) << e.name;
                continue;
            }
            const auto declared =
                std::find_if(declarations.variables.begin(), declarations.variables.end(),
                             [&e](const listings::Variable &v) { return v.name == e.variable; });
            ASSERT_NE(declared, declarations.variables.end()) << e.name;
            EXPECT_EQ(declared->width, e.width == Width::word ? 16 : 32) << e.name;
            EXPECT_EQ(e.element, 0u) << e.name;
        }
        EXPECT_EQ(names, c.names) << c.page->title;
        EXPECT_EQ(values, c.highLevel) << c.page->title;
    }

    const std::vector<Expected> page1 = arithmetic.expected(std::vector<Integer>{5, 8});
    EXPECT_EQ(verdict(page1[0], 13), "gleich");
    // 65533 is what a Word holds after 5 - 8, as 65536 - 3. The next line tries the 32-bit pattern
    // of -3, which has to be refused as well.
    EXPECT_EQ(verdict(page1[1], 65533), "anders"); // x2 is a Word: -3 cannot be in it
    EXPECT_EQ(verdict(page1[1], 0xFFFFFFFD), "anders");
    const std::vector<Expected> page4 = power.expected(std::vector<Integer>{2, 31});
    // The bits 0x80000000 are -2147483648 as an Integer, so this unsigned number has to count as
    // equal to the high-level result.
    EXPECT_EQ(verdict(page4[0], 0x80000000), "gleich");
    EXPECT_EQ(verdict(page4[0], 0), "anders");
}

TEST(PageDescriptors, FieldsAreDeclaredVariables)
{
    for (const Page &page : all()) {
        const auto &variables = page.declarations().variables;
        for (const Field &field : page.fields) {
            // Name and width have to match in the same variable; the declarations state the width
            // in bits, 16 or 32.
            const bool declared =
                std::any_of(variables.begin(), variables.end(), [&](const listings::Variable &v) {
                    return v.name == field.variable &&
                           v.width == (field.width == Width::word ? 16 : 32);
                });
            EXPECT_TRUE(declared) << page.title << ": " << field.variable;
        }
    }
    EXPECT_TRUE(doubleLoop.declarations().hasX);
    EXPECT_EQ(tavelin::highLevel::lastIndexOfX, 50000); // x is array [0..50000] of Word
}

} // namespace
} // namespace tavelin::pages

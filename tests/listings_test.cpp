// The listing tables: each decoded instruction, written out again, reads as its shown line, and
// every label a jump names is defined in the same listing.
#include <gtest/gtest.h>

#include "pages/listings.h"

namespace tavelin::listings
{
namespace
{

// Strips spaces, not tabs, from both ends. A text of nothing but spaces comes back empty, which
// the Blank case below compares with "".
std::string trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    // Without this return, substr would get npos as its start and throw std::out_of_range.
    if (first == std::string_view::npos)
        return {};
    // For "   mov ax, 1" the first other character is at 3 and the last at 11, so 11 - 3 + 1 = 9
    // characters are kept.
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string written(const Operand &operand)
{
    // Both tables are indexed by the enum's numeric value, so they have to keep the order of Reg
    // and Var.
    static const char *const registers[] = {"ax", "cx", "dx", "eax", "ebx", "ecx", "edx", "edi"};
    static const char *const variables[] = {"A",  "B",  "x1",    "x2",    "x3",
                                            "x4", "x5", "basis", "expon", "erg"};
    switch (operand.kind) {
    case Operand::Kind::Register:
        return registers[static_cast<int>(operand.reg)];
    case Operand::Kind::Variable:
        return variables[static_cast<int>(operand.var)];
    case Operand::Kind::Immediate:
        return std::to_string(operand.immediate);
    case Operand::Kind::Label:
        return std::string(operand.label);
    case Operand::Kind::OffsetOfX:
        return "offset x";
    case Operand::Kind::ElementOfX:
        return "[ebx + edi]";
    case Operand::Kind::None:
        // The overload for instructions skips operands of kind None, so a "?" in its text means an
        // operand kind that has no case here.
        break;
    }
    return "?";
}

// The instruction as an assembler listing writes it.
std::string written(const Instruction &instruction)
{
    // Indexed by the value of Op, so the order here has to be the order of the enumerators.
    static const char *const mnemonics[] = {"mov", "add", "sub", "mul", "div", "cmp",
                                            "inc", "jg",  "jmp", "jne", "loop"};
    std::string text = mnemonics[static_cast<int>(instruction.op)];
    const Operand *operands[] = {&instruction.target, &instruction.source};
    // The first operand written is set off by a space and a following one by a comma: "mov"
    // becomes "mov ax" and then "mov ax, 1". An instruction without operands keeps the bare
    // mnemonic.
    const char *separator = " ";
    for (const Operand *operand : operands) {
        if (operand->kind == Operand::Kind::None)
            continue;
        text += separator + written(*operand);
        separator = ", ";
    }
    return text;
}

TEST(ListingTables, EveryLineReadsAsItsDecodedMeaning)
{
    for (int number = 1; number <= pageCount; ++number) {
        const Page &page = listings::page(number);
        for (const Line &line : page.registerLevel) {
            const std::string shown = trimmed(line.text);
            switch (line.kind) {
            case LineKind::Instruction:
                EXPECT_EQ(written(line.instruction), shown) << "page " << number;
                EXPECT_LT(line.highLevelLine, static_cast<int>(page.highLevel.size()));
                if (line.instruction.target.kind == Operand::Kind::Label) {
                    // For an undefined label lineAfterLabel returns the listing's size, so a
                    // smaller index proves that the label exists and that a line follows it.
                    EXPECT_LT(lineAfterLabel(page.registerLevel, line.instruction.target.label),
                              page.registerLevel.size())
                        << shown;
                }
                break;
            case LineKind::Label:
                EXPECT_EQ(std::string(line.label) + ":", shown);
                break;
            case LineKind::Asm:
                EXPECT_EQ(shown, "asm");
                break;
            case LineKind::End:
                EXPECT_TRUE(shown == "end" || shown == "end;") << shown;
                break;
            case LineKind::Blank:
                EXPECT_EQ(shown, "");
                break;
            case LineKind::Statement:
                // ADD_FAILURE records the failure and goes on, so the remaining lines are still
                // checked.
                ADD_FAILURE() << "a statement among the instructions: " << shown;
            }
        }
        for (const Line &line : page.highLevel) {
            EXPECT_TRUE(line.kind == LineKind::Statement || line.kind == LineKind::Blank)
                << line.text;
        }
    }
}

TEST(ListingTables, JumpsGoOnAfterTheirLabel)
{
    const Listing comparison = page(2).registerLevel;
    // The text is compared untrimmed, so the three leading spaces belong to the expected value.
    EXPECT_EQ(comparison[lineAfterLabel(comparison, "@1")].text, "   mov ax, 1");
    EXPECT_EQ(lineAfterLabel(comparison, "@2"), comparison.size() - 1); // at "end;"
    // No line defines @9, and the size is the answer for that. The loop in the test above relies
    // on this result.
    EXPECT_EQ(lineAfterLabel(comparison, "@9"), comparison.size());
    const Listing power = page(4).registerLevel;
    EXPECT_EQ(power[lineAfterLabel(power, "@a1")].text, "   mul basis");
}

} // namespace
} // namespace tavelin::listings

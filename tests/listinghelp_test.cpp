// Help for the listing lines: every shown line has some, and the lines a learner trips over say
// the facts that matter.
#include <gtest/gtest.h>

#include "listings.h"
#include "teaching/listinghelp.h"
#include "teachingstyle.h"

namespace demos::teaching
{
namespace
{

TEST(ListingHelp, ExplainsEveryLineOfTheEightListingsInStyle)
{
    for (int number = 1; number <= listings::pageCount; ++number) {
        const listings::Page &page = listings::page(number);
        for (const listings::Listing listing : {page.highLevel, page.registerLevel}) {
            for (std::size_t i = 0; i < listing.size(); ++i) {
                const listings::Line &line = listing[i];
                const std::string help = listingHelp(line);
                if (line.kind == listings::LineKind::Blank) {
                    EXPECT_EQ(help, "");
                    continue;
                }
                EXPECT_FALSE(help.empty()) << '"' << line.text << '"';
                EXPECT_EQ(teachingstyle::styleFault(help), "") << help;
                EXPECT_EQ(help.back(), '.') << help;
                EXPECT_EQ(listingHelp(listing, i, line.text), help); // as the box shows the line
            }
        }
    }
}

// A listing box is editable: its line i has the help of the table's line i only while it reads
// as that line.
TEST(ListingHelp, OnlyForALineAsTheTableHasIt)
{
    const listings::Listing listing = listings::page(1).registerLevel;
    EXPECT_NE(listingHelp(listing, 9, "    mul cx"), "");
    EXPECT_EQ(listingHelp(listing, 9, "    mul cx  "), "");  // changed by the user
    EXPECT_EQ(listingHelp(listing, 8, "    mul cx"), "");    // a line moved up by one
    EXPECT_EQ(listingHelp(listing, listing.size(), ""), ""); // a line the user added
}

// The help of the table line that reads `text`, on whichever page.
std::string helpForText(std::string_view text)
{
    for (int number = 1; number <= listings::pageCount; ++number) {
        const listings::Page &page = listings::page(number);
        for (const listings::Listing listing : {page.highLevel, page.registerLevel}) {
            for (const listings::Line &line : listing) {
                if (line.text == text)
                    return listingHelp(line);
            }
        }
    }
    return "(no such line)";
}

struct HelpCase {
    const char *name;
    const char *line;
    std::vector<std::string> facts;
    std::vector<std::string> wrong; // must not appear
};

class ListingHelpFacts : public ::testing::TestWithParam<HelpCase>
{
};

TEST_P(ListingHelpFacts, StateWhatTheProcessorDoes)
{
    const auto &c = GetParam();
    const std::string help = helpForText(c.line);
    for (const std::string &fact : c.facts)
        EXPECT_NE(help.find(fact), std::string::npos) << help << "\n  lacks: " << fact;
    for (const std::string &wrong : c.wrong)
        EXPECT_EQ(help.find(wrong), std::string::npos) << help << "\n  says: " << wrong;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ListingHelpFacts,
    ::testing::Values(
        HelpCase{"AddCarriesIntoCF", "    add ax, cx", {"unteren 16 Bit", "CF = 1"}, {"verloren"}},
        HelpCase{"SubBorrows", "    sub ax, cx", {"0 − 65535", "AX 1", "CF = 1"}, {"große Zahl"}},
        HelpCase{"MulAlwaysWritesDX", "    mul cx", {"DX immer", "mit 0", "CF = OF = 1"}, {}},
        HelpCase{"OnlyAXIsStored", "    mov x3, ax", {"Nur AX", "DX wird nicht"}, {}},
        HelpCase{"DivideNeverFaults",
                 "    div cx",
                 {"DX · 65536 + AX", "mov dx, 0", "A div B", "DX ist kleiner als CX", "16 Bit"},
                 {}},
        HelpCase{"ConstantMove", "   mov ax, 2", {"Zahl 2", "AX"}, {"Kopie", "bleibt"}},
        HelpCase{"VariableMove", "    mov ax, A", {"mov ax, A: Kopiert A nach AX"}, {}},
        HelpCase{
            "QuotesTheLineWithoutItsLayout", "  x4 := A  div  B;", {"x4 := A div B: Pascal"}, {}},
        HelpCase{"PascalComparesUnsigned", "   if A > B then x1:=1 ", {"ohne Vorzeichen"}, {}},
        HelpCase{"CmpSetsTheFlags", "   cmp ax, B", {"ZF, SF, OF und CF"}, {}},
        HelpCase{"JgReadsTheFlagsSigned",
                 "   jg @1",
                 {"ZF = 0 und SF = OF", "Zweierkomplement", "32768"},
                 {"JG"}},
        HelpCase{"LabelIsASentence", "   @1:", {"@1: Das ist eine Sprungmarke.", "nach @1"}, {}},
        HelpCase{"AsmBlockRunsUnchanged", "asm", {"unverändert", "beide Spalten", "Prozessor"}, {}},
        HelpCase{"ShownLoopStartsAtZero",
                 "   mov [ebx + edi], cx",
                 {"EBX / 2", "0 bis A − 1", "1 bis A"},
                 {}},
        HelpCase{"ShownLoopIsNotTheTimedOne", "   jne @1", {"eine Schleife", "A − 1"}, {}},
        HelpCase{"IncKeepsCF", "   inc ecx", {"ECX := ECX + 1", "CF"}, {}},
        HelpCase{"InnerCounterStartsAtZero", "   mov ecx, 0", {"Zahl 0", "bei 0", "bei 1"}, {}},
        HelpCase{"LowBitsAgreeSignedOrNot",
                 "   mul basis",
                 {"unteren 32 Bit", "mit und ohne Vorzeichen gleich", "expon ≥ 1"},
                 {}},
        HelpCase{"LoopTestsAfterDecrementing", "   loop @a1", {"ECX = 0", "2^32"}, {}},
        HelpCase{"PascalPowerKeepsLow32Bits",
                 "      ergeb:= ergeb * basis",
                 {"unteren 32 Bit", "als Integer"},
                 {"verloren"}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace demos::teaching

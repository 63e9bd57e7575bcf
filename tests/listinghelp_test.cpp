// Help for the listing lines: every shown line has some, in the house style, and the lines a
// learner trips over state the facts that matter, in the words the other explanations use too.
#include <gtest/gtest.h>

#include "machine/instructionset.h"
#include "pages/listings.h"
#include "teaching/facts.h"
#include "teaching/listinghelp.h"
#include "teachingstyle.h"

namespace tavelin::teaching
{
namespace
{

// The help without the line it quotes first ("mul cx: "), which keeps the listing's own text.
std::string withoutQuotedLine(const std::string &help)
{
    // Cuts at the first colon followed by a space, so "mul cx: Multipliziert" becomes
    // "Multipliziert". The ":=" in "x4 := A div B: Pascal" is passed over, as no space follows
    // that colon. Help without such a colon is returned whole.
    const auto colon = help.find(": ");
    return colon == std::string::npos ? help : help.substr(colon + 2);
}

TEST(ListingHelp, ExplainsEveryLineOfTheEightListingsInStyle)
{
    // Page numbers run from 1 to pageCount inclusive, and both columns of each page are walked, so
    // a line added to any listing is checked here without touching the test.
    for (int number = 1; number <= listings::pageCount; ++number) {
        const listings::Page &page = listings::page(number);
        for (const listings::Listing listing : {page.highLevel, page.registerLevel}) {
            for (std::size_t i = 0; i < listing.size(); ++i) {
                const listings::Line &line = listing[i];
                const std::string help = listingHelp(line);
                // Blank lines must have empty help, and the style checks below do not apply to
                // them.
                if (line.kind == listings::LineKind::Blank) {
                    EXPECT_EQ(help, "");
                    continue;
                }
                EXPECT_FALSE(help.empty()) << '"' << line.text << '"';
                // houseStyleFault answers with an empty string when it finds nothing, so a failure
                // prints the fault itself next to the help.
                EXPECT_EQ(teachingstyle::houseStyleFault(withoutQuotedLine(help)), "") << help;
                EXPECT_EQ(help.back(), '.') << help;
                // The overload that takes a listing, an index and the box's text must agree with
                // the one for a table line as long as the text is unchanged.
                EXPECT_EQ(listingHelp(listing, i, line.text), help); // as the box shows the line
            }
        }
    }
}

// A listing box is editable: its line i has the help of the table's line i only while it reads
// as that line.
TEST(ListingHelp, ThePagesWordsOnlyForALineAsTheTableHasIt)
{
    const listings::Listing listing = listings::page(1).registerLevel;
    // Index 9 counts from 0, so this is the tenth line of the listing. The page's own words show
    // in "DX:AX := AX · CX", where a learner's line gets the general "Multipliziert ohne
    // Vorzeichen".
    const std::string page = listingHelp(listing, 9, "    mul cx");
    EXPECT_TRUE(page.starts_with("mul cx: DX:AX := AX · CX")) << page;
    // changed by the user, or moved up by one: a learner's line, helped from its words
    for (const auto &[index, text] : {std::pair{9, "    mul cx  "}, std::pair{8, "    mul cx"}}) {
        // Two added spaces are enough to leave the table's wording, as is the right text at the
        // wrong index. The quoted line at the start of the help is trimmed either way.
        const std::string help = listingHelp(listing, index, text);
        EXPECT_TRUE(help.starts_with("mul cx: Multipliziert ohne Vorzeichen")) << help;
    }
    // The index equals the listing's size, one past its last line. A box can have more lines than
    // the table, so such an index must be accepted.
    EXPECT_EQ(listingHelp(listing, listing.size(), ""), ""); // a blank line the user added
}

// The help of the table line that reads `text`, on whichever page.
std::string helpForText(std::string_view text)
{
    // The first match wins, going from page 1 upwards and the high-level column before the
    // register one. A text that stands on several pages is thus tested with its earliest help
    // only.
    for (int number = 1; number <= listings::pageCount; ++number) {
        const listings::Page &page = listings::page(number);
        for (const listings::Listing listing : {page.highLevel, page.registerLevel}) {
            for (const listings::Line &line : listing) {
                // The comparison is exact, including the indentation, so the cases below must copy
                // their lines with every space, as in "  x4 := A  div  B;".
                if (line.text == text)
                    return listingHelp(line);
            }
        }
    }
    // Contains none of the facts looked for, so a mistyped line fails its case and this text shows
    // up in the message.
    return "(no such line)";
}

// The name becomes the suffix of the test's name, so it must be unique and made of letters, digits
// or underscores. The line is a table line letter for letter, and the facts are pieces its help
// must contain.
struct HelpCase {
    const char *name;
    const char *line;
    std::vector<std::string> facts;
};

class ListingHelpFacts : public ::testing::TestWithParam<HelpCase>
{
};

// Each fact is searched from the start of the help, so their order in a case is free. EXPECT lets
// the loop go on, and one run reports all missing facts.
TEST_P(ListingHelpFacts, StateWhatTheProcessorDoes)
{
    const auto &c = GetParam();
    const std::string help = helpForText(c.line);
    for (const std::string &fact : c.facts)
        EXPECT_NE(help.find(fact), std::string::npos) << help << "\n  lacks: " << fact;
}

// Some numbers can be recomputed. 5 − 8 is −3, which in 16 bits is 65536 − 3 = 65533 or $FFFD. The
// pattern 40000 read with a sign is 40000 − 65536 = −25536. A loop counter of 0 is decremented
// before it is tested, so it runs 2^32 = 4294967296 times, and −1 read without a sign gives
// 4294967295. A 16-bit quotient fits when DX is less than CX, which holds for every CX other than
// 0 once DX is 0. The lambda at the end names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Lines, ListingHelpFacts,
    ::testing::Values(
        HelpCase{
            "AddSetsCFOnlyWithACarryAndTheOtherFlagsToo",
            "    add ax, cx",
            {"unteren 16 Bit", "CF = 1 bei einem Übertrag", "sonst 0", "ZF = 1", "SF", "OF = 1"}},
        HelpCase{"SubLeavesThePatternAndBorrows",
                 "    sub ax, cx",
                 {"5 − 8", "$FFFD (65533)", "CF = 1 bei einem Borgen", "ZF", "SF", "OF"}},
        HelpCase{"X2IsAWordBesideThePascalInteger", "    mov x2, ax", {"Word", "65533", "−3"}},
        HelpCase{"MulAlwaysWritesDXAndLeavesZFAndSFUndefined",
                 "    mul cx",
                 {"DX immer", "unter 65536 mit 0", "CF = OF = 1", "sonst CF = OF = 0", "ZF und SF",
                  "unbestimmt", "„?“"}},
        HelpCase{"OnlyAXIsStored", "    mov x3, ax", {"Nur AX", "DX wird nicht"}},
        HelpCase{"DivideFaultsAtCXZeroAndOnlyThere",
                 "    div cx",
                 {"DX · 65536 + AX", "mov dx, 0", "CX = 0", "Divisionsfehler",
                  "wenn DX kleiner als CX ist", "Mit B ≠ 0 passt er hier immer",
                  "„Division durch Null“", "alle vier Flags unbestimmt"}},
        HelpCase{"QuotientStopsTheClickAtZero",
                 "  x4 := A  div  B;",
                 {"x4 := A div B: Pascal", "„Division durch Null“",
                  "Werte des letzten Klicks, der bis zum Ende lief"}},
        HelpCase{"ConstantMove", "   mov ax, 2", {"Zahl 2", "AX"}},
        HelpCase{"VariableMove", "    mov ax, A", {"mov ax, A: Kopiert A nach AX"}},
        HelpCase{"PageTitleMeetsTheWords",
                 "   if A > B then x1:=1 ",
                 {"„Integer-Zahlen“", "Words", "0 bis 65535", "ohne Vorzeichen"}},
        HelpCase{
            "CmpSetsAllFourFlags", "   cmp ax, B", {"nur für die Flags", "CF", "ZF", "SF", "OF"}},
        HelpCase{"JgTakesTheSignedGreaterCombination",
                 "   jg @1",
                 {"ZF = 0 und SF = OF", "mit Vorzeichen", "für beide Lesarten zugleich",
                  "32768 ($8000)", "−25536"}},
        HelpCase{"LabelIsASentence", "   @1:", {"@1: Das ist eine Sprungmarke.", "nach @1"}},
        // Who runs the columns differs in the browser (browsertexts_test.cpp).
        HelpCase{"AsmBlockIsTranslatedOneToOne", "asm", {"eins zu eins", "Prozessor"}},
        HelpCase{"ShownLoopStartsAtZero",
                 "   mov [ebx + edi], cx",
                 {"Speicherbefehl", "x[EBX / 2]", "0 bis A − 1", "1 bis A"}},
        HelpCase{"ShownLoopIsNotTheTimedOne",
                 "   jne @1",
                 {"ZF = 0", "(A − 1) Durchläufen", "(A − 1) Speicherbefehlen", "ab 1", "32 Bit",
                  "A ≤ 1"}},
        HelpCase{"IncKeepsCF", "   inc ecx", {"ECX := ECX + 1", "Übertragsflag CF"}},
        HelpCase{"InnerCounterStartsAtZero", "   mov ecx, 0", {"Zahl 0", "ab 0", "ab 1"}},
        HelpCase{
            "LowBitsAgreeSignedOrNot",
            "   mul basis",
            {"unteren 32 Bit", "mit und ohne Vorzeichen gleich", "expon ≥ 1", "EDX", "unbestimmt"}},
        HelpCase{"LoopTestsAfterDecrementingAndCountsUnsigned",
                 "   loop @a1",
                 {"mit 0", "2^32-mal (4294967296-mal)", "ohne Vorzeichen", "4294967295-mal",
                  "Flags ändert loop nicht"}},
        HelpCase{
            "PascalLoopSkipsBelowOne", "for i:= 1 to expon do", {"expon < 1", "Anfangswert 1"}},
        HelpCase{"PascalPowerKeepsLow32Bits",
                 "      ergeb:= ergeb * basis",
                 {"unteren 32 Bit", "als Integer"}}),
    [](const auto &info) { return std::string(info.param.name); });

// The facts said in several places come word for word from one source.
TEST(ListingHelp, SaysTheSharedFactsInTheirOneWording)
{
    using listings::Op;
    // Pairs a table line with the sentence its help must quote. A line appears once per fact, so
    // repeated keys are intended. The expected text comes from the same functions in facts, so
    // rewording a fact there needs no change here, while a copy written out by hand in the help
    // would fail. The 16 and 32 are operand widths: "mul cx" works on a word, "mul basis" on 32
    // bits.
    const std::pair<const char *, std::string> uses[] = {
        {"   jg @1", facts::jgRule("@1")},
        {"   jg @1", facts::jgMeaning()},
        {"   loop @a1", facts::loopRule("@a1")},
        {"   loop @a1", facts::loopFromZero()},
        {"   jne @1", facts::timedLoop()},
        {"   jne @1", facts::timedLoopWritesNothing()},
        {"    div cx", facts::divRule()},
        {"    div cx", facts::divFault()},
        {"    div cx", facts::divFlags()},
        {"  x4 := A  div  B;", facts::clickStopsAtZeroDivisor()},
        {"    mul cx", facts::mulFlags(16)},
        {"   mul basis", facts::mulFlags(32)},
        {"    add ax, cx", facts::resultFlags(Op::Add, 16)},
        {"   cmp ecx, A", facts::resultFlags(Op::Cmp, 32)},
        {"for i:= 1 to expon do", facts::pascalPowerSkips()},
    };
    // Searches for the whole sentence, punctuation included, not just for its key words as the
    // cases above do.
    for (const auto &[line, fact] : uses)
        EXPECT_NE(helpForText(line).find(fact), std::string::npos) << line << "\n  lacks: " << fact;
}

// A learner's line is helped from the tables whatever it names: its instruction under any of
// its names, with its flags, and each register it names, by its place in its 32-bit register.
TEST(LearnerLineHelp, ExplainsTheInstructionItsFlagsAndEachRegister)
{
    struct Case {
        const char *line;
        std::vector<std::string> parts; // each in the help, in this order
    };
    // The parts follow the help's order: the quoted instruction, its flags, then a line for each
    // register. The leading newline in a part checks that the register starts a new line. The
    // quote leaves out a label, a comment and outer spaces but keeps the learner's capitals: "
    // MUL bl ; Faktor" is quoted as "MUL bl". Registers are placed by bits, so AH is bits 8 to 15
    // of EAX and BL bits 0 to 7 of EBX.
    const Case cases[] = {
        {"xor edx, edx",
         {"xor edx, edx: Verknüpft den ersten Operanden bitweise",
          "Setzt ZF und SF nach dem Ergebnis; CF und OF werden 0.",
          "\nEDX ist ein 32-Bit-Register."}},
        {"@1: jnz @1", {"jnz @1: Springt, wenn ZF = 0 ist.", "Die Flags bleiben, wie sie sind."}},
        {"  MUL bl ; Faktor",
         {"MUL bl: Multipliziert ohne Vorzeichen",
          "Setzt CF und OF nach dem Ergebnis; ZF und SF lässt mul unbestimmt.",
          "\nBL ist das untere Byte von BX, also Bit 0 bis 7 von EBX."}},
        {"mov ah, dh",
         {"\nAH ist das obere Byte von AX, also Bit 8 bis 15 von EAX.",
          "\nDH ist das obere Byte von DX, also Bit 8 bis 15 von EDX."}},
        {"inc si",
         {"Setzt ZF, SF und OF nach dem Ergebnis; CF lässt inc, wie es ist.",
          "\nSI ist die untere Hälfte von ESI, Bit 0 bis 15."}},
        {"shl eax, cl",
         {"Setzt ZF und SF nach dem Ergebnis; CF und OF nur, wie oben beschrieben.", "\nEAX ist",
          "\nCL ist das untere Byte von CX", "Die Befehle shl, shr und sar schieben um CL"}},
        {"div ecx", {"CF, ZF, SF und OF lässt div unbestimmt."}},
    };
    for (const Case &c : cases) {
        const std::string help = learnerLineHelp(c.line);
        std::size_t from = 0;
        for (const std::string &part : c.parts) {
            // The search starts behind the previous hit, which is what enforces the order.
            const std::size_t at = help.find(part, from);
            EXPECT_NE(at, std::string::npos)
                << c.line << "\n  lacks: " << part << "\n  in: " << help;
            // After a miss the position stays where it was, so the remaining parts are still
            // looked for and reported one by one.
            from = at == std::string::npos ? from : at + part.size();
        }
    }
    // Without an instruction it knows, the help is empty. That covers a bare comment, an empty
    // line, a label alone and the unknown word "abc". The last line gets none either, although mov
    // is known: "x:" is not accepted in front of it as "@1:" is above.
    for (const char *nothing : {"; nur ein Kommentar", "", "@1:", "abc eax, 1", "x: mov eax, 1"})
        EXPECT_EQ(learnerLineHelp(nothing), "") << nothing;
}

// Every register has its help, which names it and the 32-bit register it lies in.
TEST(LearnerLineHelp, EveryRegisterHasItsHelp)
{
    // Walks the register table itself, so a register added there without help fails here.
    for (const isa::Register &row : isa::registers) {
        const std::string help = registerHelp(row.reg);
        std::string name(row.name), whole(listings::name(isa::wholeRegister(row.reg)));
        // The help writes registers in capitals, so both names are converted in place through the
        // pointers before they are compared.
        for (std::string *s : {&name, &whole})
            for (char &c : *s)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_TRUE(help.starts_with(name + " ist ")) << help;
        // For a part such as BL this asks for EBX somewhere in the help. For a register that is
        // its own 32-bit register, the name at the start already meets it.
        EXPECT_NE(help.find(whole), std::string::npos) << help;
    }
}

} // namespace
} // namespace tavelin::teaching

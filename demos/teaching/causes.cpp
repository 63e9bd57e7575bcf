// The causes of a click's differences. Every number in them is computed from the click's own
// values; every sentence says what the processor does, with which flag and which bit pattern.
#include "teaching/causes.h"

#include <algorithm>
#include <array>

#include "highlevel.h"
#include "machine.h"
#include "power.h"
#include "registers.h"
#include "teaching/numbertext.h"

namespace demos::teaching
{
namespace
{

std::string hex16(Word value)
{
    return hexadecimal(value, 16);
}

std::int64_t signed16(Word value)
{
    return static_cast<std::int16_t>(value);
}

std::string truth(bool value)
{
    return value ? "wahr" : "falsch";
}

// The machine right after the first `op` of a program's listing has run: the registers and
// flags the causes quote come from the same model the stepping shows.
machine::State after(const machine::Program &program, listings::Op op)
{
    const listings::Listing listing = program.listing();
    for (std::uint64_t step = 0; step < program.steps(); ++step) {
        const listings::Line &line = listing[program.at(step).line];
        if (line.kind == listings::LineKind::Instruction && line.instruction.op == op)
            return program.at(step + 1);
    }
    return program.end();
}

std::string flag(const machine::State &state, machine::Flag which)
{
    const machine::FlagValue value = state.flag(which);
    return value ? number(*value) : "?";
}

Word dxOf(const machine::State &state)
{
    return static_cast<Word>(state.get(listings::Reg::DX).value_or(0));
}

// One click of page 1: its numbers, what the register column stored, and the machine after the
// instructions the causes speak of.
struct ArithmeticClick {
    Word A, B;
    ArithmeticRegisters r;
    machine::State afterAdd, afterSub, afterMul;
};

std::string sumCause(const ArithmeticClick &c)
{
    return number(c.A) + " + " + number(c.B) + " = " + number(highLevel::sum(c.A, c.B)) +
           " braucht 17 Bit. add ax, cx behält in AX nur die unteren 16 Bit, also " +
           number(c.r.x1) + ". Der Übertrag aus dem obersten Bit geht ins Carry-Flag: CF = " +
           flag(c.afterAdd, machine::Flag::CF) + ".";
}

std::string differenceCause(const ArithmeticClick &c)
{
    const Integer difference = highLevel::difference(c.A, c.B);
    std::string cause = number(c.A) + " − " + number(c.B) + " = " + number(difference) +
                        " ist negativ. sub ax, cx borgt dafür über das oberste Bit hinaus, und "
                        "CF = " +
                        flag(c.afterSub, machine::Flag::CF) +
                        " zeigt das Borgen an. In AX bleibt das Bitmuster " + hex16(c.r.x2) +
                        ". Ob es ein Vorzeichen hat, entscheidet, wer es liest. x2 ist ein Word "
                        "und liest es ohne Vorzeichen als " +
                        number(c.r.x2) + ".";
    if (difference >= -32768)
        return cause + " Mit Vorzeichen gelesen, im Zweierkomplement, ist dasselbe Muster " +
               number(signed16(c.r.x2)) + ".";
    return cause + " Auch mit Vorzeichen passt " + number(difference) +
           " nicht in 16 Bit: Die kleinste Zahl im Zweierkomplement ist " + number(-32768) + ".";
}

std::string productCause(const ArithmeticClick &c)
{
    const Word dx = dxOf(c.afterMul);
    const std::uint32_t product = std::uint32_t{dx} << 16 | c.r.x3;
    const std::string cf = flag(c.afterMul, machine::Flag::CF);
    const std::string of = flag(c.afterMul, machine::Flag::OF);
    std::string cause = number(c.A) + " · " + number(c.B) + " = " + number(product) +
                        " braucht mehr als 16 Bit. mul cx legt das Produkt in DX:AX: AX erhält "
                        "die unteren 16 Bit (" +
                        number(c.r.x3) + "), DX die oberen (" + number(dx) + "), und " +
                        (cf == of ? "CF = OF = " + cf : "CF = " + cf + ", OF = " + of) +
                        " zeigt, dass DX nicht 0 ist. mov x3, ax speichert nur AX.";
    if (product > 2147483647u)
        cause += " Auch die Pascal-Spalte läuft über: " + number(product) +
                 " passt nicht in einen 32-Bit-Integer. Sie zeigt das Bitmuster " +
                 hexadecimal(product, 32) +
                 " im Zweierkomplement gelesen: " + number(highLevel::product(c.A, c.B)) + ".";
    return cause;
}

// DX:AX as div cx finds it: DX still holds the high half of the product, AX holds A again.
std::uint32_t dividend(const ArithmeticClick &c)
{
    return std::uint32_t{dxOf(c.afterMul)} << 16 | c.A;
}

std::string divisionCause(const ArithmeticClick &c)
{
    const Word dx = dxOf(c.afterMul);
    return "div cx teilt DX:AX, also DX · 65536 + AX. In DX steht aber noch " + number(dx) +
           ", die obere Hälfte des Produkts. Geteilt wird also " + number(dx) + " · 65536 + " +
           number(c.A) + " = " + number(dividend(c)) + ", nicht " + number(c.A) + ". " +
           number(dividend(c)) + " div " + number(c.B) + " = " + number(c.r.x4) + " Rest " +
           number(c.r.x5) + ". Mit mov dx, 0 vor div cx ergäbe sich " + number(c.A) + " div " +
           number(c.B) + " = " + number(highLevel::quotient(c.A, c.B)) +
           ". Einen Divisionsfehler gibt es hier nie: DX (" + number(dx) +
           ") ist kleiner als CX (" + number(c.B) + "), also passt der Quotient in 16 Bit.";
}

std::string remainderCause(const ArithmeticClick &c)
{
    const std::string remainder = number(highLevel::remainder(c.A, c.B));
    return "div cx legt den Rest in DX. Er gehört zur Division von DX:AX = " + number(dividend(c)) +
           ", nicht von " + number(c.A) + ". " + number(dividend(c)) + " mod " + number(c.B) +
           " = " + number(c.r.x5) + ", aber " + number(c.A) + " mod " + number(c.B) + " = " +
           remainder + ". Mit mov dx, 0 vor div cx wäre der Rest " + remainder + ".";
}

std::string signedCompareCause(Word A, Word B, Word x1)
{
    const machine::State flags = after(machine::Program::comparison(A, B), listings::Op::Cmp);
    std::string cause =
        "In Pascal sind A und B Words, und > vergleicht sie ohne Vorzeichen: " + number(A) + " > " +
        number(B) + " ist " + truth(highLevel::comparison(A, B) == 1) +
        ". cmp ax, B rechnet AX − B nur für die Flags, hier ZF = " +
        flag(flags, machine::Flag::ZF) + ", SF = " + flag(flags, machine::Flag::SF) +
        ", OF = " + flag(flags, machine::Flag::OF) +
        ". jg liest sie mit Vorzeichen: Es springt, wenn ZF = 0 und SF = OF.";
    for (const Word value : {A, B}) {
        if (value >= 32768)
            cause += " Im Zweierkomplement gelesen steht " + number(value) + " (" + hex16(value) +
                     ") für " + number(signed16(value)) + ".";
    }
    const bool jumps = x1 == 1;
    return cause + " " + number(signed16(A)) + " > " + number(signed16(B)) + " ist " +
           truth(jumps) + (jumps ? ", also springt jg" : ", also springt jg nicht") +
           ", und x1 wird " + number(x1) + ".";
}

// How often the body of the mul / loop sequence runs for ECX = expon: loop decrements before it
// tests, so 0 means 2^32 passes.
std::uint64_t loopPasses(Integer basis, Integer expon)
{
    return machine::Program::power(basis, expon).passes();
}

std::string passesText(Integer basis, Integer expon)
{
    const std::uint64_t passes = loopPasses(basis, expon);
    return passes == std::uint64_t{1} << 32 ? "2^32-mal (4294967296-mal)" : number(passes) + "-mal";
}

std::string loopCause(Integer basis, Integer expon, Integer erg)
{
    std::string cause;
    if (expon == 0)
        cause = "loop zählt ECX erst um 1 herunter und prüft dann auf 0. Aus ECX = 0 wird dabei "
                "4294967295 ($FFFFFFFF), also geht es weiter: Die Schleife läuft " +
                passesText(basis, expon) + ".";
    else
        cause = "ECX = " + number(expon) + " ist das Bitmuster " +
                hexadecimal(static_cast<std::uint32_t>(expon), 32) +
                ". loop zählt es ohne Vorzeichen herunter bis 0: Die Schleife läuft " +
                passesText(basis, expon) + ".";
    cause += " Die Pascal-Schleife läuft bei expon < 1 gar nicht, ergeb bleibt 1. Von " +
             number(basis) + " hoch " + number(loopPasses(basis, expon)) +
             " behält EAX die unteren 32 Bit, als Integer gelesen " + number(erg);
    return cause + (erg < 0 ? " (Zweierkomplement)." : ".");
}

std::string coincidenceNote(Integer basis, Integer expon)
{
    std::string note = "Gleich nur durch Zufall: Die Schleife mit loop lief " +
                       passesText(basis, expon) + ", die Pascal-Schleife gar nicht. " +
                       number(basis) + " hoch " + number(loopPasses(basis, expon)) +
                       " lässt in den unteren 32 Bit ebenfalls 1 übrig";
    if (expon == 0 && (basis & 1) != 0)
        note += ", wie jede ungerade Basis hoch 2^32";
    note += ".";
    if (expon == 0)
        return note + " loop überspringt die Schleife bei ECX = 0 also nicht.";
    return note + " Für loop ist ECX = " + number(expon) + " keine negative Zahl, sondern " +
           number(loopPasses(basis, expon)) + ".";
}

// A text as the causes quote it: short enough for one glance.
std::string quoted(std::string_view typed)
{
    constexpr std::size_t longest = 20;
    std::size_t end = std::min(typed.size(), longest);
    while (end < typed.size() && (typed[end] & 0xC0) == 0x80)
        --end; // never inside a UTF-8 character
    std::string text(typed.substr(0, end));
    if (end < typed.size())
        text += "…";
    return "„" + text + "“";
}

std::string failedConversionCause(std::string_view variable, std::string_view typed)
{
    const bool blank = typed.find_first_not_of(' ') == std::string_view::npos;
    std::string cause =
        blank ? "Das Feld für " + std::string(variable) + " war leer."
              : quoted(typed) + " im Feld für " + std::string(variable) + " ist keine Zahl.";
    return cause + " Gerechnet wurde darum mit " + std::string(variable) +
           " = 0. Das Feld zeigt jetzt 1; damit rechnet erst der nächste Klick.";
}

} // namespace

std::vector<Difference> arithmeticDifferences(Word A, Word B)
{
    if (B == 0)
        return {};
    const machine::Program program = machine::Program::arithmetic(A, B);
    const ArithmeticClick c{A,
                            B,
                            registers::arithmetic(A, B),
                            after(program, listings::Op::Add),
                            after(program, listings::Op::Sub),
                            after(program, listings::Op::Mul)};
    std::vector<Difference> differences;
    if (c.r.x1 != highLevel::sum(A, B))
        differences.push_back({0, sumCause(c)});
    if (c.r.x2 != highLevel::difference(A, B))
        differences.push_back({1, differenceCause(c)});
    if (c.r.x3 != highLevel::product(A, B))
        differences.push_back({2, productCause(c)});
    if (c.r.x4 != highLevel::quotient(A, B))
        differences.push_back({3, divisionCause(c)});
    if (c.r.x5 != highLevel::remainder(A, B))
        differences.push_back({4, remainderCause(c)});
    return differences;
}

std::vector<Difference> comparisonDifferences(Word A, Word B)
{
    const Word x1 = registers::comparison(A, B);
    if (x1 == highLevel::comparison(A, B))
        return {};
    return {{0, signedCompareCause(A, B, x1)}};
}

std::vector<Difference> powerDifferences(Integer basis, Integer expon)
{
    if (expon >= 1)
        return {}; // the low 32 bits of signed and unsigned products agree
    const Integer erg = registerLevelPower(basis, expon);
    if (erg == highLevel::power(basis, expon))
        return {{2, coincidenceNote(basis, expon), false}};
    return {{2, loopCause(basis, expon, erg)}};
}

std::string fieldCause(Page page, std::size_t field, std::string_view typed)
{
    static constexpr std::array<std::array<const char *, 2>, 4> variables = {
        {{"A", "B"}, {"A", "B"}, {"A", ""}, {"basis", "expon"}}};
    const char *variable = variables.at(static_cast<std::size_t>(page)).at(field);
    if (*variable == '\0' || textToInteger(typed))
        return {};
    std::string cause = failedConversionCause(variable, typed);
    if (page == Page::arithmetic && field == 1)
        cause += " Mit B = 0 bricht x4 := A div B mit »Division durch Null« ab.";
    return cause;
}

std::vector<Difference> conversionCauses(Page page, const std::vector<std::string> &typed)
{
    std::vector<Difference> causes;
    for (std::size_t field = 0; field < typed.size(); ++field) {
        // Page 4 repeats basis and expon on lines 0 and 1; the other pages' first line is the
        // first value computed from them.
        const std::size_t line = page == Page::power ? field : 0;
        if (std::string cause = fieldCause(page, field, typed[field]); !cause.empty())
            causes.push_back({line, cause});
    }
    return causes;
}

} // namespace demos::teaching

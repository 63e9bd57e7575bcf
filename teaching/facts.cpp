// The shared facts. Each says what the processor (or Pascal) does, as the manuals define it, and
// matches what the pages show at the same moment.
#include "teaching/facts.h"

#include <vector>

#include "machine/instructionset.h"
#include "pages/arithmetic.h"
#include "pages/doubleloop.h"
#include "teaching/numbertext.h"

namespace tavelin::teaching::facts
{
namespace
{

using listings::Op;
using machine::Flag;

// The upper half of a product, where mul puts it.
std::string upperHalf(int bits)
{
    return bits == 16 ? "DX" : "EDX";
}

// "das oberste Bit (Bit 15)", or in the dative "dem obersten Bit (Bit 15)".
std::string topBit(int bits, bool dative = false)
{
    // Bits count from 0, so the top one of 16 is number 15.
    return (dative ? "dem obersten Bit (Bit " : "das oberste Bit (Bit ") + number(bits - 1) + ")";
}

} // namespace

std::uint8_t flagBit(Flag flag)
{
    // The position in the mask is the enum's value. The masks of the instruction table are tested
    // with these bits, so both must keep the same layout.
    return static_cast<std::uint8_t>(1u << static_cast<int>(flag));
}

std::string flagAbbreviation(Flag flag)
{
    // Indexed by the enum's value, so the order must stay CF, ZF, SF, OF; flagName has a second
    // table with the same condition.
    static const char *const names[] = {"CF", "ZF", "SF", "OF"};
    return names[static_cast<int>(flag)];
}

namespace
{

// "CF", "CF und OF", "CF, ZF, SF und OF": the flags of a mask, in their order.
std::string flagList(std::uint8_t mask)
{
    std::vector<std::string> names;
    for (const Flag flag : {Flag::CF, Flag::ZF, Flag::SF, Flag::OF})
        if (mask & flagBit(flag))
            names.push_back(flagAbbreviation(flag));
    std::string text;
    // The first name gets no separator, the last one "und", those between a comma. With two names
    // the second is also the last, which gives "CF und OF". An empty mask gives an empty text.
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " und " : ", ") + names[i];
    return text;
}

bool several(std::uint8_t mask)
{
    // Subtracting 1 and masking removes the lowest set bit; whatever is left means a second flag.
    // CF and OF, 1001 in binary, leave 1000. An empty mask counts as not several.
    return (mask & (mask - 1)) != 0;
}

} // namespace

// Splits the four flags into groups and gives each group one clause. A row that writes all four
// but leaves ZF and SF undefined, as mul does, yields "Setzt CF und OF nach dem Ergebnis; ZF und
// SF lässt mul unbestimmt."
std::string flagEffect(Op op)
{
    const isa::Instruction &row = isa::instruction(op);
    if (row.writes == 0)
        return "Die Flags bleiben, wie sie sind.";
    const std::string name(row.mnemonic);
    // The mask of written flags also covers the undefined, conditional and cleared ones. They are
    // taken out here, or a flag would be named twice. The cast is needed because ~ works on int.
    const auto set =
        static_cast<std::uint8_t>(row.writes & ~row.undefined & ~row.sometimes & ~row.cleared);
    const auto kept = static_cast<std::uint8_t>(isa::allFlags & ~row.writes);
    std::string text;
    if (set)
        text = "Setzt " + flagList(set) + " nach dem Ergebnis";
    if (row.cleared)
        text += (text.empty() ? "" : "; ") + flagList(row.cleared) +
                (several(row.cleared) ? " werden 0" : " wird 0");
    if (row.sometimes) // the help says when
        text += (text.empty() ? "" : "; ") + flagList(row.sometimes) + " nur, wie oben beschrieben";
    if (row.undefined)
        text +=
            (text.empty() ? "" : "; ") + flagList(row.undefined) + " lässt " + name + " unbestimmt";
    // No test for an empty text is needed: at least one flag is written, so one of the clauses
    // above has been added.
    if (kept)
        text += "; " + flagList(kept) + " lässt " + name + ", wie " +
                (several(kept) ? "sie sind" : "es ist");
    return text + ".";
}

std::string flagName(Flag flag)
{
    static const char *const names[] = {"Übertragsflag", "Nullflag", "Vorzeichenflag",
                                        "Überlaufflag"};
    return std::string(names[static_cast<int>(flag)]) + " " + flagAbbreviation(flag);
}

std::string flagRule(Flag flag, Op op, int bits)
{
    const std::string name = flagAbbreviation(flag);
    const isa::Instruction &row = isa::instruction(op);
    const std::uint8_t bit = flagBit(flag);
    // Must come before the test of the written flags, since an undefined flag counts as written
    // there and would otherwise get a rule for its value.
    if (row.undefined & bit)
        return name + " ist nach " + std::string(row.mnemonic) + " unbestimmt";
    if (!(row.writes & bit))
        return name + " lässt " + std::string(row.mnemonic) + ", wie es ist";
    // mul follows neither carry nor sign rules: both flags it defines depend on the upper half
    // alone, so one sentence serves CF and OF.
    if (op == Op::Mul)
        return name + " = 1, wenn " + upperHalf(bits) + " nicht 0 ist, sonst 0";
    switch (flag) {
    case Flag::CF:
        // Every operation other than add gets the borrow sentence below, which fits subtracting
        // ones such as sub and cmp. For 5 - 10 the second value is greater, so CF = 1.
        if (op == Op::Add)
            return "CF = 1 bei einem Übertrag aus " + topBit(bits, true) + ", sonst 0";
        return "CF = 1 bei einem Borgen über Bit " + number(bits - 1) +
               " hinaus, also wenn ohne Vorzeichen gelesen der zweite Wert größer als der erste "
               "ist, sonst 0";
    case Flag::ZF:
        return "ZF = 1, wenn das Ergebnis 0 ist, sonst 0";
    case Flag::SF:
        return "SF erhält " + topBit(bits) + " des Ergebnisses";
    // For 16 bits the limits are -32768 and 32767: 30000 + 10000 sets OF, though nothing is
    // carried out of bit 15. The shifts use 64 bits so that the limits for 32 bits do not
    // overflow.
    case Flag::OF:
        // The operands read with a sign, the result exact: does it leave the signed range?
        return "OF = 1, wenn dieselbe Rechnung mit Vorzeichen ein Ergebnis außerhalb von " +
               number(-(std::int64_t{1} << (bits - 1))) + " bis " +
               number((std::int64_t{1} << (bits - 1)) - 1) + " ergäbe, sonst 0";
    }
    return {};
}

std::string resultFlags(Op op, int bits)
{
    std::string text =
        "Die Flags setzt " + std::string(listings::mnemonic(op)) + " nach dem Ergebnis: ";
    // CF comes first in the list, so it is the one rule without a separator before it.
    for (const Flag flag : {Flag::CF, Flag::ZF, Flag::SF, Flag::OF})
        text += (flag == Flag::CF ? "" : "; ") + flagRule(flag, op, bits);
    return text + ".";
}

std::string mulFlags(int bits)
{
    // Says for mul in one sentence what flagRule would say separately for CF and OF.
    return "CF = OF = 1, wenn " + upperHalf(bits) +
           " nicht 0 ist, sonst CF = OF = 0. ZF und SF lässt mul unbestimmt; die "
           "Einzelschritt-Anzeige rechts zeigt sie als „?“.";
}

std::string topBitWeight(int bits)
{
    // In two's complement the top bit keeps its size but turns negative. For 32 bits the weight is
    // 2147483648, too large for an Integer, hence 64 bits.
    const std::int64_t weight = std::int64_t{1} << (bits - 1);
    return "Bei " + number(bits) + " Bit zählt " + topBit(bits) + " " + number(-weight) +
           " statt " + number(weight) + ".";
}

std::string smallestSigned(int bits)
{
    return "Die kleinste Zahl im Zweierkomplement mit " + number(bits) + " Bit ist " +
           number(-(std::int64_t{1} << (bits - 1))) + ".";
}

std::string negativePatterns16()
{
    // Example: w = 40000 stands for 40000 - 65536 = -25536.
    return "Im Zweierkomplement mit 16 Bit stehen die Bitmuster ab 32768 ($8000) für negative "
           "Zahlen, ein Bitmuster w ab 32768 für w − 65536.";
}

std::string signedReading16(Word value)
{
    // Worth saying only from 32768 upwards, as 65531 for -5; a smaller value would be given twice
    // as the same number.
    return number(value) + " (" + hexadecimal(value, 16) +
           ") steht im Zweierkomplement mit 16 Bit für " +
           number(static_cast<std::int16_t>(value)) + ".";
}

std::string jgRule(std::string_view label)
{
    // ZF = 0 excludes equality. SF = OF means the exact signed difference is not negative, even if
    // the 16-bit result has wrapped.
    return "Der Befehl jg springt nach " + std::string(label) + ", wenn ZF = 0 und SF = OF ist.";
}

std::string jgMeaning()
{
    return "Nach cmp ax, B bedeutet diese Kombination der Flags: AX ist größer als B, wenn man "
           "beide als Zahlen mit Vorzeichen liest. Der Befehl cmp setzt die Flags für beide "
           "Lesarten zugleich, mit und ohne Vorzeichen; der Befehl jg wertet die Lesart mit "
           "Vorzeichen aus, der Befehl ja die ohne Vorzeichen.";
}

std::string divRule()
{
    return "Der Befehl div cx teilt DX:AX, also DX · 65536 + AX, ohne Vorzeichen durch CX. AX "
           "erhält den Quotienten, DX den Rest.";
}

std::string divFault()
{
    // The quotient is below 65536 exactly when DX · 65536 + AX is less than CX · 65536, that is,
    // when DX is less than CX. This also covers CX = 0, since no DX is less than 0.
    return "Ist CX = 0 oder passt der Quotient nicht in 16 Bit, bricht der Prozessor mit einem "
           "Divisionsfehler ab. Der Quotient passt genau dann, wenn DX kleiner als CX ist.";
}

std::string divAlwaysFitsHere()
{
    // A is at most 65535, so A · B is less than 65536 · B and its upper half less than B. This
    // holds because DX comes from the multiplication just before.
    return "Mit B ≠ 0 passt er hier immer, denn die obere Hälfte von A · B ist kleiner als B.";
}

std::string clickStopsAtZeroDivisor()
{
    // The message is taken from the shared constant, so the quotation follows it. The division is
    // the fourth result, which is why Pascal gets three values.
    return "Mit B = 0 bricht der Klick bei x4 := A div B mit „" + std::string(divisionByZero) +
           "“ ab. Die Pascal-Spalte bekommt dann nur drei Werte, die Assembler-Befehle laufen "
           "gar nicht, und die Assembler-Spalte zeigt weiter die Werte des letzten Klicks, der bis "
           "zum Ende lief.";
}

std::string divFlags()
{
    return "Nach div sind alle vier Flags unbestimmt („?“).";
}

std::string timeLine(bool registerLevel)
{
    // For A = 4 the two formulas give 16 stores of 16 bits against 9 of 32 bits. The sentence
    // about the model is added only for the register-level time, and only in a build where a model
    // is timed.
    return std::string(registerLevel ? "Die Zeit der gemessenen Assembler-Doppel-Schleife"
                                     : "Die Zeit der Pascal-Doppel-Schleife") +
           " in Millisekunden. Die Uhr des Rechners zählt nur ganze Millisekunden: Was kürzer als "
           "eine Millisekunde dauert, zeigt sie meist als 0, und jede Zeit kann um eine "
           "Millisekunde daneben liegen. Dieselbe Zahl A gibt bei jedem Klick etwas andere Zeiten, "
           "weil der Rechner nebenher anderes tut. Die beiden Spalten messen nicht dieselbe "
           "Arbeit: Bei A ≥ 2 speichert die Pascal-Schleife A · A-mal 16 Bit, die gemessene "
           "Assembler-Schleife (A − 1) · (A − 1)-mal 32 Bit. Bei A ≤ 1 speichert die "
           "Assembler-Schleife nichts, bei A ≤ 0 auch die Pascal-Schleife nicht." +
           (registerLevel && timedOnTheModel() ? " " + timeOfTheModel() : std::string());
}

// Settled when the program is compiled, not while it runs: a WebAssembly build cannot execute x86
// instructions.
bool timedOnTheModel()
{
#if defined(__EMSCRIPTEN__)
    return true;
#else
    return false;
#endif
}

std::string registersOfTheModel()
{
    return "Im Browser kann das Programm diese Maschinenbefehle aber nicht vom Prozessor ausführen "
           "lassen. Dort spielt es die Assembler-Befehle in einem Modell des Prozessors nach: Es "
           "rechnet selbst aus, was sie mit den Registern, den Flags und dem Speicher tun. Die "
           "Werte der Pascal-Spalte berechnet es mit seinem eigenen Code, der für den Browser "
           "übersetzt ist.";
}

std::string timeOfTheModel()
{
    return "Im Browser kann das Programm keine x86-Befehle vom Prozessor ausführen lassen. Für die "
           "Zeitmessung der Assembler-Spalte läuft darum ein Ersatzprogramm in WebAssembly: Es "
           "schreibt dieselben Zahlen in derselben Reihenfolge an dieselben Stellen von Array x "
           "wie die gemessene Doppel-Schleife, jede 32-Bit-Zahl aber in zwei Hälften zu 16 Bit. "
           "Diese Zeit sagt nichts darüber, wie schnell der Prozessor die Assembler-Befehle selbst "
           "ausführt.";
}

std::string shownLoopOnly()
{
    return "Die Assembler-Befehle zeigen nur diese eine Schleife.";
}

std::string timedLoop()
{
    // With A = 4 each pass stores 1, 2 and 3. Every store after the first overwrites the 0 left by
    // the one before, so 1, 2, 3, 0 remain.
    return "Gemessen wird eine andere Fassung, eine Doppel-Schleife aus (A − 1) Durchläufen mit "
           "je (A − 1) Speicherbefehlen. Jeder Durchlauf zählt ECX ab 1. Jeder Speicherbefehl "
           "schreibt 32 Bit, also zwei Elemente von Array x auf einmal (die Zahl aus ECX und "
           "dahinter eine 0).";
}

std::string timedLoopWritesNothing()
{
    return "Bei A ≤ 1 schreibt die gemessene Doppel-Schleife nichts.";
}

std::string refusedAboveMaximum()
{
    // Limit and message both come from the page's own code, so the sentence stays in step when
    // either changes.
    return "Bei A > " + number(maxPasses) + " hat der Klick nichts gemessen: Er bricht mit „" +
           tooManyPasses() + "“ ab, bevor eine der beiden Schleifen läuft.";
}

std::string loopRule(std::string_view label)
{
    return "Der Befehl loop zählt ECX um 1 herunter und springt zurück nach " + std::string(label) +
           ", solange ECX danach nicht 0 ist. Die Flags ändert loop nicht.";
}

std::string loopFromZero()
{
    // Subtracting 1 from 0 wraps to the largest 32-bit number, and only after 2^32 rounds is ECX 0
    // again.
    return "Beginnt ECX mit 0, wird daraus beim ersten Herunterzählen 4294967295 ($FFFFFFFF), "
           "und die Schleife läuft " +
           passes(std::uint64_t{1} << 32) + ".";
}

std::string loopUnsigned(Integer expon)
{
    // Zero goes first: its count as a 32-bit number would be 0, but the loop runs 2^32 times.
    if (expon == 0)
        return loopFromZero();
    // The conversion keeps the bits and drops the sign: expon = -1 becomes 4294967295, which is
    // the number of passes.
    const auto count = static_cast<std::uint32_t>(expon);
    return "Der Befehl loop liest ECX ohne Vorzeichen: Bei expon = " + number(expon) +
           " steht in ECX das Bitmuster " + hexadecimal(count, 32) + ", und es zählt als " +
           number(count) + ", also läuft die Schleife " + passes(count) + ".";
}

std::string loopFor(Integer expon)
{
    // loopFromZero speaks of ECX in general, so the case is named in front of it; loopUnsigned
    // already states expon itself.
    return expon == 0 ? "Hier ist expon = 0. " + loopFromZero() : loopUnsigned(expon);
}

std::string pascalPowerSkips()
{
    return "Bei expon < 1 läuft die Pascal-Schleife gar nicht, und ergeb behält den Anfangswert "
           "1.";
}

std::string lowBitsAgree()
{
    // The two readings of a factor differ by 2^32, which changes a product only above bit 31. For
    // -1 · 3, the unsigned 4294967295 · 3 has the low bits 4294967293, the pattern of -3.
    return "Die unteren 32 Bit eines Produkts sind mit und ohne Vorzeichen gleich, darum stimmen "
           "beide Spalten für expon ≥ 1 überein.";
}

std::string passes(std::uint64_t count)
{
    // This count is written as a power as well, because 4294967296 alone is hard to recognise.
    if (count == std::uint64_t{1} << 32)
        return "2^32-mal (4294967296-mal)";
    return number(static_cast<std::int64_t>(count)) + "-mal";
}

std::string power(std::int64_t basis, std::uint64_t exponent)
{
    // The brackets keep the sign with the basis: (-2) hoch 2 is 4, whereas -2 hoch 2 could be read
    // as -4.
    const std::string base = basis < 0 ? "(" + number(basis) + ")" : number(basis);
    return base + " hoch " + number(static_cast<std::int64_t>(exponent));
}

} // namespace tavelin::teaching::facts

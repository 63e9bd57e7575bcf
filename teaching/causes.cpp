// The causes of a click's differences. Every number in them is computed from the click's own
// values; every sentence says what the processor does, with which flag and which bit pattern.
#include "teaching/causes.h"

#include <algorithm>
#include <optional>

#include "machine/machine.h"
#include "teaching/facts.h"
#include "teaching/numbertext.h"
#include "teaching/pageteaching.h"

namespace tavelin::teaching
{
namespace
{

std::string hex16(Word value)
{
    return hexadecimal(value, 16);
}

// Reads the same 16 bits in two's complement: 40000 becomes -25536, 5 stays 5.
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
    // Replays the program from its first step. An op that does not occur yields the final state
    // instead of an error.
    const listings::Listing listing = program.listing();
    for (std::uint64_t step = 0; step < program.steps(); ++step) {
        const listings::Line &line = listing[program.at(step).line];
        // The state at a step names the line about to run, so its effect is visible one step
        // later. The loop stops before steps(), which keeps step + 1 within the program.
        if (line.kind == listings::LineKind::Instruction && line.instruction.op == op)
            return program.at(step + 1);
    }
    return program.end();
}

// A flag the machine holds no value for, as ZF after mul, is printed as "?", the same sign the
// stepping display uses.
std::string flag(const machine::State &state, machine::Flag which)
{
    const machine::FlagValue value = state.flag(which);
    return value ? number(*value) : "?";
}

Word dxOf(const machine::State &state)
{
    // If the machine holds no value for DX, 0 stands in for it.
    return static_cast<Word>(state.get(listings::Reg::DX).value_or(0));
}

// A value the click wrote in `column` as `result`.
Integer shown(const ClickResult &click, Column column, std::string_view result)
{
    // The index is used without a check, so the click must have written this result. The callers
    // first make sure that the register-level line exists.
    return click.lines.at(*click.line(column, result)).value;
}

// How the Pascal column computes a result and what it shows: "Die Pascal-Spalte rechnet A + B als
// Integer (32 Bit mit Vorzeichen) und zeigt 65537."
std::string pascalShows(const std::string &expression, Integer value)
{
    // The sentence brings its own full stop, so callers append it after a blank and add nothing
    // behind it.
    return "Die Pascal-Spalte rechnet " + expression +
           " als Integer (32 Bit mit Vorzeichen) und zeigt " + number(value) + ".";
}

// One click of page 1: its numbers, what both columns showed, and the machine after the
// instructions the causes speak of.
struct ArithmeticClick {
    // The members are filled by position in arithmeticDifferences; a change of order here must be
    // repeated there.
    Word A, B;
    struct {
        // The register results stay 16 bits wide and the Pascal ones 32, so a wrapped value really
        // compares as different: 1 against 65537.
        Word x1, x2, x3, x4, x5;
    } r; // the register-level column
    struct {
        Integer x1, x2, x3, x4, x5;
    } high; // the high-level column
    // Three snapshots are needed because each later instruction overwrites the flags, and DX only
    // gets the product's high half at mul.
    machine::State afterAdd, afterSub, afterMul;
};

// Called only when the two sums differ, so A + B is at least 65536. It is at most 131070, hence
// exactly 17 bits and CF = 1. With A = 65535 and B = 2 the sum is 65537 and AX keeps 1.
std::string sumCause(const ArithmeticClick &c)
{
    return number(c.A) + " + " + number(c.B) + " = " + number(c.high.x1) +
           " braucht 17 Bit. Der Befehl add ax, cx behält in AX nur die unteren 16 Bit, also " +
           number(c.r.x1) + ". Der Übertrag aus dem obersten Bit (Bit 15) geht ins " +
           facts::flagName(machine::Flag::CF) + ": CF = " + flag(c.afterAdd, machine::Flag::CF) +
           ". " + pascalShows("A + B", c.high.x1);
}

// Called only when x2 differs, which happens exactly when A is less than B; that is why the text
// may speak of a negative result and of borrowing.
std::string differenceCause(const ArithmeticClick &c)
{
    const Integer difference = c.high.x2;
    const std::string pattern = hex16(c.r.x2);
    std::string cause = number(c.A) + " − " + number(c.B) + " = " + number(difference) +
                        " ist negativ. Der Befehl sub ax, cx borgt dafür über das oberste Bit "
                        "(Bit 15) hinaus, und CF = " +
                        flag(c.afterSub, machine::Flag::CF) +
                        " zeigt das Borgen an. In AX bleibt das Bitmuster " + pattern +
                        ", und mov x2, ax speichert es in x2. Die Assembler-Spalte zeigt x2 als "
                        "Word, also ohne Vorzeichen: " +
                        number(c.r.x2) + ". " + pascalShows("A − B", difference);
    // Down to -32768 the 16-bit pattern read with a sign gives the true difference: 5 - 10 leaves
    // 65531, which is -5. Below that it does not: 0 - 40000 leaves 25536, so the text names the
    // lower limit instead.
    if (difference >= -32768)
        return cause +
               " Mit Vorzeichen gelesen, im Zweierkomplement mit 16 Bit, steht das "
               "Bitmuster " +
               pattern + " ebenfalls für " + number(signed16(c.r.x2)) + ".";
    return cause + " Auch mit Vorzeichen passt " + number(difference) + " nicht in 16 Bit. " +
           facts::smallestSigned(16);
}

// The products differ only from 65536 upwards, so DX is not 0 here and the sentence about the
// flags holds.
std::string productCause(const ArithmeticClick &c)
{
    const Word dx = dxOf(c.afterMul);
    // The exact product is put together again from DX and the stored AX: 1 and 24464 give 90000.
    // It must be unsigned, since 65535 · 65535 = 4294836225 exceeds a signed 32-bit number.
    const std::uint32_t product = std::uint32_t{dx} << 16 | c.r.x3;
    const std::string cf = flag(c.afterMul, machine::Flag::CF);
    const std::string of = flag(c.afterMul, machine::Flag::OF);
    std::string cause = number(c.A) + " · " + number(c.B) + " = " + number(product) +
                        " braucht mehr als 16 Bit. Der Befehl mul cx legt das Produkt in DX:AX: "
                        "AX erhält die unteren 16 Bit (" +
                        number(c.r.x3) + "), DX die oberen (" + number(dx) + "). " +
                        (cf == of ? "CF = OF = " + cf : "CF = " + cf + " und OF = " + of) +
                        " zeigt, dass DX nicht 0 ist. Der Befehl mov x3, ax speichert nur AX.";
    // Above this limit the Pascal value has wrapped as well: 50000 · 50000 = 2500000000 is shown
    // as -1794967296. Both columns are then wrong against the exact product, and the text has to
    // say so.
    if (product <= 2147483647u)
        return cause + " " + pascalShows("A · B", c.high.x3);
    return cause + " Auch die Pascal-Spalte läuft über: " + number(product) +
           " passt nicht in einen Integer (höchstens 2147483647). Sie zeigt das Bitmuster " +
           hexadecimal(product, 32) +
           ", im Zweierkomplement mit 32 Bit gelesen: " + number(c.high.x3) + ".";
}

// DX:AX as div cx finds it: DX still holds the high half of the product, AX holds A again.
std::uint32_t dividend(const ArithmeticClick &c)
{
    // With A = B = 300 this is 1 · 65536 + 300 = 65836.
    return std::uint32_t{dxOf(c.afterMul)} << 16 | c.A;
}

// The quotients differ only when DX is not 0, because with DX = 0 the dividend is just A. For A =
// B = 300 the text sets 65836 div 300 = 219 against 300 div 300 = 1.
std::string divisionCause(const ArithmeticClick &c)
{
    // The closing sentence about the missing fault rests on A being below 65536: A · B is then
    // less than B · 65536, so its high half DX is less than B.
    const Word dx = dxOf(c.afterMul);
    return facts::divRule() + " In DX steht aber noch " + number(dx) +
           ", die obere Hälfte des Produkts A · B. Geteilt wird also " + number(dx) +
           " · 65536 + " + number(c.A) + " = " + number(dividend(c)) + ", nicht " + number(c.A) +
           ": " + number(dividend(c)) + " div " + number(c.B) + " = " + number(c.r.x4) + " Rest " +
           number(c.r.x5) + ". Mit mov dx, 0 vor div cx ergäbe sich " + number(c.A) + " div " +
           number(c.B) + " = " + number(c.high.x4) +
           ". Einen Divisionsfehler gibt es bei diesem Klick nicht: DX (" + number(dx) +
           ") ist kleiner als CX (" + number(c.B) + "), also passt der Quotient in 16 Bit.";
}

// The Pascal remainder is also what div would leave in DX after mov dx, 0, so one number serves
// both statements.
std::string remainderCause(const ArithmeticClick &c)
{
    const std::string remainder = number(c.high.x5);
    return "Der Befehl div cx legt den Rest in DX. Er gehört zur Division von DX:AX = " +
           number(dividend(c)) + ", nicht von " + number(c.A) + ": " + number(dividend(c)) +
           " mod " + number(c.B) + " = " + number(c.r.x5) + ", aber " + number(c.A) + " mod " +
           number(c.B) + " = " + remainder + ". Mit mov dx, 0 vor div cx wäre der Rest " +
           remainder + ".";
}

// Both columns give the same x1, but compared other numbers: a Word of 32768 or more is negative
// when read with a sign.
std::string sameComparisonByChance(Word A, Word B, bool greater)
{
    // Reached only when both numbers are 32768 or more. Reading both with a sign subtracts 65536
    // from each, so their order stays: 40000 > 50000 is false, and so is -25536 > -15536.
    return "Gleiche Werte, aber aus verschiedenen Gründen. In Pascal vergleicht > ohne "
           "Vorzeichen: " +
           number(A) + " > " + number(B) + " ist " + truth(greater) +
           ". Der Befehl jg wertet die Flags von cmp ax, B mit Vorzeichen aus, liest also AX und B "
           "als Zahlen im Zweierkomplement mit 16 Bit: " +
           number(signed16(A)) + " > " + number(signed16(B)) + " ist ebenfalls " + truth(greater) +
           ". Mit anderen Zahlen gehen die beiden Vergleiche verschieden aus, etwa mit A = 40000 "
           "und B = 5.";
}

// The flags are the machine's after cmp; `pascalX1` and `x1` are the two columns' x1.
std::string signedCompareCause(Word A, Word B, const machine::State &flags, Word pascalX1, Word x1)
{
    // Traced for A = 40000 and B = 5: Pascal finds A greater and sets 1. cmp leaves ZF = 0, SF = 1
    // and OF = 0; SF and OF differ, so jg does not jump and x1 becomes 2.
    std::string cause =
        "Im Programm sind A und B als Word deklariert (16 Bit ohne Vorzeichen; der Titel der "
        "Seite sagt „Integer-Zahlen“ und meint nur ganze Zahlen), und > vergleicht sie in Pascal "
        "ohne Vorzeichen: " +
        number(A) + " > " + number(B) + " ist " + truth(pascalX1 == 1) +
        ". Der Befehl cmp ax, B rechnet AX − B nur für die Flags, hier ZF = " +
        flag(flags, machine::Flag::ZF) + ", SF = " + flag(flags, machine::Flag::SF) +
        " und OF = " + flag(flags, machine::Flag::OF) + ". " + facts::jgRule("@1") + " " +
        facts::jgMeaning();
    for (const Word value : {A, B}) {
        // Below 32768 both readings give the same number, so only the operand that changes its
        // value gets a sentence.
        if (value >= 32768)
            cause += " " + facts::signedReading16(value);
    }
    // x1 = 1 is set only on the path jg jumps to, so the result itself tells whether the jump was
    // taken.
    const bool jumps = x1 == 1;
    return cause + " " + number(signed16(A)) + " > " + number(signed16(B)) + " ist " +
           truth(jumps) + (jumps ? ", also springt jg" : ", also springt jg nicht") +
           ", und x1 wird " + number(x1) + ".";
}

// One click of page 4: its numbers, the register-level result, and how often the body of the
// mul / loop sequence ran for ECX = expon (loop decrements before it tests, so 0 means 2^32).
struct PowerClick {
    Integer basis, expon, erg;
    // Needs 64 bits: expon = 0 makes 2^32 passes, one more than a 32-bit number can hold.
    std::uint64_t passes;
};

// Used only for expon below 1 when the loop's result is not 1. With basis = 2 and expon = 0, EAX
// ends as 0 because every factor 2 has been shifted out, while Pascal shows 1.
std::string loopCause(const PowerClick &c)
{
    return facts::loopFor(c.expon) + " " + facts::pascalPowerSkips() + " Von " +
           facts::power(c.basis, c.passes) +
           " behält EAX die unteren 32 Bit, als Integer gelesen " + number(c.erg) +
           (c.erg < 0 ? " (Zweierkomplement)." : ".");
}

std::string coincidenceNote(const PowerClick &c)
{
    // The reason stays empty where no simple rule fits. With basis = 3 and expon = -1073741824 the
    // result is 1 too, but none of the cases below applies.
    std::string reason;
    if (c.basis == 1)
        reason = ", denn jede Potenz von 1 ist 1";
    else if (c.basis == -1)
        reason = ", denn (−1) hoch eine gerade Zahl ist 1";
    else if (c.expon == 0 && (c.basis & 1) != 0)
        reason = ", wie jede ungerade Basis hoch 2^32";
    return "Gleiche Werte, aber aus verschiedenen Gründen. " + facts::pascalPowerSkips() + " " +
           facts::loopFor(c.expon) + " " + facts::power(c.basis, c.passes) +
           " lässt in den unteren 32 Bit ebenfalls 1 übrig" + reason +
           ". Die gleiche Zeile heißt also nicht, dass loop die Schleife bei expon = " +
           number(c.expon) + " übersprungen hat.";
}

std::string oneInTheSentence(const FieldRead &read)
{
    return "In der Zeile „… hoch … = …“ steht für " + read.variable +
           " die 1 aus dem Eingabefeld: Diese Zeile setzt das Programm erst am Ende des Klicks "
           "zusammen, als das Eingabefeld schon 1 zeigte. Gerechnet wurde mit " +
           read.variable + " = 0.";
}

// basis hoch expon (expon >= 1) exactly, while it fits 64 bits with a sign.
std::optional<std::int64_t> exactPower(Integer basis, Integer expon)
{
    // For 0, 1 and -1 the product never grows, so the overflow that ends the loop below would not
    // come and it would run expon rounds, up to 2147483647 of them.
    if (basis == 0 || basis == 1)
        return basis;
    if (basis == -1)
        return expon % 2 == 0 ? 1 : -1;
    std::int64_t value = 1;
    for (Integer i = 0; i < expon; ++i) { // |basis| >= 2: at most 63 rounds before it overflows
        // The builtin reports overflow by returning true. 10 hoch 18 still fits; 10 hoch 19 does
        // not and returns nothing.
        if (__builtin_mul_overflow(value, std::int64_t{basis}, &value))
            return std::nullopt;
    }
    return value;
}

// expon >= 1, and the power does not fit an Integer: both columns keep the same low 32 bits.
std::string wrapNote(const PowerClick &c, std::optional<std::int64_t> exact)
{
    // The caller guarantees expon >= 1, so the cast to unsigned keeps the value.
    const std::string power = facts::power(c.basis, static_cast<std::uint64_t>(c.expon));
    // The exact value is quoted only while it fits 64 bits. 3 hoch 21 = 10460353203 is printed,
    // and both columns show its low 32 bits, 1870418611.
    return power + (exact ? " = " + number(*exact) + " passt" : std::string(" passt bei Weitem")) +
           " nicht in einen Integer (−2147483648 bis 2147483647). Beide Spalten behalten "
           "nach jeder Multiplikation nur die unteren 32 Bit des Produkts, die Pascal-Spalte in "
           "ergeb, die Assembler-Befehle in EAX; was darüber hinausgeht, fällt weg. Beide "
           "rechnen also mit dem Rest bei der Division durch 2^32. So bleibt in beiden das "
           "Bitmuster " +
           hexadecimal(static_cast<std::uint32_t>(c.erg), 32) + ", als Integer gelesen " +
           number(c.erg) +
           ". Die Zeile ist nicht markiert, weil beide Spalten denselben Wert zeigen; den Wert "
           "von " +
           power + " zeigt keine von beiden.";
}

} // namespace

std::vector<Difference> arithmeticDifferences(const ClickResult &click)
{
    // The register-level lines are written together or not at all, so the test of x1 stands for
    // all five. It must come first, because reg and line below use their index unchecked.
    if (!click.line(Column::registerLevel, "x1"))
        return {};
    // These results are read at full width, without a cast to Word: they may be negative or exceed
    // 65535.
    const auto high = [&click](std::string_view x) { return shown(click, Column::highLevel, x); };
    const auto reg = [&click](std::string_view x) {
        return static_cast<Word>(shown(click, Column::registerLevel, x));
    };
    // Filled by position: A, B, the register results, the Pascal results, then the three
    // snapshots. Each snapshot is found by its own walk through the click's program.
    const ArithmeticClick c{static_cast<Word>(click.field("A")->value),
                            static_cast<Word>(click.field("B")->value),
                            {reg("x1"), reg("x2"), reg("x3"), reg("x4"), reg("x5")},
                            {high("x1"), high("x2"), high("x3"), high("x4"), high("x5")},
                            after(*click.program, listings::Op::Add),
                            after(*click.program, listings::Op::Sub),
                            after(*click.program, listings::Op::Mul)};
    const auto line = [&click](std::string_view x) {
        return *click.line(Column::registerLevel, x);
    };
    std::vector<Difference> differences;
    // Word and Integer are compared as int, so the 16-bit value counts without a sign: A = 5 and B
    // = 10 compare 65531 with -5 for x2 and differ.
    if (c.r.x1 != c.high.x1)
        differences.push_back({line("x1"), sumCause(c)});
    if (c.r.x2 != c.high.x2)
        differences.push_back({line("x2"), differenceCause(c)});
    if (c.r.x3 != c.high.x3)
        differences.push_back({line("x3"), productCause(c)});
    if (c.r.x4 != c.high.x4)
        differences.push_back({line("x4"), divisionCause(c)});
    // Tested apart from x4, since the rests can agree where the quotients do not: A = 40000 and B
    // = 2 divide 105536 instead of 40000, but both leave 0.
    if (c.r.x5 != c.high.x5)
        differences.push_back({line("x5"), remainderCause(c)});
    return differences;
}

std::vector<Difference> comparisonDifferences(const ClickResult &click)
{
    const auto line = click.line(Column::registerLevel, "x1");
    if (!line)
        return {};
    const auto high = static_cast<Word>(shown(click, Column::highLevel, "x1"));
    const auto x1 = static_cast<Word>(click.lines[*line].value);
    const auto A = static_cast<Word>(click.field("A")->value);
    const auto B = static_cast<Word>(click.field("B")->value);
    // Differs exactly when one of the two numbers is 32768 or more and the other is not: the sign
    // reading then turns their order round.
    if (x1 != high)
        return {
            {*line, signedCompareCause(A, B, after(*click.program, listings::Op::Cmp), high, x1)}};
    if (A < 32768 && B < 32768)
        return {}; // both read the same numbers
    // Here both numbers are 32768 or more. The results agree, so the note is unmarked.
    return {{*line, sameComparisonByChance(A, B, x1 == 1), false}};
}

std::vector<Difference> powerDifferences(const ClickResult &click)
{
    const auto line = click.line(Column::registerLevel, "erg");
    if (!line)
        return {};
    // The passes come from the click's own program, so the text names the count the machine went
    // through.
    const PowerClick c{click.field("basis")->value, click.field("expon")->value,
                       click.lines[*line].value, click.program->passes()};
    std::vector<Difference> differences;
    // From 1 upwards both columns multiply equally often and cannot differ. Only a result outside
    // the Integer range needs a note, and that stays unmarked; 2 hoch 10 gets none.
    if (c.expon >= 1) { // the low 32 bits of signed and unsigned products agree
        const auto exact = exactPower(c.basis, c.expon);
        if (!exact || *exact < -2147483648LL || *exact > 2147483647)
            differences.push_back({*line, wrapNote(c, exact), false});
    } else if (c.erg == shown(click, Column::highLevel, "erg")) {
        // With expon below 1 Pascal leaves 1, so agreement here means the loop also ended at 1.
        differences.push_back({*line, coincidenceNote(c), false});
    } else {
        // The one marked entry of this page; marked keeps its default of true.
        differences.push_back({*line, loopCause(c)});
    }
    // The sentence takes the fields' texts at the end of the click: a field it could not read
    // shows 1 there, though the click computed with 0.
    for (const char *name : {"basis", "expon"}) {
        // These notes come in addition to the one above, so a single line can carry several
        // entries, and both fields may add one.
        const FieldRead *read = click.field(name);
        if (read && read->failure)
            differences.push_back({*line, oneInTheSentence(*read), false});
    }
    return differences;
}

std::vector<Difference> causesOf(const pages::Page &page, const ClickResult &click)
{
    // A page without this function has no columns to compare, so not even the notes of its fields
    // are collected.
    if (!teaching::about(page).differences)
        return {};
    std::vector<Difference> causes;
    for (const FieldRead &read : click.fields) {
        const pages::Field *field = page.field(read.variable);
        if (!field)
            continue;
        // The line is missing if the click stopped before writing it. The note is then dropped
        // here, because a Difference needs an existing index.
        const auto line = click.line(Column::registerLevel, field->shownOn);
        std::string cause = fieldCause(*field, read);
        if (line && !cause.empty())
            causes.push_back({*line, std::move(cause), false});
    }
    // The page's own entries go behind the field notes; a reader of the list first learns which
    // value was used and then what came of it.
    const std::vector<Difference> differences = teaching::about(page).differences(click);
    causes.insert(causes.end(), differences.begin(), differences.end());
    return causes;
}

std::string clickSummary(const pages::Page &page, const ClickResult &click,
                         const std::vector<Difference> &causes, bool registerBoxEmpty)
{
    if (!click.error) {
        // Only marked causes count as a deviation. Unmarked notes explain lines that agree, so the
        // sentence that nothing deviates still appears beside them.
        const bool differs = std::any_of(causes.begin(), causes.end(),
                                         [](const Difference &cause) { return cause.marked; });
        return differs ? std::string()
                       : "Nach dem letzten Klick weicht kein Wert von der Pascal-Spalte ab.";
    }
    std::string summary;
    const auto divisor = std::find_if(page.fields.begin(), page.fields.end(),
                                      [](const pages::Field &field) { return field.divisor; });
    // Null when the page has no divisor field or the click did not read it.
    const FieldRead *read = divisor != page.fields.end() ? click.field(divisor->variable) : nullptr;
    // The order of the tests matters: a missing read is caught first, so the branches behind it
    // may use both divisor and read. A click that failed although the divisor was not 0 gets its
    // own error text.
    if (!read || read->value != 0)
        summary = "Der letzte Klick brach mit „" + *click.error + "“ ab.";
    else if (!fieldCauseStopsTheClick(*divisor, *read)) // else the field's cause says it
        summary = "Der letzte Klick rechnete mit " + std::string(divisor->variable) + " = 0. " +
                  facts::clickStopsAtZeroDivisor();
    // The blank is added only when a sentence precedes. If the field's cause already explains the
    // stop, this sentence stands alone.
    if (registerBoxEmpty)
        summary += std::string(summary.empty() ? "" : " ") +
                   "Bisher lief noch kein Klick bis zum Ende, darum steht hier noch kein Wert.";
    return summary;
}

} // namespace tavelin::teaching

// The causes of a click's differences. Every number in them is computed from the click's own
// values; every sentence says what the processor does, with which flag and which bit pattern.
#include "teaching/causes.h"

#include <algorithm>

#include "machine.h"
#include "teaching/numbertext.h"

namespace demos::teaching
{
namespace
{

std::string hex16(Word value)
{
    return hexadecimal(value, 16);
}

// Re-reads the 16-bit pattern in two's complement without changing a bit: 32767 stays 32767, 32768
// becomes −32768 and 65535 becomes −1.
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
    // Replays the program from its start. at(step) names the line about to run, so the state after
    // that instruction is at(step + 1). The first match wins, and a program that never reaches
    // `op` yields its final state instead.
    for (std::uint64_t step = 0; step < program.steps(); ++step) {
        const listings::Line &line = listing[program.at(step).line];
        // The kind is tested first because the op of a label or a blank line says nothing about
        // the program.
        if (line.kind == listings::LineKind::Instruction && line.instruction.op == op)
            return program.at(step + 1);
    }
    return program.end();
}

std::string flag(const machine::State &state, machine::Flag which)
{
    // A flag can be without a value in the model. The sentence then shows "?" rather than a
    // made-up 0 or 1.
    const machine::FlagValue value = state.flag(which);
    return value ? number(*value) : "?";
}

Word dxOf(const machine::State &state)
{
    // A DX without a value counts as 0, so the arithmetic on the high half has a number to work
    // with.
    return static_cast<Word>(state.get(listings::Reg::DX).value_or(0));
}

// A value the click wrote in `column` as `result`.
Integer shown(const ClickResult &click, Column column, std::string_view result)
{
    // Precondition: the click wrote this line. The optional index is dereferenced unchecked, so
    // the callers first test that the register-level lines exist.
    return click.lines.at(*click.line(column, result)).value;
}

// One click of page 1: its numbers, what both columns showed, and the machine after the
// instructions the causes speak of.
struct ArithmeticClick {
    Word A, B;
    struct {
        // Kept as Words, the width of AX and DX, while the Pascal results below are Integers. That
        // difference in type is what lets 65535 and −1 compare as unequal later.
        Word x1, x2, x3, x4, x5;
    } r; // the register-level column
    struct {
        Integer x1, x2, x3, x4, x5;
    } high; // the high-level column
    // afterMul serves three causes: the product itself, and the quotient and remainder, since div
    // still finds the high half that mul left in DX.
    machine::State afterAdd, afterSub, afterMul;
};

std::string sumCause(const ArithmeticClick &c)
{
    // Reached when the sum exceeds 65535. With A = 40000 and B = 30000 the Integer is 70000, AX
    // keeps 70000 − 65536 = 4464, and the carry is the lost 65536. The largest sum, 131070, still
    // fits in 17 bits.
    return number(c.A) + " + " + number(c.B) + " = " + number(c.high.x1) +
           " braucht 17 Bit. add ax, cx behält in AX nur die unteren 16 Bit, also " +
           number(c.r.x1) + ". Der Übertrag aus dem obersten Bit geht ins Carry-Flag: CF = " +
           flag(c.afterAdd, machine::Flag::CF) + ".";
}

std::string differenceCause(const ArithmeticClick &c)
{
    // Two Words differ by at most 65535 either way, and a difference from 0 up fits a Word. So x2
    // disagrees between the columns exactly when the difference is negative, which the text takes
    // for granted.
    const Integer difference = c.high.x2;
    std::string cause = number(c.A) + " − " + number(c.B) + " = " + number(difference) +
                        " ist negativ. sub ax, cx borgt dafür über das oberste Bit hinaus, und "
                        "CF = " +
                        flag(c.afterSub, machine::Flag::CF) +
                        " zeigt das Borgen an. In AX bleibt das Bitmuster " + hex16(c.r.x2) +
                        ". Ob es ein Vorzeichen hat, entscheidet, wer es liest. x2 ist ein Word "
                        "und liest es ohne Vorzeichen als " +
                        number(c.r.x2) + ".";
    // Down to −32768 the signed reading of the pattern gives back the true difference: 1 − 2
    // leaves 65535, read as −1. Below that it does not: 0 − 40000 leaves 25536, which is positive
    // in both readings, so the other ending is needed.
    if (difference >= -32768)
        return cause + " Mit Vorzeichen gelesen, im Zweierkomplement, ist dasselbe Muster " +
               number(signed16(c.r.x2)) + ".";
    return cause + " Auch mit Vorzeichen passt " + number(difference) +
           " nicht in 16 Bit: Die kleinste Zahl im Zweierkomplement ist " + number(-32768) + ".";
}

std::string productCause(const ArithmeticClick &c)
{
    const Word dx = dxOf(c.afterMul);
    // Rebuilds the full product from its halves instead of taking the Pascal value, which may have
    // overflowed. 300 · 300 gives DX = 1 and AX = 24464, and 65536 + 24464 = 90000. Even 65535 ·
    // 65535 = 4294836225 fits the unsigned 32 bits.
    const std::uint32_t product = std::uint32_t{dx} << 16 | c.r.x3;
    const std::string cf = flag(c.afterMul, machine::Flag::CF);
    const std::string of = flag(c.afterMul, machine::Flag::OF);
    std::string cause = number(c.A) + " · " + number(c.B) + " = " + number(product) +
                        " braucht mehr als 16 Bit. mul cx legt das Produkt in DX:AX: AX erhält "
                        "die unteren 16 Bit (" +
                        number(c.r.x3) + "), DX die oberen (" + number(dx) + "), und " +
                        (cf == of ? "CF = OF = " + cf : "CF = " + cf + ", OF = " + of) +
                        " zeigt, dass DX nicht 0 ist. mov x3, ax speichert nur AX.";
    // Past the largest signed 32-bit number the Pascal column is wrong too, and both errors must
    // be explained. 50000 · 50000 = 2500000000 appears there as 2500000000 − 4294967296 =
    // −1794967296.
    if (product > 2147483647u)
        cause += " Auch die Pascal-Spalte läuft über: " + number(product) +
                 " passt nicht in einen 32-Bit-Integer. Sie zeigt das Bitmuster " +
                 hexadecimal(product, 32) + " im Zweierkomplement gelesen: " + number(c.high.x3) +
                 ".";
    return cause;
}

// DX:AX as div cx finds it: DX still holds the high half of the product, AX holds A again.
std::uint32_t dividend(const ArithmeticClick &c)
{
    // Widening DX before the shift keeps the arithmetic unsigned. For A = B = 300, DX is 1 and the
    // dividend is 65536 + 300 = 65836.
    return std::uint32_t{dxOf(c.afterMul)} << 16 | c.A;
}

std::string divisionCause(const ArithmeticClick &c)
{
    // The promise at the end of the text that no divide error occurs rests on this DX being the
    // high half of A · B. As A is below 65536, A · B / 65536 is below B, so DX < CX. For A = B =
    // 300 the division is 65836 div 300 = 219 remainder 136, where Pascal gets 1 remainder 0.
    const Word dx = dxOf(c.afterMul);
    return "div cx teilt DX:AX, also DX · 65536 + AX. In DX steht aber noch " + number(dx) +
           ", die obere Hälfte des Produkts. Geteilt wird also " + number(dx) + " · 65536 + " +
           number(c.A) + " = " + number(dividend(c)) + ", nicht " + number(c.A) + ". " +
           number(dividend(c)) + " div " + number(c.B) + " = " + number(c.r.x4) + " Rest " +
           number(c.r.x5) + ". Mit mov dx, 0 vor div cx ergäbe sich " + number(c.A) + " div " +
           number(c.B) + " = " + number(c.high.x4) +
           ". Einen Divisionsfehler gibt es hier nie: DX (" + number(dx) +
           ") ist kleiner als CX (" + number(c.B) + "), also passt der Quotient in 16 Bit.";
}

std::string remainderCause(const ArithmeticClick &c)
{
    const std::string remainder = number(c.high.x5);
    return "div cx legt den Rest in DX. Er gehört zur Division von DX:AX = " + number(dividend(c)) +
           ", nicht von " + number(c.A) + ". " + number(dividend(c)) + " mod " + number(c.B) +
           " = " + number(c.r.x5) + ", aber " + number(c.A) + " mod " + number(c.B) + " = " +
           remainder + ". Mit mov dx, 0 vor div cx wäre der Rest " + remainder + ".";
}

// The flags are the machine's after cmp; `pascalX1` and `x1` are the two columns' x1.
std::string signedCompareCause(Word A, Word B, const machine::State &flags, Word pascalX1, Word x1)
{
    // The truth of A > B is read off the Pascal column, where x1 = 1 stands for "greater"; the
    // flags come from the machine. For A = 40000 and B = 1000 they are ZF = 0, SF = 1, OF = 0, so
    // jg does not jump although 40000 > 1000 holds for Words.
    std::string cause =
        "In Pascal sind A und B Words, und > vergleicht sie ohne Vorzeichen: " + number(A) + " > " +
        number(B) + " ist " + truth(pascalX1 == 1) +
        ". cmp ax, B rechnet AX − B nur für die Flags, hier ZF = " +
        flag(flags, machine::Flag::ZF) + ", SF = " + flag(flags, machine::Flag::SF) +
        ", OF = " + flag(flags, machine::Flag::OF) +
        ". jg liest sie mit Vorzeichen: Es springt, wenn ZF = 0 und SF = OF.";
    // The signed and unsigned orders disagree only when exactly one of the numbers is 32768 or
    // more. For a click that differs, this loop therefore adds one sentence, such as 40000
    // standing for −25536.
    for (const Word value : {A, B}) {
        if (value >= 32768)
            cause += " Im Zweierkomplement gelesen steht " + number(value) + " (" + hex16(value) +
                     ") für " + number(signed16(value)) + ".";
    }
    // The jump is inferred from the x1 the click wrote, so the sentence agrees with the displayed
    // result.
    const bool jumps = x1 == 1;
    return cause + " " + number(signed16(A)) + " > " + number(signed16(B)) + " ist " +
           truth(jumps) + (jumps ? ", also springt jg" : ", also springt jg nicht") +
           ", und x1 wird " + number(x1) + ".";
}

// One click of page 4: its numbers, the register-level result, and how often the body of the
// mul / loop sequence ran for ECX = expon (loop decrements before it tests, so 0 means 2^32).
struct PowerClick {
    Integer basis, expon, erg;
    // 64 bits wide because the count for ECX = 0 is 4294967296, one more than 32 bits can hold.
    std::uint64_t passes;
};

std::string passesText(const PowerClick &c)
{
    return c.passes == std::uint64_t{1} << 32 ? "2^32-mal (4294967296-mal)"
                                              : number(c.passes) + "-mal";
}

std::string loopCause(const PowerClick &c)
{
    std::string cause;
    // The caller has already dropped exponents from 1 up, so the second branch deals with negative
    // ones. The cast to 32 unsigned bits turns −1 into $FFFFFFFF, which loop counts down in
    // 4294967295 passes.
    if (c.expon == 0)
        cause = "loop zählt ECX erst um 1 herunter und prüft dann auf 0. Aus ECX = 0 wird dabei "
                "4294967295 ($FFFFFFFF), also geht es weiter: Die Schleife läuft " +
                passesText(c) + ".";
    else
        cause = "ECX = " + number(c.expon) + " ist das Bitmuster " +
                hexadecimal(static_cast<std::uint32_t>(c.expon), 32) +
                ". loop zählt es ohne Vorzeichen herunter bis 0: Die Schleife läuft " +
                passesText(c) + ".";
    cause += " Die Pascal-Schleife läuft bei expon < 1 gar nicht, ergeb bleibt 1. Von " +
             number(c.basis) + " hoch " + number(c.passes) +
             " behält EAX die unteren 32 Bit, als Integer gelesen " + number(c.erg);
    // The remark on two's complement is added just for a negative result. Basis 3 with expon = −1
    // ends at the pattern 2863311531, shown as −1431655765; basis 2 ends at 0 and needs no remark.
    return cause + (c.erg < 0 ? " (Zweierkomplement)." : ".");
}

std::string coincidenceNote(const PowerClick &c)
{
    std::string note = "Gleich nur durch Zufall: Die Schleife mit loop lief " + passesText(c) +
                       ", die Pascal-Schleife gar nicht. " + number(c.basis) + " hoch " +
                       number(c.passes) + " lässt in den unteren 32 Bit ebenfalls 1 übrig";
    // An odd number to the power 2^32 leaves 1 in the low 32 bits, while an even one leaves 0. The
    // general rule is therefore quoted for expon = 0 alone. Other coincidences depend on the
    // numbers: −1 with expon = −2 runs an even 4294967294 passes and also ends at 1.
    if (c.expon == 0 && (c.basis & 1) != 0)
        note += ", wie jede ungerade Basis hoch 2^32";
    note += ".";
    if (c.expon == 0)
        return note + " loop überspringt die Schleife bei ECX = 0 also nicht.";
    return note + " Für loop ist ECX = " + number(c.expon) + " keine negative Zahl, sondern " +
           number(c.passes) + ".";
}

// A text as the causes quote it: short enough for one glance.
std::string quoted(std::string_view typed)
{
    constexpr std::size_t longest = 20;
    // Counts bytes, not characters. If 19 ASCII letters precede an "ä", byte 20 is the second half
    // of that letter, so the loop steps back to 19 and drops it whole. A text of exactly 20 bytes
    // is kept without an ellipsis.
    std::size_t end = std::min(typed.size(), longest);
    while (end < typed.size() && (typed[end] & 0xC0) == 0x80)
        --end; // never inside a UTF-8 character
    std::string text(typed.substr(0, end));
    if (end < typed.size())
        text += "…";
    return "„" + text + "“";
}

std::string failedConversionCause(std::string_view variable, const FieldRead &read)
{
    // An empty field gets its own sentence, since quoting it would show a pair of quotation marks
    // around nothing.
    const bool blank = read.failure == ConversionFailure::empty;
    const std::string_view typed = read.typed;
    std::string cause =
        blank ? "Das Feld für " + std::string(variable) + " war leer."
              : quoted(typed) + " im Feld für " + std::string(variable) + " ist keine Zahl.";
    return cause + " Gerechnet wurde darum mit " + std::string(variable) +
           " = 0. Das Feld zeigt jetzt 1; damit rechnet erst der nächste Klick.";
}

} // namespace

std::vector<Difference> arithmeticDifferences(const ClickResult &click)
{
    // x1 stands for all five results: once it exists, the lambdas below dereference the lines of
    // x2 to x5 without a test. A click that wrote some of them but not others would break this.
    if (!click.line(Column::registerLevel, "x1"))
        return {};
    const auto high = [&click](std::string_view x) { return shown(click, Column::highLevel, x); };
    const auto reg = [&click](std::string_view x) {
        return static_cast<Word>(shown(click, Column::registerLevel, x));
    };
    // Each call of after replays the program from the start, so the three states are independent
    // of one another. The fields A and B must exist on the page, as they are dereferenced
    // unchecked.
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
    // The Word is widened before the comparison, so values are compared, not bit patterns. For A =
    // 1 and B = 2, x2 is 65535 here and −1 in Pascal: the same low 16 bits, yet a difference to
    // explain.
    if (c.r.x1 != c.high.x1)
        differences.push_back({line("x1"), sumCause(c)});
    if (c.r.x2 != c.high.x2)
        differences.push_back({line("x2"), differenceCause(c)});
    if (c.r.x3 != c.high.x3)
        differences.push_back({line("x3"), productCause(c)});
    if (c.r.x4 != c.high.x4)
        differences.push_back({line("x4"), divisionCause(c)});
    // Tested apart from x4 because the remainder can agree by itself. With A = B = 256, div
    // computes 65792 div 256 = 257 instead of 1, but both remainders are 0.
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
    // Equal results need no explanation, even if a number is 32768 or more: when both are, the
    // signed and unsigned orders agree.
    if (x1 == high)
        return {};
    const auto A = static_cast<Word>(click.field("A")->value);
    const auto B = static_cast<Word>(click.field("B")->value);
    return {{*line, signedCompareCause(A, B, after(*click.program, listings::Op::Cmp), high, x1)}};
}

std::vector<Difference> powerDifferences(const ClickResult &click)
{
    const auto line = click.line(Column::registerLevel, "erg");
    if (!line)
        return {};
    const PowerClick c{click.field("basis")->value, click.field("expon")->value,
                       click.lines[*line].value, click.program->passes()};
    if (c.expon >= 1)
        return {}; // the low 32 bits of signed and unsigned products agree
    // From here expon is below 1, so Pascal ran no pass and loop ran billions. An equal result is
    // thus a coincidence, reported with marked = false so that the line gets a note without
    // counting as different.
    if (c.erg == shown(click, Column::highLevel, "erg"))
        return {{*line, coincidenceNote(c), false}};
    return {{*line, loopCause(c)}};
}

std::string fieldCause(const pages::Field &field, const FieldRead &read)
{
    // The empty string tells causesOf that this field has nothing to report.
    if (!read.failure)
        return {};
    std::string cause = failedConversionCause(field.variable, read);
    // A divisor that did not convert was computed with as 0, so the division fails as well and the
    // text has to say so.
    if (field.divisor)
        cause += " Mit B = 0 bricht x4 := A div B mit »Division durch Null« ab.";
    return cause;
}

std::vector<Difference> causesOf(const pages::Page &page, const ClickResult &click)
{
    // A page without a comparison function has no causes at all, not even for its fields.
    if (!page.differences)
        return {};
    std::vector<Difference> causes;
    for (const FieldRead &read : click.fields) {
        const pages::Field *field = page.field(read.variable);
        if (!field)
            continue;
        // The line can be absent when the click stopped before writing it. The field's cause then
        // has no line to hang on and is left out of the list.
        const auto line = click.line(Column::registerLevel, field->shownOn);
        std::string cause = fieldCause(*field, read);
        if (line && !cause.empty())
            causes.push_back({*line, std::move(cause)});
    }
    const std::vector<Difference> differences = page.differences(click);
    // Appended after the field causes, so a reader learns first that a 0 was used. One line may
    // occur twice in the result, once for a field and once for its difference; callers must not
    // expect unique lines.
    causes.insert(causes.end(), differences.begin(), differences.end());
    return causes;
}

} // namespace demos::teaching

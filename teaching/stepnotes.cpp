// The step panel's notes. Each number comes from the machine's state at that position, so a note
// says what the panel shows beside it.
#include "teaching/stepnotes.h"

#include <optional>

#include "pages/doubleloop.h"
#include "pages/listings.h"
#include "teaching/facts.h"
#include "teaching/listinghelp.h"
#include "teaching/numbertext.h"

namespace tavelin::teaching
{
namespace
{

using listings::Op;
using listings::Reg;
using listings::Var;
using machine::Flag;
using machine::State;

// The instruction about to run, if it is an `op`.
const listings::Instruction *next(const machine::Program &program, const State &state, Op op)
{
    const listings::Listing listing = program.listing();
    // The size test has to come first, since the other two index the listing with state.line,
    // which lies past the last line once the listing has run out. Callers take the null result as
    // "nothing to say at this step".
    if (state.line >= listing.size() ||
        listing[state.line].kind != listings::LineKind::Instruction ||
        listing[state.line].instruction.op != op)
        return nullptr;
    return &listing[state.line].instruction;
}

// "?" stands for an undefined flag; jumpNote returns before it calls this unless all three flags
// are known.
std::string bit(machine::FlagValue flag)
{
    return flag ? number(*flag) : "?";
}

// The blank line goes in only between two non-empty parts; with one part empty, the sum is just
// the other.
std::string joined(const std::string &first, const std::string &second)
{
    return first.empty() || second.empty() ? first + second : first + "\n\n" + second;
}

// Page 1, at div cx with CX = 0.
std::string divideErrorNote()
{
    return "Hier ist CX = 0, und durch 0 teilt der Prozessor nicht: Bei div cx bricht er mit "
           "einem Divisionsfehler ab. Es gibt darum keinen weiteren Schritt. " +
           facts::clickStopsAtZeroDivisor();
}

// Page 1, at div cx: DX still holds the product's upper half, so DX:AX is divided.
std::string divNote(const State &state)
{
    const std::uint32_t dx = state.get(Reg::DX).value_or(0), ax = state.get(Reg::AX).value_or(0);
    // The fallback 1 keeps the divisions below defined when CX is unknown. It does not replace a
    // known 0, so that case must already have gone to divideErrorNote.
    const std::uint32_t cx = state.get(Reg::CX).value_or(1);
    // Held in 32 bits so that A * B cannot overflow for 16-bit factors: 65535 · 65535 = 4294836225
    // still fits.
    const std::uint32_t A = state.variable(listings::var::A).value_or(0),
                        B = state.variable(listings::var::B).value_or(0);
    // With A = B = 300 the product 90000 leaves DX = 1 and AX = 24464, and 1 · 65536 + 24464 gives
    // 90000 again; CX = 7 then yields quotient 12857 and rest 1.
    const std::uint32_t dividend = dx << 16 | ax;
    std::string note = "Der Befehl div cx teilt DX:AX, nicht AX allein. In DX steht ";
    note += dx == 0 ? "0, denn das Produkt " + number(A) + " · " + number(B) + " = " +
                          number(A * B) + " passt in 16 Bit"
                    : "noch " + number(dx) + ", die obere Hälfte des Produkts " + number(A) +
                          " · " + number(B) + " = " + number(A * B);
    return note + ", und seit mul cx hat kein Befehl DX verändert. Geteilt wird also " +
           number(dx) + " · 65536 + " + number(ax) + " = " + number(dividend) +
           " durch CX = " + number(cx) + ". AX erhält den Quotienten " + number(dividend / cx) +
           ", DX den Rest " + number(dividend % cx) + ".";
}

// Page 2, at jg: whether it jumps, and why, from the flags cmp has set.
std::string jumpNote(const listings::Instruction &jg, const State &state)
{
    const auto zf = state.flag(Flag::ZF), sf = state.flag(Flag::SF), of = state.flag(Flag::OF);
    const auto ax = state.get(Reg::AX), b = state.variable(listings::var::B);
    // A single unknown value leaves the note empty, because the text below dereferences all five.
    if (!zf || !sf || !of || !ax || !b)
        return {};
    const std::string label(jg.target.label);
    std::string note = facts::jgRule(label) + " Hier ist ZF = " + bit(zf) + ", SF = " + bit(sf) +
                       " und OF = " + bit(of) + ". ";
    if (*zf)
        return note + "ZF = 1 heißt, dass AX und B gleich sind, also springt jg nicht.";
    // The same 16 bits read with their sign, as jg treats them: 65535 becomes −1 and so is not
    // greater than 1.
    const std::string a = number(static_cast<std::int16_t>(*ax));
    const std::string bs = number(static_cast<std::int16_t>(*b));
    // Left open after "ist" on purpose: the two returns below complete it with "nicht größer als"
    // or "größer als".
    const std::string readAsSigned = " Als Zahlen mit Vorzeichen gelesen ist AX = " + a +
                                     " und B = " + bs + ", und " + a + " ist ";
    if (*sf != *of)
        return note + "SF und OF sind verschieden, also springt jg nicht." + readAsSigned +
               "nicht größer als " + bs + ".";
    // SF alone would not decide. For AX = 30000 and B = −30000 the difference 60000 has its top
    // bit set, so SF = 1, but it also overflows, so OF = 1, and the equal flags mean greater.
    return note + "ZF ist 0, und SF ist gleich OF, also springt jg nach " + label + "." +
           readAsSigned + "größer als " + bs + ".";
}

// "1 Durchlauf", "4 Durchläufe": a count with its noun in the right number.
std::string counted(std::uint64_t count, const std::string &one, const std::string &many)
{
    return number(static_cast<std::int64_t>(count)) + " " + (count == 1 ? one : many);
}

// `subject` must bring its own verb, as in "Die gezeigte Schleife schriebe"; this adds only where
// the writing goes.
std::string beyondArray(const std::string &subject)
{
    return subject + " über das Ende von Array x hinaus (Array x hat die Elemente 0 bis " +
           number(highLevel::lastIndexOfX) + ").";
}

// The first pass in which mul basis leaves 32 bits, with basis read unsigned; none if it never
// does (basis 0 or 1). From 2 on, EAX at least doubles each pass, so it takes at most 32.
std::optional<std::uint64_t> firstWidePass(std::uint32_t basis)
{
    // EAX is 1 before the first pass. For basis 10, pass 9 gives 1000000000, which still fits, and
    // pass 10 gives 10000000000, so the result is 10; for basis 2 it is 32.
    std::uint64_t eax = 1;
    for (std::uint64_t pass = 1; basis >= 2 && pass <= 33; ++pass) {
        const std::uint64_t product = eax * basis;
        // Only products below 2^32 are carried on, so the next multiplication cannot overflow 64
        // bits.
        if (product >> 32)
            return pass;
        eax = product;
    }
    return std::nullopt;
}

// Page 4, right after the mul basis whose product first needs more than 32 bits.
std::string widePowerNote(const machine::Program &program, const State &state)
{
    // With loop about to run, mul has just left its product in EDX:EAX and ECX has not yet been
    // lowered for this pass.
    if (!next(program, state, Op::Loop))
        return {};
    // Both variables are dereferenced untested, so the state must hold them. They are taken as
    // unsigned patterns because mul reads them so.
    const auto basis = static_cast<std::uint32_t>(*state.variable(listings::var::basis));
    const auto expon = static_cast<std::uint32_t>(*state.variable(listings::var::expon));
    const auto ecx = state.get(Reg::ECX), eax = state.get(Reg::EAX), edx = state.get(Reg::EDX);
    const auto first = firstWidePass(basis);
    // expon − ECX passes are complete and this is the next: expon 12 with ECX = 3 is pass 10. The
    // 32-bit subtraction wraps as ECX does, so the count also holds for an exponent of 0, where
    // ECX goes from 0 to 4294967295.
    if (!ecx || !eax || !edx || !first || std::uint64_t{expon - *ecx} + 1 != *first)
        return {};
    // Unsigned throughout: the product of two 32-bit patterns may need all 64 bits.
    const std::uint64_t product = std::uint64_t{*edx} << 32 | *eax;
    // Dividing the product by basis gives back EAX as it was before mul, without a rest; basis is
    // at least 2 here, or `first` would be empty. The 64-bit values go through std::to_string
    // because they can exceed the signed 64-bit range, as with basis −1 in pass 2.
    std::string note = "Der Befehl mul basis hat eben zum ersten Mal ein Produkt über 32 Bit "
                       "ergeben: " +
                       std::to_string(product / basis) + " · " + number(basis) + " = " +
                       std::to_string(product) + ". EDX erhält die oberen 32 Bit (" + number(*edx) +
                       "), EAX die unteren (" + number(*eax) +
                       "), und CF = OF = 1 zeigt das an. Weiter gerechnet wird nur mit EAX.";
    if (static_cast<Integer>(basis) < 0)
        note += " Dabei liest der Befehl mul die Basis ohne Vorzeichen: Das Bitmuster " +
                hexadecimal(basis, 32) + " von basis = " + number(static_cast<Integer>(basis)) +
                " zählt als " + number(basis) + ".";
    // The counterpart of the test in powerStepNote: below 1 this sentence is left out, and the
    // text about the loop's passes stands in front instead.
    if (static_cast<Integer>(expon) >= 1)
        note += " " + facts::lowBitsAgree();
    return note;
}

} // namespace

std::string arithmeticStepNote(const machine::Program &program, const State &state)
{
    // Both notes belong to the position before div runs, so the divide error is reported only if
    // the machine leaves state.line at div when it stops.
    if (!next(program, state, Op::Div))
        return {};
    return state.divideError ? divideErrorNote() : divNote(state);
}

std::string comparisonStepNote(const machine::Program &program, const State &state)
{
    const listings::Instruction *jg = next(program, state, Op::Jg);
    return jg ? jumpNote(*jg, state) : std::string();
}

// Unlike the other pages' notes, this one does not depend on the line about to run: A alone
// chooses among above maxPasses, 2 and more, exactly 1, and 0 or less.
std::string doubleLoopStepNote(const machine::Program &program, const State &state)
{
    const auto A = static_cast<Integer>(*state.variable(listings::var::A));
    std::string note =
        facts::shownLoopOnly() +
        " Die Zeile „Element“ zeigt, was ein Speicherbefehl schreibt; das Array x, das die "
        "Zeitmessung füllt, bleibt im Einzelschritt unberührt. " +
        facts::timedLoop();
    if (facts::timedOnTheModel())
        note += " " + facts::timeOfTheModel();
    if (A > maxPasses) {
        note += " " + facts::refusedAboveMaximum();
        // The shown loop writes from x[0] on, so its last index is one less than its passes: 5
        // passes end at x[4].
        if (program.passes() - 1 > static_cast<std::uint64_t>(highLevel::lastIndexOfX))
            note += " " + beyondArray("Die gezeigte Schleife schriebe mit A = " + number(A));
        return note;
    }
    if (A >= 2) {
        // The timed loop's outer and inner counts are both A − 1, so A = 5 gives 4 passes of 4
        // stores, 16 in all.
        const auto passes = static_cast<std::uint64_t>(A - 1);
        if (passes == 1)
            return note + " Bei A = 2 ist das 1 Durchlauf mit 1 Speicherbefehl.";
        return note + " Bei A = " + number(A) + " sind das " +
               counted(passes, "Durchlauf", "Durchläufe") + " mit je " +
               counted(passes, "Speicherbefehl", "Speicherbefehlen") + ", " +
               counted(passes * passes, "Speicherbefehl", "Speicherbefehle") + " insgesamt.";
    }
    // Only A of 1 or less gets here. The shown loop still writes at least once, and for A = −1 it
    // needs 4294967295 passes until ECX has the same pattern.
    note += " " + facts::timedLoopWritesNothing();
    if (A == 1)
        return note + " Die gezeigte Schleife dagegen schreibt bei A = 1 genau einmal, nämlich "
                      "x[0] := 0.";
    // ECX starts at 0, but cmp compares only after inc ecx: with A = 0 the first match is at 2^32.
    return note +
           " Die gezeigte Schleife dagegen vergleicht ECX erst am Ende eines Durchlaufs, nach "
           "inc ecx, mit A (" +
           hexadecimal(static_cast<std::uint32_t>(A), 32) +
           ") und endet erst bei gleichem Bitmuster. Da ECX in jedem Durchlauf um 1 wächst, ist "
           "das erst nach " +
           number(static_cast<std::int64_t>(program.passes())) + " Durchläufen so. " +
           beyondArray("Lange vorher schriebe die gezeigte Schleife");
}

std::string powerStepNote(const machine::Program &program, const State &state)
{
    const auto expon = static_cast<Integer>(*state.variable(listings::var::expon));
    // The first part stays the same at every step of a click, while the second appears only at the
    // one step where the product first outgrows 32 bits.
    return joined(expon < 1 ? facts::loopFor(expon) : std::string(), widePowerNote(program, state));
}

std::string flagNote(Flag flag, machine::FlagValue value, const listings::Line *writer)
{
    const std::string name = facts::flagName(flag);
    // Tested before `writer` is dereferenced; it also separates a flag never written from one that
    // an instruction left undefined, since both have no value.
    if (!writer)
        return name + " zeigt noch „–“: Bisher hat kein Befehl es gesetzt.";
    const listings::Instruction &in = writer->instruction;
    // The text up to its first blank is the mnemonic, "mul" from "mul basis"; a line without a
    // blank is used whole.
    const std::string line = lineWithoutLayout(writer->text);
    if (!value) // mul or div: the processor leaves the flag undefined
        return name + " ist unbestimmt („?“). Zuletzt hat der Befehl " + line +
               " es verändert, und nach " + line.substr(0, line.find(' ')) +
               " legt der Prozessor keinen Wert dafür fest.";
    return name + " = " + number(*value) + ". Zuletzt hat der Befehl " + line +
           " es gesetzt: " + facts::flagRule(flag, in.op, bitsOf(in)) + ".";
}

std::string keepEquationsTogether(std::string text)
{
    // ":=" needs its own entry, because " = " with its leading blank does not match inside " := ".
    for (const std::string_view op : {"=", "≠", "≤", "−", "+", "·", ":=", ">"}) {
        const std::string spaced = " " + std::string(op) + " ";
        const std::string kept = "\u00A0" + std::string(op) + "\u00A0";
        // `at` need not move past a replacement: the new text has no ordinary blanks, so it cannot
        // match again. In "3 = 1 + 2" both operators are bound, which leaves no place to break.
        for (std::size_t at = 0; (at = text.find(spaced, at)) != std::string::npos;)
            text.replace(at, spaced.size(), kept);
    }
    return text;
}

} // namespace tavelin::teaching

// What each instruction and each register is for, in words a learner reads beside a listing
// line (F1, hovering): one row each, in the order of the machine's tables
// (machine/instructionset.h). What an instruction does to the flags, and where a register lies, are
// worded from those tables' columns (listinghelp.cpp); a new instruction or register adds its row
// here.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "machine/instructionset.h"

namespace tavelin::teaching
{

using listings::Op;
using listings::Reg;

// clang-format off
inline constexpr std::array<std::pair<Op, std::string_view>, listings::opCount> instructionTexts = {{
    {Op::Mov,
     "Kopiert den zweiten Operanden in den ersten; der zweite bleibt, wie er ist. Beide haben "
     "dieselbe Breite."},
    {Op::Add,
     "Addiert den zweiten Operanden zum ersten: Ziel := Ziel + Quelle. Vom Ergebnis bleiben so "
     "viele Bits, wie das Ziel hat; ein Übertrag über das oberste Bit hinaus kommt nach CF."},
    {Op::Sub,
     "Subtrahiert den zweiten Operanden vom ersten: Ziel := Ziel − Quelle. Ist die Quelle, ohne "
     "Vorzeichen gelesen, größer als das Ziel, muss der Prozessor borgen: CF = 1, sonst CF = 0. "
     "Das Ziel erhält die Differenz im Zweierkomplement, etwa $FFFF (−1) für 0 − 1 in 16 Bit."},
    {Op::Mul,
     "Multipliziert ohne Vorzeichen den Operanden mit AL, AX oder EAX, je nachdem, ob er 8, 16 "
     "oder 32 Bit breit ist. Das Produkt ist doppelt so breit: AX := AL · Operand, DX:AX := AX · "
     "Operand, EDX:EAX := EAX · Operand. CF = OF = 1, wenn die obere Hälfte nicht 0 ist, sonst 0."},
    {Op::Div,
     "Teilt ohne Vorzeichen AX, DX:AX oder EDX:EAX durch den Operanden: Der Quotient kommt nach "
     "AL, AX oder EAX, der Rest nach AH, DX oder EDX. Vorher muss die obere Hälfte (AH, DX oder "
     "EDX) stimmen, meist 0, etwa mit xor edx, edx. Ist der Operand 0 oder passt der Quotient "
     "nicht in sein Register, löst der Prozessor einen Divisionsfehler aus, und das Programm "
     "bricht ab."},
    {Op::Cmp,
     "Rechnet erster Operand − zweiter Operand wie sub, aber nur für die Flags; der erste Operand "
     "bleibt, wie er ist. Ein bedingter Sprung danach wertet die Flags aus."},
    {Op::Inc,
     "Zählt den Operanden um 1 hoch, wie add mit 1, nur ohne CF zu ändern."},
    {Op::Jg,
     "Springt, wenn ZF = 0 und SF = OF ist. Nach cmp heißt das: Der erste Operand ist, mit "
     "Vorzeichen gelesen, größer als der zweite."},
    {Op::Jmp,
     "Springt immer zur Sprungmarke, ohne Bedingung."},
    {Op::Jne,
     "Springt, wenn ZF = 0 ist. Nach cmp heißt das: Die beiden Operanden sind verschieden."},
    {Op::Loop,
     "Zählt ECX um 1 herunter und springt, wenn ECX danach nicht 0 ist. Steht ECX schon beim "
     "Eintritt in die Schleife auf 0, macht das erste loop daraus $FFFFFFFF: Die Schleife läuft "
     "dann 2^32-mal (4294967296-mal)."},
    {Op::Movzx,
     "Kopiert einen 8- oder 16-Bit-Wert in ein breiteres Register und füllt dessen obere Bits mit "
     "0: Der Wert bleibt ohne Vorzeichen gelesen derselbe."},
    {Op::Movsx,
     "Kopiert einen 8- oder 16-Bit-Wert in ein breiteres Register und füllt dessen obere Bits mit "
     "dem obersten Bit des Werts, seinem Vorzeichen: Der Wert bleibt mit Vorzeichen gelesen "
     "derselbe, aus $FF (−1) wird $FFFF oder $FFFFFFFF."},
    {Op::Adc,
     "Addiert den zweiten Operanden und dazu CF zum ersten: Ziel := Ziel + Quelle + CF. So setzt "
     "man eine Addition fort, die für ein Register zu breit ist."},
    {Op::Sbb,
     "Subtrahiert den zweiten Operanden und dazu CF vom ersten: Ziel := Ziel − Quelle − CF. So "
     "ergibt sbb r, r den Wert 0, wenn CF = 0 war, sonst −1 (alle Bits 1)."},
    {Op::Dec,
     "Zählt den Operanden um 1 herunter, wie sub mit 1, nur ohne CF zu ändern."},
    {Op::Neg,
     "Kehrt das Vorzeichen um: Ziel := 0 − Ziel, im Zweierkomplement. CF = 0, wenn der Operand 0 "
     "war, sonst 1. Nur der kleinste Wert, etwa −128 ($80) in 8 Bit, bleibt, wie er ist; dann wird"
     " OF = 1."},
    {Op::Test,
     "Verknüpft beide Operanden bitweise mit Und wie and, aber nur für die Flags; der erste "
     "Operand bleibt, wie er ist. So wird ZF bei test r, r genau dann 1, wenn r = 0 ist."},
    {Op::And,
     "Verknüpft den ersten Operanden bitweise mit dem zweiten (Und) und legt das Ergebnis im "
     "ersten ab: Ein Bit ist 1, wenn das Bit an derselben Stelle in beiden Operanden 1 ist. So "
     "ergibt and r, 0 immer 0."},
    {Op::Or,
     "Verknüpft den ersten Operanden bitweise mit dem zweiten (Oder) und legt das Ergebnis im "
     "ersten ab: Ein Bit ist 1, wenn das Bit an derselben Stelle in mindestens einem der Operanden"
     " 1 ist."},
    {Op::Xor,
     "Verknüpft den ersten Operanden bitweise mit dem zweiten (exklusives Oder) und legt das "
     "Ergebnis im ersten ab: Ein Bit ist 1, wenn das Bit an derselben Stelle in genau einem der "
     "Operanden 1 ist. So ergibt xor r, r immer 0, ganz gleich, was vorher in r stand."},
    {Op::Not,
     "Kippt jedes Bit des Operanden: Aus 0 wird 1, aus 1 wird 0."},
    {Op::Shl,
     "Schiebt die Bits des Ziels um die Schiebeweite (eine Zahl oder CL) nach links; von rechts "
     "kommen Nullen nach. Jeder Schritt um eine Stelle verdoppelt den Wert, solange links keine 1 "
     "hinausfällt. Das zuletzt hinausgeschobene Bit kommt nach CF. Der Prozessor nimmt von der "
     "Schiebeweite nur den Rest beim Teilen durch 32 (aus 33 wird 1); ist dieser 0, bleiben die "
     "Flags, wie sie sind. OF ist nur bei diesem Rest 1 bestimmt, CF nur, wenn der Rest kleiner "
     "als die Breite des Ziels ist (bei 8 oder 16 Bit kann er größer sein; dann wird das Ziel 0)."},
    {Op::Shr,
     "Schiebt die Bits des Ziels um die Schiebeweite (eine Zahl oder CL) nach rechts; von links "
     "kommen Nullen nach. Jeder Schritt um eine Stelle halbiert den Wert ohne Vorzeichen, "
     "abgerundet. Das zuletzt hinausgeschobene Bit kommt nach CF. Der Prozessor nimmt von der "
     "Schiebeweite nur den Rest beim Teilen durch 32 (aus 33 wird 1); ist dieser 0, bleiben die "
     "Flags, wie sie sind. OF ist nur bei diesem Rest 1 bestimmt (das alte oberste Bit), CF nur, "
     "wenn der Rest kleiner als die Breite des Ziels ist (bei 8 oder 16 Bit kann er größer sein; "
     "dann wird das Ziel 0)."},
    {Op::Sar,
     "Schiebt die Bits des Ziels um die Schiebeweite (eine Zahl oder CL) nach rechts; von links "
     "kommt jedes Mal das oberste Bit, das Vorzeichen, nach. Jeder Schritt um eine Stelle halbiert"
     " den Wert mit Vorzeichen, abgerundet nach unten: Aus −3 wird −2. Das zuletzt "
     "hinausgeschobene Bit kommt nach CF. Der Prozessor nimmt von der Schiebeweite nur den Rest "
     "beim Teilen durch 32 (aus 33 wird 1); ist dieser 0, bleiben die Flags, wie sie sind. OF ist "
     "nur bei diesem Rest 1 bestimmt (dann 0). Ist der Rest so groß wie die Breite des Ziels oder "
     "größer, besteht das Ziel danach nur noch aus Vorzeichenbits."},
    {Op::Imul,
     "Multipliziert mit Vorzeichen. Mit einem Operanden wie mul: Das doppelt so breite Produkt "
     "kommt nach AX, DX:AX oder EDX:EAX. Mit zwei Operanden (16 oder 32 Bit): Ziel := Ziel · "
     "Quelle; vom Produkt bleibt nur, was ins Ziel passt. CF = OF = 1, wenn das Produkt mit "
     "Vorzeichen nicht in die untere Hälfte passt, sonst 0."},
    {Op::Idiv,
     "Teilt mit Vorzeichen AX, DX:AX oder EDX:EAX durch den Operanden: Der Quotient kommt nach AL,"
     " AX oder EAX, gerundet in Richtung 0, der Rest mit dem Vorzeichen des Dividenden nach AH, DX"
     " oder EDX. Vorher muss die obere Hälfte das Vorzeichen enthalten: Dafür sorgt cwd bei 16 "
     "Bit, cdq bei 32 Bit, bei 8 Bit etwa movsx ax, al. Ist der Operand 0 oder passt der Quotient "
     "nicht in sein Register, löst der Prozessor einen Divisionsfehler aus, und das Programm "
     "bricht ab."},
    {Op::Cwd,
     "Füllt DX mit dem obersten Bit von AX: DX := $FFFF, wenn AX mit Vorzeichen gelesen negativ "
     "ist, sonst 0. So wird AX zum 32-Bit-Dividenden DX:AX für idiv."},
    {Op::Cdq,
     "Füllt EDX mit dem obersten Bit von EAX: EDX := $FFFFFFFF, wenn EAX mit Vorzeichen gelesen "
     "negativ ist, sonst 0. So wird EAX zum 64-Bit-Dividenden EDX:EAX für idiv."},
    {Op::Je,
     "Springt, wenn ZF = 1 ist. Nach cmp heißt das: Die beiden Operanden sind gleich."},
    {Op::Jge,
     "Springt, wenn SF = OF ist. Nach cmp heißt das: Der erste Operand ist, mit Vorzeichen "
     "gelesen, größer als der zweite oder gleich."},
    {Op::Jl,
     "Springt, wenn SF ≠ OF ist. Nach cmp heißt das: Der erste Operand ist, mit Vorzeichen "
     "gelesen, kleiner als der zweite."},
    {Op::Jle,
     "Springt, wenn ZF = 1 oder SF ≠ OF ist. Nach cmp heißt das: Der erste Operand ist, mit "
     "Vorzeichen gelesen, kleiner als der zweite oder gleich."},
    {Op::Ja,
     "Springt, wenn CF = 0 und ZF = 0 ist. Nach cmp heißt das: Der erste Operand ist, ohne "
     "Vorzeichen gelesen, größer als der zweite."},
    {Op::Jae,
     "Springt, wenn CF = 0 ist. Nach cmp heißt das: Der erste Operand ist, ohne Vorzeichen "
     "gelesen, größer als der zweite oder gleich."},
    {Op::Jb,
     "Springt, wenn CF = 1 ist. Nach cmp heißt das: Der erste Operand ist, ohne Vorzeichen "
     "gelesen, kleiner als der zweite."},
    {Op::Jbe,
     "Springt, wenn CF = 1 oder ZF = 1 ist. Nach cmp heißt das: Der erste Operand ist, ohne "
     "Vorzeichen gelesen, kleiner als der zweite oder gleich."},
    {Op::Jecxz,
     "Springt, wenn ECX = 0 ist; die Flags liest er nicht. Vor eine Schleife mit loop gesetzt, "
     "springt der Befehl jecxz bei ECX = 0 über sie hinweg; sonst liefe sie 2^32-mal "
     "(4294967296-mal)."},
}};

// Only some registers have a task of their own; the others are told where they lie.
inline constexpr std::array<std::pair<Reg, std::string_view>, listings::regCount> registerTexts = {{
    {Reg::AX, {}},
    {Reg::CX, {}},
    {Reg::DX, {}},
    {Reg::EAX,
     "Die Befehle mul und imul mit einem Operanden nehmen einen Faktor aus AL, AX oder EAX und "
     "legen das Produkt in AX, DX:AX oder EDX:EAX ab; div und idiv teilen AX, DX:AX oder "
     "EDX:EAX und legen den Quotienten in AL, AX oder EAX ab, bei 8 Bit den Rest in AH."},
    {Reg::EBX,
     "Es hat bei den Befehlen hier keine feste Aufgabe und dient für Zahlen oder Adressen wie "
     "[ebx + edi]."},
    {Reg::ECX,
     "Das Zählregister: Der Befehl loop zählt ECX herunter, jecxz springt bei ECX = 0, und shl, "
     "shr und sar schieben um CL, wenn die Schiebeweite keine Zahl ist."},
    {Reg::EDX,
     "Bei mul und imul mit einem Operanden von 16 oder 32 Bit kommt die obere Hälfte des "
     "Produkts nach DX oder EDX; bei div und idiv mit 16 oder 32 Bit stehen dort vorher die "
     "obere Hälfte des Dividenden und danach der Rest."},
    {Reg::EDI,
     "Es hat bei den Befehlen hier keine feste Aufgabe und dient für Zahlen oder Adressen, oft "
     "für die des Arrays x (mov edi, offset x)."},
    {Reg::BX, {}},
    {Reg::SI, {}},
    {Reg::DI, {}},
    {Reg::ESI,
     "Es hat bei den Befehlen hier keine feste Aufgabe und dient für Zahlen oder Adressen wie "
     "[esi]."},
    {Reg::AL, {}},
    {Reg::CL,
     "Die Befehle shl, shr und sar schieben um CL, wenn die Schiebeweite keine Zahl ist."},
    {Reg::DL, {}},
    {Reg::BL, {}},
    {Reg::AH,
     "Bei mul und imul mit einem Operanden von 8 Bit kommt die obere Hälfte des Produkts nach "
     "AH, bei div und idiv mit 8 Bit der Rest."},
    {Reg::CH, {}},
    {Reg::DH, {}},
    {Reg::BH, {}},
}};
// clang-format on

constexpr bool textsInOrder()
{
    // Each row's operation, read as a number, must equal the row's index, because
    // instructionHelp(Op) in listinghelp.cpp takes instructionTexts[op] directly and searches
    // nothing. Row 0 holds Op::Mov, so Mov must have the value 0, Add the value 1, and so on down
    // the table. A forgotten row is caught too: the array has opCount places, so one row too few
    // leaves the last place value-initialized, with the operation of value 0 and an empty text.
    // That 0 differs from the last index, and the function returns false. One row too many does
    // not compile at all.
    for (std::size_t i = 0; i < instructionTexts.size(); ++i)
        if (static_cast<std::size_t>(instructionTexts[i].first) != i)
            return false;
    // The same rule for the registers, which registerHelp looks up by the number of the Reg. The
    // order is that of the enumeration, not a grouping by size: EAX has to be number 3, after AX,
    // CX and DX, and AL number 12. An empty text is a valid row here and means that the register
    // has no task worth telling, so the loop compares only the keys. A register without a task
    // therefore still needs its row; leaving it out would move the following rows up by one place,
    // and the first of them would fail the comparison.
    for (std::size_t i = 0; i < registerTexts.size(); ++i)
        if (static_cast<std::size_t>(registerTexts[i].first) != i)
            return false;
    // Reached only when both tables match their enumerations place by place, which also rules out
    // duplicate keys, since no two indices are equal. The result says nothing about the wording: a
    // text written under the wrong key, or an instruction's text left empty, passes. Whoever adds
    // a row has to check the text itself against the key beside it.
    return true;
}
// The check runs while compiling, so a misplaced row stops the build and costs nothing when the
// program runs. Without it, swapping the rows of Shl and Shr would still compile, and the help for
// shl would describe a shift to the right, followed by the flag sentence for shl, since
// facts::flagEffect is asked with the operation and not with the row. Whoever inserts or moves an
// enumerator in Op or Reg must do the same with the row here. Both the arrays and the function
// have to stay constexpr for this to be evaluated.
static_assert(textsInOrder(), "a row of the instruction or register texts is out of place");

} // namespace tavelin::teaching

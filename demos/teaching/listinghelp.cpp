// Listing help, keyed by what a line is: an instruction by its operation and operands, a Pascal
// line by its statement.
#include "teaching/listinghelp.h"

namespace demos::teaching
{
namespace
{

using listings::Op;
using listings::Operand;
using listings::Reg;
using listings::Statement;
using listings::Var;
using Kind = listings::Operand::Kind;

// Strips spaces only, not tabs. A text of nothing but spaces returns early, so the search from the
// end is sure to find a character.
std::string trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// An operand as the explanations name it: registers in capitals, variables as in the listing.
std::string name(const Operand &operand)
{
    // Both tables are indexed by the enumerator's value, so their order must follow Reg and Var. A
    // new register or variable needs its entry at the same position, or the help names the wrong
    // one or reads past the end.
    static const char *const registers[] = {"AX", "CX", "DX", "EAX", "EBX", "ECX", "EDX", "EDI"};
    static const char *const variables[] = {"A",  "B",  "x1",    "x2",    "x3",
                                            "x4", "x5", "basis", "expon", "erg"};
    switch (operand.kind) {
    case Kind::Register:
        return registers[static_cast<int>(operand.reg)];
    case Kind::Variable:
        return variables[static_cast<int>(operand.var)];
    case Kind::Immediate:
        return std::to_string(operand.immediate);
    case Kind::Label:
        return std::string(operand.label);
    case Kind::OffsetOfX:
        return "die Adresse von x";
    case Kind::ElementOfX:
        return "das Element von x an EDI + EBX";
    case Kind::None:
        break;
    }
    // An absent operand has an empty name. instructionHelp can therefore name both operands up
    // front, even for instructions such as inc or jmp that have one.
    return {};
}

// The kind is checked before the register, so a reg value left in an operand of another kind
// cannot match.
bool isRegister(const Operand &operand, Reg reg)
{
    return operand.kind == Kind::Register && operand.reg == reg;
}

bool isVariable(const Operand &operand, Var var)
{
    return operand.kind == Kind::Variable && operand.var == var;
}

std::string statementHelp(Statement statement)
{
    // There is no default: a statement without a case falls through to the empty string, which
    // listingHelp passes on as "no help".
    switch (statement) {
    case Statement::Sum:
        // The bound is 65535 + 65535 = 131070, far below the 32-bit limit. The product has no such
        // guarantee: 65535 · 65535 is 4294836225, which is why its text speaks of overflow.
        return "Pascal rechnet die Summe als 32-Bit-Integer. Sie passt immer hinein, höchstens "
               "ist sie 131070.";
    case Statement::Difference:
        return "Pascal rechnet die Differenz als 32-Bit-Integer, sie darf also negativ sein.";
    case Statement::Product:
        return "Pascal rechnet das Produkt als 32-Bit-Integer. Über 2147483647 läuft es über: "
               "Dann bleiben die unteren 32 Bit, im Zweierkomplement gelesen.";
    case Statement::Quotient:
        return "Pascal teilt ganzzahlig, der Rest fällt weg. Bei B = 0 bricht die Rechnung mit "
               "»Division durch Null« ab.";
    case Statement::Remainder:
        return "Pascal bildet den Rest der Division A div B.";
    case Statement::IfGreater:
        return "A und B sind Words, > vergleicht sie ohne Vorzeichen. Ist A größer, wird "
               "x1 := 1.";
    case Statement::Else:
        return "Sonst wird x1 := 2.";
    case Statement::ForK:
        return "Die äußere Schleife wiederholt die innere A-mal, bei A < 1 gar nicht.";
    case Statement::ForI:
        return "Zählt i von 1 bis A, bei A < 1 gar nicht.";
    case Statement::StoreElement:
        return "Schreibt i als 16-Bit-Wert in das Element i des Felds x. So erhalten die "
               "Elemente 1 bis A die Werte 1 bis A.";
    case Statement::ForExpon:
        return "Wiederholt die Multiplikation expon-mal. Bei expon < 1 läuft sie gar nicht, "
               "ergeb bleibt 1.";
    case Statement::Multiply:
        return "Multipliziert mit Vorzeichen. Vom Produkt bleiben die unteren 32 Bit, als "
               "Integer gelesen.";
    }
    return {};
}

// Extra words for a mov whose meaning on its page needs them.
std::string movNote(const listings::Instruction &mov)
{
    // The notes are chosen by target and describe what the register holds at that place in the
    // listing, for instance the quotient in AX after div. Each begins with a space because movHelp
    // appends it to a finished sentence.
    if (isVariable(mov.target, Var::x3))
        return " Nur AX, die unteren 16 Bit des Produkts, kommt nach x3; DX wird nicht "
               "gespeichert.";
    if (isVariable(mov.target, Var::x4))
        return " AX hält nach div cx den Quotienten.";
    if (isVariable(mov.target, Var::x5))
        return " DX hält nach div cx den Rest.";
    // Has to come before the plain ECX test, which would also match. A number moved into ECX is
    // the start of the store loop; anything else moved there is the pass count for loop.
    if (isRegister(mov.target, Reg::ECX) && mov.source.kind == Kind::Immediate)
        return " Die gezeigte Schleife beginnt also bei 0, die Pascal-Schleife bei 1.";
    if (isRegister(mov.target, Reg::ECX))
        return " ECX zählt die Durchläufe für loop.";
    return {};
}

std::string movHelp(const listings::Instruction &mov)
{
    const std::string target = name(mov.target), source = name(mov.source);
    // Special operands are handled before the general sentence, which would merely say that one
    // name is copied to another. EBX is a byte offset and an element takes 2 bytes, so EBX = 6
    // addresses element 3.
    if (mov.target.kind == Kind::ElementOfX)
        return "Schreibt CX als 16-Bit-Wert an die Adresse EDI + EBX, also in das Element "
               "EBX / 2 von x. Die gezeigte Schleife beginnt bei 0 und schreibt 0 bis A − 1 in "
               "die Elemente 0 bis A − 1; Pascal schreibt 1 bis A in die Elemente 1 bis A.";
    if (mov.source.kind == Kind::OffsetOfX)
        return "Legt die Adresse des Felds x in " + target + ".";
    if (mov.source.kind == Kind::Immediate)
        return "Legt die Zahl " + source + " in " + target + "." + movNote(mov);
    // For mov x3, ax this gives "Kopiert AX nach x3; AX bleibt, wie es ist.", followed by the note
    // that DX is not stored. Where movNote has nothing to add, the sentence stands alone.
    return "Kopiert " + source + " nach " + target + "; " + source + " bleibt, wie es ist." +
           movNote(mov);
}

// A 16-bit register, as pages 1 and 2 use: AX, CX or DX.
bool is16Bit(const Operand &operand)
{
    return operand.kind == Kind::Register &&
           (operand.reg == Reg::AX || operand.reg == Reg::CX || operand.reg == Reg::DX);
}

std::string instructionHelp(const listings::Instruction &in)
{
    const std::string target = name(in.target), source = name(in.source);
    switch (in.op) {
    case Op::Mov:
        return movHelp(in);
    case Op::Add:
        // An immediate add is explained as the step to the next array element. The 2 bytes are
        // fixed in the text and not derived from the operand, so an add of another constant would
        // need its own wording.
        if (in.source.kind == Kind::Immediate)
            return target + " := " + target + " + " + source +
                   ". Die Adresse rückt ein "
                   "16-Bit-Element, also 2 Byte, weiter.";
        return target + " := " + target + " + " + source + ". In " + target +
               " bleiben die unteren 16 Bit der Summe. Ein Übertrag aus dem obersten Bit geht "
               "ins Carry-Flag: CF = 1.";
    // The example in the text wraps once: 0 − 65535 + 65536 = 1, and the borrowed 65536 is what CF
    // = 1 reports.
    case Op::Sub:
        return target + " := " + target + " − " + source + ". In " + target +
               " bleiben die unteren 16 Bit. Ist " + source + " größer als " + target +
               ", borgt sub über das oberste Bit hinaus, und CF = 1 zeigt das an. So ergibt "
               "0 − 65535 in " +
               target + " 1, mit CF = 1.";
    case Op::Mul:
        // The operand's width selects the register pair. Only AX, CX and DX count as 16-bit here;
        // a variable does not, so mul with a memory operand would get the 32-bit text.
        if (is16Bit(in.source))
            return "DX:AX := AX · " + source +
                   ", ohne Vorzeichen. Das 32-Bit-Produkt steht "
                   "danach in DX (obere 16 Bit) und AX (untere 16 Bit). mul überschreibt DX "
                   "immer, bei einem kleinen Produkt mit 0. CF = OF = 1, wenn DX nicht 0 ist.";
        return "EDX:EAX := EAX · " + source +
               ", ohne Vorzeichen. Weiter gerechnet wird nur mit "
               "EAX, den unteren 32 Bit. Die unteren 32 Bit eines Produkts sind mit und ohne "
               "Vorzeichen gleich, darum stimmen beide Spalten für expon ≥ 1 überein.";
    // This text describes div in its listing, not div in general. It relies on DX still holding
    // the high half of a product with the same divisor, which keeps DX below it. After other
    // instructions a divide error would be possible.
    case Op::Div:
        return "Teilt DX:AX, also DX · 65536 + AX, ohne Vorzeichen durch " + source +
               ". AX erhält den Quotienten, DX den Rest. In DX steht hier noch die obere Hälfte "
               "des Produkts; erst mov dx, 0 davor ergäbe A div B. Ein Divisionsfehler entsteht "
               "nie: DX ist kleiner als " +
               source + ", also passt der Quotient in 16 Bit.";
    case Op::Cmp:
        return "Rechnet " + target + " − " + source + " nur für die Flags ZF, SF, OF und CF; " +
               target + " bleibt, wie es ist. Der folgende Sprung liest die Flags.";
    case Op::Inc:
        return target + " := " + target +
               " + 1. Anders als add lässt inc das Carry-Flag CF, "
               "wie es ist.";
    case Op::Jg:
        return "Springt nach " + target +
               ", wenn die Flags ein »größer« mit Vorzeichen zeigen: "
               "ZF = 0 und SF = OF. Mit Vorzeichen heißt im Zweierkomplement: 16-Bit-Muster ab "
               "32768 ($8000) sind negativ.";
    case Op::Jmp:
        return "Springt immer nach " + target + ", ohne Bedingung.";
    // Written for the loop that counts ECX up to A; the condition ECX ≠ A is fixed in the text and
    // not read from the preceding cmp. Another use of jne would need a different explanation.
    case Op::Jne:
        return "Springt zurück nach " + target +
               ", solange ECX ≠ A ist (ZF = 0). Das Listing "
               "zeigt nur diese eine Schleife. Gemessen wird eine andere Fassung: Sie ist eine "
               "Doppel-Schleife mit A − 1 Durchläufen zu je A − 1 Schreibbefehlen mit 32 Bit.";
    // The decrement comes before the test, so ECX = 0 wraps to 4294967295 and the loop goes on.
    // ECX = 1 reaches 0 at once and ends after a single pass.
    case Op::Loop:
        return "ECX := ECX − 1, dann zurück nach " + target +
               ", solange ECX ≠ 0. Geprüft wird "
               "erst nach dem Herunterzählen: Mit ECX = 0 am Anfang läuft die Schleife "
               "2^32-mal.";
    default: // the instructions of a learner's own version
        break;
    }
    return {};
}

// Gives the explanation alone, without quoting the line. An empty result means there is nothing to
// explain, as for a blank line or an operation that instructionHelp does not cover.
std::string body(const listings::Line &line)
{
    switch (line.kind) {
    case listings::LineKind::Blank:
        return {};
    case listings::LineKind::Asm:
        return "Von hier bis end übernimmt der Compiler die Befehle unverändert. Der Prozessor "
               "führt beide Spalten aus: Die Pascal-Befehle übersetzt der Compiler erst in "
               "solche Befehle, diese hier nicht.";
    case listings::LineKind::End:
        return "Hier enden die Assembler-Befehle.";
    case listings::LineKind::Label:
        return "Das ist eine Sprungmarke. Sie benennt die Stelle, an der ein Sprung nach " +
               std::string(line.label) + " weitergeht. Ausgeführt wird hier nichts.";
    case listings::LineKind::Instruction:
        return instructionHelp(line.instruction);
    case listings::LineKind::Statement:
        return statementHelp(line.statement);
    }
    return {};
}

// The line as the help quotes it: without its layout, and without the ";" that ends it.
std::string quoted(std::string_view text)
{
    std::string line;
    // Squeezes the column layout: a space is kept only after a character that is not a space, so
    // "mov   x3, ax;" becomes "mov x3, ax;". The string from trimmed lives until the loop ends,
    // because the loop itself holds it.
    for (const char c : trimmed(text)) {
        if (c != ' ' || (!line.empty() && line.back() != ' '))
            line += c;
    }
    if (line.ends_with(';'))
        line.pop_back();
    return line;
}

} // namespace

std::string listingHelp(const listings::Line &line)
{
    // Asked first so that a line without an explanation yields an empty string, not its own text
    // followed by a lone colon.
    const std::string text = body(line);
    if (text.empty())
        return text;
    // A label already ends in a colon: "@1: Das ist eine Sprungmarke."
    return (line.kind == listings::LineKind::Label ? std::string(line.label) : quoted(line.text)) +
           ": " + text;
}

std::string listingHelp(std::string_view shownLine)
{
    // Finds the line by its exact text, indentation and spacing included, so the caller must pass
    // it as the listing holds it. Pages are searched in order, the high-level column first, and
    // the first match wins: a text that occurs on two pages is explained from the earlier one.
    for (int number = 1; number <= listings::pageCount; ++number) {
        const listings::Page &page = listings::page(number);
        for (const listings::Listing listing : {page.highLevel, page.registerLevel}) {
            for (const listings::Line &line : listing) {
                if (line.text == shownLine)
                    return listingHelp(line);
            }
        }
    }
    // A text that is in no listing gets no help, the same empty answer as a line with nothing to
    // explain.
    return {};
}

} // namespace demos::teaching

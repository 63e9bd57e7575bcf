// Listing help, keyed by what a line is: an instruction by its operation and operands, a Pascal
// line by its statement.
#include "teaching/listinghelp.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "machine/instructionset.h"
#include "pages/arithmetic.h"
#include "pages/listings.h"
#include "teaching/facts.h"
#include "teaching/instructiontexts.h"

namespace tavelin::teaching
{
namespace
{

using listings::Op;
using listings::Operand;
using listings::Reg;
using listings::Statement;
using listings::Var;
using Kind = listings::Operand::Kind;

// Removes only blanks at both ends; a tab stays where it is.
std::string trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    // An empty or all-blank text must leave here: substr with npos as its start would throw
    // std::out_of_range.
    if (first == std::string_view::npos)
        return {};
    // The last non-blank exists, because a first one was found. For "  inc ax " the first is at 2
    // and the last at 7, so 7 − 2 + 1 = 6 characters remain: "inc ax".
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Changes ASCII letters only, independent of the locale, so that the bytes of UTF-8 characters
// pass through untouched.
std::string upperCase(std::string_view text)
{
    std::string upper(text);
    for (char &c : upper)
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return upper;
}

// Used before looking up a typed word in the instruction or register table, so that "MOV" and
// "mov" find the same row.
std::string lowerCase(std::string_view text)
{
    std::string lower(text);
    for (char &c : lower)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return lower;
}

// A register as the explanations name it: "EAX".
std::string registerName(Reg reg)
{
    return upperCase(listings::name(reg));
}

// An operand as the explanations name it: registers in capitals, variables as in the listing.
std::string name(const Operand &operand)
{
    // Indexed by the numeric value of Var, so the names must stand in the order of that
    // enumeration; a new variable needs its name at the same position.
    static const char *const variables[] = {"A",  "B",  "x1",    "x2",    "x3",
                                            "x4", "x5", "basis", "expon", "erg"};
    switch (operand.kind) {
    case Kind::Register:
        return registerName(operand.reg);
    case Kind::Variable:
        return variables[static_cast<int>(operand.var)];
    case Kind::Immediate:
        return std::to_string(operand.immediate);
    case Kind::Label:
        return std::string(operand.label);
    case Kind::OffsetOfX:
        return "die Adresse von Array x";
    case Kind::ElementOfX:
        return "das Element von Array x an EDI + EBX";
    case Kind::None:
        break;
    }
    // An absent operand gives an empty string. That lets instructionHelp and movHelp name both
    // operands before knowing how many the instruction has.
    return {};
}

bool isRegister(const Operand &operand, Reg reg)
{
    return operand.kind == Kind::Register && operand.reg == reg;
}

bool isVariable(const Operand &operand, Var var)
{
    return operand.kind == Kind::Variable && operand.var == var;
}

// The width of an operand: a register's own; 32 for page 4's variables.
int widthOf(const Operand &operand)
{
    // Whatever is not a register counts as 32 bits, also a number or a label, so the result means
    // something only for operands that hold a value.
    return operand.kind == Kind::Register ? listings::widthOf(operand.reg) : 32;
}

// Chooses by the kind of statement alone; the texts therefore name the variables of the fixed
// listing themselves. An empty result makes listingHelp give no help for the line.
std::string statementHelp(Statement statement)
{
    switch (statement) {
    case listings::statement::Sum:
        return "Pascal rechnet die Summe als Integer (32 Bit mit Vorzeichen). Sie passt immer "
               "hinein, denn sie ist höchstens 65535 + 65535 = 131070.";
    case listings::statement::Difference:
        return "Pascal rechnet die Differenz als Integer (32 Bit mit Vorzeichen). Darum zeigt die "
               "Pascal-Spalte auch negative Werte, zum Beispiel −3 für 5 − 8.";
    case listings::statement::Product:
        // Two Words can exceed the range: 65535 · 65535 = 4294836225, which as a signed 32-bit
        // number reads as 4294836225 − 4294967296 = −131071.
        return "Pascal rechnet das Produkt als Integer (32 Bit mit Vorzeichen). Über 2147483647 "
               "läuft es über: Dann bleiben die unteren 32 Bit, im Zweierkomplement gelesen.";
    case listings::statement::Quotient:
        return "Pascal teilt ganzzahlig, der Rest fällt weg. " + facts::clickStopsAtZeroDivisor();
    case listings::statement::Remainder:
        return "Pascal bildet den Rest der Division A div B.";
    case listings::statement::IfGreater:
        return "Der Titel der Seite spricht von „Integer-Zahlen“ und meint ganze Zahlen. Im "
               "Programm sind A und B Words, also ganze Zahlen von 0 bis 65535 ohne Vorzeichen, "
               "und > vergleicht sie ohne Vorzeichen. Ist A größer als B, wird x1 := 1.";
    case listings::statement::Else:
        return "Sonst, also bei A ≤ B, wird x1 := 2.";
    case listings::statement::ForK:
        return "Die äußere Schleife wiederholt die innere A-mal, bei A < 1 gar nicht.";
    case listings::statement::ForI:
        return "Die innere Schleife zählt i von 1 bis A, bei A < 1 läuft sie gar nicht.";
    case listings::statement::StoreElement:
        return "Speichert i als 16-Bit-Wert im Element x[i] von Array x. So erhalten die Elemente "
               "1 bis A die Werte 1 bis A.";
    case listings::statement::ForExpon:
        return "Wiederholt die Multiplikation expon-mal. " + facts::pascalPowerSkips();
    case listings::statement::Multiply:
        return "Multipliziert ergeb mit basis, mit Vorzeichen. Vom Produkt bleiben die unteren 32 "
               "Bit, als Integer gelesen.";
    }
    return {};
}

// Extra words for a mov whose meaning on its page needs them.
std::string movNote(const listings::Instruction &mov)
{
    // The target alone decides nearly all of these notes. Each begins with a blank, because
    // movHelp appends it directly after a finished sentence.
    if (isVariable(mov.target, listings::var::x2))
        return " x2 ist ein Word: Die Assembler-Spalte zeigt das Bitmuster ohne Vorzeichen, zum "
               "Beispiel 65533 ($FFFD) für 5 − 8, wo die Pascal-Spalte −3 zeigt.";
    if (isVariable(mov.target, listings::var::x3))
        return " Nur AX, die unteren 16 Bit des Produkts, kommt nach x3; DX wird nicht "
               "gespeichert.";
    if (isVariable(mov.target, listings::var::x4))
        return " Nach div cx steht in AX der Quotient.";
    if (isVariable(mov.target, listings::var::x5))
        return " Nach div cx steht in DX der Rest.";
    if (isRegister(mov.target, Reg::EBX))
        return " EBX zählt den Abstand vom Anfang von Array x in Byte.";
    // Must come before the general ECX case below, which would otherwise take this mov as well and
    // describe the counter of loop instead of the start value of the shown loop.
    if (isRegister(mov.target, Reg::ECX) && mov.source.kind == Kind::Immediate)
        return " Die gezeigte Schleife zählt also ab 0, die Pascal-Schleife ab 1.";
    if (isRegister(mov.target, Reg::ECX))
        return " In ECX zählt loop die Durchläufe herunter.";
    // The note states the 1 without reading the source operand, so it relies on a listing that
    // loads EAX with 1.
    if (isRegister(mov.target, Reg::EAX))
        return " EAX beginnt also mit 1, wie ergeb in Pascal.";
    return {};
}

std::string movHelp(const listings::Instruction &mov)
{
    const std::string target = name(mov.target), source = name(mov.source);
    // The store is told apart by its target and has to be tested first, or it would be worded as a
    // plain copy. The index is EBX / 2 because an element takes 2 bytes: with EBX = 6, CX goes to
    // x[3].
    if (mov.target.kind == Kind::ElementOfX)
        return "Das ist der Speicherbefehl der gezeigten Schleife. Er schreibt CX als "
               "16-Bit-Wert an die Adresse EDI + EBX, also in das Element x[EBX / 2] von Array "
               "x. Die gezeigte Schleife schreibt so 0 bis A − 1 in die Elemente 0 bis A − 1; "
               "Pascal schreibt 1 bis A in die Elemente 1 bis A.";
    // The address gets its own sentence and returns without movNote.
    if (mov.source.kind == Kind::OffsetOfX)
        return "Legt die Adresse von Array x, also die seines ersten Elements x[0], in " + target +
               ".";
    if (mov.source.kind == Kind::Immediate)
        return "Legt die Zahl " + source + " in " + target + "." + movNote(mov);
    return "Kopiert " + source + " nach " + target + "; " + source + " bleibt, wie es ist." +
           movNote(mov);
}

// Explains an instruction of the shown listings with its actual operands and its role on the page.
// The overload taking only an Op gives the general text for lines a learner wrote.
std::string instructionHelp(const listings::Instruction &in)
{
    const std::string target = name(in.target), source = name(in.source);
    switch (in.op) {
    case Op::Mov:
        return movHelp(in);
    case Op::Add:
        // An immediate source marks the add that advances the array offset. The text after this
        // branch speaks of a 16-bit sum of two values and would be wrong for it.
        if (in.source.kind == Kind::Immediate)
            return target + " := " + target + " + " + source + ". So rückt " + target +
                   " um ein Element von Array x weiter, denn jedes Element ist 16 Bit, also 2 "
                   "Byte groß. Die Flags, die add dabei setzt, liest kein Befehl: Vor jne setzt "
                   "cmp sie neu.";
        // The width is fixed at 16 here, matching the sentence about the lower 16 bits: 65535 + 1
        // leaves 0 and sets CF = 1.
        return target + " := " + target + " + " + source + ". In " + target +
               " bleiben die unteren 16 Bit der Summe. " + facts::resultFlags(Op::Add, 16);
    case Op::Sub:
        return target + " := " + target + " − " + source + ". In " + target +
               " bleiben die unteren 16 Bit der Differenz; so ergibt 5 − 8 in " + target +
               " das Bitmuster $FFFD (65533). " + facts::resultFlags(Op::Sub, 16);
    case Op::Mul:
        // The operand's width selects the registers: a 16-bit register such as CX means DX:AX,
        // while a variable counts as 32 bits and means EDX:EAX.
        if (bitsOf(in) == 16)
            return "DX:AX := AX · " + source +
                   ", ohne Vorzeichen. Das 32-Bit-Produkt steht danach in DX (obere 16 Bit) und "
                   "AX (untere 16 Bit). Der Befehl mul überschreibt DX immer, bei einem Produkt "
                   "unter 65536 mit 0. " +
                   facts::mulFlags(16);
        return "EDX:EAX := EAX · " + source +
               ", ohne Vorzeichen. Weiter gerechnet wird nur mit EAX, den unteren 32 Bit. " +
               facts::lowBitsAgree() + " " + facts::mulFlags(32);
    case Op::Div:
        // DX holds the upper half of A · B, which is less than B whenever B > 0, because A is
        // below 65536. DX below the divisor is exactly the condition for the quotient to fit into
        // AX. With A = B = 65535 the product is $FFFE0001, so DX = 65534, just under 65535. For B
        // = 0 this argument fails, which is why the text treats that case separately.
        return facts::divRule() +
               " In DX steht hier noch die obere Hälfte des Produkts A · B; erst mov dx, 0 "
               "davor ergäbe A div B. " +
               facts::divFault() + " " + facts::divAlwaysFitsHere() +
               " Mit B = 0 aber ist CX = 0, und div cx bricht mit einem Divisionsfehler ab; das "
               "zeigt die Einzelschritt-Anzeige rechts. Beim Klick kommt es nicht so weit: Schon "
               "x4 := A div B bricht mit „" +
               std::string(divisionByZero) + "“ ab. " + facts::divFlags();
    case Op::Cmp:
        // Unlike add and sub, cmp takes its width from the operands, since it compares 16-bit
        // values before jg and 32-bit ones before jne.
        return "Rechnet " + target + " − " + source + " wie sub, aber nur für die Flags; " +
               target + " bleibt, wie es ist. " + facts::resultFlags(Op::Cmp, bitsOf(in)) +
               " Der folgende Sprung wertet die Flags aus.";
    case Op::Inc:
        return target + " := " + target +
               " + 1. ZF, SF und OF setzt inc nach dem Ergebnis wie add, nur das " +
               facts::flagName(machine::Flag::CF) + " lässt inc, wie es ist.";
    case Op::Jg:
        // The example shows why the signed jump can disagree with Pascal's unsigned comparison:
        // for A = 40000 and B = 1, Pascal finds A greater, but jg reads −25536 > 1 and does not
        // jump.
        return facts::jgRule(target) + " " + facts::jgMeaning() + " " +
               facts::negativePatterns16() +
               " Zum Beispiel steht 40000 ($9C40) für 40000 − 65536 = −25536.";
    case Op::Jmp:
        return "Springt immer nach " + target + ", ohne Bedingung.";
    case Op::Jne:
        return "Springt zurück nach " + target +
               ", solange ECX ≠ A ist, also solange cmp ZF = 0 gesetzt hat. " +
               facts::shownLoopOnly() + " " + facts::timedLoop() + " " +
               facts::timedLoopWritesNothing();
    case Op::Loop:
        // The −1 stands for ECX = $FFFFFFFF, read unsigned as 4294967295 passes; starting from 0
        // gives one pass more, 2^32, and has its own sentence.
        return facts::loopRule(target) + " " + facts::loopFromZero() + " " +
               facts::loopUnsigned(-1);
    default: // the instructions of a learner's own version
        break;
    }
    // An operation without a case above ends up empty, and listingHelp then returns no help at
    // all.
    return {};
}

// Gives the explanation without the line's own text in front; listingHelp adds that, and only when
// something was returned.
std::string body(const listings::Line &line)
{
    switch (line.kind) {
    case listings::LineKind::Blank:
        return {};
    case listings::LineKind::Asm:
        return "Zwischen asm und end stehen Assembler-Befehle. Der Compiler übersetzt sie eins zu "
               "eins in Maschinenbefehle, die Pascal-Befehle dagegen nach eigenen Regeln. " +
               (facts::timedOnTheModel() ? facts::registersOfTheModel()
                                         : "Ausgeführt werden beide Spalten vom selben Prozessor.");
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

// The instruction a line names, by its first word after an optional label ("@1: inc ax");
// `from` is where that word starts.
const isa::Instruction *instructionNamed(std::string_view line, std::size_t &from)
{
    std::string word;
    // Goes one step past the end, where a blank is assumed, so that a word at the very end is
    // closed like one inside the line.
    for (std::size_t at = 0; at <= line.size(); ++at) {
        const char c = at < line.size() ? line[at] : ' ';
        // The cast is needed because isalnum is undefined for negative values, which bytes of
        // UTF-8 characters have where char is signed.
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '@') {
            // Set anew at the start of each word, so after a label it moves on to the instruction.
            // The caller must initialize it, since a line without a word leaves it unchanged.
            if (word.empty())
                from = at;
            word += c;
            continue;
        }
        // Only a word beginning with @ is dropped as a label. In "@1: inc ax" the colon clears
        // "@1", the blank is skipped, "inc" begins at 4, and the next blank ends the search.
        if (c == ':' && word.starts_with('@')) {
            word.clear();
            continue;
        }
        // Ends at the first separator after a word, and also at a sign other than blank or tab
        // before one, so a line that begins with a semicolon never takes a word from its comment.
        if (!word.empty() || (c != ' ' && c != '\t'))
            break;
    }
    return isa::named(lowerCase(word));
}

// The registers a line names, each once, in the order it names them; a comment is left out.
std::vector<Reg> registersNamed(std::string_view line)
{
    std::vector<Reg> found;
    std::string word;
    // The semicolon assumed after the end closes the last word; without this extra step "inc ax"
    // would lose its ax.
    for (std::size_t at = 0; at <= line.size(); ++at) {
        const char c = at < line.size() ? line[at] : ';';
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '@') {
            word += c;
            continue;
        }
        // Each separator looks up the word before it. Mnemonics, numbers and labels simply find no
        // row, and @ and _ belong to the word, so that "@ax" does not count as AX.
        const isa::Register *row = isa::registerNamed(lowerCase(word));
        word.clear();
        // Keeps the first mention only: "xor edx, edx" yields EDX once, while "add al, ah" yields
        // both AL and AH.
        if (row && std::find(found.begin(), found.end(), row->reg) == found.end())
            found.push_back(row->reg);
        // Tested after the look-up, so that a register directly before the semicolon still counts.
        if (c == ';')
            break;
    }
    return found;
}

} // namespace

// Joins the table's text with the flag sentence. The direct index is valid because the
// static_assert in instructiontexts.h ties each row to its operation.
std::string instructionHelp(listings::Op op)
{
    return std::string(instructionTexts[static_cast<std::size_t>(op)].second) + " " +
           facts::flagEffect(op);
}

// Builds the text from the register's place in its 32-bit register and then adds its task, if it
// has one.
std::string registerHelp(listings::Reg reg)
{
    const isa::Register &row = isa::registerRow(reg);
    const std::string_view task = registerTexts[static_cast<std::size_t>(reg)].second;
    const std::string name = registerName(reg), whole = registerName(isa::wholeRegister(reg));
    if (row.width == 32)
        return name + " ist ein 32-Bit-Register. " + std::string(task);
    // Finds the 16-bit register within the same 32-bit one, so that AL and AH can be described as
    // bytes of AX. The byte branch dereferences the result without a test, so a byte register in
    // the table needs a 16-bit one with the same parent.
    const auto half = std::find_if(isa::registers.begin(), isa::registers.end(), [&](auto &r) {
        return r.parent == row.parent && r.width == 16;
    });
    std::string text;
    // What is left here is 16 or 8 bits wide. For a byte the offset gives its place: AH at offset
    // 8 covers bits 8 to 15 of EAX.
    if (row.width == 16)
        text = name + " ist die untere Hälfte von " + whole + ", Bit 0 bis 15.";
    else
        text = name + " ist das " + (row.offset == 0 ? "untere" : "obere") + " Byte von " +
               registerName(half->reg) + ", also Bit " + std::to_string(row.offset) + " bis " +
               std::to_string(row.offset + 7) + " von " + whole + ".";
    text += " Schreibt ein Befehl " + name + ", bleiben die übrigen Bits von " + whole +
            ", wie sie sind.";
    // Without a task the text ends here, so that no blank trails behind it.
    return task.empty() ? text : text + " " + std::string(task);
}

std::string learnerLineHelp(std::string_view line)
{
    std::size_t from = 0;
    const isa::Instruction *row = instructionNamed(line, from);
    // No known instruction means no help, even if the line names registers.
    if (!row)
        return {};
    // The search for the word stops at a semicolon, so `from` never lies behind it. Without a
    // semicolon the huge length from npos is cut to the end of the line. For "@1: inc ax ; n" this
    // takes 7 characters from 4 on, "inc ax ".
    const std::string_view instruction = line.substr(from, line.find(';') - from);
    std::string text = lineWithoutLayout(instruction) + ": " + instructionHelp(row->op);
    // One further line per register, in the order of mention; registersNamed reads the whole line
    // but stops at a comment itself.
    for (const Reg reg : registersNamed(line))
        text += "\n" + registerHelp(reg);
    return text;
}

// Turns a listing line into the form quoted before its explanation: "  mov   ax,  A;" becomes "mov
// ax, A".
std::string lineWithoutLayout(std::string_view text)
{
    std::string line;
    for (const char c : trimmed(text)) {
        // Takes a blank only after a non-blank, so a run of blanks shrinks to one; the test for
        // empty guards back().
        if (c != ' ' || (!line.empty() && line.back() != ' '))
            line += c;
    }
    if (line.ends_with(';'))
        line.pop_back();
    return line;
}

// The operand of mul and div stands in `source`, so their width comes from there: mul cx gives 16.
// For other instructions the target decides.
int bitsOf(const listings::Instruction &instruction)
{
    const bool byOperand = instruction.op == Op::Mul || instruction.op == Op::Div;
    return widthOf(byOperand ? instruction.source : instruction.target);
}

std::string listingHelp(const listings::Line &line)
{
    const std::string text = body(line);
    // Returning early keeps a line without an explanation from showing as its bare text and a
    // colon.
    if (text.empty())
        return text;
    // A label already ends in a colon: "@1: Das ist eine Sprungmarke."
    return (line.kind == listings::LineKind::Label ? std::string(line.label)
                                                   : lineWithoutLayout(line.text)) +
           ": " + text;
}

std::string listingHelp(listings::Listing listing, std::size_t index, std::string_view shown)
{
    // The page-specific help applies only while the shown text is exactly the listing's line at
    // this index. After an edit, say jg changed to ja, its statements about the page might no
    // longer hold, so the line is read afresh as a learner's own. The index is tested first,
    // because an edited version can have more lines than the listing.
    if (index < listing.size() && listing[index].text == shown)
        return listingHelp(listing[index]);
    return learnerLineHelp(shown);
}

} // namespace tavelin::teaching

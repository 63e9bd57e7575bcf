// Listing help: for each statement and instruction of the four listings, what it does.
#include "teaching/listinghelp.h"

#include <array>
#include <cctype>
#include <map>

namespace demos::teaching
{
namespace
{

std::string collapseSpaces(std::string_view line)
{
    std::string result;
    for (const char c : line) {
        if (c != ' ' && c != '\t')
            result += c;
        else if (!result.empty() && result.back() != ' ')
            result += ' ';
    }
    if (!result.empty() && result.back() == ' ')
        result.pop_back();
    return result;
}

constexpr const char *asmHelp =
    "asm: Von hier bis end übernimmt der Compiler die Befehle unverändert. Der Prozessor führt "
    "beide Spalten aus: Die Pascal-Befehle übersetzt der Compiler erst in solche Befehle, diese "
    "hier nicht.";
constexpr const char *endHelp = "end: Hier enden die Assembler-Befehle.";

const std::map<std::string, std::string, std::less<>> &knownLines()
{
    static const std::map<std::string, std::string, std::less<>> lines = {
        {"asm", asmHelp},
        {"end;", endHelp},
        {"end", endHelp},
        {"x1 := A + B;", "x1 := A + B: Pascal rechnet die Summe als 32-Bit-Integer. Sie passt "
                         "immer hinein, höchstens ist sie 131070."},
        {"x2 := A - B;", "x2 := A - B: Pascal rechnet die Differenz als 32-Bit-Integer, sie darf "
                         "also negativ sein."},
        {"x3 := A * B;", "x3 := A * B: Pascal rechnet das Produkt als 32-Bit-Integer. Über "
                         "2147483647 läuft es über: Dann bleiben die unteren 32 Bit, im "
                         "Zweierkomplement gelesen."},
        {"x4 := A div B;", "x4 := A div B: Pascal teilt ganzzahlig, der Rest fällt weg. Bei B = 0 "
                           "bricht die Rechnung mit »Division durch Null« ab."},
        {"x5 := A mod B;", "x5 := A mod B: Pascal bildet den Rest der Division A div B."},
        {"add ax, cx", "add ax, cx: AX := AX + CX. In AX bleiben die unteren 16 Bit der Summe. "
                       "Ein Übertrag aus dem obersten Bit geht ins Carry-Flag: CF = 1."},
        {"sub ax, cx", "sub ax, cx: AX := AX − CX. In AX bleiben die unteren 16 Bit. Ist CX "
                       "größer als AX, borgt sub über das oberste Bit hinaus, und CF = 1 zeigt "
                       "das an. So ergibt 0 − 65535 in AX 1, mit CF = 1."},
        {"mul cx", "mul cx: DX:AX := AX · CX, ohne Vorzeichen. Das 32-Bit-Produkt steht danach "
                   "in DX (obere 16 Bit) und AX (untere 16 Bit). mul überschreibt DX immer, bei "
                   "einem kleinen Produkt mit 0. CF = OF = 1, wenn DX nicht 0 ist."},
        {"div cx", "div cx: Teilt DX:AX, also DX · 65536 + AX, ohne Vorzeichen durch CX. AX "
                   "erhält den Quotienten, DX den Rest. In DX steht hier noch die obere Hälfte "
                   "des Produkts; erst mov dx, 0 davor ergäbe A div B. Ein Divisionsfehler "
                   "entsteht nie: DX ist kleiner als CX, also passt der Quotient in 16 Bit."},
        {"if A > B then x1:=1", "if A > B then x1:=1: A und B sind Words, > vergleicht sie ohne "
                                "Vorzeichen. Ist A größer, wird x1 := 1."},
        {"else x1:=2;", "else x1:=2: Sonst wird x1 := 2."},
        {"cmp ax, B", "cmp ax, B: Rechnet AX − B nur für die Flags ZF, SF, OF und CF; AX bleibt, "
                      "wie es ist. Der folgende Sprung liest die Flags."},
        {"jg @1", "jg @1: Springt nach @1, wenn die Flags ein »größer« mit Vorzeichen zeigen: "
                  "ZF = 0 und SF = OF. Mit Vorzeichen heißt im Zweierkomplement: 16-Bit-Muster "
                  "ab 32768 ($8000) sind negativ."},
        {"jmp @2", "jmp @2: Springt immer nach @2, ohne Bedingung."},
        {"for k:= 1 to A do", "for k:= 1 to A do: Die äußere Schleife wiederholt die innere "
                              "A-mal, bei A < 1 gar nicht."},
        {"for i:= 1 to A do", "for i:= 1 to A do: Zählt i von 1 bis A, bei A < 1 gar nicht."},
        {"x[i]:= i;", "x[i]:= i: Schreibt i als 16-Bit-Wert in das Element i des Felds x. So "
                      "erhalten die Elemente 1 bis A die Werte 1 bis A."},
        {"mov edi, offset x", "mov edi, offset x: Legt die Adresse des Felds x in EDI."},
        {"mov [ebx + edi], cx",
         "mov [ebx + edi], cx: Schreibt CX als 16-Bit-Wert an die Adresse EDI + EBX, also in das "
         "Element EBX / 2 von x. Die gezeigte Schleife beginnt bei 0 und schreibt 0 bis A − 1 in "
         "die Elemente 0 bis A − 1; Pascal schreibt 1 bis A in die Elemente 1 bis A."},
        {"add ebx, 2", "add ebx, 2: EBX := EBX + 2. Die Adresse rückt ein 16-Bit-Element, also "
                       "2 Byte, weiter."},
        {"inc ecx", "inc ecx: ECX := ECX + 1."},
        {"cmp ecx, A", "cmp ecx, A: Rechnet ECX − A nur für die Flags; ECX bleibt, wie es ist."},
        {"jne @1", "jne @1: Springt zurück nach @1, solange ECX ≠ A ist (ZF = 0). Das Listing "
                   "zeigt nur diese eine Schleife. Gemessen wird eine andere Fassung: Sie ist "
                   "eine Doppel-Schleife mit A − 1 Durchläufen zu je A − 1 Schreibbefehlen mit "
                   "32 Bit."},
        {"for i:= 1 to expon do", "for i:= 1 to expon do: Wiederholt die Multiplikation "
                                  "expon-mal. Bei expon < 1 läuft sie gar nicht, ergeb bleibt 1."},
        {"ergeb:= ergeb * basis", "ergeb:= ergeb * basis: Multipliziert mit Vorzeichen. Vom "
                                  "Produkt bleiben die unteren 32 Bit, als Integer gelesen."},
        {"mul basis", "mul basis: EDX:EAX := EAX · basis, ohne Vorzeichen. Weiter gerechnet wird "
                      "nur mit EAX, den unteren 32 Bit. Die unteren 32 Bit eines Produkts sind "
                      "mit und ohne Vorzeichen gleich, darum stimmen beide Spalten für "
                      "expon ≥ 1 überein."},
        {"loop @a1", "loop @a1: ECX := ECX − 1, dann zurück nach @a1, solange ECX ≠ 0. Geprüft "
                     "wird erst nach dem Herunterzählen: Mit ECX = 0 am Anfang läuft die Schleife "
                     "2^32-mal."},
    };
    return lines;
}

// Extra words for a mov whose meaning on its page needs them.
const std::map<std::string, std::string, std::less<>> &movNotes()
{
    static const std::map<std::string, std::string, std::less<>> notes = {
        {"mov x3, ax", " Nur AX, die unteren 16 Bit des Produkts, kommt nach x3; DX wird nicht "
                       "gespeichert."},
        {"mov x4, ax", " AX hält nach div cx den Quotienten."},
        {"mov x5, dx", " DX hält nach div cx den Rest."},
        {"mov ecx, 0", " Die gezeigte Schleife beginnt also bei 0, die Pascal-Schleife bei 1."},
        {"mov ecx, expon", " ECX zählt die Durchläufe für loop."},
    };
    return notes;
}

std::string upperRegister(std::string operand)
{
    static constexpr std::array registers = {"ax",  "bx",  "cx",  "dx",  "eax",
                                             "ebx", "ecx", "edx", "edi", "esi"};
    for (const char *name : registers) {
        if (operand == name) {
            for (char &c : operand)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return operand;
}

bool isConstant(const std::string &operand)
{
    return !operand.empty() && operand.find_first_not_of("0123456789") == std::string::npos;
}

// "mov x1, ax" and the like: a mov copies its second operand into its first, or puts a number
// there.
std::string movHelp(const std::string &line)
{
    const std::size_t comma = line.find(", ");
    if (!line.starts_with("mov ") || comma == std::string::npos)
        return {};
    const std::string target = upperRegister(line.substr(4, comma - 4));
    const std::string source = upperRegister(line.substr(comma + 2));
    std::string help = isConstant(source)
                           ? line + ": Legt die Zahl " + source + " in " + target + "."
                           : line + ": Kopiert " + source + " nach " + target + "; " + source +
                                 " bleibt, wie es ist.";
    if (const auto note = movNotes().find(line); note != movNotes().end())
        help += note->second;
    return help;
}

} // namespace

std::string listingHelp(std::string_view line)
{
    const std::string key = collapseSpaces(line);
    if (const auto known = knownLines().find(key); known != knownLines().end())
        return known->second;
    if (key.size() > 1 && key.front() == '@' && key.back() == ':')
        return key + " Das ist eine Sprungmarke. Sie benennt die Stelle, an der ein Sprung nach " +
               key.substr(0, key.size() - 1) + " weitergeht. Ausgeführt wird hier nichts.";
    return movHelp(key);
}

} // namespace demos::teaching

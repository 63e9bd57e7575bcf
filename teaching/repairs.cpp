// The repairs, as edits of the listings' lines, and the note on results too wide for their
// variable.
#include "teaching/repairs.h"

#include <array>
#include <cctype>

#include "teaching/numbertext.h"

namespace tavelin::teaching
{
namespace
{

using Kind = Edit::Kind;

// A line as the assembler reads it, for comparing: lower case, no comment, single blanks, none
// beside a comma.
std::string normalised(std::string_view line)
{
    // Without a ";" find returns npos, and substr then keeps the whole line.
    line = line.substr(0, line.find(';'));
    std::string out;
    bool blank = false;
    for (const char c : line) {
        if (c == ' ' || c == '\t') {
            blank = true;
            continue;
        }
        // A blank is written only once a further character follows, so blanks at the end vanish
        // like those at the start. "  MOV  DX , 0 ; x" becomes "mov dx,0".
        if (blank && !out.empty() && out.back() != ',' && c != ',')
            out += ' ';
        blank = false;
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end; (end = text.find('\n', from)) != std::string_view::npos; from = end + 1)
        lines.emplace_back(text.substr(from, end - from));
    // What follows the last line break is a line too, even when empty. Text ending in a line break
    // therefore gets it back when apply joins the lines.
    lines.emplace_back(text.substr(from));
    return lines;
}

// Whether `lines` stand at `at` already.
bool standAt(const std::vector<std::string> &text, std::size_t at,
             std::span<const std::string_view> lines)
{
    // Keeps text[at + i] within the text when fewer lines are left than are looked for.
    if (at + lines.size() > text.size())
        return false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (normalised(text[at + i]) != normalised(lines[i]))
            return false;
    }
    return true;
}

// Page 1.
constexpr std::array<std::string_view, 1> clearDx = {"mov dx, 0"};
constexpr std::array arithmeticEdits = {Edit{Kind::InsertBefore, "div cx", clearDx}};
constexpr std::array arithmeticTable = {Repair{
    "mov dx, 0 vor div cx",
    "Der Befehl div cx teilt DX:AX, also DX · 65536 + AX. Vor div cx steht in DX noch die obere "
    "Hälfte des Produkts aus mul cx. Der Befehl mov dx, 0 setzt DX auf 0: Dann wird nur A durch "
    "B geteilt, und x4 und "
    "x5 sind A div B und A mod B wie in der Pascal-Spalte.",
    arithmeticEdits}};

// Page 2.
constexpr std::array<std::string_view, 1> jumpAbove = {"ja @1"};
constexpr std::array comparisonEdits = {Edit{Kind::Replace, "jg @1", jumpAbove}};
constexpr std::array comparisonTable = {Repair{
    "ja statt jg",
    "Der Befehl jg springt nach cmp ax, B, wenn ZF = 0 und SF = OF ist, also wenn AX größer als "
    "B ist, beide als Zahlen mit Vorzeichen gelesen: Im Zweierkomplement mit 16 Bit steht 40000 "
    "für −25536. Im Programm sind A und B als Word deklariert, und > vergleicht sie in Pascal ohne "
    "Vorzeichen. Der Befehl ja springt, "
    "wenn CF = 0 und ZF = 0 ist, also wenn AX ohne Vorzeichen gelesen größer als B ist. Mit ja "
    "stimmt x1 für jedes "
    "Paar.",
    comparisonEdits}};

// Page 3.
constexpr std::array<std::string_view, 1> pointerAtOne = {"mov ebx, 2"};
// The counter starts at 1 and EBX at 2, because x[1] lies one element of two bytes behind x[0].
constexpr std::array<std::string_view, 1> counterAtOne = {"mov ecx, 1"};
constexpr std::array<std::string_view, 2> skipBelowOne = {"cmp ecx, A", "jg @2"};
constexpr std::array<std::string_view, 1> upToA = {"jle @1"};
constexpr std::array<std::string_view, 1> behindLoop = {"@2:"};
// The order counts: "mov ecx, 1" and "jle @1" are anchors that the replacements before them have
// just written. Moved ahead of those, the insertions would not find their anchor in the shown
// listing, and apply would give up the whole repair.
constexpr std::array doubleLoopEdits = {
    Edit{Kind::Replace, "mov ebx, 0", pointerAtOne},
    Edit{Kind::Replace, "mov ecx, 0", counterAtOne},
    Edit{Kind::InsertAfter, "mov ecx, 1", skipBelowOne},
    Edit{Kind::Replace, "jne @1", upToA},
    Edit{Kind::InsertAfter, "jle @1", behindLoop},
};
constexpr std::array doubleLoopTable = {Repair{
    "Schleife von 1 bis A",
    "Die gezeigte Schleife beginnt mit ECX = 0 und schreibt x[0] bis x[A − 1], die Pascal-"
    "Schleife schreibt x[1] bis x[A]. Mit EBX = 2 und ECX = 1 beginnt sie bei x[1], und jle @1 "
    "wiederholt sie, solange ECX ≤ A ist (mit Vorzeichen verglichen). cmp ecx, A und jg @2 vor "
    "der Schleife lassen sie ganz aus, wenn A kleiner als 1 ist, wie es die Pascal-Schleife tut.",
    doubleLoopEdits}};

// Page 4.
constexpr std::array<std::string_view, 2> skipNotPositive = {"cmp ecx, 0", "jle @a2"};
constexpr std::array<std::string_view, 1> afterLoop = {"@a2:"};
// The label goes before "mov erg, eax" so that the jump past the loop still stores EAX in erg.
constexpr std::array powerEdits = {
    Edit{Kind::InsertAfter, "mov ecx, expon", skipNotPositive},
    Edit{Kind::InsertBefore, "mov erg, eax", afterLoop},
};
constexpr std::array powerTable = {Repair{
    "Schutz vor ECX ≤ 0",
    "Der Befehl loop zählt ECX erst herunter und prüft dann auf 0: Mit expon = 0 läuft die "
    "Schleife 2^32-mal (4294967296-mal), mit einem negativen expon so oft, wie sein Bitmuster ohne "
    "Vorzeichen gelesen angibt (bei expon = −1 sind das 4294967295 Durchläufe). Die "
    "Pascal-Schleife läuft dann gar nicht, "
    "und ergeb bleibt 1. Mit cmp ecx, 0 und jle @a2 springt das Programm bei ECX ≤ 0 (mit "
    "Vorzeichen gelesen) über die Schleife hinweg: Dann ist erg = 1 wie in der Pascal-Spalte.",
    powerEdits}};

} // namespace

// Works on a copy of the lines, edit by edit, each one seeing what the earlier ones did. The
// result is empty both when an anchor is missing and when there is nothing left to change, so a
// caller never gets a half-applied repair.
std::optional<Repaired> apply(const Repair &repair, std::string_view text)
{
    std::vector<std::string> lines = splitLines(text);
    // Runs parallel to `lines`: each insertion below goes into both at the same place, so marks
    // set earlier move along with their lines.
    std::vector<bool> changed(lines.size(), false);
    bool any = false;
    for (const Edit &edit : repair.edits) {
        std::size_t at = 0;
        // Takes the first line that matches, whatever its case, spacing or comment; later matches
        // stay as they are.
        while (at < lines.size() && normalised(lines[at]) != normalised(edit.anchor))
            ++at;
        if (at == lines.size())
            return std::nullopt;
        // New lines take over the indentation of their anchor. The anchor is not blank, so the
        // matched line has a character for find_first_not_of to find.
        const std::string indent = lines[at].substr(0, lines[at].find_first_not_of(" \t"));
        if (edit.kind == Kind::Replace) {
            // Only the first line of the edit is used, and it replaces the whole line, including a
            // comment the learner put behind the instruction.
            lines[at] = indent + std::string(edit.lines.front());
            changed[at] = true;
            any = true;
            continue;
        }
        const std::size_t where = edit.kind == Kind::InsertBefore ? at : at + 1;
        // Looks for the new lines where they would end up: directly above the anchor or directly
        // below it. The test of `at` comes first because the unsigned subtraction would wrap if
        // too few lines stood above.
        const bool there =
            edit.kind == Kind::InsertBefore
                ? at >= edit.lines.size() && standAt(lines, at - edit.lines.size(), edit.lines)
                : standAt(lines, where, edit.lines);
        if (there)
            continue;
        for (std::size_t i = 0; i < edit.lines.size(); ++i) {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(where + i),
                         indent + std::string(edit.lines[i]));
            changed.insert(changed.begin() + static_cast<std::ptrdiff_t>(where + i), true);
        }
        any = true;
    }
    if (!any)
        return std::nullopt;
    Repaired repaired;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Line breaks go between lines only, the reverse of splitLines.
        repaired.text += lines[i] + (i + 1 < lines.size() ? "\n" : "");
        // Indices count from 0 in the repaired text, not in the text passed in.
        if (changed[i])
            repaired.changedLines.push_back(static_cast<int>(i));
    }
    return repaired;
}

// The table lives as long as the program, so the span returned here, like those of the three
// functions below, stays valid.
std::span<const Repair> arithmeticRepairs()
{
    return arithmeticTable;
}

std::span<const Repair> comparisonRepairs()
{
    return comparisonTable;
}

std::span<const Repair> doubleLoopRepairs()
{
    return doubleLoopTable;
}

std::span<const Repair> powerRepairs()
{
    return powerTable;
}

std::string noRepairInWord(std::string_view name, std::int64_t highLevel)
{
    constexpr int bits = 16;
    constexpr std::int64_t largest = 65535;
    // Both ends belong to a Word: 0 and 65535 give no text, while −1 and 65536 do.
    if (highLevel >= 0 && highLevel <= largest)
        return {};
    const std::string variable(name);
    return variable + " ist ein Word: " + std::to_string(bits) +
           " Bit ohne Vorzeichen, Zahlen von 0 bis " + number(largest) +
           ". Die Pascal-Spalte rechnet mit Integer-Zahlen (32 Bit mit Vorzeichen) und zeigt " +
           number(highLevel) + ". Ein Befehl, der " + variable + " schreibt, schreibt genau " +
           std::to_string(bits) + " Bit, und keines dieser Bitmuster steht ohne Vorzeichen " +
           "gelesen für " + number(highLevel) + ". Darum kann keine eigene Fassung die Spalten " +
           "hier gleich machen; dafür müsste " + variable + " ein Integer sein.";
}

} // namespace tavelin::teaching

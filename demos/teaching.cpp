// The program's explanations, worked out from the numbers of a click.
#include "teaching.h"

#include <array>
#include <cctype>
#include <map>

#include "power.h"
#include "registers.h"

namespace demos::teaching
{
namespace
{

// Takes 64 bits so that unsigned 32-bit values, such as a product of two words, arrive here
// without turning negative.
std::string text(std::int64_t value)
{
    return integerToText(value);
}

// "1111 1111 1111 1101": the pattern of the low `bits` bits in groups of four.
std::string binary(std::uint32_t pattern, int bits)
{
    std::string digits;
    for (int bit = bits - 1; bit >= 0; --bit) {
        digits += (pattern >> bit & 1) ? '1' : '0';
        // A blank follows each bit whose index is a multiple of 4, except the last: for 16 bits
        // that is after bits 12, 8 and 4.
        if (bit % 4 == 0 && bit != 0)
            digits += ' ';
    }
    return digits;
}

// `bits` has to be a multiple of 4; each group of four gives one digit, and leading zeros are
// kept.
std::string hexadecimal(std::uint32_t pattern, int bits)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string result = "$";
    for (int shift = bits - 4; shift >= 0; shift -= 4)
        result += digits[pattern >> shift & 0xF];
    return result;
}

std::string asSigned16(Word value)
{
    return text(static_cast<std::int16_t>(value));
}

// `A + B` is computed as int, so the text shows the true sum beside the wrapped one: 40000 + 30000
// = 70000, while AX holds 70000 - 65536 = 4464.
std::string sumCause(Word A, Word B, Word x1)
{
    return "Die Summe " + text(A) + " + " + text(B) + " = " + text(A + B) +
           " passt nicht in 16 Bit: AX behält sie modulo 65536, also " + text(x1) + ".";
}

// The int subtraction keeps the sign that AX loses: 3 - 5 is -2, while x2 is 65534.
std::string differenceCause(Word A, Word B, Word x2)
{
    return "Die Differenz " + text(A) + " − " + text(B) + " = " + text(A - B) +
           " ist negativ, doch AX kennt kein Vorzeichen: es rechnet modulo 65536 und hält " +
           text(x2) + ".";
}

std::string productCause(Word A, Word B, Word x3)
{
    // The cast to unsigned comes before the multiplication. Two words would be promoted to signed
    // int, and 65535 * 65535 = 4294836225 does not fit there.
    const std::uint32_t product = std::uint32_t{A} * B;
    std::string cause = "Das Produkt " + text(A) + " · " + text(B) + " = " + text(product) +
                        " passt nicht in 16 Bit: AX behält die untere Hälfte " + text(x3) +
                        ", DX die obere " + text(product >> 16) + ".";
    // Above 2147483647 the high-level column is wrong too, so the text adds its value: 4294836225
    // read as an `Integer` is -131071.
    if (product > 2147483647u)
        cause += " Auch die Pascal-Spalte läuft über: als 32-Bit-Integer gelesen ist es " +
                 text(static_cast<Integer>(product)) + ".";
    return cause;
}

// Rebuilds the dividend from the half of the product that mul left in DX. For A = 1000 and B = 100
// the product is 100000, so DX is 1 and the dividend 65536 + 1000 = 66536; div gives 665 remainder
// 36 instead of 10 remainder 0. B must not be 0. The quotient fits in AX, as the upper half of A *
// B is smaller than B.
std::string divisionCause(Word A, Word B, const ArithmeticRegisters &r)
{
    const std::uint32_t dx = (std::uint32_t{A} * B) >> 16;
    const std::uint32_t dividend = dx << 16 | A;
    return "div cx teilt DX:AX, und in DX steht noch die obere Hälfte des Produkts: geteilt "
           "wird " +
           text(dx) + " · 65536 + " + text(A) + " = " + text(dividend) + ", nicht " + text(A) +
           ". " + text(dividend) + " div " + text(B) + " = " + text(r.x4) + " Rest " + text(r.x5) +
           ".";
}

std::string remainderCause(Word A, Word B, Word x5)
{
    // Shifting right and then left by 16 clears the product's lower half, so that A can take its
    // place. With A = 1000 and B = 100 this is 66536, and the remainder is 36 where A mod B is 0.
    const std::uint32_t dividend = (std::uint32_t{A} * B) >> 16 << 16 | A;
    return "div cx legt den Rest in DX, und er gehört zur Division von DX:AX = " + text(dividend) +
           ", nicht von " + text(A) + ": " + text(dividend) + " mod " + text(B) + " = " + text(x5) +
           ", aber " + text(A) + " mod " + text(B) + " = " + text(A % B) + ".";
}

// Explains only operands from 32768 up, as smaller ones read the same with and without a sign. For
// A = 40000 and B = 1 it says that 40000 counts as -25536, so that -25536 > 1 is false while 40000
// > 1 is true.
std::string signedCompareCause(Word A, Word B)
{
    std::string cause = "JG vergleicht mit Vorzeichen:";
    for (const Word value : {A, B}) {
        if (value < 32768)
            continue;
        cause += ' ';
        cause += text(value) + " gilt in einem 16-Bit-Register als " + asSigned16(value) + ".";
    }
    const bool greater = static_cast<std::int16_t>(A) > static_cast<std::int16_t>(B);
    return cause + " So ist " + asSigned16(A) + " > " + asSigned16(B) +
           (greater ? " wahr" : " falsch") + ", ohne Vorzeichen ist " + text(A) + " > " + text(B) +
           (A > B ? " wahr." : " falsch.");
}

// Meant for exponents below 1. Zero needs its own wording because its unsigned reading is 0,
// although the loop runs 4294967296 times; for -1 the unsigned reading 4294967295 is itself the
// number of passes.
std::string loopCause(Integer basis, Integer expon, Integer erg)
{
    const std::uint32_t ecx = static_cast<std::uint32_t>(expon);
    const std::string passes = expon == 0 ? "4294967296" : text(ecx);
    std::string cause = "loop zählt ECX erst herunter und prüft dann auf 0: ";
    if (expon == 0)
        cause += "mit ECX = 0 läuft die Schleife 2^32-mal, nicht 0-mal.";
    else
        cause += "ECX = " + text(expon) + " ist ohne Vorzeichen " + text(ecx) +
                 ", so oft läuft die Schleife.";
    return cause + " " + text(basis) + " hoch " + passes + " ergibt modulo 2^32 " + text(erg) +
           "; die Pascal-Schleife läuft bei expon < 1 gar nicht und behält 1.";
}

// The cast matters: for a negative char, such as a byte of a UTF-8 character, `isalnum` would have
// undefined behaviour.
bool isNameCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool isDecimal(char c)
{
    return c >= '0' && c <= '9';
}

bool isHex(char c)
{
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Where a number starting at `start` ends, or `start` when none starts there.
std::size_t numberEnd(std::string_view line, std::size_t start)
{
    // A digit that follows a letter, digit, underscore or dollar sign belongs to a longer word:
    // the 1 in "x1" is not a number.
    if (start > 0 && (isNameCharacter(line[start - 1]) || line[start - 1] == '$'))
        return start;
    const char first = line[start];
    const bool hex = first == '$';
    // A leading minus belongs to the number only if a digit follows directly and no name character
    // stands before it. So "A -5" holds -5, "A - 5" holds 5, and in "A-5" the minus is rejected
    // and 5 is found at the next position.
    std::size_t end = start + (first == '-' || hex ? 1 : 0);
    const std::size_t digits = end;
    while (end < line.size() && (hex ? isHex(line[end]) : isDecimal(line[end])))
        ++end;
    // Without digits, as for a lone minus or dollar sign, or with a name character right behind
    // them, as in "16h", nothing is recognised.
    if (end == digits || (end < line.size() && isNameCharacter(line[end])))
        return start;
    return end;
}

// Expects text that `numberEnd` has accepted: not empty, an optional minus or dollar sign, then
// digits. "$FF" gives 15 * 16 + 15 = 255.
std::optional<std::int64_t> parseNumber(std::string_view number)
{
    const bool hex = number.front() == '$';
    const bool negative = number.front() == '-';
    number.remove_prefix(hex || negative ? 1 : 0);
    std::int64_t value = 0;
    for (const char c : number) {
        value = value * (hex ? 16 : 10) + (isDecimal(c) ? c - '0' : (std::toupper(c) - 'A' + 10));
        // Checked after each digit, so a long row of digits ends here before the 64-bit value can
        // overflow. The limit is well above the 32-bit range that `readings` explains.
        if (value > (std::int64_t{1} << 40))
            return std::nullopt;
    }
    return negative ? -value : value;
}

// Brings a listing line into the form used by the keys of `knownLines`: runs of blanks and tabs
// become one blank, and those at either end go. Letter case and punctuation stay as they are.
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

// Built once, on the first call, and shared afterwards. The keys are matched exactly, so each has
// to be written as `collapseSpaces` would return it; a doubled blank or a trailing one would make
// an entry unreachable.
const std::map<std::string, std::string, std::less<>> &knownLines()
{
    static const std::map<std::string, std::string, std::less<>> lines = {
        {"asm", "asm leitet die Assembler-Befehle ein: was folgt, führt der Prozessor aus."},
        {"end;", "end beendet die Assembler-Befehle."},
        {"end", "end beendet die Assembler-Befehle."},
        {"x1 := A + B;", "x1 := A + B: die Summe, in Pascal als 32-Bit-Integer gerechnet."},
        {"x2 := A - B;", "x2 := A - B: die Differenz, als Integer auch negativ."},
        {"x3 := A * B;", "x3 := A * B: das Produkt, als 32-Bit-Integer gerechnet."},
        {"x4 := A div B;", "x4 := A div B: der ganzzahlige Quotient; bei B = 0 ein Fehler."},
        {"x5 := A mod B;", "x5 := A mod B: der Rest der Division A div B."},
        {"add ax, cx", "add ax, cx: AX := AX + CX, modulo 65536; ein Übertrag geht verloren."},
        {"sub ax, cx", "sub ax, cx: AX := AX − CX, modulo 65536; was negativ wäre, erscheint "
                       "als große Zahl."},
        {"mul cx", "mul cx: DX:AX := AX · CX, ohne Vorzeichen; DX erhält die obere, AX die "
                   "untere Hälfte."},
        {"div cx", "div cx: teilt DX:AX, also DX · 65536 + AX, durch CX, ohne Vorzeichen; "
                   "AX := Quotient, DX := Rest."},
        {"if A > B then x1:=1", "if A > B then x1:=1: vergleicht A und B ohne Vorzeichen und "
                                "setzt x1 auf 1, wenn A größer ist."},
        {"else x1:=2;", "else x1:=2: sonst wird x1 auf 2 gesetzt."},
        {"cmp ax, B", "cmp ax, B: berechnet AX − B nur für die Flags, die der folgende Sprung "
                      "prüft."},
        {"jg @1", "jg @1: springt nach @1, wenn AX größer war, mit Vorzeichen verglichen: ab "
                  "32768 zählt ein 16-Bit-Wert als negativ."},
        {"jmp @2", "jmp @2: springt immer nach @2."},
        {"for k:= 1 to A do", "for k:= 1 to A do: wiederholt die innere Schleife A-mal."},
        {"for i:= 1 to A do", "for i:= 1 to A do: zählt i von 1 bis A, bei A < 1 gar nicht."},
        {"x[i]:= i;", "x[i]:= i: schreibt i als 16-Bit-Wert in das Element i des Felds x."},
        {"mov edi, offset x", "mov edi, offset x: EDI := die Adresse des Felds x."},
        {"mov [ebx + edi], cx", "mov [ebx + edi], cx: schreibt CX, 16 Bit, an die Adresse "
                                "EBX + EDI."},
        {"add ebx, 2", "add ebx, 2: EBX := EBX + 2, ein 16-Bit-Element weiter."},
        {"inc ecx", "inc ecx: ECX := ECX + 1."},
        {"cmp ecx, A", "cmp ecx, A: berechnet ECX − A nur für die Flags des folgenden Sprungs."},
        {"jne @1", "jne @1: springt zurück nach @1, solange ECX nicht gleich A ist."},
        {"for i:= 1 to expon do", "for i:= 1 to expon do: wiederholt die Multiplikation "
                                  "expon-mal, bei expon < 1 gar nicht."},
        {"ergeb:= ergeb * basis", "ergeb:= ergeb * basis: multipliziert mit Vorzeichen; was über "
                                  "32 Bit hinausgeht, geht verloren."},
        {"mul basis", "mul basis: EDX:EAX := EAX · basis, ohne Vorzeichen; weiter gerechnet "
                      "wird nur mit EAX, den unteren 32 Bit."},
        {"loop @a1", "loop @a1: ECX := ECX − 1, dann zurück nach @a1, solange ECX nicht 0 ist; "
                     "mit ECX = 0 am Anfang läuft die Schleife 2^32-mal."},
    };
    return lines;
}

// Register names are returned in capitals, other operands such as "x1" unchanged.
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

// "mov x1, ax" and the like: every mov copies its second operand into its first.
std::string movHelp(const std::string &line)
{
    // The operands are split at a comma followed by a blank. In "mov x1, ax" the target is what
    // stands between position 4 and the comma, giving "x1 := AX". A line without that separator,
    // or with another instruction, gets an empty text.
    const std::size_t comma = line.find(", ");
    if (!line.starts_with("mov ") || comma == std::string::npos)
        return {};
    const std::string target = upperRegister(line.substr(4, comma - 4));
    const std::string source = upperRegister(line.substr(comma + 2));
    return line + ": " + target + " := " + source + ", eine Kopie; " + source +
           " bleibt, wie es ist.";
}

} // namespace

// Compares the register results with the high-level ones and explains those that differ; the
// indices 0 to 4 stand for x1 to x5. For A = 3 and B = 5 only index 1 is reported, as -2 became
// 65534.
std::vector<Difference> arithmeticDifferences(Word A, Word B)
{
    // This has to come before the register sequence and the divisions below, which all divide by
    // B.
    if (B == 0)
        return {};
    const ArithmeticRegisters r = registers::arithmetic(A, B);
    const Integer a = A, b = B;
    std::vector<Difference> differences;
    if (r.x1 != a + b)
        differences.push_back({0, sumCause(A, B, r.x1)});
    if (r.x2 != a - b)
        differences.push_back({1, differenceCause(A, B, r.x2)});
    // Multiplied without a sign and then converted, which gives the wrapped 32-bit value of the
    // high-level column without a signed overflow.
    if (r.x3 != static_cast<Integer>(std::uint32_t(A) * std::uint32_t(B)))
        differences.push_back({2, productCause(A, B, r.x3)});
    if (r.x4 != A / B)
        differences.push_back({3, divisionCause(A, B, r)});
    // Quotient and remainder are tested separately because they can differ independently. For A =
    // B = 256 the dividend is 65792: its quotient is 257 instead of 1, but both remainders are 0.
    if (r.x5 != A % B)
        differences.push_back({4, remainderCause(A, B, r.x5)});
    return differences;
}

// The two comparisons disagree exactly when one operand is below 32768 and the other is not;
// otherwise the list is empty.
std::vector<Difference> comparisonDifferences(Word A, Word B)
{
    const Word highLevel = A > B ? 1 : 2;
    if (registers::comparison(A, B) == highLevel)
        return {};
    return {{0, signedCompareCause(A, B)}};
}

std::vector<Difference> powerDifferences(Integer basis, Integer expon)
{
    if (expon >= 1)
        return {}; // the low 32 bits of signed and unsigned products agree
    const Integer erg = registerLevelPower(basis, expon);
    // The high-level loop does not run for such exponents and keeps 1, so an equal register result
    // needs no explanation. Basis 1 is such a case; basis 2 with exponent 0 gives 0 and is
    // explained.
    if (erg == 1)
        return {};
    return {{2, loopCause(basis, expon, erg)}};
}

// `column` counts from 0 and may point at any character of the number, including its sign or
// dollar sign; the position just behind it no longer counts. The result is also empty when the
// number found is too large for `parseNumber`.
std::optional<std::int64_t> numberAt(std::string_view line, std::size_t column)
{
    for (std::size_t start = 0; start < line.size(); ++start) {
        const std::size_t end = numberEnd(line, start);
        if (end == start)
            continue;
        if (column >= start && column < end)
            return parseNumber(line.substr(start, end - start));
        // Together with the loop's increment this continues right behind the number, so its inner
        // digits are not tried again.
        start = end - 1;
    }
    return std::nullopt;
}

std::string readings(std::int64_t value)
{
    // Beyond the signed and unsigned 32-bit ranges taken together there is no pattern to show, and
    // the text stays empty.
    if (value < -2147483648LL || value > 4294967295LL)
        return {};
    const auto pattern = static_cast<std::uint32_t>(value);
    const auto low = static_cast<Word>(pattern);
    // A value that fits 16 bits with or without a sign is shown as a 16-bit pattern. For -3 that
    // is 65533, -3, $FFFD and 1111 1111 1111 1101.
    if (value >= -32768 && value <= 65535) {
        return "16 Bit ohne Vorzeichen: " + text(low) +
               "\n16 Bit mit Vorzeichen: " + asSigned16(low) +
               "\n32 Bit mit Vorzeichen: " + text(value) +
               "\nhexadezimal: " + hexadecimal(low, 16) + "\nbinär: " + binary(low, 16);
    }
    // Larger values show the full 32 bits, and the 16-bit readings say that they were cut: 70000
    // gives 4464 there, beside $00011170.
    const std::string cut = " (nur die unteren 16 Bit)";
    return "16 Bit ohne Vorzeichen: " + text(low) + cut +
           "\n16 Bit mit Vorzeichen: " + asSigned16(low) + cut +
           "\n32 Bit ohne Vorzeichen: " + text(pattern) +
           "\n32 Bit mit Vorzeichen: " + text(static_cast<Integer>(pattern)) +
           "\nhexadezimal: " + hexadecimal(pattern, 32) + "\nbinär: " + binary(pattern, 32);
}

// The exact lines come first, so that "mov edi, offset x" gets its own explanation and not the
// general one for mov. Jump labels follow, then any other mov. For a line that fits none of them
// the result is empty.
std::string listingHelp(std::string_view line)
{
    const std::string key = collapseSpaces(line);
    if (const auto known = knownLines().find(key); known != knownLines().end())
        return known->second;
    if (key.size() > 1 && key.front() == '@' && key.back() == ':')
        return key + " ist eine Sprungmarke: sie benennt nur die Stelle, an der ein Sprung "
                     "weitergeht.";
    return movHelp(key);
}

} // namespace demos::teaching

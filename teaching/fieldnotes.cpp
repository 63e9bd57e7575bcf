// Field notes. The failure kinds follow the steps of the field rules in conversion.cpp: leading
// blanks, then a hexadecimal prefix or a sign, the digits, and nothing after them; the reason
// given is the first rule the text breaks, as a learner would correct it.
#include "teaching/fieldnotes.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "teaching/facts.h"
#include "teaching/numbertext.h"

namespace tavelin::teaching
{
namespace
{

// Why a text is no number, finer than ConversionFailure: the reason a learner needs to mend it.
enum class Why : std::uint8_t {
    empty,
    onlyBlanks,
    noNumber,         // neither a digit, a sign nor a prefix first: "abc"
    signAlone,        // "-", "- 5"
    signBeforePrefix, // "-$1F", "-0x1F"
    prefixAlone,      // "$", "0xG"
    trailing,         // "7 ", "1,5", "$1FG"
    tooLarge,         // decimal above 2147483647
    tooSmall,         // decimal below -2147483648
    hexTooLarge,      // more than 8 hexadecimal digits after leading zeros
    unreadable,
};

struct Failure {
    Why why;
    std::string_view number; // as typed, up to its last digit
    std::string_view rest;   // what follows the digits
    std::string_view prefix; // "$", "x", "0x", …
};

bool isDigit(char c, int base)
{
    if (c >= '0' && c <= '9')
        return true;
    const char lower = static_cast<char>(c | 0x20);
    return base == 16 && lower >= 'a' && lower <= 'f';
}

std::size_t digitRun(std::string_view text, int base)
{
    std::size_t end = 0;
    while (end < text.size() && isDigit(text[end], base))
        ++end;
    return end;
}

std::size_t prefixLength(std::string_view text)
{
    if (text.starts_with("0x") || text.starts_with("0X"))
        return 2;
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X'))
        return 1;
    return 0;
}

// Whether a run of decimal digits lies beyond `limit`, without reading it into a number that
// could overflow.
bool beyond(std::string_view digits, std::uint64_t limit)
{
    std::uint64_t value = 0;
    for (const char c : digits) {
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > limit)
            return true;
    }
    return false;
}

// The reason `text` fails the field rules, or nothing when it reads as a number.
std::optional<Failure> failureOf(std::string_view typed)
{
    std::string_view text = typed;
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    if (text.empty())
        return Failure{typed.empty() ? Why::empty : Why::onlyBlanks, {}, {}, {}};

    if (const std::size_t prefix = prefixLength(text)) {
        const std::size_t digits = digitRun(text.substr(prefix), 16);
        if (digits == 0)
            return Failure{Why::prefixAlone, {}, text.substr(prefix), text.substr(0, prefix)};
        const std::string_view run = text.substr(prefix, digits);
        const std::string_view number = text.substr(0, prefix + digits);
        const std::string_view rest = text.substr(prefix + digits);
        const std::size_t leadingZeros = std::min(run.find_first_not_of('0'), run.size());
        if (run.size() - leadingZeros > 8)
            return Failure{Why::hexTooLarge, number, rest, text.substr(0, prefix)};
        if (!rest.empty())
            return Failure{Why::trailing, number, rest, text.substr(0, prefix)};
        return std::nullopt;
    }

    const bool hasSign = text.starts_with('-') || text.starts_with('+');
    const std::string_view magnitude = text.substr(hasSign ? 1 : 0);
    if (hasSign) {
        const std::size_t prefix = prefixLength(magnitude);
        if (prefix == 1 || (prefix == 2 && magnitude.size() > 2 && isDigit(magnitude[2], 16)))
            return Failure{Why::signBeforePrefix, {}, {}, magnitude.substr(0, prefix)};
    }
    const std::size_t digits = digitRun(magnitude, 10);
    if (digits == 0)
        return Failure{hasSign ? Why::signAlone : Why::noNumber, {}, text, {}};
    const std::string_view number = text.substr(0, digits + (hasSign ? 1 : 0));
    const std::string_view rest = magnitude.substr(digits);
    const bool negative = text.starts_with('-');
    if (beyond(magnitude.substr(0, digits), negative ? 2147483648u : 2147483647u))
        return Failure{negative ? Why::tooSmall : Why::tooLarge, number, rest, {}};
    if (!rest.empty())
        return Failure{Why::trailing, number, rest, {}};
    return std::nullopt;
}

// What follows the number, as a sentence names it.
std::string restText(std::string_view rest)
{
    if (rest.find_first_not_of(' ') == std::string_view::npos)
        return rest.size() == 1 ? "ein Leerzeichen"
                                : number(std::int64_t(rest.size())) + " Leerzeichen";
    if (rest.starts_with(',') || rest.starts_with('.'))
        return quotedTyped(rest) + " (das Programm liest nur ganze Zahlen)";
    return quotedTyped(rest);
}

// A range to type in: written with the keyboard's minus, in quotes as typed text.
const std::string integerRange = "Ein Integer reicht von „-2147483648“ bis „2147483647“.";
const std::string wordRange = "ein Word (0 bis 65535)";

// The sentence that says why the text is no number.
std::string opening(const Failure &failure, std::string_view typed, const std::string &variable)
{
    const std::string field = "im Eingabefeld für " + variable;
    const std::string q = quotedTyped(typed) + " " + field;
    switch (failure.why) {
    case Why::empty:
        return "Das Eingabefeld für " + variable + " war leer.";
    case Why::onlyBlanks:
        return "Im Eingabefeld für " + variable + " standen nur Leerzeichen.";
    case Why::noNumber:
        // A tab looks like a blank in the quote: say what it is, as only blanks may come first.
        if (!failure.rest.empty() && static_cast<unsigned char>(failure.rest[0]) < 0x20)
            return q + " ist keine Zahl: Am Anfang steht " +
                   (failure.rest[0] == '\t' ? "ein Tabulatorzeichen" : "ein Steuerzeichen") +
                   ", und vor einer Zahl dürfen nur Leerzeichen stehen.";
        return q + " ist keine Zahl. Eine Zahl beginnt mit einer Ziffer, mit „+“ oder „-“ vor "
                   "Ziffern oder mit „$“, „x“ oder „0x“ vor hexadezimalen Ziffern.";
    case Why::signAlone:
        return q + " ist keine Zahl: Nach dem Vorzeichen fehlen die Ziffern.";
    case Why::signBeforePrefix:
        return q + " ist keine Zahl: Vor „$“, „x“ oder „0x“ darf kein Vorzeichen stehen. Eine "
                   "negative Zahl schreibt man dezimal, etwa „-1“, oder als Bitmuster, etwa "
                   "„$FFFFFFFF“.";
    case Why::prefixAlone:
        return q + " ist keine Zahl: Nach „" + std::string(failure.prefix) +
               "“ fehlen die hexadezimalen Ziffern (0 bis 9, A bis F).";
    case Why::trailing:
        return q + " wurde nicht als Zahl gelesen: Hinter „" + std::string(failure.number) +
               "“ steht noch " + restText(failure.rest) +
               ", und nach der letzten Ziffer darf nichts mehr folgen.";
    case Why::tooLarge:
        return q + " ist zu groß: " + integerRange;
    case Why::tooSmall:
        return q + " ist zu klein: " + integerRange;
    case Why::hexTooLarge:
        return q + " ist zu groß: Hexadezimal geht es höchstens bis $FFFFFFFF, also bis zu 8 "
                   "Ziffern (32 Bit); führende Nullen zählen nicht mit.";
    case Why::unreadable:
        break;
    }
    return "Den Text " + field + " konnte das Programm nicht lesen.";
}

bool outOfRange(Why why)
{
    return why == Why::tooLarge || why == Why::tooSmall || why == Why::hexTooLarge;
}

std::string failureCause(const pages::Field &field, const FieldRead &read)
{
    const std::string variable(field.variable);
    std::optional<Failure> failure = failureOf(read.typed);
    if (read.failure == ConversionFailure::unreadable || !failure)
        failure = Failure{Why::unreadable, {}, {}, {}};
    std::string cause = opening(*failure, read.typed, variable);
    if (outOfRange(failure->why)) {
        if (!failure->rest.empty())
            cause += " Außerdem steht hinter der Zahl noch " + restText(failure->rest) + ".";
        if (field.width == pages::Width::word)
            cause += " Auch ein Word liest das Programm zuerst als Integer und nimmt davon die "
                     "unteren 16 Bit.";
    }
    cause += " Gerechnet wurde darum mit " + variable +
             " = 0. Das Eingabefeld zeigt jetzt 1; mit der 1 rechnet erst der nächste Klick.";
    if (field.textInSentence)
        cause += " Der Satz „… hoch … = …“ nennt aber schon die 1, denn er nimmt die Zahlen erst "
                 "am Ende des Klicks aus den Eingabefeldern.";
    return cause;
}

// The Integer a Word's text gave, when it lies outside 0 to 65535.
std::optional<Integer> outsideWord(const pages::Field &field, const FieldRead &read)
{
    if (field.width != pages::Width::word || read.failure)
        return std::nullopt;
    const Conversion conversion = convertText(read.typed);
    if (conversion.failure || (conversion.value >= 0 && conversion.value <= 65535))
        return std::nullopt;
    return conversion.value;
}

std::string wordNote(const pages::Field &field, const FieldRead &read, Integer typed)
{
    const std::string variable(field.variable);
    const auto pattern = static_cast<std::uint32_t>(typed);
    const auto word = static_cast<Word>(pattern);
    return quotedTyped(read.typed) + " im Eingabefeld für " + variable + " ergibt " +
           number(typed) + ", und das passt nicht in " + wordRange + ". " + variable +
           " bekommt die unteren 16 Bit des Bitmusters " + hexadecimal(pattern, 32) + ": " +
           variable + " = " + number(word) + " (" + hexadecimal(word, 16) + ").";
}

} // namespace

std::string quotedTyped(std::string_view typed)
{
    constexpr std::size_t longest = 20;
    std::size_t end = std::min(typed.size(), longest);
    while (end < typed.size() && (typed[end] & 0xC0) == 0x80)
        --end; // never inside a UTF-8 character
    std::string text(typed.substr(0, end));
    if (end < typed.size())
        text += "…";
    return "„" + text + "“";
}

bool fieldCauseStopsTheClick(const pages::Field &field, const FieldRead &read)
{
    return field.divisor && read.value == 0 && (read.failure || outsideWord(field, read));
}

std::string fieldCause(const pages::Field &field, const FieldRead &read)
{
    std::string cause;
    if (read.failure)
        cause = failureCause(field, read);
    else if (const auto typed = outsideWord(field, read))
        cause = wordNote(field, read, *typed) +
                (read.value == 0 && field.divisor ? "" : " Mit diesem Wert rechnen beide Spalten.");
    if (fieldCauseStopsTheClick(field, read))
        cause += " " + facts::clickStopsAtZeroDivisor();
    return cause;
}

} // namespace tavelin::teaching

// The step panel's words about its own state.
#include "teaching/panelstate.h"

#include "pages/conversion.h"
#include "teaching/facts.h"
#include "teaching/fieldnotes.h"
#include "teaching/numbertext.h"

namespace tavelin::teaching
{
namespace
{

// "A = 0 („abc“ ist keine Zahl)", with spaces that do not break around "=", so that the narrow
// panel keeps each equation on one line.
std::string valueOf(const FieldRead &read)
{
    std::string text = read.variable + "\u00A0=\u00A0" + number(read.value);
    if (!read.failure)
        return text;
    switch (*read.failure) {
    case ConversionFailure::empty:
        return text + " (leeres Eingabefeld)";
    case ConversionFailure::outOfRange: // "2147483648" fits 32 bits, but not an Integer
        return text + " (" + quotedTyped(read.typed) + " passt nicht in einen Integer)";
    // Every failure other than an empty field or a number out of range is told as text that is no
    // number.
    default:
        return text + " (" + quotedTyped(read.typed) + " ist keine Zahl)";
    }
}

// "A = 7", "A = 7 und B = 5", "a = 1, b = 2 und c = 3".
std::string valuesOf(std::span<const FieldRead> reading)
{
    std::string text;
    for (std::size_t i = 0; i < reading.size(); ++i) {
        // The word before an entry depends on its place: nothing before the first, "und" before
        // the last, a comma before those between. With two entries the second is also the last, so
        // no comma appears.
        if (i > 0)
            text += i + 1 == reading.size() ? " und " : ", ";
        text += valueOf(reading[i]);
    }
    return text;
}

} // namespace

std::string fieldsChanged(std::span<const FieldRead> stepped, std::span<const FieldRead> next)
{
    return "Werte geändert: Die Schritte rechnen noch mit " + valuesOf(stepped) +
           ". Start drücken, um mit " + valuesOf(next) + " zu rechnen.";
}

std::string readInstead(std::span<const FieldRead> reading)
{
    std::string text;
    for (const FieldRead &read : reading) {
        const std::string used = read.variable + "\u00A0=\u00A0" + number(read.value);
        std::string why;
        // Comparing an optional that holds no failure with an enumerator gives false, so a field
        // that was read without failure passes all three branches and leaves `why` empty.
        if (read.failure == ConversionFailure::empty)
            why = "Das Eingabefeld für " + read.variable + " war leer";
        else if (read.failure == ConversionFailure::outOfRange)
            why = quotedTyped(read.typed) + " passt nicht in einen Integer";
        else if (read.failure)
            why = quotedTyped(read.typed) + " ist keine Zahl";
        // A failed field gets its sentence here and skips the Word check below, which would
        // otherwise compare the typed text with a number that merely stands in for it.
        if (!why.empty()) {
            text += (text.empty() ? "" : " ") + why + ": Gerechnet wurde mit " + used +
                    ". Das Eingabefeld zeigt jetzt 1.";
            continue;
        }
        // Converting the typed text again shows whether the click used another number: "65537"
        // converts to 65537, but a Word holds 1, its low 16 bits, so the two differ and the
        // sentence is added.
        const Conversion typed = convertText(read.typed);
        if (!typed.failure && typed.value != read.value) // a Word's low 16 bits
            text += (text.empty() ? "" : " ") + quotedTyped(read.typed) +
                    " passt nicht in ein Word: Gerechnet wurde mit " + used +
                    ", den unteren 16 Bit.";
    }
    return text;
}

std::string aboutTheClick(const pages::Page &page, const ClickResult &click)
{
    std::string text = readInstead(click.fields);
    // Descriptor and click are paired by index, up to the shorter of the two lists. The test looks
    // at the value used, not the text typed, so a divisor that became 0 through a failed read or
    // by being cut to 16 bits counts too.
    for (std::size_t i = 0; i < page.fields.size() && i < click.fields.size(); ++i) {
        if (page.fields[i].divisor && click.fields[i].value == 0)
            text += (text.empty() ? "" : " ") + facts::clickStopsAtZeroDivisor();
    }
    return text;
}

std::string computing(std::span<const FieldRead> reading)
{
    return "Rechnet … " + valuesOf(reading);
}

} // namespace tavelin::teaching

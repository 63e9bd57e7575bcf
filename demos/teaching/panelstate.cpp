// The step panel's words about its own state.
#include "teaching/panelstate.h"

#include "teaching/facts.h"
#include "teaching/fieldnotes.h"
#include "teaching/numbertext.h"

namespace demos::teaching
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
    default:
        return text + " (" + quotedTyped(read.typed) + " ist keine Zahl)";
    }
}

// "A = 7", "A = 7 und B = 5", "a = 1, b = 2 und c = 3".
std::string valuesOf(std::span<const FieldRead> reading)
{
    std::string text;
    for (std::size_t i = 0; i < reading.size(); ++i) {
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

std::string computing(std::span<const FieldRead> reading)
{
    return "Rechnet … " + valuesOf(reading);
}

} // namespace demos::teaching

// A number's readings. A register holds only a bit pattern; these lines show what the pattern
// means to an instruction that reads it unsigned or signed, at 16 or 32 bits.
#include "teaching/readings.h"

#include "teaching/numbertext.h"

namespace demos::teaching
{
namespace
{

bool fits16(std::int64_t value)
{
    return value >= -32768 && value <= 65535;
}

std::string widthReadings(const std::string &label, std::uint32_t pattern, int bits)
{
    const std::uint32_t mask = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    const std::uint32_t unsignedValue = pattern & mask;
    const std::int64_t signBit = std::int64_t{1} << (bits - 1);
    const std::int64_t signedValue =
        unsignedValue >= signBit ? std::int64_t{unsignedValue} - 2 * signBit : unsignedValue;
    return label + " hexadezimal: " + hexadecimal(unsignedValue, bits) + "\n" + label +
           " ohne Vorzeichen: " + number(unsignedValue) + "\n" + label +
           " mit Vorzeichen: " + number(signedValue) + "\n";
}

// Said only where a signed reading comes out negative, as that is where it surprises.
std::string twosComplementNote(std::uint32_t pattern)
{
    const bool negative16 = pattern & 0x8000u;
    const bool negative32 = pattern & 0x80000000u;
    if (!negative16 && !negative32)
        return {};
    std::string note =
        "Mit Vorzeichen gelesen gilt das Zweierkomplement: Ein oberstes Bit 1 zählt ";
    if (negative16)
        note += number(-32768) + " statt 32768";
    if (negative16 && negative32)
        note += ", bei 32 Bit ";
    if (negative32)
        note += number(-2147483648LL) + " statt 2147483648";
    return note + ".";
}

} // namespace

std::string readings(std::int64_t value)
{
    if (value < -2147483648LL || value > 4294967295LL)
        return {};
    const auto pattern = static_cast<std::uint32_t>(value);
    const bool whole16 = fits16(value);
    std::string text = widthReadings(whole16 ? "16 Bit" : "Untere 16 Bit", pattern, 16) +
                       widthReadings("32 Bit", pattern, 32);
    text += whole16 ? "Binär (16 Bit): " + binary(pattern, 16)
                    : "Binär (32 Bit): " + binary(pattern, 32);
    if (const std::string note = twosComplementNote(pattern); !note.empty())
        text += "\n" + note;
    return text;
}

} // namespace demos::teaching

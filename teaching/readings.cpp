// A number's readings. A register holds only a bit pattern; these lines show what the pattern
// means to an instruction that reads it unsigned or signed, at 16 or 32 bits.
#include "teaching/readings.h"

#include "teaching/facts.h"
#include "teaching/numbertext.h"

namespace tavelin::teaching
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

// Said only where a signed reading comes out negative, as that is where it surprises; each
// sentence names the width whose top bit it speaks of.
std::string twosComplementNote(std::uint32_t pattern)
{
    std::string note;
    if (pattern & 0x8000u)
        note += " " + facts::topBitWeight(16);
    if (pattern & 0x80000000u)
        note += " " + facts::topBitWeight(32);
    return note.empty() ? note : "Mit Vorzeichen gelesen gilt das Zweierkomplement." + note;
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

} // namespace tavelin::teaching

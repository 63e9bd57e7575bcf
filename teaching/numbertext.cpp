// Numbers and bit patterns as the explanations write them.
#include "teaching/numbertext.h"

#include "pages/conversion.h"

namespace tavelin::teaching
{

std::string number(std::int64_t value)
{
    if (value >= 0)
        return integerToText(value);
    // integerToText puts a one-byte "-" in front of a negative number; substr(1) drops it so that
    // only the U+2212 sign stands there.
    return "\u2212" + integerToText(value).substr(1);
}

std::string hexadecimal(std::uint32_t pattern, int bits)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string result = "$";
    // Begins at the top digit: 16 bits give shifts 12, 8, 4 and 0, so leading zeros stay and
    // `bits` must be a multiple of 4.
    for (int shift = bits - 4; shift >= 0; shift -= 4)
        result += digits[pattern >> shift & 0xF];
    return result;
}

std::string binary(std::uint32_t pattern, int bits)
{
    std::string digits;
    for (int bit = bits - 1; bit >= 0; --bit) {
        digits += (pattern >> bit & 1) ? '1' : '0';
        if (bit % 4 == 0 && bit != 0)
            digits += ' ';
    }
    return digits;
}

} // namespace tavelin::teaching

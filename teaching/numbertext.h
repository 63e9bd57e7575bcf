// How the explanations write numbers and bit patterns: one minus sign, "$" before hexadecimal,
// binary in groups of four.
#pragma once

#include <cstdint>
#include <string>

namespace tavelin::teaching
{

// Decimal, with the minus sign "−" (U+2212) that the explanations use; result lines keep "-".
std::string number(std::int64_t value);

// "$FFFD": the low `bits` bits of `pattern`, all digits shown.
std::string hexadecimal(std::uint32_t pattern, int bits);

// "1111 1111 1111 1101": the low `bits` bits of `pattern` in groups of four.
std::string binary(std::uint32_t pattern, int bits);

} // namespace tavelin::teaching

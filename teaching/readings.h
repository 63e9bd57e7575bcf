// The readings of a number: the same bit pattern as 16 and 32 bits, hexadecimal, unsigned and
// signed, and in binary.
#pragma once

#include <cstdint>
#include <string>

namespace tavelin::teaching
{

// One reading per line, each with its label; empty when the number needs more than 32 bits.
std::string readings(std::int64_t value);

} // namespace tavelin::teaching

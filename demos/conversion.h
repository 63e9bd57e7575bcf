// Reading numbers from fields and writing them as result lines: the rules all four pages share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fields.h"

namespace demos
{

using Word = std::uint16_t;   // a 16-bit register's worth, unsigned
using Integer = std::int32_t; // a 32-bit signed variable

// Leading blanks, then a decimal number with at most one sign, or a hexadecimal one after "$",
// "x", "X", "0x" or "0X" (no sign, up to FFFFFFFF, read as two's complement). Nothing may follow.
std::optional<Integer> textToInteger(std::string_view text);

std::string integerToText(std::int64_t value);

// Reads a field into a variable; on any failure the field is reset to "1" and the variable
// keeps its value. A Word takes the low 16 bits of what was read. Either way the field is then
// told the variable's value (InputField::valueRead).
void ReadInputField(InputField &field, Integer &variable);
void ReadInputField(InputField &field, Word &variable);

} // namespace demos

// Reading numbers from fields and writing them as result lines: the rules all four pages share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "machine/integers.h"
#include "pages/fields.h"

namespace tavelin
{

// Why a text is no number.
enum class ConversionFailure : std::uint8_t {
    empty,      // nothing but blanks
    noDigits,   // no digit where the number should start: "abc", "-", "$", "- 5", "-$1F"
    trailing,   // something after the digits: "12 ", "1.5", "$1G"
    outOfRange, // beyond -2147483648 to 2147483647, or beyond FFFFFFFF in hexadecimal
    unreadable, // the field's text could not be read at all
};

// A text read as a number: its value, or why it is none.
struct Conversion {
    Integer value = 0;
    std::optional<ConversionFailure> failure;
};

// Leading blanks, then a decimal number with at most one sign, or a hexadecimal one after "$",
// "x", "X", "0x" or "0X" (no sign, up to FFFFFFFF, read as two's complement). Nothing may follow.
Conversion convertText(std::string_view text);
std::optional<Integer> textToInteger(std::string_view text);

std::string integerToText(std::int64_t value);

// What one ReadInputField found: the field's text, and why it reset the field when it did.
struct FieldReading {
    std::string typed;
    std::optional<ConversionFailure> failure; // set when the field now shows "1"
};

// Reads a field into a variable; on any failure the field is reset to "1" and the variable
// keeps its value. A Word takes the low 16 bits of what was read.
FieldReading ReadInputField(InputField &field, Integer &variable);
FieldReading ReadInputField(InputField &field, Word &variable);

} // namespace tavelin

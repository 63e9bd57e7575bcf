// What the program can say about its own results: why a register-level line differs from its
// high-level counterpart, the other readings of a number, and what each listing line does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conversion.h"

namespace demos::teaching
{

// A register-level line of one click whose value differs from the high-level one, and why.
// `line` counts among the lines that click wrote to the register-level box, from 0.
struct Difference {
    std::size_t line;
    std::string cause;
    bool operator==(const Difference &) const = default;
};

// Page 1: lines 0 to 4 are x1 to x5; nothing when B is 0, as the click then shows no registers.
std::vector<Difference> arithmeticDifferences(Word A, Word B);
// Page 2: line 0 is the click's "X1 = " line.
std::vector<Difference> comparisonDifferences(Word A, Word B);
// Page 4: lines 0 to 2 are basis, expon and the sentence; only the sentence can differ.
std::vector<Difference> powerDifferences(Integer basis, Integer expon);

// The number written at `column` of `line`, if there is one: decimal with an optional minus,
// or hexadecimal after "$". Digits that end a name, like the 1 of "X1", are not a number.
std::optional<std::int64_t> numberAt(std::string_view line, std::size_t column);

// The readings of a number as 16 and 32 bits, signed and unsigned, hexadecimal and binary,
// one per line; empty when the number needs more than 32 bits.
std::string readings(std::int64_t value);

// One sentence on what a listing line does, or empty for a line the program does not know.
std::string listingHelp(std::string_view line);

} // namespace demos::teaching

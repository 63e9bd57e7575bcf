// Why a register-level line of a click differs from its high-level counterpart, worked out from
// the numbers of that click; and what a field that did not convert did to the click.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "conversion.h"

namespace demos::teaching
{

// A register-level line of one click and what explains it. `line` counts among the lines that
// click wrote to the register-level box, from 0. A marked line differs from the high-level one;
// an unmarked one agrees, but only by coincidence, and the note says why.
struct Difference {
    std::size_t line;
    std::string cause;
    bool marked = true;
    bool operator==(const Difference &) const = default;
};

// Page 1: lines 0 to 4 are x1 to x5; nothing when B is 0, as the click then shows no registers.
std::vector<Difference> arithmeticDifferences(Word A, Word B);
// Page 2: line 0 is the click's "X1 = " line.
std::vector<Difference> comparisonDifferences(Word A, Word B);
// Page 4: lines 0 to 2 are basis, expon and the sentence; only the sentence can differ.
std::vector<Difference> powerDifferences(Integer basis, Integer expon);

// The pages, as far as the explanations tell them apart.
enum class Page { arithmetic, comparison, doubleLoop, power };

// What a field whose text did not convert did to the click: it computed with 0, while the field
// now shows 1. `field` is 0 for a page's first field and 1 for its second, `typed` its text as it
// was typed. Empty when the text converts.
std::string fieldCause(Page page, std::size_t field, std::string_view typed);

// The same causes on the register-level lines that show their effect first, for the fields of
// one click (`typed` in the order the handler reads them; pages 1, 2 and 4). A click that stops
// before it writes that line (page 1 with B = 0) leaves the cause to the field alone.
std::vector<Difference> conversionCauses(Page page, const std::vector<std::string> &typed);

} // namespace demos::teaching

// Why a register-level line of a click differs from its high-level counterpart, worked out from
// the numbers of that click; and what a field that did not convert did to the click.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "clickresult.h"
#include "page.h"

namespace demos::teaching
{

// A line of one click and what explains it. A marked line differs from the high-level one; an
// unmarked one agrees, but only by coincidence, and the note says why.
struct Difference {
    std::size_t line; // the click's line: an index into ClickResult::lines
    std::string cause;
    bool marked = true;
    bool operator==(const Difference &) const = default;
};

// Each page's differences, for its descriptor: the register-level lines of the click that differ.
// Nothing where the click wrote no register-level lines (page 1 with B = 0).
std::vector<Difference> arithmeticDifferences(const ClickResult &click);
std::vector<Difference> comparisonDifferences(const ClickResult &click);
std::vector<Difference> powerDifferences(const ClickResult &click);

// What a field whose text did not convert did to the click: it computed with 0, while the field
// now shows 1. Empty when the text converted.
std::string fieldCause(const pages::Field &field, const FieldRead &read);

// Every cause of a click on `page`: those of its fields that did not convert, on the
// register-level line that shows their effect first (if the click got as far as writing it), then
// the page's own differences. Nothing for a page whose two columns are not compared.
std::vector<Difference> causesOf(const pages::Page &page, const ClickResult &click);

} // namespace demos::teaching

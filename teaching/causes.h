// Why a register-level line of a click differs from its high-level counterpart, worked out from
// the numbers of that click; and the notes on lines that agree, but need a word.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "pages/clickresult.h"
#include "pages/page.h"
#include "teaching/fieldnotes.h"

namespace tavelin::teaching
{

// A line of one click and what explains it. A marked line differs from the high-level one and is
// shown bold on a tint; an unmarked one agrees (by coincidence, or because both columns wrapped
// alike, or a field's note belongs there) and is explained without a mark.
struct Difference {
    std::size_t line; // the click's line: an index into ClickResult::lines
    std::string cause;
    bool marked = true;
    bool operator==(const Difference &) const = default;
};

// Each page's differences, for its descriptor: the register-level lines of the click that differ,
// and the notes on those that agree for a reason worth saying. Nothing where the click wrote no
// register-level lines (page 1 with B = 0).
std::vector<Difference> arithmeticDifferences(const ClickResult &click);
std::vector<Difference> comparisonDifferences(const ClickResult &click);
std::vector<Difference> powerDifferences(const ClickResult &click);

// Every cause of a click on `page`: the notes of its fields (fieldCause), unmarked, on the
// register-level line that shows their effect first (if the click got as far as writing it),
// then the page's own differences. Nothing for a page whose two columns are not compared.
std::vector<Difference> causesOf(const pages::Page &page, const ClickResult &click);

// What the register box's description says of a click beside its lines' causes: that no value
// differs; or, for a click that stopped at the division, which values the box still shows (none
// yet when `registerBoxEmpty`). Empty when the causes say it all.
std::string clickSummary(const pages::Page &page, const ClickResult &click,
                         const std::vector<Difference> &causes, bool registerBoxEmpty);

} // namespace tavelin::teaching

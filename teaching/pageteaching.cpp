// Each page's explanations, in the order of the pages' tabs.
#include "teaching/pageteaching.h"

#include <array>
#include <cstdlib>

#include "teaching/causes.h"
#include "teaching/stepnotes.h"

namespace tavelin::teaching
{
namespace
{

// Row i belongs to page number i + 1, so the order of the rows matters. Page 3's null differences
// must be tested for before a call.
constexpr std::array<PageTeaching, 4> table = {{
    {arithmeticDifferences, arithmeticStepNote, arithmeticRepairs},
    {comparisonDifferences, comparisonStepNote, comparisonRepairs},
    {nullptr, doubleLoopStepNote, doubleLoopRepairs},
    {powerDifferences, powerStepNote, powerRepairs},
}};

} // namespace

const PageTeaching &about(const pages::Page &page)
{
    // A page number of 0 wraps to a huge index here, so the single comparison below catches
    // numbers that are too small as well as too large.
    const auto index = static_cast<std::size_t>(page.number - 1);
    if (index >= table.size())
        std::abort();
    return table[index];
}

} // namespace tavelin::teaching

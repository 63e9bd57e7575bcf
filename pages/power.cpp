// Page 4's click and the register-level power for every exponent.
#include "pages/power.h"

#include <algorithm>

#include "pages/highlevel.h"
#include "pages/pages.h"
#include "pages/registers.h"

namespace tavelin
{
namespace
{

std::string sentence(const PowerPage &page, Integer result)
{
    return page.Edit6.text() + "  hoch  " + page.Edit7.text() + " =  " + integerToText(result);
}

// The high-level loop; for a busy indicator that takes turns, in pieces with a turn between
// them. The wrapping multiplication is associative, so the pieces' powers multiply to the same
// ergeb as the loop in one piece.
Integer highLevelPower(Integer basis, Integer expon, BusyIndicator &busy)
{
    if (!busy.takesTurns())
        return highLevel::power(basis, expon);
    std::uint32_t ergeb = 1;
    for (Integer left = expon; left > 0;) {
        const Integer piece = std::min(left, workBetweenTurns);
        ergeb *= static_cast<std::uint32_t>(highLevel::power(basis, piece));
        left -= piece;
        if (left > 0)
            busy.turn();
    }
    return static_cast<Integer>(ergeb);
}

void click(PowerPage &page, ClickResult &result)
{
    page.Edit6.setFocus();
    Integer basis = 0;
    Integer expon = 0;
    result.read("basis", page.Edit6, basis);
    result.read("expon", page.Edit7, expon);

    BusyScope busy(page.busy);
    Integer erg = highLevelPower(basis, expon, page.busy);
    ResultColumn(result, page.Memo15, Column::highLevel).append("erg", erg, sentence(page, erg));

    erg = registerLevelPower(basis, expon);
    ResultColumn memo16(result, page.Memo16, Column::registerLevel);
    memo16.clear();
    memo16.append("basis", basis);
    memo16.append("expon", expon);
    memo16.append("erg", erg, sentence(page, erg));
}

} // namespace

ClickResult powerClick(PowerPage &page)
{
    return pages::recordClick(pages::power, [&page](ClickResult &result) { click(page, result); });
}

} // namespace tavelin

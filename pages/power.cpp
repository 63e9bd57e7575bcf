// Page 4's click and the register-level power for every exponent.
#include "pages/power.h"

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

void click(PowerPage &page, ClickResult &result)
{
    page.Edit6.setFocus();
    Integer basis = 0;
    Integer expon = 0;
    result.read("basis", page.Edit6, basis);
    result.read("expon", page.Edit7, expon);

    BusyScope busy(page.busy);
    Integer erg = highLevel::power(basis, expon);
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

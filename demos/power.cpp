// Page 4's click and the register-level power for every exponent.
#include "power.h"

#include "highlevel.h"
#include "registers.h"

namespace demos
{
namespace
{

std::string sentence(const PowerPage &page, Integer result)
{
    return page.Edit6.text() + "  hoch  " + page.Edit7.text() + " =  " + integerToText(result);
}

} // namespace

Integer registerLevelPower(Integer basis, Integer expon)
{
    // Below 1 the loop runs billions of times: only the model's closed form finishes promptly.
    return expon >= 1 ? registers::power(basis, expon) : model::power(basis, expon);
}

void powerClick(PowerPage &page)
{
    page.Edit6.setFocus();
    Integer basis = 0;
    Integer expon = 0;
    ReadInputField(page.Edit6, basis);
    ReadInputField(page.Edit7, expon);

    BusyScope busy(page.busy);
    Integer erg = highLevel::power(basis, expon);
    page.Memo15.append(sentence(page, erg));

    erg = registerLevelPower(basis, expon);
    page.Memo16.clear();
    page.Memo16.append(integerToText(basis));
    page.Memo16.append(integerToText(expon));
    page.Memo16.append(sentence(page, erg));
}

} // namespace demos

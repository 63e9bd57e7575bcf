// Page 4's click and the register-level power for every exponent.
#include "power.h"

#include "highlevel.h"
#include "registers.h"

namespace demos
{
namespace
{

// basis^count modulo 2^32, by square-and-multiply.
std::uint32_t wrappedPower(std::uint32_t basis, std::uint64_t count)
{
    std::uint32_t result = 1;
    for (; count != 0; count >>= 1) {
        if (count & 1)
            result *= basis;
        basis *= basis;
    }
    return result;
}

std::string sentence(const PowerPage &page, Integer result)
{
    return page.Edit6.text() + "  hoch  " + page.Edit7.text() + " =  " + integerToText(result);
}

} // namespace

Integer registerLevelPower(Integer basis, Integer expon)
{
    if (expon >= 1)
        return registers::power(basis, expon);
    const std::uint64_t passes = expon == 0 ? std::uint64_t{1} << 32 : std::uint32_t(expon);
    return static_cast<Integer>(wrappedPower(static_cast<std::uint32_t>(basis), passes));
}

void powerClick(PowerPage &page)
{
    page.Edit6.setFocus();
    Integer basis = 0;
    Integer expon = 0;
    ReadInputField(page.Edit6, basis);
    ReadInputField(page.Edit7, expon);

    Integer erg = highLevel::power(basis, expon);
    page.Memo15.append(sentence(page, erg));

    erg = registerLevelPower(basis, expon);
    page.Memo16.clear();
    page.Memo16.append(integerToText(basis));
    page.Memo16.append(integerToText(expon));
    page.Memo16.append(sentence(page, erg));
}

} // namespace demos

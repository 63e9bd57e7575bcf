// Page 1's click: each high-level value is shown as soon as it is computed, so a division by
// zero leaves the three lines before it; the register column is shown only once it is complete.
#include "pages/arithmetic.h"

#include "pages/errors.h"
#include "pages/highlevel.h"
#include "pages/pages.h"
#include "pages/registers.h"

namespace tavelin
{
namespace
{

void click(ArithmeticPage &page, ClickResult &result)
{
    Word A = 0;
    Word B = 0;
    result.read("A", page.Edit1, A);
    result.read("B", page.Edit2, B);

    ResultColumn memo2(result, page.Memo2, Column::highLevel);
    memo2.append("x1", highLevel::sum(A, B));
    memo2.append("x2", highLevel::difference(A, B));
    memo2.append("x3", highLevel::product(A, B));
    if (B == 0)
        throw DemoError(std::string(divisionByZero));
    memo2.append("x4", highLevel::quotient(A, B));
    memo2.append("x5", highLevel::remainder(A, B));

    const ArithmeticRegisters r = registers::arithmetic(A, B);
    ResultColumn memo4(result, page.Memo4, Column::registerLevel);
    memo4.clear();
    memo4.append("x1", r.x1);
    memo4.append("x2", r.x2);
    memo4.append("x3", r.x3);
    memo4.append("x4", r.x4);
    memo4.append("x5", r.x5);
}

} // namespace

ClickResult arithmeticClick(ArithmeticPage &page)
{
    return pages::recordClick(pages::arithmetic,
                              [&page](ClickResult &result) { click(page, result); });
}

} // namespace tavelin

// Page 1's click: each high-level value is shown as soon as it is computed, so a division by
// zero leaves the three lines before it; the register column is shown only once it is complete.
#include "arithmetic.h"

#include "conversion.h"
#include "errors.h"
#include "highlevel.h"
#include "registers.h"

namespace demos
{

void arithmeticClick(ArithmeticPage &page)
{
    Word A = 0;
    Word B = 0;
    ReadInputField(page.Edit1, A);
    ReadInputField(page.Edit2, B);

    page.Memo2.append(integerToText(highLevel::sum(A, B)));
    page.Memo2.append(integerToText(highLevel::difference(A, B)));
    page.Memo2.append(integerToText(highLevel::product(A, B)));
    if (B == 0)
        throw DemoError("Division durch Null");
    page.Memo2.append(integerToText(highLevel::quotient(A, B)));
    page.Memo2.append(integerToText(highLevel::remainder(A, B)));

    const ArithmeticRegisters r = registers::arithmetic(A, B);
    page.Memo4.clear();
    for (const Word x : {r.x1, r.x2, r.x3, r.x4, r.x5})
        page.Memo4.append(integerToText(x));
}

} // namespace demos

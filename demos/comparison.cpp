// Page 2's click: one "X1 = " line in each column; neither box is ever cleared.
#include "comparison.h"

#include "conversion.h"
#include "highlevel.h"
#include "registers.h"

namespace demos
{

void comparisonClick(ComparisonPage &page)
{
    page.Edit3.setFocus();
    Word A = 0;
    Word B = 0;
    ReadInputField(page.Edit3, A);
    ReadInputField(page.Edit4, B);

    Word x1 = highLevel::comparison(A, B);
    page.Memo6.append("X1 = " + integerToText(x1));
    x1 = registers::comparison(A, B);
    page.Memo8.append("X1 = " + integerToText(x1));
}

} // namespace demos

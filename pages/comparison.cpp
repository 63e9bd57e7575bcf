// Page 2's click: one "X1 = " line in each column; neither box is ever cleared.
#include "pages/comparison.h"

#include "pages/highlevel.h"
#include "pages/pages.h"
#include "pages/registers.h"

namespace tavelin
{
namespace
{

void click(ComparisonPage &page, ClickResult &result)
{
    page.Edit3.setFocus();
    Word A = 0;
    Word B = 0;
    result.read("A", page.Edit3, A);
    result.read("B", page.Edit4, B);

    Word x1 = highLevel::comparison(A, B);
    ResultColumn(result, page.Memo6, Column::highLevel)
        .append("x1", x1, "X1 = " + integerToText(x1));
    x1 = registers::comparison(A, B);
    ResultColumn(result, page.Memo8, Column::registerLevel)
        .append("x1", x1, "X1 = " + integerToText(x1));
}

} // namespace

ClickResult comparisonClick(ComparisonPage &page)
{
    return pages::recordClick(pages::comparison,
                              [&page](ClickResult &result) { click(page, result); });
}

} // namespace tavelin

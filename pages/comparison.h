// Page 2: "is A greater than B?", unsigned in the high-level column, signed in the register one.
#pragma once

#include "pages/clickresult.h"
#include "pages/fields.h"

namespace tavelin
{

struct ComparisonPage {
    InputField &Edit3; // A
    InputField &Edit4; // B
    ResultBox &Memo6;  // high-level result lines
    ResultBox &Memo8;  // register-level result lines
};

ClickResult comparisonClick(ComparisonPage &page);

} // namespace tavelin

// Page 2: "is A greater than B?", unsigned in the high-level column, signed in the register one.
#pragma once

#include "clickresult.h"
#include "fields.h"

namespace demos
{

struct ComparisonPage {
    InputField &Edit3; // A
    InputField &Edit4; // B
    ResultBox &Memo6;  // high-level result lines
    ResultBox &Memo8;  // register-level result lines
};

ClickResult comparisonClick(ComparisonPage &page);

} // namespace demos

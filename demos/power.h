// Page 4: a power by repeated multiplication, as a counted loop and as `mul` / `loop`.
#pragma once

#include "clickresult.h"
#include "fields.h"
#include "integers.h"

namespace demos
{

struct PowerPage {
    InputField &Edit6;   // basis
    InputField &Edit7;   // expon
    ResultBox &Memo15;   // high-level sentences, never cleared
    ResultBox &Memo16;   // basis, expon and the register-level sentence of the latest click
    BusyIndicator &busy; // shown while the loops run: a large exponent takes seconds
};

ClickResult powerClick(PowerPage &page);

} // namespace demos

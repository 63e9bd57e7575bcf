// Page 4: a power by repeated multiplication, as a counted loop and as `mul` / `loop`.
#pragma once

#include "machine/integers.h"
#include "pages/clickresult.h"
#include "pages/fields.h"

namespace tavelin
{

struct PowerPage {
    InputField &Edit6;   // basis
    InputField &Edit7;   // expon
    ResultBox &Memo15;   // high-level sentences, never cleared
    ResultBox &Memo16;   // basis, expon and the register-level sentence of the latest click
    BusyIndicator &busy; // shown while the loops run: a large exponent takes seconds
};

ClickResult powerClick(PowerPage &page);

} // namespace tavelin

// Page 4: a power by repeated multiplication, as a counted loop and as `mul` / `loop`.
#pragma once

#include "clickresult.h"
#include "conversion.h"
#include "fields.h"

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

// The value EAX ends with after the `mul` / `loop` sequence. `loop` tests ECX only after
// decrementing it, so an exponent of 0 or below runs the body expon mod 2^32 times (2^32 for 0);
// those results are computed at once rather than by billions of multiplications.
Integer registerLevelPower(Integer basis, Integer expon);

} // namespace demos

// Page 1: sum, difference, product, quotient and remainder, high-level beside 16-bit registers.
#pragma once

#include "clickresult.h"
#include "fields.h"

namespace demos
{

struct ArithmeticPage {
    InputField &Edit1; // A
    InputField &Edit2; // B
    ResultBox &Memo2;  // high-level results, never cleared
    ResultBox &Memo4;  // register-level results of the latest complete click
};

// Stops with the error "Division durch Null" when B is 0, after the first three high-level lines.
ClickResult arithmeticClick(ArithmeticPage &page);

} // namespace demos

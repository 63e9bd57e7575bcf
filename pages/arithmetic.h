// Page 1: sum, difference, product, quotient and remainder, high-level beside 16-bit registers.
#pragma once

#include <string_view>

#include "pages/clickresult.h"
#include "pages/fields.h"

namespace tavelin
{

// The message with which x4 := A div B stops the click when B is 0, as Pascal's run time words it.
inline constexpr std::string_view divisionByZero = "Division durch Null";

struct ArithmeticPage {
    InputField &Edit1; // A
    InputField &Edit2; // B
    ResultBox &Memo2;  // high-level results, never cleared
    ResultBox &Memo4;  // register-level results of the latest complete click
};

// Stops with the error divisionByZero when B is 0, after the first three high-level lines.
ClickResult arithmeticClick(ArithmeticPage &page);

} // namespace tavelin

// What the step panel says about itself, beside the notes on the steps: that the fields were
// changed after the click it steps, and that a long run is under way.
#pragma once

#include <span>
#include <string>

#include "clickresult.h"
#include "listings.h"
#include "machine.h"

namespace demos::teaching
{

// While a field differs from what the click read: "Werte geändert: Die Schritte rechnen noch mit
// A = 300 und B = 300. Start drücken, um mit A = 7 und B = 300 zu rechnen." `stepped` is what the
// click read, `next` what Start would read now, each field in the same order.
std::string fieldsChanged(std::span<const FieldRead> stepped, std::span<const FieldRead> next);

// While a click's loops run: "Rechnet … A = 50000".
std::string computing(std::span<const FieldRead> reading);

} // namespace demos::teaching

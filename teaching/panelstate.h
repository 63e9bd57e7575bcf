// What the step panel says about itself, beside the notes on the steps: that the fields were
// changed after the click it steps, and that a long run is under way.
#pragma once

#include <span>
#include <string>

#include "machine/machine.h"
#include "pages/clickresult.h"
#include "pages/listings.h"
#include "pages/page.h"

namespace tavelin::teaching
{

// While a field differs from what the click read: "Werte geändert: Die Schritte rechnen noch mit
// A = 300 und B = 300. Start drücken, um mit A = 7 und B = 300 zu rechnen." `stepped` is what the
// click read, `next` what Start would read now, each field in the same order.
std::string fieldsChanged(std::span<const FieldRead> stepped, std::span<const FieldRead> next);

// After a click, for each field it could not read or had to cut to a Word: which number it
// computed with instead, and why ("„abc“ ist keine Zahl: Gerechnet wurde mit A = 0. Das
// Eingabefeld zeigt jetzt 1."). Empty when every field gave its number as typed.
std::string readInstead(std::span<const FieldRead> reading);

// What the panel says of the click it steps, for as long as the fields hold what it left in
// them: readInstead, and where the click stopped before the register-level listing ran, that it
// did not run and that its box still shows an earlier click's values.
std::string aboutTheClick(const pages::Page &page, const ClickResult &click);

// While a click's loops run: "Rechnet … A = 50000".
std::string computing(std::span<const FieldRead> reading);

} // namespace tavelin::teaching

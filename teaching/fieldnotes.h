// What a field's text did to a click: why a text is no number, in the terms of the field rules
// (empty, no digits, a sign or a prefix without digits, something after the number, out of the
// Integer range), and which 16-bit value a Word took from a number outside 0 to 65535.
#pragma once

#include <string>

#include "pages/clickresult.h"
#include "pages/page.h"

namespace tavelin::teaching
{

// What `read` did to the click, for the field's tooltip, its line and the register box's
// description: why its text is no number (the click then computed with 0, while the field now
// shows 1), or, for a Word, which 16-bit value a number outside 0 to 65535 gave. Empty when the
// field read its number as it stands.
std::string fieldCause(const pages::Field &field, const FieldRead &read);

// Whether that cause ends in the click stopping at x4 := A div B: the field is the divisor and
// the click computed with 0 although the text was no 0.
bool fieldCauseStopsTheClick(const pages::Field &field, const FieldRead &read);

// A typed text as the explanations quote it: „…“, cut after 20 bytes (never inside a character).
std::string quotedTyped(std::string_view typed);

} // namespace tavelin::teaching

// What each line of the listings does, in a sentence or three, worked out from the line's
// decoded instruction or statement in the listing tables.
#pragma once

#include <string>
#include <string_view>

#include "listings.h"

namespace demos::teaching
{

// Help for one line of a listing table; empty for a blank line.
std::string listingHelp(const listings::Line &line);

// Help for a line of text as a listing box shows it: the help of the table line with that text
// (spaces as laid out), or empty when no listing has such a line, e.g. after the user edited it.
std::string listingHelp(std::string_view shownLine);

} // namespace demos::teaching

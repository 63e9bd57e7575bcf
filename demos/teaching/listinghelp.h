// What each line of the listings does, in a sentence or three, worked out from the line's
// decoded instruction or statement in the listing tables.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "listings.h"

namespace demos::teaching
{

// Help for one line of a listing table; empty for a blank line.
std::string listingHelp(const listings::Line &line);

// Help for line `index` of a box that shows `listing`, while that line still reads `shown` as
// the table has it (spaces as laid out); empty once the user has edited it, or past the table.
std::string listingHelp(listings::Listing listing, std::size_t index, std::string_view shown);

} // namespace demos::teaching

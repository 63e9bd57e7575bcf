// What each line of the listings does, in a sentence or three.
#pragma once

#include <string>
#include <string_view>

namespace demos::teaching
{

// Help for one listing line as shown on a page (spaces as laid out), or empty for a line the
// program does not know.
std::string listingHelp(std::string_view line);

} // namespace demos::teaching

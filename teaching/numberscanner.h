// Finding the number under a position of a line, so that it can be read in every width.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavelin::teaching
{

// The number written at `column` of `line`, if there is one: decimal with an optional minus,
// or hexadecimal after "$". Digits that belong to a name or a label, like the 1 of "X1", "@1"
// or "@a1", are not a number.
std::optional<std::int64_t> numberAt(std::string_view line, std::size_t column);

} // namespace tavelin::teaching

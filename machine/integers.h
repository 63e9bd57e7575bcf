// The two widths of a program's variables, as the listings and Pascal name them.
#pragma once

#include <cstdint>

namespace tavelin
{

using Word = std::uint16_t;   // 16 bits without a sign, 0 to 65535
using Integer = std::int32_t; // 32 bits with a sign, -2147483648 to 2147483647

} // namespace tavelin

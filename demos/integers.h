// The two widths of the pages' variables, as the listings and Pascal name them.
#pragma once

#include <cstdint>

namespace demos
{

using Word = std::uint16_t;   // 16 bits without a sign, 0 to 65535: pages 1 and 2
using Integer = std::int32_t; // 32 bits with a sign, -2147483648 to 2147483647: pages 3 and 4

} // namespace demos

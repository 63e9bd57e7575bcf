// In-memory fields and boxes that record what a page did to them.
#pragma once

#include <string>
#include <vector>

#include "memoryfields.h"

namespace demos::testing
{

using demos::MemoryBox;
using demos::MemoryBusy;
using demos::MemoryField;

using Lines = std::vector<std::string>;

} // namespace demos::testing

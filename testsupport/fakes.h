// The in-memory fields and boxes (demos/memoryfields.h) under the names the tests use.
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

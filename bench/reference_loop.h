// The yardstick for page 3's timed loops.
#pragma once

#include "machine/integers.h"

namespace bench
{

// A passes over x[1..A], one 16-bit store per step and nothing else but the counting: the
// fastest that any loop making A * A element stores can hope to be on this machine.
void referenceLoop(tavelin::Integer A);

} // namespace bench

// What the program can say about its own results: why a register-level line differs from its
// high-level counterpart (causes), the readings of a number and the scanner that finds it in a
// line, and what each listing line does.
#pragma once

#include "teaching/causes.h"
#include "teaching/listinghelp.h"
#include "teaching/numberscanner.h"
#include "teaching/readings.h"

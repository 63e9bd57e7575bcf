// What the program can say about its own results: why a register-level line differs from its
// high-level counterpart (causes) and what a field's text did to a click (field notes), the
// readings of a number and the scanner that finds it in a line, what each listing line does, and
// what the step panel says at each position (step notes).
#pragma once

#include "teaching/causes.h"
#include "teaching/fieldnotes.h"
#include "teaching/listinghelp.h"
#include "teaching/numberscanner.h"
#include "teaching/readings.h"
#include "teaching/stepnotes.h"

// Page 3: the same double loop over an array, timed once as high-level statements and once at
// register level.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "machine/integers.h"
#include "pages/clickresult.h"
#include "pages/fields.h"
#include "pages/highlevel.h"

namespace tavelin
{

// The largest A: the Pascal loop writes x[1] to x[A], and x ends at x[lastIndexOfX].
inline constexpr Integer maxPasses = highLevel::lastIndexOfX;
// The error with which a click stops for a larger A: "A darf höchstens 50000 sein".
std::string tooManyPasses();

// Written by both loops and never read; it lives as long as the program.
extern std::array<Word, maxPasses + 1> x;

// Readings of a millisecond counter held in 32 bits, so the difference wraps.
extern std::uint32_t StartTick;
extern std::uint32_t EndTick;
std::uint32_t tickCount();
void StartTimer();
void StopTimer();
// The line each box gets after its loop: "msec = " and EndTick - StartTick, wrapped to 32 bits
// and shown as a signed Integer.
std::string elapsed();

struct DoubleLoopPage {
    InputField &Edit5;   // A
    ResultBox &Memo10;   // high-level times
    ResultBox &Memo12;   // register-level times
    BusyIndicator &busy; // shown while the loops run
};

// Stops with the error tooManyPasses() before storing anything when A > maxPasses.
ClickResult doubleLoopClick(DoubleLoopPage &page);

// The two timed loops. The high-level one stores A * A elements by index (none for A < 1); the
// register-level one (A - 1)^2 by pointer, none for A < 2, where its counters would never meet A.
void highLevelLoop(Integer A);
void registerLevelLoop(Integer A);
// The same stores; for a busy indicator that takes turns, with turns between passes, which the
// clock leaves out.
void highLevelLoop(Integer A, BusyIndicator &busy);
void registerLevelLoop(Integer A, BusyIndicator &busy);

} // namespace tavelin

// The browser's turn while a run holds the program's only thread (the browser's Qt has none
// besides): the program takes the events that are waiting, then emscripten unwinds the stack, the
// browser draws the page and hands over new input, and the run goes on where it stopped.
#pragma once

namespace browserTurn
{

// Gives the browser its turn when the last one is a frame's time (40 ms) ago or more; called by a
// run as often as it likes. Does nothing within a turn: one run waits for the browser at a time.
void give();

} // namespace browserTurn

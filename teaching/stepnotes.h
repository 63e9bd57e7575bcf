// What the step panel says at a position of a page's register-level listing, with the numbers of
// the click it steps: the note at the decisive steps, and what each flag means there.
#pragma once

#include <string>

#include "machine/machine.h"
#include "pages/listings.h"

namespace tavelin::teaching
{

// Each page's note at `state` (the instruction at state.line about to run), for its descriptor;
// empty where there is nothing to say. Page 1: why div cx divides DX:AX, and its divide error at
// CX = 0. Page 2: whether jg jumps and why. Page 3: how the timed loop differs from the one shown.
// Page 4: how often loop runs for an exponent below 1, and the step where a product first leaves
// the 32 bits.
std::string arithmeticStepNote(const machine::Program &program, const machine::State &state);
std::string comparisonStepNote(const machine::Program &program, const machine::State &state);
std::string doubleLoopStepNote(const machine::Program &program, const machine::State &state);
std::string powerStepNote(const machine::Program &program, const machine::State &state);

// A flag's row: its value ("?" when undefined, "–" before any write) and `writer`, the line of
// the instruction that set it last; none when no instruction has set it yet.
std::string flagNote(machine::Flag flag, machine::FlagValue value, const listings::Line *writer);

// The text with its equations kept together for a narrow column: no line break around "=", "≠",
// "≤", "−", "+" and "·" between spaces.
std::string keepEquationsTogether(std::string text);

} // namespace tavelin::teaching

// What each line of the listings does, in a sentence or three, worked out from the line's
// decoded instruction or statement in the listing tables.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "pages/listings.h"

namespace tavelin::teaching
{

// Help for one line of a listing table; empty for a blank line.
std::string listingHelp(const listings::Line &line);

// Help for line `index` of a box that shows `listing`, while that line still reads `shown` as
// the table has it (spaces as laid out); once the user has edited it, or past the table, the
// help of a learner's line.
std::string listingHelp(listings::Listing listing, std::size_t index, std::string_view shown);

// Help for a line a learner wrote, from its words alone, whether or not the whole text
// assembles: what its instruction does and to the flags, then each register it names, one per
// line. Empty when the line names no instruction.
std::string learnerLineHelp(std::string_view line);

// What an instruction does, with its flags; what a register is, with its place in its 32-bit
// register.
std::string instructionHelp(listings::Op op);
std::string registerHelp(listings::Reg reg);

// A line as the explanations quote it: without its layout and without the ";" that ends it,
// "mul cx", "x4 := A div B".
std::string lineWithoutLayout(std::string_view text);

// The width an instruction computes in: 16 for AX, CX and DX, else 32 (mul and div by their
// operand, the others by their destination).
int bitsOf(const listings::Instruction &instruction);

} // namespace tavelin::teaching

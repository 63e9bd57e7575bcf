// The facts the explanations state in more than one place (listing help, causes, step notes),
// each worded once here, so that the program says them in one voice. Plain spaces throughout:
// whoever shows a text in a narrow column keeps its equations together itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "machine/integers.h"
#include "machine/machine.h"
#include "pages/listings.h"

namespace tavelin::teaching::facts
{

// The one name of each flag, with its abbreviation: "Übertragsflag CF"; and the abbreviation
// alone, "CF".
std::string flagName(machine::Flag flag);
std::string flagAbbreviation(machine::Flag flag);
// A flag's bit in the instruction table's masks.
std::uint8_t flagBit(machine::Flag flag);
// What an instruction does to the flags, from its row of the instruction table: "Setzt CF, ZF,
// SF und OF nach dem Ergebnis." "Setzt ZF und SF nach dem Ergebnis; CF und OF werden 0." "Setzt
// CF und OF nach dem Ergebnis; ZF und SF lässt mul unbestimmt." "Die Flags bleiben, wie sie
// sind."
std::string flagEffect(listings::Op op);

// How `op` (add, sub, cmp or inc) sets the flags, for operands of `bits` bits: "Die Flags setzt
// add nach dem Ergebnis: CF = 1 bei einem Übertrag …; ZF …; SF …; OF …."
std::string resultFlags(listings::Op op, int bits);
// One flag of resultFlags as a clause, or for mul and div: "ZF = 1, wenn das Ergebnis 0 ist,
// sonst 0". For a flag the instruction leaves undefined: "ZF ist nach mul unbestimmt".
std::string flagRule(machine::Flag flag, listings::Op op, int bits);
// mul's flags: CF = OF from the upper half, ZF and SF undefined ("?").
std::string mulFlags(int bits);

// The two's complement of a width: what its top bit counts, and its smallest number.
std::string topBitWeight(int bits);
std::string smallestSigned(int bits);
// Page 2: which 16-bit patterns stand for negative numbers, with 40000 as the example.
std::string negativePatterns16();
// "40000 ($9C40) steht im Zweierkomplement mit 16 Bit für −25536."
std::string signedReading16(Word value);

// Page 2's jump: when it jumps, and what that means after `cmp ax, B`.
std::string jgRule(std::string_view label);
std::string jgMeaning();

// Page 1's divide: what it computes, when the processor refuses, and what a click with B = 0 does.
std::string divRule();
std::string divFault();
std::string divAlwaysFitsHere();
std::string clickStopsAtZeroDivisor();
std::string divFlags();

// Page 3: the loop that is timed is not the one shown.
std::string shownLoopOnly();
std::string timedLoop();
std::string timedLoopWritesNothing();
// What a time line "msec = …" of page 3 measures, in the high-level or the register-level column.
std::string timeLine(bool registerLevel);
// Where no x86 instruction runs (the program in the browser), page 3's register-level time is the
// model's; there its time line and step note say so, and `timedOnTheModel` is true.
bool timedOnTheModel();
std::string timeOfTheModel();
// There the listings' help says who runs the register-level column instead of the processor.
std::string registersOfTheModel();
std::string refusedAboveMaximum();

// Page 4: the loop with loop, counted unsigned and tested after decrementing.
std::string loopRule(std::string_view label);
std::string loopFromZero();
// How often the loop runs for ECX = expon, read unsigned (for 0: loopFromZero).
std::string loopUnsigned(Integer expon);
// The same for a click's exponent below 1, with "Hier ist expon = 0." before loopFromZero.
std::string loopFor(Integer expon);
std::string pascalPowerSkips();
std::string lowBitsAgree();

// "5-mal", "2^32-mal (4294967296-mal)".
std::string passes(std::uint64_t count);
// "3 hoch 5", "(−1) hoch 4294967294": a negative base in parentheses.
std::string power(std::int64_t basis, std::uint64_t exponent);

} // namespace tavelin::teaching::facts

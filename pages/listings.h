// The eight listings the pages show, one table each: every line exactly as the page shows it
// (every space kept) and what it means, the decoded instruction of a register-level line or the
// statement of a high-level one. The register-level tables are assembled from their text
// (assembler.h), so each listing is written once. The window's stored texts are checked against
// these tables; the machine, the stepping and the listing help read them.
#pragma once

#include "machine/integers.h"
#include "machine/machine.h"
#include "machine/program.h"

namespace tavelin::listings
{

// The pages' variables, each at its place in the machine's memory: A, B and x1 to x5 are Words
// on pages 1 and 2; page 3's A and page 4's basis, expon and erg are Integers.
namespace var
{
inline constexpr Var A{0}, B{1}, x1{2}, x2{3}, x3{4}, x4{5}, x5{6}, basis{7}, expon{8}, erg{9};
} // namespace var
static_assert(varCount == 10);

// What a high-level line of the pages says.
namespace statement
{
inline constexpr Statement Sum{0};          // x1 := A + B
inline constexpr Statement Difference{1};   // x2 := A - B
inline constexpr Statement Product{2};      // x3 := A * B
inline constexpr Statement Quotient{3};     // x4 := A div B
inline constexpr Statement Remainder{4};    // x5 := A mod B
inline constexpr Statement IfGreater{5};    // if A > B then x1:=1
inline constexpr Statement Else{6};         // else x1:=2
inline constexpr Statement ForK{7};         // for k:= 1 to A do
inline constexpr Statement ForI{8};         // for i:= 1 to A do
inline constexpr Statement StoreElement{9}; // x[i]:= i
inline constexpr Statement ForExpon{10};    // for i:= 1 to expon do
inline constexpr Statement Multiply{11};    // ergeb:= ergeb * basis
} // namespace statement

// A page's two listings, and what its register-level listing may name.
struct Page {
    Listing highLevel;
    Listing registerLevel;
    Declarations declarations;
};

inline constexpr int pageCount = 4;

// Page 1 to 4.
const Page &page(int number);

// The pages' register-level listings run on the machine on the numbers of one click.
machine::Program arithmeticProgram(Word A, Word B);
machine::Program comparisonProgram(Word A, Word B);
machine::Program doubleLoopProgram(Integer A);
machine::Program powerProgram(Integer basis, Integer expon);

} // namespace tavelin::listings

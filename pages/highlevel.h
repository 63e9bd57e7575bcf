// The high-level columns: what each page's Pascal statements compute, in Pascal's own widths.
// The handlers show these values and the explanations compare the register-level ones with
// them, so each formula lives here once.
#pragma once

#include "machine/integers.h"
#include "machine/program.h"

namespace tavelin::highLevel
{

// Page 1, each an Integer as Pascal computes it from the two Words.
Integer sum(Word A, Word B);        // x1 := A + B, 0 to 131070
Integer difference(Word A, Word B); // x2 := A - B, -65535 to 65535
Integer product(Word A, Word B);    // x3 := A * B, the low 32 bits read as signed
Integer quotient(Word A, Word B);   // x4 := A div B, unsigned and truncated; B must not be 0
Integer remainder(Word A, Word B);  // x5 := A mod B; B must not be 0

// Page 2: x1 := 1 when A > B compared as unsigned 16-bit values, else 2.
Word comparison(Word A, Word B);

// Page 3: x is an array [0..50000] of Word, as big as the machine's.
inline constexpr Integer lastIndexOfX = static_cast<Integer>(listings::elementsOfX) - 1;

// Page 3: the double loop's stores, in order: x[i] := i, A times over (none when A < 1);
// afterPass(k) after the k-th time over.
template <typename Store, typename AfterPass>
void doubleLoopStores(Integer A, Store store, AfterPass afterPass)
{
    for (Integer k = 1; k <= A; ++k) {
        for (Integer i = 1; i <= A; ++i)
            store(i, static_cast<Word>(i));
        afterPass(k);
    }
}

template <typename Store> void doubleLoopStores(Integer A, Store store)
{
    doubleLoopStores(A, store, [](Integer) {});
}

// Page 4: ergeb := 1, then expon times ergeb := ergeb * basis (not at all when expon < 1),
// wrapping modulo 2^32 as a signed 32-bit multiplication does.
Integer power(Integer basis, Integer expon);

} // namespace tavelin::highLevel

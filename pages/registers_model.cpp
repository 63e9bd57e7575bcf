// The register-level sequences modelled in C++: pages 1, 2 and 4 run their listing's table on
// the machine to its end; page 3's timed loop, which is not the listing shown, is written out.
#include "pages/registers.h"

#include "machine/machine.h"
#include "pages/listings.h"

namespace tavelin::model
{

ArithmeticRegisters arithmetic(Word A, Word B)
{
    const machine::State end = listings::arithmeticProgram(A, B).end();
    const auto x = [&end](listings::Var v) {
        return static_cast<Word>(end.variable(v).value_or(0));
    };
    using listings::Var;
    return {x(listings::var::x1), x(listings::var::x2), x(listings::var::x3), x(listings::var::x4),
            x(listings::var::x5)};
}

Word comparison(Word A, Word B)
{
    const machine::State end = listings::comparisonProgram(A, B).end();
    return static_cast<Word>(end.variable(listings::var::x1).value_or(0));
}

namespace
{

// The 32-bit store puts the low half at EDI and the high half after it; made as two volatile
// 16-bit stores, so that none is dropped and no unaligned access is needed.
auto storeInto(Word *x)
{
    return
        [elements = static_cast<volatile Word *>(x)](std::uint32_t element, std::uint32_t value) {
            elements[element] = static_cast<Word>(value);
            elements[element + 1] = static_cast<Word>(value >> 16);
        };
}

} // namespace

void doubleLoop(Word *x, Integer A)
{
    doubleLoopStores(A, storeInto(x));
}

void doubleLoop(Word *x, Integer A, const std::function<void(std::uint32_t)> &afterPass)
{
    doubleLoopStores(A, storeInto(x), afterPass);
}

Integer power(Integer basis, Integer expon)
{
    const machine::State end = listings::powerProgram(basis, expon).end();
    return static_cast<Integer>(end.variable(listings::var::erg).value_or(0));
}

} // namespace tavelin::model

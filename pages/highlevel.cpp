// The high-level columns.
#include "pages/highlevel.h"

namespace tavelin::highLevel
{

Integer sum(Word A, Word B)
{
    return Integer{A} + Integer{B};
}

Integer difference(Word A, Word B)
{
    return Integer{A} - Integer{B};
}

Integer product(Word A, Word B)
{
    return static_cast<Integer>(std::uint32_t{A} * std::uint32_t{B});
}

Integer quotient(Word A, Word B)
{
    return A / B;
}

Integer remainder(Word A, Word B)
{
    return A % B;
}

Word comparison(Word A, Word B)
{
    return A > B ? 1 : 2;
}

Integer power(Integer basis, Integer expon)
{
    std::uint32_t ergeb = 1; // unsigned, so that the product wraps as the 32-bit one does
    for (Integer i = 0; i < expon; ++i) // counted from 0 so that expon = 2147483647 ends
        ergeb *= static_cast<std::uint32_t>(basis);
    return static_cast<Integer>(ergeb);
}

} // namespace tavelin::highLevel

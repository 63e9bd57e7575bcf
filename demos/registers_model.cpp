// The register-level sequences modelled in C++: each variable is the register of the same name,
// each statement one instruction of the listing.
#include "registers.h"

namespace demos::model
{

ArithmeticRegisters arithmetic(Word A, Word B)
{
    ArithmeticRegisters r{};
    Word ax = A;
    const Word cx = B;
    ax = static_cast<Word>(ax + cx);
    r.x1 = ax;
    ax = A;
    ax = static_cast<Word>(ax - cx);
    r.x2 = ax;
    ax = A;
    const std::uint32_t product = std::uint32_t{ax} * cx; // mul cx: DX:AX := AX * CX
    Word dx = static_cast<Word>(product >> 16);
    ax = static_cast<Word>(product);
    r.x3 = ax;
    ax = A;
    const std::uint32_t dividend = std::uint32_t{dx} << 16 | ax; // div cx divides DX:AX
    ax = static_cast<Word>(dividend / cx);
    dx = static_cast<Word>(dividend % cx);
    r.x4 = ax;
    r.x5 = dx;
    return r;
}

Word comparison(Word A, Word B)
{
    const auto ax = static_cast<std::int16_t>(A);
    if (ax > static_cast<std::int16_t>(B)) // jg: greater as signed values
        return 1;
    return 2;
}

void doubleLoop(Word *x, Integer A)
{
    // The 32-bit store puts the low half at EDI and the high half after it; made as two volatile
    // 16-bit stores, so that none is dropped and no unaligned access is needed.
    volatile Word *const elements = x;
    doubleLoopStores(A, [elements](std::uint32_t element, std::uint32_t value) {
        elements[element] = static_cast<Word>(value);
        elements[element + 1] = static_cast<Word>(value >> 16);
    });
}

Integer power(Integer basis, Integer expon)
{
    std::uint32_t eax = 1;
    std::uint32_t ecx = static_cast<std::uint32_t>(expon);
    do {
        eax = static_cast<std::uint32_t>(std::uint64_t{eax} * static_cast<std::uint32_t>(basis));
    } while (--ecx != 0); // loop: ECX := ECX - 1, jump while not 0
    return static_cast<Integer>(eax);
}

} // namespace demos::model

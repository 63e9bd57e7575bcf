// What the listing tables share: the names of instructions and registers, a listing's text, and
// where a label leads.
#include "machine/program.h"

#include "machine/instructionset.h"

namespace tavelin::listings
{

std::string_view mnemonic(Op op)
{
    return isa::instruction(op).mnemonic;
}

std::string_view name(Reg reg)
{
    return isa::registerRow(reg).name;
}

int widthOf(Reg reg)
{
    return isa::registerRow(reg).width;
}

std::string text(Listing listing)
{
    std::string joined;
    for (const Line &line : listing) {
        if (&line != listing.data())
            joined += '\n';
        joined += line.text;
    }
    return joined;
}

std::size_t lineAfterLabel(Listing listing, std::string_view name)
{
    for (std::size_t i = 0; i < listing.size(); ++i) {
        if (listing[i].label == name) // "@1:" alone, or before an instruction on its line
            return listing[i].kind == LineKind::Label ? i + 1 : i;
    }
    return listing.size();
}

} // namespace tavelin::listings

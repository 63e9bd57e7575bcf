// What the program says only in the browser, where no x86 instruction runs: page 3's
// register-level time is the model's, and its time line and step note say so; the listings' help
// names the program, not the processor, as what runs the assembler column. Elsewhere the same
// texts say nothing of the model.
#include <gtest/gtest.h>

#include <algorithm>

#include "machine/machine.h"
#include "pages/pages.h"
#include "teaching/facts.h"
#include "teaching/listinghelp.h"
#include "teaching/pageteaching.h"

namespace tavelin::teaching
{
namespace
{

bool says(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

TEST(TimeOfTheModel, IsSaidBesidePage3sRegisterLevelTimeWhereItRunsOnTheModel)
{
#if defined(__EMSCRIPTEN__)
    const bool onTheModel = true;
#else
    const bool onTheModel = false;
#endif
    EXPECT_EQ(facts::timedOnTheModel(), onTheModel);
    const std::string model = facts::timeOfTheModel();
    EXPECT_TRUE(says(model, "Ersatzprogramm"));
    EXPECT_EQ(says(facts::timeLine(true), model), onTheModel);
    EXPECT_FALSE(says(facts::timeLine(false), model));
    const pages::Page &page = pages::all()[2];
    for (const Integer A : {300, 1, 50001}) {
        const std::vector<Integer> inputs{A};
        const machine::Program program = page.program(inputs);
        EXPECT_EQ(says(about(page).stepNote(program, program.at(1)), model), onTheModel) << A;
    }
}

TEST(TimeOfTheModel, TheListingsHelpNamesWhoRunsTheAssemblerColumn)
{
    const listings::Listing listing = pages::all()[0].registerLevel();
    const auto asmLine =
        std::find_if(listing.begin(), listing.end(), [](const listings::Line &line) {
            return line.kind == listings::LineKind::Asm;
        });
    ASSERT_NE(asmLine, listing.end());
    const std::string help = listingHelp(*asmLine);
    ASSERT_TRUE(says(help, "Zwischen asm und end stehen Assembler-Befehle.")) << help;
    EXPECT_EQ(says(help, facts::registersOfTheModel()), facts::timedOnTheModel()) << help;
    EXPECT_EQ(says(help, "vom selben Prozessor"), !facts::timedOnTheModel()) << help;
}

} // namespace
} // namespace tavelin::teaching

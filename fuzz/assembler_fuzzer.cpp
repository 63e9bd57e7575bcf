// libFuzzer target for a learner's own version of a listing: any text goes through the
// assembler with each page's variables. What does not assemble must say where and why; what
// assembles must assemble again the same from its own lines, and runs on the machine with a
// small step limit, once with its loops worked out at once and once interpreted pass by pass:
// both runs must agree at every position looked at. The page's repairs, taken on the text, must
// change it and mark lines it has; an own version's verdicts must say whether its values are the
// high-level ones. Known bits: the run from registers and flags not yet known, stepped beside
// the same run from a few random fillings of them, must at every step report known only bits
// and flags that each filled run has too, with the same values, and go the same way. Nothing
// of the text ever runs natively.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "machine/assembler.h"
#include "machine/machine.h"
#include "ownversion/ownversion.h"
#include "pages/listings.h"
#include "pages/pages.h"

namespace
{

namespace assembler = tavelin::assembler;
namespace listings = tavelin::listings;
namespace machine = tavelin::machine;

constexpr std::uint64_t stepLimit = 5000;

[[noreturn]] void fail(const char *what, int page, const std::string &text)
{
    std::fprintf(stderr, "%s, page %d, for the text:\n%s\n", what, page, text.c_str());
    std::abort();
}

void check(bool holds, const char *what, int page, const std::string &text)
{
    if (!holds)
        fail(what, page, text);
}

int lineCount(const std::string &text)
{
    int lines = 1;
    for (const char c : text)
        lines += c == '\n';
    return lines;
}

// The page's inputs, from the text, so that the fuzzer can vary them too.
std::vector<std::pair<listings::Var, std::uint32_t>> inputsFor(const listings::Page &page,
                                                               const std::string &text)
{
    std::uint32_t hash = 2166136261u;
    for (const char c : text)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    std::vector<std::pair<listings::Var, std::uint32_t>> inputs;
    for (const listings::Variable &v : page.declarations.variables) {
        hash = hash * 1103515245u + 12345u;
        const std::uint32_t small = hash >> 28; // 0 to 15: the loops' edges
        inputs.emplace_back(v.var, hash & 1 ? small : hash >> 16);
    }
    return inputs;
}

// Every bit `partial` knows, `whole` knows too, with the same value.
bool knowsNoMore(const machine::State &partial, const machine::State &whole)
{
    for (std::size_t r = 0; r < machine::registerCount; ++r) {
        const machine::RegisterValue &p = partial.registers[r], &w = whole.registers[r];
        if ((p.known & ~w.known) != 0 || ((p.bits ^ w.bits) & p.known) != 0)
            return false;
    }
    for (std::size_t f = 0; f < machine::flagCount; ++f)
        if (partial.flags[f] && partial.flags[f] != whole.flags[f])
            return false;
    for (std::size_t v = 0; v < partial.variables.size(); ++v)
        if (partial.variables[v] && partial.variables[v] != whole.variables[v])
            return false;
    return !partial.store || partial.store == whole.store;
}

void checkKnownBits(int number, const machine::Program &program, const std::string &text)
{
    const machine::State start = program.at(0);
    std::uint32_t seed = static_cast<std::uint32_t>(text.size()) * 2654435761u + 1;
    const auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return seed ^ (seed >> 15);
    };
    for (int filling = 0; filling < 3; ++filling) {
        machine::State whole = start;
        for (machine::RegisterValue &r : whole.registers) {
            r.bits = (r.bits & r.known) | (next() & ~r.known);
            r.known = 0xFFFFFFFFu;
        }
        for (auto &f : whole.flags)
            if (!f)
                f = (next() & 1) != 0;
        machine::State partial = start;
        for (int k = 0; k < 300; ++k) {
            check(knowsNoMore(partial, whole), "a bit known that a filled-in run does not give",
                  number, text);
            if (partial.line >= program.listing().size() || partial.fault != machine::Fault::None)
                break;
            machine::step(program.listing(), partial);
            machine::step(program.listing(), whole);
            if (partial.fault == machine::Fault::Divide)
                check(whole.fault == machine::Fault::Divide,
                      "a divide error the filled-in run does not have", number, text);
            if (whole.fault != machine::Fault::None || partial.fault != machine::Fault::None)
                break;
            check(partial.line == whole.line, "a jump other than the filled-in run's", number,
                  text);
        }
    }
}

void runBothWays(int number, const listings::Page &page, const assembler::Assembled &code,
                 const std::string &text)
{
    machine::Setup setup{code.listing(), inputsFor(page, text), page.declarations.hasX, false,
                         code.keepAlive()};
    machine::RunOptions options;
    options.stepLimit = stepLimit;
    const machine::Program closed = machine::Program::run(setup, options);
    options.closedForms = false;
    const machine::Program interpreted = machine::Program::run(setup, options);
    if (interpreted.ending() == machine::Ending::StepLimit ||
        closed.ending() == machine::Ending::StepLimit)
        return; // the loops worked out at once count as less work than interpreted ones
    check(closed.steps() == interpreted.steps(), "worked out and interpreted: other steps", number,
          text);
    check(closed.ending() == interpreted.ending(), "worked out and interpreted: other endings",
          number, text);
    const std::uint64_t steps = closed.steps();
    for (const std::uint64_t k :
         {std::uint64_t{0}, steps / 3, steps / 2, steps - (steps > 0), steps})
        check(closed.at(k) == interpreted.at(k), "worked out and interpreted: other states", number,
              text);
    check(closed.elementsAt(steps) == interpreted.elementsAt(steps),
          "worked out and interpreted: other contents of x", number, text);
    check(closed.endingText().empty() == (closed.ending() == machine::Ending::End),
          "a fault without words", number, text);
    checkKnownBits(number, interpreted, text);
}

void checkOwnVersion(int number, const std::string &text)
{
    const tavelin::pages::Page &page = tavelin::pages::all()[static_cast<std::size_t>(number - 1)];
    for (const auto &suggestion : tavelin::ownVersion::suggestions(page, text)) {
        const int lines = lineCount(suggestion.repaired.text);
        check(!suggestion.repaired.changedLines.empty(), "a repair that changes nothing", number,
              text);
        for (const int line : suggestion.repaired.changedLines)
            check(line >= 0 && line < lines, "a changed line outside the text", number, text);
        // a second application goes on to a later line it reads, if there is one
        const auto again = tavelin::teaching::apply(*suggestion.repair, suggestion.repaired.text);
        check(suggestion.repaired.text != text &&
                  (!again || again->text != suggestion.repaired.text),
              "a repair offered that changes nothing", number, text);
    }
    machine::RunOptions options;
    options.stepLimit = stepLimit;
    std::vector<tavelin::Integer> numbers;
    for (std::size_t i = 0; i < page.fields.size(); ++i) // small, negative ones among them
        numbers.push_back(static_cast<tavelin::Integer>(text.size() * (i + 3) % 100) - 7);
    const auto outcome = tavelin::ownVersion::run(page, text, numbers, options);
    for (const auto &result : outcome.results)
        check((result.verdict == "gleich") == (result.own == result.highLevel),
              "a verdict that does not match its values", number, text);
    check(outcome.status() != tavelin::ownVersion::Status::Agree || !outcome.results.empty(),
          "all agree with nothing compared", number, text);
}

void checkPage(int number, const std::string &text)
{
    checkOwnVersion(number, text);
    const listings::Page &page = listings::page(number);
    const assembler::Result result = assembler::assemble(text, page.declarations);
    if (!result.assembled) {
        check(!result.errors.empty(), "neither assembled nor an error", number, text);
        for (const assembler::Error &e : result.errors)
            check(e.line >= 1 && e.line <= lineCount(text) && e.column >= 1 && !e.message.empty(),
                  "an error without its place or words", number, text);
        return;
    }
    check(result.errors.empty(), "assembled with errors", number, text);
    const listings::Listing listing = result.assembled->listing();
    check(static_cast<int>(listing.size()) == lineCount(text), "lines lost", number, text);
    const assembler::Result again = assembler::assemble(listings::text(listing), page.declarations);
    check(again.assembled.has_value(), "its own lines do not assemble", number, text);
    const listings::Listing second = again.assembled->listing();
    for (std::size_t i = 0; i < listing.size(); ++i)
        check(listing[i].kind == second[i].kind && listing[i].instruction == second[i].instruction,
              "its own lines assemble differently", number, text);
    runBothWays(number, page, *result.assembled, text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    for (int page = 1; page <= listings::pageCount; ++page)
        checkPage(page, text);
    return 0;
}

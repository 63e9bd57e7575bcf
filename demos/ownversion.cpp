// Running a learner's own version and comparing it with the high-level column.
#include "ownversion.h"

namespace demos::ownVersion
{
namespace
{

using pages::Width;

// Returns a pointer into the page's declarations, or null when the name is not declared there.
// Callers use the null to tell a plain variable from something else, such as an element of x.
const listings::Variable *declared(const pages::Page &page, std::string_view name)
{
    for (const listings::Variable &v : listings::page(page.number).declarations.variables) {
        if (v.name == name)
            return &v;
    }
    return nullptr;
}

// Reads a 32-bit pattern the way a variable of this width holds it. The pattern $FFFFFFFF is 65535
// as a word, since the upper half is dropped and the rest has no sign, but -1 as an `Integer`.
Integer atWidth(Width width, std::uint32_t bits)
{
    return width == Width::word ? Integer{static_cast<Word>(bits)} : static_cast<Integer>(bits);
}

// Finds the bits the learner's run left for one expected result. A declared variable takes
// precedence, and its value comes from the final state; otherwise the result is looked up as an
// element of x. Without a value the caller shows a question mark.
std::optional<std::uint32_t> ownBits(const pages::Page &page, const pages::Expected &expected,
                                     const machine::Program &program,
                                     const std::vector<Word> &elements)
{
    if (const listings::Variable *v = declared(page, expected.variable))
        return program.end().variable(v->var);
    if (expected.element < elements.size()) // x starts as 50001 zeros
        return elements[expected.element];
    return std::nullopt;
}

// The line where the run stopped, and its first column that is not blank.
assembler::Error stoppedAt(const machine::Program &program)
{
    const machine::State end = program.end();
    const listings::Listing listing = program.listing();
    int column = 1;
    if (end.line < listing.size()) {
        const std::size_t first = listing[end.line].text.find_first_not_of(" \t");
        column = first == std::string_view::npos ? 1 : static_cast<int>(first) + 1;
    }
    return {static_cast<int>(end.line) + 1, column, program.endingText()};
}

// Builds one result for each value the page expects, in the page's order. It is called only for a
// run that reached its end, as the values are taken from the final state.
std::vector<Result> compare(const pages::Page &page, std::span<const Integer> numbers,
                            const machine::Program &program)
{
    const std::vector<Word> elements = program.elementsAt(program.steps());
    std::vector<Result> results;
    for (const pages::Expected &expected : page.expected(numbers)) {
        // The result starts without an own value and with the verdict "anders", so a value that
        // cannot be found counts as different rather than being left out.
        Result result{expected.name, expected.highLevel, std::nullopt, "anders", {}};
        if (const auto bits = ownBits(page, expected, program, elements)) {
            result.own = atWidth(expected.width, *bits);
            result.verdict = pages::verdict(expected, *bits);
        }
        // This tests the verdict, not the own value, so a word result that could not be read gets
        // the note's text as well.
        if (result.verdict != "gleich" && expected.width == Width::word)
            result.note = teaching::noRepairInWord(expected.name, expected.highLevel);
        results.push_back(std::move(result));
    }
    return results;
}

} // namespace

// Gives one number for each field of the page, whatever the number of texts. A missing text is
// converted as an empty one, and a failed conversion counts as 0. The value is then cut to the
// field's width: 70000 in a word field becomes 70000 - 65536 = 4464.
std::vector<Integer> numbersOf(const pages::Page &page, std::span<const std::string> texts)
{
    std::vector<Integer> numbers;
    for (std::size_t i = 0; i < page.fields.size(); ++i) {
        const Conversion read = convertText(i < texts.size() ? texts[i] : std::string());
        const Integer value = read.failure ? 0 : read.value;
        numbers.push_back(atWidth(page.fields[i].width, static_cast<std::uint32_t>(value)));
    }
    return numbers;
}

// Stops at the shorter of the two lists, so a short list of numbers gives a shorter text and no
// access past its end.
std::string numbersText(const pages::Page &page, std::span<const Integer> numbers)
{
    std::string text;
    for (std::size_t i = 0; i < page.fields.size() && i < numbers.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += std::string(page.fields[i].variable) + " = " + std::to_string(numbers[i]);
    }
    return text;
}

// The order of the tests decides: a cancelled run has no results to judge, and errors outrank
// them. Without either, a single verdict other than "gleich" is enough for `Differ`.
Status Outcome::status() const
{
    if (cancelled)
        return Status::Cancelled;
    if (!errors.empty())
        return Status::Error;
    for (const Result &result : results) {
        if (result.verdict != "gleich")
            return Status::Differ;
    }
    return Status::Agree;
}

// Assembles the text, runs it on the given numbers and compares the end with the high-level
// column. The numbers are copied first, so the outcome carries its inputs however the run ends. If
// assembling fails, the outcome holds the errors and nothing is run.
Outcome run(const pages::Page &page, std::string_view text, std::span<const Integer> numbers,
            const machine::RunOptions &options)
{
    Outcome run;
    run.numbers.assign(numbers.begin(), numbers.end());
    const listings::Declarations &declarations = listings::page(page.number).declarations;
    assembler::Result assembled = assembler::assemble(text, declarations);
    if (!assembled.assembled) {
        run.errors = std::move(assembled.errors);
        return run;
    }
    machine::Setup setup{assembled.assembled->listing(),
                         {},
                         declarations.hasX,
                         false,
                         assembled.assembled->keepAlive()};
    // A number becomes an input only if the listing declares the field's variable. It is passed as
    // its bit pattern, so -1 goes in as 4294967295.
    for (std::size_t i = 0; i < page.fields.size() && i < numbers.size(); ++i) {
        if (const listings::Variable *v = declared(page, page.fields[i].variable))
            setup.inputs.emplace_back(v->var, static_cast<std::uint32_t>(numbers[i]));
    }
    const machine::Program program = machine::Program::run(std::move(setup), options);
    // A cancelled run returns without its program. A fault or the step limit adds one error but
    // still stores the program, so its steps stay available; results are compared only after a
    // regular end.
    switch (program.ending()) {
    case machine::Ending::Cancelled:
        run.cancelled = true;
        return run;
    case machine::Ending::Fault:
    case machine::Ending::StepLimit:
        run.errors.push_back(stoppedAt(program));
        break;
    case machine::Ending::End:
        run.results = compare(page, numbers, program);
        break;
    }
    run.program = program;
    return run;
}

std::string errorText(const assembler::Error &error)
{
    return "Zeile " + std::to_string(error.line) + ", Spalte " + std::to_string(error.column) +
           ": " + error.message;
}

// A missing own value is written as a question mark, for example "x1 = ?, Pascal: 8, anders".
std::string resultText(const Result &result)
{
    return result.name + " = " + (result.own ? std::to_string(*result.own) : "?") +
           ", Pascal: " + std::to_string(result.highLevel) + ", " + std::string(result.verdict);
}

// Tries each of the page's repairs on the learner's text and keeps those that `teaching::apply`
// can carry out. Every repair is applied to the original text, so the suggestions are alternatives
// and do not build on one another. Each one points to its repair, which must therefore outlive it.
std::vector<Suggestion> suggestions(const pages::Page &page, std::string_view text)
{
    std::vector<Suggestion> found;
    for (const teaching::Repair &repair : page.repairs()) {
        if (auto repaired = teaching::apply(repair, text))
            found.push_back({&repair, std::move(*repaired)});
    }
    return found;
}

} // namespace demos::ownVersion

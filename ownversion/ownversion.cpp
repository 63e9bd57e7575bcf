// Running a learner's own version and comparing it with the high-level column.
#include "ownversion/ownversion.h"

#include <algorithm>

#include "pages/listings.h"
#include "teaching/numbertext.h"
#include "teaching/pageteaching.h"
#include "teaching/verdicts.h"

namespace tavelin::ownVersion
{
namespace
{

using pages::Width;

// Looks for an exact name match among the page's variables. A null result is meaningful: callers
// then treat the name as an element of x, or leave that field out of the run's inputs. The pointer
// leads into the page's own table, so it must not outlive that table.
const listings::Variable *declared(const pages::Page &page, std::string_view name)
{
    for (const listings::Variable &v : page.declarations().variables) {
        if (v.name == name)
            return &v;
    }
    return nullptr;
}

// The same bits read differently by width: 0xFFFFFFF9 becomes 65529 as a Word, since the upper
// half is dropped and no sign is carried over, but -7 as an Integer.
Integer atWidth(Width width, std::uint32_t bits)
{
    return width == Width::word ? Integer{static_cast<Word>(bits)} : static_cast<Integer>(bits);
}

// A declared variable takes precedence; only an undeclared name is read as an element, by its
// index. An index outside `elements` gives nothing, which compare() shows as a result without an
// own value.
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

// Each result the high-level column has, and on a page with x every other element the own
// version left different from 0, where the high-level column leaves 0: in the order of x.
std::vector<Result> compare(const pages::Page &page, std::span<const Integer> numbers,
                            const machine::Program &program, std::vector<std::string> &notes)
{
    // The elements are taken after the last step, so only the values left at the end count, not
    // those written on the way.
    const std::vector<Word> elements = program.elementsAt(program.steps());
    std::vector<std::pair<std::uint32_t, Result>> results;
    std::vector<bool> compared(elements.size(), false);
    std::string array;
    for (const pages::Expected &expected : page.expected(numbers)) {
        // The result starts as "anders" without an own value, so one the own version never wrote
        // counts as a difference unless the block below replaces the verdict.
        Result result{expected.name, expected.highLevel, std::nullopt, "anders", {}};
        if (const auto bits = ownBits(page, expected, program, elements)) {
            result.own = atWidth(expected.width, *bits);
            result.verdict = pages::verdict(expected, *bits);
        }
        if (result.verdict != "gleich" && expected.width == Width::word)
            result.note = teaching::noRepairInWord(expected.name, expected.highLevel);
        // Marks the element as dealt with, so the loop over the remaining elements doesn't list it
        // a second time. The array's name is kept so that those extra results are named like the
        // expected ones.
        if (!declared(page, expected.variable) && expected.element < compared.size()) {
            compared[expected.element] = true;
            array = expected.variable;
        }
        results.emplace_back(expected.element, std::move(result));
    }
    if (array.empty())
        array = "x";
    std::vector<std::string> beyond;
    // An element the high-level column doesn't list is 0 there, so a 0 here already agrees and is
    // passed over. Any other value becomes a difference against 0.
    for (std::uint32_t i = 0; i < elements.size(); ++i) {
        if (compared[i] || elements[i] == 0)
            continue;
        const std::string name = array + "[" + std::to_string(i) + "]";
        results.emplace_back(i, Result{name, 0, Integer{elements[i]}, "anders", {}});
        beyond.push_back(name);
    }
    if (!beyond.empty())
        notes.push_back(teaching::writtenBeyond(beyond));
    // The extra elements were appended after the expected ones; sorting by index puts them in
    // place. With 1 and 3 expected and 2 written as well, the order 1, 3, 2 becomes 1, 2, 3. The
    // sort must be stable so that results with equal indexes keep the page's order.
    std::stable_sort(results.begin(), results.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<Result> ordered;
    for (auto &[element, result] : results)
        ordered.push_back(std::move(result));
    return ordered;
}

// Numbers on which the high-level column has results: the same with each 0 or negative
// number made 5.
std::vector<Integer> comparableNumbers(const pages::Page &page, std::span<const Integer> numbers)
{
    std::vector<Integer> better(numbers.begin(), numbers.end());
    // A positive number is replaced too, as long as the page refuses the list as it stands at that
    // moment, with the earlier replacements already in it. The numbers are therefore worked
    // through in order, and changing stops mattering to the rest once the page accepts the list.
    for (Integer &n : better)
        if (n <= 0 || (page.refusal && !page.refusal(better).empty()))
            n = 5;
    return better;
}

// Results the high-level column lacks because it divides by a 0 among the numbers.
void noteDivisorZero(const pages::Page &page, std::span<const Integer> numbers,
                     const std::vector<Result> &results, std::vector<std::string> &notes)
{
    for (std::size_t i = 0; i < page.fields.size() && i < numbers.size(); ++i) {
        if (!page.fields[i].divisor || numbers[i] != 0)
            continue;
        // Asks the page for its results once more with only this divisor changed to 1. Any name
        // that appears there but not in `results` is one the 0 has taken away.
        std::vector<Integer> other(numbers.begin(), numbers.end());
        other[i] = 1;
        std::vector<std::string> missing;
        for (const pages::Expected &e : page.expected(other)) {
            if (std::none_of(results.begin(), results.end(),
                             [&](const Result &r) { return r.name == e.name; }))
                missing.push_back(e.name);
        }
        std::string compared;
        // Joins the names as a German enumeration: three results give "a, b und c", two give "a
        // und b", one stands alone.
        for (std::size_t r = 0; r < results.size(); ++r)
            compared += (r == 0 ? "" : r + 1 == results.size() ? " und " : ", ") + results[r].name;
        if (!missing.empty())
            notes.push_back(teaching::noHighLevelValue(missing, page.fields[i].variable, compared));
    }
}

// Whether the run has a `loop` instruction.
bool hasLoopInstruction(const machine::Program &program)
{
    // Searches the listing, not the steps taken, so a `loop` that was never reached counts as
    // well.
    for (const listings::Line &line : program.listing())
        if (line.kind == listings::LineKind::Instruction &&
            line.instruction.op == listings::Op::Loop)
            return true;
    return false;
}

// "A = −7": the numbers as the explanations write them, with the minus sign.
std::string numbersInWords(const pages::Page &page, std::span<const Integer> numbers)
{
    std::string text;
    for (std::size_t i = 0; i < page.fields.size() && i < numbers.size(); ++i)
        text += (i > 0 ? ", " : "") + std::string(page.fields[i].variable) + " = " +
                teaching::number(numbers[i]);
    return text;
}

// An assembler::Error without a line: about the numbers, not the text.
assembler::Error aboutTheNumbers(std::string message)
{
    return {0, 0, std::move(message)};
}

} // namespace

// Gives one number per field even when `texts` is shorter. In a Word field 65537 becomes 1 and -1
// becomes 65535, without any note.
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

// Leaves out the cut to 16 bits on purpose: after numbersOf() the number would already fit, and
// run() would have nothing to report.
std::vector<Integer> typedNumbers(const pages::Page &page, std::span<const std::string> texts)
{
    std::vector<Integer> numbers;
    for (std::size_t i = 0; i < page.fields.size(); ++i) {
        const Conversion read = convertText(i < texts.size() ? texts[i] : std::string());
        numbers.push_back(read.failure ? 0 : read.value);
    }
    return numbers;
}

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

// The order of the tests matters. Refused and NothingCompared also put a message in `errors`, so
// they must be asked before it, and a cancelled run has neither errors nor results and would
// otherwise pass as Agree.
Status Outcome::status() const
{
    if (cancelled)
        return Status::Cancelled;
    if (refused)
        return Status::Refused;
    if (nothingCompared)
        return Status::NothingCompared;
    if (!errors.empty())
        return Status::Error;
    for (const Result &result : results) {
        if (result.verdict != "gleich")
            return Status::Differ;
    }
    return Status::Agree;
}

Outcome run(const pages::Page &page, std::string_view text, std::span<const Integer> numbers,
            const machine::RunOptions &options)
{
    Outcome run;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        Integer n = numbers[i];
        // Only Word fields are cut: 70000 becomes 4464 and -1 becomes 65535, each with a note
        // naming both values.
        if (i < page.fields.size() && page.fields[i].width == Width::word && (n < 0 || n > 65535)) {
            const auto used = static_cast<Word>(static_cast<std::uint32_t>(n));
            run.notes.push_back(teaching::cutToWord(page.fields[i].variable, n, used));
            n = used;
        }
        run.numbers.push_back(n);
    }
    // From here on the span refers to the cut numbers, so the inputs, the refusal and the
    // high-level results all use the same values. `run.numbers` must not grow after this, or the
    // span would dangle.
    numbers = run.numbers;
    const listings::Declarations &declarations = page.declarations();
    assembler::Result assembled = assembler::assemble(text, declarations);
    if (!assembled.assembled) {
        run.errors = std::move(assembled.errors);
        return run;
    }
    // The listing is only a view of lines held by the assembled result, which is local here, while
    // the program is handed out in the outcome. keepAlive() goes into the setup for that reason.
    machine::Setup setup{assembled.assembled->listing(),
                         {},
                         declarations.hasX,
                         false,
                         assembled.assembled->keepAlive()};
    for (std::size_t i = 0; i < page.fields.size() && i < numbers.size(); ++i) {
        if (const listings::Variable *v = declared(page, page.fields[i].variable))
            setup.inputs.emplace_back(v->var, static_cast<std::uint32_t>(numbers[i]));
    }
    if (const std::string refusal = page.refusal ? page.refusal(numbers) : std::string();
        !refusal.empty()) {
        // refused before anything runs, as the page's click is; kept for stepping from its start
        machine::RunOptions none = options;
        none.stepLimit = 0;
        run.program = machine::Program::run(std::move(setup), none);
        run.refused = true;
        run.errors.push_back(aboutTheNumbers(refusal.ends_with('.') ? refusal : refusal + "."));
        return run;
    }
    const machine::Program program = machine::Program::run(std::move(setup), options);
    switch (program.ending()) {
    // Returns before `run.program` is set: a cancelled run leaves neither results nor a program to
    // step through.
    case machine::Ending::Cancelled:
        run.cancelled = true;
        return run;
    case machine::Ending::Fault:
    case machine::Ending::StepLimit:
        run.errors.push_back(stoppedAt(program));
        break;
    case machine::Ending::End:
        // compare() has to come first, because noteDivisorZero() finds the missing results by
        // looking for their names in `run.results`.
        run.results = compare(page, numbers, program, run.notes);
        noteDivisorZero(page, numbers, run.results, run.notes);
        if (run.results.empty()) {
            const std::vector<Integer> better = comparableNumbers(page, numbers);
            run.nothingCompared = true;
            run.errors.push_back(aboutTheNumbers(teaching::nothingCompared(
                numbersInWords(page, numbers), numbersInWords(page, better),
                page.expected(better).size())));
        }
        // A `loop` entered with ECX = 0 lowers it to 0xFFFFFFFF before testing it and so makes
        // 2^32 passes. The constant needs 64 bits, as 2^32 doesn't fit in 32. The note is added
        // only if at least one result agrees all the same.
        if (program.passes() == std::uint64_t{1} << 32 &&
            std::any_of(run.results.begin(), run.results.end(),
                        [](const Result &r) { return r.verdict == "gleich"; }))
            run.notes.push_back(teaching::sameAfterWrappedLoop(hasLoopInstruction(program)));
        break;
    }
    run.program = program;
    return run;
}

std::string errorText(const assembler::Error &error)
{
    if (error.line == 0)
        return error.message;
    return "Zeile " + std::to_string(error.line) + ", Spalte " + std::to_string(error.column) +
           ": " + error.message;
}

std::string resultText(const Result &result)
{
    return result.name + " = " + (result.own ? std::to_string(*result.own) : "?") +
           ", Pascal: " + std::to_string(result.highLevel) + ", " + std::string(result.verdict);
}

std::vector<std::string> allNotes(const Outcome &outcome)
{
    std::vector<std::string> notes;
    for (const Result &result : outcome.results)
        if (!result.note.empty())
            notes.push_back(result.note);
    notes.insert(notes.end(), outcome.notes.begin(), outcome.notes.end());
    return notes;
}

std::vector<Suggestion> suggestions(const pages::Page &page, std::string_view text)
{
    std::vector<Suggestion> found;
    // Each repair is tried on the original text by itself, so suggestions don't build on one
    // another. The entry keeps a pointer to the repair, not a copy, and depends on the page's
    // repairs staying in place.
    for (const teaching::Repair &repair : teaching::about(page).repairs()) {
        if (auto repaired = teaching::apply(repair, text))
            found.push_back({&repair, std::move(*repaired)});
    }
    return found;
}

} // namespace tavelin::ownVersion

// A learner's own version of a page's register-level listing: the text assembled for the page's
// variables, run on the machine (never on the processor) on the numbers the page's fields give,
// and each result compared with the high-level value of the same numbers. The window and the
// command line's check both show what this returns.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "machine/assembler.h"
#include "machine/machine.h"
#include "pages/page.h"
#include "teaching/repairs.h"

namespace tavelin::ownVersion
{

// The numbers the page's fields give, read with the page's rules, for its fields in their
// order: a text that is no number gives 0 as in a click, a Word the low 16 bits.
std::vector<Integer> numbersOf(const pages::Page &page, std::span<const std::string> texts);
// The same, but a Word field's number as given: run() cuts it to 16 bits and says so.
std::vector<Integer> typedNumbers(const pages::Page &page, std::span<const std::string> texts);
// "A = 300, B = 300"
std::string numbersText(const pages::Page &page, std::span<const Integer> numbers);

// One result of the own version beside the high-level one.
struct Result {
    std::string name;           // "x4", "erg", "x[3]"
    Integer highLevel = 0;      // the high-level column's value
    std::optional<Integer> own; // read at the variable's width; nothing when never written
    std::string_view verdict;   // "gleich" or "anders"
    std::string note;           // why no listing can make the two agree; mostly empty
};

// Refused: the page itself refuses the numbers. NothingCompared: on these numbers neither side
// has a result to compare. Both come with a message in `errors` (line 0) and never pass.
enum class Status : std::uint8_t { Agree, Differ, Error, Cancelled, Refused, NothingCompared };

struct Outcome {
    std::vector<Integer> numbers;
    // What keeps the text from assembling, or the one fault or step limit that stopped the run.
    std::vector<assembler::Error> errors;
    // The run, once the text assembled, also when it stopped early: it can be stepped through.
    std::optional<machine::Program> program;
    std::vector<Result> results; // when it ran to its end
    // Sentences on the outcome as a whole: a number cut to a Word, results without a high-level
    // value, equal values from a loop that ran 2^32 times, elements written beyond Pascal's.
    std::vector<std::string> notes;
    bool cancelled = false;
    bool refused = false;         // see Status::Refused
    bool nothingCompared = false; // see Status::NothingCompared

    Status status() const;
};

// Assembles `text` for the page and runs it on `numbers` (one for each of the page's fields; a
// Word field's number beyond 16 bits is cut as the page cuts it, with a note). On page 3 every
// element of x either side writes is compared.
Outcome run(const pages::Page &page, std::string_view text, std::span<const Integer> numbers,
            const machine::RunOptions &options = {});

// "Zeile 3, Spalte 5: Unbekannter Befehl „mv“."; the message alone for line 0 (no line).
std::string errorText(const assembler::Error &error);
// Every note of an outcome: the results' own, then those on the whole.
std::vector<std::string> allNotes(const Outcome &outcome);
// "x4 = 1, Pascal: 1, gleich": the own value ("?" when never written), the high-level one, the
// verdict.
std::string resultText(const Result &result);

// A repair of the page's listing that changes `text`, and the text it makes.
struct Suggestion {
    const teaching::Repair *repair;
    teaching::Repaired repaired;
};
std::vector<Suggestion> suggestions(const pages::Page &page, std::string_view text);

} // namespace tavelin::ownVersion

// Checking a class's handed-in own versions at once: every file on every set of numbers, the files
// spread over the processor's cores, and the report as the command line prints it (a file's
// results in detail, or one line per file and the count) and as the table a teacher grades from.
// The texts are data: they are assembled and run on the machine only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "machine/assembler.h"
#include "machine/machine.h"
#include "ownversion/ownversion.h"
#include "pages/page.h"

namespace tavelin::classCheck
{

// One file as it was read.
struct HandIn {
    std::string name; // as the command line gave it
    std::string text; // the decoded text, "\n" between lines
    // Why it could not be read, as a sentence ("Die Datei gibt es nicht."); empty when it was.
    std::string unreadable;
    int line = 0, column = 0; // where in the file, when the reason has a place
};

enum class Verdict : std::uint8_t { agree, differ, notCheckable };

struct SetOutcome {
    std::vector<Integer> numbers;
    std::vector<ownVersion::Result> results; // when the run reached the end
    std::optional<assembler::Error> stopped; // the fault or step limit that ended it early
    Verdict verdict = Verdict::notCheckable;
    std::vector<std::string> notes; // what to know of the verdict (a cut Word, 2^32 passes, ...)
};

struct FileOutcome {
    Verdict verdict = Verdict::notCheckable;
    std::vector<assembler::Error> assemblyErrors; // when the text does not assemble
    std::vector<SetOutcome> sets; // one for each set of numbers, once the text assembled
};

// Every hand-in on every set of numbers, in the hand-ins' order; `threads` 0 takes one thread
// for each core.
std::vector<FileOutcome> check(const pages::Page &page, std::span<const HandIn> handIns,
                               std::span<const std::vector<Integer>> sets,
                               std::uint64_t stepLimit = machine::defaultStepLimit,
                               unsigned threads = 0);

struct Report {
    std::string out; // the results
    std::string err; // each message as compilers write them: "abgabe.asm:3:5: …"
    int status = 0;  // commandLine's allAgree, someDiffer or notCheckable
};

// A single file's results set by set; for several, one line each and "27 Dateien: 19 gleich,
// 6 anders, 2 nicht prüfbar".
Report report(const pages::Page &page, std::span<const HandIn> handIns,
              std::span<const FileOutcome> outcomes);

// The grading table: one record for each file and set of numbers (file, verdict, the numbers,
// each result with its Pascal value and verdict, the first error with its line and column), as
// the worksheet's CSV is written (UTF-8 with byte order mark, ";", quoted where needed).
std::string csv(const pages::Page &page, std::span<const std::vector<Integer>> sets,
                std::span<const HandIn> handIns, std::span<const FileOutcome> outcomes);

} // namespace tavelin::classCheck

// The class check: each file run on the machine by a pool of threads, then reported in order.
#include "commandline/classcheck.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>

#include "commandline/arguments.h"
#include "worksheets/worksheet.h"

namespace tavelin::classCheck
{
namespace
{

namespace ct = commandLine::texts;
using worksheet::texts::fill;

#if defined(__cpp_lib_jthread)
using JoiningThread = std::jthread;
#else
// A thread joined when it goes, as std::jthread (which emscripten's libc++ lacks).
class JoiningThread
{
public:
    // The thread starts at once, with its own copy of `f`. What that copy refers to must outlive
    // this object.
    template <typename F> explicit JoiningThread(F &&f) : thread_(std::forward<F>(f)) {}
    // std::vector moves its elements when it grows, and the destructor below would otherwise keep
    // the compiler from adding a move. The thread moved from is no longer joinable, so it is not
    // joined twice.
    JoiningThread(JoiningThread &&) noexcept = default;
    // Moving onto a std::thread that is still joinable ends the program, so assignment is ruled
    // out.
    JoiningThread &operator=(JoiningThread &&) = delete;
    // Destroying a std::thread that is still joinable calls std::terminate, hence the wait here.
    ~JoiningThread()
    {
        if (thread_.joinable())
            thread_.join();
    }

private:
    std::thread thread_;
};
#endif

// Runs one file with each set in turn and keeps the worst verdict. It touches no shared state of
// its own, only its arguments and the outcome it returns.
FileOutcome checkOne(const pages::Page &page, const HandIn &handIn,
                     std::span<const std::vector<Integer>> sets, std::uint64_t stepLimit)
{
    FileOutcome file;
    // No set is run, so the outcome keeps the verdict FileOutcome starts with, and the reason
    // stays in the hand-in.
    if (!handIn.unreadable.empty())
        return file;
    machine::RunOptions options;
    options.stepLimit = stepLimit;
    // The starting point for the maximum below, which can only make it worse.
    file.verdict = Verdict::agree;
    for (const std::vector<Integer> &numbers : sets) {
        ownVersion::Outcome run = ownVersion::run(page, handIn.text, numbers, options);
        if (!run.program) { // it does not assemble, whatever the numbers
            file.assemblyErrors = std::move(run.errors);
            // The file then has errors but no sets. messages and csv rely on this: they find the
            // errors in `assemblyErrors` and no outcome for any set.
            file.sets.clear();
            file.verdict = Verdict::notCheckable;
            return file;
        }
        // Asked before the results are moved out of `run`.
        const ownVersion::Status status = run.status();
        SetOutcome set{numbers, std::move(run.results), std::nullopt, Verdict::agree,
                       ownVersion::allNotes(run)};
        if (status == ownVersion::Status::Differ) {
            set.verdict = Verdict::differ;
        } else if (status != ownVersion::Status::Agree) {
            // A set can be uncheckable without any error, so `stopped` may stay empty and its
            // readers have to test it.
            if (!run.errors.empty())
                set.stopped = run.errors.front();
            set.verdict = Verdict::notCheckable;
        }
        // Relies on the order agree, differ, notCheckable in the enum. Sets that agree, differ and
        // agree make a file that differs.
        file.verdict = std::max(file.verdict, set.verdict);
        file.sets.push_back(std::move(set));
    }
    return file;
}

std::string located(const std::string &name, int line, int column, const std::string &message)
{
    // A line of 0 or less means that the message has no place in the file: "a.asm: …" instead of
    // "a.asm:3:5: …".
    if (line <= 0)
        return name + ": " + message;
    return name + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message;
}

// Only for a set whose `stopped` is filled. The numbers are put in front because the same file may
// stop with one set and run through with another.
std::string stoppedMessage(const pages::Page &page, const SetOutcome &set)
{
    if (set.stopped->line <= 0) // about the numbers: the message names them itself
        return set.stopped->message;
    return fill(ct::stoppedAt, {ownVersion::numbersText(page, set.numbers), set.stopped->message});
}

// Every message about one file, each on its own line, as compilers write them.
std::string messages(const pages::Page &page, const HandIn &handIn, const FileOutcome &file)
{
    // The three sources exclude each other: an unreadable file was never assembled, and one that
    // did not assemble has no sets.
    std::string err;
    if (!handIn.unreadable.empty())
        return located(handIn.name, handIn.line, handIn.column, handIn.unreadable) + "\n";
    for (const assembler::Error &error : file.assemblyErrors)
        err += located(handIn.name, error.line, error.column, error.message) + "\n";
    for (const SetOutcome &set : file.sets) {
        if (set.stopped)
            err += located(handIn.name, set.stopped->line, set.stopped->column,
                           stoppedMessage(page, set)) +
                   "\n";
    }
    return err;
}

// The first error about one file, "Zeile 3, Spalte 5: …", for its line in a report of several.
std::string firstError(const pages::Page &page, const HandIn &handIn, const FileOutcome &file)
{
    // The same order as in messages, so the line in the report quotes the first message of the
    // error output, with the place in words.
    if (!handIn.unreadable.empty())
        return handIn.unreadable;
    if (!file.assemblyErrors.empty())
        return ownVersion::errorText(file.assemblyErrors.front());
    for (const SetOutcome &set : file.sets) {
        if (set.stopped)
            return ownVersion::errorText(
                {set.stopped->line, set.stopped->column, stoppedMessage(page, set)});
    }
    return {};
}

// "abgabe.asm: anders: x4, x5 bei A = 300, B = 300": what differs in the first set where
// something does.
std::string differences(const pages::Page &page, const std::string &name, const FileOutcome &file)
{
    for (const SetOutcome &set : file.sets) {
        if (set.verdict != Verdict::differ)
            continue;
        // The first few that differ: on page 3 they can be thousands of elements.
        constexpr std::size_t named = 5;
        std::string names;
        std::size_t differing = 0;
        for (const ownVersion::Result &result : set.results) {
            // The count goes up only for a result that differs, and the names stop after the fifth
            // while counting goes on. With 8 differing results, five are named and " und weitere
            // 3" follows. The comparison depends on the exact word ownVersion uses for a match.
            if (result.verdict != "gleich" && ++differing <= named)
                names += (names.empty() ? "" : ", ") + result.name;
        }
        if (differing > named)
            names += " und weitere " + std::to_string(differing - named);
        return fill(ct::fileDiffers, {name, names, ownVersion::numbersText(page, set.numbers)});
    }
    // Not reached from report, which asks only for files whose verdict is differ, and that verdict
    // comes from a set that differs.
    return {};
}

// The long form for a single file: for each set its numbers, the results, the notes and, if the
// run stopped, where. A file without sets gives an empty text, and its errors appear only in the
// error output.
std::string detailed(const pages::Page &page, const FileOutcome &file)
{
    std::string out;
    for (const SetOutcome &set : file.sets) {
        out += ownVersion::numbersText(page, set.numbers) + "\n";
        for (const ownVersion::Result &result : set.results)
            out += "  " + ownVersion::resultText(result) + "\n";
        for (const std::string &note : set.notes)
            out += "  " + note + "\n";
        if (set.stopped && set.stopped->line <= 0) // about the numbers, not a line of the file
            out += "  " + set.stopped->message + "\n";
        else if (set.stopped)
            out += "  " +
                   fill(ct::stopped,
                        {std::to_string(set.stopped->line), std::to_string(set.stopped->column)}) +
                   "\n";
    }
    return out;
}

int statusOf(std::span<const FileOutcome> outcomes)
{
    Verdict worst = Verdict::agree;
    for (const FileOutcome &file : outcomes)
        worst = std::max(worst, file.verdict);
    // There is no default, so a compiler can warn when a verdict is added. With no files the worst
    // stays at agree.
    switch (worst) {
    case Verdict::agree:
        return commandLine::allAgree;
    case Verdict::differ:
        return commandLine::someDiffer;
    case Verdict::notCheckable:
        break;
    }
    return commandLine::notCheckable;
}

} // namespace

// The outcomes come back in the order of the hand-ins, whichever thread finishes first. `threads`
// counts the calling thread too, and 0 leaves the number to the hardware.
std::vector<FileOutcome> check(const pages::Page &page, std::span<const HandIn> handIns,
                               std::span<const std::vector<Integer>> sets, std::uint64_t stepLimit,
                               unsigned threads)
{
    // Full size from the start: each thread writes only the elements whose index it drew, so no
    // lock is needed as long as the vector does not grow.
    std::vector<FileOutcome> outcomes(handIns.size());
    std::atomic<std::size_t> next = 0;
    const auto work = [&] {
        // The atomic increment gives each index to one thread only. With three files and two
        // threads the indexes 0, 1 and 2 are work, and 3 and 4 end the two loops.
        for (std::size_t i; (i = next++) < handIns.size();)
            outcomes[i] = checkOne(page, handIns[i], sets, stepLimit);
    };
    // hardware_concurrency may answer 0 when the number is unknown, so at least one is taken.
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    // More threads than files would find nothing to do. With no files this is 0: no thread is
    // started and the call of work below ends at once.
    threads = unsigned(std::min<std::size_t>(threads, handIns.size()));
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    threads = 1; // a WebAssembly build without threads cannot start one
#endif
    {
        // The block ends the pool's life before the return, and its threads are joined there. They
        // write to `outcomes` and read `next` by reference, so neither may be used or left
        // earlier.
        std::vector<JoiningThread> pool;
        // Starts at 1 because the calling thread does a share itself: 4 threads means 3 new ones,
        // and 1 means none.
        for (unsigned i = 1; i < threads; ++i)
            pool.emplace_back(work);
        work();
    }
    return outcomes;
}

// outcomes[i] has to belong to handIns[i], as check returns them.
Report report(const pages::Page &page, std::span<const HandIn> handIns,
              std::span<const FileOutcome> outcomes)
{
    Report report;
    report.status = statusOf(outcomes);
    // The error output has the same form for one file and for many; only the standard output
    // differs below.
    for (std::size_t i = 0; i < handIns.size(); ++i)
        report.err += messages(page, handIns[i], outcomes[i]);
    if (handIns.size() == 1) {
        report.out = detailed(page, outcomes.front());
        return report;
    }
    // Indexed by the verdict's value, so the enum has to run agree, differ, notCheckable from 0.
    std::size_t counts[3] = {};
    for (std::size_t i = 0; i < handIns.size(); ++i) {
        const FileOutcome &file = outcomes[i];
        ++counts[std::size_t(file.verdict)];
        const std::string &name = handIns[i].name;
        switch (file.verdict) {
        case Verdict::agree:
            report.out += fill(ct::fileAgrees, {name});
            break;
        case Verdict::differ:
            report.out += differences(page, name, file);
            break;
        case Verdict::notCheckable:
            report.out += fill(ct::fileNotCheckable, {name, firstError(page, handIns[i], file)});
            break;
        }
        report.out += "\n";
    }
    // Gives a last line such as "3 Dateien: 1 gleich, 1 anders, 1 nicht prüfbar".
    const std::string files = fill(ct::files, {std::to_string(handIns.size())});
    report.out += fill(ct::count, {files, std::to_string(counts[0]), std::to_string(counts[1]),
                                   std::to_string(counts[2])}) +
                  "\n";
    return report;
}

std::string csv(const pages::Page &page, std::span<const std::vector<Integer>> sets,
                std::span<const HandIn> handIns, std::span<const FileOutcome> outcomes)
{
    // The results' names from the page itself, so that the columns do not depend on the files:
    // every name any set has, in the order the page gives them.
    std::vector<std::string> names;
    for (const std::vector<Integer> &numbers : sets) {
        for (const pages::Expected &expected : page.expected(numbers)) {
            // A name is added only at its first appearance, which keeps the page's order and gives
            // each name one group of columns.
            if (std::find(names.begin(), names.end(), expected.name) == names.end())
                names.push_back(expected.name);
        }
    }
    // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding and show
    // umlauts correctly.
    std::string out = "\xEF\xBB\xBF";
    std::vector<std::string> header = {std::string(ct::fileColumn.text),
                                       std::string(ct::verdictColumn.text)};
    for (const pages::Field &field : page.fields)
        header.emplace_back(field.variable);
    // Three columns for each name: the file's own value, the Pascal value and the comparison. The
    // rows below have to fill them in the same order.
    for (const std::string &name : names) {
        header.push_back(name);
        header.push_back(fill(ct::highLevelColumn, {name}));
        header.push_back(fill(ct::compareColumn, {name}));
    }
    for (const worksheet::texts::Text *column :
         {&ct::errorColumn, &ct::lineColumn, &ct::columnColumn})
        header.emplace_back(column->text);
    worksheet::addCsvRecord(out, header);

    const auto verdictText = [](Verdict verdict) {
        return std::string(verdict == Verdict::agree    ? ct::agrees.text
                           : verdict == Verdict::differ ? ct::differs.text
                                                        : ct::notCheckableVerdict.text);
    };
    for (std::size_t f = 0; f < handIns.size(); ++f) {
        const HandIn &handIn = handIns[f];
        const FileOutcome &file = outcomes[f];
        // Goes over the sets asked for, not those that were run, so a file that cannot be read or
        // assembled still gets all its rows: 2 files with 3 sets make 6.
        for (std::size_t s = 0; s < sets.size(); ++s) {
            // checkOne stores its outcomes in the order of the sets, so the index fits both.
            // Without an outcome the row counts as not checkable.
            const SetOutcome *set = s < file.sets.size() ? &file.sets[s] : nullptr;
            std::vector<std::string> record = {
                handIn.name, verdictText(set ? set->verdict : Verdict::notCheckable)};
            for (const Integer number : sets[s])
                record.push_back(std::to_string(number));
            for (const std::string &name : names) {
                const ownVersion::Result *result = nullptr;
                if (set) {
                    for (const ownVersion::Result &r : set->results)
                        result = r.name == name ? &r : result;
                }
                // Three empty cells keep the later columns in place when this set has no result of
                // that name.
                if (!result) {
                    record.insert(record.end(), 3, std::string());
                    continue;
                }
                // The question mark stands for a result for which the run gave no value of its
                // own.
                record.push_back(result->own ? std::to_string(*result->own) : "?");
                record.push_back(std::to_string(result->highLevel));
                record.emplace_back(result->verdict);
            }
            std::string error;
            int line = 0, column = 0;
            // An error of the whole file is repeated in each of its rows, while a stopped run
            // shows only in the row of its set. The message goes in without the numbers, which
            // have their own columns.
            if (!handIn.unreadable.empty()) {
                error = handIn.unreadable, line = handIn.line, column = handIn.column;
            } else if (!file.assemblyErrors.empty()) {
                const assembler::Error &first = file.assemblyErrors.front();
                error = first.message, line = first.line, column = first.column;
            } else if (set && set->stopped) {
                error = set->stopped->message, line = set->stopped->line,
                column = set->stopped->column;
            }
            record.push_back(error);
            // Without a real line both cells stay empty; the column's cell depends on the line as
            // well.
            record.push_back(line > 0 ? std::to_string(line) : "");
            record.push_back(line > 0 ? std::to_string(column) : "");
            worksheet::addCsvRecord(out, record);
        }
    }
    return out;
}

} // namespace tavelin::classCheck

// The known repairs of the pages' register-level listings, each as edits of a listing's lines
// that a learner's own version takes over with one button, and what to say where a result cannot
// be repaired at all because its variable is too narrow for the high-level value.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavelin::teaching
{

// One edit at the first line that reads as `anchor` (case, blanks and a comment aside). A
// replace changes that line to `lines[0]`; an insert puts `lines` before or after it, unless they
// stand there already. New lines take the anchor's indentation.
struct Edit {
    enum class Kind { Replace, InsertBefore, InsertAfter };
    Kind kind;
    std::string_view anchor;
    std::span<const std::string_view> lines;
};

struct Repair {
    std::string_view title;       // the button's caption: "mov dx, 0 vor div cx"
    std::string_view explanation; // what it changes and why the columns then agree
    std::span<const Edit> edits;  // in order, each on the text the ones before it left
};

// A text with a repair made: the whole text, and the indices of the lines it changed or added.
struct Repaired {
    std::string text;
    std::vector<int> changedLines;
};

// The repair made to `text`; nothing when an anchor is missing or the text has the repair already.
std::optional<Repaired> apply(const Repair &repair, std::string_view text);

// Each page's repairs, for its descriptor.
std::span<const Repair> arithmeticRepairs();
std::span<const Repair> comparisonRepairs();
std::span<const Repair> doubleLoopRepairs();
std::span<const Repair> powerRepairs();

// Why no listing can make a result agree whose high-level value does not fit in the Word that
// holds it: "x1 ist ein Word …". Empty when it fits.
std::string noRepairInWord(std::string_view name, std::int64_t highLevel);

} // namespace tavelin::teaching

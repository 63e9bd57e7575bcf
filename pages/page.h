// What a page is, described once: its listings, its fields and boxes (by the names of the
// window's controls), the rows of its step panel, how to build its program, and what a learner's
// own version of its register-level listing declares and compares. pages.h holds the four
// descriptors; outside them no code asks which page it is. What the teaching part says about a
// page stands beside it (teaching/pageteaching.h).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "machine/machine.h"
#include "pages/clickresult.h"
#include "pages/fields.h"
#include "pages/listings.h"

namespace tavelin::pages
{

enum class Width : std::uint8_t {
    word,    // 16 bits, unsigned
    integer, // 32 bits, signed
};

// An input field and the variable its handler reads it into.
struct Field {
    std::string_view variable; // as the listings name it: "A", "basis"
    Width width;
    std::string_view control; // the input field: "Edit1"
    // The register-level result whose line shows first what a failed read did to the click;
    // empty when no line is marked for it.
    std::string_view shownOn;
    bool divisor = false; // 0 in it stops the click with a division by zero
    // The page's result sentence takes the field's text at the end of the click: after a failed
    // read it names the 1 put into the field, not the 0 the click computed with.
    bool textInSentence = false;
};

// The page's four boxes, by their controls' names.
struct Boxes {
    std::string_view highLevelListing, registerListing;
    std::string_view highLevelResults, registerResults;
};

// A register row of the page's step panel.
struct RegisterRow {
    std::string_view key;     // "AX": the end of the value label's name
    std::string_view caption; // what the row is called on the panel
    listings::Reg reg;
    int width; // the bits its value is shown in, 16 or 32
};

// A result of the page for given numbers: the high-level value, and where the register-level
// listing leaves its own to be compared with it.
struct Expected {
    std::string name;          // as a reader names it: "x2", "erg", "x[7]"
    std::string_view variable; // the program's variable that holds it: "x2", "erg", "x"
    std::uint32_t element = 0; // the element, for an array
    Width width;               // how the variable's bits are read
    Integer highLevel;
};

// The page's controls as its Start handler sees them: its fields in the order of Page::fields,
// its two result boxes, and what shows that a long click runs. The window adapts its widgets to
// this, the in-memory form its fields and boxes held in memory.
struct Form {
    std::span<InputField *const> fields;
    ResultBox &highLevelResults;
    ResultBox &registerResults;
    BusyIndicator &busy;
};

struct Page {
    int number; // 1 to 4, as the tabs count
    std::string_view title;
    std::span<const Field> fields;
    Boxes boxes;
    std::string_view start; // the Start button
    std::string_view panel; // the step panel
    std::span<const RegisterRow> registers;
    bool elementRow; // the panel also shows the element of x that the store writes
    std::span<const machine::Flag> flags;
    // The register-level listing on given numbers, one for each of `fields`, in their order.
    machine::Program (*program)(std::span<const Integer> inputs);
    // The results for given numbers, as `program` takes them.
    std::vector<Expected> (*expected)(std::span<const Integer> inputs);
    // The page's Start handler on its controls.
    ClickResult (*click)(Form &form);
    // The sentence with which the page's click refuses the numbers; empty when it takes them.
    std::string (*refusal)(std::span<const Integer> inputs) = nullptr;

    listings::Listing highLevel() const { return listings::page(number).highLevel; }
    listings::Listing registerLevel() const { return listings::page(number).registerLevel; }
    // The variables the listings name, with their widths, and whether the array x is there.
    const listings::Declarations &declarations() const
    {
        return listings::page(number).declarations;
    }
    const Field *field(std::string_view variable) const;
    // What the click read into each of `fields`, in their order: what `program` takes.
    std::vector<Integer> inputs(const ClickResult &click) const;
    // What a click would read from `fields` holding `texts`, in their order, by the same rules:
    // the numbers Start computes with.
    std::vector<FieldRead> readings(std::span<const std::string> texts) const;
};

// Runs a page's handler and returns what its click did. An error it lets through ends the click
// there and is recorded as its error; the program is built from what the click had read.
ClickResult recordClick(const Page &page, const std::function<void(ClickResult &)> &work);

// Whether the register-level listing left a result as the high-level one: `bits` is the
// variable's content, read at the result's width. "gleich" or "anders".
std::string_view verdict(const Expected &expected, std::uint32_t bits);

} // namespace tavelin::pages

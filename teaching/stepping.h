// The step session a page's panel shows: after a click, the page's register-level listing on
// that click's numbers, one instruction forwards or back at a time, or straight to the end.
// Each position is computed directly by the machine, so every move costs the same however many
// steps the listing takes. The panel is a StepView; the window provides one, the tests a fake.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "machine/machine.h"
#include "pages/page.h"

namespace tavelin::stepping
{

// One row of the panel: a register, a flag, or the element of x a store writes, and its value.
struct Value {
    std::string key;     // "AX", "EDI", "CF", ... as in the value label's name; "Element" for x
    std::string caption; // what the row is called on the panel
    // The unsigned decimal value, then its hexadecimal pattern; "?" where it is unknown, and "–"
    // for a flag no instruction has written yet. For the element, the store, "x[1] := 1", with
    // " (als Nächstes)" while it is the instruction about to run.
    std::string text;
    std::optional<std::uint32_t> value; // for the readings; nothing when unknown
    bool changed = false;               // changed by the step just taken
};

// Everything the panel shows at one position.
struct Shown {
    std::uint64_t step = 0;  // instructions run
    std::uint64_t steps = 0; // instructions until the end
    std::string counter;     // "Schritt k von n"
    std::vector<Value> values;
    std::vector<Value> flags;           // CF, ZF, SF, OF: "0", "1", "?" or "–"
    std::vector<std::string> flagNotes; // for each of flags: its value and what set it
    int registerLine = -1;              // the listing line about to run; -1 at the end
    int highLevelLine = -1;             // the matching high-level line, if any
    std::string note;                   // what to know at this position; may be empty
    bool canGoBack = false;
    bool canGoForward = false;
};

class StepView
{
public:
    virtual ~StepView() = default;
    virtual void present(const Shown &shown) = 0;
};

class Session
{
public:
    explicit Session(StepView &view) : view_(view) {}

    // Starts over before the first instruction of a click's program on `page`.
    void begin(const pages::Page &page, const machine::Program &program);
    // Stops stepping: the program no longer belongs to what the panel is shown beside.
    void end();
    bool active() const { return program_.has_value(); }

    void forward();
    void back();
    void toEnd();

    std::uint64_t position() const { return step_; }

private:
    void show();
    machine::Position positionAt(std::uint64_t step);

    StepView &view_;
    const pages::Page *page_ = nullptr;
    std::optional<machine::Program> program_;
    std::uint64_t step_ = 0;
    std::vector<std::pair<std::uint64_t, machine::Position>> known_; // the latest positions found
};

// What the panel of `page` shows at `step` of `program`.
Shown describe(const pages::Page &page, const machine::Program &program, std::uint64_t step);
// The same from the positions at `step` and, unless it is 0, the one before.
Shown describe(const pages::Page &page, const machine::Program &program, std::uint64_t step,
               const machine::Position &now, const machine::Position &before);

// The register rows and the flags a page's panel shows, with no value yet: before the page's
// first click.
std::vector<Value> rowsOf(const pages::Page &page);
std::vector<Value> flagRowsOf(const pages::Page &page);

} // namespace tavelin::stepping

// Positions of a step session, and what the panel shows at them; what it says about them comes
// from the teaching notes.
#include "teaching/stepping.h"

#include "pages/highlevel.h"
#include "teaching/facts.h"
#include "teaching/numbertext.h"
#include "teaching/pageteaching.h"
#include "teaching/panelstate.h"
#include "teaching/stepnotes.h"

namespace tavelin::stepping
{
namespace
{

using listings::Op;
using machine::Flag;
using machine::State;

std::string flagText(machine::FlagValue flag)
{
    return flag ? (*flag ? "1" : "0") : "?";
}

using machine::Position;

// The line of the instruction that last wrote `flag` before `at`, as the machine noted it; none
// when no instruction has.
const listings::Line *lastWriter(const machine::Program &program, const Position &at, Flag flag)
{
    const auto line = at.writers[static_cast<std::size_t>(flag)];
    return line ? &program.listing()[*line] : nullptr;
}

Value registerValue(const pages::RegisterRow &row, const State &state)
{
    const auto value = state.get(row.reg);
    std::string text = "?";
    if (value)
        text = std::to_string(*value) + " " + teaching::hexadecimal(*value, row.width);
    return {std::string(row.key), std::string(row.caption), text, value, false};
}

bool storesNext(const machine::Program &program, const State &state)
{
    return state.line < program.listing().size() &&
           program.listing()[state.line].instruction.target.kind ==
               listings::Operand::Kind::ElementOfX;
}

// The store into x the instruction about to run makes, as the machine works it out from its
// operands, once it is known which; else the latest one made.
Value elementValue(const machine::Program &program, const Position &at)
{
    const bool upcoming = storesNext(program, at.state);
    const std::optional<machine::Store> store = upcoming ? at.ahead : at.state.store;
    if (!store)
        return {"Element", "Element", "\u2013", std::nullopt, false};
    // The address is taken modulo 2^32: a byte offset from x of 2^31 or more has wrapped round
    // and lies before x (x − 2 bytes is element −1).
    constexpr std::uint32_t wrapped = 0x4000'0000; // elements from here on: offsets from 2^31
    std::string text;
    if (store->element >= wrapped)
        text = "x[−" + std::to_string(0x8000'0000 - store->element) +
               "] := " + std::to_string(store->value) + " (vor Array x)";
    else
        text = "x[" + std::to_string(store->element) + "] := " + std::to_string(store->value) +
               (store->element > static_cast<std::uint32_t>(highLevel::lastIndexOfX)
                    ? " (hinter Array x)"
                    : "");
    if (upcoming)
        text += " (als Nächstes)";
    return {"Element", "Element", text, store->value, false};
}

std::vector<Value> valuesOf(const pages::Page &page, const machine::Program &program,
                            const Position &at)
{
    std::vector<Value> values;
    for (const pages::RegisterRow &row : page.registers)
        values.push_back(registerValue(row, at.state));
    if (page.elementRow)
        values.push_back(elementValue(program, at));
    return values;
}

// The flags at a position of `program`; before the first click, with no program, none has been
// written.
std::vector<Value> flagsOf(const pages::Page &page, const machine::Program *program,
                           const Position &at)
{
    std::vector<Value> flags;
    for (const Flag f : page.flags) {
        const auto flag = at.state.flag(f);
        const std::string name = teaching::facts::flagAbbreviation(f);
        Value shown{name, name, flagText(flag),
                    flag ? std::optional<std::uint32_t>(*flag) : std::nullopt};
        if (!flag && !(program && lastWriter(*program, at, f)))
            shown.text = "\u2013"; // no instruction has written it yet
        flags.push_back(shown);
    }
    return flags;
}

void markChanges(std::vector<Value> &now, const std::vector<Value> &before)
{
    for (std::size_t i = 0; i < now.size() && i < before.size(); ++i)
        now[i].changed = now[i].text != before[i].text;
}

} // namespace

Shown describe(const pages::Page &page, const machine::Program &program, std::uint64_t step)
{
    step = std::min(step, program.steps());
    return describe(page, program, step, program.position(step),
                    step > 0 ? program.position(step - 1) : Position{});
}

Shown describe(const pages::Page &page, const machine::Program &program, std::uint64_t step,
               const Position &now, const Position &before)
{
    const State &state = now.state;
    Shown shown;
    shown.step = step;
    shown.steps = program.steps();
    shown.counter = "Schritt " + std::to_string(step) + " von " + std::to_string(shown.steps);
    shown.values = valuesOf(page, program, now);
    shown.flags = flagsOf(page, &program, now);
    for (const Flag flag : page.flags)
        shown.flagNotes.push_back(
            teaching::flagNote(flag, state.flag(flag), lastWriter(program, now, flag)));
    if (step > 0) {
        markChanges(shown.values, valuesOf(page, program, before));
        markChanges(shown.flags, flagsOf(page, &program, before));
    }
    if (page.elementRow && storesNext(program, state))
        shown.values.back().changed = false; // the store has not run yet
    if (state.line < program.listing().size()) {
        shown.registerLine = static_cast<int>(state.line);
        shown.highLevelLine = program.listing()[state.line].highLevelLine;
    }
    // A learner's own version of the listing: the page's notes are about the page's own, and a
    // run that stopped early says why.
    const bool pagesListing = program.listing().data() == page.registerLevel().data();
    if (pagesListing && teaching::about(page).stepNote)
        shown.note =
            teaching::keepEquationsTogether(teaching::about(page).stepNote(program, state));
    else if (!pagesListing && state.fault != machine::Fault::None)
        shown.note = program.endingText();
    shown.canGoBack = step > 0;
    shown.canGoForward = step < shown.steps;
    return shown;
}

std::vector<Value> rowsOf(const pages::Page &page)
{
    std::vector<Value> rows;
    for (const pages::RegisterRow &row : page.registers)
        rows.push_back({std::string(row.key), std::string(row.caption), "?", std::nullopt, false});
    if (page.elementRow)
        rows.push_back({"Element", "Element", "\u2013", std::nullopt, false});
    return rows;
}

std::vector<Value> flagRowsOf(const pages::Page &page)
{
    return flagsOf(page, nullptr, Position{});
}

void Session::begin(const pages::Page &page, const machine::Program &program)
{
    page_ = &page;
    program_ = program;
    step_ = 0;
    known_.clear();
    show();
}

void Session::end()
{
    program_.reset();
    known_.clear();
}

// A move forwards or back needs the position before the new one, which the last move found.
machine::Position Session::positionAt(std::uint64_t step)
{
    for (const auto &[at, position] : known_)
        if (at == step)
            return position;
    machine::Position position = program_->position(step);
    if (known_.size() == 4)
        known_.erase(known_.begin());
    known_.emplace_back(step, position);
    return position;
}

void Session::forward()
{
    if (program_ && step_ < program_->steps()) {
        ++step_;
        show();
    }
}

void Session::back()
{
    if (program_ && step_ > 0) {
        --step_;
        show();
    }
}

void Session::toEnd()
{
    if (program_ && step_ != program_->steps()) {
        step_ = program_->steps();
        show();
    }
}

void Session::show()
{
    const machine::Position now = positionAt(step_);
    const machine::Position before = step_ > 0 ? positionAt(step_ - 1) : machine::Position{};
    view_.present(describe(*page_, *program_, step_, now, before));
}

} // namespace tavelin::stepping

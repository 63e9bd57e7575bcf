// Positions of a step session, and what the panel shows at them; what it says about them comes
// from the teaching notes.
#include "stepping.h"

#include "highlevel.h"
#include "teaching/facts.h"
#include "teaching/numbertext.h"
#include "teaching/stepnotes.h"

namespace demos::stepping
{
namespace
{

using listings::Op;
using listings::Reg;
using machine::Flag;
using machine::State;

std::string flagText(machine::FlagValue flag)
{
    return flag ? (*flag ? "1" : "0") : "?";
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

// The store into x this pass makes next, once it is known which, or the latest one made.
Value elementValue(const machine::Program &program, const State &state)
{
    std::optional<machine::Store> store = state.store;
    const bool upcoming = storesNext(program, state);
    if (upcoming) {
        const auto ebx = state.get(Reg::EBX), cx = state.get(Reg::CX), edi = state.get(Reg::EDI);
        store.reset();
        if (ebx && cx && edi)
            store = machine::Store{(*edi + *ebx) / 2, static_cast<std::uint16_t>(*cx)};
    }
    if (!store)
        return {"Element", "Element", "\u2013", std::nullopt, false};
    std::string text =
        "x[" + std::to_string(store->element) + "] := " + std::to_string(store->value);
    if (store->element > static_cast<std::uint32_t>(highLevel::lastIndexOfX))
        text += " (hinter Array x)";
    if (upcoming)
        text += " (als Nächstes)";
    return {"Element", "Element", text, store->value, false};
}

std::vector<Value> valuesOf(const pages::Page &page, const machine::Program &program,
                            const State &state)
{
    std::vector<Value> values;
    for (const pages::RegisterRow &row : page.registers)
        values.push_back(registerValue(row, state));
    if (page.elementRow)
        values.push_back(elementValue(program, state));
    return values;
}

bool writes(Op op, Flag flag)
{
    switch (op) {
    case Op::Add:
    case Op::Sub:
    case Op::Cmp:
    case Op::Mul:
    case Op::Div:
        return true;
    case Op::Inc:
        return flag != Flag::CF; // inc leaves CF as it is
    default:
        return false;
    }
}

// The line of the instruction that set `flag` last before `step`, found by looking back: every
// listing sets its flags at least once a pass, so this takes a few instructions at most. None
// when no instruction has set it yet.
const listings::Line *flagWriter(const machine::Program &program, std::uint64_t step, Flag flag)
{
    const listings::Listing listing = program.listing();
    for (std::uint64_t before = step; before-- > 0;) {
        const listings::Line &line = listing[program.at(before).line];
        if (line.kind == listings::LineKind::Instruction && writes(line.instruction.op, flag))
            return &line;
    }
    return nullptr;
}

std::vector<Value> flagsOf(const pages::Page &page, const State &state)
{
    std::vector<Value> flags;
    for (const Flag f : page.flags) {
        const auto flag = state.flag(f);
        const std::string name = teaching::facts::flagAbbreviation(f);
        flags.push_back({name, name, flagText(flag),
                         flag ? std::optional<std::uint32_t>(*flag) : std::nullopt, false});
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
    const State state = program.at(step);
    Shown shown;
    shown.step = step;
    shown.steps = program.steps();
    shown.counter = "Schritt " + std::to_string(step) + " von " + std::to_string(shown.steps);
    shown.values = valuesOf(page, program, state);
    shown.flags = flagsOf(page, state);
    for (const Flag flag : page.flags)
        shown.flagNotes.push_back(
            teaching::flagNote(flag, state.flag(flag), flagWriter(program, step, flag)));
    if (step > 0) {
        const State before = program.at(step - 1);
        markChanges(shown.values, valuesOf(page, program, before));
        markChanges(shown.flags, flagsOf(page, before));
    }
    if (page.elementRow && storesNext(program, state))
        shown.values.back().changed = false; // the store has not run yet
    if (state.line < program.listing().size()) {
        shown.registerLine = static_cast<int>(state.line);
        shown.highLevelLine = program.listing()[state.line].highLevelLine;
    }
    if (page.stepNote)
        shown.note = teaching::keepEquationsTogether(page.stepNote(program, state));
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
    return flagsOf(page, State{});
}

void Session::begin(const pages::Page &page, const machine::Program &program)
{
    page_ = &page;
    program_ = program;
    step_ = 0;
    show();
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
    view_.present(describe(*page_, *program_, step_));
}

} // namespace demos::stepping

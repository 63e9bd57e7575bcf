// Positions of a step session, and what the panel says about them.
#include "stepping.h"

#include "highlevel.h"

namespace demos::stepping
{
namespace
{

using listings::Op;
using listings::Reg;
using listings::Var;
using machine::Flag;
using machine::State;

// `width` is in bits and has to be a multiple of 4. Leading zeros are kept and higher bits
// dropped: 10 at width 16 gives "$000A".
std::string hexadecimal(std::uint32_t value, int width)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text = "$";
    for (int shift = width - 4; shift >= 0; shift -= 4)
        text += digits[value >> shift & 0xF];
    return text;
}

// A signed number as the explanations write it, with a real minus sign.
std::string signedText(std::int64_t value)
{
    return value < 0 ? "\u2212" + std::to_string(-value) : std::to_string(value);
}

// A flag without a known value shows as a question mark, so it is not mistaken for 0.
std::string flagText(machine::FlagValue flag)
{
    return flag ? (*flag ? "1" : "0") : "?";
}

// The text holds the decimal and the hexadecimal form, or a question mark while the register has
// no known value. The last member, `changed`, starts as false; `markChanges` sets it later.
Value registerValue(const pages::RegisterRow &row, const State &state)
{
    const auto value = state.get(row.reg);
    std::string text = "?";
    if (value)
        text = std::to_string(*value) + " " + hexadecimal(*value, row.width);
    return {std::string(row.key), std::string(row.caption), text, value, false};
}

// True when the line about to run writes an element of x. The bounds check comes first because the
// line lies past the listing once the program has ended.
bool storesNext(const machine::Program &program, const State &state)
{
    return state.line < program.listing().size() &&
           program.listing()[state.line].instruction.target.kind ==
               listings::Operand::Kind::ElementOfX;
}

// The element this pass's store into x writes, once it is known which.
std::optional<machine::Store> elementOfPass(const machine::Program &program, const State &state)
{
    // Before the store runs, its element and value are worked out from the registers, so the row
    // already shows what the coming instruction will write. At other lines the store recorded in
    // the state is shown.
    if (storesNext(program, state)) {
        const auto ebx = state.get(Reg::EBX), cx = state.get(Reg::CX);
        const auto edi = state.get(Reg::EDI);
        // EDI + EBX counts bytes and an element has two, hence the halving: EDI = 0 and EBX = 6
        // mean element 3. The value is the low 16 bits of CX. If one of the three registers is
        // unknown, no store is given and the row shows a dash.
        if (ebx && cx && edi)
            return machine::Store{(*edi + *ebx) / 2, static_cast<std::uint16_t>(*cx)};
        return std::nullopt;
    }
    return state.store;
}

Value elementValue(const machine::Program &program, const State &state)
{
    const auto store = elementOfPass(program, state);
    if (!store)
        return {"Element", "Element", "\u2013", std::nullopt, false};
    std::string text =
        "x[" + std::to_string(store->element) + "] := " + std::to_string(store->value);
    // The index is not clamped: an element past the end of x is still shown, with a remark that it
    // lies behind x.
    if (store->element > static_cast<std::uint32_t>(highLevel::lastIndexOfX))
        text += " (hinter x)";
    return {"Element", "Element", text, store->value, false};
}

// The row order is fixed by the page: its registers, then the element row if it has one.
// `markChanges` pairs rows by position and `rowsOf` builds the same layout, so a change here has
// to be made there too.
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

// The names are indexed by the enumerator's value and must stay in the order of `Flag`.
std::string flagName(Flag flag)
{
    static constexpr const char *names[] = {"CF", "ZF", "SF", "OF"};
    return names[static_cast<std::size_t>(flag)];
}

std::vector<Value> flagsOf(const pages::Page &page, const State &state)
{
    std::vector<Value> flags;
    for (const Flag f : page.flags) {
        const auto flag = state.flag(f);
        flags.push_back({flagName(f), flagName(f), flagText(flag),
                         flag ? std::optional<std::uint32_t>(*flag) : std::nullopt, false});
    }
    return flags;
}

// Compares the shown texts position by position, so both lists must come from the same page. Going
// from a question mark to a number counts as a change; writing the same value again does not.
void markChanges(std::vector<Value> &now, const std::vector<Value> &before)
{
    for (std::size_t i = 0; i < now.size() && i < before.size(); ++i)
        now[i].changed = now[i].text != before[i].text;
}

// "ZF = 0" with spaces that do not break, so that no equation is split across lines.
std::string equals(const std::string &name, const std::string &value)
{
    return name + "\u00A0=\u00A0" + value;
}

// At jg: whether it jumps, and why, from the flags cmp has set.
std::string jumpNote(const State &state)
{
    const auto zf = state.flag(Flag::ZF), sf = state.flag(Flag::SF), of = state.flag(Flag::OF);
    const auto ax = state.get(Reg::AX), b = state.variable(Var::B);
    // The sentence needs all three flags and both operands. If one is unknown, the note stays
    // empty rather than naming a reason that is not certain.
    if (!zf || !sf || !of || !ax || !b)
        return {};
    std::string note = "Der Befehl jg springt, wenn " + equals("ZF", "0") + " und " +
                       equals("SF", "OF") + " ist. Hier ist " + equals("ZF", flagText(zf)) + ", " +
                       equals("SF", flagText(sf)) + " und " + equals("OF", flagText(of)) + ": ";
    // Equality has to be handled first: after comparing equal values SF and OF are both 0, and the
    // last return would then claim that jg jumps.
    if (*zf)
        return note + "AX und B sind gleich, also springt jg nicht.";
    // The operands are read as signed words because jg decides that way. With AX = 40000 and B = 1
    // the text says −25536 is not greater than 1, which fits SF = 1 and OF = 0 after cmp.
    const std::int64_t a = static_cast<std::int16_t>(*ax);
    const std::int64_t bs = static_cast<std::int16_t>(*b);
    const std::string readAsSigned =
        " Als Zahlen mit Vorzeichen gelesen ist " + equals("AX", signedText(a)) + " und " +
        equals("B", signedText(bs)) + ", und " + signedText(a) + " ist ";
    if (*sf != *of)
        return note + "SF und OF sind verschieden, also springt jg nicht." + readAsSigned +
               "nicht größer als " + signedText(bs) + ".";
    return note + "beides gilt, also springt jg nach @1." + readAsSigned + "größer als " +
           signedText(bs) + ".";
}

std::string divideNote()
{
    return "Hier ist " + equals("CX", "0") +
           ", und durch 0 kann der Prozessor nicht teilen: Bei "
           "div cx bricht er mit einem Divisionsfehler ab. Es gibt keinen weiteren Schritt.";
}

// Joins two parts: a note on what happens at this step, and the page's standing note. For the
// first part the cases exclude one another, with a fault in a learner's version ahead of the
// division error and the jump.
std::string noteAt(const pages::Page &page, const machine::Program &program, const State &state)
{
    std::string note;
    const auto listing = program.listing();
    // A learner's own version of the listing: the page's notes are about the page's own.
    const bool pagesListing = program.page() == page.number;
    if (!pagesListing && state.fault != machine::Fault::None)
        note = program.endingText();
    else if (state.divideError)
        note = divideNote();
    else if (state.line < listing.size() && listing[state.line].instruction.op == Op::Jg)
        note = jumpNote(state);
    // A page may have no `stepNote`, so it is tested before the call. It is also skipped for a
    // learner's listing: the page's notes describe the page's own instructions and read variables
    // such as A without checking that they have a value.
    const std::string always =
        page.stepNote && pagesListing ? page.stepNote(program, state) : std::string();
    if (!note.empty() && !always.empty())
        note += "\n\n";
    return note + always;
}

} // namespace

// Reads A without a test, so the state must have a value for it. The warnings about leaving x
// depend on A and on the program's number of passes, not on the step, so the text stays the same
// while stepping as long as A does.
std::string doubleLoopNote(const machine::Program &program, const State &state)
{
    const auto A = static_cast<Integer>(*state.variable(Var::A));
    std::string note =
        "Gezeigt wird nur diese eine Schleife, und im Einzelschritt wird x nicht "
        "beschrieben. Gemessen wird eine andere Fassung: Sie wiederholt eine "
        "solche Schleife A\u00A0\u2212\u00A01 Mal und schreibt mit jedem Speicherbefehl 32 "
        "statt 16 Bit.";
    if (A <= 1)
        note += " Bei A\u00A0\u2264\u00A01 schreibt sie gar nichts.";
    // Zero and negative values get their own text, because ECX then meets A only after wrapping
    // around. For positive A the warning depends on the last element written, whose index is
    // passes - 1: 50001 passes end at element 50000 and give no warning, 50002 do.
    if (A <= 0) {
        note += " Mit " + equals("A", signedText(A)) + " wird ECX erst nach " +
                std::to_string(program.passes()) +
                " Durchläufen gleich A (dasselbe Bitmuster). Lange vorher schriebe die gezeigte "
                "Schleife über das Ende von x hinaus (x hat die Elemente 0 bis 50000).";
    } else if (program.passes() - 1 > static_cast<std::uint64_t>(highLevel::lastIndexOfX)) {
        note += " Mit " + equals("A", std::to_string(A)) +
                " schriebe die gezeigte Schleife über das Ende von x hinaus (x hat die Elemente "
                "0 bis 50000).";
    }
    return note;
}

// Empty for exponents from 1 up, where the number of passes is simply the exponent. For -1 it
// names the start value 4294967295, the same bits read without a sign. The state must have a value
// for `expon`.
std::string powerNote(const machine::Program &program, const State &state)
{
    const auto expon = static_cast<Integer>(*state.variable(Var::expon));
    if (expon >= 1)
        return {};
    return "ECX beginnt mit " + std::to_string(static_cast<std::uint32_t>(expon)) +
           ". Der Befehl loop zählt ECX erst herunter und prüft dann auf 0, darum läuft die "
           "Schleife " +
           std::to_string(program.passes()) + "-mal.";
}

// Works out the whole view of one step from the program alone. Nothing is carried over from the
// step shown before, so forward, back and a jump to the end give the same view for the same step.
Shown describe(const pages::Page &page, const machine::Program &program, std::uint64_t step)
{
    // A step past the end is shown as the last one, and `shown.step` reports the clamped number.
    step = std::min(step, program.steps());
    const State state = program.at(step);
    Shown shown;
    shown.step = step;
    shown.steps = program.steps();
    shown.counter = "Schritt " + std::to_string(step) + " von " + std::to_string(shown.steps);
    shown.values = valuesOf(page, program, state);
    shown.flags = flagsOf(page, state);
    // Changes are measured against the preceding step of the program, not against the view shown
    // last, so stepping back marks what this step changed. Step 0 has no predecessor, and `step -
    // 1` would wrap around there.
    if (step > 0) {
        const State before = program.at(step - 1);
        markChanges(shown.values, valuesOf(page, program, before));
        markChanges(shown.flags, flagsOf(page, before));
    }
    // After the last instruction no line is next, so both line members keep their initial values.
    if (state.line < program.listing().size()) {
        shown.registerLine = static_cast<int>(state.line);
        shown.highLevelLine = program.listing()[state.line].highLevelLine;
    }
    shown.note = noteAt(page, program, state);
    shown.canGoBack = step > 0;
    shown.canGoForward = step < shown.steps;
    return shown;
}

// The rows before a program is there: same keys, captions and order as `valuesOf`, with
// placeholders for the values.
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

// The session keeps the page's address but assigns the program into its own member, so the page
// must outlive the session. Starting again resets the step to 0 and shows it at once.
void Session::begin(const pages::Page &page, const machine::Program &program)
{
    page_ = &page;
    program_ = program;
    step_ = 0;
    show();
}

// At the last step, or before `begin`, nothing happens and the view is not presented again; `back`
// and `toEnd` follow the same pattern.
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

// Dereferences the page and the program without a test. `begin` sets both before calling it, and
// the three moves check `program_` first.
void Session::show()
{
    view_.present(describe(*page_, *program_, step_));
}

} // namespace demos::stepping

// Positions of a step session, and what the panel says about them.
#include "stepping.h"

#include <array>

namespace demos::stepping
{
namespace
{

using listings::Op;
using listings::Reg;
using listings::Var;
using machine::Flag;
using machine::State;

constexpr std::uint32_t lastElementOfX = 50000;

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

std::string flagText(machine::FlagValue flag)
{
    return flag ? (*flag ? "1" : "0") : "?";
}

struct Row {
    const char *key;
    const char *caption;
    Reg reg;
    int width;
};

constexpr std::array<Row, 3> arithmeticRows = {
    {{"AX", "AX", Reg::AX, 16}, {"CX", "CX", Reg::CX, 16}, {"DX", "DX", Reg::DX, 16}}};
constexpr std::array<Row, 1> comparisonRows = {{{"AX", "AX", Reg::AX, 16}}};
constexpr std::array<Row, 3> doubleLoopRows = {{{"EDI", "EDI = x +", Reg::EDI, 32},
                                                {"EBX", "EBX", Reg::EBX, 32},
                                                {"ECX", "ECX", Reg::ECX, 32}}};
constexpr std::array<Row, 3> powerRows = {
    {{"EAX", "EAX", Reg::EAX, 32}, {"ECX", "ECX", Reg::ECX, 32}, {"EDX", "EDX", Reg::EDX, 32}}};

std::span<const Row> registerRows(int page)
{
    switch (page) {
    case 1:
        return arithmeticRows;
    case 2:
        return comparisonRows;
    case 3:
        return doubleLoopRows;
    default:
        return powerRows;
    }
}

Value registerValue(const Row &row, const State &state)
{
    const auto value = state.get(row.reg);
    std::string text = "?";
    if (value)
        text = std::to_string(*value) + " " + hexadecimal(*value, row.width);
    return {row.key, row.caption, text, value, false};
}

bool storesNext(const machine::Program &program, const State &state)
{
    return state.line < program.listing().size() &&
           program.listing()[state.line].instruction.target.kind ==
               listings::Operand::Kind::ElementOfX;
}

// Page 3: the element this pass's store writes, once it is known which.
std::optional<machine::Store> elementOfPass(const machine::Program &program, const State &state)
{
    if (storesNext(program, state)) {
        const auto ebx = state.get(Reg::EBX), cx = state.get(Reg::CX);
        const auto edi = state.get(Reg::EDI);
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
    if (store->element > lastElementOfX)
        text += " (hinter x)";
    return {"Element", "Element", text, store->value, false};
}

std::vector<Value> valuesOf(const machine::Program &program, const State &state)
{
    std::vector<Value> values;
    for (const Row &row : registerRows(program.page()))
        values.push_back(registerValue(row, state));
    if (program.page() == 3)
        values.push_back(elementValue(program, state));
    return values;
}

std::vector<Value> flagsOf(const State &state)
{
    static constexpr const char *names[] = {"CF", "ZF", "SF", "OF"};
    std::vector<Value> flags;
    for (std::size_t f = 0; f < machine::flagCount; ++f) {
        const auto flag = state.flags[f];
        flags.push_back({names[f], names[f], flagText(flag),
                         flag ? std::optional<std::uint32_t>(*flag) : std::nullopt, false});
    }
    return flags;
}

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
    if (!zf || !sf || !of || !ax || !b)
        return {};
    std::string note = "Der Befehl jg springt, wenn " + equals("ZF", "0") + " und " +
                       equals("SF", "OF") + " ist. Hier ist " + equals("ZF", flagText(zf)) + ", " +
                       equals("SF", flagText(sf)) + " und " + equals("OF", flagText(of)) + ": ";
    if (*zf)
        return note + "AX und B sind gleich, also springt jg nicht.";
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

std::string doubleLoopNote(const machine::Program &program, const State &start)
{
    const auto A = static_cast<Integer>(*start.variable(Var::A));
    std::string note =
        "Gezeigt wird nur diese eine Schleife, und im Einzelschritt wird x nicht "
        "beschrieben. Gemessen wird eine andere Fassung: Sie wiederholt eine "
        "solche Schleife A\u00A0\u2212\u00A01 Mal und schreibt mit jedem Speicherbefehl 32 "
        "statt 16 Bit.";
    if (A <= 1)
        note += " Bei A\u00A0\u2264\u00A01 schreibt sie gar nichts.";
    if (A <= 0) {
        note += " Mit " + equals("A", signedText(A)) + " wird ECX erst nach " +
                std::to_string(program.passes()) +
                " Durchläufen gleich A (dasselbe Bitmuster). Lange vorher schriebe die gezeigte "
                "Schleife über das Ende von x hinaus (x hat die Elemente 0 bis 50000).";
    } else if (program.passes() - 1 > lastElementOfX) {
        note += " Mit " + equals("A", std::to_string(A)) +
                " schriebe die gezeigte Schleife über das Ende von x hinaus (x hat die Elemente "
                "0 bis 50000).";
    }
    return note;
}

std::string powerNote(const machine::Program &program, const State &start)
{
    const auto expon = static_cast<Integer>(*start.variable(Var::expon));
    if (expon >= 1)
        return {};
    return "ECX beginnt mit " + std::to_string(static_cast<std::uint32_t>(expon)) +
           ". Der Befehl loop zählt ECX erst herunter und prüft dann auf 0, darum läuft die "
           "Schleife " +
           std::to_string(program.passes()) + "-mal.";
}

std::string noteAt(const machine::Program &program, const State &state)
{
    std::string note;
    const auto listing = program.listing();
    if (state.divideError)
        note = divideNote();
    else if (state.line < listing.size() && listing[state.line].instruction.op == Op::Jg)
        note = jumpNote(state);
    std::string page;
    if (program.page() == 3)
        page = doubleLoopNote(program, state);
    else if (program.page() == 4)
        page = powerNote(program, state);
    if (!note.empty() && !page.empty())
        note += "\n\n";
    return note + page;
}

} // namespace

Shown describe(const machine::Program &program, std::uint64_t step)
{
    step = std::min(step, program.steps());
    const State state = program.at(step);
    Shown shown;
    shown.step = step;
    shown.steps = program.steps();
    shown.counter = "Schritt " + std::to_string(step) + " von " + std::to_string(shown.steps);
    shown.values = valuesOf(program, state);
    shown.flags = flagsOf(state);
    if (step > 0) {
        const State before = program.at(step - 1);
        markChanges(shown.values, valuesOf(program, before));
        markChanges(shown.flags, flagsOf(before));
    }
    if (state.line < program.listing().size()) {
        shown.registerLine = static_cast<int>(state.line);
        shown.highLevelLine = program.listing()[state.line].highLevelLine;
    }
    shown.note = noteAt(program, state);
    shown.canGoBack = step > 0;
    shown.canGoForward = step < shown.steps;
    return shown;
}

std::vector<Value> rowsOf(int page)
{
    std::vector<Value> rows;
    for (const Row &row : registerRows(page))
        rows.push_back({row.key, row.caption, "?", std::nullopt, false});
    if (page == 3)
        rows.push_back({"Element", "Element", "\u2013", std::nullopt, false});
    return rows;
}

machine::Program programOf(int page, std::span<const Integer> values)
{
    const auto value = [values](std::size_t i) { return i < values.size() ? values[i] : 0; };
    const auto word = [&value](std::size_t i) { return static_cast<Word>(value(i)); };
    switch (page) {
    case 1:
        return machine::Program::arithmetic(word(0), word(1));
    case 2:
        return machine::Program::comparison(word(0), word(1));
    case 3:
        return machine::Program::doubleLoop(value(0));
    default:
        return machine::Program::power(value(0), value(1));
    }
}

void Session::begin(const machine::Program &program)
{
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
    view_.present(describe(*program_, step_));
}

} // namespace demos::stepping

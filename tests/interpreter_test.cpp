// Listings as a learner may write them, run on the machine: the faults that stop a run at their
// line, the step limit and a cancel, loops worked out at once against the same loops
// interpreted pass by pass, the running loop against one step at a time, and the pages'
// listings with the known repairs.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <thread>

#include "machine/assembler.h"
#include "machine/machine.h"
#include "pages/highlevel.h"
#include "pages/listings.h"

namespace tavelin::machine
{
namespace
{

using listings::Reg;
using listings::Var;

// A text assembled for page `page`'s variables, kept alive with its program.
struct Ran {
    assembler::Assembled code;
    Program program;
};

Ran run(int page, const std::string &text, std::vector<std::pair<Var, std::uint32_t>> inputs,
        RunOptions options = {})
{
    const listings::Page &p = listings::page(page);
    auto result = assembler::assemble(text, p.declarations);
    if (!result.assembled) {
        ADD_FAILURE() << "line " << result.errors.front().line << ": "
                      << result.errors.front().message;
        result = assembler::assemble("", p.declarations);
    }
    Program program = Program::run(
        {result.assembled->listing(), std::move(inputs), p.declarations.hasX}, options);
    return {*result.assembled, program};
}

std::string lineAt(const Program &program, const State &state)
{
    if (state.line >= program.listing().size())
        return "(end)";
    const std::string_view text = program.listing()[state.line].text;
    return std::string(text.substr(text.find_first_not_of(" \t")));
}

struct FaultCase {
    const char *name;
    int page;
    const char *text;
    std::uint32_t input;
    Fault fault;
    const char *line;   // the instruction refused
    const char *reason; // endingText()
};

class Faults : public ::testing::TestWithParam<FaultCase>
{
};

TEST_P(Faults, StopTheRunAtTheirLineWithTheStateKept)
{
    const FaultCase &c = GetParam();
    const Var input = c.page == 4 ? listings::var::expon : listings::var::A;
    const Ran r = run(c.page, c.text, {{input, c.input}});
    EXPECT_EQ(r.program.ending(), Ending::Fault);
    const State end = r.program.end();
    EXPECT_EQ(end.fault, c.fault);
    EXPECT_EQ(end.divideError, c.fault == Fault::Divide);
    EXPECT_EQ(lineAt(r.program, end), c.line);
    EXPECT_EQ(r.program.endingText(), c.reason);
    // the state before the refused instruction, and nothing after it
    State again = end;
    step(r.program.listing(), again);
    EXPECT_EQ(again, end);
    if (r.program.steps() > 0) {
        EXPECT_EQ(r.program.at(r.program.steps() - 1).fault, Fault::None);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Faults,
    ::testing::Values(
        FaultCase{"DivisorZero", 1, "mov ax, A\nmov dx, 0\nmov cx, 0\ndiv cx\nmov x4, ax", 7,
                  Fault::Divide, "div cx",
                  "Divisionsfehler: Der Divisor ist 0, und durch 0 kann der Prozessor nicht "
                  "teilen."},
        FaultCase{"QuotientTooWide", 1, "mov dx, 1\nmov ax, A\nmov cx, 1\ndiv cx", 0, Fault::Divide,
                  "div cx",
                  "Divisionsfehler: Der Quotient passt nicht in 16 Bit, darum bricht der "
                  "Prozessor ab."},
        FaultCase{"SignedQuotientTooWide", 4, "mov eax, $80000000\ncdq\nmov ebx, -1\nidiv ebx", 0,
                  Fault::Divide, "idiv ebx",
                  "Divisionsfehler: Der Quotient passt nicht in 32 Bit, darum bricht der "
                  "Prozessor ab."},
        FaultCase{"StorePastX", 3,
                  "mov edi, offset x\nmov ebx, 0\nmov ecx, 0\n@1:\nmov [ebx + edi], cx\nadd "
                  "ebx, 2\ninc ecx\ncmp ecx, A\njne @1",
                  50002, Fault::OutsideX, "mov [ebx + edi], cx",
                  "Die Adresse x + 100002 liegt außerhalb von Array x: Array x hat die Bytes 0 bis "
                  "100001 "
                  "(50001 Words)."},
        FaultCase{"LoadBeforeX", 3, "mov esi, offset x\nmov ax, [esi - 2]", 0, Fault::OutsideX,
                  "mov ax, [esi - 2]",
                  "Die Adresse x − 2 liegt außerhalb von Array x: Array x hat die Bytes 0 bis "
                  "100001 (50001 Words)."},
        FaultCase{"StoreFarBelowX", 3, "mov esi, offset x\nmov [esi - 2147483648], al", 0,
                  Fault::OutsideX, "mov [esi - 2147483648], al",
                  "Die Adresse x − 2147483648 liegt außerhalb von Array x: Array x hat die Bytes "
                  "0 bis 100001 (50001 Words)."},
        FaultCase{"AddressWithoutX", 3, "mov ebx, 4\nmov ax, [ebx]", 0, Fault::OutsideX,
                  "mov ax, [ebx]",
                  "Die Adresse zeigt nicht in Array x: Genau ein Register darin (oder x[…]) muss "
                  "eine Adresse in Array x halten, etwa aus „mov edi, offset x“."},
        FaultCase{"MemoryOnAPageWithoutX", 1, "mov ebx, 0\nmov [ebx], ax", 0, Fault::NoX,
                  "mov [ebx], ax",
                  "Auf dieser Seite gibt es kein Array x, also keinen Speicher, auf den [...] "
                  "zeigen könnte."},
        FaultCase{"JumpOnUnsetFlags", 2, "mov ax, A\njg @1\n@1:", 0, Fault::Unknown, "jg @1",
                  "Der Sprung hängt von einem Flag ab, dessen Wert unbekannt ist: Entweder hat es "
                  "noch kein Befehl gesetzt, oder der Befehl, der es zuletzt verändert hat, lässt "
                  "es unbestimmt (wie mul bei ZF und SF)."},
        // mul did write ZF and SF, but left them undefined: the reason must allow for that.
        FaultCase{"JumpOnFlagsMulLeftUndefined", 1, "mov ax, A\nmov cx, 3\nmul cx\njg @1\n@1:", 5,
                  Fault::Unknown, "jg @1",
                  "Der Sprung hängt von einem Flag ab, dessen Wert unbekannt ist: Entweder hat es "
                  "noch kein Befehl gesetzt, oder der Befehl, der es zuletzt verändert hat, lässt "
                  "es unbestimmt (wie mul bei ZF und SF)."},
        FaultCase{"LoopWithUnsetEcx", 4, "@1:\nloop @1", 0, Fault::Unknown, "loop @1",
                  "ECX ist noch unbekannt: Es wurde vorher nicht gesetzt."},
        FaultCase{"LoopWithOnlyCxSet", 4, "mov cx, 3\n@1:\nloop @1", 0, Fault::Unknown, "loop @1",
                  "ECX ist nur zum Teil bekannt: Der Befehl loop prüft alle 32 Bit von ECX, doch "
                  "einige davon hat noch kein Befehl gesetzt, etwa die oberen 16 nach „mov cx, "
                  "…“."},
        FaultCase{"JecxzWithOnlyClSet", 4, "mov cl, 3\njecxz @1\n@1:", 0, Fault::Unknown,
                  "jecxz @1",
                  "ECX ist nur zum Teil bekannt: Der Befehl jecxz prüft alle 32 Bit von ECX, doch "
                  "einige davon hat noch kein Befehl gesetzt, etwa die oberen 16 nach „mov cx, "
                  "…“."}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StepLimit, EndsAnEndlessRunWithItsCount)
{
    RunOptions options;
    options.stepLimit = 1000;
    const Ran interpreted = run(3, "mov ebx, 0\n@1:\ninc ebx\njmp @1", {}, options);
    EXPECT_EQ(interpreted.program.ending(), Ending::StepLimit);
    EXPECT_EQ(interpreted.program.steps(), 1000u);
    EXPECT_EQ(interpreted.program.endingText(), "Endlosschleife? Nach 1000 Schritten abgebrochen.");
    EXPECT_EQ(interpreted.program.end().get(Reg::EBX), 500u);
    // never ends, worked out at once: EBX + 2 meets no odd number
    options.stepLimit = 1'000'000'000;
    const Ran closed = run(3, "mov ebx, 0\n@1:\nadd ebx, 2\ncmp ebx, 5\njne @1", {}, options);
    EXPECT_EQ(closed.program.ending(), Ending::StepLimit);
    EXPECT_GE(closed.program.steps(), 999'999'990u);
    EXPECT_LE(closed.program.steps(), 1'000'000'001u);
    const State end = closed.program.end();
    EXPECT_EQ(end.get(Reg::EBX),
              static_cast<std::uint32_t>(2 * ((closed.program.steps() - 1) / 3)));
}

TEST(Cancel, EndsTheRunAndReportsProgressMeanwhile)
{
    std::stop_source stop;
    std::vector<std::uint64_t> reported;
    RunOptions options;
    options.stop = stop.get_token();
    options.progress = [&](std::uint64_t steps) {
        reported.push_back(steps);
        if (reported.size() == 3)
            stop.request_stop();
    };
    options.closedForms = false;
    const Ran r = run(4, listings::text(listings::page(4).registerLevel),
                      {{listings::var::basis, 3}, {listings::var::expon, 0}}, options);
    EXPECT_EQ(r.program.ending(), Ending::Cancelled);
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_LT(reported[0], reported[1]);
    EXPECT_EQ(r.program.steps(), reported.back());
    EXPECT_EQ(r.program.end().line, r.program.at(r.program.steps() - 2).line);
    stop = {};
    std::stop_source already;
    already.request_stop();
    options.stop = already.get_token();
    EXPECT_EQ(run(4, "mov eax, 1", {}, options).program.steps(), 0u);
}

// The same loop worked out at once and interpreted pass by pass: the same steps, the same
// state at each position looked at, the same x.
void expectSameRun(int page, const std::string &text,
                   std::vector<std::pair<Var, std::uint32_t>> inputs)
{
    RunOptions interpret;
    interpret.closedForms = false;
    const Ran closed = run(page, text, inputs);
    const Ran plain = run(page, text, inputs, interpret);
    const Program &a = closed.program, &b = plain.program;
    const std::string what = text.substr(0, 40) + "...";
    ASSERT_EQ(a.steps(), b.steps()) << what;
    ASSERT_EQ(a.ending(), b.ending()) << what;
    EXPECT_GT(a.passes(), 0u) << what << ": worked out at once";
    std::mt19937_64 random(a.steps());
    std::vector<std::uint64_t> positions = {0, 1, a.steps() - 1, a.steps()};
    for (int n = 0; n < 40; ++n)
        positions.push_back(random() % (a.steps() + 1));
    for (const std::uint64_t k : positions)
        ASSERT_EQ(a.at(k), b.at(k)) << what << " at step " << k;
    EXPECT_EQ(a.elementsAt(a.steps()), b.elementsAt(b.steps())) << what;
    EXPECT_EQ(a.elementsAt(a.steps() / 2), b.elementsAt(b.steps() / 2)) << what;
}

TEST(ClosedForms, AgreeWithInterpretingPassByPass)
{
    const std::string page3 = listings::text(listings::page(3).registerLevel);
    for (const std::uint32_t A : {1u, 2u, 3u, 1000u, 50000u, 50001u, 50002u, 0u})
        expectSameRun(3, page3, {{listings::var::A, A}});
    const std::string page4 = listings::text(listings::page(4).registerLevel);
    for (const std::uint32_t expon : {1u, 2u, 7u, 100000u})
        expectSameRun(4, page4, {{listings::var::basis, 3}, {listings::var::expon, expon}});
    // a loop counting down with dec and jnz, a product by a register, a store through a
    // pointer moving backwards, a variable as counter, a 16-bit counter
    expectSameRun(3,
                  "mov ecx, 20000\nmov esi, offset x\nadd esi, 60000\nmov ebx, 7\nmov eax, 1\n"
                  "@1:\nimul ebx\nmov word ptr [esi], cx\nsub esi, 2\nmov edx, ecx\nshl edx, 3\n"
                  "dec ecx\njnz @1\nmov A, eax",
                  {});
    expectSameRun(3, "mov A, 0\nmov eax, 5\n@1:\ninc A\nadd eax, 3\ncmp A, 12345\njne @1", {});
    expectSameRun(1, "mov cx, 0\n@1:\nadd cx, 3\ncmp cx, 1\njne @1\nmov x1, cx", {});
}

// The loops a learner writes, in shapes other than the pages': the same run worked out at once
// as interpreted, and each of them worked out (passes() counts the first one worked out).
struct LoopShape {
    const char *name;
    const char *text;
    std::uint64_t passes; // of the first loop worked out at once; 0: none is
    bool workedOut;       // false: its outer body is no fixed step and stays interpreted
};

class LearnerLoops : public ::testing::TestWithParam<LoopShape>
{
};

TEST_P(LearnerLoops, AgreeWithInterpretingAndAreWorkedOutWhereTheyCanBe)
{
    const LoopShape &shape = GetParam();
    const Ran closed = run(3, shape.text, {{listings::var::A, 300}});
    EXPECT_EQ(closed.program.passes(), shape.passes);
    EXPECT_EQ(closed.program.ending(), Ending::End);
    if (shape.workedOut) {
        expectSameRun(3, shape.text, {{listings::var::A, 300}});
        return;
    }
    RunOptions interpret;
    interpret.closedForms = false;
    const Ran plain = run(3, shape.text, {{listings::var::A, 300}}, interpret);
    ASSERT_EQ(closed.program.steps(), plain.program.steps());
    EXPECT_EQ(closed.program.end(), plain.program.end());
    EXPECT_EQ(closed.program.elementsAt(closed.program.steps()),
              plain.program.elementsAt(plain.program.steps()));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, LearnerLoops,
    ::testing::Values(
        // the high-level column's own shape: for k := 1 to A, for i := 1 to A, x[i] := i
        LoopShape{"DoubleLoopJle",
                  "mov edi, offset x\nmov ebx, 1\n@k:\nmov ecx, 1\n@i:\n"
                  "mov [edi + ecx*2], cx\ninc ecx\ncmp ecx, A\njle @i\ninc ebx\ncmp ebx, A\n"
                  "jle @k",
                  300, true},
        // other registers, counters compared the other way round, and a stray store first
        LoopShape{"DoubleLoopOtherRegistersAndAStrayStore",
                  "mov esi, offset x\nmov word ptr [esi + 2000], 7\nmov edx, A\n@o:\n"
                  "mov eax, 1\nmov ebx, esi\n@n:\nadd ebx, 2\nmov [ebx], ax\ninc eax\n"
                  "cmp A, eax\njge @n\ndec edx\njnz @o\nmov word ptr [esi + 4000], dx",
                  300, true},
        LoopShape{"CountUpJb",
                  "mov edi, offset x\nmov ebx, 0\n@1:\nmov [edi + ebx], bx\nadd ebx, 6\n"
                  "cmp ebx, 30000\njb @1\nmov A, ebx",
                  5000, true},
        LoopShape{"CountDownDecJg",
                  "mov edi, offset x\nmov esi, 700\n@1:\nmov [edi + 100], si\nadd edi, 4\n"
                  "dec esi\njg @1",
                  700, true},
        // the counter crosses 0: the flags at each pass change sign
        LoopShape{"CountUpThroughZeroJl",
                  "mov ecx, -1000\nmov eax, 3\n@1:\nadd eax, 5\ninc ecx\ncmp ecx, 1000\n"
                  "jl @1\nmov A, eax",
                  2000, true},
        LoopShape{"LoopInsideCountUp",
                  "mov edi, offset x\nmov edx, 0\n@o:\nmov ecx, 40\nmov ebx, edi\n@n:\n"
                  "mov [ebx], cl\ninc ebx\nloop @n\nadd edx, 1\ncmp edx, A\njb @o",
                  300, true},
        // tested at the top as Pascal's for is: cmp, a jump out, the body, jmp back
        LoopShape{"TopTestedDoubleLoop",
                  "mov edi, offset x\nmov ebx, 1\n@k:\ncmp ebx, A\njg @fertig\nmov ecx, 1\n"
                  "@i:\ncmp ecx, A\njg @weiter\nmov [edi + ecx*2], cx\ninc ecx\njmp @i\n"
                  "@weiter:\ninc ebx\njmp @k\n@fertig:",
                  301, true},
        LoopShape{"TopTestedCountDownJe",
                  "mov ecx, 500\nmov edi, offset x\n@1:\ncmp ecx, 0\nje @2\nmov [edi], cx\n"
                  "add edi, 2\ndec ecx\njmp @1\n@2:\nmov A, ecx",
                  501, true},
        // a body that doubles EAX is no fixed step: interpreted
        LoopShape{"DoublingStaysInterpreted",
                  "mov eax, 1\nmov ecx, 0\n@1:\nadd eax, eax\ninc ecx\ncmp ecx, 20\njl @1\n"
                  "mov A, eax",
                  0, false},
        // the inner loop's start moves with the outer counter: interpreted pass by pass
        LoopShape{"InnerStartMovingStaysInterpreted",
                  "mov edi, offset x\nmov ebx, 1\n@k:\nmov ecx, ebx\n@i:\n"
                  "mov [edi + ecx*2], cx\ninc ecx\ncmp ecx, A\njle @i\ninc ebx\n"
                  "cmp ebx, 40\njle @k",
                  300, false}),
    [](const auto &info) { return std::string(info.param.name); });

// Stores of a loop worked out at once, made into x in one go: of each width, side by side,
// overlapping or with gaps, forwards and backwards, of unknown bits, or always the same place;
// the loads after the loop read what the passes left, known or not.
TEST(ClosedForms, StoreAsThePassesDo)
{
    const std::string loads = "\nmov esi, offset x\nmov eax, [esi + 6]\nmov bx, [esi + 5999]\n"
                              "mov dl, [esi + 40001]";
    const std::vector<std::string> loops = {
        // bytes, side by side
        "mov edi, offset x\nmov ecx, 7000\n@1:\nmov [edi], cl\ninc edi\ndec ecx\njnz @1",
        // double words, side by side, the value moving by 3
        "mov edi, offset x\nmov eax, 70000\nmov ecx, 12000\n@1:\nmov [edi], eax\nadd edi, 4\n"
        "add eax, 3\ndec ecx\njnz @1",
        // words overlapping by a byte: each pass's upper byte is the next one's lower byte
        "mov edi, offset x\nmov ecx, 45000\n@1:\nmov [edi], cx\ninc edi\ndec ecx\njnz @1",
        // double words backwards with gaps of two bytes
        "mov edi, offset x\nadd edi, 48000\nmov ecx, 8000\n@1:\nmov [edi], ecx\nsub edi, 6\n"
        "dec ecx\njnz @1",
        // words backwards, side by side, of bits never set
        "mov edi, offset x\nadd edi, 50000\nmov ecx, 20000\n@1:\nmov [edi], dx\nsub edi, 2\n"
        "dec ecx\njnz @1",
        // always the same word, after a sweep that wrote it before
        "mov edi, offset x\nmov ecx, 3000\n@1:\nmov [edi + 2], cx\nadd edi, 2\ndec ecx\n"
        "jnz @1\nmov edi, offset x\nmov ecx, 500\n@2:\nmov [edi + 6], cx\ndec ecx\njnz @2",
    };
    for (const std::string &loop : loops)
        expectSameRun(3, loop + loads, {});
}

TEST(ClosedForms, EachRunStartsWithXAtZero)
{
    const Ran sweep =
        run(3, listings::text(listings::page(3).registerLevel), {{listings::var::A, 50000}});
    ASSERT_EQ(sweep.program.elementsAt(sweep.program.steps())[49999], 49999);
    const Ran none = run(3, "mov edi, offset x\nmov eax, [edi + 4]", {});
    const std::vector<Word> x = none.program.elementsAt(none.program.steps());
    EXPECT_EQ(std::count(x.begin(), x.end(), 0), static_cast<std::ptrdiff_t>(x.size()));
    EXPECT_EQ(none.program.end().get(Reg::EAX), 0u) << "known and 0";
}

// Runs on threads of their own that end after each run, as the own-version window's runs do:
// the buffers a run leaves for the next one outlive its thread, and each run starts afresh (a
// short run after a long one finds no element of the long one).
TEST(ClosedForms, RunsOnThreadsThatEndLeaveXForTheNext)
{
    const std::string fill = listings::text(listings::page(3).registerLevel);
    const auto elements = [&fill](std::uint32_t a) {
        const Ran sweep = run(3, fill, {{listings::var::A, a}});
        return sweep.program.elementsAt(sweep.program.steps());
    };
    const std::vector<Word> longRun = elements(50000), shortRun = elements(7);
    ASSERT_NE(longRun, shortRun);
    for (int round = 0; round < 8; ++round) {
        const std::uint32_t a = round % 2 == 0 ? 50000 : 7;
        std::vector<Word> x;
        std::thread([&] { x = elements(a); }).join();
        EXPECT_EQ(x, a == 7 ? shortRun : longRun) << "round " << round;
    }
}

// The running loop takes the common forms itself, the rest through the kinds' step; both must
// do the same. Random straight programs, at every step against one step at a time.
TEST(RunningLoop, DoesWhatOneStepAtATimeDoes)
{
    // # a 32-bit register, % a 16-bit one, & a byte register, ? a number
    const std::vector<std::string> forms = {
        "mov #, #", "mov #, ?",   "mov %, %",   "mov %, ?",   "mov A, #", "mov #, A",  "add #, #",
        "add %, ?", "sub #, ?",   "sub %, %",   "cmp #, #",   "cmp %, ?", "and #, ?",  "or %, %",
        "xor #, #", "test %, ?",  "inc #",      "dec %",      "neg #",    "not %",     "adc #, #",
        "sbb %, ?", "mul #",      "mul %",      "imul #",     "imul %",   "imul #, #", "shl #, cl",
        "shr %, 3", "sar #, 1",   "movzx #, %", "movsx #, &", "cwd",      "cdq",       "mov &, &",
        "add &, ?", "mov ah, bl", "div %",      "cmp A, ?",   "add A, #"};
    const char *const wide[] = {"eax", "ebx", "ecx", "edx", "esi", "edi"};
    const char *const narrow[] = {"ax", "bx", "cx", "dx", "si", "di"};
    const char *const bytes[] = {"al", "bl", "cl", "dl", "ah", "bh"};
    std::mt19937 random(2027);
    // the first 300 from registers wholly known, then from registers known in part or not at
    // all, which the running loop hands to the kinds' step bit by bit
    for (int program = 0; program < 600; ++program) {
        std::string text;
        for (int r = 0; r < 6; ++r) {
            const std::uint32_t how = program < 300 ? 0 : random() % 4;
            if (how == 0)
                text += "mov " + std::string(wide[r]) + ", " + std::to_string(random()) + "\n";
            else if (how == 1)
                text += "mov " + std::string(narrow[r]) + ", " + std::to_string(random() % 65536) +
                        "\n";
            else if (how == 2 && r < 4)
                text +=
                    "mov " + std::string(bytes[r]) + ", " + std::to_string(random() % 256) + "\n";
        }
        for (int i = 0; i < 40; ++i) {
            for (const char c : forms[random() % forms.size()]) {
                if (c == '#')
                    text += wide[random() % 6];
                else if (c == '%')
                    text += narrow[random() % 6];
                else if (c == '&')
                    text += bytes[random() % 6];
                else if (c == '?')
                    text += std::to_string(random() % 200);
                else
                    text += c;
            }
            text += "\n";
        }
        const Ran r = run(3, text, {{listings::var::A, random()}});
        if (::testing::Test::HasFailure())
            return;
        State state = r.program.at(0);
        for (std::uint64_t k = 1; k <= r.program.steps(); ++k) {
            step(r.program.listing(), state);
            ASSERT_EQ(state, r.program.at(k)) << text << "at step " << k;
        }
    }
}

// The pages' listings, unchanged, as a learner's own version: the pages' register-level
// results for the telling pairs.
TEST(OwnVersion, UnchangedListingsGiveThePagesResults)
{
    const auto listing = [](int page) {
        return listings::text(listings::page(page).registerLevel);
    };
    const State one =
        run(1, listing(1), {{listings::var::A, 65535}, {listings::var::B, 2}}).program.end();
    EXPECT_EQ(one.variable(listings::var::x1), 1u);
    EXPECT_EQ(one.variable(listings::var::x2), 65533u);
    EXPECT_EQ(one.variable(listings::var::x3), 65534u);
    EXPECT_EQ(one.variable(listings::var::x4), 65535u);
    EXPECT_EQ(one.variable(listings::var::x5), 1u);
    EXPECT_EQ(run(2, listing(2), {{listings::var::A, 40000}, {listings::var::B, 5}})
                  .program.end()
                  .variable(listings::var::x1),
              2u);
    const Ran power =
        run(4, listing(4), {{listings::var::basis, 3}, {listings::var::expon, 0xFFFFFFFFu}});
    EXPECT_EQ(power.program.end().variable(listings::var::erg), 0xAAAAAAABu); // 3 hoch -1
    EXPECT_EQ(power.program.passes(), 0xFFFFFFFFu);
    EXPECT_EQ(power.program.ending(), Ending::End);
}

// The repairs the teaching texts suggest make the columns agree.
TEST(OwnVersion, RepairsMakeTheColumnsAgree)
{
    const State divided =
        run(1,
            "asm\n    mov ax, A\n    mov cx, B\n    mul cx\n    mov ax, A\n    mov dx, 0\n"
            "    div cx\n    mov x4, ax\n    mov x5, dx\nend;",
            {{listings::var::A, 300}, {listings::var::B, 300}})
            .program.end();
    EXPECT_EQ(divided.variable(listings::var::x4), 1u);
    EXPECT_EQ(divided.variable(listings::var::x5), 0u);

    std::string unsignedJump = listings::text(listings::page(2).registerLevel);
    unsignedJump.replace(unsignedJump.find("jg"), 2, "ja");
    for (const auto &[A, B] : {std::pair{40000, 5}, {5, 40000}, {8, 5}, {5, 5}}) {
        const State end = run(2, unsignedJump,
                              {{listings::var::A, static_cast<std::uint32_t>(A)},
                               {listings::var::B, static_cast<std::uint32_t>(B)}})
                              .program.end();
        EXPECT_EQ(end.variable(listings::var::x1),
                  highLevel::comparison(static_cast<Word>(A), static_cast<Word>(B)))
            << A << ", " << B;
    }

    const std::string guarded = "asm\n   mov eax, 1\n   mov ecx, expon\n   cmp ecx, 0\n"
                                "   jle @a2\n   @a1:\n   mul basis\n   loop @a1\n   @a2:\n"
                                "   mov erg, eax\nend";
    for (const Integer expon : {0, -1, 5, 100000}) {
        const State end = run(4, guarded,
                              {{listings::var::basis, 3},
                               {listings::var::expon, static_cast<std::uint32_t>(expon)}})
                              .program.end();
        EXPECT_EQ(end.variable(listings::var::erg),
                  static_cast<std::uint32_t>(highLevel::power(3, expon)))
            << expon;
    }

    const Ran fromOne = run(3,
                            "asm\n   mov edi, offset x\n   mov ebx, 2\n   mov ecx, 1\n   @1:\n"
                            "   mov [ebx + edi], cx\n   add ebx, 2\n   inc ecx\n   cmp ecx, A\n"
                            "   jle @1\nend;",
                            {{listings::var::A, 5}});
    const std::vector<Word> x = fromOne.program.elementsAt(fromOne.program.steps());
    EXPECT_EQ(std::vector<Word>(x.begin(), x.begin() + 7),
              (std::vector<Word>{0, 1, 2, 3, 4, 5, 0}));
}

// Hand-ins that start a register with a zeroing idiom: the processor gives 0 whatever the
// register held, and so the results are known, in programs of several shapes.
TEST(OwnVersion, ZeroingIdiomsGiveKnownResults)
{
    for (const char *zero : {"xor edx, edx", "sub edx, edx", "and edx, 0", "xor dx, dx"}) {
        const State divided =
            run(1,
                std::string("asm\n    mov ax, A\n    mov cx, B\n    mul cx\n    mov ax, A\n    ") +
                    zero + "\n    div cx\n    mov x4, ax\n    mov x5, dx\nend;",
                {{listings::var::A, 300}, {listings::var::B, 300}})
                .program.end();
        EXPECT_EQ(divided.variable(listings::var::x4), 1u) << zero;
        EXPECT_EQ(divided.variable(listings::var::x5), 0u) << zero;
    }

    // counters started with xor, stores through them
    const Ran counted =
        run(3,
            "mov edi, offset x\nxor ebx, ebx\nxor ecx, ecx\n@1: mov [ebx + edi], cx\n"
            "add ebx, 2\ninc ecx\ncmp ecx, A\njne @1",
            {{listings::var::A, 5}});
    EXPECT_EQ(counted.program.ending(), Ending::End) << counted.program.endingText();
    const std::vector<Word> x = counted.program.elementsAt(counted.program.steps());
    EXPECT_EQ(std::vector<Word>(x.begin(), x.begin() + 6), (std::vector<Word>{0, 1, 2, 3, 4, 0}));

    // a sum counting down, from a register never written before
    for (const bool closedForms : {true, false}) {
        RunOptions options;
        options.closedForms = closedForms;
        const Ran sum = run(4,
                            "  xor esi, esi\n  mov ecx, expon\n@1:\n  add esi, basis\n  loop @1\n"
                            "  mov erg, esi",
                            {{listings::var::basis, 7}, {listings::var::expon, 6}}, options);
        EXPECT_EQ(sum.program.end().variable(listings::var::erg), 42u);
    }

    // a 16-bit half known, the upper half never written: `and` with a mask of the known bits
    // and `movzx` give the whole register
    const State half =
        run(1, "mov ax, A\nand eax, $FFFF\nmov ecx, eax\nmovzx ebx, ax\nsub ebx, ecx\n",
            {{listings::var::A, 40000}})
            .program.end();
    EXPECT_EQ(half.get(Reg::ECX), 40000u);
    EXPECT_EQ(half.get(Reg::EBX), 0u);
    EXPECT_EQ(half.flag(Flag::ZF), true);
}

} // namespace
} // namespace tavelin::machine

// The machine: traces of the telling cases step by step, the loops' closed forms against plain
// stepping, and its flags against the processor's own.
#include <gtest/gtest.h>

#include <random>

#include "machine/machine.h"
#include "nativeflags.h"
#include "pages/listings.h"

namespace tavelin::machine
{
namespace
{

using listings::Op;
using listings::Reg;
using listings::Var;

// A register or variable without a known value is shown as "?", so a trace tells "not set yet"
// from 0.
std::string shown(std::optional<std::uint32_t> value)
{
    return value ? std::to_string(*value) : "?";
}

// A flag has three states. The outer test asks whether it is known at all, the dereference then
// gives its value; a known but clear flag is "0", not "?".
std::string shown(FlagValue flag)
{
    return flag ? (*flag ? "1" : "0") : "?";
}

// Removes leading spaces only. The text must hold some other character: for a blank line
// find_first_not_of gives npos and substr throws.
std::string trimmed(std::string_view text)
{
    return std::string(text.substr(text.find_first_not_of(' ')));
}

// "add ax, cx: AX=600 CX=300 DX=? CF=0 ZF=0 SF=0 OF=0": the instruction just run, then the
// registers the page shows and the flags.
std::string traceLine(const Program &program, std::uint64_t k, std::initializer_list<Reg> shownRegs)
{
    // Indexed by the value of Reg, so the names have to keep that enum's order.
    static const char *const names[] = {"AX", "CX", "DX", "EAX", "EBX", "ECX", "EDX", "EDI"};
    // at(k) is the state after k steps, and its line is the one about to run. The instruction of
    // step k is therefore read from the state before it, and its effect from the state after it. k
    // must be at least 1, as k - 1 is unsigned and would wrap at 0.
    const State before = program.at(k - 1);
    const State after = program.at(k);
    std::string line = trimmed(program.listing()[before.line].text) + ":";
    for (const Reg reg : shownRegs)
        line += std::string(" ") + names[static_cast<int>(reg)] + "=" + shown(after.get(reg));
    // The names have to keep the order in which State stores its flags, since f indexes both
    // arrays.
    const char *flags[] = {"CF", "ZF", "SF", "OF"};
    for (std::size_t f = 0; f < flagCount; ++f)
        line += std::string(" ") + flags[f] + "=" + shown(after.flags[f]);
    return line;
}

// One line for each step from 1 to steps(). It builds the whole list, so it suits the short
// programs of pages 1 and 2 and not loops with billions of steps.
std::vector<std::string> trace(const Program &program, std::initializer_list<Reg> regs)
{
    std::vector<std::string> lines;
    for (std::uint64_t k = 1; k <= program.steps(); ++k)
        lines.push_back(traceLine(program, k, regs));
    return lines;
}

// The product 300 * 300 = 90000 is 1 * 65536 + 24464, so mul leaves DX = 1 and AX = 24464 and sets
// CF and OF. DX is not cleared before div, which therefore divides 65536 + 300 = 65836 by 300:
// quotient 219, remainder 136.
TEST(Trace, Page1At300And300RunsThroughDiv)
{
    const Program program = listings::arithmeticProgram(300, 300);
    EXPECT_EQ(trace(program, {Reg::AX, Reg::CX, Reg::DX}),
              (std::vector<std::string>{
                  "mov ax, A: AX=300 CX=? DX=? CF=? ZF=? SF=? OF=?",
                  "mov cx, B: AX=300 CX=300 DX=? CF=? ZF=? SF=? OF=?",
                  "add ax, cx: AX=600 CX=300 DX=? CF=0 ZF=0 SF=0 OF=0",
                  "mov x1, ax: AX=600 CX=300 DX=? CF=0 ZF=0 SF=0 OF=0",
                  "mov ax, A: AX=300 CX=300 DX=? CF=0 ZF=0 SF=0 OF=0",
                  "sub ax, cx: AX=0 CX=300 DX=? CF=0 ZF=1 SF=0 OF=0",
                  "mov x2, ax: AX=0 CX=300 DX=? CF=0 ZF=1 SF=0 OF=0",
                  "mov ax, A: AX=300 CX=300 DX=? CF=0 ZF=1 SF=0 OF=0",
                  "mul cx: AX=24464 CX=300 DX=1 CF=1 ZF=? SF=? OF=1",
                  "mov x3, ax: AX=24464 CX=300 DX=1 CF=1 ZF=? SF=? OF=1",
                  "mov ax, A: AX=300 CX=300 DX=1 CF=1 ZF=? SF=? OF=1",
                  "div cx: AX=219 CX=300 DX=136 CF=? ZF=? SF=? OF=?",
                  "mov x4, ax: AX=219 CX=300 DX=136 CF=? ZF=? SF=? OF=?",
                  "mov x5, dx: AX=219 CX=300 DX=136 CF=? ZF=? SF=? OF=?",
              }));
    const State end = program.end();
    // A finished program stands one past the last line of its listing; a program stopped by a
    // fault stands on the instruction that failed, as the test without a divisor shows.
    EXPECT_EQ(end.line, program.listing().size());
    EXPECT_EQ(end.variable(listings::var::x3), 24464u);
    EXPECT_EQ(end.variable(listings::var::x5), 136u);
}

TEST(Trace, SubtractionSetsTheBorrowAndTheSign)
{
    // Step 6 is `sub ax, cx`.
    EXPECT_EQ(traceLine(listings::arithmeticProgram(8, 5), 6, {Reg::AX}),
              "sub ax, cx: AX=3 CF=0 ZF=0 SF=0 OF=0");
    // 5 - 8 = -3 is 65533 in 16 bits. CF is the unsigned borrow and SF the top bit; OF stays 0
    // because -3 fits a signed word.
    EXPECT_EQ(traceLine(listings::arithmeticProgram(5, 8), 6, {Reg::AX}),
              "sub ax, cx: AX=65533 CF=1 ZF=0 SF=1 OF=0");
    // 32768 - 1: a signed overflow, as -32768 - 1 does not fit 16 bits.
    EXPECT_EQ(traceLine(listings::arithmeticProgram(32768, 1), 6, {Reg::AX}),
              "sub ax, cx: AX=32767 CF=0 ZF=0 SF=0 OF=1");
}

// With B = 0 the twelfth instruction, div cx, cannot be carried out. The step count stays at 11,
// and the end state has divideError set while its line still names the div.
TEST(Trace, Page1WithoutDivisorStopsAtDiv)
{
    const Program program = listings::arithmeticProgram(300, 0);
    EXPECT_EQ(program.steps(), 11u); // up to the `mov ax, A` before it
    const State end = program.end();
    EXPECT_TRUE(end.divideError);
    EXPECT_EQ(trimmed(program.listing()[end.line].text), "div cx");
    EXPECT_EQ(end.get(Reg::CX), 0u);
    // A copy is stepped so that the whole state can be compared afterwards: no register, flag,
    // variable or line may change once the program has stopped.
    State further = end;
    step(program.listing(), further);
    EXPECT_EQ(further, end); // the processor stops: no step beyond
    // The same position with divisor 1, also just before the div, carries no error, so it is the
    // zero divisor that sets it and not the position.
    EXPECT_FALSE(listings::arithmeticProgram(300, 1).at(11).divideError);
}

// jg reads the words as signed: 40000 is -25536, and -25536 - 5 = -25541 gives SF = 1 with OF = 0.
// jg needs ZF = 0 and SF = OF, so it is not taken and x1 becomes 2, although CF = 0 says that
// 40000 is the larger unsigned number.
TEST(Trace, Page2At40000And5DoesNotJump)
{
    const Program program = listings::comparisonProgram(40000, 5);
    EXPECT_EQ(trace(program, {Reg::AX}), (std::vector<std::string>{
                                             "mov ax, A: AX=40000 CF=? ZF=? SF=? OF=?",
                                             "cmp ax, B: AX=40000 CF=0 ZF=0 SF=1 OF=0",
                                             "jg @1: AX=40000 CF=0 ZF=0 SF=1 OF=0",
                                             "mov ax, 2: AX=2 CF=0 ZF=0 SF=1 OF=0",
                                             "mov x1, ax: AX=2 CF=0 ZF=0 SF=1 OF=0",
                                             "jmp @2: AX=2 CF=0 ZF=0 SF=1 OF=0",
                                         }));
    EXPECT_EQ(program.end().variable(listings::var::x1), 2u);
    // 5 against 40000 jumps: read as signed, 5 - (-25536) = 25541, so ZF = 0 and SF = OF = 0.
    const Program jumps = listings::comparisonProgram(5, 40000);
    // The taken jump leads to five steps instead of six: labels cost no step, and after @1 the
    // code runs on to the end without needing the jmp.
    EXPECT_EQ(trace(jumps, {Reg::AX}), (std::vector<std::string>{
                                           "mov ax, A: AX=5 CF=? ZF=? SF=? OF=?",
                                           "cmp ax, B: AX=5 CF=1 ZF=0 SF=0 OF=0",
                                           "jg @1: AX=5 CF=1 ZF=0 SF=0 OF=0",
                                           "mov ax, 1: AX=1 CF=1 ZF=0 SF=0 OF=0",
                                           "mov x1, ax: AX=1 CF=1 ZF=0 SF=0 OF=0",
                                       }));
}

// One run of the power loop. The expected step count is 2 + 2 * passes + 1: two moves before the
// loop, mul and loop in each pass, and the final store to erg. erg is the result modulo 2^32.
struct PowerCase {
    const char *name;
    Integer basis, expon;
    std::uint64_t steps;
    std::uint32_t erg;
    std::uint32_t lastEdx; // EDX after the last mul
};

class PowerTrace : public ::testing::TestWithParam<PowerCase>
{
};

// Looks at the run from its end backwards: the finished state, the state one step earlier and the
// one two steps earlier. One stepped instruction then has to lead from the last of these to the
// one after it. With up to 2^32 passes this is only practical because at() computes a state
// directly.
TEST_P(PowerTrace, ToTheEndAndBack)
{
    const PowerCase &c = GetParam();
    const Program program = listings::powerProgram(c.basis, c.expon);
    // Fatal on purpose: the positions below are counted back from c.steps, and with a wrong count
    // they would point at other instructions.
    ASSERT_EQ(program.steps(), c.steps);
    const State end = program.end();
    EXPECT_EQ(end.line, program.listing().size());
    EXPECT_EQ(end.variable(listings::var::erg), c.erg);
    EXPECT_EQ(end.get(Reg::ECX), 0u);
    EXPECT_EQ(end.get(Reg::EDX), c.lastEdx);
    // Neither loop nor mov changes flags, so at the end CF is still that of the last mul, which
    // sets it exactly when the upper half in EDX is not 0. For 3 and 0 that half is 2, so CF is 1.
    EXPECT_EQ(end.flag(Flag::CF), c.lastEdx != 0);
    EXPECT_EQ(end.flag(Flag::ZF), std::nullopt); // mul leaves SF and ZF undefined
    // One back: erg not written yet, `mov erg, eax` about to run, EAX already the result.
    const State back = program.at(c.steps - 1);
    EXPECT_EQ(trimmed(program.listing()[back.line].text), "mov erg, eax");
    EXPECT_EQ(back.variable(listings::var::erg), std::nullopt);
    EXPECT_EQ(back.get(Reg::EAX), c.erg);
    // Two back: the last `loop` about to run, with ECX = 1.
    const State loop = program.at(c.steps - 2);
    EXPECT_EQ(trimmed(program.listing()[loop.line].text), "loop @a1");
    EXPECT_EQ(loop.get(Reg::ECX), 1u);
    // Steps a copy over the last loop instruction. ECX goes from 1 to 0, so it falls through to
    // `mov erg, eax`, and the complete state has to equal the one computed for that position.
    State again = loop;
    step(program.listing(), again);
    EXPECT_EQ(again, back);
}

INSTANTIATE_TEST_SUITE_P(
    Powers, PowerTrace,
    ::testing::Values(PowerCase{"ThreeToTheFifth", 3, 5, 2 + 2 * 5 + 1, 243, 0},
                      // 2^32 passes: 3 has order 2^30 modulo 2^32, so the result is 1 again;
                      // the last mul is 0xAAAAAAAB * 3 = 0x200000001.
                      PowerCase{"ThreeToTheZero", 3, 0, 2 + 2 * (std::uint64_t{1} << 32) + 1, 1, 2},
                      // 2^32 - 1 passes give 3's inverse modulo 2^32, 0xAAAAAAAB; the last
                      // mul is 0x38E38E39 * 3, which fits 32 bits.
                      PowerCase{"ThreeToMinusOne", 3, -1, 2 + 2 * 4294967295ull + 1, 0xAAAAAAABu,
                                0}),
    [](const auto &info) { return std::string(info.param.name); });

// Stepping one instruction from the directly computed state before it must give the directly
// computed state after it, wherever in the loop that is.
void expectClosedFormAgreesWithStepping(const Program &program, std::uint64_t k)
{
    // k must be less than steps(), because the state at k + 1 has to exist. The ASSERT leaves only
    // this helper; the calling test goes on with its next position.
    State stepped = program.at(k);
    step(program.listing(), stepped);
    ASSERT_EQ(stepped, program.at(k + 1)) << program.listing().front().text << ", step " << k;
}

// Two checks complement each other. The replay carries one state forward from step 0, so it does
// not depend on at() for its later states. For huge counts a replay would take too long, so there
// at() supplies the start of each single step.
TEST(ClosedForm, AgreesWithStepping)
{
    // Small inputs: every step, against a plain replay from the start.
    for (const Program &program : {listings::powerProgram(3, 7), listings::powerProgram(-2, 1),
                                   listings::doubleLoopProgram(1), listings::doubleLoopProgram(6),
                                   listings::doubleLoopProgram(-3)}) {
        State replay = program.at(0);
        // The cap matters for doubleLoopProgram(-3), whose counter needs 2^32 - 3 passes to meet
        // A. The other four programs end well before 200 steps; doubleLoopProgram(6), the longest
        // of them, has 3 + 5 * 6 = 33.
        const std::uint64_t last = std::min<std::uint64_t>(program.steps(), 200);
        for (std::uint64_t k = 1; k <= last; ++k) {
            step(program.listing(), replay);
            ASSERT_EQ(replay, program.at(k)) << program.listing().front().text << ", step " << k;
        }
    }
    // Huge counts: around the passes where the counters change sign or wrap.
    const std::uint64_t two31 = std::uint64_t{1} << 31, two32 = std::uint64_t{1} << 32;
    // Each with the instructions of one pass of its loop.
    const std::pair<Program, std::uint64_t> runs[] = {
        {listings::powerProgram(3, 0), 2},          {listings::powerProgram(7, -1), 2},
        {listings::powerProgram(5, 2147483647), 2}, {listings::doubleLoopProgram(0), 5},
        {listings::doubleLoopProgram(-1), 5},       {listings::doubleLoopProgram(2147483647), 5}};
    for (const auto &[program, body] : runs) {
        // At pass 2^31 a 32-bit counter crosses the sign boundary, and at 2^32 it wraps, so the
        // windows begin just before and at those places.
        for (const std::uint64_t pass : {two31 - 1, two31, two32 - 2, two32 - 1}) {
            for (std::uint64_t i = 0; i < 2 * body; ++i) {
                // The double loop has 3 instructions before its first pass, so i = 0 is the top of
                // a pass and ten positions cover two whole passes. The power loop has 2, so its
                // window of four starts one instruction later, after the mul of that pass.
                const std::uint64_t k = 3 + pass * body + i;
                // Shorter runs have no such pass: with expon 2147483647 the loop ends after 2^31 -
                // 1 passes, and the windows for the later ones are skipped.
                if (k < program.steps())
                    expectClosedFormAgreesWithStepping(program, k);
            }
        }
        // Whatever the length, the step that ends the program is checked too, even when the
        // windows above missed it.
        expectClosedFormAgreesWithStepping(program, program.steps() - 1);
    }
}

// Passes count from 0: 3 instructions set up the loop, and the 5 of each pass are the store,
// `add`, `inc`, `cmp` and the jump back. A = 5 gives 3 + 5 * 5 = 28 steps.
TEST(DoubleLoop, StepsTheShownListing)
{
    const Program five = listings::doubleLoopProgram(5);
    EXPECT_EQ(five.passes(), 5u);
    EXPECT_EQ(five.steps(), 3 + 5 * 5u);
    // The store of pass 3 writes element EBX / 2 = 3 with CX = 3.
    const State store = five.at(3 + 5 * 3 + 1);
    // A Store is the element's index first and then the word written to it.
    EXPECT_EQ(store.store, (Store{3, 3}));
    // EDI is marked as pointing into x and its number stays 0, because the loop moves along the
    // array with EBX.
    EXPECT_EQ(store[Register::EDI].inX, true);
    EXPECT_EQ(store.get(Reg::EDI), 0u);
    const State end = five.end();
    // The fifth and last pass is number 4, so it writes 4 to element 4. Only afterwards do EBX and
    // ECX go on to 10 and 5, where the cmp with A sets ZF and ends the loop.
    EXPECT_EQ(end.store, (Store{4, 4}));
    EXPECT_EQ(end.get(Reg::EBX), 10u);
    EXPECT_EQ(end.get(Reg::ECX), 5u);
    EXPECT_EQ(end.flag(Flag::ZF), true);
    // A = 0 and below: the counter meets A only after wrapping, far past x's 50001 elements.
    EXPECT_EQ(listings::doubleLoopProgram(0).passes(), std::uint64_t{1} << 32);
    EXPECT_EQ(listings::doubleLoopProgram(-1).passes(), 4294967295u);
    // The last pass, 2^32 - 2, stores at EBX = 2 * (2^32 - 2) modulo 2^32: element 2^31 - 2.
    EXPECT_EQ(listings::doubleLoopProgram(-1).end().store, (Store{2147483646u, 65534}));
}

#if TAVELIN_HAVE_NATIVE

// The machine's flags after the instruction at step k, against the processor's.
void expectFlags(const State &after, const nativeflags::Outcome &native, bool allFour,
                 const std::string &what)
{
    // CF and OF are defined after all the instructions compared here, so they are checked in both
    // cases.
    EXPECT_EQ(after.flag(Flag::CF), native.cf) << what;
    EXPECT_EQ(after.flag(Flag::OF), native.of) << what;
    if (allFour) {
        EXPECT_EQ(after.flag(Flag::ZF), native.zf) << what;
        EXPECT_EQ(after.flag(Flag::SF), native.sf) << what;
    } else {
        // After mul the processor's ZF and SF are undefined. A real processor still holds some
        // value there, so the machine must report "unknown" instead of being compared with it.
        EXPECT_EQ(after.flag(Flag::ZF), std::nullopt) << what;
        EXPECT_EQ(after.flag(Flag::SF), std::nullopt) << what;
    }
}

// Page 1's add, sub and mul (steps 3, 6 and 9) and page 2's cmp (step 2) for one pair.
void comparePairFlags(Word a, Word b)
{
    const std::string pair = std::to_string(a) + ", " + std::to_string(b);
    const Program arithmetic = listings::arithmeticProgram(a, b);
    // Both sides work from the same pair. Step 9 comes before the div, so a divisor of 0 is no
    // obstacle to these checks.
    const auto add = nativeflags::add16(a, b), sub = nativeflags::sub16(a, b);
    const auto mul = nativeflags::mul16(a, b);
    const State afterAdd = arithmetic.at(3), afterSub = arithmetic.at(6);
    const State afterMul = arithmetic.at(9);
    // The results come first and are fatal: flags are only worth comparing when both sides
    // computed the same numbers. A failure leaves this helper, not the test's loop.
    ASSERT_EQ(afterAdd.get(Reg::AX), add.result) << pair;
    ASSERT_EQ(afterSub.get(Reg::AX), sub.result) << pair;
    ASSERT_EQ(afterMul.get(Reg::AX), mul.result) << pair;
    ASSERT_EQ(afterMul.get(Reg::DX), mul.upper) << pair;
    expectFlags(afterAdd, add, true, "add " + pair);
    expectFlags(afterSub, sub, true, "sub " + pair);
    expectFlags(afterMul, mul, false, "mul " + pair);
    expectFlags(listings::comparisonProgram(a, b).at(2), nativeflags::cmp16(a, b), true,
                "cmp " + pair);
}

// Words on both sides of the places where flags change: 0, the byte boundary at 256, the sign
// boundary at 32768 and the wrap at 65536.
constexpr Word edgeWords[] = {0,     1,     2,     5,     255,   256,   300,  32766,
                              32767, 32768, 32769, 40000, 65533, 65534, 65535};

TEST(NativeFlags, PagesOneAndTwoOnEdgesAndSeededPairs)
{
    // All 15 * 15 = 225 ordered pairs, so both a - b and b - a occur, and equal words, for which
    // sub and cmp set ZF.
    for (const Word a : edgeWords)
        for (const Word b : edgeWords)
            comparePairFlags(a, b);
    // The fixed seed makes a failing pair come up again when the same build is run again.
    std::mt19937 random(1012);
    std::uniform_int_distribution<int> word(0, 65535);
    // HasFailure() stops at the first failing pair rather than reporting up to 200,000 of them. It
    // also skips this loop if an edge pair has already failed.
    for (int n = 0; n < 200'000 && !HasFailure(); ++n)
        comparePairFlags(static_cast<Word>(word(random)), static_cast<Word>(word(random)));
}

TEST(NativeFlags, PageThreeAddIncAndCmp)
{
    std::mt19937 random(3);
    std::uniform_int_distribution<std::uint32_t> any;
    std::vector<std::pair<Integer, std::uint64_t>> cases; // A and a pass
    // The passes sit where a counter overflows. At 0x3FFFFFFF EBX goes from 0x7FFFFFFE to
    // 0x80000000, a signed overflow; at 0x7FFFFFFF EBX wraps to 0 with a carry while ECX overflows
    // to 0x80000000. The smallest Integer is written as a difference because 2147483648 does not
    // fit an int.
    for (const Integer A : {1, 2, 5, 50000, 0, -1, 2147483647, -2147483647 - 1})
        for (const std::uint64_t pass : {0ull, 1ull, 0x3FFFFFFFull, 0x7FFFFFFEull, 0x7FFFFFFFull,
                                         0x80000000ull, 0xFFFFFFFEull})
            cases.emplace_back(A, pass);
    for (int n = 0; n < 20'000; ++n)
        cases.emplace_back(static_cast<Integer>(any(random)), any(random));
    for (const auto &[A, pass] : cases) {
        const Program program = listings::doubleLoopProgram(A);
        // The loop may end before this pass. With A = 5 only passes 0 and 1 of the fixed list are
        // reached, and later positions would lie beyond the program.
        if (pass >= program.passes())
            continue;
        const std::uint64_t top = 3 + 5 * pass; // about to run the store
        // Cut to 32 bits because ECX equals the pass number and EBX twice that number, both modulo
        // 2^32; 2 * p below wraps just as EBX does.
        const auto p = static_cast<std::uint32_t>(pass);
        const std::string what = "A = " + std::to_string(A) + ", pass " + std::to_string(pass);
        const auto add = nativeflags::add32(2 * p, 2);
        const State afterAdd = program.at(top + 2);
        ASSERT_EQ(afterAdd.get(Reg::EBX), add.result) << what;
        expectFlags(afterAdd, add, true, "add " + what);
        // inc leaves CF as it was, so the carry of the add before it is handed to the native call.
        // In pass 0x7FFFFFFF that add sets CF, and it must still be set after the inc.
        const auto inc = nativeflags::inc32(p, add.cf);
        const State afterInc = program.at(top + 3);
        ASSERT_EQ(afterInc.get(Reg::ECX), inc.result) << what;
        expectFlags(afterInc, inc, true, "inc " + what);
        // The cmp comes after the inc, so it sees p + 1. A is compared by its bit pattern: -1 is
        // 0xFFFFFFFF.
        expectFlags(program.at(top + 4), nativeflags::cmp32(p + 1, static_cast<std::uint32_t>(A)),
                    true, "cmp " + what);
    }
}

TEST(NativeFlags, PageFourMul)
{
    std::mt19937 random(4);
    std::uniform_int_distribution<std::uint32_t> any;
    for (int n = 0; n < 20'000; ++n) {
        // The first 16 runs take the bases -8 to 7, including 0, 1 and -1, with expon = -1, which
        // gives 2^32 - 1 passes. The rest are random. The conditional has an unsigned type, so a
        // negative n - 8 goes through its bit pattern and the cast brings it back.
        const auto basis = static_cast<Integer>(n < 16 ? n - 8 : any(random));
        const auto expon = static_cast<Integer>(n < 16 ? -1 : any(random));
        const Program program = listings::powerProgram(basis, expon);
        // passes() is never 0 here, as an expon of 0 means 2^32 passes; the remainder is therefore
        // defined and names a pass that runs.
        const std::uint64_t pass = any(random) % program.passes();
        // EAX starts at 1 and is multiplied once in each pass, so before the mul of this pass it
        // holds basis to the power of pass, modulo 2^32.
        const std::uint32_t eax = wrappedPower(static_cast<std::uint32_t>(basis), pass);
        const auto mul = nativeflags::mul32(eax, static_cast<std::uint32_t>(basis));
        // 2 instructions before the loop, 2 for each finished pass, and 1 for the mul itself.
        const State after = program.at(2 + 2 * pass + 1);
        const std::string what = std::to_string(basis) + " pass " + std::to_string(pass);
        ASSERT_EQ(after.get(Reg::EAX), mul.result) << what;
        ASSERT_EQ(after.get(Reg::EDX), mul.upper) << what;
        expectFlags(after, mul, false, "mul " + what);
    }
}

#endif

} // namespace
} // namespace tavelin::machine

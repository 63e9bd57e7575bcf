// A learner's own version beside the high-level column: the repairs the pages suggest, the
// unchanged listings, the numbers read with the fields' rules, and the runs that stop early.
#include <gtest/gtest.h>

#include <algorithm>

#include "ownversion/ownversion.h"
#include "pages/listings.h"
#include "pages/pages.h"
#include "teaching/stepping.h"

namespace tavelin::ownVersion
{
namespace
{

// The page's register-level column as one text, the form in which a learner would submit an own
// version.
std::string listingOf(const pages::Page &page)
{
    return listings::text(page.registerLevel());
}

// The page's listing with its one suggestion taken.
std::string repaired(const pages::Page &page)
{
    const std::vector<Suggestion> found = suggestions(page, listingOf(page));
    // Not fatal, as a helper that returns a value cannot use ASSERT. The next line therefore still
    // handles an empty list and falls back to the unchanged listing, so front() is not called on
    // nothing.
    EXPECT_EQ(found.size(), 1u) << page.number;
    return found.empty() ? listingOf(page) : found.front().repaired.text;
}

// One text per result, such as "x1 gleich", in the order of the results. The tests compare name,
// verdict and order together.
std::vector<std::string> verdicts(const Outcome &run)
{
    std::vector<std::string> all;
    for (const Result &result : run.results)
        all.push_back(result.name + " " + std::string(result.verdict));
    return all;
}

// The results that differ although a listing could make them agree: not those whose high-level
// value does not fit in their Word.
std::vector<std::string> repairable(const Outcome &run)
{
    std::vector<std::string> differing;
    for (const Result &result : run.results) {
        // "gleich" is the verdict for equal values. A difference that carries a note is left out,
        // for example x3 at 300 and 300: Pascal's 90000 does not fit a Word, so no listing can
        // store it.
        if (result.verdict != "gleich" && result.note.empty())
            differing.push_back(result.name);
    }
    return differing;
}

// One input for the repair test. The page is only pointed at and has to outlive the test, which
// the global page objects do.
struct Numbers {
    const pages::Page *page;
    std::vector<Integer> numbers;
    bool differsBefore; // whether the page's own listing differs on them
};

class Repairs : public ::testing::TestWithParam<Numbers>
{
};

// Each page's repair makes every column agree that a listing can make agree.
TEST_P(Repairs, MakeTheColumnsAgree)
{
    // The same numbers go through the page's listing and through the repaired one. The first run
    // shows whether there was anything to repair, the second that no repairable difference is
    // left.
    const auto &[page, numbers, differsBefore] = GetParam();
    const Outcome before = run(*page, listingOf(*page), numbers);
    const Outcome after = run(*page, repaired(*page), numbers);
    // The message is evaluated only when the assertion fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(after.errors.empty()) << errorText(after.errors.front());
    // Checked in both directions: inputs marked as not differing must agree even before the
    // repair, so an expected difference cannot quietly disappear, nor a new one appear.
    EXPECT_EQ(repairable(before).empty(), !differsBefore)
        << ::testing::PrintToString(verdicts(before));
    EXPECT_EQ(repairable(after), std::vector<std::string>{})
        << ::testing::PrintToString(verdicts(after));
    // The repaired run must have a result for each value the page expects; otherwise a missing one
    // would pass as "no difference".
    EXPECT_EQ(after.results.size(), page->expected(numbers).size());
}

// The false entries are inputs on which the unrepaired listing happens to be right. For 5 and 5
// neither the signed nor the unsigned comparison finds A greater. For 3 and 5 the loop runs the
// intended five times. With 2 and 0, 2^32 doublings leave 0 where Pascal has 1, so that one
// differs.
INSTANTIATE_TEST_SUITE_P(
    Pages, Repairs,
    ::testing::Values(
        Numbers{&pages::arithmetic, {300, 300}, true},
        Numbers{&pages::arithmetic, {65535, 2}, true},
        Numbers{&pages::comparison, {40000, 5}, true},
        Numbers{&pages::comparison, {5, 40000}, true}, Numbers{&pages::comparison, {5, 5}, false},
        Numbers{&pages::doubleLoop, {5}, true}, Numbers{&pages::doubleLoop, {50000}, true},
        Numbers{&pages::power, {3, 0}, false}, // 3 hoch 2^32 is 1 modulo 2^32
        Numbers{&pages::power, {2, 0}, true}, Numbers{&pages::power, {3, -1}, true},
        Numbers{&pages::power, {3, 5}, false}, Numbers{&pages::power, {-2, -7}, true}));

TEST(Repairs, PageOneChangesOnlyTheDivideAndTheColumnsOfTheQuotient)
{
    const std::vector<Suggestion> found =
        suggestions(pages::arithmetic, listingOf(pages::arithmetic));
    ASSERT_EQ(found.size(), 1u);
    const teaching::Repaired &r = found.front().repaired;
    EXPECT_EQ(r.changedLines, std::vector<int>{12});
    EXPECT_NE(r.text.find("    mov dx, 0\n    div cx"), std::string::npos); // indented as div
    const Outcome before = run(pages::arithmetic, listingOf(pages::arithmetic), {{300, 300}});
    const Outcome after = run(pages::arithmetic, r.text, {{300, 300}});
    const std::vector<std::string> expectedBefore = {"x1 gleich", "x2 gleich", "x3 anders",
                                                     "x4 anders", "x5 anders"};
    EXPECT_EQ(verdicts(before), expectedBefore);
    // Clearing DX makes the dividend 300 instead of 65836, so x4 becomes 1 and x5 becomes 0. x3
    // still differs, since the product 90000 needs more than 16 bits.
    EXPECT_EQ(verdicts(after), (std::vector<std::string>{"x1 gleich", "x2 gleich", "x3 anders",
                                                         "x4 gleich", "x5 gleich"}));
    // Index 2 is x3, and its note has to name the full product that the Word could not hold.
    EXPECT_NE(after.results[2].note.find("90000"), std::string::npos);
    // Beyond 65535 or below 0 no listing can help: the note says why, the quotient agrees.
    const Outcome large = run(pages::arithmetic, r.text, {{65535, 65535}});
    // 65535 + 65535 = 131070 and the product exceed a Word, so x1 and x3 cannot agree. The
    // difference is 0, the quotient 1 and the remainder 0, and these fit.
    EXPECT_EQ(verdicts(large), (std::vector<std::string>{"x1 anders", "x2 gleich", "x3 anders",
                                                         "x4 gleich", "x5 gleich"}));
    EXPECT_NE(large.results[0].note.find("131070"), std::string::npos);
    EXPECT_NE(large.results[0].note.find("Word"), std::string::npos);
    // A result that agrees, here x4, carries no note. repairable() relies on an empty note to
    // recognise differences a listing could remove.
    EXPECT_EQ(large.results[3].note, "");
    EXPECT_EQ(after.results[2].own, 24464); // 90000 mod 65536
}

// Reads x itself after the last step, not just the verdicts, so that elements outside 1 to A are
// seen as well.
TEST(Repairs, PageThreeStoresOneToAReadBackFromX)
{
    const Outcome after = run(pages::doubleLoop, repaired(pages::doubleLoop), {{5}});
    ASSERT_TRUE(after.program);
    const std::vector<Word> x = after.program->elementsAt(after.program->steps());
    // For A = 5 the elements 1 to 5 hold their own index. x[0] and x[6] must still be 0, which
    // shows that the repaired loop neither starts too early nor makes a pass too many.
    EXPECT_EQ(std::vector<Word>(x.begin(), x.begin() + 7),
              (std::vector<Word>{0, 1, 2, 3, 4, 5, 0}));
    // for does not run at all for A below 1, and the guard keeps the loop from storing: nothing
    // to compare, which is said and is no agreement
    for (const Integer A : {0, -3}) {
        const Outcome none = run(pages::doubleLoop, repaired(pages::doubleLoop), {{A}});
        ASSERT_TRUE(none.program) << A;
        // Element 1 would be the first one stored to, so a 0 there shows that the guard skipped
        // the loop.
        EXPECT_EQ(none.program->elementsAt(none.program->steps())[1], 0) << A;
        EXPECT_EQ(none.status(), Status::NothingCompared) << A;
    }
}

// A suggestion depends on the text: it appears where the lines it concerns are found and the
// repair is not there yet.
TEST(Repairs, ApplyOnceAndOnlyWhereTheirLinesAre)
{
    for (const pages::Page &page : pages::all()) {
        const std::string once = repaired(page);
        // Taking the suggestion must make it go away; otherwise the same lines could be inserted
        // again and again.
        EXPECT_TRUE(suggestions(page, once).empty()) << page.number;
    }
    // a learner's own spelling of the lines still counts, and `mov dx,0` already there is the
    // repair
    EXPECT_TRUE(suggestions(pages::arithmetic, "MOV DX,0 ; clear\n  DIV  CX").empty());
    const auto spelled = suggestions(pages::arithmetic, "mov ax, A\n\tDIV  cx ; teilen");
    ASSERT_EQ(spelled.size(), 1u);
    // The new line copies the tab in front of DIV, and the learner's capitals, double space and
    // comment stay untouched.
    EXPECT_EQ(spelled.front().repaired.text, "mov ax, A\n\tmov dx, 0\n\tDIV  cx ; teilen");
    // Without a div there is nothing in front of which DX would have to be cleared.
    EXPECT_TRUE(suggestions(pages::arithmetic, "mov ax, A\nmov x4, ax").empty());
    EXPECT_TRUE(suggestions(pages::power, "mov ecx, expon\nloop @a1").empty()); // no mov erg, eax
}

// The page's own listing as an own version gives the page's register-level results.
TEST(UnchangedListing, GivesThePagesRegisterLevelResults)
{
    const Outcome one = run(pages::arithmetic, listingOf(pages::arithmetic), {{65535, 2}});
    ASSERT_EQ(one.results.size(), 5u);
    const std::vector<std::optional<Integer>> own = {one.results[0].own, one.results[1].own,
                                                     one.results[2].own, one.results[3].own,
                                                     one.results[4].own};
    // Worked in 16 bits: 65535 + 2 wraps to 1, 65535 - 2 = 65533, and 65535 * 2 = 131070 leaves
    // 65534 with DX = 1. The div then sees 65536 + 65535 = 131071, and 131071 / 2 is 65535 with
    // remainder 1.
    EXPECT_EQ(own, (std::vector<std::optional<Integer>>{1, 65533, 65534, 65535, 1}));
    const Outcome two = run(pages::comparison, listingOf(pages::comparison), {{40000, 5}});
    ASSERT_EQ(two.results.size(), 1u);
    // 40000 counts as -25536 in the signed jump, so the listing stores 2 where Pascal finds A
    // greater and stores 1.
    EXPECT_EQ(resultText(two.results[0]), "x1 = 2, Pascal: 1, anders");
    const Outcome four = run(pages::power, listingOf(pages::power), {{3, -1}});
    ASSERT_EQ(four.results.size(), 1u);
    // 2^32 - 1 multiplications by 3 leave 0xAAAAAAAB, which reads as -1431655765 in a signed
    // Integer.
    EXPECT_EQ(resultText(four.results[0]), "erg = -1431655765, Pascal: 1, anders");
}

TEST(Numbers, AreReadWithThePagesFieldRules)
{
    const std::vector<std::string> page1 = {"$10000", "abc"};
    // Page 1 keeps the lower 16 bits: $10000 is 65536 and becomes 0. "abc" has no prefix that
    // marks it as hexadecimal, and it gives 0 as well.
    EXPECT_EQ(numbersOf(pages::arithmetic, page1), (std::vector<Integer>{0, 0}));
    const std::vector<std::string> page1b = {" 70000", "x1F"};
    // A leading space is accepted, and 70000 - 65536 = 4464. The prefix x marks hexadecimal as $
    // does: 1F is 31.
    EXPECT_EQ(numbersOf(pages::arithmetic, page1b), (std::vector<Integer>{4464, 31}));
    const std::vector<std::string> page4 = {"-2", "$FFFFFFFF"};
    const std::vector<Integer> power = numbersOf(pages::power, page4);
    // Page 4 works with signed 32-bit numbers, so a minus sign is kept and $FFFFFFFF is read as
    // -1.
    EXPECT_EQ(power, (std::vector<Integer>{-2, -1}));
    EXPECT_EQ(numbersText(pages::power, power), "basis = -2, expon = -1");
}

// Four ways for a run to stop: a text that does not assemble, a fault while running, the step
// limit, and a stop request from outside. The first three count as errors with a place in the
// text; the last is a status of its own.
TEST(StoppedRuns, SayWhereAndWhy)
{
    const Outcome typo = run(pages::arithmetic, "asm\n  mov ax, A\n  mvo x1, ax\nend;", {{1, 2}});
    EXPECT_EQ(typo.status(), Status::Error);
    ASSERT_EQ(typo.errors.size(), 1u);
    // Lines and columns count from 1: `mvo` stands in the third line after two spaces, so at
    // column 3.
    EXPECT_EQ(typo.errors[0].line, 3);
    EXPECT_EQ(typo.errors[0].column, 3);
    // A text that does not assemble yields no program, so callers have to test for one before
    // stepping through it.
    EXPECT_FALSE(typo.program);
    // rfind with start position 0 can only match at the very beginning, so this tests for a
    // prefix.
    EXPECT_EQ(errorText(typo.errors[0]).rfind("Zeile 3, Spalte 3: ", 0), 0u);

    const Outcome divide = run(pages::arithmetic, listingOf(pages::arithmetic), {{7, 0}});
    EXPECT_EQ(divide.status(), Status::Error);
    ASSERT_EQ(divide.errors.size(), 1u);
    EXPECT_EQ(divide.errors[0].line, 13); // div cx
    EXPECT_EQ(divide.errors[0].column, 5);
    ASSERT_TRUE(divide.program); // kept for stepping
    EXPECT_EQ(divide.program->ending(), machine::Ending::Fault);
    // A run that ends in a fault reports no results at all, not even for x1 to x3, which were
    // stored before the div.
    EXPECT_TRUE(divide.results.empty());

    machine::RunOptions small;
    // A small limit lets the endless jump be detected after 1000 steps instead of running up to
    // the default limit.
    small.stepLimit = 1000;
    const Outcome endless = run(pages::power, "asm\n @a:\n jmp @a\nend", {{3, 4}}, small);
    ASSERT_EQ(endless.errors.size(), 1u);
    EXPECT_EQ(endless.errors[0].line, 2 + 1); // stopped before the jump
    EXPECT_EQ(endless.errors[0].message.rfind("Endlosschleife?", 0), 0u);

    std::stop_source stop;
    // The stop is requested before the run begins, so the outcome does not depend on timing
    // between threads.
    stop.request_stop();
    machine::RunOptions cancelled;
    cancelled.stop = stop.get_token();
    const Outcome halted = run(pages::power, "asm\n @a:\n jmp @a\nend", {{3, 4}}, cancelled);
    EXPECT_EQ(halted.status(), Status::Cancelled);
    EXPECT_TRUE(halted.results.empty());
}

// The learner's double loop in the high-level column's own shape: every register and label
// their own, counted up with cmp and jle.
const char *const learnersDoubleLoop = "asm\n"
                                       "   mov esi, offset x\n"
                                       "   mov edx, 1\n"
                                       "@aussen:\n"
                                       "   mov eax, 1\n"
                                       "@innen:\n"
                                       "   mov [esi + eax*2], ax\n"
                                       "   inc eax\n"
                                       "   cmp eax, A\n"
                                       "   jle @innen\n"
                                       "   inc edx\n"
                                       "   cmp edx, A\n"
                                       "   jle @aussen\n"
                                       "end;";

// At the number the page is made for, the whole double loop runs to its end: 2.5 * 10^9 stores,
// far beyond the step limit if each were interpreted, and all of them compared.
TEST(Verdicts, ACorrectDoubleLoopIsNoEndlessLoop)
{
    const Outcome full = run(pages::doubleLoop, learnersDoubleLoop, {{50000}});
    ASSERT_TRUE(full.errors.empty()) << errorText(full.errors.front());
    EXPECT_EQ(full.status(), Status::Agree);
    EXPECT_EQ(full.results.size(), 50000u);
    ASSERT_TRUE(full.program);
    // Two moves first. Each outer pass then has 4 instructions of its own (`mov eax, 1`, `inc
    // edx`, cmp and jle) and 50000 inner passes of 4, which makes 10,000,200,002 steps.
    EXPECT_EQ(full.program->steps(), 2 + 50000ull * (4 + 50000ull * 4));
    // any position of it can be shown: the middle of the middle outer pass
    const std::uint64_t middle = 2 + 25000ull * (4 + 50000ull * 4) + 1 + 4 * 777;
    // 25000 outer passes are done, so EDX is 25001. After `mov eax, 1` another 777 inner passes
    // have raised EAX from 1 to 778.
    EXPECT_EQ(full.program->at(middle).get(listings::Reg::EAX), 778u);
    EXPECT_EQ(full.program->at(middle).get(listings::Reg::EDX), 25001u);
    // the same tested at the top of each loop, as for is
    const Outcome topTested = run(pages::doubleLoop,
                                  "mov edi, offset x\nmov ebx, 1\n@k:\ncmp ebx, A\njg @fertig\n"
                                  "mov ecx, 1\n@i:\ncmp ecx, A\njg @weiter\n"
                                  "mov [edi + ecx*2], cx\ninc ecx\njmp @i\n@weiter:\ninc ebx\n"
                                  "jmp @k\n@fertig:",
                                  {{50000}});
    // A different loop shape, with the test at the top and an unconditional jump back, has to be
    // recognised too and give the same 50000 agreeing results.
    EXPECT_EQ(topTested.status(), Status::Agree);
    EXPECT_EQ(topTested.results.size(), 50000u);
}

// One own version with its numbers and everything the outcome must say about it. verdicts holds at
// most four entries, because the test shortens longer lists in the same way.
struct VerdictCase {
    const char *name;
    const pages::Page *page;
    const char *text;
    std::vector<Integer> numbers;
    Status status;
    std::vector<std::string> verdicts;
    const char *says; // in errorText() of the first error, or in one of the outcome's notes
};

class WholeEffect : public ::testing::TestWithParam<VerdictCase>
{
};

// Checks status, verdicts and wording together, so that a stray store, a refused number or a run
// with nothing to compare cannot pass as plain agreement.
TEST_P(WholeEffect, IsComparedAndNeverPassesUnseen)
{
    const VerdictCase &c = GetParam();
    const Outcome outcome = run(*c.page, c.text, c.numbers);
    EXPECT_EQ(outcome.status(), c.status);
    std::vector<std::string> all = verdicts(outcome);
    // Keeps long lists readable in the cases. OnePassTooMany has six verdicts, x[1] to x[6], of
    // which x[3] and x[4] are dropped; the stray element at the end stays visible. With the five
    // of page 1 only x3 is dropped.
    if (all.size() > 4) // the first two and the last two
        all.erase(all.begin() + 2, all.end() - 2);
    EXPECT_EQ(all, c.verdicts);
    // Notes and error texts go into one list, as the expected words may be in either, depending on
    // how the run ended.
    std::vector<std::string> said = allNotes(outcome);
    for (const assembler::Error &error : outcome.errors)
        said.push_back(errorText(error));
    EXPECT_TRUE(std::any_of(said.begin(), said.end(), [&](const std::string &s) {
        return s.find(c.says) != s.npos;
    })) << ::testing::PrintToString(said);
}

// The number of verdicts depends on the input. With B = 0 quotient and remainder have no Pascal
// value, so three results are compared and may agree. A store outside 1 to A adds a result for
// that element, as x[0] shows at A = 0, where there would otherwise be none.
INSTANTIATE_TEST_SUITE_P(
    Cases, WholeEffect,
    ::testing::Values(
        // one pass too many writes x[A + 1], which Pascal leaves 0
        VerdictCase{"OnePassTooMany",
                    &pages::doubleLoop,
                    "mov edi, offset x\nmov ecx, 1\n@1:\nmov [edi + ecx*2], cx\ninc ecx\n"
                    "cmp ecx, A\njbe @1\nmov [edi + ecx*2], cx",
                    {5},
                    Status::Differ,
                    {"x[1] gleich", "x[2] gleich", "x[5] gleich", "x[6] anders"},
                    "x[6]"},
        VerdictCase{"StrayStoreBelow",
                    &pages::doubleLoop,
                    "mov edi, offset x\nmov word ptr [edi], 9",
                    {0},
                    Status::Differ,
                    {"x[0] anders"},
                    "dieses Element bleibt 0"},
        VerdictCase{"NothingComparedAtZero",
                    &pages::doubleLoop,
                    "mov eax, 1",
                    {0},
                    Status::NothingCompared,
                    {},
                    "Mit A = 0 gibt es nichts zu vergleichen"},
        VerdictCase{"NothingComparedNamesNumbersThatWould",
                    &pages::doubleLoop,
                    "mov eax, 1",
                    {-7},
                    Status::NothingCompared,
                    {},
                    "zum Beispiel mit A = 5 (5 Ergebnisse"},
        VerdictCase{"RefusedAsThePageRefuses",
                    &pages::doubleLoop,
                    "mov eax, 1",
                    {50001},
                    Status::Refused,
                    {},
                    "A darf höchstens 50000 sein"},
        VerdictCase{"DivisorZeroComparesTheFirstThree",
                    &pages::arithmetic,
                    "mov ax, A\nadd ax, B\nmov x1, ax\nmov ax, A\nsub ax, B\nmov x2, ax\n"
                    "mov ax, A\nmul B\nmov x3, ax",
                    {7, 0},
                    Status::Agree,
                    {"x1 gleich", "x2 gleich", "x3 gleich"},
                    "x4 und x5 haben bei B = 0 keinen Pascal-Wert"},
        VerdictCase{"WordInputCut",
                    &pages::comparison,
                    "mov x1, 7",
                    {70000, 5},
                    Status::Differ,
                    {"x1 anders"},
                    "A = 70000 passt nicht in ein Word (16 Bit ohne Vorzeichen, 0 bis 65535). Wie "
                    "die Seite behält die eigene Fassung davon nur die unteren 16 Bit und rechnet "
                    "mit A = 4464."},
        VerdictCase{"NoListingFitsAWord",
                    &pages::arithmetic,
                    "mov ax, A\nadd ax, B\nmov x1, ax",
                    {65535, 2},
                    Status::Differ,
                    {"x1 anders", "x2 anders", "x4 anders", "x5 anders"},
                    "x1 ist ein Word"},
        VerdictCase{"SameAfterTwoToThe32Passes",
                    &pages::power,
                    "mov eax, 1\nmov ecx, expon\n@a1:\nmul basis\nloop @a1\nmov erg, eax",
                    {3, 0},
                    Status::Agree,
                    {"erg gleich"},
                    "Gleiche Werte, aber nicht, weil die eigene Schleife übersprungen wurde. "
                    "Beginnt ECX mit 0"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Verdicts, AnOutcomeWithoutResultsNeverAgrees)
{
    // the empty text on every page, on numbers with and without results
    for (const pages::Page &page : pages::all()) {
        // For the double loop 0 leaves nothing to compare and 50001 is refused, while 5 has
        // results that the empty text cannot match.
        for (const Integer n : {0, 5, 50001}) {
            // Each field of the page gets the same number, so the list has the length the page
            // expects.
            const std::vector<Integer> numbers(page.fields.size(), n);
            const Outcome empty = run(page, "", numbers);
            EXPECT_NE(empty.status(), Status::Agree) << page.number << " " << n;
        }
    }
    // With line and column 0 the error belongs to no place in the text, and errorText leaves out
    // the "Zeile ..., Spalte ...:" prefix.
    EXPECT_EQ(errorText({0, 0, "A darf höchstens 50000 sein"}), "A darf höchstens 50000 sein");
}

TEST(Numbers, TypedNumbersKeepWhatTheFieldSays)
{
    const std::vector<std::string> page1 = {" 70000", "abc"};
    // Unlike numbersOf, which gives 4464 for the same field, this keeps 70000. The note about a
    // number that does not fit a Word needs the value as typed.
    EXPECT_EQ(typedNumbers(pages::arithmetic, page1), (std::vector<Integer>{70000, 0}));
    const Outcome cut = run(pages::arithmetic, "mov ax, A\nmov x4, ax", {{70000, 3}});
    // run() takes the typed numbers and reports the ones it really worked with: 70000 is cut to
    // 4464, and 3 stays.
    EXPECT_EQ(cut.numbers, (std::vector<Integer>{4464, 3}));
    EXPECT_EQ(numbersText(pages::arithmetic, cut.numbers), "A = 4464, B = 3");
}

// The step panel on an own version says what holds for it, not what the page's listing would do.
TEST(Stepping, NotesAreAboutTheOwnVersion)
{
    const Outcome guarded = run(pages::power, repaired(pages::power), {{3, 0}});
    ASSERT_TRUE(guarded.program);
    // Step 0 of two versions with the same numbers: the repaired one gets no note, while the
    // page's own listing does, since with expon = 0 it goes through 2^32 passes.
    EXPECT_EQ(stepping::describe(pages::power, *guarded.program, 0).note, "");
    EXPECT_NE(stepping::describe(pages::power, listings::powerProgram(3, 0), 0).note, "");

    const Outcome divide =
        run(pages::arithmetic, "asm\n mov ax, A\n mov dx, 0\n mov bx, 0\n div bx\nend", {{5, 6}});
    ASSERT_TRUE(divide.program);
    // steps() is the last position there is, the state in which the div by zero is about to run.
    const stepping::Shown atFault =
        stepping::describe(pages::arithmetic, *divide.program, divide.program->steps());
    EXPECT_EQ(atFault.note, divide.program->endingText());
    // This version divides by BX. A note naming CX, the divisor in the page's listing, would
    // describe the wrong program.
    EXPECT_EQ(atFault.note.find("CX"), std::string::npos) << atFault.note;
}

} // namespace
} // namespace tavelin::ownVersion

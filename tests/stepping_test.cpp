// The step session on a fake panel: where it starts, moving forwards and back, the changed
// registers, the marked lines and the notes at the telling places.
#include <gtest/gtest.h>

#include "ownversion/ownversion.h"
#include "pages/listings.h"
#include "pages/pages.h"
#include "teaching/panelstate.h"
#include "teaching/stepping.h"

namespace tavelin::stepping
{
namespace
{

using machine::Program;

struct FakePanel : StepView {
    void present(const Shown &shown) override { seen.push_back(shown); }
    const Shown &last() const { return seen.back(); }
    std::string value(const std::string &key) const
    {
        for (const Value &v : last().values)
            if (v.key == key)
                return v.text;
        for (const Value &v : last().flags)
            if (v.key == key)
                return v.text;
        return "(none)";
    }
    std::vector<std::string> changed() const
    {
        std::vector<std::string> keys;
        for (const Value &v : last().values)
            if (v.changed)
                keys.push_back(v.key);
        for (const Value &v : last().flags)
            if (v.changed)
                keys.push_back(v.key);
        return keys;
    }
    std::vector<Shown> seen;
};

struct SessionTest : ::testing::Test {
    FakePanel panel;
    Session session{panel};

    void forward(int times)
    {
        for (int i = 0; i < times; ++i)
            session.forward();
    }
};

TEST_F(SessionTest, IsOffUntilTheFirstClick)
{
    EXPECT_FALSE(session.active());
    session.forward();
    session.back();
    session.toEnd();
    EXPECT_TRUE(panel.seen.empty());
}

TEST_F(SessionTest, Page1StepsForwardsAndBack)
{
    session.begin(pages::arithmetic, listings::arithmeticProgram(300, 300));
    EXPECT_EQ(panel.last().counter, "Schritt 0 von 14");
    EXPECT_EQ(panel.last().registerLine, 1); // "    mov ax, A"
    EXPECT_EQ(panel.last().highLevelLine, 0);
    EXPECT_EQ(panel.value("AX"), "?");
    EXPECT_EQ(panel.value("CF"), "\u2013"); // no instruction has written it yet
    EXPECT_TRUE(panel.changed().empty());
    EXPECT_FALSE(panel.last().canGoBack);

    forward(9); // through mul cx
    EXPECT_EQ(panel.last().counter, "Schritt 9 von 14");
    EXPECT_EQ(panel.value("AX"), "24464 $5F90");
    EXPECT_EQ(panel.value("DX"), "1 $0001");
    EXPECT_EQ(panel.value("CF"), "1");
    EXPECT_EQ(panel.value("ZF"), "?");
    EXPECT_EQ(panel.changed(), (std::vector<std::string>{"AX", "DX", "CF", "ZF", "SF", "OF"}));
    EXPECT_EQ(panel.last().registerLine, 10); // "    mov x3, ax", with x3 := A * B
    EXPECT_EQ(panel.last().highLevelLine, 2);

    session.back();
    EXPECT_EQ(panel.last().counter, "Schritt 8 von 14");
    EXPECT_EQ(panel.value("AX"), "300 $012C");
    EXPECT_EQ(panel.value("DX"), "?");
    EXPECT_EQ(panel.last().registerLine, 9); // mul cx about to run again
    session.forward();
    EXPECT_EQ(panel.value("AX"), "24464 $5F90");

    session.toEnd();
    EXPECT_EQ(panel.last().counter, "Schritt 14 von 14");
    EXPECT_EQ(panel.value("AX"), "219 $00DB");
    EXPECT_EQ(panel.value("DX"), "136 $0088");
    EXPECT_EQ(panel.last().registerLine, -1);
    EXPECT_FALSE(panel.last().canGoForward);
    const std::size_t shownBefore = panel.seen.size();
    session.forward(); // nothing beyond the end
    EXPECT_EQ(panel.seen.size(), shownBefore);
}

// At div cx the panel says that DX still holds the product's upper half, so DX:AX is divided.
TEST_F(SessionTest, Page1SaysWhatDivCxDividesAndWhatSetEachFlag)
{
    session.begin(pages::arithmetic, listings::arithmeticProgram(300, 300));
    const std::vector<std::string> &flagNotes = panel.last().flagNotes;
    ASSERT_EQ(flagNotes.size(), 4u);
    EXPECT_NE(flagNotes[0].find("Bisher hat kein Befehl"), std::string::npos) << flagNotes[0];
    forward(11);
    ASSERT_EQ(panel.last().registerLine, 12); // "    div cx"
    const std::string &note = panel.last().note;
    for (const char *fact :
         {"DX:AX, nicht AX allein", "noch 1, die obere Hälfte",
          "1\u00A0·\u00A065536\u00A0+\u00A0300\u00A0=\u00A065836", "Quotienten 219", "Rest 136"})
        EXPECT_NE(note.find(fact), std::string::npos) << note << "\n  lacks: " << fact;
    // The flags come from mul cx: CF from DX, ZF left undefined.
    const std::vector<std::string> &afterMul = panel.last().flagNotes;
    EXPECT_NE(afterMul[0].find("Übertragsflag CF = 1"), std::string::npos) << afterMul[0];
    EXPECT_NE(afterMul[0].find("mul cx"), std::string::npos) << afterMul[0];
    EXPECT_NE(afterMul[1].find("unbestimmt („?“)"), std::string::npos) << afterMul[1];
    session.forward();
    EXPECT_EQ(panel.last().note, "");
    EXPECT_NE(panel.last().flagNotes[0].find("div cx"), std::string::npos);
    EXPECT_NE(panel.last().flagNotes[0].find("unbestimmt"), std::string::npos);

    session.begin(pages::arithmetic, listings::arithmeticProgram(3, 5));
    forward(11);
    EXPECT_NE(panel.last().note.find("In DX steht 0"), std::string::npos) << panel.last().note;
}

TEST_F(SessionTest, Page1WithoutDivisorStopsAtTheDivideError)
{
    session.begin(pages::arithmetic, listings::arithmeticProgram(300, 0));
    session.toEnd();
    EXPECT_EQ(panel.last().counter, "Schritt 11 von 11");
    EXPECT_EQ(panel.last().registerLine, 12); // "    div cx"
    EXPECT_EQ(panel.value("CX"), "0 $0000");
    EXPECT_NE(panel.last().note.find("Divisionsfehler"), std::string::npos);
    EXPECT_NE(panel.last().note.find("CX\u00A0=\u00A00"), std::string::npos);
    EXPECT_NE(panel.last().note.find("Division durch Null"), std::string::npos);
    EXPECT_FALSE(panel.last().canGoForward);
    session.back();
    EXPECT_EQ(panel.last().note, "");
}

TEST_F(SessionTest, Page2SaysWhetherJgJumpsAndWhy)
{
    session.begin(pages::comparison, listings::comparisonProgram(40000, 5));
    forward(2);
    EXPECT_EQ(panel.last().registerLine, 3); // "   jg @1"
    const std::string &note = panel.last().note;
    EXPECT_NE(note.find("ZF\u00A0=\u00A00, SF\u00A0=\u00A01 und OF\u00A0=\u00A00"),
              std::string::npos)
        << note;
    EXPECT_NE(note.find("springt jg nicht"), std::string::npos) << note;
    EXPECT_NE(note.find("AX\u00A0=\u00A0\u221225536 und B\u00A0=\u00A05"), std::string::npos)
        << note;
    session.forward();
    EXPECT_EQ(panel.last().registerLine, 4); // "   mov ax, 2": not taken
    EXPECT_EQ(panel.last().note, "");

    session.begin(pages::comparison, listings::comparisonProgram(5, 40000));
    forward(2);
    EXPECT_NE(panel.last().note.find("springt jg nach @1"), std::string::npos);
    session.forward();
    EXPECT_EQ(panel.last().registerLine, 8); // "   mov ax, 1", after the label
    session.begin(pages::comparison, listings::comparisonProgram(7, 7));
    forward(2);
    EXPECT_NE(panel.last().note.find("ZF\u00A0=\u00A01"), std::string::npos);
}

TEST_F(SessionTest, Page3ShowsTheElementAndWhatTheTimedLoopDoes)
{
    session.begin(pages::doubleLoop, listings::doubleLoopProgram(5));
    EXPECT_EQ(panel.last().counter, "Schritt 0 von 28");
    const std::string &note = panel.last().note;
    EXPECT_NE(note.find("(A\u00A0\u2212\u00A01) Durchläufen"), std::string::npos) << note;
    EXPECT_NE(note.find("4 Durchläufe mit je 4 Speicherbefehlen, 16 Speicherbefehle"),
              std::string::npos)
        << note;
    EXPECT_EQ(note.find("Ende von Array x"), std::string::npos);
    forward(3 + 5 + 0); // the second pass's store about to run: shown as such, not bold
    EXPECT_EQ(panel.value("Element"), "x[1] := 1 (als Nächstes)");
    EXPECT_FALSE(panel.last().values.back().changed);
    EXPECT_EQ(panel.value("EDI"), "0 $00000000");
    EXPECT_EQ(panel.value("EBX"), "2 $00000002");
    session.forward(); // the store has run: bold now, and only now
    EXPECT_EQ(panel.value("Element"), "x[1] := 1");
    EXPECT_TRUE(panel.last().values.back().changed);
    session.forward();
    EXPECT_EQ(panel.value("Element"), "x[1] := 1");
    EXPECT_FALSE(panel.last().values.back().changed);

    session.begin(pages::doubleLoop, listings::doubleLoopProgram(1));
    EXPECT_NE(panel.last().note.find("schreibt die gemessene Doppel-Schleife nichts"),
              std::string::npos);
    EXPECT_NE(panel.last().note.find("x[0]\u00A0:=\u00A00"), std::string::npos)
        << panel.last().note; // the shown loop does write once

    session.begin(pages::doubleLoop, listings::doubleLoopProgram(-1));
    EXPECT_NE(panel.last().note.find("4294967295 Durchläufen"), std::string::npos);
    EXPECT_NE(panel.last().note.find("über das Ende von Array x"), std::string::npos);
    EXPECT_NE(panel.last().note.find("schreibt die gemessene Doppel-Schleife nichts"),
              std::string::npos);
    session.toEnd();
    // The last pass stores at EBX = 2 · 4294967294 modulo 2^32: 4 bytes before x.
    EXPECT_EQ(panel.value("Element"), "x[−2] := 65534 (vor Array x)");

    // With A = 0, ECX starts with A's bit pattern; the note must say why the loop goes on.
    session.begin(pages::doubleLoop, listings::doubleLoopProgram(0));
    session.toEnd();
    EXPECT_EQ(panel.value("Element"), "x[−1] := 65535 (vor Array x)");
    session.begin(pages::doubleLoop, listings::doubleLoopProgram(0));
    EXPECT_NE(panel.last().note.find("nach inc ecx"), std::string::npos) << panel.last().note;
    EXPECT_NE(panel.last().note.find("4294967296 Durchläufen"), std::string::npos);

    // Above the maximum the click was refused: nothing was timed.
    session.begin(pages::doubleLoop, listings::doubleLoopProgram(60000));
    EXPECT_NE(panel.last().note.find("nichts gemessen"), std::string::npos) << panel.last().note;
    EXPECT_EQ(panel.last().note.find("Durchläufe mit je"), std::string::npos);
}

TEST_F(SessionTest, Page4RunsEveryPassToTheEndAndBack)
{
    session.begin(pages::power, listings::powerProgram(3, 5));
    session.toEnd();
    EXPECT_EQ(panel.last().counter, "Schritt 13 von 13");
    EXPECT_EQ(panel.value("EAX"), "243 $000000F3");
    EXPECT_EQ(panel.last().note, "");

    session.begin(pages::power, listings::powerProgram(3, 0));
    EXPECT_NE(panel.last().note.find("4294967296-mal"), std::string::npos);
    session.begin(pages::power, listings::powerProgram(3, -1)); // the count is expon's bit pattern
    EXPECT_NE(panel.last().note.find("ohne Vorzeichen"), std::string::npos) << panel.last().note;
    EXPECT_NE(panel.last().note.find("$FFFFFFFF"), std::string::npos);
    EXPECT_EQ(panel.last().note.find("erst herunter"), std::string::npos);
    session.begin(pages::power, listings::powerProgram(3, 0));
    session.toEnd();
    EXPECT_EQ(panel.last().counter, "Schritt 8589934595 von 8589934595");
    EXPECT_EQ(panel.value("EAX"), "1 $00000001");
    session.back();
    session.back(); // the last loop about to run
    EXPECT_EQ(panel.value("ECX"), "1 $00000001");
    EXPECT_EQ(panel.last().registerLine, 5);
    EXPECT_EQ(panel.last().highLevelLine, 0);
}

// A flag no instruction has written yet shows "–"; one the instruction that wrote it last leaves
// undefined shows "?", and its tooltip names that instruction. Page 4's loop runs 2^32 times with
// exponent 0: the last writer is found back from the end at once.
TEST(Flags, NotYetWrittenAndUndefinedAreTold)
{
    using machine::Flag;
    const std::string dash = "\u2013";
    const struct {
        const char *name;
        const pages::Page &page;
        Program program;
        std::uint64_t step;
        Flag flag;
        std::string text;
        std::string noteSays; // what the flag's tooltip must say
    } cases[] = {
        {"page 1 before add", pages::arithmetic, listings::arithmeticProgram(300, 300), 2, Flag::CF,
         dash, "Bisher hat kein Befehl"},
        {"page 1 after add", pages::arithmetic, listings::arithmeticProgram(300, 300), 3, Flag::ZF,
         "0", "ZF = 0. Zuletzt hat der Befehl add"},
        {"page 1 after mul", pages::arithmetic, listings::arithmeticProgram(300, 300), 9, Flag::SF,
         "?", "nach mul legt der Prozessor keinen Wert"},
        {"page 1 at the end", pages::arithmetic, listings::arithmeticProgram(300, 300), 14,
         Flag::OF, "?", "nach div legt der Prozessor keinen Wert"},
        {"page 2 before cmp", pages::comparison, listings::comparisonProgram(8, 5), 1, Flag::OF,
         dash, "Bisher hat kein Befehl"},
        {"page 4 after mul", pages::power, listings::powerProgram(3, 0), 3, Flag::CF, "0",
         "CF = 0. Zuletzt hat der Befehl mul"},
        {"page 4 at the end", pages::power, listings::powerProgram(3, 0), 8589934595, Flag::ZF, "?",
         "nach mul legt der Prozessor keinen Wert"},
    };
    for (const auto &c : cases) {
        const Shown shown = describe(c.page, c.program, c.step);
        const Value &flag = shown.flags.at(static_cast<std::size_t>(c.flag));
        EXPECT_EQ(flag.text, c.text) << c.name;
        const std::string &note = shown.flagNotes.at(static_cast<std::size_t>(c.flag));
        EXPECT_NE(note.find(c.noteSays), std::string::npos) << c.name << ": " << note;
    }
    for (const pages::Page &page : pages::all()) {
        for (const Value &flag : flagRowsOf(page)) // before the page's first click
            EXPECT_EQ(flag.text, dash) << flag.key;
    }
}

// A learner's program on page 3, run as the own-version window runs it (A = 5).
Program learners(const std::string &text, std::uint64_t stepLimit = machine::defaultStepLimit)
{
    machine::RunOptions options;
    options.stepLimit = stepLimit;
    const std::vector<Integer> numbers{5};
    auto run = ownVersion::run(pages::doubleLoop, text, numbers, options);
    if (!run.program)
        ADD_FAILURE() << "does not assemble: " << text;
    return *run.program;
}

// Any position of any learner program is found from the nearest checkpoint: the instructions
// interpreted for it stay far below the run's length, wherever its flags were last written. The
// checkpoints lie about a 256th of the step limit apart; a position costs a replay from one, and
// another for a flag whose writer ran at full speed and not in the last steps before it.
TEST(LearnerPrograms, EveryPositionIsAtHandWithoutSearchingBack)
{
    const std::string dash = "\u2013";
    constexpr std::uint64_t tenTo8 = 100'000'000;
    const struct {
        const char *name;
        std::string text;
        std::uint64_t stepLimit;
        machine::Ending ending;
        std::string cf, zf; // the flags' texts at the end, and what their notes name
        std::string cfSetBy, zfSetBy;
    } cases[] = {
        // `loop` writes no flag: the pupil's 10^8 passes
        {"10^8 passes of loop", "asm\n mov ecx, 100000000\n @x:\n loop @x\nend",
         machine::defaultStepLimit, machine::Ending::End, dash, dash, "Bisher hat kein Befehl",
         "Bisher hat kein Befehl"},
        // inc writes ZF but never CF, to the step limit
        {"endless inc and jmp", "asm\n mov ax, 0\n @x:\n inc ax\n jmp @x\nend", tenTo8,
         machine::Ending::StepLimit, dash, "0", "Bisher hat kein Befehl", "Befehl inc ax"},
        // the flags written once before a long loop that writes none
        {"cmp before the loop",
         "asm\n mov ax, 3\n cmp ax, 5\n mov ecx, 100000000\n @x:\n "
         "loop @x\nend",
         machine::defaultStepLimit, machine::Ending::End, "1", "0", "Befehl cmp ax, 5",
         "Befehl cmp ax, 5"},
        // CF written in the loop's first passes only, by an add it jumps over from then on;
        // counting down, with other registers
        {"add skipped after nine passes",
         "asm\n mov ecx, 3000000\n mov edx, 10\n mov esi, 0\n @a:\n dec edx\n jle @b\n add esi, "
         "1\n @b:\n loop @a\nend",
         machine::defaultStepLimit, machine::Ending::End, "0", "0", "Befehl add esi, 1",
         "Befehl dec edx"},
        // xor r, r writes every flag; the loop then writes only ZF, SF and OF
        {"xor then dec to the limit",
         "asm\n mov ebx, 7\n xor ebx, ebx\n @a:\n dec ebx\n jmp @a\nend", tenTo8,
         machine::Ending::StepLimit, "0", "0", "Befehl xor ebx, ebx", "Befehl dec ebx"},
    };
    for (const auto &c : cases) {
        const Program program = learners(c.text, c.stepLimit);
        EXPECT_EQ(program.ending(), c.ending) << c.name;
        for (const std::uint64_t step : {program.steps(), program.steps() - 1,
                                         program.steps() / 2 + 12345, std::uint64_t{1}}) {
            EXPECT_LE(program.position(step).interpreted, c.stepLimit / 32)
                << c.name << " at " << step;
        }
        FakePanel panel;
        Session session{panel};
        session.begin(pages::doubleLoop, program);
        session.toEnd();
        const auto flag = [&](machine::Flag f) {
            return panel.last().flags.at(static_cast<std::size_t>(f));
        };
        const auto note = [&](machine::Flag f) {
            return panel.last().flagNotes.at(static_cast<std::size_t>(f));
        };
        EXPECT_EQ(flag(machine::Flag::CF).text, c.cf) << c.name;
        EXPECT_EQ(flag(machine::Flag::ZF).text, c.zf) << c.name;
        EXPECT_NE(note(machine::Flag::CF).find(c.cfSetBy), std::string::npos)
            << c.name << ": " << note(machine::Flag::CF);
        EXPECT_NE(note(machine::Flag::ZF).find(c.zfSetBy), std::string::npos)
            << c.name << ": " << note(machine::Flag::ZF);
        session.back();
        session.back();
        session.forward();
        EXPECT_EQ(panel.last().step, program.steps() - 1) << c.name;
    }
}

// What a position shows must not depend on where the checkpoints lie: every position of short
// runs, with small step limits so that checkpoints fall inside the loops, agrees with a run of
// the same program read one step at a time from its start.
TEST(LearnerPrograms, FlagWritersAgreeWithAStepByStepRun)
{
    const char *texts[] = {
        "asm\n mov ecx, 3000\n mov edx, 10\n mov esi, 0\n @a:\n dec edx\n jle @b\n add esi, 1\n "
        "@b:\n loop @a\nend",
        "asm\n mov ax, 1\n mov cl, 0\n @a:\n shl ax, cl\n inc cl\n and cl, 3\n cmp ax, 0\n "
        "jmp @a\nend",
        "asm\n mov edi, offset x\n mov ecx, 3000\n @a:\n mov [edi], cx\n add edi, 2\n loop "
        "@a\n mul ecx\nend",
    };
    for (const char *text : texts) {
        const Program program = learners(text, 12000);
        std::array<std::optional<std::size_t>, machine::flagCount> writers{};
        machine::State state = program.at(0);
        for (std::uint64_t step = 0; step <= program.steps(); ++step) {
            const machine::Position position = program.position(step);
            ASSERT_EQ(position.writers, writers) << text << " at " << step;
            if (step == program.steps())
                break;
            machine::State next = program.at(step + 1);
            // the line just run wrote each flag whose value or knowledge could differ
            machine::State probe = state;
            for (std::size_t f = 0; f < machine::flagCount; ++f) {
                for (const bool value : {false, true}) {
                    probe = state;
                    probe.flags[f] = value;
                    machine::step(program.listing(), probe);
                    if (probe.flags[f] != machine::FlagValue(value))
                        writers[f] = state.line;
                }
            }
            state = next;
        }
    }
}

// The row of x names the element the instruction about to run really writes, as the machine
// works it out from that instruction's operands: not the page's own x[(EDI + EBX) / 2].
TEST(LearnerPrograms, TheNextStoreIsTheOneTheInstructionMakes)
{
    const struct {
        const char *name;
        std::string text;
        std::uint64_t step;
        std::string element;
    } cases[] = {
        {"another register as index",
         "asm\n mov edi, offset x\n mov ebx, 100\n mov cx, 1\n mov esi, 2\n mov [edi + esi], "
         "cx\nend",
         4, "x[1] := 1 (als Nächstes)"},
        {"a constant stored",
         "asm\n mov esi, offset x\n mov ebx, 40\n mov word ptr [esi + 6], 7\nend", 2,
         "x[3] := 7 (als Nächstes)"},
        {"made, then shown as made",
         "asm\n mov edi, offset x\n mov ebx, 100\n mov cx, 1\n mov esi, 2\n mov [edi + esi], "
         "cx\nend",
         5, "x[1] := 1"},
        {"an unknown value", "asm\n mov edi, offset x\n mov [edi], dx\nend", 1, "\u2013"},
    };
    for (const auto &c : cases) {
        const Shown shown = describe(pages::doubleLoop, learners(c.text), c.step);
        EXPECT_EQ(shown.values.back().text, c.element) << c.name;
    }
}

} // namespace
} // namespace tavelin::stepping

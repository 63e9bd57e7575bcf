// The worksheet's data: the trace table of each kind of run (straight, stopped by a divide
// error, loops with passes left out), the class version's blanks, the CSV, the input lines and
// the file name.
#include <gtest/gtest.h>

#include "pageclicks.h"
#include "pages/listings.h"
#include "pages/pages.h"
#include "teaching/causes.h"
#include "teachingstyle.h"
#include "worksheets/worksheet.h"
#include "worksheets/worksheettexts.h"

namespace tavelin::worksheet
{
namespace
{

using machine::Program;
using Kind = TraceRow::Kind;

// Looks the key up among the registers and other values first, then among the flags, and returns
// the text of the first match.
std::string valueOf(const TraceRow &row, const std::string &key)
{
    // The braces hold pointers, so neither list is copied; this works only while both members have
    // the same type.
    for (const auto *values : {&row.values, &row.flags}) {
        for (const stepping::Value &value : *values) {
            if (value.key == key)
                return value.text;
        }
    }
    // An absent key must not look like an empty cell: the Element column is "" wherever nothing
    // was stored, and tests compare with that.
    return "(none)";
}

// The page whose register-level listing a program runs.
const pages::Page &pageOf(const Program &program)
{
    // Compares the address of the listing, not its text. A program finds its page only if both
    // refer to the same listing data; an equal copy elsewhere would match no page.
    for (const pages::Page &page : pages::all()) {
        if (page.registerLevel().data() == program.listing().data())
            return page;
    }
    // The result is a reference, so there is no null to return. The exception fails the test that
    // asked.
    throw std::logic_error("a program of no page");
}

// Reduces result lines to their texts, in order, so that one comparison covers both the number of
// lines and what they say.
std::vector<std::string> textsOf(const std::vector<ResultLine> &lines)
{
    std::vector<std::string> texts;
    for (const ResultLine &line : lines)
        texts.push_back(line.text);
    return texts;
}

// Reduces a table to the sequence of its row kinds, which Loops compares with a pattern put
// together from steps() and leftOut.
std::vector<Kind> kindsOf(const TraceTable &table)
{
    std::vector<Kind> kinds;
    for (const TraceRow &row : table.rows)
        kinds.push_back(row.kind);
    return kinds;
}

// 300 · 300 = 90000 is 1 · 65536 + 24464, so mul leaves 1 in DX. The later "mov ax, A" replaces
// only AX, and div therefore divides 65536 + 300 = 65836 by 300: quotient 219, remainder 136.
TEST(TraceTable, Page1HasARowForEveryInstructionWithTheStateAfterIt)
{
    const TraceTable table = traceTable(pages::arithmetic, listings::arithmeticProgram(300, 300));
    ASSERT_EQ(table.rows.size(), 14u);
    EXPECT_EQ(table.steps, 14u);
    // Step numbers start at 1 and row indexes at 0, so without left-out passes the row of step n
    // is rows[n - 1]. The fixed indexes below depend on this.
    for (std::size_t i = 0; i < table.rows.size(); ++i)
        EXPECT_EQ(table.rows[i].step, i + 1);

    const TraceRow &load = table.rows[10]; // "    mov ax, A" before div cx
    EXPECT_EQ(load.instruction, "mov ax, A");
    EXPECT_EQ(valueOf(load, "AX"), "300 $012C");
    EXPECT_EQ(valueOf(load, "DX"), "1 $0001");

    const TraceRow &divide = table.rows[11];
    EXPECT_EQ(divide.instruction, "div cx");
    // Line numbers in a row count from 0 for both listings; the cells and the CSV add 1 before
    // they show them.
    EXPECT_EQ(divide.line, 12);         // the listing's 13th line
    EXPECT_EQ(divide.highLevelLine, 3); // x4 := A  div  B
    EXPECT_EQ(valueOf(divide, "AX"), "219 $00DB");
    EXPECT_EQ(valueOf(divide, "DX"), "136 $0088");
    EXPECT_EQ(valueOf(divide, "CF"), "?"); // div leaves every flag undefined

    const TraceRow &multiply = table.rows[8];
    EXPECT_EQ(multiply.instruction, "mul cx");
    // CF is 1 because the product 90000 needs the upper half in DX. Unlike CF and OF, ZF has no
    // defined value after mul.
    EXPECT_EQ(valueOf(multiply, "CF"), "1");
    EXPECT_EQ(valueOf(multiply, "ZF"), "?");
    for (const stepping::Value &value : multiply.values)
        EXPECT_EQ(value.changed, value.key != "CX") << value.key; // mul writes DX:AX
}

// With B = 0 the run ends within step 12. The failing instruction still gets a row, with its own
// kind and a message, and the two instructions that follow it in a full run of 14 get none.
TEST(TraceTable, ARunStoppedByTheDivideErrorEndsAtDivCx)
{
    const TraceTable table = traceTable(pages::arithmetic, listings::arithmeticProgram(300, 0));
    ASSERT_EQ(table.rows.size(), 12u);
    const TraceRow &last = table.rows.back();
    EXPECT_EQ(last.kind, Kind::DivideError);
    EXPECT_EQ(last.step, 12u);
    EXPECT_EQ(last.instruction, "div cx");
    EXPECT_EQ(last.line, 12);
    EXPECT_NE(last.text.find("Divisionsfehler"), std::string::npos) << last.text;
    EXPECT_EQ(table.rows[10].instruction, "mov ax, A");
    EXPECT_EQ(table.rows[10].kind, Kind::Step);
}

TEST(TraceTable, Page2FollowsTheJumpTaken)
{
    // As a signed word 40000 is 40000 − 65536 = −25536, so 5 is the greater and jg jumps. An
    // unsigned comparison would have fallen through to other instructions.
    const TraceTable table =
        traceTable(pages::comparison, listings::comparisonProgram(5, 40000)); // signed: 5 > -25536
    std::vector<std::string> instructions;
    for (const TraceRow &row : table.rows)
        instructions.push_back(row.instruction);
    EXPECT_EQ(instructions, (std::vector<std::string>{"mov ax, A", "cmp ax, B", "jg @1",
                                                      "mov ax, 1", "mov x1, ax"}));
    // The step after the jump carries the line of the jump's target. Line numbers must come from
    // the instruction that was run, not from counting rows.
    EXPECT_EQ(table.rows[3].line, 8); // after the label @1
}

// One run of a loop, with the row pattern its table must have.
struct LoopCase {
    const char *name;
    Program program;
    // How many passes from the start are asked for in full. The pass of the first carry and the
    // last pass are shown in addition, so 0 still leaves rows of passes.
    std::uint64_t passesInFull;
    std::vector<Kind> kinds;
    std::string leftOut; // in the left-out row's text; empty: there is none
};

// Empty on purpose: it only ties the tests to LoopCase as their parameter.
class Loops : public ::testing::TestWithParam<LoopCase>
{
};

// A stretch of ordinary rows. A loop's stretch is counted as the steps before it plus passes times
// steps per pass, such as 2 + 3 · 2 = 8.
std::vector<Kind> steps(std::size_t count)
{
    return std::vector<Kind>(count, Kind::Step);
}

// Joins two patterns. The left one is taken by value and extended, so the named pattern leftOut
// can stand in many sums unchanged: steps(8) + leftOut + steps(2) has 11 entries.
std::vector<Kind> operator+(std::vector<Kind> a, const std::vector<Kind> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The pattern for one left-out row. Inside a LoopCase the same name means the text expected in
// such a row.
const std::vector<Kind> leftOut = {Kind::LeftOut};

// Checks each case twice: the shape of the table against the pattern written by hand, then the
// contents of its step rows against the step model, asked separately for the same step.
TEST_P(Loops, ShowTheFirstPassesAndTheLastInFull)
{
    const LoopCase &c = GetParam();
    const TraceTable table = traceTable(pageOf(c.program), c.program, c.passesInFull);
    EXPECT_EQ(kindsOf(table), c.kinds);
    // The count includes the passes left out, so it must not depend on passesInFull.
    EXPECT_EQ(table.passes, c.program.passes());
    // The left-out rows say which passes they leave out.
    bool said = c.leftOut.empty();
    // One matching row is enough, because a table can have two left-out rows and the case names
    // the text of just one.
    for (const TraceRow &row : table.rows)
        said = said || (row.kind == Kind::LeftOut && row.text.find(c.leftOut) != std::string::npos);
    EXPECT_TRUE(said) << c.leftOut;
    // Every step row carries the step model's state after that step.
    for (const TraceRow &row : table.rows) {
        // Special rows have no counterpart in the step model and are passed over.
        if (row.kind != Kind::Step)
            continue;
        // Asked by the row's step number, not by its index: after a gap the two no longer go
        // together.
        const stepping::Shown shown = stepping::describe(pageOf(c.program), c.program, row.step);
        // Has to stop the test on a mismatch, since the loop below indexes both lists by the same
        // i.
        ASSERT_EQ(row.flags.size(), shown.flags.size());
        for (std::size_t i = 0; i < shown.flags.size(); ++i)
            EXPECT_EQ(row.flags[i].text, shown.flags[i].text) << row.step;
        // Of the values, only the first one the step model lists is compared, looked up by its
        // key.
        EXPECT_EQ(valueOf(row, shown.values[0].key), shown.values[0].text) << row.step;
    }
    // Whatever is left out, the table must reach the program's last step.
    EXPECT_EQ(table.rows.back().step, c.program.steps());
}

// In powerProgram pass n takes steps 2n + 1 and 2n + 2. For passes 4 to 20 that is steps 9 to 42,
// and for 2^40, whose carry comes in pass 32, passes 4 to 31 are steps 9 to 64. If the carry pass
// is among the first passes, or there is no carry, one gap remains. Exponent 0 means 2^32 passes
// and −1 means 2^32 − 1. Asking for 1000 passes shows 99.
INSTANTIATE_TEST_SUITE_P(
    PagesThreeAndFour, Loops,
    ::testing::Values(
        // 2 before the loop, 2 per pass, 1 after: passes 1 to 3, one row, pass 21 (3^21 is the
        // first power past 2^32: the carry), one row, pass 2^32, the end.
        LoopCase{"Power3Expon0", listings::powerProgram(3, 0), 3,
                 steps(8) + leftOut + steps(2) + leftOut + steps(3),
                 "ausgelassen: 17 von 4294967296 Durchläufen insgesamt, Schritt 9 bis 42"},
        LoopCase{"Power2Expon40ShowsThePassOfTheCarry", listings::powerProgram(2, 40), 3,
                 steps(8) + leftOut + steps(2) + leftOut + steps(3),
                 "ausgelassen: 28 von 40 Durchläufen insgesamt, Schritt 9 bis 64"},
        LoopCase{"Power2Expon40CarryInFull", listings::powerProgram(2, 40), 32,
                 steps(2 + 32 * 2) + leftOut + steps(3), "Durchlauf 33 bis 39"},
        LoopCase{"Power2Expon4AllPasses", listings::powerProgram(2, 4), 3, steps(11), ""},
        LoopCase{"Power2Expon5OnePassLeftOut", listings::powerProgram(2, 5), 3,
                 steps(8) + leftOut + steps(3), "Durchlauf 4 ausgelassen: 1 von 5 Durchläufen"},
        LoopCase{"Power3Expon0OnlyTheCarryAndTheLastPass", listings::powerProgram(3, 0), 0,
                 steps(2) + leftOut + steps(2) + leftOut + steps(3), "Durchl"},
        LoopCase{"PassesInFullHaveALimit", listings::powerProgram(3, -1), 1000,
                 steps(2 + 99 * 2) + leftOut + steps(3), "Durchlauf 100 bis 4294967294"},
        // 3 before the loop, 5 per pass, nothing after.
        LoopCase{"DoubleLoop20000", listings::doubleLoopProgram(20000), 3,
                 steps(18) + leftOut + steps(5), "Durchlauf 4 bis 19999 ausgelassen"},
        LoopCase{"DoubleLoopA1", listings::doubleLoopProgram(1), 3, steps(8), ""}),
    [](const auto &info) { return std::string(info.param.name); });

// Rows 0 to 7 are the start and passes 1 to 3, row 8 is the first gap, rows 9 and 10 are pass 21,
// row 11 is the second gap and rows 12 to 14 are the last pass and the end.
TEST(TraceTable, TheLeftOutRowShowsTheStateAfterTheLastPassItLeavesOut)
{
    const TraceTable table = traceTable(pages::power, listings::powerProgram(3, 0));
    // Passes 1 to 3, a row, pass 21 (the carry), a row for passes 22 to 2^32 − 1, the last pass.
    const TraceRow &gap = table.rows[11];
    ASSERT_EQ(gap.kind, Kind::LeftOut);
    EXPECT_EQ(valueOf(gap, "ECX"), "1 $00000001"); // one pass to go
    // 3^4294967295 modulo 2^32, as the machine's closed form gives it.
    EXPECT_EQ(valueOf(gap, "EAX"), "2863311531 $AAAAAAAB");
    // The last pass is number 2^32, so its first step is 2 · 4294967296 + 1. The number does not
    // fit in 32 bits.
    EXPECT_EQ(table.rows[12].step, 8589934593u);
    // One more multiplication gives 3 · 2863311531 = 8589934593 = 2 · 2^32 + 1, of which EAX keeps
    // the 1.
    EXPECT_EQ(valueOf(table.rows.back(), "EAX"), "1 $00000001");
    EXPECT_NE(table.note.find("4294967296-mal"), std::string::npos) << table.note;
}

// 2^40: in pass 32, 2^31 · 2 no longer fits in EAX: EDX becomes 1, and mul sets CF and OF.
TEST(TraceTable, ThePassWhereTheCarryFirstAppearsIsShownInFull)
{
    const TraceTable table = traceTable(pages::power, listings::powerProgram(2, 40));
    // Finds a pass's mul by its step number, 65 for pass 32, and gives null if the pass is left
    // out. The pointer leads into the table's rows and holds only as long as they are unchanged.
    const auto mulOfPass = [&](std::uint64_t pass) {
        for (const TraceRow &row : table.rows) {
            // The kind is checked as well, so that a left-out row can never be taken for the mul.
            if (row.kind == Kind::Step && row.step == 2 + 2 * (pass - 1) + 1)
                return &row;
        }
        // The cast gives both returns the same type, without which the lambda's return type could
        // not be deduced.
        return static_cast<const TraceRow *>(nullptr);
    };
    const TraceRow *carry = mulOfPass(32);
    // The next lines dereference the pointer, so a missing row has to end the test here.
    ASSERT_NE(carry, nullptr);
    EXPECT_EQ(valueOf(*carry, "EDX"), "1 $00000001");
    EXPECT_EQ(valueOf(*carry, "CF"), "1");
    EXPECT_EQ(valueOf(*carry, "OF"), "1");
    // With three passes in full by default, passes 4 to 31 form one gap and 33 to 39 the other:
    // the carry pass stands alone between them.
    EXPECT_EQ(mulOfPass(31), nullptr); // left out
    EXPECT_EQ(mulOfPass(33), nullptr);
}

TEST(TraceTable, Page3ShowsTheElementOnlyWhereTheStoreWritesIt)
{
    const TraceTable table = traceTable(pages::doubleLoop, listings::doubleLoopProgram(20000));
    // Three steps come before the loop, so row 3 is the first instruction of pass 1, the store.
    EXPECT_EQ(table.rows[3].instruction, "mov [ebx + edi], cx");
    EXPECT_EQ(valueOf(table.rows[3], "Element"), "x[0] := 0");
    EXPECT_EQ(valueOf(table.rows[4], "Element"), "");
    EXPECT_EQ(valueOf(table.rows[2], "Element"), ""); // the store is next, but not yet done
    // Rows 0 to 17 are the start and three passes of five steps, row 18 is the gap, and row 19 is
    // the store of the last pass.
    EXPECT_EQ(valueOf(table.rows[19], "Element"), "x[19999] := 19999");
    // The note uses no-break spaces and a true minus sign; plain ones would not be found.
    EXPECT_NE(table.note.find("(A\u00A0\u2212\u00A01) Durchläufen"), std::string::npos)
        << table.note;
}

TEST(Cells, RegistersShowTheirDecimalValueAboveTheirBitPattern)
{
    const TraceTable table = traceTable(pages::arithmetic, listings::arithmeticProgram(300, 300));
    // Columns belong to the table, cells to a row. For an ordinary row they match one to one: four
    // fixed columns, three registers and four flags.
    const std::vector<Column> columns = columnsOf(table);
    std::vector<std::string> headings;
    for (const Column &column : columns)
        headings.push_back(column.heading);
    EXPECT_EQ(headings, (std::vector<std::string>{"Schritt", "Zeile", "Befehl", "Pascal", "AX",
                                                  "CX", "DX", "CF", "ZF", "SF", "OF"}));
    const std::vector<Cell> cells = cellsOf(table, table.rows[11]);
    ASSERT_EQ(cells.size(), columns.size());
    EXPECT_EQ(cells[0].text, "12");
    EXPECT_EQ(cells[1].text, "13");
    EXPECT_EQ(cells[2].text, "div cx");
    EXPECT_EQ(cells[3].text, "4");
    // The line break replaces the space of the row's own text, "219 $00DB", and puts the bit
    // pattern below the number.
    EXPECT_EQ(cells[4].text, "219\n$00DB");
    EXPECT_TRUE(cells[4].changed);
    EXPECT_FALSE(cells[5].changed); // CX
    EXPECT_EQ(cells[7].text, "?");
}

TEST(Cells, TheClassVersionLeavesValuesAndFlagsBlankAfterTheFirstTwoSteps)
{
    const TraceTable table = traceTable(pages::arithmetic, listings::arithmeticProgram(300, 300));
    // Names the columns that stay filled in, not those to be emptied.
    const ClassBlanks blanks{{"CX", "ZF"}};
    const std::vector<Column> columns = columnsOf(table);
    for (const TraceRow &row : table.rows) {
        // Handing over the blanks selects the class version; the call without them gives the
        // solution.
        const std::vector<Cell> cells = cellsOf(table, row, &blanks);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const Column &column = columns[i];
            // Only registers and flags are left for the class to fill in. Step, line, instruction
            // and Pascal line stay in every row.
            const bool fillIn =
                column.kind == Column::Kind::Value || column.kind == Column::Kind::Flag;
            // Steps 1 and 2 stay complete. From step 3 on, AX, DX, CF, SF and OF are empty, and CX
            // and ZF are kept.
            const bool blank = fillIn && row.step > 2 && column.key != "CX" && column.key != "ZF";
            EXPECT_EQ(cells[i].blank, blank) << row.step << " " << column.heading;
            // Works both ways: a blank cell has no text, and a cell that is not blank must have
            // some.
            EXPECT_EQ(cells[i].text.empty(), blank) << row.step << " " << column.heading;
        }
    }
}

TEST(Cells, SpecialRowsSpanTheirColumns)
{
    const TraceTable loop = traceTable(pages::power, listings::powerProgram(3, 0));
    const std::vector<Cell> gap = cellsOf(loop, loop.rows[8]);
    // The merged text counts as one cell, so a cell's index no longer equals its column's index in
    // such a row.
    ASSERT_EQ(gap.size(), 8u); // one text over step to Pascal, three registers, four flags
    EXPECT_EQ(gap[0].span, 4);
    EXPECT_EQ(gap[0].text, loop.rows[8].text);
    // No column is kept, which is not the same as passing no blanks at all.
    const ClassBlanks none;
    EXPECT_TRUE(cellsOf(loop, loop.rows[8], &none)[1].blank);

    const TraceTable stopped = traceTable(pages::arithmetic, listings::arithmeticProgram(300, 0));
    const std::vector<Cell> error = cellsOf(stopped, stopped.rows.back(), &none);
    // Four ordinary cells and one message that takes the place of all values and flags. The
    // message is never a blank, even in the class version.
    ASSERT_EQ(error.size(), 5u);
    EXPECT_EQ(error[2].text, "div cx");
    EXPECT_EQ(error[4].span, 7); // AX, CX, DX and the four flags
    EXPECT_FALSE(error[4].blank);
}

// Splits at CRLF only, so a bare line feed inside a quoted field stays within its record.
std::vector<std::string> records(const std::string &csv)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The condition sets end before the body uses it, and start then skips the two characters of
    // the CRLF.
    for (std::size_t end; (end = csv.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(csv.substr(start, end - start));
    // After the last CRLF start has reached the end of the text. Anything left over would be a
    // record without its line end.
    EXPECT_EQ(start, csv.size()) << "the last record ends with CRLF";
    return lines;
}

TEST(Csv, HasOneHeaderAndOneRecordPerRow)
{
    const TraceTable table = traceTable(pages::power, listings::powerProgram(3, 0));
    const std::string text = csv(table);
    // The UTF-8 byte order mark. The test stops if it is absent, because the next line cuts off
    // three bytes unseen.
    ASSERT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    const std::vector<std::string> lines = records(text.substr(3));
    ASSERT_EQ(lines.size(), 1 + table.rows.size());
    EXPECT_EQ(lines[0], "Schritt;Zeile;Befehl;Pascal-Zeile;EAX;EAX hex;ECX;ECX hex;EDX;EDX hex;"
                        "CF;ZF;SF;OF;Hinweis");
    // The header is record 0, so step n of the first passes is record n. Decimal value and bit
    // pattern have a field each here, where the cells share one.
    EXPECT_EQ(lines[3], "3;5;mul basis;2;3;$00000003;0;$00000000;0;$00000000;0;?;?;0;");
    // Record 9 is row 8, the first gap: its four leading fields are empty and its text goes into
    // the last field.
    EXPECT_EQ(lines[9].substr(0, 4), ";;;;") << lines[9];
    EXPECT_NE(lines[9].find("4294967296 Durchläufen"), std::string::npos);
    // Fifteen fields need 14 separators. Counting them plainly works because no field of this
    // table contains a semicolon.
    for (const std::string &line : lines)
        EXPECT_EQ(std::count(line.begin(), line.end(), ';'), 14) << line;
}

TEST(Csv, QuotesFieldsAsRfc4180Says)
{
    TraceTable table = traceTable(pages::doubleLoop, listings::doubleLoopProgram(1));
    // One row is enough; its note gets a semicolon, quotation marks and a line feed, each of which
    // forces quoting.
    table.rows.resize(1);
    table.rows[0].text = "a; \"b\"\nc";
    const std::vector<std::string> lines = records(csv(table).substr(3));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Schritt;Zeile;Befehl;Pascal-Zeile;EDI = x +;EDI hex;EBX;EBX hex;ECX;"
                        "ECX hex;Element;CF;ZF;SF;OF;Hinweis");
    // No instruction has written a flag yet: "–", as on the step panel.
    EXPECT_EQ(lines[1], "1;2;mov edi, offset x;;0;$00000000;?;;?;;;\u2013;\u2013;\u2013;\u2013;"
                        "\"a; \"\"b\"\"\nc\"");
}

// One input field, and the sentence the worksheet prints for it. The program serves only to find
// the page.
struct InputCase {
    const char *name;
    Program program;
    Input input;
    std::string line;
};

class InputLines : public ::testing::TestWithParam<InputCase>
{
};

TEST_P(InputLines, SayWhatTheClickComputedWith)
{
    // The sheet made from a program alone is then given the single input under test.
    Sheet sheet = sheetFor(pageOf(GetParam().program), GetParam().program);
    sheet.inputs = {GetParam().input};
    EXPECT_EQ(inputLines(sheet), std::vector<std::string>{GetParam().line});
}

// The input holds the field's name, the text typed, the number used, and whether the field was
// reset. 70000 keeps its lower 16 bits, 70000 − 65536 = 4464, so text and number disagree and the
// sentence explains why. The last flag selects the sentence for text that is no number.
INSTANTIATE_TEST_SUITE_P(
    Fields, InputLines,
    ::testing::Values(
        InputCase{
            "Decimal", listings::arithmeticProgram(300, 5), {"A", "300", 300, false}, "A = 300"},
        InputCase{"Hexadecimal",
                  listings::arithmeticProgram(65535, 5),
                  {"A", "$FFFF", 65535, false},
                  "A = $FFFF (65535)"},
        InputCase{"Negative",
                  listings::powerProgram(3, -1),
                  {"expon", "-1", -1, false},
                  "expon = \u22121"},
        InputCase{"TooWideForAWord",
                  listings::arithmeticProgram(4464, 5),
                  {"A", "70000", 4464, false},
                  "A = „70000“ passt nicht in ein Word (0 bis 65535). Gerechnet wurde mit den "
                  "unteren 16 Bit: A = 4464."},
        InputCase{"NoNumber",
                  listings::powerProgram(0, 4),
                  {"basis", "abc", 0, true},
                  "„abc“ im Eingabefeld für basis ist keine Zahl. Eine Zahl beginnt mit einer "
                  "Ziffer, mit „+“ oder „-“ vor Ziffern oder mit „$“, „x“ oder „0x“ vor "
                  "hexadezimalen Ziffern. Gerechnet wurde darum mit basis = 0. Das Eingabefeld "
                  "zeigt jetzt 1; mit der 1 rechnet erst der nächste Klick. Der Satz „… hoch … "
                  "= …“ nennt aber schon die 1, denn er nimmt die Zahlen erst am Ende des Klicks "
                  "aus den Eingabefeldern."}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Sheet, TakesThePagesTitleAndListings)
{
    const Sheet sheet = sheetFor(pages::arithmetic, listings::arithmeticProgram(300, 300));
    EXPECT_EQ(sheet.title, "Seite 1: plus, minus, mal, geteilt");
    // The sizes are asserted because the lines below index into both listings.
    ASSERT_EQ(sheet.highLevelListing.size(), 5u);
    EXPECT_EQ(sheet.highLevelListing[3].text, "  x4 := A  div  B;");
    ASSERT_EQ(sheet.registerLevelListing.size(), 16u);
    EXPECT_EQ(sheet.registerLevelListing[12].text, "    div cx");
    // Points to highLevelListing[3], counted from 0. A line that belongs to no Pascal line, such
    // as asm, has −1.
    EXPECT_EQ(sheet.registerLevelListing[12].highLevelLine, 3);
    EXPECT_EQ(sheet.registerLevelListing[0].highLevelLine, -1); // asm
    EXPECT_EQ(sheetFor(pages::power, listings::powerProgram(2, 4)).title,
              "Seite 4: Potenzrechnung");
}

TEST(Sheet, MarksTheDifferingLinesAndNumbersTheirCauses)
{
    const ClickResult click = testing::clickArithmetic("300", "300");
    Sheet sheet = sheetFor(pages::arithmetic, *click.program);
    // Read again after setResults to compare the second footnote with the second cause, so it has
    // to keep its contents.
    auto differences = teaching::causesOf(pages::arithmetic, click);
    setResults(sheet, click, differences);
    EXPECT_EQ(textsOf(sheet.highLevelResults),
              (std::vector<std::string>{"600", "0", "90000", "1", "0"}));
    // The 16-bit product is 90000 − 65536 = 24464, and the division then gives 219 and 136 where
    // Pascal has 1 and 0. Those three lines differ.
    EXPECT_EQ(textsOf(sheet.registerLevelResults),
              (std::vector<std::string>{"600", "0", "24464", "219", "136"}));
    ASSERT_EQ(sheet.footnotes.size(), 3u);
    EXPECT_EQ(sheet.footnotes[1], differences[1].cause);
    std::vector<std::vector<int>> footnotes;
    for (const ResultLine &line : sheet.registerLevelResults) {
        // For this click a line is marked exactly when it has a footnote. The power example below
        // shows that a footnote alone does not make a mark.
        EXPECT_EQ(line.marked, !line.footnotes.empty()) << line.label;
        footnotes.push_back(line.footnotes);
    }
    // Footnote numbers start at 1, so number n is footnotes[n - 1].
    EXPECT_EQ(footnotes, (std::vector<std::vector<int>>{{}, {}, {1}, {2}, {3}}));
    // The third line differs on both sides, but only the register-level side carries the mark.
    EXPECT_FALSE(sheet.highLevelResults[2].marked);

    // A note on a line that agrees by coincidence is a footnote, not a mark; a cause for a line
    // the click did not write is left out, as on the screen.
    const ClickResult power = testing::clickPower("3", "0");
    Sheet powerSheet = sheetFor(pages::power, *power.program);
    auto notes = teaching::causesOf(pages::power, power);
    // An index past the last line the click wrote. It must be dropped without producing a footnote
    // or touching a line.
    notes.push_back({power.lines.size() + 7, "nirgends"});
    setResults(powerSheet, power, notes);
    EXPECT_EQ(textsOf(powerSheet.registerLevelResults),
              (std::vector<std::string>{"3", "0", "3  hoch  0 =  1"}));
    EXPECT_EQ(powerSheet.footnotes.size(), 1u);
    // Both calculations give 1: Pascal because 3^0 is 1, the registers because 2^32
    // multiplications by 3 come round to 1.
    EXPECT_FALSE(powerSheet.registerLevelResults[2].marked);
    EXPECT_EQ(powerSheet.registerLevelResults[2].footnotes, std::vector<int>{1});
}

// What the screen showed after the click: the fields as read, the lines as far as the click
// got, and the message it stopped with.
TEST(Sheet, OfAClickTakesWhatItReadAndWhereItStopped)
{
    // "abc" is read as 0, which makes this a division by zero.
    const Sheet sheet = sheetOf(pages::arithmetic, testing::clickArithmetic("300", "abc"));
    EXPECT_EQ(sheet.error, "Division durch Null");
    ASSERT_EQ(sheet.inputs.size(), 2u);
    EXPECT_EQ(sheet.inputs[1].typed, "abc");
    EXPECT_EQ(sheet.inputs[1].value, 0);
    EXPECT_TRUE(sheet.inputs[1].reset);
    // Sum, difference and product with 0 were written before the division stopped the click.
    EXPECT_EQ(textsOf(sheet.highLevelResults), (std::vector<std::string>{"300", "300", "0"}));
    EXPECT_TRUE(sheet.registerLevelResults.empty());
    // The trace exists although the click never reached the register-level results: it comes from
    // running the program, not from the lines shown.
    EXPECT_EQ(sheet.trace.rows.back().kind, Kind::DivideError);

    // The third argument is the number of first passes to show in full.
    const Sheet page4 = sheetOf(pages::power, testing::clickPower("3", "0"), 1);
    EXPECT_EQ(page4.error, "");
    EXPECT_EQ(page4.trace.rows[4].kind, Kind::LeftOut); // 2 before the loop, 1 pass of 2 in full
    EXPECT_EQ(page4.footnotes.size(), 1u);
}

TEST(Texts, KeepTheHouseStyle)
{
    for (const texts::Text &text : texts::all()) {
        EXPECT_FALSE(text.where.empty()) << text.text;
        // Compares the text itself, so any entry equal to the program's name is exempt from the
        // style check.
        if (text.text == texts::programName.text)
            continue; // a name, as the desktop's menu shows it
        EXPECT_EQ(teachingstyle::houseStyleFault(std::string(text.text)), "") << text.text;
    }
}

TEST(Texts, AreFilledInOnePass)
{
    EXPECT_EQ(texts::fill(texts::passes, {"4", "4294967295"}), "Durchlauf 4 bis 4294967295");
    // A file name with a gap's mark in it stays as it is.
    EXPECT_EQ(texts::fill(texts::isAFolder, {"Blatt %1"}),
              "„Blatt %1“ ist ein Ordner, keine Datei.");
    // A gap for which no value is given keeps its mark.
    EXPECT_EQ(texts::fill(texts::sheetOfSheets, {"1"}), "Blatt 1 von %2");
}

TEST(Sheet, FileNameHoldsThePageAndTheValuesOnly)
{
    Sheet sheet = sheetFor(pages::arithmetic, listings::arithmeticProgram(300, 300));
    sheet.inputs = {{"A", "300", 300, false}, {"B", "0x12C", 300, false}};
    // Built from the numbers used, not from the text typed: 0x12C appears as 300.
    EXPECT_EQ(fileName(sheet, "pdf"), "Tavelin2-Seite1-A300-B300.pdf");
    Sheet power = sheetFor(pages::power, listings::powerProgram(3, -1));
    power.inputs = {{"basis", "../3", 3, false}, {"ex/pon", "-1", -1, false}};
    // Neither the "../" typed for basis nor the slash in the other field's name may reach the file
    // name, where they would lead into another folder.
    EXPECT_EQ(fileName(power, "csv"), "Tavelin2-Seite4-basis3-expon-1.csv");
}

} // namespace
} // namespace tavelin::worksheet

// A worksheet for one click: the desk check a teacher hands out after a lesson. It holds the
// page's title and the numbers typed, both listings, both result columns with the differing
// lines marked and their causes as footnotes, and the trace table: the registers and flags after
// each instruction of the click's register-level run, exactly as the step panel shows them.
// Everything here is plain data and text; ui/ lays it out on paper, `csv` writes the table for
// a spreadsheet.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "machine/machine.h"
#include "pages/clickresult.h"
#include "pages/listings.h"
#include "pages/page.h"
#include "teaching/causes.h"
#include "teaching/stepping.h"

namespace tavelin::worksheet
{

inline constexpr std::uint64_t defaultPassesInFull = 3;
// More would only make the table longer than anyone fills in, and every sheet stays fast.
inline constexpr std::uint64_t mostPassesInFull = 99;
// In the class version the register and flag cells of these first steps stay filled, as an
// example of what goes where.
inline constexpr std::uint64_t filledSteps = 2;

// One field of the click.
struct Input {
    std::string name;   // "A", "basis", ...
    std::string typed;  // the field's text as the click found it
    Integer value = 0;  // what the click computed with
    bool reset = false; // no number: the field now shows 1, and the click computed with 0
};

struct ListingLine {
    std::string text;       // exactly as the page shows it
    int highLevelLine = -1; // register level: the high-level line it carries out, from 0
};

struct ResultLine {
    std::string label;          // what the line holds ("x3"); may be empty
    std::string text;           // exactly as the box shows it
    bool marked = false;        // differs from the high-level column: bold on a tint
    std::vector<int> footnotes; // the numbers of its causes, from 1
};

// One row of the trace table.
struct TraceRow {
    enum class Kind : std::uint8_t {
        Step,       // one instruction run
        LeftOut,    // the passes of a loop between those shown in full
        DivideError // the div the processor refused: the run ends here
    };
    Kind kind = Kind::Step;
    std::uint64_t step = 0; // the instruction's number, from 1 (Step, DivideError)
    int line = -1;          // the register-level listing line it runs, from 0
    int highLevelLine = -1; // the high-level line it carries out, from 0; -1: none
    std::string instruction;
    // After the instruction (LeftOut: after the last pass left out), as the step panel shows
    // them; `changed` marks what this instruction changed. Page 3's element only where the
    // instruction writes it.
    std::vector<stepping::Value> values;
    std::vector<stepping::Value> flags;
    std::string text; // LeftOut: which passes; DivideError: what the processor does
};

struct TraceTable {
    // The columns, by key and caption: the step panel's value rows, then its flags.
    std::vector<stepping::Value> valueRows, flagRows;
    std::vector<TraceRow> rows;
    std::uint64_t steps = 0;  // instructions in the whole run
    std::uint64_t passes = 0; // passes through the loop, 0 without one
    std::string note;         // what the step panel says about the whole run; may be empty
};

struct Sheet {
    Sheet(const pages::Page &of, machine::Program run) : page(&of), program(std::move(run)) {}

    const pages::Page *page;  // the page the click was made on
    machine::Program program; // the click's register-level run
    std::string title;
    std::vector<Input> inputs;
    std::vector<ListingLine> highLevelListing, registerLevelListing;
    std::vector<ResultLine> highLevelResults, registerLevelResults;
    std::vector<std::string> footnotes; // the causes; footnote k is footnotes[k - 1]
    std::string error;                  // the message the click stopped with; empty if none
    TraceTable trace;
};

// The table of `program`'s run: one row per instruction; of a loop, the first `passesInFull`
// passes (at most mostPassesInFull) and the last pass, with one row for the passes between; a
// run the processor stops at a div ends with that div.
TraceTable traceTable(const pages::Page &page, const machine::Program &program,
                      std::uint64_t passesInFull = defaultPassesInFull);

// A sheet for the run of a click on `page`: the page's title, its listings and the trace table.
// The click's inputs are the caller's to add, and its result lines with setResults.
Sheet sheetFor(const pages::Page &page, const machine::Program &program,
               std::uint64_t passesInFull = defaultPassesInFull);

// The whole sheet of a click on `page`, as the screen showed it after the click: the numbers it
// read and computed with, its result lines marked with the teaching layer's causes, the message
// it stopped with, and the trace table of its program.
Sheet sheetOf(const pages::Page &page, const ClickResult &click,
              std::uint64_t passesInFull = defaultPassesInFull);

// The click's result lines, each column as its box shows them after the click; the lines that
// `differences` name are marked as the window marks them, and their causes become footnotes in
// the order given.
void setResults(Sheet &sheet, const ClickResult &click,
                const std::vector<teaching::Difference> &differences);

// One line per input: "A = 300", or what the click computed with instead and why.
std::vector<std::string> inputLines(const Sheet &sheet);

// "Tavelin2-Seite1-A300-B300.pdf": the page and the values computed with; only letters, digits
// and "-", whatever was typed.
std::string fileName(const Sheet &sheet, std::string_view extension);

// The printed table: its columns, and a row of cells for each trace row.
struct Column {
    enum class Kind : std::uint8_t { Step, Line, Instruction, HighLevelLine, Value, Flag };
    Kind kind;
    std::string key;     // the value's or flag's key; empty for the others
    std::string heading; // what the header cell says
};
std::vector<Column> columnsOf(const TraceTable &table);

struct Cell {
    std::string text;     // lines separated by "\n"
    bool changed = false; // bold, as the step panel shows what the last step changed
    bool blank = false;   // an empty box to fill in
    int span = 1;         // the number of columns it takes
};

// What the class version fills in: the value and flag columns (by key) that stay filled.
struct ClassBlanks {
    std::set<std::string> filled;
};

// What a printed sheet holds: the solution with every cell filled; the class version with empty
// boxes, ending with a solution page; or both, the solution first.
enum class Version : std::uint8_t { solutions, classroom, both };

struct Options {
    Version version = Version::solutions;
    ClassBlanks blanks; // the class version's columns that stay filled
};

// A row's cells under columnsOf(table); with `blanks`, the class version's: the value and flag
// cells after the first filledSteps steps are empty boxes, except in the columns kept filled.
std::vector<Cell> cellsOf(const TraceTable &table, const TraceRow &row,
                          const ClassBlanks *blanks = nullptr);

// The trace table for a spreadsheet: UTF-8 with a byte order mark, ";" between fields, CRLF
// after each record, fields quoted as RFC 4180 says; one header record, then one per row.
std::string csv(const TraceTable &table);

// One record of such a file: `fields` quoted where needed, ";" between them, CRLF at the end.
void addCsvRecord(std::string &out, const std::vector<std::string> &fields);

} // namespace tavelin::worksheet

// A click's worksheet: its trace table from the step model, and the texts a sheet prints.
#include "worksheets/worksheet.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "pages/conversion.h"
#include "teaching/numbertext.h"
#include "worksheets/worksheettexts.h"

namespace tavelin::worksheet
{

namespace
{

using stepping::Shown;
using stepping::Value;

// Page 3's element is a store, not a register: it has no bit pattern of its own to show.
bool isRegister(const Value &value)
{
    return value.key != "Element";
}

// The same row of the panel with nothing in it.
Value emptied(const Value &value)
{
    return {value.key, value.caption, {}, std::nullopt, false};
}

std::string withoutIndent(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

// Where a loop starts and how long one pass is, found by following the run until it comes back
// to a line it has run before: the machine's own order of lines, not a second description.
struct Loop {
    std::uint64_t before = 0; // instructions before the first pass
    std::uint64_t body = 0;   // instructions per pass; 0: no pass repeats
};

Loop loopOf(const machine::Program &program)
{
    if (program.passes() < 2)
        return {};
    std::vector<std::size_t> lines;
    for (std::uint64_t step = 0; step <= program.steps(); ++step) {
        const std::size_t line = program.at(step).line;
        const auto seen = std::find(lines.begin(), lines.end(), line);
        if (seen != lines.end()) {
            const auto first = static_cast<std::uint64_t>(seen - lines.begin());
            return {first, step - first};
        }
        lines.push_back(line);
    }
    return {};
}

// The first pass after which the carry flag is set, where a loop's passes set it: a
// multiplication's product no longer fits in 32 bits. A product that grows passes 2^32 within 32
// passes or never, so a few more than that are looked at, however many the loop makes.
std::optional<std::uint64_t> firstCarryPass(const machine::Program &program, const Loop &loop)
{
    constexpr std::uint64_t looked = 64;
    for (std::uint64_t pass = 1; pass <= std::min(program.passes(), looked); ++pass) {
        const std::uint64_t step = loop.before + pass * loop.body;
        if (step > program.steps())
            break;
        if (program.at(step).flag(machine::Flag::CF) == true)
            return pass;
    }
    return std::nullopt;
}

// The value cells a row shows: page 3's element only on the instruction that writes it.
std::vector<Value> valuesAfter(const Shown &after, bool writesElement)
{
    std::vector<Value> values = after.values;
    for (Value &value : values) {
        if (!isRegister(value) && !writesElement)
            value = emptied(value);
    }
    return values;
}

TraceRow stepRow(const machine::Program &program, const Shown &before, const Shown &after)
{
    const listings::Line &line = program.listing()[static_cast<std::size_t>(before.registerLine)];
    TraceRow row;
    row.step = after.step;
    row.line = before.registerLine;
    row.highLevelLine = before.highLevelLine;
    row.instruction = withoutIndent(line.text);
    row.values =
        valuesAfter(after, line.instruction.target.kind == listings::Operand::Kind::ElementOfX);
    row.flags = after.flags;
    return row;
}

// Rows for the instructions first to last (numbered from 1).
void addSteps(TraceTable &table, const pages::Page &page, const machine::Program &program,
              std::uint64_t first, std::uint64_t last)
{
    if (first > last)
        return;
    Shown before = stepping::describe(page, program, first - 1);
    for (std::uint64_t step = first; step <= last; ++step) {
        Shown after = stepping::describe(page, program, step);
        table.rows.push_back(stepRow(program, before, after));
        before = std::move(after);
    }
}

// The passes from `first` to `last` (counted from 1), steps firstStep to lastStep.
TraceRow leftOutRow(const pages::Page &page, const machine::Program &program, std::uint64_t first,
                    std::uint64_t last, std::uint64_t firstStep, std::uint64_t lastStep)
{
    TraceRow row;
    row.kind = TraceRow::Kind::LeftOut;
    const auto n = [](std::uint64_t number) { return std::to_string(number); };
    const std::string which = first == last ? texts::fill(texts::onePass, {n(first)})
                                            : texts::fill(texts::passes, {n(first), n(last)});
    row.text = texts::fill(texts::leftOut, {which, n(last - first + 1), n(program.passes()),
                                            n(firstStep), n(lastStep), n(last)});
    const Shown after = stepping::describe(page, program, lastStep);
    row.values = valuesAfter(after, false);
    row.flags = after.flags;
    for (auto *cells : {&row.values, &row.flags}) {
        for (Value &value : *cells)
            value.changed = false; // not one instruction's doing
    }
    return row;
}

TraceRow divideErrorRow(const pages::Page &page, const machine::Program &program)
{
    const Shown end = stepping::describe(page, program, program.steps());
    TraceRow row;
    row.kind = TraceRow::Kind::DivideError;
    row.step = program.steps() + 1;
    row.line = end.registerLine;
    row.highLevelLine = end.highLevelLine;
    row.instruction =
        withoutIndent(program.listing()[static_cast<std::size_t>(end.registerLine)].text);
    row.text = end.note;
    return row;
}

std::vector<Value> columnsFrom(std::vector<Value> values)
{
    for (Value &value : values)
        value = emptied(value);
    return values;
}

} // namespace

TraceTable traceTable(const pages::Page &page, const machine::Program &program,
                      std::uint64_t passesInFull)
{
    passesInFull = std::min(passesInFull, mostPassesInFull);
    const Shown start = stepping::describe(page, program, 0);
    TraceTable table;
    table.valueRows = columnsFrom(start.values);
    table.flagRows = columnsFrom(start.flags);
    table.steps = program.steps();
    table.passes = program.passes();
    table.note = start.note;

    const Loop loop = loopOf(program);
    if (loop.body != 0 && program.passes() > passesInFull + 1) {
        // The passes shown in full: the first ones, the one where the carry first appears, and
        // the last; one row for each stretch between them.
        std::vector<std::uint64_t> inFull;
        for (std::uint64_t pass = 1; pass <= passesInFull; ++pass)
            inFull.push_back(pass);
        if (const auto carry = firstCarryPass(program, loop); carry && *carry > passesInFull)
            inFull.push_back(*carry);
        if (inFull.back() != program.passes())
            inFull.push_back(program.passes());
        const auto endOf = [&](std::uint64_t pass) { return loop.before + pass * loop.body; };
        addSteps(table, page, program, 1, loop.before);
        std::uint64_t done = 0; // passes in the table so far
        for (const std::uint64_t pass : inFull) {
            if (pass > done + 1)
                table.rows.push_back(leftOutRow(page, program, done + 1, pass - 1, endOf(done) + 1,
                                                endOf(pass - 1)));
            addSteps(table, page, program, endOf(pass - 1) + 1,
                     pass == program.passes() ? program.steps() : endOf(pass));
            done = pass;
        }
    } else {
        addSteps(table, page, program, 1, program.steps());
    }
    if (program.end().divideError)
        table.rows.push_back(divideErrorRow(page, program));
    return table;
}

Sheet sheetFor(const pages::Page &page, const machine::Program &program, std::uint64_t passesInFull)
{
    Sheet sheet(page, program);
    sheet.title = texts::fill(texts::sheetTitle, {std::to_string(page.number), page.title});
    for (const listings::Line &line : page.highLevel())
        sheet.highLevelListing.push_back({std::string(line.text), -1});
    for (const listings::Line &line : page.registerLevel())
        sheet.registerLevelListing.push_back({std::string(line.text), line.highLevelLine});
    sheet.trace = traceTable(page, program, passesInFull);
    return sheet;
}

Sheet sheetOf(const pages::Page &page, const ClickResult &click, std::uint64_t passesInFull)
{
    Sheet sheet = sheetFor(page, *click.program, passesInFull);
    for (const FieldRead &read : click.fields)
        sheet.inputs.push_back({read.variable, read.typed, read.value, read.failure.has_value()});
    setResults(sheet, click, teaching::causesOf(page, click));
    sheet.error = click.error.value_or("");
    return sheet;
}

void setResults(Sheet &sheet, const ClickResult &click,
                const std::vector<teaching::Difference> &differences)
{
    // Each box shows the click's lines after its last clear; a box never cleared shows them
    // below the earlier clicks' lines, which the sheet leaves out.
    std::vector<ResultLine> *columns[] = {&sheet.highLevelResults, &sheet.registerLevelResults};
    for (auto *column : columns)
        column->clear();
    // Where each of the click's lines went: its column and its place there.
    std::vector<std::optional<std::pair<std::size_t, std::size_t>>> placed(click.lines.size());
    for (std::size_t i = 0; i < click.lines.size(); ++i) {
        const WrittenLine &written = click.lines[i];
        const auto column = static_cast<std::size_t>(written.column);
        if (const auto cleared = click.clearedAt[column]; cleared && i < *cleared)
            continue;
        placed[i] = {column, columns[column]->size()};
        columns[column]->push_back({written.shows, written.text, false, {}});
    }
    sheet.footnotes.clear();
    for (const teaching::Difference &difference : differences) {
        if (difference.line >= placed.size() || !placed[difference.line])
            continue; // the click did not get as far as writing that line
        const auto [column, index] = *placed[difference.line];
        ResultLine &line = (*columns[column])[index];
        auto known = std::find(sheet.footnotes.begin(), sheet.footnotes.end(), difference.cause);
        if (known == sheet.footnotes.end())
            known = sheet.footnotes.insert(known, difference.cause);
        line.footnotes.push_back(static_cast<int>(known - sheet.footnotes.begin()) + 1);
        line.marked = line.marked || difference.marked;
    }
}

std::vector<std::string> inputLines(const Sheet &sheet)
{
    std::vector<std::string> lines;
    for (std::size_t field = 0; field < sheet.inputs.size(); ++field) {
        const Input &input = sheet.inputs[field];
        const std::string typed = withoutIndent(input.typed);
        const std::string value = input.name + " = " + teaching::number(input.value);
        if (input.reset) {
            const std::string cause =
                field < sheet.page->fields.size()
                    ? teaching::fieldCause(sheet.page->fields[field],
                                           FieldRead{input.name, input.typed, input.value,
                                                     convertText(input.typed).failure})
                    : std::string();
            lines.push_back(cause.empty() ? value : cause);
        } else if (const auto read = textToInteger(input.typed); read && *read != input.value) {
            lines.push_back(texts::fill(texts::tooWideForAWord,
                                        {input.name, typed, teaching::number(input.value)}));
        } else if (integerToText(input.value) != typed) {
            lines.push_back(input.name + " = " + typed + " (" + teaching::number(input.value) +
                            ")");
        } else {
            lines.push_back(value);
        }
    }
    return lines;
}

std::string fileName(const Sheet &sheet, std::string_view extension)
{
    std::string name = texts::fill(texts::fileName, {std::to_string(sheet.page->number)});
    for (const Input &input : sheet.inputs) {
        name += '-';
        for (const char c : input.name) {
            if (std::isalnum(static_cast<unsigned char>(c)))
                name += c;
        }
        name += integerToText(input.value);
    }
    return name + "." + std::string(extension);
}

std::vector<Column> columnsOf(const TraceTable &table)
{
    std::vector<Column> columns = {
        {Column::Kind::Step, {}, std::string(texts::stepColumn.text)},
        {Column::Kind::Line, {}, std::string(texts::lineColumn.text)},
        {Column::Kind::Instruction, {}, std::string(texts::instructionColumn.text)},
        {Column::Kind::HighLevelLine, {}, std::string(texts::highLevelColumn.text)}};
    for (const Value &value : table.valueRows)
        columns.push_back({Column::Kind::Value, value.key, value.caption});
    for (const Value &flag : table.flagRows)
        columns.push_back({Column::Kind::Flag, flag.key, flag.caption});
    return columns;
}

namespace
{

constexpr int placeColumns = 4; // step, line, instruction, high-level line

std::string lineNumber(int line)
{
    return line < 0 ? std::string() : std::to_string(line + 1);
}

// "300 $012C" as the step panel writes a register: the decimal value, then its bit pattern.
std::pair<std::string, std::string> decimalAndPattern(const std::string &text)
{
    const auto space = text.find(" $");
    if (space == std::string::npos)
        return {text, {}};
    return {text.substr(0, space), text.substr(space + 1)};
}

Cell valueCell(const Value &value, bool blank)
{
    const auto [decimal, pattern] = decimalAndPattern(value.text);
    Cell cell{pattern.empty() ? decimal : decimal + "\n" + pattern, value.changed, blank};
    if (blank)
        cell.text.clear();
    return cell;
}

} // namespace

std::vector<Cell> cellsOf(const TraceTable &table, const TraceRow &row, const ClassBlanks *blanks)
{
    std::vector<Cell> cells;
    if (row.kind == TraceRow::Kind::LeftOut) {
        cells.push_back({row.text, false, false, placeColumns});
    } else {
        cells.push_back({std::to_string(row.step)});
        cells.push_back({lineNumber(row.line)});
        cells.push_back({row.instruction});
        cells.push_back({lineNumber(row.highLevelLine)});
    }
    if (row.kind == TraceRow::Kind::DivideError) {
        cells.push_back({row.text, false, false,
                         static_cast<int>(table.valueRows.size() + table.flagRows.size())});
        return cells;
    }
    const bool example = row.kind == TraceRow::Kind::Step && row.step <= filledSteps;
    for (const auto *values : {&row.values, &row.flags}) {
        for (const Value &value : *values)
            cells.push_back(
                valueCell(value, blanks && !example && !blanks->filled.count(value.key)));
    }
    return cells;
}

namespace
{

// RFC 4180: a field with the separator, a quote or a line break goes in quotes, its quotes
// doubled.
std::string field(const std::string &text)
{
    if (text.find_first_of(";\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

} // namespace

void addCsvRecord(std::string &out, const std::vector<std::string> &fields)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i != 0)
            out += ';';
        out += field(fields[i]);
    }
    out += "\r\n";
}

std::string csv(const TraceTable &table)
{
    // A German spreadsheet writes decimal fractions with a comma and takes ";" as the list
    // separator: Excel splits such a file on a double click, LibreOffice proposes ";". The byte
    // order mark tells Excel that the file is UTF-8 (ä, „…“).
    std::string out = "\xEF\xBB\xBF";
    std::vector<std::string> header;
    for (const texts::Text *column : {&texts::stepColumn, &texts::lineColumn,
                                      &texts::instructionColumn, &texts::csvHighLevelColumn})
        header.emplace_back(column->text);
    for (const Value &value : table.valueRows) {
        header.push_back(value.caption);
        if (isRegister(value))
            header.push_back(texts::fill(texts::csvPatternColumn, {value.key}));
    }
    for (const Value &flag : table.flagRows)
        header.push_back(flag.caption);
    header.emplace_back(texts::csvNoteColumn.text);
    addCsvRecord(out, header);

    for (const TraceRow &row : table.rows) {
        std::vector<std::string> fields;
        if (row.kind == TraceRow::Kind::LeftOut)
            fields = {"", "", "", ""};
        else
            fields = {std::to_string(row.step), lineNumber(row.line), row.instruction,
                      lineNumber(row.highLevelLine)};
        for (std::size_t i = 0; i < table.valueRows.size(); ++i) {
            const Value *value = i < row.values.size() ? &row.values[i] : nullptr;
            const auto [decimal, pattern] = decimalAndPattern(value ? value->text : "");
            fields.push_back(decimal);
            if (isRegister(table.valueRows[i]))
                fields.push_back(pattern);
        }
        for (std::size_t i = 0; i < table.flagRows.size(); ++i)
            fields.push_back(i < row.flags.size() ? row.flags[i].text : "");
        fields.push_back(row.text);
        addCsvRecord(out, fields);
    }
    return out;
}

} // namespace tavelin::worksheet

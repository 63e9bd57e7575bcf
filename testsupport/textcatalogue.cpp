// The catalogue's table of inputs, and the walk through each explanation with it.
#include "textcatalogue.h"

#include <algorithm>
#include <set>
#include <span>

#include "commandline/arguments.h"
#include "commandline/pagelink.h"
#include "fakes.h"
#include "machine/assembler.h"
#include "machine/instructionset.h"
#include "machine/machine.h"
#include "ownversion/ownversion.h"
#include "ownversion/textfile.h"
#include "pageclicks.h"
#include "pages/clickresult.h"
#include "pages/listings.h"
#include "teaching/facts.h"
#include "teaching/pageteaching.h"
#include "teaching/stepping.h"
#include "teaching/teaching.h"

namespace tavelin::texts
{
namespace
{

using testing::PageClick;

// Each page's edge pairs: every cause and note, with and without a mark, and every kind of
// field text the field rules refuse.
struct Inputs {
    // Points to one of the harness's page clicks and owns nothing. It gives the walks both the
    // page's description, through its own page pointer, and the function that runs a click.
    const PageClick *page;
    // The texts for the first and the second field, exactly as typed, blanks and tabs included. A
    // page with one field still takes a pair, with the second text left empty.
    std::vector<std::pair<std::string, std::string>> pairs;
};

const std::vector<Inputs> &inputTable()
{
    // Built once, on the first call, and then shared by the click walk and the own-version walk,
    // so a pair added here feeds both. Many numbers sit on either side of a limit: 65535 is the
    // largest unsigned 16-bit number and 65536 the first that needs more; 2147483648 is one above
    // the largest signed 32-bit number.
    static const std::vector<Inputs> table = {
        {&testing::arithmetic,
         {{"8", "5"},
          {"3", "5"},
          {"65535", "2"},
          {"5", "8"},
          {"5", "40000"},
          {"300", "300"},
          {"256", "256"},
          {"65535", "65535"},
          {"300", "0"},
          {"-1", "3"},
          {"70000", "3"},
          {"3", "65536"},
          {"abc", "3"},
          {"300", "x"},
          {"2147483648", "3"}}},
        {&testing::comparison,
         {{"8", "5"},
          {"7", "7"},
          {"65535", "40000"},
          {"40000", "5"},
          {"5", "40000"},
          {"32767", "65535"},
          {"", "5 "},
          {"-1", "5"}}},
        {&testing::doubleLoop,
         {{"5", ""}, {"2", ""}, {"1", ""}, {"0", ""}, {"-1", ""}, {"60000", ""}}},
        {&testing::power, {{"3", "5"},          {"3", "19"},           {"3", "21"},
                           {"2", "40"},         {"-3", "21"},          {"2", "0"},
                           {"3", "0"},          {"3", "-1"},           {"2", "-1"},
                           {"-2", "-1"},        {"-1", "-2"},          {"1", "-5"},
                           {"abc", "4"},        {"2", "  "},           {"", "2"},
                           {"2147483648", "1"}, {"2", "-2147483649"},  {"$100000000", "1"},
                           {"7 ", "1"},         {"1,5", "1"},          {"12abc", "1"},
                           {"$1FG", "1"},       {"99999999999 ", "1"}, {"-$1F", "1"},
                           {"-", "1"},          {"0x", "1"},           {"\t5", "1"}}},
    };
    return table;
}

std::string pageName(const pages::Page &page)
{
    return "Seite " + std::to_string(page.number);
}

// "Seite 1, A = „300“, B = „0“": the page and what its fields held.
std::string clickName(const pages::Page &page, const std::pair<std::string, std::string> &pair)
{
    std::string name = pageName(page);
    // Field 0 takes the first text and a later field the second, so the name fits pages of one or
    // two fields. With one field the loop ends before the pair's empty second text is used, and
    // the name shows just the field that exists.
    for (std::size_t i = 0; i < page.fields.size(); ++i)
        name += ", " + std::string(page.fields[i].variable) + " = „" +
                (i == 0 ? pair.first : pair.second) + "“";
    return name;
}

// Appends to `texts` without looking for duplicates: the same command on two lines gives two
// entries, each with its own place. The later count of distinct texts is where such repeats become
// visible.
void listingHelpTexts(std::vector<Text> &texts)
{
    for (int number = 1; number <= listings::pageCount; ++number) {
        const listings::Page &page = listings::page(number);
        for (const auto &[column, listing] : {std::pair{"Pascal-Befehle", page.highLevel},
                                              std::pair{"Assembler-Befehle", page.registerLevel}}) {
            for (const listings::Line &line : listing) {
                const std::string help = teaching::listingHelp(line);
                // A line for which there is no help gets no entry, rather than an entry with an
                // empty text.
                if (help.empty())
                    continue;
                // The prose starts behind the first colon and blank. In "mul cx: …" the colon is
                // at index 6, so the prose begins at 8; a help text without such a colon is prose
                // from index 0.
                const std::size_t colon = help.find(": ");
                texts.push_back({"Hilfe zu den Zeilen",
                                 "Seite " + std::to_string(number) + ", " + column + ": `" +
                                     std::string(line.text) + "`",
                                 help, colon == std::string::npos ? 0 : colon + 2});
            }
        }
    }
    // A learner's own lines: each instruction and register of the tables, and a line as typed.
    for (const isa::Instruction &row : isa::instructions)
        texts.push_back({"Hilfe zu eigenen Zeilen", "Befehl " + std::string(row.mnemonic),
                         teaching::instructionHelp(row.op)});
    // These entries, like the instructions above, leave out the fourth member, so it keeps its
    // default of 0 and the whole help text counts as prose.
    for (const isa::Register &row : isa::registers)
        texts.push_back({"Hilfe zu eigenen Zeilen", "Register " + std::string(row.name),
                         teaching::registerHelp(row.reg)});
    // A line with a label, a doubled blank, mixed case and a comment, to show how help treats a
    // line as the learner typed it. The label brings a colon of its own, so the search for the end
    // of the quote starts at "xor"; from the front it could stop at "@2: " and count the
    // instruction as prose.
    const std::string typed = teaching::learnerLineHelp("@2: xor  edx, EDX ; Rest 0");
    texts.push_back({"Hilfe zu eigenen Zeilen", "die Zeile `@2: xor  edx, EDX ; Rest 0`", typed,
                     typed.find(": ", typed.find("xor")) + 2});
    for (const bool registerLevel : {false, true})
        texts.push_back({"Hilfe zu den Zeilen",
                         std::string("Seite 3, Zeitzeile „msec = …“ der ") +
                             (registerLevel ? "Assembler-Spalte" : "Pascal-Spalte"),
                         teaching::facts::timeLine(registerLevel)});
}

void readingTexts(std::vector<Text> &texts)
{
    // The values lie around the limits of 16 and 32 bits, and some are two readings of the same 16
    // bits: 40000 - 65536 = -25536, and 65533 - 65536 = -3. The list needs 64 bits, as 4294967295
    // and 2147483648 do not fit a signed 32-bit number.
    for (const std::int64_t value :
         {0LL,     1LL,     255LL,    32767LL,  32768LL,      40000LL,      65533LL,
          65535LL, 65536LL, 70000LL,  131070LL, 2147483647LL, 2147483648LL, 4294967295LL,
          -1LL,    -3LL,    -25536LL, -32768LL, -131071LL,    -2147483648LL})
        texts.push_back({"Lesarten einer Zahl", std::to_string(value), teaching::readings(value)});
}

void clickTexts(const pages::Page &page, const std::string &name, const ClickResult &click,
                std::vector<Text> &texts)
{
    // Worked out once per click and used three times below: for the entries themselves, to tell
    // which field causes a line already carries, and as input to the summary.
    const std::vector<teaching::Difference> causes = teaching::causesOf(page, click);
    for (const teaching::Difference &cause : causes) {
        // A cause names its line by index into the click's written lines. The checked access
        // throws if the two ever disagree, instead of quoting some other memory in the catalogue.
        const WrittenLine &line = click.lines.at(cause.line);
        texts.push_back({"Ursachen und Hinweise nach einem Klick",
                         name + "; Zeile „" + line.text + "“, " +
                             (cause.marked ? "markiert" : "ohne Markierung"),
                         cause.cause});
    }
    // A field's cause that no written line carries (the click stopped first) stands with the
    // field alone.
    for (const FieldRead &read : click.fields) {
        // The lookup's result is dereferenced without a test, so each variable in the click's
        // reads must be a field of this same page.
        const std::string cause = teaching::fieldCause(*page.field(read.variable), read);
        // Compared by the wording of the cause, not by field: a field whose cause reads the same
        // as one on a line gets no second entry.
        const bool onALine =
            std::any_of(causes.begin(), causes.end(),
                        [&cause](const teaching::Difference &d) { return d.cause == cause; });
        if (!cause.empty() && !onALine)
            texts.push_back(
                {"Ursachen und Hinweise nach einem Klick", name + "; am Eingabefeld", cause});
    }
    // Leaves only the summaries out. The causes and field notes above are already in the catalogue
    // for such a page.
    if (!teaching::about(page).differences)
        return;
    // The second round describes the box while it holds no value yet, and is asked for only when
    // the click ended in an error. A click without an error therefore adds at most one summary, a
    // failed one at most two.
    for (const bool empty : {false, true}) {
        if (empty && !click.error)
            continue;
        const std::string summary = teaching::clickSummary(page, click, causes, empty);
        if (!summary.empty())
            texts.push_back({"Beschreibung der Assembler-Werte nach einem Klick",
                             name + (empty ? "; noch kein Wert in der Box" : ""), summary});
    }
}

// Every distinct note, flag text and element row along the session, from the first steps, the
// last ones and the steps around each pass that matters; a step session of 2^32 passes is not
// walked through.
// A text once for the whole catalogue; `seen` holds what was already taken, an element row by its
// shape (its numbers left out), as every store has a row of its own.
void stepTexts(const pages::Page &page, const std::string &name, const machine::Program &program,
               std::set<std::string> &seen, std::vector<Text> &texts)
{
    const std::uint64_t steps = program.steps();
    // A set, because the first and last steps overlap in a short session. With 1000 steps it holds
    // 0 to 400 and 998 to 1000, which is 404 positions; with 2 steps it holds just 0, 1 and 2.
    std::set<std::uint64_t> at;
    for (std::uint64_t step = 0; step <= std::min<std::uint64_t>(steps, 400); ++step)
        at.insert(step);
    // The test against `steps` comes before the subtraction because the numbers are unsigned: in a
    // session of one step, 1 - 2 would wrap round to a huge step number.
    for (std::uint64_t back = 0; back < 3 && back <= steps; ++back)
        at.insert(steps - back);
    const auto add = [&](const std::string &section, const std::string &place,
                         const std::string &text) {
        // The section is part of the key, so a text that occurs both as a step note and as a flag
        // text is listed once under each.
        std::string key = section + text;
        // Only the element rows' section has this word in its name. Their digits are dropped from
        // the key alone, so rows that differ just in numbers count as one, while the entry keeps
        // the full text of the first.
        if (section.find("Element") != std::string::npos)
            std::erase_if(key, [](char c) { return c >= '0' && c <= '9'; });
        // The empty test comes first, so an empty text is never put into `seen`. The insertion
        // reports whether the key was new, which makes test and marking one step.
        if (!text.empty() && seen.insert(key).second)
            texts.push_back({section, name + "; " + place, text});
    };
    // The set runs in ascending order, so within one click a repeated text is credited to the
    // earliest step that shows it.
    for (const std::uint64_t step : at) {
        const stepping::Shown shown = stepping::describe(page, program, step);
        const std::string position = "Schritt " + std::to_string(step);
        add("Schritt-Hinweise", position, shown.note);
        // Notes and flags belong together by index, so there must be a flag for every note. Flags
        // without a note arrive as empty texts or past the end, and give no entry.
        for (std::size_t i = 0; i < shown.flagNotes.size(); ++i)
            add("Flags in der Einzelschritt-Anzeige", position + ", " + shown.flags[i].key,
                shown.flagNotes[i]);
        for (const stepping::Value &value : shown.values) {
            if (value.key == "Element" && value.text.find('(') != std::string::npos)
                add("Zeile „Element“ in der Einzelschritt-Anzeige", position, value.text);
        }
    }
}

void pageTexts(std::vector<Text> &texts)
{
    // Shared by all pages and pairs, which is why a step text stands only with the first click
    // that reached it. Reordering the input table changes the places named, not the set of texts
    // found.
    std::set<std::string> seenInSteps;
    for (const Inputs &inputs : inputTable()) {
        const pages::Page &page = *inputs.page->page;
        for (const auto &pair : inputs.pairs) {
            const ClickResult click = inputs.page->click(pair.first, pair.second);
            const std::string name = clickName(page, pair);
            clickTexts(page, name, click, texts);
            // A click may leave no program to step through; its causes and field notes have been
            // taken by then.
            if (click.program)
                stepTexts(page, name, *click.program, seenInSteps, texts);
        }
    }
}

// The check of handed-in files: its command line's messages, its report, and why a file is no
// text, for each kind of reason.
void commandLineTexts(std::vector<Text> &texts)
{
    const std::string section = "Kommandozeile und Textdateien";
    // A report line starts with the file's name, as compilers write it: that is no prose.
    for (const auto &text : commandLine::texts::all())
        texts.push_back({section, std::string(text.where), std::string(text.text),
                         text.text.starts_with("%1: ") ? 4u : 0u});
    using Kind = textFile::Problem::Kind;
    for (const textFile::Problem &problem : {textFile::Problem{Kind::control, 2, 11, 0},
                                             textFile::Problem{Kind::surrogate, 1, 2, 0xD800},
                                             textFile::Problem{Kind::cutOff, 3, 1, 0}})
        texts.push_back({section, "Öffnen und --check, Datei „a.asm“",
                         "Die Datei „a.asm“ " + textFile::problemText(problem)});
}

// What the assembler and the machine say of an own version, for texts of the edge shapes: a
// label without its colon or before another, no instruction at all, an address below x, and
// a loop on an ECX only partly known.
void ownVersionMessages(std::vector<Text> &texts)
{
    struct Shape {
        const char *place;
        const char *text;
    };
    static const Shape wrong[] = {
        {"Sprungmarke ohne Doppelpunkt", "@1 mov ax, 1"},
        {"Sprungmarke vor einer Sprungmarke", "@1: @2:"},
        {"leere Fassung", ""},
    };
    // Both tables below are assembled against this page's declarations, which is where a name such
    // as `x` in a shape has to come from.
    const listings::Page &page = listings::page(3);
    for (const Shape &shape : wrong) {
        const assembler::Result result = assembler::assemble(shape.text, page.declarations);
        for (const assembler::Error &error : result.errors)
            texts.push_back({"Meldungen zu einer eigenen Fassung", shape.place, error.message});
    }
    // These shapes are meant to assemble and then end early in the run. The first reads two bytes
    // below `x`. In the second, `mov cx, 3` sets only the lower 16 bits of ECX, while `loop`
    // counts with all 32.
    static const Shape stopped[] = {
        {"Adresse unter x", "mov esi, offset x\nmov ax, [esi - 2]"},
        {"loop mit ECX zum Teil bekannt", "mov cx, 3\n@1:\nloop @1"},
    };
    for (const Shape &shape : stopped) {
        const assembler::Result result = assembler::assemble(shape.text, page.declarations);
        // Without an assembled version there is nothing to run, so such a shape adds no entry
        // here; its errors are not listed either.
        if (!result.assembled)
            continue;
        const machine::Program program = machine::Program::run(
            {result.assembled->listing(), {}, true, false, result.assembled->keepAlive()});
        texts.push_back({"Meldungen zu einer eigenen Fassung", shape.place, program.endingText()});
    }
}

// What an own version's outcome says as a whole, for the page's listing and each repair of it,
// on the same edge numbers as the clicks.
void ownVersionTexts(std::vector<Text> &texts)
{
    // Holds bare texts, as all of them go into one section. The first page, pair and version to
    // produce a text gives it its place.
    std::set<std::string> seen;
    for (const Inputs &inputs : inputTable()) {
        const pages::Page &page = *inputs.page->page;
        // The page's own listing must stay at index 0: the suggestions are made from it, and the
        // place below says "Liste der Seite" for index 0 and "mit Vorschlag" for all others.
        std::vector<std::string> versions = {listings::text(page.registerLevel())};
        for (const ownVersion::Suggestion &s : ownVersion::suggestions(page, versions.front()))
            versions.push_back(s.repaired.text);
        for (const auto &pair : inputs.pairs) {
            const std::vector<std::string> typed = {pair.first, pair.second};
            const std::vector<Integer> numbers = ownVersion::typedNumbers(page, typed);
            for (std::size_t v = 0; v < versions.size(); ++v) {
                const ownVersion::Outcome outcome = ownVersion::run(page, versions[v], numbers);
                std::vector<std::string> said = ownVersion::allNotes(outcome);
                // Only errors with line number 0 are taken, as they speak of the version as a
                // whole; errors on a particular line are passed over.
                for (const assembler::Error &error : outcome.errors)
                    if (error.line == 0)
                        said.push_back(ownVersion::errorText(error));
                for (const std::string &text : said)
                    if (seen.insert(text).second)
                        texts.push_back({"Eigene Fassung: Hinweise zum Ergebnis",
                                         clickName(page, pair) +
                                             (v == 0 ? "; Liste der Seite" : "; mit Vorschlag"),
                                         text});
            }
        }
    }
}

// What the program says in the browser only: what its links leave out, one link for each kind
// of fault, and that page 3's register-level time is the model's.
void browserTexts(std::vector<Text> &texts)
{
    texts.push_back({"Im Browser",
                     "Seite 3, Zeile „msec = …“ der Assembler-Spalte und Einzelschritt",
                     teaching::facts::timeOfTheModel()});
    // One count per page, in page order, so that the link reader can tell which fields a page has.
    // Page 3 has a single field, which is what makes "seite=3&b=1" a fault.
    std::vector<int> fieldCounts;
    for (const pages::Page &page : pages::all())
        fieldCounts.push_back(int(page.fields.size()));
    // This and the next text are each one character over their limit, the smallest input that goes
    // too far. Both are derived from the constants, so they follow when a limit changes.
    const std::string tooLong(pageLink::longestQuery + 1, '1');
    const std::string largest = pageLink::pack(std::string(pageLink::longestText + 1, ' '));
    for (const std::string &query : std::vector<std::string>{
             "seite=5", "a=1", "seite=1&c=1&a=1&a=2", "seite=3&b=1", "seite=1&a=%0A",
             "seite=1&a=" + std::string(pageLink::longestFieldText + 1, '1'), tooLong,
             "seite=1&fassung=*", "seite=1&fassung=AAAAAAAAAAAA", "seite=1&fassung=" + largest,
             "seite=1&fassung=" + pageLink::pack("mov ax, A\n\x1B")}) {
        // The notes are a member of the temporary result, and binding the loop to that member
        // keeps the whole result alive until the loop ends. The place quotes at most 40 characters
        // of the query, or the overlong ones would fill the page.
        for (const std::string &note : pageLink::read(query, fieldCounts).notes)
            texts.push_back({"Im Browser", "Link ?" + query.substr(0, 40), note});
    }
}

} // namespace

std::vector<Text> logicTexts()
{
    // The walks only append, and the click walk mixes its sections pair by pair. The sort
    // afterwards is needed because the Markdown writer opens a heading at each change of section
    // and would otherwise repeat headings.
    std::vector<Text> texts;
    listingHelpTexts(texts);
    readingTexts(texts);
    pageTexts(texts);
    commandLineTexts(texts);
    ownVersionMessages(texts);
    ownVersionTexts(texts);
    browserTexts(texts);
    // One section after the other, each in the order the walk found its texts.
    std::stable_sort(texts.begin(), texts.end(), [](const Text &a, const Text &b) {
        static const std::vector<std::string> order = {
            "Hilfe zu den Zeilen",
            "Lesarten einer Zahl",
            "Ursachen und Hinweise nach einem Klick",
            "Beschreibung der Assembler-Werte nach einem Klick",
            "Schritt-Hinweise",
            "Flags in der Einzelschritt-Anzeige",
            "Zeile „Element“ in der Einzelschritt-Anzeige",
            "Meldungen zu einer eigenen Fassung",
            "Eigene Fassung: Hinweise zum Ergebnis",
            "Im Browser"};
        const auto rank = [](const std::string &section) {
            // A listed section gets its index, 0 to 9. One that is not listed gets 10 and goes
            // behind the others, where the stable sort keeps the order of arrival.
            return std::find(order.begin(), order.end(), section) - order.begin();
        };
        return rank(a.section) < rank(b.section);
    });
    return texts;
}

std::string markdown(const std::vector<Text> &texts)
{
    // Counts by wording alone, across sections and places, so the second number in the heading can
    // be well below the first.
    std::set<std::string> distinct;
    for (const Text &text : texts)
        distinct.insert(text.text);
    std::string out = "# Die Texte von Tavelin 2\n\n" + std::to_string(texts.size()) +
                      " Texte an ihren Stellen, " + std::to_string(distinct.size()) +
                      " verschiedene. Geschrieben von `make texts`.\n";
    std::string section;
    for (const Text &text : texts) {
        if (text.section != section) {
            section = text.section;
            out += "\n## " + section + "\n";
        }
        out += "\n- " + text.place + "\n\n";
        std::size_t start = 0;
        // Splits the text so that every line gets its own quote mark, indented to stay inside the
        // list item. "a\nb" gives "a" and "b". The test is `<=`, so an empty text, or the end
        // after a final line break, still gives an empty quoted line.
        while (start <= text.text.size()) {
            // Cutting the result down to the text's size turns "no further line break" into the
            // end of the text. The raw value plus one would wrap to 0 and the loop would never
            // end.
            const std::size_t end = std::min(text.text.find('\n', start), text.text.size());
            out += "  > " + text.text.substr(start, end - start) + "\n";
            start = end + 1;
        }
    }
    return out;
}

} // namespace tavelin::texts

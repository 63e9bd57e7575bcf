// Reading the command line: first which task it asks for, then each option by that task's rules.
#include "commandline/arguments.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <map>
#include <string_view>

#include "ownversion/ownversion.h"
#include "pages/conversion.h"
#include "pages/pages.h"

#ifndef TAVELIN_VERSION
// Used when the build sets no version of its own. version() appends it to a std::string, so a
// value set by the build must be a string literal too.
#define TAVELIN_VERSION "1.0"
#endif

namespace tavelin::commandLine
{
namespace
{

namespace wt = worksheet::texts;

// The options; "--name=VALUE" is "--name" with its value.
constexpr std::string_view worksheetOption = "--worksheet", numbersOption = "--numbers",
                           passesOption = "--passes", outOption = "--out", classOption = "--class",
                           bothOption = "--both", checkOption = "--check", pageOption = "--page",
                           stepsOption = "--steps", csvOption = "--csv", helpOption = "--help",
                           shortHelpOption = "-h", versionOption = "--version";
// Every option in a "Valued" list needs a value, and gather takes only the list of its own task.
// --numbers stands in both lists because both tasks read it.
constexpr std::array worksheetValued = {worksheetOption, numbersOption, passesOption, outOption};
// These stand without a value. "--class=1" matches no rule in gather and is refused as unknown.
constexpr std::array worksheetSwitches = {classOption, bothOption};
constexpr std::array checkValued = {checkOption, pageOption, numbersOption, stepsOption, csvOption};
// The options that by themselves choose the check. --numbers is left out because it fits both
// tasks, so "--numbers 3,4" alone goes to worksheetOf, which then asks for the missing page.
constexpr std::array checkOnly = {checkOption, pageOption, stepsOption, csvOption};
constexpr std::array commonSwitches = {helpOption, shortHelpOption, versionOption};

bool isOneOf(std::string_view name, std::span<const std::string_view> options)
{
    return std::find(options.begin(), options.end(), name) != options.end();
}

// Name and value are views into `arg`, so its text must outlive them. Only the first "=" divides:
// "--out=a=b.pdf" gives "--out" and "a=b.pdf". "--out=" gives an empty value, which is not the
// same as none.
std::pair<std::string_view, std::optional<std::string_view>> split(std::string_view arg)
{
    const auto equals = arg.find('=');
    // A word without the leading "--" stays whole, so "-h" is found by its name and a file called
    // "a=b.asm" is not cut.
    if (!arg.starts_with("--") || equals == std::string_view::npos)
        return {arg, std::nullopt};
    return {arg.substr(0, equals), arg.substr(equals + 1)};
}

// Looks at the name alone, so "--page=9" counts as ours even though the page is refused later.
bool isOurs(std::string_view arg)
{
    const std::string_view name = split(arg).first;
    return isOneOf(name, worksheetValued) || isOneOf(name, worksheetSwitches) ||
           isOneOf(name, checkValued) || isOneOf(name, commonSwitches);
}

// What the words say before they are checked against each other.
struct Given {
    std::vector<std::string> files;
    bool checkGiven = false;
    // The keys are views into the arguments or the option constants, so the arguments must live as
    // long as this map.
    std::map<std::string_view, std::string> values; // each option that takes one value
    // Filled for the check only, where several sets are allowed. For a worksheet --numbers goes
    // into `values`, where a second one is an error.
    std::vector<std::string> numbers;               // each --numbers, in order
    bool classroom = false, both = false;
};

// Called with a name that is already in the task's list of valued options. The last sentence
// therefore belongs to --out, and a new valued option needs its own branch before it.
std::string missingValueOf(std::string_view option)
{
    if (option == worksheetOption)
        return std::string(wt::noPage.text);
    if (option == numbersOption)
        return std::string(wt::noNumbers.text);
    if (option == passesOption)
        return wt::fill(wt::noPasses, {std::to_string(worksheet::mostPassesInFull)});
    if (option == checkOption)
        return std::string(texts::noCheckFile.text);
    if (option == pageOption)
        return std::string(texts::noCheckPage.text);
    if (option == stepsOption)
        return wt::fill(texts::noSteps, {std::to_string(mostSteps)});
    if (option == csvOption)
        return std::string(texts::noCsv.text);
    return std::string(wt::noFile.text);
}

// Sorts the arguments of one task by option; the first that is unknown to the task, lacks its
// value or repeats an option is the error.
std::string gather(std::span<const std::string> args, bool check, Given &given)
{
    const auto unknown = [check](std::string_view arg) {
        return wt::fill(check ? texts::unknownForCheck : wt::unknownArgument, {arg});
    };
    bool afterFiles = false; // the words right after --check's file are more files
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        // In "--check a.asm b.asm --page 1" this takes b.asm. Only "--" ends the list, so a word
        // with a single dash still counts as a file.
        if (afterFiles && !arg.starts_with("--")) {
            given.files.push_back(arg);
            continue;
        }
        // Any option closes the list of files. In "--check a.asm --page 1 b.asm" the last word is
        // no longer a file and is reported as unknown.
        afterFiles = false;
        const auto [name, inlineValue] = split(arg);
        // A switch with "=VALUE" is let through to the list of valued options, which does not hold
        // it, so the whole word is named in the error.
        if (!check && isOneOf(name, worksheetSwitches) && !inlineValue) {
            bool &flag = name == classOption ? given.classroom : given.both;
            if (flag)
                return wt::fill(wt::givenTwice, {name});
            flag = true;
            continue;
        }
        // The two lists are arrays of different length and so of different types; the spans give
        // both branches of the choice one type.
        if (!isOneOf(name, check ? std::span<const std::string_view>(checkValued)
                                 : std::span<const std::string_view>(worksheetValued)))
            return unknown(arg);
        std::string value;
        // A value after "=" is taken as it is, even when empty. Otherwise the next word is the
        // value unless it starts with "--", so "--numbers -1,2" works, while a value that itself
        // begins with "--" needs the "=" form.
        if (inlineValue)
            value = *inlineValue;
        else if (i + 1 < args.size() && !args[i + 1].starts_with("--"))
            value = args[++i];
        else
            return missingValueOf(name);
        // --check may come more than once; each one adds its files behind those already given.
        if (name == checkOption) {
            given.checkGiven = true;
            given.files.push_back(value);
            afterFiles = true;
        } else if (name == numbersOption && check) {
            given.numbers.push_back(value);
        } else if (!given.values.emplace(name, value).second) {
            // emplace keeps the first value and reports that the key was there, which is how a
            // repeated option is noticed.
            return wt::fill(wt::givenTwice, {name});
        }
    }
    return {};
}

// Compares texts, not numbers, so "1" finds page 1 but "01" and "+1" find nothing. The pointer
// leads into the list of pages::all(), which must outlive the parsed command.
const pages::Page *pageNumbered(std::string_view text)
{
    for (const pages::Page &page : pages::all()) {
        if (text == std::to_string(page.number))
            return &page;
    }
    return nullptr;
}

// "A,B", "A" or "basis,expon": what --numbers takes for `page`.
std::string numbersOf(const pages::Page &page)
{
    std::string names;
    for (const pages::Field &field : page.fields)
        names += (names.empty() ? "" : ",") + std::string(field.variable);
    return names;
}

// There is always one part more than there are commas: "3," gives "3" and an empty part, and an
// empty text gives one empty part. That lets readNumbers name the field that was left empty.
// Spaces are kept.
std::vector<std::string> splitAtCommas(const std::string &text)
{
    std::vector<std::string> parts(1);
    for (const char c : text) {
        if (c == ',')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// The numbers' texts, one for each field, or what is wrong with them.
std::string readNumbers(const pages::Page &page, const std::string &given,
                        std::vector<std::string> &numbers)
{
    const std::string number = std::to_string(page.number);
    numbers = splitAtCommas(given);
    // The count must be right before the loop, which uses the same index for the numbers and the
    // page's fields. "300" for a page with two fields stops here.
    if (numbers.size() != page.fields.size())
        return wt::fill(page.fields.size() == 1 ? wt::oneNumber : wt::twoNumbers,
                        {number, numbersOf(page), given});
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const std::string_view variable = page.fields[i].variable;
        // Only the failure is of interest: the texts themselves are kept in `numbers`, as typed.
        // The first number that cannot be read decides the error.
        const auto failure = convertText(numbers[i]).failure;
        if (!failure)
            continue;
        // There is no text to quote here, so the sentence names the field and what the page
        // expects.
        if (*failure == ConversionFailure::empty)
            return wt::fill(wt::emptyNumber, {variable, numbersOf(page)});
        return wt::fill(*failure == ConversionFailure::outOfRange ? wt::numberOutOfRange
                                                                  : wt::notANumber,
                        {numbers[i], variable});
    }
    return {};
}

// Whether `path` ends in `extension` (".pdf") after at least one character, in any case.
bool endsIn(const std::string &path, std::string_view extension)
{
    std::string name = path;
    // Only the name is lowered, so `extension` has to be passed in lower case. The cast is needed
    // because std::tolower is undefined for negative values, which the bytes of an umlaut are
    // where char is signed.
    for (char &c : name)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return name.size() > extension.size() && name.ends_with(extension);
}

// The task stays at its default, Task::window, so a caller has to look at `error` before it looks
// at `task`.
Parsed failed(std::string error)
{
    Parsed parsed;
    parsed.error = std::move(error);
    return parsed;
}

// The value of `option`, or nothing when it was not given.
const std::string *valueOf(const Given &given, std::string_view option)
{
    // The pointer leads into `given` and is good only as long as that lives.
    const auto found = given.values.find(option);
    return found == given.values.end() ? nullptr : &found->second;
}

// Checks in a fixed order and stops at the first error. The page comes first, since the numbers
// are judged by its fields; the format comes after the version, since a table is refused for some
// versions.
Parsed worksheetOf(const Given &given)
{
    using namespace worksheet;
    worksheet::Command command;
    const std::string *page = valueOf(given, worksheetOption);
    if (!page)
        return failed(std::string(wt::missingPage.text));
    command.page = pageNumbered(*page);
    if (!command.page)
        return failed(wt::fill(wt::unknownPage, {*page}));

    const std::string *numbers = valueOf(given, numbersOption);
    if (!numbers)
        return failed(wt::fill(wt::missingNumbers,
                               {std::to_string(command.page->number), numbersOf(*command.page)}));
    if (std::string error = readNumbers(*command.page, *numbers, command.numbers); !error.empty())
        return failed(std::move(error));

    // Without --passes the command keeps the count it starts with. Both ends of the range are
    // allowed, so 0 is a valid answer.
    if (const std::string *passes = valueOf(given, passesOption)) {
        const auto count = textToInteger(*passes);
        if (!count || *count < 0 || std::uint64_t(*count) > mostPassesInFull)
            return failed(wt::fill(wt::badPasses, {*passes, std::to_string(mostPassesInFull)}));
        command.passesInFull = std::uint64_t(*count);
    }

    if (given.classroom && given.both)
        return failed(std::string(wt::classAndBoth.text));
    // Both flags together were refused above, so the order of the choice does not matter. With
    // neither, the sheet shows the solutions.
    command.options.version = given.both        ? Version::both
                              : given.classroom ? Version::classroom
                                                : Version::solutions;

    const std::string *out = valueOf(given, outOption);
    if (!out)
        return failed(std::string(wt::missingOut.text));
    command.out = *out;
    // The ending of the name alone chooses the format; no option sets it.
    if (endsIn(command.out, ".pdf"))
        command.format = Format::pdf;
    else if (endsIn(command.out, ".csv"))
        command.format = Format::csv;
    else
        return failed(wt::fill(wt::badExtension, {command.out}));
    // Needs version and format settled. "--class --out blatt.csv" ends here, while the same name
    // without a switch passes.
    if (command.format == Format::csv && command.options.version != Version::solutions)
        return failed(std::string(wt::csvHasNoVersions.text));
    Parsed parsed;
    parsed.task = Task::worksheet;
    parsed.worksheet = std::move(command);
    return parsed;
}

// A whole number of steps from 1 to mostSteps, decimal only.
std::optional<std::uint64_t> stepsOf(const std::string &text)
{
    std::uint64_t steps = 0;
    // For an unsigned target from_chars takes no sign and no leading space, and it reports empty
    // text and overflow as errors.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), steps);
    // The end has to be the end of the text: "12x" reads as 12 but stops one character early and
    // is refused.
    if (error != std::errc() || end != text.data() + text.size() || steps < 1 || steps > mostSteps)
        return std::nullopt;
    return steps;
}

// Like worksheetOf, it stops at the first error, and the page is settled before the numbers. No
// file is opened here; the names are only passed on.
Parsed checkOf(const Given &given)
{
    Check check;
    // Reached when another option, such as --page, chose the check but --check itself is missing.
    if (!given.checkGiven)
        return failed(std::string(texts::missingCheck.text));
    check.files = given.files;
    const std::string *page = valueOf(given, pageOption);
    if (!page)
        return failed(std::string(texts::missingCheckPage.text));
    check.page = pageNumbered(*page);
    if (!check.page)
        return failed(wt::fill(wt::unknownPage, {*page}));
    if (given.numbers.empty())
        return failed(wt::fill(wt::missingNumbers,
                               {std::to_string(check.page->number), numbersOf(*check.page)}));
    // Every set has to be good before anything is run; the first bad one refuses the whole
    // command.
    for (const std::string &numbers : given.numbers) {
        std::vector<std::string> set;
        if (std::string error = readNumbers(*check.page, numbers, set); !error.empty())
            return failed(std::move(error));
        // Numbers the page itself refuses (A above 50000) are refused as the page refuses them.
        if (check.page->refusal) {
            // The page's rule works on integers, so the texts are converted here. This has to
            // follow readNumbers, which has made sure that each text can be read. An empty answer
            // means the page accepts the numbers.
            const std::vector<Integer> values = ownVersion::numbersOf(*check.page, set);
            if (std::string refused = check.page->refusal(values); !refused.empty())
                return failed(wt::fill(texts::numbersRefused, {numbers, refused}));
        }
        // Moved last, because the conversion above still reads the texts.
        check.numbers.push_back(std::move(set));
    }
    // Without --steps the limit stays at the machine's default, the one help() quotes.
    if (const std::string *steps = valueOf(given, stepsOption)) {
        const auto limit = stepsOf(*steps);
        if (!limit)
            return failed(wt::fill(texts::badSteps, {*steps, std::to_string(mostSteps)}));
        check.stepLimit = *limit;
    }
    if (const std::string *csv = valueOf(given, csvOption)) {
        if (!endsIn(*csv, ".csv"))
            return failed(wt::fill(texts::csvExtension, {*csv}));
        check.csv = *csv;
    }
    Parsed parsed;
    parsed.task = Task::check;
    parsed.check = std::move(check);
    return parsed;
}

} // namespace

// One known option is enough. In "--worksheet 1 -platform offscreen" Qt's words then come to
// gather, which refuses them as unknown.
bool asksForCommandLine(std::span<const std::string> args)
{
    return std::any_of(args.begin(), args.end(),
                       [](const std::string &arg) { return isOurs(arg); });
}

Parsed parse(std::span<const std::string> args)
{
    // The default Parsed asks for the window and has no error.
    if (!asksForCommandLine(args))
        return {};
    // Searches all words by name, wherever they stand. The arrays passed in are temporaries that
    // live until the call is over, so the spans must not be kept.
    const auto given = [&args](std::span<const std::string_view> options) {
        return std::any_of(args.begin(), args.end(), [options](const std::string &arg) {
            return isOneOf(split(arg).first, options);
        });
    };
    // Decided before anything is checked, so "--help" wins even beside a wrong option, and over
    // --version too.
    if (given(std::array{helpOption, shortHelpOption}))
        return {Task::help, {}, {}, {}};
    if (given(std::array{versionOption}))
        return {Task::version, {}, {}, {}};
    // --worksheet outweighs the check's lesser options: with "--worksheet 1 --steps 5" the task is
    // the worksheet and gather refuses --steps as unknown. Only --check beside it gets a sentence
    // of its own.
    const bool worksheet = given(std::array{worksheetOption});
    const bool check = given(checkOnly);
    if (worksheet && given(std::array{checkOption}))
        return failed(std::string(texts::checkAndWorksheet.text));
    Given values;
    if (std::string error = gather(args, check && !worksheet, values); !error.empty())
        return failed(std::move(error));
    // Must choose by the same condition as the call of gather, which stores --numbers in one place
    // for the check and in another for a worksheet.
    return check && !worksheet ? checkOf(values) : worksheetOf(values);
}

std::string version()
{
    return std::string(wt::programName.text) + " " + TAVELIN_VERSION;
}

std::string help()
{
    // Taken from the machine, so the help follows a changed default. The other figures below, such
    // as the pages 1 to 4 and the passes 0 to 99, are plain text and have to be kept in step by
    // hand.
    const std::string steps = std::to_string(machine::defaultStepLimit);
    return version() +
           "\n"
           "\n"
           "Aufruf:\n"
           "  tavelin2_P\n"
           "      öffnet das Fenster.\n"
           "  tavelin2_P --check DATEI.asm [DATEI.asm …] --page SEITE --numbers ZAHLEN\n"
           "             [--numbers ZAHLEN …] [--steps N] [--csv TABELLE.csv]\n"
           "      prüft eigene Fassungen, etwa alle Abgaben einer Klasse (abgaben/*.asm).\n"
           "  tavelin2_P --worksheet SEITE --numbers ZAHLEN [--class | --both] [--passes N]\n"
           "             --out DATEI.pdf | DATEI.csv\n"
           "      schreibt ein Arbeitsblatt, ohne Fenster.\n"
           "  tavelin2_P --help | --version\n"
           "\n"
           "Abgaben prüfen:\n"
           "  --check DATEI.asm …  eine oder mehrere Textdateien mit einer eigenen Fassung\n"
           "                       (UTF-8, UTF-16 mit Byte-Order-Mark oder Windows-1252)\n"
           "  --page SEITE         die Seite, zu der sie gehören: 1, 2, 3 oder 4\n"
           "  --numbers ZAHLEN     die Zahlen der Eingabefelder, durch ein Komma getrennt\n"
           "                       (Seiten 1 und 2: A,B; Seite 3: A; Seite 4: basis,expon);\n"
           "                       mehrmals angegeben, wird jede Datei mit jedem Satz geprüft\n"
           "  --steps N            höchstens N Befehle je Lauf (Vorgabe: " +
           steps +
           ");\n"
           "                       ein Lauf, der diese Grenze erreicht, gilt als Endlosschleife\n"
           "  --csv TABELLE.csv    schreibt dazu eine Tabelle zum Bewerten: je Datei und\n"
           "                       Zahlensatz eine Zeile, Semikolon als Trenner, UTF-8\n"
           "  Bei einer Datei steht jedes Ergebnis neben dem Pascal-Wert, mit „gleich“ oder\n"
           "  „anders“; bei mehreren eine Zeile je Datei und am Ende die Zählung. Meldungen\n"
           "  stehen in der Fehlerausgabe in der Form DATEI:ZEILE:SPALTE: Text.\n"
           "\n"
           "Arbeitsblatt:\n"
           "  --worksheet SEITE    die Seite: 1, 2, 3 oder 4\n"
           "  --numbers ZAHLEN     die Zahlen der Eingabefelder, wie oben\n"
           "  --class              für die Klasse, mit leeren Kästchen und der Lösung als\n"
           "                       letzter Seite\n"
           "  --both               erst die Lösung, dann die Fassung für die Klasse\n"
           "  --passes N           zeigt N Durchläufe einer Schleife ganz (0 bis 99,\n"
           "                       Vorgabe 3), dazu den letzten und den, in dem zuerst\n"
           "                       CF = 1 wird\n"
           "  --out DATEI          .pdf: das Blatt; .csv: nur die Tabelle\n"
           "\n"
           "Jede Angabe mit Wert geht auch als --angabe=WERT. Zahlen wie in den\n"
           "Eingabefeldern: „300“, „-1“, hexadezimal „$FFFF“, „x4E20“ oder „0x4E20“.\n"
           "\n"
           "Exit-Status:\n"
           "  0  alle Ergebnisse gleich, oder das Arbeitsblatt ist geschrieben\n"
           "  1  mindestens ein Ergebnis anders\n"
           "  2  die Kommandozeile oder eine ihrer Zahlen ist falsch, oder die Datei nach\n"
           "     --out oder --csv ließ sich nicht schreiben\n"
           "  3  mindestens eine Datei ist nicht prüfbar: Sie fehlt, ist keine Textdatei,\n"
           "     lässt sich nicht assemblieren, ein Lauf bricht mit einem Fehler ab oder\n"
           "     erreicht die Höchstzahl an Befehlen (--steps), oder mit den Zahlen gibt\n"
           "     es nichts zu vergleichen (Seite 3 mit A ≤ 0)\n";
}

namespace texts
{
std::span<const Text> all()
{
    // Static, so the span stays valid after the return. The list is kept by hand: a text added to
    // the header has to be entered here as well, at its place in the order.
    static constexpr std::array list = {
        unknownForCheck, checkAndWorksheet, missingCheck,       noCheckFile,      missingCheckPage,
        noCheckPage,     noSteps,           badSteps,           numbersRefused,   noCsv,
        csvExtension,    fileAgrees,        fileDiffers,        fileNotCheckable, count,
        files,           stopped,           stoppedAt,          fileColumn,       verdictColumn,
        highLevelColumn, compareColumn,     errorColumn,        lineColumn,       columnColumn,
        agrees,          differs,           notCheckableVerdict};
    return list;
}
} // namespace texts

} // namespace tavelin::commandLine

// The command line's worksheet: which arguments it takes, the one line it says for each mistake,
// and the sheet it writes, the same as the click in the window.
#include <gtest/gtest.h>

#include "commandline/arguments.h"
#include "commandline/worksheetcommand.h"
#include "pageclicks.h"
#include "teachingstyle.h"

namespace tavelin::worksheet
{
namespace
{

using Args = std::vector<std::string>;

// An option counts as soon as it is present, complete or not. A half-written command must still
// land in parseCommand, which answers with an error line, instead of falling through to the
// window.
TEST(WorksheetCommand, IsAskedForByAnyOfItsOptions)
{
    EXPECT_TRUE(asksForWorksheet(Args{"--worksheet", "1"}));
    EXPECT_TRUE(asksForWorksheet(Args{"--out=blatt.pdf"}));
    EXPECT_TRUE(
        asksForWorksheet(Args{"--numbers", "3,4"})); // and then says that the page is missing
    EXPECT_FALSE(asksForWorksheet(Args{}));
    EXPECT_FALSE(asksForWorksheet(Args{"-platform", "xcb"})); // Qt's own, for the window
    // The word begins with "--out", so this check fails as soon as options are matched by prefix.
    // The whole name up to an equals sign or the end has to agree.
    EXPECT_FALSE(asksForWorksheet(Args{"--outline"}));
}

// One accepted command line with the values parseCommand has to make of it.
struct Good {
    // Becomes the last part of the test's name in GoogleTest, so it must be unique within the
    // suite and made of letters, digits and underscores.
    const char *name;
    // The file name must come last, either as the word after --out or inside "--out=...", because
    // the test takes the expected name from the last argument.
    Args args;
    int page;
    // The texts as typed, not their values: "$FFFF" keeps its dollar sign and " 40000" its leading
    // blank. Parsing splits at the comma and leaves the reading of the number to the sheet.
    std::vector<std::string> numbers;
    Version version;
    // Rows whose arguments have no --passes expect 3 here, which pins the default.
    std::uint64_t passes;
    Format format;
};

// The fixture holds no state; it ties the parameter type to the suite name that the test body and
// the instantiation share.
class GoodCommands : public ::testing::TestWithParam<Good>
{
};

// A successful parse is a command together with an empty error. BadCommands pins the other
// outcome, no command and a message.
TEST_P(GoodCommands, SayWhatToWrite)
{
    const Good &good = GetParam();
    const ParsedCommand parsed = parseCommand(good.args);
    // Has to be an ASSERT: the lines below dereference the command, which is empty after a failed
    // parse. The parser's message is printed to show why.
    ASSERT_TRUE(parsed.command) << parsed.error;
    EXPECT_EQ(parsed.error, "");
    const Command &command = *parsed.command;
    EXPECT_EQ(command.page->number, good.page);
    EXPECT_EQ(command.numbers, good.numbers);
    EXPECT_EQ(command.options.version, good.version);
    // Holds for each version in the table, the one for the class included: no argument used here
    // fills in a blank.
    EXPECT_TRUE(command.options.blanks.filled.empty());
    EXPECT_EQ(command.passesInFull, good.passes);
    EXPECT_EQ(command.format, good.format);
    // Handles both spellings without a branch. In "--out=Ordner/Blatt 1.PDF" the equals sign is at
    // index 5, so the name starts at 6. In "blatt.pdf" find returns npos, and npos + 1 wraps to 0,
    // which keeps the whole word. A file name with an equals sign of its own after a separate
    // --out would be cut wrongly here.
    EXPECT_EQ(command.out, good.args.back().substr(good.args.back().find('=') + 1));
}

// The rows vary the order of the options and mix "--name value" with "--name=value", since neither
// may change the result. The passes 0 and 99 are the two ends of the accepted range; 100 and -1
// are refused further down. "Blatt 1.PDF" shows that the extension is recognised in capitals too.
INSTANTIATE_TEST_SUITE_P(
    Arguments, GoodCommands,
    ::testing::Values(Good{"Page1",
                           {"--worksheet", "1", "--numbers", "300,300", "--out", "blatt.pdf"},
                           1,
                           {"300", "300"},
                           Version::solutions,
                           3,
                           Format::pdf},
                      // Numbers as the fields take them: "-1" is a value, not an option.
                      Good{"Page4WithEqualsSigns",
                           {"--class", "--worksheet=4", "--passes", "0", "--numbers", "$FFFF,-1",
                            "--out=Ordner/Blatt 1.PDF"},
                           4,
                           {"$FFFF", "-1"},
                           Version::classroom,
                           0,
                           Format::pdf},
                      Good{"Page3HasOneNumber",
                           {"--numbers", "0x4E20", "--both", "--worksheet", "3", "--passes", "99",
                            "--out", "a.pdf"},
                           3,
                           {"0x4E20"},
                           Version::both,
                           99,
                           Format::pdf},
                      Good{"Csv",
                           {"--worksheet", "2", "--numbers", " 40000,5", "--out", "t.csv"},
                           2,
                           {" 40000", "5"},
                           Version::solutions,
                           3,
                           Format::csv}),
    [](const auto &info) { return std::string(info.param.name); });

// One refused command line and the complete message for it. The text is compared in full, so a
// change of wording in the parser has to be repeated here.
struct Bad {
    const char *name;
    Args args;
    std::string error;
};

class BadCommands : public ::testing::TestWithParam<Bad>
{
};

// Beyond the exact text, two general rules are checked: the message has no line break, and
// houseStyleFault finds nothing to object to, which it reports as an empty string.
TEST_P(BadCommands, SayWhatIsWrongInOneLine)
{
    const ParsedCommand parsed = parseCommand(GetParam().args);
    EXPECT_FALSE(parsed.command);
    EXPECT_EQ(parsed.error, GetParam().error);
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
    EXPECT_EQ(teachingstyle::houseStyleFault(parsed.error), "") << parsed.error;
}

// Complete except for --out. The NoOut row uses it as it stands, and other rows append their
// mistake to it.
const Args page1 = {"--worksheet", "1", "--numbers", "300,300"};

// Takes the first list by value, so the shared page1 is extended as a copy and stays the same for
// the next row.
Args with(Args args, const Args &more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Some rows hold more than one mistake and so fix which is reported first: StrayWord has no --out
// either, yet the unknown word is named. In NumbersFollowedByAnOption the word "--out" is not
// swallowed as the value of --numbers, although "-1" would be. "300," splits into "300" and an
// empty second part, so B is reported as missing, whereas "300" without a comma is one number for
// two.
INSTANTIATE_TEST_SUITE_P(
    Arguments, BadCommands,
    ::testing::Values(
        Bad{"UnknownPage",
            {"--worksheet", "7", "--numbers", "1,2", "--out", "a.pdf"},
            "Eine Seite „7“ gibt es nicht: Die Seiten sind 1, 2, 3 und 4."},
        Bad{"NoPage",
            {"--numbers", "1,2", "--out", "a.pdf"},
            "Es fehlt --worksheet mit der Nummer der Seite (1 bis 4)."},
        Bad{"MissingNumbers",
            {"--worksheet", "4", "--out", "a.pdf"},
            "Es fehlen die Zahlen: Seite 4 rechnet mit --numbers basis,expon."},
        Bad{"NoNumber",
            {"--worksheet", "1", "--numbers", "300,abc", "--out", "a.pdf"},
            "„abc“ für B ist keine Zahl. Erlaubt sind ganze Zahlen wie „300“ oder „-1“ und "
            "hexadezimale nach „$“, „x“ oder „0x“ wie „$FFFF“."},
        Bad{"TrailingText",
            {"--worksheet", "4", "--numbers", "2,1.5", "--out", "a.pdf"},
            "„1.5“ für expon ist keine Zahl. Erlaubt sind ganze Zahlen wie „300“ oder „-1“ und "
            "hexadezimale nach „$“, „x“ oder „0x“ wie „$FFFF“."},
        Bad{"BeyondAnInteger",
            {"--worksheet", "3", "--numbers", "99999999999", "--out", "a.pdf"},
            "„99999999999“ für A ist keine Zahl, die ein Integer fasst: Erlaubt sind "
            "„-2147483648“ bis „2147483647“, hexadezimal bis „$FFFFFFFF“."},
        Bad{"EmptyNumber",
            {"--worksheet", "1", "--numbers", "300,", "--out", "a.pdf"},
            "Die Zahl für B fehlt: --numbers A,B."},
        Bad{"OneNumberForTwo",
            {"--worksheet", "2", "--numbers", "300", "--out", "a.pdf"},
            "Seite 2 rechnet mit zwei Zahlen, durch ein Komma getrennt: --numbers A,B, nicht "
            "„300“."},
        Bad{"TwoNumbersForOne",
            {"--worksheet", "3", "--numbers", "300,300", "--out", "a.pdf"},
            "Seite 3 rechnet mit einer Zahl: --numbers A, nicht „300,300“."},
        Bad{"UnknownOption", with(page1, {"--out", "a.pdf", "--farbe", "rot"}),
            "Unbekannte Angabe „--farbe“. Möglich sind --worksheet SEITE, --numbers ZAHLEN, "
            "--class oder --both, --passes N und --out DATEI.pdf oder DATEI.csv."},
        Bad{"StrayWord", with(page1, {"a.pdf"}),
            "Unbekannte Angabe „a.pdf“. Möglich sind --worksheet SEITE, --numbers ZAHLEN, "
            "--class oder --both, --passes N und --out DATEI.pdf oder DATEI.csv."},
        Bad{"OutAtTheEnd", with(page1, {"--out"}),
            "Nach --out fehlt der Name der Datei (.pdf oder .csv)."},
        Bad{"NumbersFollowedByAnOption",
            {"--worksheet", "1", "--numbers", "--out", "a.pdf"},
            "Nach --numbers fehlen die Zahlen, durch ein Komma getrennt, etwa „300,300“."},
        Bad{"PageTwice", with(page1, {"--worksheet", "2", "--out", "a.pdf"}),
            "--worksheet ist zweimal angegeben."},
        Bad{"NoOut", page1, "Es fehlt --out mit dem Namen der Datei (.pdf oder .csv)."},
        Bad{"OtherExtension", with(page1, {"--out", "blatt.txt"}),
            "„blatt.txt“: Der Name der Datei muss auf .pdf oder .csv enden; danach richtet sich, "
            "was geschrieben wird."},
        Bad{"ExtensionOnly", with(page1, {"--out", ".pdf"}),
            "„.pdf“: Der Name der Datei muss auf .pdf oder .csv enden; danach richtet sich, was "
            "geschrieben wird."},
        Bad{"TooManyPasses", with(page1, {"--passes", "100", "--out", "a.pdf"}),
            "„100“ nach --passes ist keine ganze Zahl von 0 bis 99."},
        Bad{"NegativePasses", with(page1, {"--passes=-1", "--out", "a.pdf"}),
            "„-1“ nach --passes ist keine ganze Zahl von 0 bis 99."},
        Bad{"ClassAndBoth", with(page1, {"--class", "--both", "--out", "a.pdf"}),
            "Nur eines von beiden: --class (für die Klasse, die Lösung als letzte Seite) oder "
            "--both (erst die Lösung, dann die Fassung für die Klasse)."},
        Bad{"CsvForTheClass", with(page1, {"--class", "--out", "a.csv"}),
            "Eine CSV-Datei ist nur die Tabelle mit allen Werten: --class und --both gelten für "
            "eine PDF-Datei."}),
    [](const auto &info) { return std::string(info.param.name); });

// The sheet is the click's in the window: numbers read by the field rules, results, causes.
TEST(WorksheetCommand, WritesTheSheetOfTheClickOnItsNumbers)
{
    // Two spellings that need the field rules: "-1" becomes 65535, the same bits in 16 bits
    // without a sign, and "$12C" is 1*256 + 2*16 + 12 = 300.
    const auto parsed =
        parseCommand(Args{"--worksheet", "1", "--numbers", "-1,$12C", "--out", "a.pdf"});
    ASSERT_TRUE(parsed.command) << parsed.error;
    const Sheet sheet = sheetOf(*parsed.command);
    // The reference: a sheet built from a click on the same page with the same two texts.
    // Comparing against it keeps the command line and the window from drifting apart.
    const Sheet window = sheetOf(pages::arithmetic, testing::clickArithmetic("-1", "$12C"));
    EXPECT_EQ(sheet.title, "Seite 1: plus, minus, mal, geteilt");
    EXPECT_EQ(inputLines(sheet), inputLines(window));
    EXPECT_EQ(sheet.inputs[0].value, 65535);
    EXPECT_EQ(sheet.inputs[1].value, 300);
    // Stops the test before index 3 is read if the list has another length.
    ASSERT_EQ(sheet.registerLevelResults.size(), 5u);
    EXPECT_EQ(sheet.registerLevelResults[3].text, window.registerLevelResults[3].text);
    EXPECT_EQ(sheet.footnotes, window.footnotes);
    // Without this, two empty lists of footnotes would satisfy the comparison above and prove
    // nothing.
    EXPECT_FALSE(sheet.footnotes.empty());
    EXPECT_EQ(csv(sheet.trace), csv(window.trace));

    // An exponent of 0 gives the longest loop, 2^32 = 4294967296 passes, one more than 32 bits can
    // hold, so the count needs a wider type. The table must still stay short, at 11 rows.
    const auto loop = parseCommand(
        Args{"--worksheet", "4", "--numbers", "3,0", "--passes", "1", "--out", "a.csv"});
    ASSERT_TRUE(loop.command) << loop.error;
    // With base 3, 3^20 = 3486784401 still fits into 32 bits and 3^21 = 10460353203 does not. That
    // is why pass 21 gets a row although just one pass was asked for in full.
    const TraceTable table = sheetOf(*loop.command).trace;
    EXPECT_EQ(table.passes, 4294967296u);
    // One pass in full, a row left out, pass 21 (3^21 carries out of EAX), a row, the last pass.
    EXPECT_EQ(table.rows.size(), 2 + 2 + 1 + 2 + 1 + 3u);
}

} // namespace
} // namespace tavelin::worksheet

// The program's one command line: the check's options beside the worksheet's, by the same rules.
namespace tavelin::commandLine
{
namespace
{

using Args = std::vector<std::string>;

// Help wins over a mistake: the row with the unknown "--farbe" still ends in Task::help with an
// empty error. Arguments that belong to neither task, such as "-platform", lead to the window and
// are not reported.
TEST(CommandLine, ChoosesTheTask)
{
    const struct {
        Args args;
        Task task;
    } cases[] = {
        {{}, Task::window},
        {{"-platform", "offscreen"}, Task::window},
        {{"--help"}, Task::help},
        {{"-h"}, Task::help},
        {{"--worksheet", "1", "--farbe", "--help"}, Task::help},
        {{"--version"}, Task::version},
        {{"--worksheet=1", "--numbers=1,2", "--out=a.pdf"}, Task::worksheet},
        {{"--check=a.asm", "--page=1", "--numbers=1,2"}, Task::check},
    };
    for (const auto &c : cases) {
        const Parsed parsed = parse(c.args);
        // The first argument names the failing row; the empty list has none, and calling front()
        // on it would be undefined.
        EXPECT_EQ(parsed.task, c.task) << (c.args.empty() ? "" : c.args.front());
        EXPECT_EQ(parsed.error, "");
        // The quick question and the full parse must agree: whatever is not for the window is for
        // the command line.
        EXPECT_EQ(asksForCommandLine(c.args), c.task != Task::window);
    }
}

// After --check, further words are files until the next option begins. "abgaben/-c.asm" counts as
// a file because the word itself does not start with a dash. A repeated --numbers adds another set
// of numbers, where a repeated --page is refused.
TEST(CommandLine, ReadsTheCheckInEitherSpelling)
{
    const Parsed parsed =
        parse(Args{"--check=abgaben/a.asm", "abgaben/b c.asm", "abgaben/-c.asm", "--page=4",
                   "--numbers=$FFFF,-1", "--numbers", "3,0", "--steps=1000", "--csv", "Noten.CSV"});
    ASSERT_TRUE(parsed.check) << parsed.error;
    const Check &check = *parsed.check;
    // The extra parentheses keep the commas inside the braces from being read as separators of the
    // macro's arguments.
    EXPECT_EQ(check.files, (Args{"abgaben/a.asm", "abgaben/b c.asm", "abgaben/-c.asm"}));
    EXPECT_EQ(check.page->number, 4);
    EXPECT_EQ(check.numbers, (std::vector<Args>{{"$FFFF", "-1"}, {"3", "0"}}));
    EXPECT_EQ(check.stepLimit, 1000u);
    EXPECT_EQ(check.csv, "Noten.CSV");

    // The options in another order and without the optional ones: the step limit falls back to the
    // machine's default and the table's name stays unset.
    const Parsed plain = parse(Args{"--page", "3", "--numbers", "5", "--check", "x.asm"});
    ASSERT_TRUE(plain.check) << plain.error;
    EXPECT_EQ(plain.check->files, Args{"x.asm"});
    EXPECT_EQ(plain.check->stepLimit, machine::defaultStepLimit);
    EXPECT_FALSE(plain.check->csv);
}

TEST(CommandLine, RefusesAMistakeInTheCheckInOneLine)
{
    // Lacks the numbers on purpose: the row "no numbers" uses it unchanged, and most other rows
    // add them so that their own mistake is the one reported.
    const Args check = {"--check", "a.asm", "--page", "1"};
    const auto with = [](Args args, const Args &more) {
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    // The common ending of the three messages about an unknown argument, kept once so that those
    // rows differ in the rejected word alone.
    const std::string options = "Möglich sind bei --check: --check DATEI.asm (auch mehrere), "
                                "--page SEITE, --numbers ZAHLEN (auch mehrmals), --steps N und "
                                "--csv DATEI.csv.";
    // Several rows also lack --numbers and so pin the order of the checks: "both tasks", "page
    // twice" and "page without number" report their own mistake before the missing numbers.
    // "beyond an Integer" has a good first set and a bad second one, so checking the first is not
    // enough. The step counts 0 and 100000000001 lie just outside the range from 1 to
    // 100000000000.
    const struct {
        const char *what;
        Args args;
        std::string error;
    } cases[] = {
        {"a switch of the worksheet's at the end", with(check, {"--numbers", "1,2", "--class"}),
         "Unbekannte Angabe „--class“. " + options},
        {"an unknown option", with(check, {"--laut", "ja", "--numbers", "1,2"}),
         "Unbekannte Angabe „--laut“. " + options},
        {"a stray word", with(check, {"--numbers", "1,2", "b.asm"}),
         "Unbekannte Angabe „b.asm“. " + options},
        {"no file",
         {"--check", "--page", "1"},
         "Nach --check fehlt die Datei, etwa „abgabe.asm“ oder „abgaben/*.asm“."},
        {"no --check",
         {"--page", "1", "--numbers", "1,2"},
         "Es fehlt --check mit den Dateien, die geprüft werden sollen."},
        {"no page",
         {"--check", "a.asm", "--numbers", "1,2"},
         "Es fehlt --page mit der Nummer der Seite (1 bis 4)."},
        {"page without number",
         {"--check", "a.asm", "--page"},
         "Nach --page fehlt die Nummer der Seite (1 bis 4)."},
        {"page 5",
         {"--check", "a.asm", "--page=5", "--numbers", "1,2"},
         "Eine Seite „5“ gibt es nicht: Die Seiten sind 1, 2, 3 und 4."},
        {"page twice", with(check, {"--page", "2"}), "--page ist zweimal angegeben."},
        {"no numbers", check, "Es fehlen die Zahlen: Seite 1 rechnet mit --numbers A,B."},
        {"no number", with(check, {"--numbers", "1,zwei"}),
         "„zwei“ für B ist keine Zahl. Erlaubt sind ganze Zahlen wie „300“ oder „-1“ und "
         "hexadezimale nach „$“, „x“ oder „0x“ wie „$FFFF“."},
        {"beyond an Integer", with(check, {"--numbers", "1,2", "--numbers", "99999999999,1"}),
         "„99999999999“ für A ist keine Zahl, die ein Integer fasst: Erlaubt sind "
         "„-2147483648“ bis „2147483647“, hexadezimal bis „$FFFFFFFF“."},
        {"one number for two", with(check, {"--numbers", "7"}),
         "Seite 1 rechnet mit zwei Zahlen, durch ein Komma getrennt: --numbers A,B, nicht „7“."},
        {"no steps", with(check, {"--numbers", "1,2", "--steps"}),
         "Nach --steps fehlt, wie viele Befehle ein Lauf höchstens ausführt (1 bis "
         "100000000000)."},
        {"zero steps", with(check, {"--numbers", "1,2", "--steps=0"}),
         "„0“ nach --steps ist keine ganze Zahl von 1 bis 100000000000."},
        {"too many steps", with(check, {"--numbers", "1,2", "--steps", "100000000001"}),
         "„100000000001“ nach --steps ist keine ganze Zahl von 1 bis 100000000000."},
        {"a table that is no csv", with(check, {"--numbers", "1,2", "--csv", "noten.xlsx"}),
         "„noten.xlsx“: Der Name der Tabelle nach --csv muss auf .csv enden."},
        {"both tasks", with(check, {"--worksheet", "1"}),
         "Nur eines von beiden: --check (Abgaben prüfen) oder --worksheet (ein Arbeitsblatt "
         "schreiben)."},
    };
    // A plain loop gives the rows no test names of their own, so the description is printed with
    // each failure. EXPECT instead of ASSERT lets the remaining rows run.
    for (const auto &c : cases) {
        const Parsed parsed = parse(c.args);
        EXPECT_FALSE(parsed.check) << c.what;
        EXPECT_EQ(parsed.error, c.error) << c.what;
        EXPECT_EQ(teachingstyle::houseStyleFault(parsed.error), "") << c.what;
    }
}

TEST(CommandLine, HelpNamesEveryOptionAndExitStatus)
{
    const std::string text = help();
    for (const char *option :
         {"--check", "--page", "--numbers", "--steps", "--csv", "--worksheet", "--class", "--both",
          "--passes", "--out", "--help", "--version", "--angabe=WERT", "Exit-Status:"})
        EXPECT_NE(text.find(option), std::string::npos) << option;
    // The line break and the blanks on both sides demand that the status stands at the start of
    // its own indented line. A bare digit would also be found inside some other number in the
    // text.
    for (const int status : {allAgree, someDiffer, badCommand, notCheckable})
        EXPECT_NE(text.find("\n  " + std::to_string(status) + "  "), std::string::npos) << status;
    // Built from the constant, so a changed default fails here if the help still shows the old
    // number.
    EXPECT_NE(text.find(std::to_string(machine::defaultStepLimit)), std::string::npos);
}

TEST(CommandLine, TextsKeepTheHouseStyle)
{
    for (const texts::Text &text : texts::all()) {
        // a report line starts with the file's name, "abgabe.asm: gleich", as compilers write it
        const std::string_view prose =
            text.text.starts_with("%1: ") ? text.text.substr(4) : text.text;
        // The placeholder with its colon and blank is four characters long, so "%1: gleich" is
        // checked as "gleich". A failure prints the uncut text, which is easier to find in the
        // list.
        EXPECT_EQ(teachingstyle::houseStyleFault(std::string(prose)), "") << text.text;
    }
}

} // namespace
} // namespace tavelin::commandLine

// Reading the command line's worksheet options.
#include "worksheetcommand.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <string_view>

#include "conversion.h"
#include "memoryform.h"
#include "pages.h"
#include "worksheettexts.h"

namespace demos::worksheet
{
namespace
{

// Turns command-line arguments into a checked worksheet command, or into the text of the first
// error found. gather first sorts the raw arguments into a Given, looking only at their form;
// parseCommand then checks the values in the order page, numbers, passes, version, output file.
// The page comes before the numbers because its fields decide how many are needed and what the
// error texts call them. sheetOf takes a command that passed all this and works out its sheet.
constexpr std::string_view pageOption = "--worksheet", numbersOption = "--numbers",
                           passesOption = "--passes", outOption = "--out", classOption = "--class",
                           bothOption = "--both";
// An option listed here needs a value, one in the next list must not have one; gather reports a
// name found in neither as unknown.
constexpr std::array valued = {pageOption, numbersOption, passesOption, outOption};
constexpr std::array switches = {classOption, bothOption};

bool isOption(std::string_view name, std::span<const std::string_view> options)
{
    return std::find(options.begin(), options.end(), name) != options.end();
}

// "--out=a.pdf" is "--out" with the value "a.pdf".
std::pair<std::string_view, std::optional<std::string_view>> split(std::string_view arg)
{
    const auto equals = arg.find('=');
    // Only the first "=" splits, so "--out=a=b.pdf" has the value "a=b.pdf". "--out=" has an empty
    // value, which is not the same as none. Both parts are views into the argument.
    if (!arg.starts_with("--") || equals == std::string_view::npos)
        return {arg, std::nullopt};
    return {arg.substr(0, equals), arg.substr(equals + 1)};
}

std::string missingValueOf(std::string_view option)
{
    if (option == pageOption)
        return std::string(texts::noPage.text);
    if (option == numbersOption)
        return std::string(texts::noNumbers.text);
    if (option == passesOption)
        return texts::fill(texts::noPasses, {std::to_string(mostPassesInFull)});
    return std::string(texts::noFile.text);
}

// What the options say before they are checked against each other: each value by its option.
struct Given {
    // The keys are views into the argument strings, which must therefore outlive this; the values
    // are copies.
    std::map<std::string_view, std::string> values;
    bool classroom = false, both = false;
};

// Sorts the arguments by option; the first that is unknown, lacks its value or repeats an
// option is the error.
std::string gather(std::span<const std::string> args, Given &given)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto [name, inlineValue] = split(args[i]);
        // A switch written with a value, such as "--class=1", fails this test and ends below as an
        // unknown argument.
        if (isOption(name, switches) && !inlineValue) {
            bool &flag = name == classOption ? given.classroom : given.both;
            if (flag)
                return texts::fill(texts::givenTwice, {name});
            flag = true;
            continue;
        }
        if (!isOption(name, valued))
            return texts::fill(texts::unknownArgument, {args[i]});
        std::string value;
        // The next argument serves as the value unless it starts with "--": "--numbers -5,3"
        // works, while "--out --class" reports a missing file. Taking it advances i, so that it is
        // not read again as an option.
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
            value = args[++i];
        } else {
            return missingValueOf(name);
        }
        // emplace leaves an existing entry alone and returns false, which is how a repeated option
        // shows.
        if (!given.values.emplace(name, value).second)
            return texts::fill(texts::givenTwice, {name});
    }
    return {};
}

const pages::Page *pageNumbered(std::string_view text)
{
    for (const pages::Page &page : pages::all()) {
        // Compared as text, so "01" or "+1" does not find page 1.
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

std::vector<std::string> splitAtCommas(const std::string &text)
{
    // Starting with one part means an empty text gives one empty part and "7," gives "7" and "",
    // which readNumbers can then report as an empty number.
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
    // The count must match before the loop below, which indexes the page's fields by the number's
    // position.
    if (numbers.size() != page.fields.size())
        return texts::fill(page.fields.size() == 1 ? texts::oneNumber : texts::twoNumbers,
                           {number, numbersOf(page), given});
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const std::string_view variable = page.fields[i].variable;
        // The conversion is only a test here; the numbers stay as typed, and clickOn receives them
        // as texts.
        const auto failure = convertText(numbers[i]).failure;
        if (!failure)
            continue;
        if (*failure == ConversionFailure::empty)
            return texts::fill(texts::emptyNumber, {variable, numbersOf(page)});
        return texts::fill(*failure == ConversionFailure::outOfRange ? texts::numberOutOfRange
                                                                     : texts::notANumber,
                           {numbers[i], variable});
    }
    return {};
}

std::string lowerCase(std::string text)
{
    // std::tolower is undefined for negative values other than EOF, which a plain char may hold,
    // hence the cast.
    for (char &c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::optional<Format> formatOf(const std::string &path)
{
    const std::string name = lowerCase(path);
    // The length test turns away a bare ".pdf", which has no name before the extension.
    if (name.ends_with(".pdf") && name.size() > 4)
        return Format::pdf;
    if (name.ends_with(".csv") && name.size() > 4)
        return Format::csv;
    return std::nullopt;
}

ParsedCommand failed(std::string error)
{
    return {std::nullopt, std::move(error)};
}

} // namespace

bool asksForWorksheet(std::span<const std::string> args)
{
    // One option name is enough, even if malformed like "--class=1", so that parseCommand gets to
    // report the error.
    return std::any_of(args.begin(), args.end(), [](const std::string &arg) {
        const std::string_view name = split(arg).first;
        return isOption(name, valued) || isOption(name, switches);
    });
}

ParsedCommand parseCommand(std::span<const std::string> args)
{
    Given given;
    if (std::string error = gather(args, given); !error.empty())
        return failed(std::move(error));
    // Null means the option was not given, whereas an empty value still gives a pointer. The
    // pointers lead into given.values, which stays unchanged from here on.
    const auto value = [&given](std::string_view option) -> const std::string * {
        const auto found = given.values.find(option);
        return found == given.values.end() ? nullptr : &found->second;
    };

    Command command;
    if (!value(pageOption))
        return failed(std::string(texts::missingPage.text));
    command.page = pageNumbered(*value(pageOption));
    if (!command.page)
        return failed(texts::fill(texts::unknownPage, {*value(pageOption)}));
    const pages::Page &page = *command.page;

    if (!value(numbersOption))
        return failed(
            texts::fill(texts::missingNumbers, {std::to_string(page.number), numbersOf(page)}));
    if (std::string error = readNumbers(page, *value(numbersOption), command.numbers);
        !error.empty())
        return failed(std::move(error));

    if (const std::string *passes = value(passesOption)) {
        // The sign is tested before the cast, as -1 would become a huge unsigned number. Without
        // the option, passesInFull keeps its default.
        const auto count = textToInteger(*passes);
        if (!count || *count < 0 || std::uint64_t(*count) > mostPassesInFull)
            return failed(
                texts::fill(texts::badPasses, {*passes, std::to_string(mostPassesInFull)}));
        command.passesInFull = std::uint64_t(*count);
    }

    if (given.classroom && given.both)
        return failed(std::string(texts::classAndBoth.text));
    // With both switches together already refused, at most one is set here; neither means the
    // solutions.
    command.options.version = given.both        ? Version::both
                              : given.classroom ? Version::classroom
                                                : Version::solutions;

    if (!value(outOption))
        return failed(std::string(texts::missingOut.text));
    command.out = *value(outOption);
    const auto format = formatOf(command.out);
    if (!format)
        return failed(texts::fill(texts::badExtension, {command.out}));
    command.format = *format;
    // This needs both the version and the format, so it comes last: "--out=a.csv --both" is
    // refused.
    if (command.format == Format::csv && command.options.version != Version::solutions)
        return failed(std::string(texts::csvHasNoVersions.text));
    return {std::move(command), {}};
}

Sheet sheetOf(const Command &command)
{
    // The page pointer is dereferenced unchecked, so the command must come from a parse that
    // succeeded.
    return sheetOf(*command.page, clickOn(*command.page, command.numbers), command.passesInFull);
}

} // namespace demos::worksheet

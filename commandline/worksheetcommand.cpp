// The worksheet's command: read by the program's one command line (arguments.h).
#include "commandline/worksheetcommand.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "commandline/arguments.h"
#include "pages/memoryform.h"
#include "worksheets/worksheettexts.h"

namespace
{

// These names only decide whether a worksheet is asked for; the arguments themselves are read by
// `commandLine::parse`.
constexpr std::array<std::string_view, 6> options = {"--worksheet", "--numbers", "--passes",
                                                     "--out",       "--class",   "--both"};

} // namespace

namespace tavelin::worksheet
{

bool asksForWorksheet(std::span<const std::string> args)
{
    return std::any_of(args.begin(), args.end(), [](const std::string &arg) {
        // Cuts "--out=x.pdf" down to "--out". Without "=", `find` gives npos and the whole
        // argument is compared, so "--output" does not match.
        const std::string_view name = std::string_view(arg).substr(0, arg.find('='));
        return std::find(options.begin(), options.end(), name) != options.end();
    });
}

ParsedCommand parseCommand(std::span<const std::string> args)
{
    commandLine::Parsed parsed = commandLine::parse(args);
    // The parser's own message goes first, as it is more exact than the general one about the
    // missing page.
    if (!parsed.error.empty())
        return {std::nullopt, std::move(parsed.error)};
    if (!parsed.worksheet) // no option of the worksheet's, or the check's
        return {std::nullopt, std::string(texts::missingPage.text)};
    return {std::move(parsed.worksheet), {}};
}

Sheet sheetOf(const Command &command)
{
    // `command.page` must be set, though it is null by default. `clickOn` takes the numbers as
    // texts, and its result goes to the overload that builds the sheet.
    return sheetOf(*command.page, clickOn(*command.page, command.numbers), command.passesInFull);
}

} // namespace tavelin::worksheet

// A worksheet asked for on the command line (read by arguments.h), without a window:
//   tavelin2_P --worksheet PAGE --numbers A,B [--class|--both] [--passes N] --out FILE.pdf|FILE.csv
// Each option may also be written as --option=VALUE. The numbers are what the page's fields would
// hold (page 3 has one, A; page 4's are basis and expon), read by the page's own field rules when
// its handler runs; a text that is no number is refused here, where in the window it would reset
// the field. What is wrong is said in one German line.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pages/page.h"
#include "worksheets/worksheet.h"

namespace tavelin::worksheet
{

// The status with which the command line ends when its arguments are wrong or its file cannot be
// written.
inline constexpr int badCommand = 2;

enum class Format : std::uint8_t { pdf, csv };

struct Command {
    const pages::Page *page = nullptr;
    std::vector<std::string> numbers; // one text for each of the page's fields, in their order
    Options options;                  // the version; every value and flag column left blank
    std::uint64_t passesInFull = defaultPassesInFull;
    std::string out; // the file to write
    Format format = Format::pdf;
};

// Whether the arguments (those after the program's name) ask for a worksheet rather than the
// window: one of them is an option above.
bool asksForWorksheet(std::span<const std::string> args);

// The command, or the line that says what is wrong with the arguments.
struct ParsedCommand {
    std::optional<Command> command;
    std::string error;
};
ParsedCommand parseCommand(std::span<const std::string> args);

// The sheet the command asks for: the page's handler run on its numbers, as a click in the
// window runs it (page 3's timed loops included), and the sheet of that click.
Sheet sheetOf(const Command &command);

} // namespace tavelin::worksheet

// Text to a listing table: a register-level listing in the listings' own syntax (Intel operand
// order, labels "@name:" on their own line or before an instruction, ";" comments, "asm" and
// "end"), for the variables a program declares. Errors are German, with line and column. What
// assembles is only ever run on the machine (machine.h), never on the processor.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/program.h"

namespace tavelin::assembler
{

// Where the text is wrong and why. Line and column count from 1; the column in characters.
struct Error {
    int line = 0;
    int column = 0;
    std::string message;
    bool operator==(const Error &) const = default;
};

// An assembled text: its lines, each as a listings::Line with its decoded instruction and with
// its labels resolved. It owns the text the lines view; copies share it.
class Assembled
{
public:
    listings::Listing listing() const;
    // What holds the lines: a program that runs them keeps it (machine::Setup::keepAlive).
    std::shared_ptr<const void> keepAlive() const;

private:
    friend class Builder;
    struct Storage;
    std::shared_ptr<const Storage> storage_;
};

// Either an assembled text, or the errors that keep it from assembling (at most one per line,
// in the order of the lines).
struct Result {
    std::optional<Assembled> assembled;
    std::vector<Error> errors;
};

// Nothing is assembled unless the whole text is right.
Result assemble(std::string_view text, const listings::Declarations &declarations);

} // namespace tavelin::assembler

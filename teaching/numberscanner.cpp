// The number scanner: which characters of a line form a number, and its value.
#include "teaching/numberscanner.h"

#include <cctype>

namespace tavelin::teaching
{
namespace
{

bool isNameCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// A character before which no number can start: part of a name, a hexadecimal prefix, or the
// "@" of a label such as @1.
bool joinsWhatFollows(char c)
{
    return isNameCharacter(c) || c == '$' || c == '@';
}

bool isDecimal(char c)
{
    return c >= '0' && c <= '9';
}

bool isHex(char c)
{
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Where a number starting at `start` ends, or `start` when none starts there.
std::size_t numberEnd(std::string_view line, std::size_t start)
{
    if (start > 0 && joinsWhatFollows(line[start - 1]))
        return start;
    const char first = line[start];
    const bool hex = first == '$';
    std::size_t end = start + (first == '-' || hex ? 1 : 0);
    const std::size_t digits = end;
    while (end < line.size() && (hex ? isHex(line[end]) : isDecimal(line[end])))
        ++end;
    if (end == digits || (end < line.size() && isNameCharacter(line[end])))
        return start;
    return end;
}

std::optional<std::int64_t> parseNumber(std::string_view number)
{
    const bool hex = number.front() == '$';
    const bool negative = number.front() == '-';
    number.remove_prefix(hex || negative ? 1 : 0);
    std::int64_t value = 0;
    for (const char c : number) {
        value = value * (hex ? 16 : 10) + (isDecimal(c) ? c - '0' : (std::toupper(c) - 'A' + 10));
        if (value > (std::int64_t{1} << 40))
            return std::nullopt;
    }
    return negative ? -value : value;
}

} // namespace

std::optional<std::int64_t> numberAt(std::string_view line, std::size_t column)
{
    for (std::size_t start = 0; start < line.size(); ++start) {
        const std::size_t end = numberEnd(line, start);
        if (end == start)
            continue;
        if (column >= start && column < end)
            return parseNumber(line.substr(start, end - start));
        start = end - 1;
    }
    return std::nullopt;
}

} // namespace tavelin::teaching

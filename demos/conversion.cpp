// Text to integer and back, and the read-or-reset step for input fields.
#include "conversion.h"

#include <algorithm>

namespace demos
{
namespace
{

// One more than the largest Integer, so that the digits of -2147483648 get through; textToInteger
// turns the same digits away when no minus precedes them.
constexpr std::uint64_t decimalLimit = 2147483648u; // |minimum Integer|
constexpr std::uint64_t hexLimit = 0xFFFFFFFFu;

int digitValue(char c, int base)
{
    // 99 lies above both bases, so a character that is no digit becomes -1, just as 'a' does in
    // base 10.
    int value = 99;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    return value < base ? value : -1;
}

// One or more digits up to the end of the text, stopping early once past the limit.
std::optional<std::uint64_t> readDigits(std::string_view digits, int base, std::uint64_t limit)
{
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        const int digit = digitValue(c, base);
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
        // Checked after each digit, so value is at most the limit before the next multiplication
        // and the 64 bits cannot overflow, however long the text.
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

std::size_t hexPrefixLength(std::string_view text)
{
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X'))
        return 1;
    if (text.starts_with("0x") || text.starts_with("0X"))
        return 2;
    return 0;
}

} // namespace

std::optional<Integer> textToInteger(std::string_view text)
{
    // On blank or empty text the search gives npos, which min cuts to the size; the empty rest
    // then fails in readDigits.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));

    if (const std::size_t prefix = hexPrefixLength(text)) {
        const auto value = readDigits(text.substr(prefix), 16, hexLimit);
        if (!value)
            return std::nullopt;
        // FFFFFFFF becomes -1 and 80000000 the smallest Integer.
        return static_cast<Integer>(static_cast<std::uint32_t>(*value));
    }

    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    const auto magnitude = readDigits(text, 10, decimalLimit);
    if (!magnitude || (!negative && *magnitude == decimalLimit))
        return std::nullopt;
    // Negated in 64 bits, as 2147483648 does not fit an Integer before its sign is applied.
    const auto value = static_cast<std::int64_t>(*magnitude);
    return static_cast<Integer>(negative ? -value : value);
}

std::string integerToText(std::int64_t value)
{
    return std::to_string(value);
}

namespace
{

void readOrReset(InputField &field, Integer &variable)
{
    try {
        if (const auto value = textToInteger(field.text())) {
            variable = *value;
            return;
        }
    } catch (...) {
        // Whatever went wrong while reading, the field is reset like any other failure.
    }
    field.setText("1");
}

} // namespace

void ReadInputField(InputField &field, Integer &variable)
{
    readOrReset(field, variable);
    field.valueRead(variable);
}

void ReadInputField(InputField &field, Word &variable)
{
    // Starts from the variable's own value, so that a failed read writes the same number back; a
    // successful 70000 is cut to 4464, and -1 to 65535.
    Integer value = variable;
    readOrReset(field, value);
    variable = static_cast<Word>(value);
    field.valueRead(variable);
}

} // namespace demos

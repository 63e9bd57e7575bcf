// Text to integer and back, and the read-or-reset step for input fields.
#include "pages/conversion.h"

#include <algorithm>

namespace tavelin
{
namespace
{

// One more than the largest Integer, because readDigits sees the magnitude without its sign;
// convertText then turns the positive case away.
constexpr std::uint64_t decimalLimit = 2147483648u; // |minimum Integer|
constexpr std::uint64_t hexLimit = 0xFFFFFFFFu;

int digitValue(char c, int base)
{
    // 99 lies above both bases, so a character that is no digit fails the same test as "a" does in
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

// The magnitude, or why there is none.
struct Digits {
    std::uint64_t value = 0;
    std::optional<ConversionFailure> failure;
};

// One or more digits up to the end of the text, stopping early once past the limit.
Digits readDigits(std::string_view digits, int base, std::uint64_t limit)
{
    // The whole text is checked before any arithmetic, so "99999999999x" counts as trailing, not
    // as outOfRange.
    const auto end = std::find_if(digits.begin(), digits.end(),
                                  [base](char c) { return digitValue(c, base) < 0; });
    if (end == digits.begin())
        return {0, ConversionFailure::noDigits};
    if (end != digits.end())
        return {0, ConversionFailure::trailing};
    std::uint64_t value = 0;
    for (char c : digits) {
        value = value * base + digitValue(c, base);
        // Checking after each digit keeps the 64-bit value from wrapping, however long the text:
        // it is at most `limit` before the next multiplication.
        if (value > limit)
            return {0, ConversionFailure::outOfRange};
    }
    return {value, std::nullopt};
}

// 0 means decimal, so a plain "0" or "012" is not taken for hexadecimal.
std::size_t hexPrefixLength(std::string_view text)
{
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X'))
        return 1;
    if (text.starts_with("0x") || text.starts_with("0X"))
        return 2;
    return 0;
}

Conversion failed(ConversionFailure why)
{
    return {0, why};
}

} // namespace

Conversion convertText(std::string_view text)
{
    // For a text of blanks alone find_first_not_of gives npos; min cuts it to the size, since
    // remove_prefix must not go past the end. A tab is not skipped and ends as noDigits.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    if (text.empty())
        return failed(ConversionFailure::empty);

    if (const std::size_t prefix = hexPrefixLength(text)) {
        const Digits digits = readDigits(text.substr(prefix), 16, hexLimit);
        if (digits.failure)
            return failed(*digits.failure);
        // Narrowing to 32 unsigned bits first lets the upper half turn negative: "$FFFFFFFF" gives
        // -1, "$7FFFFFFF" gives 2147483647.
        return {static_cast<Integer>(static_cast<std::uint32_t>(digits.value)), std::nullopt};
    }

    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    // Just one sign has been removed, so the second one in "--5" is met here as noDigits.
    const Digits magnitude = readDigits(text, 10, decimalLimit);
    if (magnitude.failure)
        return failed(*magnitude.failure);
    if (!negative && magnitude.value == decimalLimit)
        return failed(ConversionFailure::outOfRange);
    // Negated in 64 bits, because 2147483648 has no positive Integer: "-2147483648" passes,
    // "2147483648" was rejected above.
    const auto value = static_cast<std::int64_t>(magnitude.value);
    return {static_cast<Integer>(negative ? -value : value), std::nullopt};
}

std::optional<Integer> textToInteger(std::string_view text)
{
    const Conversion conversion = convertText(text);
    if (conversion.failure)
        return std::nullopt;
    return conversion.value;
}

std::string integerToText(std::int64_t value)
{
    return std::to_string(value);
}

FieldReading ReadInputField(InputField &field, Integer &variable)
{
    FieldReading reading;
    try {
        reading.typed = field.text();
        const Conversion conversion = convertText(reading.typed);
        reading.failure = conversion.failure;
        if (!conversion.failure) {
            variable = conversion.value;
            return reading;
        }
    } catch (...) {
        // Whatever went wrong while reading, the field is reset like any other failure.
        reading.failure = ConversionFailure::unreadable;
    }
    // Reached by failed conversions and exceptions alike. It stands outside the try, so an
    // exception from setText itself reaches the caller.
    field.setText("1");
    return reading;
}

FieldReading ReadInputField(InputField &field, Word &variable)
{
    // Starting from the Word's own value makes the write-back below harmless when the read fails
    // and leaves `value` alone.
    Integer value = variable;
    FieldReading reading = ReadInputField(field, value);
    // Larger or negative numbers are no failure: "65537" gives 1 and "-1" gives 65535, while the
    // field keeps its text.
    variable = static_cast<Word>(value);
    return reading;
}

} // namespace tavelin
